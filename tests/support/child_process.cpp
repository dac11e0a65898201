// A child of a test executable that writes where this process writes.
#include "tests/support/child_process.h"
#include <windows.h>

// Passes the three standard handles on as inheritable copies, runs the child to its end and
// returns its exit code. Only the copies are closed afterwards; the process's own handles stay
// open. A missing standard handle leaves its slot null, and a job that cannot be created leaves
// the child running without one.
long ChildRun(const char* application, std::string command, bool in_job) {
  STARTUPINFOA start = {};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  HANDLE self = GetCurrentProcess();
  HANDLE handles[3] = {GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE), GetStdHandle(STD_ERROR_HANDLE)};
  HANDLE inherited[3] = {};
  for (int i = 0; i < 3; ++i) {
    if (handles[i] && handles[i] != INVALID_HANDLE_VALUE)
      DuplicateHandle(self, handles[i], self, &inherited[i], 0, TRUE, DUPLICATE_SAME_ACCESS);
  }
  start.hStdInput = inherited[0];
  start.hStdOutput = inherited[1];
  start.hStdError = inherited[2];
  HANDLE job = in_job ? CreateJobObjectA(nullptr, nullptr) : nullptr;
  if (job) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  }
  PROCESS_INFORMATION process = {};
  long code = -1;
  // The child of a job starts suspended, so that it can start nothing of its own before it is in
  // the job. The command is passed as a writable buffer because CreateProcess may change it.
  if (CreateProcessA(application, &command[0], nullptr, nullptr, TRUE, job ? CREATE_SUSPENDED : 0, nullptr, nullptr,
                     &start, &process)) {
    if (job) {
      AssignProcessToJobObject(job, process.hProcess);
      ResumeThread(process.hThread);
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exit_code = 1;
    GetExitCodeProcess(process.hProcess, &exit_code);
    code = (long)exit_code;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  for (HANDLE h : inherited) {
    if (h) CloseHandle(h);
  }
  if (job) CloseHandle(job);   // (what the child left running ends here)
  return code;
}
