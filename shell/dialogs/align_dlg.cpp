// The molecule alignment dialog.
#include "shell/dialogs/align_dlg.h"
#include "canvas/end_modes.h"
#include "core/app_state.h"
#include "core/messages.h"
#include "core/prompt_ids.h"
#include "core/seams.h"
#include "core/string_ids.h"
#include "files/document_state.h"
#include "files/drawing_stream.h"
#include "files/snapshots.h"
#include "model/molecule_align.h"
#include "model/object_buffer.h"
#include "shell/gdi_resources.h"
#include "shell/dialog_helpers.h"
#include "shell/info_line.h"
#include "shell/info_panes.h"

namespace {

// Runs a modeless dialog that edits AlignParameters in place and has AlignMolecules line up
// molecules by them. Clicks on the reference, keep and mode controls write the shared parameters
// at once and refresh their own group of controls, while the two numbers stay in their fields
// until Align reads them. AlignDlgOpen ends pending modes and saves the undo snapshot before it
// creates the window, so the snapshot holds the drawing as it was before the first alignment.
// AlignDialogOpen is 1 from WM_INITDIALOG to WM_DESTROY, except while the dialog itself marks the
// document changed.
enum { HelpButton = 5, FieldLimit = 6 };
DialogPlacement Placement = {1, {0, 0, 0, 0}};

// AlignRow and AlignColumn count from 1: row 2, column 3 gives 3 * 1 + 2 = 5, the sixth box. The
// label at the same offset is shown and the others are hidden.
void ReferenceShow(HWND dialog) {
  const AlignParameterSet& p = AlignParameters;
  const int chosen = 3 * (p.AlignRow - 1) + (p.AlignColumn - 1);
  for (int k = 0; k <= AlignReferenceLast - AlignReferenceFirst; ++k) {
    CheckDlgButton(dialog, AlignReferenceFirst + k, k == chosen ? BST_INDETERMINATE : BST_UNCHECKED);
    if (HWND label = GetDlgItem(dialog, AlignLabelFirst + k)) ShowWindow(label, k == chosen ? SW_SHOW : SW_HIDE);
  }
}

// Mode 1 is the grid; another value shows as distance. Only the field of the mode in force can be
// edited.
void ModeShow(HWND dialog) {
  const bool grid = AlignParameters.AlignMode == 1;
  CheckRadioButton(dialog, AlignDistanceRadio, AlignGridRadio, grid ? AlignGridRadio : AlignDistanceRadio);
  EnableWindow(GetDlgItem(dialog, AlignDistanceField), !grid);
  EnableWindow(GetDlgItem(dialog, AlignGridField), grid);
}

void KeepShow(HWND dialog) {
  CheckDlgButton(dialog, AlignKeepXBox, AlignParameters.AlignKeepX ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, AlignKeepYBox, AlignParameters.AlignKeepY ? BST_CHECKED : BST_UNCHECKED);
}

// The document changed by the dialog itself: marked changed without closing the dialog.
void ChangedByDialog() {
  // A change of the document closes an open alignment dialog, so the flag is 0 while FDirtySet
  // runs and back at 1 before the redraw.
  AlignDialogOpen = 0;
  FDirtySet(1);
  AlignDialogOpen = 1;
  DrawingRedraw(1);
}

// Both fields are read, the disabled one too, before anything is stored: a refused field leaves
// the parameters and the drawing as they were. direction is 0 for the horizontal button and 1 for
// the vertical one.
void Align(HWND dialog, int16_t direction) {
  AlignParameterSet& p = AlignParameters;
  float distance = p.AlignDistance, step = p.AlignGridStep;
  if (DlgItemGetFloat(dialog, AlignDistanceField, -1000.0f, 1000.0f, &distance, 1, 1) == FieldError) return;
  if (DlgItemGetFloat(dialog, AlignGridField, -1000.0f, 1000.0f, &step, 1, 1) == FieldError) return;
  p.AlignDirection = direction;
  p.AlignDistance = distance;
  p.AlignGridStep = step;
  EndPendingModes(PendingAll);
  BuffersLock();
  const int found = AlignMolecules(1);
  BuffersUnlock();
  ChangedByDialog();
  EnableWindow(GetDlgItem(dialog, AlignBackButton), found > 0);
}

// 0 means that the control has no hint; WM_SETCURSOR then clears the line.
int HintFor(int id) {
  if (id >= AlignReferenceFirst && id <= AlignReferenceLast) return PromptAlignReference;
  switch (id) {
    case AlignKeepXBox: return PromptAlignKeepX;
    case AlignKeepYBox: return PromptAlignKeepY;
    case AlignDistanceRadio: return PromptAlignDistanceRadio;
    case AlignGridRadio: return PromptAlignGridRadio;
    case AlignHorizontalButton: return PromptAlignHorizontal;
    case AlignVerticalButton: return PromptAlignVertical;
    case AlignBackButton: return PromptAlignBack;
    case AlignDistanceField: return PromptAlignDistance;
    case AlignGridField: return PromptAlignGrid;
    default: return 0;
  }
}

}  // namespace

