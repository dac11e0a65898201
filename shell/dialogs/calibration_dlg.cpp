// KALIBRIERUNG: the user measures a white rectangle on the screen and types its size; the screen
// pixels per millimetre follow from its size in pixels.
#include "shell/dialogs/settings_dialogs.h"
#include "shell/dialog_helpers.h"
#include "shell/info_panes.h"
#include "core/messages.h"
#include "core/seams.h"
#include "core/string_ids.h"
#include "model/parameter_sets.h"
#include "render/view.h"
#include <cmath>

namespace {

enum { IdRectangle = 228, IdWidth = 229, IdWidthUnit = 254, IdHeight = 173, IdHeightUnit = 271, IdHelp = 5 };

DialogPlacement Placement = {1, {0, 0, 0, 0}};
PlacementCode Code = "MM";
float WorkX = 0, WorkY = 0;   // screen pixels per mm
bool Edited = false;
bool Filling = false;         // the dialog itself writes the fields

SIZE RectanglePixels(HWND dialog) {
  RECT r = {0, 0, 0, 0};
  GetWindowRect(GetDlgItem(dialog, IdRectangle), &r);
  return {r.right - r.left, r.bottom - r.top};
}

void OnInit(HWND dialog) {
  DlgPlace(dialog, &Placement, Code);
  HelpContextSet(CalibrationCaptionStringId);
  WindowTextFromId(dialog, CalibrationCaptionStringId);
  // A calibration of 0 stands for the display's own figure, and so does one below 0 from a
  // damaged settings file: the dialog divides by the figure the canvas really uses.
  WorkX = CalibrationPixelsPerMm(0);
  WorkY = CalibrationPixelsPerMm(1);
  SendDlgItemMessageA(dialog, IdWidth, EM_LIMITTEXT, 8, 0);
  SendDlgItemMessageA(dialog, IdHeight, EM_LIMITTEXT, 8, 0);
  const SIZE px = RectanglePixels(dialog);
  Filling = true;
  DlgItemSetLength(dialog, (float)px.cx / WorkX, IdWidth, 1);
  DlgItemSetLength(dialog, (float)px.cy / WorkY, IdHeight, 1);
  Filling = false;
  SetDlgItemTextA(dialog, IdWidthUnit, UnitNames[UnitIndex()]);
  SetDlgItemTextA(dialog, IdHeightUnit, UnitNames[UnitIndex()]);
  EnableWindow(GetDlgItem(dialog, IdRectangle), FALSE);
  SendDlgItemMessageA(dialog, IdWidth, EM_SETSEL, 0, -1);
  SetFocus(GetDlgItem(dialog, IdWidth));
  Edited = false;
}

// 1 when a new calibration was stored, 0 when none, -1 while a field is refused.
int OnOk(HWND dialog) {
  if (!Edited) return 0;
  float width = 0, height = 0;
  if (DlgItemGetFloat(dialog, IdWidth, 1.0f, 1000.0f, &width, 1, 1) == FieldError) return -1;
  if (DlgItemGetFloat(dialog, IdHeight, 1.0f, 1000.0f, &height, 1, 1) == FieldError) return -1;
  const SIZE px = RectanglePixels(dialog);
  const float x = (float)px.cx / width, y = (float)px.cy / height;
  // A rectangle without size (no window to measure) gives no calibration at all.
  if (!(x > 0.0f) || !(y > 0.0f) || !std::isfinite(x) || !std::isfinite(y)) return 0;
  if (x == ColorParameters.X_Calibration && y == ColorParameters.Y_Calibration) return 0;
  SystemParamsChanged = 1;
  ColorParameters.X_Calibration = x;
  ColorParameters.Y_Calibration = y;
  ViewSetup(nullptr, &CanvasView, 8);
  return 1;
}

}  // namespace

INT_PTR CALLBACK CalibrationDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: OnInit(dialog); return FALSE;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
      if (GetDlgCtrlID((HWND)lparam) != IdRectangle) return FALSE;
      SetTextColor((HDC)wparam, RGB(0, 0, 0));
      SetBkColor((HDC)wparam, RGB(255, 255, 255));
      return (INT_PTR)GetStockObject(WHITE_BRUSH);
    case WM_COMMAND: {
      const int id = LOWORD(wparam);
      if ((id == IdWidth || id == IdHeight) && HIWORD(wparam) == EN_UPDATE && !Filling) {
        EnableWindow(GetDlgItem(dialog, IDOK), TRUE);
        Edited = true;
      } else if (id == IdHelp) {
        HelpOnContext(CalibrationCaptionStringId);
      } else if (id == IDCANCEL) {
        EndDialog(dialog, 0);
      } else if (id == IDOK) {
        const int r = OnOk(dialog);
        if (r >= 0) EndDialog(dialog, r);
      }
      return TRUE;
    }
    default: return FALSE;
  }
}

int CalibrationDialogRun(HWND owner) {
  return DialogRun("KALIBRIERUNG", owner, CalibrationDlgProc, 0) > 0 ? 1 : 0;
}
