// The long-symbol editor.
#include "shell/dialogs/long_element_dialog.h"
#include "core/cursors.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/app_state.h"
#include "core/prompt_ids.h"
#include "core/tool_state.h"
#include "core/string_ids.h"
#include "files/document_state.h"
#include "files/paths.h"
#include "files/file_names.h"
#include "files/open_dialog.h"
#include "files/save_dialog.h"
#include "files/symbol_file.h"
#include "shell/dialog_helpers.h"
#include "shell/info_line.h"
#include "shell/info_panes.h"
#include "shell/palettes.h"
#include "shell/dialogs/special_char_picker.h"
#include "model/parameter_sets.h"
#include <cstring>
#include <string>

// Runs the dialog that edits one long-symbol label and the user's symbol list. The edit line is
// the centre: typing or a click in the list has its text compared with the shown list box, which
// switches Insert and Delete. SymbolList holds the data; Fill copies it into whichever of two list
// boxes is shown, and an insertion or deletion is made in both the data and that box. A timer
// follows the caret so that the character picker shows the font in force there. Closing goes
// through End, which stops the timer and releases the picker.
uint16_t LongElementSorted = 0;

namespace {

enum {
  Edit = 4459, Stored = 1120, Sorted = 1121, SortBox = 1040, Insert = 4451, Charset = 5026,
  Delete = 4455, DeleteAll = 4456, Apply = 4462, Load = 4457, Save = 4458, HelpButton = 5,
  PickerTimer = 1, PickerTicks = 200,
};

DialogPlacement Placement = {1, {}};
PlacementCode Code = "+U";
// The edit text put aside while the list was full.
std::string KeptText;
// Set when Insert meets a full list, used up by the next Delete with a selection, and dropped when
// Fill rebuilds the list.
bool TextKept = false;

// -1 when the current atom symbol is not a long one; callers test for it before indexing
// PaletteLongSymbols.
int LongIndex() {
  const int i = ToolState.CurrentAtomSymbol - ShortSymbolCount;
  return i >= 0 && i < LongSymbolCount ? i : -1;
}

HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
// Fill refills only the shown box, so the hidden one may hold old entries and must not be read.
HWND ShownList(HWND dialog) { return Item(dialog, LongElementSorted ? Sorted : Stored); }
void Enable(HWND dialog, int id, bool on) { EnableWindow(Item(dialog, id), on ? TRUE : FALSE); }

std::string EditText(HWND dialog) {
  char text[SymbolMaxLength + 2] = {};
  GetDlgItemTextA(dialog, Edit, text, sizeof text);
  return text;
}
void EditPut(HWND dialog, const char* text) {
  SetDlgItemTextA(dialog, Edit, text);
  SendDlgItemMessageA(dialog, Edit, EM_SETSEL, 0, -1);
}
// LB_GETTEXTLEN leaves out the terminator that LB_GETTEXT writes, hence one byte more for the call
// and the cut back to n. An index outside the list gives an empty string.
std::string ListText(HWND list, int i) {
  const LRESULT n = SendMessageA(list, LB_GETTEXTLEN, i, 0);
  if (n == LB_ERR) return std::string();
  std::string s((size_t)n + 1, '\0');
  SendMessageA(list, LB_GETTEXT, i, (LPARAM)&s[0]);
  s.resize((size_t)n);
  return s;
}

// Needs LongElementSorted set first, as it decides which box is shown and filled. The selection
// and the Insert and Delete buttons are left to EditFollow, which callers run afterwards.
void Fill(HWND dialog) {
  InfoMessage(LongSymbolCaptionStringId);
  TextKept = false;
  ShowWindow(Item(dialog, Sorted), LongElementSorted ? SW_SHOW : SW_HIDE);
  ShowWindow(Item(dialog, Stored), LongElementSorted ? SW_HIDE : SW_SHOW);
  CheckDlgButton(dialog, SortBox, LongElementSorted ? BST_CHECKED : BST_UNCHECKED);
  HWND list = ShownList(dialog);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  const int count = SymbolListCount();
  for (int i = 0; i < count; ++i) {
    const char* s = SymbolListEntry(i);
    // An empty string ends the list.
    if (!s[0]) {
      // The list is cut before the empty entry: one at index 3 makes Highest 2, one at index 0
      // makes it -1. The count is therefore asked again below for Delete all.
      SymbolList.Highest = (int16_t)(i - 1);
      break;
    }
    SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)s);
  }
  Enable(dialog, DeleteAll, SymbolListCount() > 0);
}