INT_PTR CALLBACK AlignDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  AlignParameterSet& p = AlignParameters;
  switch (message) {
    case WM_INITDIALOG: {
      char code[3] = "LU";
      DlgPlace(dialog, &Placement, code);
      HelpContextSet(AlignCaptionStringId);
      WindowTextFromId(dialog, AlignCaptionStringId);
      SendDlgItemMessageA(dialog, AlignDistanceField, EM_LIMITTEXT, FieldLimit, 0);
      SendDlgItemMessageA(dialog, AlignGridField, EM_LIMITTEXT, FieldLimit, 0);
      DlgItemSetLength(dialog, p.AlignDistance, AlignDistanceField, 2);
      DlgItemSetLength(dialog, p.AlignGridStep, AlignGridField, 2);
      KeepShow(dialog);
      ModeShow(dialog);
      ReferenceShow(dialog);
      EnableWindow(GetDlgItem(dialog, AlignBackButton), FALSE);
      AlignDialogOpen = 1;
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wparam);
      if (id >= AlignReferenceFirst && id <= AlignReferenceLast) {
        // The inverse of ReferenceShow: offset 5 gives row 5 / 3 + 1 = 2 and column 5 % 3 + 1 = 3.
        p.AlignRow = (int16_t)((id - AlignReferenceFirst) / 3 + 1);
        p.AlignColumn = (int16_t)((id - AlignReferenceFirst) % 3 + 1);
        ReferenceShow(dialog);
        return TRUE;
      }
      switch (id) {
        case AlignKeepXBox:
          p.AlignKeepX = (int16_t)!p.AlignKeepX;
          // The two keep boxes exclude each other: switching one on clears the other, switching it
          // off leaves the other alone.
          if (p.AlignKeepX) p.AlignKeepY = 0;
          KeepShow(dialog);
          return TRUE;
        case AlignKeepYBox:
          p.AlignKeepY = (int16_t)!p.AlignKeepY;
          if (p.AlignKeepY) p.AlignKeepX = 0;
          KeepShow(dialog);
          return TRUE;
        case AlignDistanceRadio:
        case AlignGridRadio:
          p.AlignMode = (int16_t)(id == AlignGridRadio);
          ModeShow(dialog);
          return TRUE;
        case AlignHorizontalButton: Align(dialog, 0); return TRUE;
        case AlignVerticalButton: Align(dialog, 1); return TRUE;
        case AlignBackButton: {
          BuffersLock();
          const int back = AlignMolecules(0);
          BuffersUnlock();
          // The document counts as changed only when AlignMolecules(0) reports a result above 0;
          // otherwise the button is disabled until the next successful alignment.
          if (back > 0) ChangedByDialog();
          else EnableWindow(GetDlgItem(dialog, AlignBackButton), FALSE);
          return TRUE;
        }
        case IDOK:
        // Posted, so the window is destroyed after this command has returned and not in the middle
        // of it.
        case IDCANCEL: PostMessageA(dialog, WM_CLOSE, 0, 0); return TRUE;
        case HelpButton: HelpOnContext(AlignCaptionStringId); return TRUE;
        case AlignDistanceField:
        case AlignGridField:
          // A field edited again may be read again.
          if (HIWORD(wparam) == EN_CHANGE) EnableWindow(GetDlgItem(dialog, IDOK), TRUE);
          return TRUE;
        default: return FALSE;
      }
    }
    case WM_SETCURSOR: {
      HelpContextSet(AlignCaptionStringId);
      HWND under = (HWND)wparam;
      const int hint = under && under != dialog ? HintFor(GetDlgCtrlID(under)) : 0;
      InfoHint(dialog, hint ? hint : InfoClear);
      // FALSE leaves the choice of the cursor to the default handling.
      return FALSE;
    }
    case WM_CLOSE:
      // A modeless dialog ends with DestroyWindow; EndDialog is for modal ones.
      DestroyWindow(dialog);
      return TRUE;
    case WM_DESTROY:
      // Also when the canvas goes with the main window: no flag may outlive the dialog.
      AlignDialogOpen = 0;
      AlignDialogWindow = nullptr;
      return TRUE;
    default: return FALSE;
  }
}

void AlignDlgOpen() {
  // The window is checked as well as the flag, so a stale handle leads to a new dialog.
  if (AlignDialogOpen == 1 && AlignDialogWindow && IsWindow(AlignDialogWindow)) {
    SetActiveWindow(AlignDialogWindow);
    return;
  }
  EndPendingModes(PendingAll);
  SnapshotSave(StreamUndo);
  HWND owner = ShellWindows.Canvas ? ShellWindows.Canvas : ShellWindows.Main;
  AlignDialogWindow = CreateDialogParamA(ResourceInstance(), "AUSRICHTEN", owner, AlignDlgProc, 0);
  if (AlignDialogWindow) ShowWindow(AlignDialogWindow, SW_SHOW);
  else AlignDialogOpen = 0;
}
