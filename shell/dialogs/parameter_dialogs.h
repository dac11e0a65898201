// The graphic parameter dialog (GRAPHIKPARAMETER), the bond parameter dialog (BONDDLG) and the
// choice of parameters that the transfer commands move (SELPAR). The two parameter dialogs edit a
// working copy that becomes current only on OK; Anwenden writes it into the selected objects and
// Extrahieren fills it from them, both leaving the current set as it was.
#pragma once
#include <windows.h>
#include <cstdint>
#include "model/parameter_sets.h"
#include "model/parameter_transfer.h"

// The graphic dialog's working copy while it is open; the colour chooser picks into it.
extern GraphicParameterSet GraphicParamsWork;
// The bond dialog's eleven values, Dashing to AromCircle, while it is open.
extern float BondParamsWork[11];

// Control ids of GRAPHIKPARAMETER and BONDDLG that tests and the chooser use.
enum : int {
  GpLineWidth = 1301, GpColorButton = 1302, GpColorSample = 1303, GpDashSpacing = 1304, GpArrowWidth = 1305,
  GpArrowLength = 1306, GpArrowShaft = 1307, GpHiddenSpacing = 1309, GpLineTypeFirst = 1310, GpEndsFirst = 1314,
  GpFillSample = 1316, GpFillButton = 1317, DlgApply = 1036, DlgExtract = 1039, DlgHelp = 5,
  BondFieldFirst = 130, BondFieldCount = 11,
  SelParAll = 320, SelParGroupFirst = 321, SelParEntryFirst = 400,
};

INT_PTR CALLBACK GraphicParamDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
INT_PTR CALLBACK BondDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// lparam at WM_INITDIALOG: the caption string id; the entries edited are SelParTarget's.
INT_PTR CALLBACK SelParDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// Writes the fields of GRAPHIKPARAMETER from a record (lengths with 4 decimals in the display
// unit, 1304 enabled for a line type other than solid, the ends buttons).
void GraphicParamFill(HWND dialog, const GraphicParameterSet* record);

// Entry points of the menu commands and palette buttons: each runs its dialog modally and
// returns 1 for OK, 0 for Cancel.
int GraphicParametersDialog(HWND owner);
int BondParametersDialog(HWND owner);
// Edits selection in place (changes stay even after Cancel); caption_id one of the SelPar ids.
int ParameterSelectionDialog(HWND owner, ParameterSelection* selection, int caption_id);
// The selection that SELPAR edits while it is open; null = CommandSelection (commands 220, 604).
extern ParameterSelection* SelParTarget;
// SELPAR's rule for group box 321 + group: when any boxed entry of the group is 0 all boxed ones
// become 1, else all become 0; entries without a box stay. Box 320 (group -1) sets all 40 entries
// to the new state of the all flag, which it toggles.
void SelParToggleGroup(ParameterSelection* selection, int group, uint16_t* all_flag);
// 1 when entry i has a check box in SELPAR.
int SelParHasBox(int entry);
