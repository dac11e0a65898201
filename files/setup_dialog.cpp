// SETUP and the directory chooser.
#include "files/setup_dialog.h"
#include "core/app_state.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/seams.h"
#include "files/file_dialog_state.h"
#include "files/paths.h"
#include "model/parameter_sets.h"
#include <commctrl.h>
#include <cstring>

namespace {

// Longest path text without its closing NUL; buffers filled under this limit are cut by writing 0
// at index 259.
enum { PathMax = 259 };

// Clicking the button sends no EN_SETFOCUS, so the edit field that last had the focus is still
// known when the search starts.
int RememberedField;   // the field "&Suchen" fills: 802, 803, 804 or 0

// Directory chooser state, alive while its dialog is shown.
char Work[PathLength];
// Name selected in the folder list, empty while none counts; the hook joins it to the folder in
// Work when the dialog closes.
char Chosen[PathLength];
// Folder and selection notices still to be ignored. While it is above 0, neither Work nor Chosen
// follows the dialog, apart from CDN_INITDONE clearing Chosen.
int Skip;

// The list is no direct child of the dialog but sits inside the shell view, hence the two
// searches; null if either window is absent.
HWND ListOf(HWND dialog) {
  HWND view = FindWindowExA(dialog, nullptr, "SHELLDLL_DefView", nullptr);
  return view ? FindWindowExA(view, nullptr, "SysListView32", nullptr) : nullptr;
}

// The chooser takes the folder from its own dialog's list, whichever window the pointer is over.
void ChosenFromList(HWND dialog) {
  HWND list = ListOf(dialog);
  if (!list) return;
  char text[PathLength];
  // Starting at -1 includes item 0, and the search returns -1 after the last hit. Each hit
  // overwrites Chosen, so with items 2 and 5 selected item 5 remains; with none selected Chosen
  // keeps its former value.
  for (int i = -1; (i = (int)SendMessageA(list, LVM_GETNEXTITEM, i, LVNI_SELECTED)) >= 0;) {
    text[0] = 0;
    LVITEMA item = {};
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, i, (LPARAM)&item);
    text[PathMax] = 0;
    strcpy(Chosen, text);
  }
}

// Finds the controls by position alone, walking back through the siblings of the hook's window:
// steps 1 and 2 stay as they are, 3 and 4 get new captions, 5 to 9 are hidden. It therefore
// depends on the control order of the platform's dialog.
void ChooserRelabel(HWND hook) {
  HWND w = hook;
  for (int step = 1; step <= 9 && w; ++step) {
    w = GetWindow(w, GW_HWNDPREV);
    if (!w) break;
    if (step == 3) SetWindowTextA(w, "&Auswählen");
    else if (step == 4) SetWindowTextA(w, "&Öffnen");
    else if (step >= 5) ShowWindow(w, SW_HIDE);
  }
}

}  // namespace

void DriveFromDisplayName(char* text) {
  const size_t n = strlen(text);
  if (n <= 3 || text[n - 2] != ':' || text[n - 1] != ')') return;
  text[n - 1] = 0;
  // The search runs backwards, so the last "(" counts and all text before it goes, a leading path
  // included. "Daten (D:)" has n = 10: the ")" at 9 is cut, "(" is found at 6, and "D:" moves to
  // the front with its NUL.
  for (int i = (int)n - 3; i >= 0; --i)
    if (text[i] == '(') {
      memmove(text, text + i + 1, strlen(text + i + 1) + 1);
      return;
    }
}

