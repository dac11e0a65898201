// The installer itself: install.exe started as a process on a fixture distribution, with the
// test's Program Manager answering. The executables check runs it too.
#include "tests/installer/install_fakes.h"
#include "tests/installer/progman_server.h"
#include <cstdio>
#include <cstring>

namespace {

std::string InstallExe() {
  if (const char* e = getenv("QV_INSTALL_EXE")) {
    if (*e) return e;
  }
  // Beside the tests' folder in the build.
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, sizeof self);
  std::string p = self;
  p = p.substr(0, p.find_last_of('\\'));
  return p.substr(0, p.find_last_of('\\') + 1) + "install.exe";
}

struct WindowSearch {
  DWORD Process;
  const char* Class;
  HWND Found;
};
BOOL CALLBACK WindowOfProcess(HWND w, LPARAM lp) {
  WindowSearch* s = (WindowSearch*)lp;
  DWORD owner = 0;
  GetWindowThreadProcessId(w, &owner);
  char cls[64] = "";
  GetClassNameA(w, cls, sizeof cls);
  if (owner != s->Process || strcmp(cls, s->Class) != 0 || !IsWindowVisible(w)) return TRUE;
  s->Found = w;
  return FALSE;
}
HWND ProcessWindow(DWORD process, const char* cls) {
  WindowSearch s = {process, cls, nullptr};
  EnumWindows(WindowOfProcess, (LPARAM)&s);
  return s.Found;
}

}  // namespace

TEST(InstallerProcess, ShowsItsWindowAndDialogAndCreatesTheGroupOnContinue) {
  std::string exe = InstallExe();
  ASSERT_TRUE(FileExists(exe)) << exe;
  TempDir tmp;
  CreateDirectoryA((tmp / "dist").c_str(), nullptr);
  ASSERT_TRUE(FileWrite(tmp / "dist\\INSTALL.CTL", "TITL \"Qorvanta Test\"\r\nENDE\r\n"));
  ProgmanServer server;

  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  std::string command = "\"" + exe + "\" " + (tmp / "dist\\");
  ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  HWND backdrop = nullptr, dialog = nullptr;
  char title[64] = "";
  bool ended = PumpUntil([&] {
    if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) return true;
    if (!dialog) {
      backdrop = ProcessWindow(pi.dwProcessId, "Install");
      dialog = ProcessWindow(pi.dwProcessId, "#32770");
      if (backdrop && dialog) {
        GetWindowTextA(backdrop, title, sizeof title);
        PostMessageA(dialog, WM_COMMAND, 815, 0);
      } else {
        dialog = nullptr;
      }
    }
    return false;
  }, 30000);
  if (!ended) TerminateProcess(pi.hProcess, 1);
  ASSERT_TRUE(ended) << "install.exe did not end; dialog seen: " << (dialog != nullptr);
  EXPECT_NE(backdrop, nullptr);
  EXPECT_STREQ(title, "Install");
  DWORD code = 99;
  GetExitCodeProcess(pi.hProcess, &code);
  EXPECT_EQ(code, 0u);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  // The terminate's answer may still be under way: let the last messages in.
  PumpUntil([&] { return !server.Log.empty() && server.Log.back() == "terminate"; }, 2000);
  EXPECT_EQ(server.Initiates, 1);
  EXPECT_EQ(server.Executes, ExpectedProgmanCommands(""));
  ASSERT_FALSE(server.Log.empty());
  EXPECT_EQ(server.Log.back(), "terminate");
}
