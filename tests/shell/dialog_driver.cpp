// The scripted dialog runner of the shell tests.
#include "tests/shell/dialog_driver.h"
#include "tests/support/ui_fakes.h"
#include "core/seams.h"

namespace {

// Runs a real dialog modally and lets a test script act on it from inside the modal loop.
// DialogScriptSet stores the script and installs Driver; Driver keeps the dialog's own procedure
// in RealProc and starts the dialog with Wrapper, which forwards messages to that procedure and
// runs the script on ScriptMessage.
enum { ScriptMessage = WM_APP + 0x3A };
std::function<void(HWND)> Script;
DLGPROC RealProc = nullptr;

INT_PTR CALLBACK Wrapper(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == ScriptMessage) {
    if (Script) Script(dialog);
    // EndDialog hides the dialog, so one that the script has already closed is skipped and keeps
    // its own result.
    if (IsWindowVisible(dialog)) EndDialog(dialog, -1);
    return TRUE;
  }
  INT_PTR result = RealProc(dialog, message, wparam, lparam);
  // Posted rather than sent, so the script runs after initialisation is complete and the dialog is
  // shown.
  if (message == WM_INITDIALOG) PostMessageA(dialog, ScriptMessage, 0, 0);
  return result;
}

INT_PTR Driver(LPCSTR template_name, HWND owner, DLGPROC proc, LPARAM param) {
  // Keeps the outer procedure for a dialog opened while another is still running.
  DLGPROC outer = RealProc;
  RealProc = proc;
  INT_PTR result = DialogBoxParamA(ResourceInstance(), template_name, owner, Wrapper, param);
  RealProc = outer;
  return result;
}

}  // namespace

void DialogScriptSet(std::function<void(HWND)> script) {
  Script = std::move(script);
  UiFake.DialogDriver = Driver;
}

void DlgType(HWND dialog, int id, const char* text) { SetDlgItemTextA(dialog, id, text); }
void DlgFocus(HWND dialog, int id) { SetFocus(GetDlgItem(dialog, id)); }
void DlgClick(HWND dialog, int id) {
  SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id));
}
void DlgRadio(HWND dialog, int id) {
  CheckDlgButton(dialog, id, BST_CHECKED);
  DlgClick(dialog, id);
}
std::string DlgText(HWND dialog, int id) {
  char text[512] = "";
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}
bool DlgEnabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

static BOOL CALLBACK ShownDialogFind(HWND window, LPARAM found) {
  char name[16] = {};
  GetClassNameA(window, name, sizeof name);
  // #32770 is the window class of the system's dialog boxes. Returning TRUE goes on to the next
  // window, FALSE stops the search.
  if (std::string(name) != "#32770" || !IsWindowVisible(window)) return TRUE;
  *(HWND*)found = window;
  return FALSE;
}

HWND ThreadDialogShown() {
  HWND dialog = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), ShownDialogFind, (LPARAM)&dialog);
  return dialog;
}
