// Stand-ins for services that other parts of the program provide (see pending_services.h, and
// the statistics and groups of the drawing model). Each does the least its callers here rely on.
#include "shell/pending_services.h"
#include "shell/dialog_helpers.h"
#include "shell/main_frame.h"
#include "core/seams.h"
#include "files/document_state.h"
#include "model/groups.h"
#include "model/object_buffer.h"
#include "files/snapshots.h"
#include "model/statistics.h"
#include "render/view.h"
#include <algorithm>

// The grid dialog ends as if cancelled until it is built.
INT_PTR CALLBACK RasterDlgProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  EndDialog(dialog, 0);
  return TRUE;
}

char PrintTitle[260] = "";
int PrintDrawing(HWND, int, int, int) { return 0; }

// The menus' dialogs until their owners land: each shows nothing and ends as Cancel.
namespace {
INT_PTR CALLBACK CancelDlgProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  EndDialog(dialog, 0);
  return TRUE;
}
int DialogConfirmed(const char* name, HWND owner, LPARAM param) {
  return DialogRun(name, owner, CancelDlgProc, param) > 0 ? 1 : 0;
}
}  // namespace

void FontParametersDialog(HWND) {}
int GraphicParametersDialog(HWND owner) { return DialogConfirmed("GRAPHIKPARAMETER", owner, 0); }
int BondParametersDialog(HWND owner) { return DialogConfirmed("BONDDLG", owner, 0); }
int SubstitutionEditDialog(HWND owner) { return DialogConfirmed("SUBSTEDIT", owner, 0); }
INT_PTR CALLBACK SysParamDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  return CancelDlgProc(dialog, message, wparam, lparam);
}
INT_PTR CALLBACK ScreenColorsDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  return CancelDlgProc(dialog, message, wparam, lparam);
}
INT_PTR CALLBACK CheckpointsDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  return CancelDlgProc(dialog, message, wparam, lparam);
}
void SetupDialog() {}
void BuffCheckShow() {}
void TestListFonts() {}
void TestListStatus() {}
