// SUBSTEDIT and its file dialogs.
#include "shell/dialogs/subst_edit.h"
#include <commdlg.h>
#include <cstring>
#include <string>
#include <vector>
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/seams.h"
#include "core/string_ids.h"
#include "files/document_state.h"
#include "files/file_names.h"
#include "files/paths.h"
#include "files/substitution_file.h"
#include "shell/caption.h"
#include "shell/dialog_helpers.h"
#include "shell/info_line.h"
#include "shell/info_panes.h"

namespace {

// Edits the substitution table as plain text in one multi-line field. Opening copies the table
// into the field, and OK copies the field back. New, Load and Save act on the shared table at
// once, so a later Cancel drops only field text not yet taken over. Load and Save ask for a name
// through the replaceable SubstFileDialogRun, and they update the kept file name, the path and the
// caption only after the file operation succeeds.
DialogPlacement Placement = {1, {0, 0, 0, 0}};
PlacementCode Code = "ZZ";

// Points into the shared file record, so writing through it changes the kept name itself.
char* KeptName() { return FileKinds[KindSubstitution].Name; }

// Both directory and name are read as the starting choice and overwritten on success; each must
// hold MAX_PATH bytes. On Cancel they stay untouched, since the system dialog works on a copy.
int CommonFileDialog(HWND owner, int save, char* directory, char* name) {
  char title[StringLimit + 1];
  StringLoad(save ? SubstSaveTitleStringId : SubstLoadTitleStringId, title);
  char file[MAX_PATH];
  lstrcpynA(file, name, MAX_PATH);
  OPENFILENAMEA ofn = {};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  // The system expects the list to end in two zeros: the written one and the one the compiler adds
  // to the literal.
  ofn.lpstrFilter = "*.sub\0*.sub\0";
  ofn.lpstrFile = file;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrInitialDir = directory;
  ofn.lpstrTitle = title;
  ofn.lpstrDefExt = "sub";
  // The overwrite question is the program's own.
  ofn.Flags = OFN_HIDEREADONLY | (save ? 0 : OFN_FILEMUSTEXIST);
  if (!(save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn))) return 0;
  char folder[MAX_PATH], leaf[MAX_PATH];
  PathSplit(file, folder, leaf);
  size_t n = strlen(folder);
  if (n > 0 && folder[n - 1] == '\\' && !(n == 3 && folder[1] == ':')) folder[n - 1] = 0;
  lstrcpynA(directory, folder, MAX_PATH);
  lstrcpynA(name, leaf, MAX_PATH);
  return 1;
}

std::string Joined(const char* directory, const char* name) {
  std::string path = directory;
  // Adds a separator only where one is lacking, so a drive root does not get a second. An empty
  // directory gives the bare name, which is relative to the current directory.
  if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
  return path + name;
}

// The table from the field: the text up to the format's limit.
void TableFromField(HWND dialog) {
  HWND field = GetDlgItem(dialog, SubstField);
  int length = GetWindowTextLengthA(field);
  // One more than the text length, for the zero that GetWindowTextA appends.
  std::vector<char> text((size_t)length + 1, 0);
  GetWindowTextA(field, text.data(), length + 1);
  size_t n = strnlen(text.data(), (size_t)length);
  // The edit limit set in OnInit holds for typing, not for text set by the program, so the length
  // is cut here as well.
  SubstTableSet(text.data(), n > (size_t)SubstFileMaxBytes ? (size_t)SubstFileMaxBytes : n);
}

void FieldFromTable(HWND dialog) {
  std::vector<char> text(SubstFileMaxBytes + 1, 0);
  SubstTableText(text.data(), text.size());
  SetDlgItemTextA(dialog, SubstField, text.data());
}

void OnNew(HWND dialog) {
  if (AskId(dialog, TitleStringId, MsgTextDeleteConfirm, MB_YESNO) != IDYES) return;
  // The length goes to 0 with the text, so nothing sees a stale length until the next OK.
  SubstTableSet("", 0);
  FileSelection.FileName[0] = 0;
  KeptName()[0] = 0;
  CaptionSet(dialog, SubstEditCaptionStringId, KeptName());
  SetDlgItemTextA(dialog, SubstField, "");
}