// The edit line against the shown list: an equal entry is selected (Insert off, Delete on).
void EditFollow(HWND dialog) {
  const std::string text = EditText(dialog);
  HWND list = ShownList(dialog);
  const int count = (int)SendMessageA(list, LB_GETCOUNT, 0, 0);
  int equal = -1;
  // An empty line selects the first entry although the two differ. Delete then only copies that
  // entry into the line, if no text was put aside, and a second press removes it.
  if (text.empty() && count > 0) equal = 0;
  // Compared here byte by byte because the list box's own search ignores case, and labels may
  // differ in case alone. Of equal entries the first is taken.
  for (int i = 0; equal < 0 && i < count; ++i)
    if (ListText(list, i) == text) equal = i;
  // An index of -1 clears the selection. The message sends no LBN_SELCHANGE, so this does not come
  // back through the command handler.
  SendMessageA(list, LB_SETCURSEL, equal, 0);
  Enable(dialog, Insert, equal < 0);
  Enable(dialog, Delete, equal >= 0);
}

void OnInsert(HWND dialog) {
  const std::string text = EditText(dialog);
  if (text.empty()) {
    MsgBoxId(dialog, TitleStringId, MsgNoTextEntered);
  } else if (SymbolListCount() >= SymbolMaxEntries) {
    MsgBoxId(dialog, TitleStringId, MsgSymbolListFull);
    Enable(dialog, Insert, false);
    // OnDelete puts this text back once the user has chosen an entry to give up, so it need not be
    // typed again.
    KeptText = text;
    TextKept = true;
  } else if (!SymbolListAppend(text.c_str())) {
    MsgBoxId(dialog, TitleStringId, MsgSymbolListFull);
  } else {
    HWND list = ShownList(dialog);
    // The returned index is where the entry landed, which in a sorted box need not be the end.
    const LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)text.c_str());
    SendMessageA(list, LB_SETCURSEL, at, 0);
    // The edit text has not changed, so no EN_CHANGE will switch the buttons; they are set by
    // hand.
    Enable(dialog, Insert, false);
    Enable(dialog, Delete, true);
    Enable(dialog, DeleteAll, true);
    SymbolsChangedFlag = 1;
  }
  SendDlgItemMessageA(dialog, Edit, EM_SETSEL, 0, -1);
  SetFocus(Item(dialog, Edit));
}

// Trace with a full list: "Ph" was refused and put aside, the user picks "Et" and presses Delete;
// "Et" goes, "Ph" returns to the edit line and EditFollow turns Insert on.
void OnDelete(HWND dialog) {
  HWND list = ShownList(dialog);
  const LRESULT selected = SendMessageA(list, LB_GETCURSEL, 0, 0);
  if (selected == LB_ERR) {
    MsgBoxId(dialog, TitleStringId, MsgNoSymbolChosen);
    return;
  }
  const std::string text = EditText(dialog);
  const std::string entry = ListText(list, (int)selected);
  // Only an entry equal to the edit text goes; with none equal nothing is removed.
  if (entry == text && SymbolListRemove(text.c_str())) {
    SymbolsChangedFlag = 1;
    SendMessageA(list, LB_DELETESTRING, selected, 0);
  }
  // The removed entry stays in the edit line, so with no text put aside Insert can bring it
  // straight back.
  EditPut(dialog, entry.c_str());
  if (SymbolListCount() == 0) Enable(dialog, DeleteAll, false);
  if (TextKept) {
    EditPut(dialog, KeptText.c_str());
    TextKept = false;
  }
  EditFollow(dialog);
}

void OnDeleteAll(HWND dialog) {
  if (AskId(dialog, TitleStringId, MsgDeleteAllSymbols, MB_YESNO) != IDYES) return;
  SymbolListClear();
  Enable(dialog, Delete, false);
  Enable(dialog, DeleteAll, false);
  SendDlgItemMessageA(dialog, Stored, LB_RESETCONTENT, 0, 0);
  SendDlgItemMessageA(dialog, Sorted, LB_RESETCONTENT, 0, 0);
  SymbolsChangedFlag = 1;
  SendDlgItemMessageA(dialog, Edit, EM_SETSEL, 0, -1);
  // With the list empty nothing can equal the edit text, so any text at all may be inserted.
  Enable(dialog, Insert, !EditText(dialog).empty());
}

