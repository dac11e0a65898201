// The TEXTEDIT dialog.
#include "shell/dialogs/text_edit.h"
#include <cstring>
#include "canvas/dialog_links.h"
#include "core/messages.h"
#include "core/string_ids.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "shell/dialog_helpers.h"
#include "shell/dialogs/special_char_picker.h"
#include "shell/info_line.h"
#include "shell/info_panes.h"

// Edits the label in TextScratch while a character picker beside it follows the font at the caret.
// Opening saves the label, fills the edit line and creates the picker; a timer then works out the
// font from the "@" marks before the caret and switches the picker when it changes. OK writes the
// line back, Cancel restores the saved label, and both stop the timer and remove the picker.
uint16_t TextEditChanged = 0;

namespace {

enum { TimerId = 1, TimerMs = 200, CharSetButton = 5026, HelpButton = 5 };
DialogPlacement Placement = {1, {}};
// The label as the caller gave it: the shared buffer also carries the hints and captions loaded
// while the dialog is open, and Cancel must leave the caller's text.
char LabelGiven[sizeof TextScratch];

void Finish(HWND dialog, INT_PTR result) {
  KillTimer(dialog, TimerId);
  EndDialog(dialog, result);
  SpecCharWindowDestroy();
}

// Records the font number as well as the face, because the timer compares against it to detect a
// change. Repainting is left to the caller.
void PickerFollow(int font_number) {
  SpecCharFontFromTable(TextEditFaceIndex(font_number));
  SpecChar.FontNumber = (uint16_t)font_number;
}

}  // namespace

// In "a@b@@c" caret 3 gives font 1 after the single "@"; caret 6 still gives 1, since the doubled
// pair is skipped whole.
int TextEditFontAt(const char* text, int caret) {
  int font = 0;
  for (int i = 0; i < caret && text[i]; ++i) {
    if (text[i] != '@') continue;
    if (text[i + 1] == '@') ++i;   // a doubled one is the character itself
    else font ^= 1;
  }
  return font;
}

int TextEditFaceIndex(int font_number) {
  const uint16_t object = TextEditObject;
  // Index 0, an index past Count or a record without a label falls through to the general text
  // fonts.
  if (ObjectBuffer.Records && object >= 1 && object <= ObjectBuffer.Count) {
    const ObjectRecord& r = Rec(object);
    if (IsLabelled(r)) return font_number ? r.Text.FontIndex2 : r.Text.FontIndex1;
  }
  return FontParameters.FaceIndex[font_number ? FontRoleText2 : FontRoleText1];
}

INT_PTR CALLBACK TextEditDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  (void)lparam;
  switch (message) {
    case WM_INITDIALOG: {
      char code[3] = "ZZ";
      DlgPlace(dialog, &Placement, code);
      HelpContextSet(TextEditCaptionStringId);
      TextEditChanged = 0;
      SpecChar.TargetDialog = dialog;
      SpecChar.TargetId = TextEditLineId;
      SetTimer(dialog, TimerId, TimerMs, nullptr);
      SendDlgItemMessageA(dialog, TextEditLineId, EM_LIMITTEXT, TextEditLimit, 0);
      TextScratch[sizeof TextScratch - 1] = 0;
      // Must come before WindowTextFromId below, as loading a caption can overwrite the shared
      // buffer.
      memcpy(LabelGiven, TextScratch, sizeof LabelGiven);
      if (TextScratch[0]) {
        char label[TextEditLimit + 1];
        // EM_LIMITTEXT limits typing but not text set by the program, so a longer label is cut to
        // 254 characters here.
        strncpy(label, TextScratch, TextEditLimit);
        label[TextEditLimit] = 0;
        SetDlgItemTextA(dialog, TextEditLineId, label);
      }
      WindowTextFromId(dialog, TextEditCaptionStringId);
      SetFocus(GetDlgItem(dialog, TextEditLineId));
      SpecChar.LabelKind = LabelKindText;
      PickerFollow(0);
      SpecCharWindowCreate(dialog);
      return FALSE;   // the focus is set
    }
    case WM_TIMER: {
      if (wparam != TimerId) return FALSE;
      TextEditChanged = 1;
      char text[TextEditLimit + 2] = {};
      GetDlgItemTextA(dialog, TextEditLineId, text, sizeof text);
      DWORD start = 0;
      // An edit control sends no notification when the caret merely moves, hence the polling every
      // 200 ms. With a selection, its start counts as the caret.
      SendDlgItemMessageA(dialog, TextEditLineId, EM_GETSEL, (WPARAM)&start, 0);
      const int font = TextEditFontAt(text, (int)start);
      // Without this test the picker would be repainted on every tick, five times a second.
      if (font != SpecChar.FontNumber) {
        PickerFollow(font);
        if (SpecChar.Window) InvalidateRect(SpecChar.Window, nullptr, TRUE);
      }
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case TextEditLineId:
          if (HIWORD(wparam) == EN_UPDATE) TextEditChanged = 1;
          return TRUE;
        case CharSetButton:
          if (SpecCharShow()) SetActiveWindow(dialog);
          return TRUE;
        case HelpButton:
          HelpOnContext(TextEditCaptionStringId);
          return TRUE;
        case IDOK: {
          char text[TextEditLimit + 1] = {};
          GetDlgItemTextA(dialog, TextEditLineId, text, sizeof text);
          // text starts zero-filled, so the whole array can be copied and the label is terminated
          // even at full length.
          memcpy(TextScratch, text, sizeof text);
          Finish(dialog, TextEditChanged);
          return TRUE;
        }
        case IDCANCEL:
          memcpy(TextScratch, LabelGiven, sizeof LabelGiven);
          Finish(dialog, 0);
          return TRUE;
      }
      return FALSE;
    case WM_SETCURSOR: {
      HWND over = (HWND)wparam;
      if (over == dialog) {
        InfoHint(dialog, InfoClear);
        HelpContextSet(TextEditCaptionStringId);
      } else if (GetDlgCtrlID(over) > HelpButton) {
        InfoHint(dialog, GetDlgCtrlID(over));
      }
      return FALSE;
    }
    case WM_DESTROY:
      KillTimer(dialog, TimerId);
      // Also covers a dialog destroyed without passing through Finish. The test spares a picker
      // that by then serves another dialog.
      if (SpecChar.TargetDialog == dialog) SpecCharWindowDestroy();
      return FALSE;
  }
  return FALSE;
}
