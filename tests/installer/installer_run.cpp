// The installer run in-process.
#include "tests/installer/installer_run.h"
#include "installer/install_program.h"

namespace {
bool WatchdogFired = false;
void CALLBACK Watchdog(HWND, UINT, UINT_PTR, DWORD) {
  WatchdogFired = true;
  PostQuitMessage(0);
}
}  // namespace

InstallerRun RunInstaller(const std::string& command_line, DWORD watchdog_ms) {
  WatchdogFired = false;
  UINT_PTR timer = SetTimer(nullptr, 0, watchdog_ms, Watchdog);
  std::string line = command_line;
  InstallerRun r;
  r.ExitCode = InstallerMain(GetModuleHandleA(nullptr), nullptr, &line[0], SW_SHOWNORMAL);
  KillTimer(nullptr, timer);
  r.TimedOut = WatchdogFired;
  // The installer ends by posting itself WM_DESTROY; the window itself is left to the process's
  // end, which here is the test's to do.
  if (IsWindow(Installer.Backdrop)) DestroyWindow(Installer.Backdrop);
  MSG m;
  while (PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  return r;
}
