/*
 * Runs the text editor through the shell's hook: TextEditObject names the record only while the
 * dialog runs, and any result other than 1 comes back as 0.
 */
#include "canvas/dialog_links.h"
#include "core/seams.h"

CanvasDialogHooks CanvasDialogLinks = {};
uint16_t TextEditObject = 0;

INT_PTR CALLBACK TextEditDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (CanvasDialogLinks.TextEdit) return CanvasDialogLinks.TextEdit(dialog, message, wparam, lparam);
  if (message != WM_INITDIALOG) return FALSE;
  EndDialog(dialog, 0);
  return TRUE;
}

INT_PTR TextEditRun(HWND owner, uint16_t object) {
  TextEditObject = object;
  const INT_PTR result = DialogRun("TEXTEDIT", owner, TextEditDlgProc, 0);
  TextEditObject = 0;
  return result == 1 ? 1 : 0;
}