// Follows the folder and the selection while the dialog runs and puts the result together in Work
// at WM_DESTROY, where DirectoryChoose picks it up. The hook window is a child of the dialog
// proper, so dialog messages go to its parent.
UINT_PTR CALLBACK DirectoryChooseHook(HWND hook, UINT message, WPARAM wparam, LPARAM lparam) {
  HWND dialog = GetParent(hook);
  switch (message) {
    case WM_INITDIALOG:
      HelpContextSet(FileDialogState.TitleId);
      // With 2, the first two folder, selection or key notices only count down; the folder is read
      // from the notice after them.
      Skip = 2;
      [[fallthrough]];
    case WM_SHOWWINDOW:
      FileDialogPlace(dialog, SlotChooser);
      ChooserRelabel(hook);
      return FALSE;
    case WM_NOTIFY: {
      const NMHDR* note = (const NMHDR*)lparam;
      // Read on every notice before its code is examined, so Work already holds the current folder
      // when a selection is handled; a failed query leaves the previous one.
      if (Skip == 0) {
        char folder[PathLength + 1] = "";
        if (SendMessageA(dialog, CDM_GETFOLDERPATH, PathLength, (LPARAM)folder) > 0) {
          folder[PathMax] = 0;
          strcpy(Work, folder);
        }
      }
      const UINT code = note->code;
      if (code == (UINT)CDN_HELP) {
        FileDialogHelpOnContext(FileDialogState.TitleId);
      } else if (code == (UINT)CDN_FOLDERCHANGE) {
        // A selection made in the former folder must not be joined to the new one.
        if (Skip) --Skip;
        else Chosen[0] = 0;
      } else if (code == (UINT)CDN_SELCHANGE || code == (UINT)LVN_KEYDOWN) {
        if (Skip) --Skip;
        else ChosenFromList(dialog);
      } else if (code == (UINT)CDN_INITDONE) {
        Chosen[0] = 0;
      }
      return FALSE;
    }
    case WM_COMMAND:
      if (LOWORD(wparam) == SetupHelpButton) FileDialogHelpOnContext(FileDialogState.TitleId);
      return FALSE;
    case WM_DESTROY:
      // An empty Work is the sign for "nothing chosen". Otherwise folder and name are joined:
      // "C:\A" and "B" give "C:\A\B", counted as 4 + 1 + 1 = 6 characters.
      if (!Chosen[0]) {
        Work[0] = 0;
      } else {
        PathSlash(Work, -1);
        // A folder and name past 259 characters choose nothing rather than a cut path.
        if (strlen(Work) + 1 + strlen(Chosen) > PathMax) {
          Work[0] = 0;
        } else {
          strcat(Work, "\\");
          strcat(Work, Chosen);
        }
      }
      return FALSE;
    default:
      (void)lparam;
      return FALSE;
  }
}

// Work, Chosen and FileDialogRecord are shared, so only one chooser can run at a time. The path
// buffer must hold PathLength bytes, since the result is copied up to that size.
int DirectoryChoose(char* path) {
  lstrcpynA(Work, path, sizeof Work);
  PathSlash(Work, 1);
  Chosen[0] = 0;
  // A copy apart from Work, which the hook overwrites during the dialog; static, because the
  // shared record still points to it after the return.
  static char start[PathLength];
  strcpy(start, Work);
  OPENFILENAMEA& r = FileDialogRecord;
  const char* title = r.lpstrTitle;   // the dialog shows what the record last held
  r = OPENFILENAMEA();
  r.lStructSize = sizeof r;
  r.hInstance = ResourceInstance();
  r.lpstrTitle = title;
  // Only names ending in ".+-#" match, so ordinary files stay out of the list while folders are
  // still shown.
  r.lpstrFilter = "(*.+-#)\0*.+-#\0";
  r.nFilterIndex = 1;
  r.nMaxFile = PathLength;
  r.nMaxFileTitle = PathLength;
  r.lpstrInitialDir = start;
  r.lpstrDefExt = "";
  // The Explorer style together with the hook flag brings the CDN_ notices the hook relies on;
  // OFN_SHOWHELP brings CDN_HELP.
  r.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_SHOWHELP | OFN_ENABLEHOOK;
  r.lpfnHook = DirectoryChooseHook;
  FileDialogRun(&r, 0);
  if (!Work[0]) return 0;
  DriveFromDisplayName(Work);
  lstrcpynA(path, Work, PathLength);
  return 1;
}

