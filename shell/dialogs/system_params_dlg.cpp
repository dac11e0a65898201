// SYSPARAM: unit, info line, beep, label rotation, text substitution and the AutoChem geometry.
#include "shell/dialogs/settings_dialogs.h"
#include "shell/dialogs/dialog_hints.h"
#include "shell/dialog_helpers.h"
#include "shell/info_panes.h"
#include "core/app_state.h"
#include "core/messages.h"
#include "core/seams.h"
#include "core/string_ids.h"
#include "model/parameter_sets.h"
#include <cmath>
#include <cstdio>

namespace {

// Runs the system parameter dialog on Work, a private copy of SystemParameters taken when the
// dialog opens. Switch and unit clicks change Work at once, while the two number fields are read
// into it when OK is pressed. OK compares Work with the live set, copies it over and ends the
// dialog with a redraw code; Cancel just drops it.
enum {
  IdLabelsTurn = 4401, IdBondLength = 4402, IdAngle = 4403, IdBeep = 4404, IdLikeGrid = 4405,
  IdMm = 4406, IdInch = 4407, IdSubstitute = 4409, IdInfoLine = 4410, IdHelp = 5
};

DialogPlacement Placement = {1, {0, 0, 0, 0}};
PlacementCode Code = "ZZ";
SystemParameterSet Work;

void Refresh(HWND dialog) {
  // The length is written under Work.Unit, so it appears in the unit picked in the dialog, even
  // before OK has made that unit the live one.
  WithDisplayUnit(Work.Unit, [&] { DlgItemSetLength(dialog, Work.AutoDistance, IdBondLength, 4); });
  EnableWindow(GetDlgItem(dialog, IdBondLength), Work.Auto_like_Grid == 0);
  char text[32];
  snprintf(text, sizeof text, "%.1f", Work.AutoPhi * 180.0f / 3.141593f);
  SetDlgItemTextA(dialog, IdAngle, text);
}

void OnInit(HWND dialog) {
  DlgPlace(dialog, &Placement, Code);
  HelpContextSet(SystemParamsCaptionStringId);
  WindowTextFromId(dialog, SystemParamsCaptionStringId);
  Work = SystemParameters;
  CheckDlgButton(dialog, IdLabelsTurn, Work.Atom_like_Text != 0);
  CheckDlgButton(dialog, IdBeep, Work.Beep != 0);
  CheckDlgButton(dialog, IdLikeGrid, Work.Auto_like_Grid != 0);
  CheckDlgButton(dialog, IdSubstitute, Work.SubstituteString != 0);
  CheckDlgButton(dialog, IdInfoLine, Work.InfoLine != 0);
  // A unit the dialog cannot show (from a settings file) is shown and kept as mm.
  if (Work.Unit != UnitInch) Work.Unit = UnitMillimetre;
  CheckRadioButton(dialog, IdMm, IdInch, Work.Unit == UnitInch ? IdInch : IdMm);
  Refresh(dialog);
}

// Gives the field in Work behind a switch button. The null for other ids is what lets OnCommand
// fall through to its second switch.
int16_t* SwitchOf(int id) {
  switch (id) {
    case IdLabelsTurn: return &Work.Atom_like_Text;
    case IdBeep: return &Work.Beep;
    case IdLikeGrid: return &Work.Auto_like_Grid;
    case IdSubstitute: return &Work.SubstituteString;
    case IdInfoLine: return &Work.InfoLine;
    default: return nullptr;
  }
}

// OK: both fields read into the working copy, then the code of what must be redrawn. -1 while a
// field is refused.
int OnOk(HWND dialog) {
  float angle = 0;
  if (DlgItemGetFloat(dialog, IdAngle, 0.000001f, 90.0f, &angle, 1, 0) == FieldError) return -1;
  // Degrees become radians, the reverse of Refresh: 30 gives about 0.5236, which Refresh shows as
  // 30.0.
  Work.AutoPhi = (float)(angle / 180.0 * 3.1415929794311523);
  // With the grid switch on, the length field is disabled and not read, so Work.AutoDistance keeps
  // the value it had.
  if (Work.Auto_like_Grid == 0) {
    float length = 0;
    uint16_t read = FieldError;
    WithDisplayUnit(Work.Unit, [&] { read = DlgItemGetFloat(dialog, IdBondLength, 0.1f, 1000.0f, &length, 1, 1); });
    if (read == FieldError) return -1;
    Work.AutoDistance = length;
  }
  // A reference to the live set, so the comparisons must come before the assignment to
  // SystemParameters, after which nothing would differ.
  const SystemParameterSet& now = SystemParameters;
  int code = 0;
  bool changed = Work.AutoPhi != now.AutoPhi || Work.AutoDistance != now.AutoDistance;
  if (Work.Unit != now.Unit) {
    code = 1;
    // The parameter display shows its values in the unit.
    HWND display = ShellWindows.ParamDisplay;
    if (display && IsWindowVisible(display)) InvalidateRect(display, nullptr, TRUE);
  }
  if (Work.Beep != now.Beep) code = 1;
  if (Work.SubstituteString != now.SubstituteString) code = 3;
  if (Work.Atom_like_Text != now.Atom_like_Text) code = 1;
  // The tests overwrite code, so the last match counts: a changed unit together with a changed
  // info line returns 2, not 1.
  if (Work.InfoLine != now.InfoLine) code = 2;
  if (Work.Auto_like_Grid != now.Auto_like_Grid) changed = true;
  // Angle, length and grid changes leave code at 0, the same result as Cancel; this flag is what
  // tells them apart.
  if (changed || code) SystemParamsChanged = 1;
  SystemParameters = Work;
  return code;
}

void OnCommand(HWND dialog, int id, int notify) {
  if (int16_t* field = SwitchOf(id)) {
    *field = *field ? 0 : 1;
    CheckDlgButton(dialog, id, *field != 0);
    if (id == IdLikeGrid) EnableWindow(GetDlgItem(dialog, IdBondLength), *field == 0);
    return;
  }
  switch (id) {
    case IdMm:
    case IdInch:
      // Relies on the two radio ids being consecutive: IdMm gives 0, IdInch 4407 - 4406 = 1.
      Work.Unit = (int16_t)(id - IdMm);
      CheckRadioButton(dialog, IdMm, IdInch, id);
      Refresh(dialog);
      break;
    case IdBondLength:
    case IdAngle:
      if (notify == EN_UPDATE) EnableWindow(GetDlgItem(dialog, IDOK), TRUE);
      break;
    case IdHelp: HelpOnContext(SystemParamsCaptionStringId); break;
    case IDCANCEL: EndDialog(dialog, 0); break;
    case IDOK: {
      const int code = OnOk(dialog);
      // A refused field gives -1 and the dialog stays open, with SystemParameters untouched.
      if (code >= 0) EndDialog(dialog, code);
      break;
    }
    default: break;
  }
}

}  // namespace

INT_PTR CALLBACK SysParamDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: OnInit(dialog); return TRUE;
    case WM_COMMAND: OnCommand(dialog, LOWORD(wparam), HIWORD(wparam)); return TRUE;
    case WM_SETCURSOR: DialogHintOnSetCursor(dialog, (HWND)wparam, SystemParamsCaptionStringId, 4401, 4410); return FALSE;
    default: return FALSE;
  }
  (void)lparam;
}

int SystemParamsDialogRun(HWND owner) {
  const INT_PTR r = DialogRun("SYSPARAM", owner, SysParamDlgProc, 0);
  // Negative results are folded into 0, so callers see either a positive redraw code or 0.
  return r > 0 ? (int)r : 0;
}
