// A test that faults ends its process at once with the test's name, and the tests after it run
// on: this executable is started again with a test of its own that calls through a null pointer
// (as a hook left empty does). With the test main's fault filter taken away, the test prefix's
// own handling ends the process just as fast (no debugger is started on it).
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <string>

namespace {

const char* const FaultVariable = "QV_FAULT_ON_PURPOSE";

// The tests that fault, and one that comes after them, exist only in the process that the test
// below starts (the variable set to "filter": the test main's filter sees the fault; "bare": no
// filter, the platform's handling alone).
class CallsThroughANullPointer : public testing::Test {
  void TestBody() override {
    char how[16] = "";
    GetEnvironmentVariableA(FaultVariable, how, sizeof how);
    if (std::string(how) == "bare") SetUnhandledExceptionFilter(nullptr);
    void (*volatile nowhere)() = nullptr;
    nowhere();
  }
};
class RunsAfterTheFault : public testing::Test {
  void TestBody() override {}
};
const bool FaultingTestsRegistered = [] {
  char how[16] = "";
  if (!GetEnvironmentVariableA(FaultVariable, how, sizeof how)) return false;
  testing::RegisterTest("FaultOnPurpose", "CallsThroughANullPointer", nullptr, nullptr, __FILE__, __LINE__,
                        []() -> testing::Test* { return new CallsThroughANullPointer; });
  testing::RegisterTest("FaultOnPurposeThen", "RunsOn", nullptr, nullptr, __FILE__, __LINE__,
                        []() -> testing::Test* { return new RunsAfterTheFault; });
  return true;
}();

struct Child {
  bool Ended = false;
  DWORD ExitCode = 0;
  std::string Output;
};

// Runs this executable with the faulting tests in the way given, its output into a file; waits
// for its end for at most the bound, and ends it when the bound has passed.
Child RunFaulting(const char* how, DWORD bound) {
  Child child;
  char exe[MAX_PATH], folder[MAX_PATH], out[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, sizeof exe);
  GetTempPathA(sizeof folder, folder);
  GetTempFileNameA(folder, "qvf", 0, out);
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE file = CreateFileA(out, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return child;
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = nullptr;
  si.hStdOutput = file;
  si.hStdError = file;
  std::string command = std::string("\"") + exe + "\" --gtest_filter=FaultOnPurpose*";
  SetEnvironmentVariableA(FaultVariable, how);
  PROCESS_INFORMATION pi = {};
  const BOOL started = CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
  SetEnvironmentVariableA(FaultVariable, nullptr);
  CloseHandle(file);
  if (started) {
    child.Ended = WaitForSingleObject(pi.hProcess, bound) == WAIT_OBJECT_0;
    if (!child.Ended) {
      TerminateProcess(pi.hProcess, 1);
      WaitForSingleObject(pi.hProcess, 10000);
    }
    GetExitCodeProcess(pi.hProcess, &child.ExitCode);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  if (FILE* f = fopen(out, "rb")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) child.Output.append(buffer, n);
    fclose(f);
  }
  DeleteFileA(out);
  return child;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A debugger kept the process for minutes; a process start under load takes a few seconds.
const DWORD Bound = 60000;

TEST(FaultingTest, EndsItsProcessAtOnceWithItsNameAndTheTestsAfterItRunOn) {
  ASSERT_FALSE(FaultingTestsRegistered);   // (only the child has them)
  const Child child = RunFaulting("filter", Bound);
  ASSERT_TRUE(child.Ended) << "the faulting test's process did not end within " << Bound / 1000 << " s:\n"
                           << child.Output;
  EXPECT_NE(0u, child.ExitCode);
  const size_t fault = child.Output.find("[  FAULT   ] FaultOnPurpose.CallsThroughANullPointer: exception c0000005");
  ASSERT_NE(std::string::npos, fault) << child.Output;
  const size_t after = child.Output.find("[       OK ] FaultOnPurposeThen.RunsOn");
  ASSERT_NE(std::string::npos, after) << child.Output;
  EXPECT_LT(fault, after);
  EXPECT_EQ(1u, Count(child.Output, "[ RUN      ] FaultOnPurpose.CallsThroughANullPointer")) << child.Output;
  EXPECT_NE(std::string::npos, child.Output.find("[  FAILED  ] FaultOnPurpose.CallsThroughANullPointer (the process "
                                                 "faulted in it; the tests after it passed)"))
      << child.Output;
}

TEST(FaultingTest, WithoutTheTestMainsFilterEndsItsProcessAtOnceInTheTestPrefix) {
  const Child child = RunFaulting("bare", Bound);
  ASSERT_TRUE(child.Ended) << "the faulting process did not end within " << Bound / 1000
                           << " s (a debugger holds it?):\n"
                           << child.Output;
  EXPECT_NE(0u, child.ExitCode);
  EXPECT_NE(std::string::npos, child.Output.find("[ RUN      ] FaultOnPurpose.CallsThroughANullPointer")) << child.Output;
  EXPECT_EQ(std::string::npos, child.Output.find("FaultOnPurposeThen.RunsOn")) << child.Output;
}

}  // namespace
