// Entry point of every test executable: GoogleTest under Wine, with the program's seams in their
// test state (no real message box, beep or help window can block a run), run from a program
// folder of the process's own (tests/support/program_folder.h).
//
// A test that faults (a null pointer, a hook left empty) would end the whole executable, and
// Wine would hand the process to its debugger. Instead the fault is told with the test's name,
// the tests still to come run on in a new process of this executable (the same command line,
// with the tests that already ran left out through a file named by QV_TESTS_DONE), and the
// process ends at once with a failure.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "tests/support/child_process.h"
#include "tests/support/program_folder.h"
#include "tests/support/ui_fakes.h"

namespace {

const char* const DoneVariable = "QV_TESTS_DONE";
// Every test started in this process and in the ones before it, by full name.
std::vector<std::string> TestsDone;

class DoneRecorder : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo& test) override {
    TestsDone.push_back(std::string(test.test_suite_name()) + "." + test.name());
  }
};

// Reads the names of the tests that a process before this one ran (and the variable naming them,
// which the tests' own child processes must not see), and leaves them out of the filter.
void LeaveOutTestsDone() {
  char path[MAX_PATH] = "";
  if (!GetEnvironmentVariableA(DoneVariable, path, sizeof path)) return;
  SetEnvironmentVariableA(DoneVariable, nullptr);
  FILE* file = fopen(path, "r");
  if (!file) return;
  char line[1024];
  std::string left_out;
  while (fgets(line, sizeof line, file)) {
    std::string name(line);
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
    if (name.empty()) continue;
    TestsDone.push_back(name);
    left_out += (left_out.empty() ? "" : ":") + name;
  }
  fclose(file);
  if (left_out.empty()) return;
  std::string filter = GTEST_FLAG_GET(filter);
  filter += (filter.find('-') == std::string::npos ? "-" : ":") + left_out;
  GTEST_FLAG_SET(filter, filter);
}

// Runs this executable again for the tests not started yet and waits for it; its exit code, or
// -1 when it could not start.
long RunTheRest() {
  char folder[MAX_PATH], path[MAX_PATH];
  if (!GetTempPathA(sizeof folder, folder) || !GetTempFileNameA(folder, "qvt", 0, path)) return -1;
  FILE* file = fopen(path, "w");
  if (!file) return -1;
  for (const std::string& name : TestsDone) fprintf(file, "%s\n", name.c_str());
  if (fclose(file) != 0) {
    DeleteFileA(path);
    return -1;
  }
  SetEnvironmentVariableA(DoneVariable, path);
  const long code = ChildRun(nullptr, GetCommandLineA(), false);
  DeleteFileA(path);
  return code;
}

LONG WINAPI FaultEndsTheProcess(EXCEPTION_POINTERS* fault) {
  const EXCEPTION_RECORD* record = fault->ExceptionRecord;
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "";
  fflush(stdout);
  fprintf(stdout, "\n[  FAULT   ] %s: exception %08lx at %p\n", test ? name.c_str() : "outside any test",
          record->ExceptionCode, record->ExceptionAddress);
  fflush(stdout);
  UINT code = record->ExceptionCode;
  if (test) {
    if (TestsDone.empty() || TestsDone.back() != name) TestsDone.push_back(name);
    fprintf(stdout, "[  FAULT   ] the tests after it run on in a new process\n");
    fflush(stdout);
    const long rest = RunTheRest();
    // (This process gives no summary of its own: its failures before the fault are listed here.)
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
      const testing::TestSuite& suite = *unit.GetTestSuite(i);
      for (int j = 0; j < suite.total_test_count(); ++j) {
        const testing::TestInfo& info = *suite.GetTestInfo(j);
        if (&info != test && info.result()->Failed())
          fprintf(stdout, "[  FAILED  ] %s.%s\n", info.test_suite_name(), info.name());
      }
    }
    fprintf(stdout, "[  FAILED  ] %s (the process faulted in it%s)\n", name.c_str(),
            rest < 0 ? "; the tests after it could not run" : rest == 0 ? "; the tests after it passed" : "");
    fflush(stdout);
  }
  TerminateProcess(GetCurrentProcess(), code ? code : 1);
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

int main(int argc, char** argv) {
  int code = 0;
  if (!ProgramFolderOwn(&code)) return code;   // (the tests ran in a copy from a folder of its own)
  testing::InitGoogleTest(&argc, argv);
  LeaveOutTestsDone();
  testing::UnitTest::GetInstance()->listeners().Append(new DoneRecorder);
  testing::AddGlobalTestEnvironment(new UiFakesEnvironment);
  SetUnhandledExceptionFilter(FaultEndsTheProcess);
  return RUN_ALL_TESTS();
}
