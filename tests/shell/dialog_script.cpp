// The scripted dialog runner of the shell tests.
#include "tests/shell/dialog_script.h"

namespace {

enum { ScriptMessage = WM_APP + 7, GuardTimer = 77 };
DLGPROC RealProc = nullptr;
std::function<void(HWND)> Script;

// Forwards to the dialog's procedure; once the dialog is set up the script runs, and a guard ends
// a dialog the script left open.
INT_PTR CALLBACK ScriptedProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == ScriptMessage) {
    Script(dialog);
    SetTimer(dialog, GuardTimer, 3000, nullptr);
    return TRUE;
  }
  if (message == WM_TIMER && wparam == GuardTimer) {
    EndDialog(dialog, -99);
    return TRUE;
  }
  const INT_PTR r = RealProc(dialog, message, wparam, lparam);
  if (message == WM_INITDIALOG) PostMessageA(dialog, ScriptMessage, 0, 0);
  return r;
}

}  // namespace

INT_PTR DialogScript(const char* name, DLGPROC proc, std::function<void(HWND)> script, HWND owner) {
  RealProc = proc;
  Script = std::move(script);
  return DialogBoxParamA(GetModuleHandleA(nullptr), name, owner, ScriptedProc, 0);
}