void OnLoad(HWND dialog) {
  char directory[MAX_PATH], name[MAX_PATH];
  // The dialog gets copies, so a cancelled or failed load leaves the kept path and name alone.
  lstrcpynA(directory, Paths.SubstPath, MAX_PATH);
  lstrcpynA(name, KeptName(), MAX_PATH);
  if (!SubstFileDialogRun || !SubstFileDialogRun(dialog, 0, directory, name)) return;
  std::string path = Joined(directory, name);
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;   // not there: nothing happens
  if (SubstFileLoad(file) < 0) {
    // Too large for the format or unreadable: the table stays as it was, and the user is told.
    std::string text;
    char message[StringLimit + 1];
    // If the message text cannot be loaded, the box still shows the file name.
    if (StringLoad(MsgOpenFailed, message)) text = message;
    text += name;
    MsgBoxText(dialog, TitleStringId, text.c_str());
    return;
  }
  // The field is refilled from the table, not from the file, so it shows what was really taken in.
  FieldFromTable(dialog);
  lstrcpynA(KeptName(), name, FileTextLength);
  lstrcpynA(Paths.SubstPath, directory, PathLength);
  CaptionSet(dialog, SubstEditCaptionStringId, KeptName());
}

void OnSave(HWND dialog) {
  char directory[MAX_PATH], name[MAX_PATH];
  lstrcpynA(directory, Paths.SubstPath, MAX_PATH);
  lstrcpynA(name, KeptName(), MAX_PATH);
  if (!SubstFileDialogRun || !SubstFileDialogRun(dialog, 1, directory, name)) return;
  // Done only after a file was chosen and before writing, so the file gets what is on screen. The
  // table keeps this text even if the save then fails.
  TableFromField(dialog);
  if (SubstFileSave(directory, name)) {
    lstrcpynA(KeptName(), name, FileTextLength);
    lstrcpynA(Paths.SubstPath, directory, PathLength);
    CaptionSet(dialog, SubstEditCaptionStringId, KeptName());
  }
  HelpContextSet(SubstEditCaptionStringId);
}

void OnInit(HWND dialog) {
  DlgPlace(dialog, &Placement, Code);
  HelpContextSet(SubstEditCaptionStringId);
  WindowTextFromId(dialog, SubstEditCaptionStringId);
  SendDlgItemMessageA(dialog, SubstField, EM_LIMITTEXT, SubstFileMaxBytes, 0);
  FieldFromTable(dialog);
  SetFocus(GetDlgItem(dialog, SubstField));
}

}  // namespace

// A variable so that another chooser can be put in its place; with null, Load and Save do nothing.
int (*SubstFileDialogRun)(HWND owner, int save, char* directory, char* name) = CommonFileDialog;

INT_PTR CALLBACK SubstEditDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      OnInit(dialog);
      return FALSE;
    case WM_NEXTDLGCTL:
      // Tab and Shift+Tab break the line at the caret instead of moving the focus.
      if (!LOWORD(lparam)) {
        SendDlgItemMessageA(dialog, SubstField, EM_REPLACESEL, TRUE, (LPARAM) "\r\n");
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
        return TRUE;
      }
      // A nonzero low word means that wparam names a particular control, not the next or previous
      // one; such focus changes go through as usual.
      return FALSE;
    case WM_SETCURSOR: {
      HWND under = (HWND)wparam;
      // The dialog's own surface counts as id 0, so it clears the hint just as ids up to 5 do.
      int id = under && under != dialog ? GetDlgCtrlID(under) : 0;
      HelpContextSet(SubstEditCaptionStringId);
      InfoHint(dialog, id > 5 ? id : InfoClear);
      return FALSE;
    }
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case SubstNew: OnNew(dialog); break;
        case SubstLoad: OnLoad(dialog); break;
        case SubstSave: OnSave(dialog); break;
        case IDOK:
          TableFromField(dialog);
          // The system file dialogs can change the current directory, so both ways out call this
          // before closing.
          ProgramDirSetCurrent(dialog);
          EndDialog(dialog, 1);
          break;
        case IDCANCEL:
          ProgramDirSetCurrent(dialog);
          EndDialog(dialog, 0);
          break;
        case 5: HelpOnContext(SubstEditCaptionStringId); break;
        default: break;
      }
      return TRUE;
    default:
      return FALSE;
  }
}

int SubstitutionEditDialog(HWND owner) { return (int)DialogRun("SUBSTEDIT", owner, SubstEditDlgProc, 0); }
