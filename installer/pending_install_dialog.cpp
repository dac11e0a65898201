// Stand-in for the script interpreter: the INSTALL dialog opens centred on the backdrop window
// and ends with 1 on continue and 0 on cancel, without running the script.
#include "installer/install_dialog.h"
#include "installer/install_helpers.h"
#include "installer/install_ids.h"

InstallRunState InstallRun = {};

INT_PTR CALLBACK InstallDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      char code[3] = "ZZ";
      WindowPlace(dialog, &InstallDialogPlacement, GetWindow(dialog, GW_OWNER), code);
      InstallRun.Result = 0;
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case kIdContinue:
        case kIdFinish: EndDialog(dialog, 1); return TRUE;
        case kIdCancel: EndDialog(dialog, 0); return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}
