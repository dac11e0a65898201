#include "tests/support/host_program.h"
#include <windows.h>
#include <vector>

bool HostProgramStart(const std::string& command_line) {
  std::vector<char> line(command_line.begin(), command_line.end());
  line.push_back(0);
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  // (pi keeps whatever Wine leaves in it: closing pi.hThread closed the test's standard output
  // part-way through a run, and its later lines went nowhere.)
  return CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi) != 0;
}
