// The INSTALL dialog run in-process.
#include "tests/installer/script_run.h"
#include "installer/install_dialog.h"
#include "installer/install_directories.h"
#include "installer/install_ids.h"
#include "installer/install_program.h"
#include "tests/installer/install_fakes.h"
#include <cstring>

// Drives the INSTALL dialog without a modal loop. Run stores and loads the script, creates the
// dialog and drains the message queue; a dialog still visible after that is waiting, so the
// handler or PressContinue acts and the queue is drained again. The loop ends once the dialog is
// no longer visible. The installer's globals are used throughout, so the destructor closes the
// dialog, then releases the script and the registration file.
void PumpMessages() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

std::string ItemText(HWND dialog, int id) {
  char text[4096] = "";
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

bool ItemVisible(HWND dialog, int id) {
  return IsWindowVisible(GetDlgItem(dialog, id)) != 0;
}

void PressContinue(HWND dialog) {
  int id = ItemVisible(dialog, kIdContinue) ? kIdContinue : kIdFinish;
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id));
}

ScriptRunner::ScriptRunner() {
  // Same size as the backdrop on a 1024 x 768 screen: 768 * 8 / 9 = 682.
  owner_ = CreateWindowA("STATIC", "Install", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 682, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

ScriptRunner::~ScriptRunner() {
  DialogClose();
  DestroyWindow(owner_);
  if (Installer.Backdrop == owner_) Installer.Backdrop = nullptr;
  ScriptRelease();
  if (InstallRun.Registration) fclose(InstallRun.Registration);
  InstallRun.Registration = nullptr;
}

void ScriptRunner::DialogClose() {
  if (dialog_) DestroyWindow(dialog_);
  dialog_ = nullptr;
  PumpMessages();
}

ScriptRun ScriptRunner::Run(const std::string& script, const WaitHandler& on_wait, int max_waits) {
  DialogClose();
  ScriptRun r;
  if (source_.empty()) return r;
  FileWrite(source_ + "INSTALL.CTL", script);
  snprintf(InstallDirs.Source, sizeof InstallDirs.Source, "%s", source_.c_str());
  if (!ScriptLoad()) return r;
  Installer.Backdrop = owner_;
  dialog_ = CreateDialogParamA(GetModuleHandleA(nullptr), "INSTALL", owner_, InstallDlgProc, 0);
  if (!dialog_) return r;
  PumpMessages();
  while (IsWindowVisible(dialog_)) {
    // Stops a script that never finishes; Ended stays false and the dialog stays open.
    if (r.Waits >= max_waits) return r;
    ++r.Waits;
    if (on_wait) {
      if (!on_wait(dialog_, r.Waits)) return r;
    } else {
      PressContinue(dialog_);
    }
    PumpMessages();
  }
  r.Ended = true;
  r.Result = InstallRun.Result;
  return r;
}
