// Starting a program of the host system from a test, as the peers, Ghostscript and the
// compressor are started.
#include <gtest/gtest.h>
#include <windows.h>
#include "tests/support/host_program.h"

namespace {

// Fills the stack below the caller with the value, as earlier calls leave handle numbers there.
__attribute__((noinline)) void StackFill(HANDLE value) {
  volatile HANDLE area[16384];
  for (volatile HANDLE& a : area) a = value;
}

}  // namespace

// Wine reports for a host program handles that are whatever lay in its memory before, here the
// number of a handle the test holds; a start that closed them closed the test's standard output
// part-way through a run.
TEST(HostProgram, AStartLeavesEveryHandleOfTheTestOpen) {
  HANDLE held = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(nullptr, held);
  StackFill(held);
  ASSERT_TRUE(HostProgramStart("/bin/true"));
  DWORD flags = 0;
  EXPECT_TRUE(GetHandleInformation(held, &flags)) << "the event the test holds was closed";
  EXPECT_TRUE(GetHandleInformation(GetStdHandle(STD_OUTPUT_HANDLE), &flags));
  CloseHandle(held);
}