// Labels follow the order of the shown box, so the sort setting decides which button gets which
// symbol. Clearing first leaves the buttons beyond a short list blank; entries beyond
// LongSymbolCount are left out.
void OnApply(HWND dialog) {
  memset(PaletteLongSymbols, 0, sizeof PaletteLongSymbols);
  HWND list = ShownList(dialog);
  const int count = (int)SendMessageA(list, LB_GETCOUNT, 0, 0);
  for (int i = 0; i < count && i < LongSymbolCount; ++i)
    lstrcpynA(PaletteLongSymbols[i], ListText(list, i).c_str(), LongSymbolBytes);
  HWND palette = PaletteShown ? ShellWindows.GraphicsPalette : ShellWindows.ChemistryPalette;
  if (palette && IsWindowVisible(palette)) {
    // Hiding and showing makes the palette repaint with the new labels. A palette that is not
    // visible stays so.
    ShowWindow(palette, SW_HIDE);
    ShowWindow(palette, SW_SHOW);
  }
}

// The symbol file's name and folder: the next symbol dialog and the save when the program ends
// go to this file, not to one of that name in the symbols folder.
void Remember() {
  lstrcpynA(FileKinds[KindSymbols].Name, FileSelection.FileName, FileTextLength);
  PathRemember(Paths.SymbolPath, FileSelection.Directory);
  FileHeaderCopies[HeaderOfSymbols] = FileHeaderBlock;
}

void OnLoad(HWND dialog) {
  if (!MyOpenLoadFile("sym")) return;
  HCURSOR old = CursorSwitch(WaitCursor);
  const int read = SymbolFileRead(FileSelection.FullPath);
  // The cursor goes back before a message box can appear.
  CursorSwitch(old);
  if (read == 0) {
    char lead[StringLimit + 1];
    // If the lead text cannot be loaded, the message still names the file.
    if (!StringLoad(MsgOpenFailed, lead)) lead[0] = 0;
    MsgBoxText(GetFocus(), TitleStringId, (std::string(lead) + FileSelection.FullPath).c_str());
  }
  // Only 1 counts as a loaded file; any other result leaves the boxes, the flag and the remembered
  // name as they were.
  if (read != 1) return;
  SymbolsChangedFlag = 0;
  lstrcpynA(FileKinds[KindSymbols].Name, FileSelection.FileName, FileTextLength);
  PathRemember(Paths.SymbolPath, FileSelection.Directory);
  SendMessageA(ShownList(dialog), LB_SETCURSEL, (WPARAM)-1, 0);
  Fill(dialog);
  EditFollow(dialog);
}

void OnSave(HWND dialog) {
  if (!MyOpenSaveFile("sym")) return;
  if (SymbolFileSave(dialog)) Remember();
}

void End(HWND dialog, INT_PTR result) {
  KillTimer(dialog, PickerTimer);
  // The picker is shared through SpecChar, so it is destroyed only while it still points at this
  // dialog.
  if (SpecChar.TargetDialog == dialog) SpecCharWindowDestroy();
  EndDialog(dialog, result);
}

// The picker shows atom font 1 or 2 as the font settings describe it.
void PickerFollow(int font_number) {
  // The mask keeps the index to the two atom fonts.
  SpecChar.Font = FontParameters.LogFont[font_number & 1];
  SpecChar.LabelKind = 0;
  SpecChar.FontNumber = (uint16_t)(font_number & 1);
  if (SpecChar.Window) InvalidateRect(SpecChar.Window, nullptr, TRUE);
}

// An empty line, or a current symbol that is not a long one, closes like Cancel and leaves the
// palette alone. The symbol list is not touched by OK.
void OnOk(HWND dialog) {
  const std::string text = EditText(dialog);
  const int i = LongIndex();
  if (text.empty() || i < 0) {
    End(dialog, 0);
    return;
  }
  lstrcpynA(PaletteLongSymbols[i], text.c_str(), LongSymbolBytes);
  End(dialog, 1);
}

