// The scripted dialog runner of the shell tests.
#include "tests/shell/scripted_dialogs.h"
#include "core/seams.h"
#include "tests/support/ui_fakes.h"

namespace {

// Runs a dialog template modally with a test's steps in the middle. Driver picks the script by
// template name and opens the dialog with Wrapper as its procedure, which hands the dialog's
// messages to the real one and keeps two private messages for itself. Each dialog has its own
// Frame, so nested ones do not mix.
std::map<std::string, DialogSteps> Scripts;
const UINT ScriptRun = WM_APP + 77, ScriptDone = WM_APP + 78;
const char FrameProp[] = "QvScriptFrame";

struct Frame {
  DLGPROC Proc;
  LPARAM Param;
  DialogSteps Script;
};

INT_PTR CALLBACK Wrapper(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    Frame* f = (Frame*)lparam;
    SetPropA(dialog, FrameProp, (HANDLE)f);
    const INT_PTR r = f->Proc(dialog, message, wparam, f->Param);
    // Posted, not sent, so that the script starts only after WM_INITDIALOG has returned.
    PostMessageA(dialog, ScriptRun, 0, 0);
    return r;
  }
  Frame* f = (Frame*)GetPropA(dialog, FrameProp);
  // Messages such as WM_SETFONT arrive before WM_INITDIALOG, when there is no Frame yet.
  if (!f) return FALSE;
  if (message == ScriptRun) {
    if (f->Script) f->Script(dialog);
    PostMessageA(dialog, ScriptDone, 0, 0);
    return TRUE;
  }
  if (message == ScriptDone) {
    EndDialog(dialog, DialogLeftOpen);
    return TRUE;
  }
  const INT_PTR r = f->Proc(dialog, message, wparam, lparam);
  if (message == WM_DESTROY) RemovePropA(dialog, FrameProp);
  return r;
}

INT_PTR Driver(LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  // May live on the stack, as DialogBoxParamA returns only once the dialog has ended.
  Frame f = {proc, param, nullptr};
  auto found = Scripts.find(name);
  if (found == Scripts.end()) found = Scripts.find("*");   // the script for every other template
  if (found != Scripts.end()) f.Script = found->second;
  return DialogBoxParamA(ResourceInstance(), name, owner, Wrapper, (LPARAM)&f);
}

}  // namespace

void DialogScriptsInstall(const std::map<std::string, DialogSteps>& scripts) {
  Scripts = scripts;
  UiFake.DialogDriver = Driver;
}

void DlgPress(HWND dialog, int id) { SendDlgItemMessageA(dialog, id, BM_CLICK, 0, 0); }
void DlgCommand(HWND dialog, int id, int notify) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, notify), (LPARAM)GetDlgItem(dialog, id));
}
bool DlgChecked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