INT_PTR CALLBACK SetupDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  (void)lparam;
  switch (message) {
    case WM_INITDIALOG: {
      FileDialogPlace(dialog, SlotSetup);
      HelpContextSet(SetupCaptionStringId);
      char caption[100];
      if (StringLoad(SetupCaptionStringId, caption)) SetWindowTextA(dialog, caption);
      SetDlgItemTextA(dialog, SetupProgramField, Paths.ProgramPath);
      SetDlgItemTextA(dialog, SetupDrawingsField, Paths.GraphicPath);
      SetDlgItemTextA(dialog, SetupLibraryField, Paths.LibraryPath);
      SetDlgItemTextA(dialog, SetupTemplatesField, Paths.TemplatePath);
      EnableWindow(GetDlgItem(dialog, SetupProgramField), FALSE);
      // The focus is set here, so the case returns FALSE to keep the dialog manager from moving it
      // to its own default control.
      SendDlgItemMessageA(dialog, SetupDrawingsField, EM_SETSEL, 0, -1);
      SetFocus(GetDlgItem(dialog, SetupDrawingsField));
      RememberedField = SetupDrawingsField;
      return FALSE;
    }
    case WM_SETCURSOR:
      FileDialogHint(dialog, SetupCaptionStringId);
      HelpContextSet(SetupCaptionStringId);
      // A dialog procedure hands its WM_SETCURSOR result over through DWLP_MSGRESULT; TRUE there
      // ends further cursor handling.
      SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wparam);
      if (id == SetupHelpButton) {
        FileDialogHelpOnContext(SetupCaptionStringId);
        return TRUE;
      }
      // Tested before the button ids. An edit field other than the three directories stores 0,
      // which makes the search button do nothing.
      if (HIWORD(wparam) == EN_SETFOCUS) {
        RememberedField = id == SetupTemplatesField || id == SetupDrawingsField || id == SetupLibraryField ? id : 0;
        return TRUE;
      }
      if (id == IDOK) {
        static const int fields[3] = {SetupTemplatesField, SetupDrawingsField, SetupLibraryField};
        char texts[3][PathLength + 1];
        // All three fields are checked before any path is stored, so a rejected one leaves Paths
        // untouched and the dialog open, with that field focused and selected.
        for (int i = 0; i < 3; ++i) {
          GetDlgItemTextA(dialog, fields[i], texts[i], PathMax + 1);
          PathSlash(texts[i], 1);
          if (CheckOrCreateDirectory(texts[i]) < 0) {
            HWND field = GetDlgItem(dialog, fields[i]);
            SetFocus(field);
            SendMessageA(field, EM_SETSEL, 0, -1);
            MsgBoxId(dialog, TitleStringId, MsgInvalidDirectory);
            return TRUE;
          }
        }
        // Must keep the same order as fields above, since both are indexed by the same i.
        char* targets[3] = {Paths.TemplatePath, Paths.GraphicPath, Paths.LibraryPath};
        for (int i = 0; i < 3; ++i) {
          PathSlash(texts[i], -1);
          texts[i][PathMax] = 0;
          // The comparison is exact, so a mere change of letter case also marks the settings
          // changed.
          if (strcmp(targets[i], texts[i]) != 0) SystemParamsChanged = 1;   // saved with the settings
          strcpy(targets[i], texts[i]);
        }
        EndDialog(dialog, 1);
        return TRUE;
      }
      if (id == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      if (id == SetupSearchButton && RememberedField) {
        char text[PathLength];
        GetDlgItemTextA(dialog, RememberedField, text, PathMax + 1);
        // The dialog is locked while the chooser runs and enabled again before SetFocus, which
        // cannot give the focus to a field of a disabled dialog.
        EnableWindow(dialog, FALSE);
        // The result needs no check: when nothing is chosen, text is unchanged and the field gets
        // its own text back. Paths changes only on OK.
        DirectoryChoose(text);
        EnableWindow(dialog, TRUE);
        SetFocus(GetDlgItem(dialog, RememberedField));
        SetDlgItemTextA(dialog, RememberedField, text);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

void SetupDialog() { DialogRun("SETUP", ShellWindows.Canvas, SetupDlgProc, 0); }