// Polled because an edit control sends no notification when only the caret moves. The picker is
// changed, and so repainted, only when the font number differs.
void OnTimer(HWND dialog) {
  DWORD start = 0, end = 0;
  SendDlgItemMessageA(dialog, Edit, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
  const int number = LabelFontAtCaret(EditText(dialog).c_str(), (int)end);
  if (number != SpecChar.FontNumber) PickerFollow(number);
}

int HintOf(int id) {
  switch (id) {
    case Charset: return PromptCharTable;
    case SortBox: return PromptSymbolsSort;
    case Stored: case Sorted: return PromptLongSymbolList;
    case Edit: return PromptLongSymbolEdit;
    default: return id;
  }
}

}  // namespace

// Pairs are taken from the left. In "a@b@@c" caret 1 gives 0, caret 2 gives 1, and caret 6 still
// gives 1 because the pair is skipped whole. Looking one character ahead reaches the terminator at
// most.
int LabelFontAtCaret(const char* text, int caret) {
  int number = 0;
  for (int i = 0; text[i] && i < caret; ++i) {
    if (text[i] != '@') continue;
    if (text[i + 1] == '@') {
      ++i;
      continue;
    }
    number ^= 1;
  }
  return number;
}

INT_PTR CALLBACK LongElementDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      DlgPlace(dialog, &Placement, Code);
      HelpContextSet(LongSymbolCaptionStringId);
      WindowTextFromId(dialog, LongSymbolCaptionStringId);
      // The target and the font are set before the picker window is created, so they are in place
      // from its start.
      SpecChar.TargetDialog = dialog;
      SpecChar.TargetId = Edit;
      PickerFollow(0);
      SpecCharWindowCreate(dialog);
      SetTimer(dialog, PickerTimer, PickerTicks, nullptr);
      const int i = LongIndex();
      Fill(dialog);
      SendDlgItemMessageA(dialog, Edit, EM_LIMITTEXT, SymbolMaxLength, 0);
      EditPut(dialog, i >= 0 ? PaletteLongSymbols[i] : "");
      EditFollow(dialog);
      SetFocus(Item(dialog, Edit));
      // FALSE keeps the focus set above; TRUE would let the dialog manager move it.
      return FALSE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wparam), code = HIWORD(wparam);
      switch (id) {
        case Edit:
          if (code == EN_CHANGE) EditFollow(dialog);
          return TRUE;
        case Stored: case Sorted:
          if (code == LBN_SELCHANGE) {
            HWND list = ShownList(dialog);
            const LRESULT at = SendMessageA(list, LB_GETCURSEL, 0, 0);
            if (at != LB_ERR) EditPut(dialog, ListText(list, (int)at).c_str());
            EditFollow(dialog);
          } else if (code == LBN_DBLCLK) {
            // The click before it has already put the entry into the edit line, which is what OnOk
            // reads.
            OnOk(dialog);
          }
          return TRUE;
        case Insert: OnInsert(dialog); return TRUE;
        case Delete: OnDelete(dialog); return TRUE;
        case DeleteAll: OnDeleteAll(dialog); return TRUE;
        case Apply:
          OnApply(dialog);
          End(dialog, 0);
          return TRUE;
        case Load: OnLoad(dialog); return TRUE;
        case Save: OnSave(dialog); return TRUE;
        case SortBox:
          // The flag changes first, since Fill and ShownList both go by it.
          LongElementSorted = LongElementSorted ? 0 : 1;
          Fill(dialog);
          EditFollow(dialog);
          SetFocus(ShownList(dialog));
          return TRUE;
        case Charset:
          if (SpecCharShow()) SetActiveWindow(dialog);
          return TRUE;
        case HelpButton: HelpOnContext(LongSymbolCaptionStringId); return TRUE;
        case IDOK: OnOk(dialog); return TRUE;
        case IDCANCEL: End(dialog, 0); return TRUE;
      }
      break;
    }
    case WM_TIMER:
      if (wparam == PickerTimer) OnTimer(dialog);
      return TRUE;
    case WM_SETCURSOR: {
      HWND control = (HWND)wparam;
      if (control == dialog) {
        InfoHint(dialog, InfoClear);
        HelpContextSet(LongSymbolCaptionStringId);
      } else if (GetDlgCtrlID(control) > HelpButton) {
        InfoHint(dialog, HintOf(GetDlgCtrlID(control)));
      }
      return FALSE;
    }
  }
  return FALSE;
}
