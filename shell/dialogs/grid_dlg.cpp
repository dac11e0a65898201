// RASTERDLG: type, point distance and direction of both grids, one grid shown at a time.
#include "shell/dialogs/settings_dialogs.h"
#include "shell/dialogs/dialog_hints.h"
#include "shell/dialog_helpers.h"
#include "shell/info_panes.h"
#include "core/messages.h"
#include "core/seams.h"
#include "core/string_ids.h"
#include "core/tool_state.h"
#include "model/parameter_sets.h"
#include <cmath>
#include <cstdio>

namespace {

enum {
  IdOrthogonal = 4471, IdHexEdge = 4472, IdHexCorner = 4473, IdDistance = 4474, IdDirection = 4475,
  IdGrid1 = 4476, IdGrid2 = 4477, IdHelp = 5
};
constexpr double FullTurn = 6.283185958862305;
constexpr double HexCornerUpOffset = 0.523598829905192;   // 30 degrees

DialogPlacement Placement = {1, {0, 0, 0, 0}};
PlacementCode Code = "ZZ";
GridParameterSet Work;
int Shown = 0;

// The stored direction into [0, 2 pi) in one step, so a huge stored value costs no time. What
// lies within a rounding error below a full turn (typed 360 or -360) is no turn at all.
double TurnNormalise(double a) {
  if (!std::isfinite(a)) return 0.0;
  a = std::fmod(a, FullTurn);
  if (a < 0) a += FullTurn;
  return a >= FullTurn - 1e-6 || a == 0.0 ? 0.0 : a;   // and no negative zero
}

void GridShow(HWND dialog, int g) {
  Shown = g;
  SendDlgItemMessageA(dialog, IdDirection, EM_LIMITTEXT, 6, 0);
  SendDlgItemMessageA(dialog, IdDistance, EM_LIMITTEXT, 6, 0);
  SetFocus(GetDlgItem(dialog, IdDirection));
  CheckRadioButton(dialog, IdOrthogonal, IdHexCorner, IdOrthogonal + Work.Typ[g]);
  DlgItemSetLength(dialog, Work.PointDistance[g], IdDistance, 4);
  char text[32];
  snprintf(text, sizeof text, "%.2f", GridDirectionShown(Work.Direction[g]));
  SetDlgItemTextA(dialog, IdDirection, text);
  CheckRadioButton(dialog, IdGrid1, IdGrid2, IdGrid1 + g);
  SendDlgItemMessageA(dialog, IdDirection, EM_SETSEL, 0, 6);
}

// Both fields of the grid shown into the working copy; false at the first refused one (a distance
// already read stays).
bool FieldsRead(HWND dialog) {
  float distance = 0, degrees = 0;
  if (DlgItemGetFloat(dialog, IdDistance, 0.000001f, 1000.0f, &distance, 1, 1) == FieldError) return false;
  Work.PointDistance[Shown] = distance;
  if (DlgItemGetFloat(dialog, IdDirection, -360.0f, 360.0f, &degrees, 1, 0) == FieldError) return false;
  Work.Direction[Shown] = GridDirectionStored(degrees);
  return true;
}

void OnInit(HWND dialog) {
  DlgPlace(dialog, &Placement, Code);
  HelpContextSet(GridParamsCaptionStringId);
  WindowTextFromId(dialog, GridParamsCaptionStringId);
  Work = GridParameters;
  // A type no grid has (from a settings file or a drawing) is shown and kept as orthogonal.
  for (int16_t& t : Work.Typ)
    if (t < 0 || t > 2) t = 0;
  GridShow(dialog, ToolState.CurrentGrid == 1 ? 1 : 0);
}

void OnCommand(HWND dialog, int id, int notify) {
  switch (id) {
    case IdOrthogonal:
    case IdHexEdge:
    case IdHexCorner:
      Work.Typ[Shown] = (int16_t)(id - IdOrthogonal);
      break;
    case IdGrid1:
    case IdGrid2:
      if (FieldsRead(dialog)) GridShow(dialog, id - IdGrid1);
      else CheckRadioButton(dialog, IdGrid1, IdGrid2, IdGrid1 + Shown);
      break;
    case IdDistance:
    case IdDirection:
      if (notify == EN_UPDATE) EnableWindow(GetDlgItem(dialog, IDOK), TRUE);
      break;
    case IdHelp: HelpOnContext(GridParamsCaptionStringId); break;
    case IDCANCEL: EndDialog(dialog, 0); break;
    case IDOK:
      if (!FieldsRead(dialog)) break;
      for (int g = 0; g < 2; ++g) {
        if (Work.PointDistance[g] != GridParameters.PointDistance[g] || Work.Direction[g] != GridParameters.Direction[g])
          GridParamsChanged = 1;
      }
      GridParameters = Work;
      EndDialog(dialog, 1);
      break;
    default: break;
  }
}

}  // namespace

float GridDirectionShown(double direction) {
  const double a = TurnNormalise(-direction);
  return (float)(a / 3.141593 * 180.0);
}

double GridDirectionStored(float degrees) {
  return TurnNormalise(-((double)degrees * 3.141593) / 180.0);
}

INT_PTR CALLBACK RasterDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: OnInit(dialog); return FALSE;   // the focus is on the direction line
    case WM_COMMAND: OnCommand(dialog, LOWORD(wparam), HIWORD(wparam)); return TRUE;
    case WM_SETCURSOR: DialogHintOnSetCursor(dialog, (HWND)wparam, GridParamsCaptionStringId, 4471, 4477); return FALSE;
    default: return FALSE;
  }
}

int GridDialogRun(HWND owner) {
  if (DialogRun("RASTERDLG", owner, RasterDlgProc, 0) <= 0) return 0;
  const int g = ToolState.CurrentGrid == 1 ? 1 : 0;
  GridParameters.DirectionOffset[g] = GridParameters.Typ[g] == 2 ? HexCornerUpOffset : 0.0;
  return 1;
}
