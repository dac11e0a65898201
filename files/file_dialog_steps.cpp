// The shared steps of the open and save dialogs.
#include "files/file_dialog_steps.h"
#include "core/app_state.h"
#include "core/seams.h"
#include "files/catalog_options.h"
#include "files/document_state.h"
#include "files/file_names.h"
#include "files/settings_groups.h"
#include <cstdio>
#include <cstring>
#include <string>

namespace file_dialog_steps {

// Prepares the platform's file dialog record and takes the dialog's answer apart. RecordPrepare
// resets the record and points it at the buffers below, so StartDirectorySet has to follow it.
// After the dialog has run, SelectionFromDialog reads those buffers and the record's offsets into
// FileSelection, and TitleFromName then works on the FileName stored there. The buffers and
// FileDialogState are shared by both dialogs, so one dialog's values last only until the next is
// prepared.
char FileBuffer[8320];
char TitleBuffer[FileTextLength];
char StartDirectory[FileTextLength];
char Title[100];

void Copy(char* target, const char* source, size_t size) { lstrcpynA(target, source ? source : "", (int)size); }

void FilterBuild(ExchangeList list) {
  char* p = FileDialogState.Filter;
  // Two bytes are held back so that the closing pair of nulls fits after the last row.
  char* end = FileDialogState.Filter + sizeof FileDialogState.Filter - 2;
  for (int row = 0; const ExchangeFormat* format = ExchangeListFormat(list, row); ++row) {
    // Ends the list instead of skipping the row, so that row n stays filter index n + 1.
    if (!format->DisplayName) break;
    char display[48], pattern[24];
    ExchangePatterns(*format, list, pattern, sizeof pattern);
    snprintf(display, sizeof display, "%s(%s)", format->DisplayName, pattern);
    // A row needs both texts and their two nulls: an 11-character name with a 5-character pattern
    // gives 18 + 1 + 5 + 1 = 25 bytes. A row that does not fit is left out whole.
    if (p + strlen(display) + strlen(pattern) + 2 > end) break;
    strcpy(p, display);
    p += strlen(display) + 1;
    strcpy(p, pattern);
    p += strlen(pattern) + 1;
  }
  p[0] = p[1] = 0;
}

void RecordPrepare(UINT flags, LPOFNHOOKPROC hook, const char* template_name) {
  OPENFILENAMEA& r = FileDialogRecord;
  // Fields not set below, such as lpstrInitialDir, become null again here.
  r = OPENFILENAMEA();
  r.lStructSize = sizeof r;
  HWND active = GetActiveWindow();
  // Owned by the window the user works in (the exit query, when it asks), else the main window.
  // The AutoChem compass belongs to the main window: a dialog owned by it would leave the main
  // window open to commands while it asks.
  if (active && active == ShellWindows.Compass) active = nullptr;
  r.hwndOwner = active ? active : AppState.MainWindow;
  r.hInstance = ResourceInstance();
  r.nFilterIndex = 1;
  r.Flags = flags;
  r.lpfnHook = hook;
  r.lpTemplateName = template_name;
  r.lpstrFile = FileBuffer;
  r.nMaxFile = FileTextLength;
  r.lpstrFileTitle = TitleBuffer;
  r.nMaxFileTitle = FileTextLength;
  r.lpstrDefExt = FileDialogState.DefaultExtension;
}

void StartDirectorySet(const char* start) {
  Copy(StartDirectory, start, sizeof StartDirectory);
  FileDialogRecord.lpstrInitialDir = StartDirectory[0] ? StartDirectory : nullptr;
}

void KindCopy(const char* kind) {
  Copy(FileDialogState.Kind, kind, sizeof FileDialogState.Kind);
  // Lowered before the second copy, so that the state and CurrentFileKind hold the same text.
  CharLowerA(FileDialogState.Kind);
  Copy(CurrentFileKind, FileDialogState.Kind, sizeof CurrentFileKind);
}

void OptionPageSet(const char* name) { Copy(FileDialogState.OptionPage, name, sizeof FileDialogState.OptionPage); }

void TitleFromName() {
  Copy(FileSelection.FileTitle, FileSelection.FileName, sizeof FileSelection.FileTitle);
  // "a.b.mol" becomes "a.b"; a name without a dot is kept whole.
  if (char* dot = StrFindLastNoCase(FileSelection.FileTitle, ".")) *dot = 0;
}

void SelectionFromDialog() {
  const OPENFILENAMEA& r = FileDialogRecord;
  Copy(FileSelection.FullPath, FileBuffer, sizeof FileSelection.FullPath);
  size_t length = strlen(FileSelection.FullPath);
  // The offsets refer to the dialog's own text, so they are checked against the copied length. For
  // "C:\data\x.mol" the offset is 8 and the extension 10, which gives "C:\data\" and "mol".
  size_t offset = r.nFileOffset < length ? r.nFileOffset : length;
  memcpy(FileSelection.Directory, FileSelection.FullPath, offset);
  FileSelection.Directory[offset] = 0;
  Copy(FileSelection.FileName, TitleBuffer, sizeof FileSelection.FileName);
  const size_t ext = r.nFileExtension;
  Copy(FileSelection.Extension, ext && ext < length ? FileSelection.FullPath + ext : "", sizeof FileSelection.Extension);
}

std::string CommentText() {
  std::string text(64 * 1024, '\0');
  CommentBufferGet(&text[0], text.size());
  text.resize(strlen(text.c_str()));
  return text;
}

// Mode 1 gives 5013, the short field, and mode 2 gives 5014, the long one.
int CommentField() { return FileDialogState.CommentMode ? 5012 + FileDialogState.CommentMode : 0; }

void Show(HWND panel, int id, bool shown) { ShowWindow(GetDlgItem(panel, id), shown ? SW_SHOW : SW_HIDE); }

void OptionPageRun(HWND panel) {
  const char* name = FileDialogState.OptionPage;
  if (!lstrcmpA(name, "KATALOG")) {
    DialogRun("KATALOG", panel, KatalogDlgProc, 0);
  } else if (!lstrcmpA(name, "PARAMTYPES")) {
    DialogRun("PARAMTYPES", panel, ParamTypesDlgProc, 0);
  } else if (name[0]) {
    FileDialogOptionPage(name, panel, FileDialogState.SelParCaption);
  }
}

void HintsShow(HWND panel, HWND control, const int (*rows)[3], int n) {
  for (int i = 0; i < n; ++i) {
    // A third value of 0 fits every title; another value limits the row to that title. The first
    // hint shown ends the search, so the order of rows matters.
    if (rows[i][2] && rows[i][2] != FileDialogState.TitleId) continue;
    if (FileDialogControlHint(panel, control, rows[i][0], rows[i][1])) return;
  }
  FileDialogHint(panel, -3);
}

}  // namespace file_dialog_steps
