// Runs the installer inside the test process, as its entry point does, with a watchdog that ends
// a run which would otherwise wait for ever.
#pragma once
#include <windows.h>
#include <string>

struct InstallerRun {
  int ExitCode = -1;
  bool TimedOut = false;
};

// Runs InstallerMain with the command line; afterwards the backdrop window is gone and no quit
// message is left in the thread's queue.
InstallerRun RunInstaller(const std::string& command_line, DWORD watchdog_ms = 15000);
