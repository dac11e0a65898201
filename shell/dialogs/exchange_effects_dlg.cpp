// HYPERCHEM, the options of the foreign molecule formats, and EFFECTS, the choice of the 3D
// effects the effects command applies; both edit a working copy of ImportExportParameters.
#include "shell/dialogs/settings_dialogs.h"
#include "shell/dialogs/dialog_hints.h"
#include "shell/dialog_helpers.h"
#include "shell/info_panes.h"
#include "core/command_ids.h"
#include "core/messages.h"
#include "core/prompt_ids.h"
#include "core/seams.h"
#include "core/string_ids.h"
#include "model/parameter_sets.h"
#include "model/statistics.h"
#include <cstdio>
#include <cstring>

namespace {

// Loads Work from ImportExportParameters when either dialog opens, lets the controls change only
// Work, and copies it back on OK, while Cancel drops it. Both dialogs share the one Work, so they
// must not be open at the same time. OK compares Work with the live set to raise
// ImportExportParamsChanged, so the comparison has to come before the copy. The run functions
// return the dialog's end code, with a failed dialog counting as Cancel.
ImportExportParameterSet Work;

bool DiffersFromCurrent() { return memcmp(&Work, &ImportExportParameters, sizeof Work) != 0; }

// --- HYPERCHEM ---

enum { IdFactor = 4428, IdFactorUnit = 4427 };
DialogPlacement ExchangePlacement = {1, {0, 0, 0, 0}};
PlacementCode ExchangeCode = "ZZ";

// Gives null for ids that are no switch, such as IdFactor 4428. ExchangeInit walks the whole id
// range with it and the dialog procedure recognises clicks by it, so both follow this one table.
int16_t* ExchangeSwitch(int id) {
  switch (id) {
    case 4421: return &Work.H_C;
    case 4422: return &Work.H_Hetero;
    case 4423: return &Work.Charge;
    case 4424: return &Work.H_to_Point;
    case 4425: return &Work.C_to_Point;
    case 4426: return &Work.He_to_Point;
    case 4429: return &Work.Unknown_to_C;
    case 4440: return &Work.t_to_s;
    case 4441: return &Work.d_to_s;
    case 4442: return &Work.a_to_s;
    default: return nullptr;
  }
}

void ExchangeInit(HWND dialog, LPARAM param) {
  DlgPlace(dialog, &ExchangePlacement, ExchangeCode);
  HelpContextSet(ExchangeOptionsCaptionStringId);
  WindowTextFromId(dialog, ExchangeOptionsCaptionStringId);
  SetDlgItemTextA(dialog, IdFactorUnit, UnitNames[UnitIndex()]);
  Work = ImportExportParameters;
  SendDlgItemMessageA(dialog, IdFactor, EM_LIMITTEXT, 6, 0);
  for (int id = 4421; id <= 4442; ++id)
    if (int16_t* f = ExchangeSwitch(id)) CheckDlgButton(dialog, id, *f != 0);
  DlgItemSetLength(dialog, Work.Ang_to_mm, IdFactor, 4);
  // param is the address of the caller's flag or null. The flag is set only once the dialog has
  // come up.
  if (uint16_t* open = (uint16_t*)param) *open = 1;
}

// --- EFFECTS ---

enum {
  IdKeep = 4443, IdCompute = 4444, IdSet = 4445, IdClear = 4446, IdLineWidth = 4430, IdCharSize = 4431,
  IdBondWidth = 4432, IdFirstPercent = 4433, IdPerspective = 4441
};
DialogPlacement EffectsPlacement = {1, {0, 0, 0, 0}};
PlacementCode EffectsCode = "ZZ";

// Refers into Work, so callers can flip the switch through it. Anything but 0 and 1 gives
// Persp_BP, so row must be 0 to 2.
int16_t& RowSwitch(int row) { return row == 0 ? Work.Persp_SS : row == 1 ? Work.Persp_BG : Work.Persp_BP; }

// A row owns two neighbouring percentage fields: row 1 has 4433 + 2 = 4435 and 4436, which show
// Persp_Werte[2] and [3].
void RowEnable(HWND dialog, int row) {
  const BOOL on = RowSwitch(row) != 0;
  EnableWindow(GetDlgItem(dialog, IdFirstPercent + 2 * row), on);
  EnableWindow(GetDlgItem(dialog, IdFirstPercent + 2 * row + 1), on);
}

void EffectsInit(HWND dialog) {
  DlgPlace(dialog, &EffectsPlacement, EffectsCode);
  HelpContextSet(PromptMenuBase + CmdEffects3D);
  WindowTextFromId(dialog, EffectsCaptionStringId);
  // Cleared in the live set before the copy, to match the IdKeep button checked below: leaving
  // IdKeep alone then counts as no change on OK. It stays cleared after Cancel too.
  ImportExportParameters.Persp_H = 0;
  Work = ImportExportParameters;
  // A percentage outside 1..999 (from a settings file or a drawing) would refuse OK for good,
  // also in a row the user cannot switch on: it is brought to the nearest bound.
  for (int k = 0; k < 6; ++k) {
    int16_t& p = Work.Persp_Werte[k];
    if (p < 1) p = 1;
    if (p > 999) p = 999;
  }
  BufferStatistics();
  // Without selected chemistry the row boxes are locked, but a row that is already on keeps its
  // percentage fields open through RowEnable.
  const BOOL chemistry = ObjectStatistics.SelectedChemistry != 0;
  for (int row = 0; row < 3; ++row) {
    CheckDlgButton(dialog, IdLineWidth + row, RowSwitch(row) != 0);
    EnableWindow(GetDlgItem(dialog, IdLineWidth + row), chemistry);
  }
  EnableWindow(GetDlgItem(dialog, IdCompute), chemistry);
  ShowWindow(GetDlgItem(dialog, IdPerspective), TestParameters.Perspective ? SW_SHOW : SW_HIDE);
  CheckRadioButton(dialog, IdKeep, IdClear, IdKeep);
  for (int k = 0; k < 6; ++k) SetDlgItemInt(dialog, IdFirstPercent + k, (UINT)Work.Persp_Werte[k], TRUE);
  for (int row = 0; row < 3; ++row) RowEnable(dialog, row);
}

// The rows together give 1, and Persp_H adds 2, 4 or 8: a row switched on with IdSet gives 1 + 4 =
// 5. IdKeep with no row on gives 0, the same as Cancel.
int EffectsBits(const ImportExportParameterSet& p) {
  int bits = p.Persp_SS || p.Persp_BG || p.Persp_BP ? 1 : 0;
  if (p.Persp_H == 1) bits += 2;
  if (p.Persp_H == 2) bits += 4;
  if (p.Persp_H == 3) bits += 8;
  return bits;
}

void EffectsCommand(HWND dialog, int id, int notify) {
  if (id >= IdLineWidth && id <= IdBondWidth) {
    int16_t& f = RowSwitch(id - IdLineWidth);
    f = f ? 0 : 1;
    CheckDlgButton(dialog, id, f != 0);
    RowEnable(dialog, id - IdLineWidth);
    return;
  }
  if (id >= IdKeep && id <= IdClear) {
    // Relies on consecutive ids: IdSet gives 4445 - 4443 = 2, the value EffectsBits tests.
    Work.Persp_H = (int16_t)(id - IdKeep);
    return;
  }
  if (id >= IdFirstPercent && id < IdFirstPercent + 6) {
    if (notify == EN_UPDATE) EnableWindow(GetDlgItem(dialog, IDOK), TRUE);
    return;
  }
  switch (id) {
    // Work is not stored here. 16 lies above the largest EffectsBits result, 1 + 8 = 9, so the
    // caller can tell it apart.
    case IdPerspective: EndDialog(dialog, 16); break;
    case 5: HelpOnContext(EffectsCaptionStringId); break;
    case IDCANCEL: EndDialog(dialog, 0); break;
    case IDOK:
      for (int k = 0; k < 6; ++k) {
        int32_t v = 0;
        // A bad field keeps the dialog open. Earlier fields have reached Work by then, but not the
        // live set.
        if (!DlgItemGetInt(dialog, IdFirstPercent + k, 1, 999, &v)) return;
        Work.Persp_Werte[k] = (int16_t)v;
      }
      if (DiffersFromCurrent()) ImportExportParamsChanged = 1;
      ImportExportParameters = Work;
      EndDialog(dialog, EffectsBits(ImportExportParameters));
      break;
    default: break;
  }
}

}  // namespace

