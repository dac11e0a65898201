// SHORTELEMENT, POLYGON and SAVE_OR_ACT.
#include "shell/dialogs/small_tool_dialogs.h"
#include "core/messages.h"
#include "core/seams.h"
#include "core/tool_state.h"
#include "core/string_ids.h"
#include "shell/dialog_helpers.h"
#include "shell/info_line.h"
#include "shell/info_panes.h"
#include "shell/palettes.h"
#include <cstring>

namespace {

// Runs small modal dialogs that edit one value or ask one question. The short symbol and ring size
// procedures share a pattern: place the dialog, set caption and help, put the focus in the edit
// line, and let OK follow whether that line is empty. Only OK writes to PaletteShortSymbols or
// ToolState, so Cancel leaves both as they were. The save question stores nothing and hands back
// the pressed button's id, which SaveOrActAsk narrows to 1 or 2.
enum { ShortEdit = 4461, PolygonEdit = 115, HelpButton = 5 };
enum { PolygonMin = 3, PolygonMax = 32 };

DialogPlacement ShortPlacement = {1, {}}, PolygonPlacement = {1, {}};
PlacementCode ShortCode = "+Z", PolygonCode = "+-";

// One string id serves as both the caption text and the help context.
void CaptionAndHelp(HWND dialog, int id) {
  HelpContextSet(id);
  WindowTextFromId(dialog, id);
}

// OK is available only while the edit line holds something.
void OkFollowsLine(HWND dialog, int edit) {
  EnableWindow(GetDlgItem(dialog, IDOK), GetWindowTextLengthA(GetDlgItem(dialog, edit)) > 0);
}

// A current symbol outside the table falls back to entry 0, so the result can index
// PaletteShortSymbols without a further check.
int ShortEntry() {
  const int k = ToolState.CurrentAtomSymbol;
  return k >= 1 && k < ShortSymbolCount ? k : 0;
}

}  // namespace

INT_PTR CALLBACK ShortElementDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: {
      DlgPlace(dialog, &ShortPlacement, ShortCode);
      CaptionAndHelp(dialog, ShortSymbolCaptionStringId);
      EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
      HWND edit = GetDlgItem(dialog, ShortEdit);
      SetFocus(edit);
      // One byte is held back for the terminating zero, so an entered symbol fits its table entry
      // uncut.
      SendMessageA(edit, EM_LIMITTEXT, ShortSymbolBytes - 1, 0);
      SetWindowTextA(edit, PaletteShortSymbols[ShortEntry()]);
      SendMessageA(edit, EM_SETSEL, 0, -1);
      OkFollowsLine(dialog, ShortEdit);
      // FALSE tells the dialog manager that the focus is already set; TRUE would let it move the
      // focus to its own choice.
      return FALSE;
    }
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case ShortEdit:
          if (HIWORD(wparam) == EN_UPDATE || HIWORD(wparam) == EN_CHANGE) OkFollowsLine(dialog, ShortEdit);
          return TRUE;
        case IDOK: {
          char text[ShortSymbolBytes] = {};
          GetDlgItemTextA(dialog, ShortEdit, text, sizeof text);
          // Entry 0 is the plain carbon: it never takes a symbol.
          if (const int k = ShortEntry()) lstrcpynA(PaletteShortSymbols[k], text, ShortSymbolBytes);
          EndDialog(dialog, 1);
          return TRUE;
        }
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        case HelpButton: HelpOnContext(ShortSymbolCaptionStringId); return TRUE;
      }
      break;
    case WM_SETCURSOR: {
      HWND control = (HWND)wparam;
      if (control == dialog) {
        InfoHint(dialog, InfoClear);
        HelpContextSet(ShortSymbolCaptionStringId);
      } else if (GetDlgCtrlID(control) > HelpButton) {
        InfoHint(dialog, GetDlgCtrlID(control));
      }
      return FALSE;
    }
  }
  (void)lparam;
  return FALSE;
}

INT_PTR CALLBACK PolygonDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      DlgPlace(dialog, &PolygonPlacement, PolygonCode);
      CaptionAndHelp(dialog, PolygonCaptionStringId);
      EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
      HWND edit = GetDlgItem(dialog, PolygonEdit);
      SetFocus(edit);
      // Three characters can be typed although the largest size has two digits; a value such as
      // 100 is refused by the range check on OK.
      SendMessageA(edit, EM_LIMITTEXT, 3, 0);
      return FALSE;
    }
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case PolygonEdit:
          if (HIWORD(wparam) == EN_UPDATE || HIWORD(wparam) == EN_CHANGE) OkFollowsLine(dialog, PolygonEdit);
          return TRUE;
        case IDOK: {
          int32_t size = 0;
          // A failed field is reported there; OK then stays disabled until the line changes.
          if (!DlgItemGetInt(dialog, PolygonEdit, PolygonMin, PolygonMax, &size)) return TRUE;
          // The cast loses nothing, as the value has passed the 3 to 32 check.
          ToolState.PolygonRingSize = (uint16_t)size;
          EndDialog(dialog, 1);
          return TRUE;
        }
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        case HelpButton: HelpOnContext(PolygonCaptionStringId); return TRUE;
      }
      break;
  }
  return FALSE;
}

INT_PTR CALLBACK SaveOrActDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND:
      // Help must be sorted out first, because any other command id ends the dialog and becomes
      // its result.
      if (LOWORD(wparam) == HelpButton) {
        HelpOnContext(ShortSymbolCaptionStringId);
        return TRUE;
      }
      // Escape arrives as IDCANCEL, which is the update button's id.
      EndDialog(dialog, LOWORD(wparam));
      return TRUE;
  }
  return FALSE;
}

int SaveOrActAsk(HWND owner) {
  // Anything but 1 counts as 2, also an error value from a dialog that did not run.
  return DialogRun("SAVE_OR_ACT", owner, SaveOrActDlgProc, 0) == 1 ? 1 : 2;
}
