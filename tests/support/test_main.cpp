// Entry point of every test executable: GoogleTest under Wine, with the program's seams in their
// test state (no real message box, beep or help window can block a run).
#include <gtest/gtest.h>
#include "tests/support/ui_fakes.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::AddGlobalTestEnvironment(new UiFakesEnvironment);
  return RUN_ALL_TESTS();
}