INT_PTR CALLBACK ImportExportOptionsDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: ExchangeInit(dialog, lparam); return TRUE;
    case WM_SETCURSOR: DialogHintOnSetCursor(dialog, (HWND)wparam, ExchangeOptionsCaptionStringId, 4421, 4446); return FALSE;
    case WM_COMMAND: {
      const int id = LOWORD(wparam);
      if (int16_t* f = ExchangeSwitch(id)) {
        *f = *f ? 0 : 1;
        CheckDlgButton(dialog, id, *f != 0);
      } else if (id == IdFactor) {
        if (HIWORD(wparam) == EN_UPDATE) EnableWindow(GetDlgItem(dialog, IDOK), TRUE);
      } else if (id == 5) {
        HelpOnContext(ExchangeOptionsCaptionStringId);
      } else if (id == IDCANCEL) {
        EndDialog(dialog, 0);
      } else if (id == IDOK) {
        float factor = 0;
        // A refused factor leaves Work and the live set as they were and the dialog open.
        if (DlgItemGetFloat(dialog, IdFactor, 0.000001f, 100.0f, &factor, 1, 1) == FieldError) return TRUE;
        Work.Ang_to_mm = factor;
        if (DiffersFromCurrent()) ImportExportParamsChanged = 1;
        ImportExportParameters = Work;
        EndDialog(dialog, 1);
      }
      return TRUE;
    }
    default: return FALSE;
  }
}

int ImportExportOptionsDialogRun(HWND owner, uint16_t* options_page_open) {
  return DialogRun("HYPERCHEM", owner, ImportExportOptionsDlgProc, (LPARAM)options_page_open) > 0 ? 1 : 0;
}

INT_PTR CALLBACK EffectsDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: EffectsInit(dialog); return TRUE;
    case WM_SETCURSOR: DialogHintOnSetCursor(dialog, (HWND)wparam, EffectsCaptionStringId, 4421, 4446); return FALSE;
    case WM_COMMAND: EffectsCommand(dialog, LOWORD(wparam), HIWORD(wparam)); return TRUE;
    default: return FALSE;
  }
}

int EffectsDialogRun(HWND owner) {
  const INT_PTR r = DialogRun("EFFECTS", owner, EffectsDlgProc, 0);
  return r > 0 ? (int)r : 0;
}
