// The open and save dialogs by kind: what each kind prepares (through the platform-dialog seam),
// what the dialog's answer gives, and the hooks in the platform's real Explorer dialog driven by
// messages from inside its modal loop.
#include "files/file_dialog_state.h"
#include "files/open_dialog.h"
#include "files/save_dialog.h"
#include "core/app_state.h"
#include "core/seams.h"
#include "files/catalog_options.h"
#include "files/document_record.h"
#include "files/drawing_file_steps.h"
#include "files/document_state.h"
#include "files/folder_iteration.h"
#include "files/paths.h"
#include "files/print/catalog_layout.h"
#include "files/print/print_job.h"
#include "files/print/printer_dc.h"
#include "core/tool_state.h"
#include "files/recent_files.h"
#include "model/object_buffer.h"
#include "temp_folder.h"
#include "tests/support/dib.h"
#include "tests/support/pump.h"
#include "tests/files/print/test_printer.h"
#include "tests/support/ui_fakes.h"
#include <commctrl.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <set>
#include <string>

// The tests call MyOpenLoadFile and MyOpenSaveFile and swap the function pointer FileDialogRun,
// through which both reach the dialog. FileDialogTest installs FakeRun, which copies the prepared
// record into Last and answers from AnswerPath. RealDialogTest installs RealRun, which shows the
// Windows dialog, wraps the program's hook in ScriptHook and lets a timer run the test's Script
// before it posts Cancel. FolderIterationTest uses a bare window that answers the common-dialog
// messages from strings, and the last test runs the KATALOG page alone. Nearly all state is
// global, so each fixture sets it before a test and a derived SetUp must run after its base.
extern int CancelFileDialog(int, const char*);
// The platform dialog as the program starts with it, put back after each test.
static BOOL (*const PlatformDialog)(OPENFILENAMEA*, int) = FileDialogRun;

namespace {

// Strings rather than pointers, because the record and its buffers belong to the caller and may be
// gone when the test looks. Assigning Seen() clears everything at once.
struct Seen {
  std::string Title, Filter, Directory, Name, Extension, Template;
  DWORD Flags = 0;
  DWORD FilterIndex = 0;
  // Counts the dialogs asked for since the last reset. Zero proves that a call returned without
  // showing one.
  int Runs = 0;
};
Seen Last;
// What the fake dialog answers: a full path (empty: cancel), and the panel's choices.
std::string AnswerPath;

// Stands in for the platform dialog: first records what was prepared, then fills the record as
// Windows would after OK. On an empty AnswerPath it returns FALSE and leaves the caller's buffers
// as they were.
BOOL FakeRun(OPENFILENAMEA* r, int) {
  ++Last.Runs;
  Last.Title = r->lpstrTitle ? r->lpstrTitle : "";
  Last.Filter.clear();
  // A filter is a list of zero-terminated strings, label then pattern, so strlen + 1 steps from
  // the first to the second. Just the first pair is kept, joined by a bar.
  if (r->lpstrFilter) Last.Filter = std::string(r->lpstrFilter) + "|" + (r->lpstrFilter + strlen(r->lpstrFilter) + 1);
  Last.Directory = r->lpstrInitialDir ? r->lpstrInitialDir : "";
  Last.Name = r->lpstrFile;
  Last.Extension = r->lpstrDefExt ? r->lpstrDefExt : "";
  Last.Template = r->lpTemplateName ? r->lpTemplateName : "";
  Last.Flags = r->Flags;
  Last.FilterIndex = r->nFilterIndex;
  if (AnswerPath.empty()) return FALSE;
  lstrcpynA(r->lpstrFile, AnswerPath.c_str(), r->nMaxFile);
  const char* slash = strrchr(AnswerPath.c_str(), '\\');
  // The offset counts characters from the start of the path: in C:\Daten\a.b.qvz the last
  // backslash is at 8, so the name starts at 9. Without a backslash the whole answer is the name.
  r->nFileOffset = (WORD)(slash ? slash - AnswerPath.c_str() + 1 : 0);
  lstrcpynA(r->lpstrFileTitle, AnswerPath.c_str() + r->nFileOffset, r->nMaxFileTitle);
  // The search starts at the name, so a dot in a folder does not count. For C:\Daten\a.b.qvz the
  // last dot is at 12 and the extension starts at 13; 0 means there is no dot.
  const char* dot = strrchr(AnswerPath.c_str() + r->nFileOffset, '.');
  r->nFileExtension = (WORD)(dot ? dot - AnswerPath.c_str() + 1 : 0);
  return TRUE;
}

// Gives each test the same global starting point, with FakeRun as the dialog and an empty
// AnswerPath, so a test that sets no answer gets a cancelled dialog.
class FileDialogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The comment buffer outlives a single test, so it is created just once, by whichever test
    // first finds no handle.
    if (!CommentBuffer.Handle) {
      ASSERT_EQ(1, CommentBufferCreate());
    }
    FileDialogAnswer = nullptr;
    FileDialogRun = FakeRun;
    Last = Seen();
    AnswerPath.clear();
    // Each kind gets a folder of its own, so the expected directory in a test shows which path the
    // kind really took.
    strcpy(Paths.GraphicPath, "C:\\Zeichnungen");
    strcpy(Paths.LibraryPath, "C:\\Bibliothek");
    strcpy(Paths.TemplatePath, "C:\\Templates");
    strcpy(Paths.SymbolPath, "C:\\Symbole");
    strcpy(Paths.SubstPath, "C:\\Ersetzen");
    strcpy(Paths.SettingsPath, "C:\\Qorvanta");
    strcpy(FileKinds[KindSettings].Name, "Qorvanta.ini");
    strcpy(FileKinds[KindSymbols].Name, "Qorvanta.sym");
    strcpy(FileKinds[KindSubstitution].Name, "Qorvanta.sub");
    strcpy(ExchangeDirectory, "C:\\Austausch");
    DocumentTitle[0] = 0;
    DrawingDirectory[0] = 0;   // no drawing read from a file (an earlier test's folder is gone)
    DrawingFileHeld = 0;
    FileSelection.ImportFormat = FileSelection.ExportFormat = 1;
    FileDialogState.Resetup = 0;
    RecentFiles.PendingEntry = 0;
  }
  void TearDown() override {
    // RealDialogTest has no TearDown of its own and relies on this one to take RealRun out again.
    // Otherwise a later dialog would run with a Script whose captured locals are gone.
    FileDialogRun = PlatformDialog;
    FileDialogAnswer = CancelFileDialog;
  }
};

// One row of the table below: the first three fields are the input, the others are what the call
// must have prepared. The rows are filled by position, so the order of the fields matters.
struct KindCase {
  int Save;
  const char* Kind;
  // Zero-based format, which matters to the import and export rows; the other rows leave it 0.
  int ImportOrExportRow;
  const char* Title;
  const char* Filter;
  const char* Directory;
  const char* Name;
  const char* Extension;
  // Name of the dialog template for the options, or an empty string for a kind that has none.
  const char* Page;
  // Expected values of the Show fields and of CommentMode in FileDialogState, in the order in
  // which the loop compares them.
  uint16_t Insert, ReadParameters, Options, Clipboard, SelectedOnly, CommentMode;
};

// Checks the preparation alone, since no row gets an answer. The kinds come in both cases (SYM and
// sym, iex and IEX), so matching a kind must not depend on case.
TEST_F(FileDialogTest, EachKindPreparesItsTitleFilterFolderNameAndControls) {
  const KindCase cases[] = {
      {0, "qvz", 0, "Qorvanta Grafikdatei öffnen", "Qorvanta Dateien  (*.qvz)|*.qvz", "C:\\Zeichnungen", "", "qvz", "", 1, 1, 0, 0, 0, 2},
      {0, "lib", 0, "Qorvanta Grafikdatei öffnen", "Qorvanta Dateien  (*.qvz)|*.qvz", "C:\\Bibliothek", "", "qvz", "SELPAR", 1, 0, 1, 0, 0, 2},
      {0, "kat", 0, "Grafikdateien drucken", "Qorvanta Dateien  (*.qvz)|*.qvz", "C:\\Zeichnungen", "", "qvz", "KATALOG", 0, 0, 1, 0, 0, 2},
      {0, "tpl", 0, "Template-Datei öffnen", "Qorvanta Dateien  (*.qvz)|*.qvz", "C:\\Templates", "", "qvz", "SELPAR", 0, 0, 1, 0, 0, 2},
      {0, "ini", 0, "Einstellungen laden", "Qorvanta Konfigurationsdateien  (*.ini)|*.ini", "C:\\Qorvanta", "Qorvanta.ini", "ini", "PARAMTYPES", 0, 0, 1, 0, 0, 1},
      {0, "SYM", 0, "Atomsymboldatei laden", "Atomsymbol Dateien  (*.sym)|*.sym", "C:\\Symbole", "Qorvanta.sym", "sym", "", 0, 0, 0, 0, 0, 0},
      {0, "sub", 0, "Ersetzungstextdatei laden", "Textersetzungsdateien  (*.sub)|*.sub", "C:\\Ersetzen", "Qorvanta.sub", "sub", "", 0, 0, 0, 0, 0, 0},
      {0, "iex", 0, "Molekül/Zeichnung importieren", "MDL MOLfile(*.mol;*.sdf)|*.mol;*.sdf", "C:\\Austausch", "", "mol", "HYPERCHEM", 1, 0, 1, 1, 0, 2},
      {0, "iex", 2, "Molekül/Zeichnung importieren", "MDL MOLfile(*.mol;*.sdf)|*.mol;*.sdf", "C:\\Austausch", "", "hpg", "HYPERCHEM", 1, 0, 1, 1, 0, 0},
      {1, "qvz", 0, "Qorvanta Grafikdatei speichern", "Qorvanta Dateien  (*.qvz)|*.qvz", "C:\\Zeichnungen", "", "qvz", "", 0, 0, 0, 0, 1, 2},
      {1, "ini", 0, "Einstellungen speichern", "Qorvanta Konfigurationsdateien  (*.ini)|*.ini", "C:\\Qorvanta", "Qorvanta.ini", "ini", "PARAMTYPES", 0, 0, 1, 0, 0, 1},
      {1, "sym", 0, "Atomsymboldatei speichern", "Atomsymbol Dateien  (*.sym)|*.sym", "C:\\Symbole", "Qorvanta.sym", "sym", "", 0, 0, 0, 0, 0, 0},
      {1, "IEX", 1, "Molekül/Zeichnung exportieren", "WMF Files  (*.wmf)|*.wmf", "C:\\Austausch", "", "mol", "HYPERCHEM", 0, 0, 1, 1, 1, 2},
      {1, "IEX", 0, "Molekül/Zeichnung exportieren", "WMF Files  (*.wmf)|*.wmf", "C:\\Austausch", "", "wmf", "HYPERCHEM", 0, 0, 0, 0, 0, 0},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(std::string(c.Save ? "save " : "open ") + c.Kind + " row " + std::to_string(c.ImportOrExportRow));
    // Opening uses one of the two formats and saving the other, so setting both lets a single
    // column serve either direction.
    FileSelection.ImportFormat = FileSelection.ExportFormat = c.ImportOrExportRow;
    // Without this reset Runs would add up over the rows, and the expected 1 would hold for the
    // first row only.
    Last = Seen();
    // AnswerPath is empty, so FakeRun cancels and both calls give 0. What they prepared stays in
    // FileDialogState and can be compared afterwards.
    EXPECT_EQ(0, c.Save ? MyOpenSaveFile(c.Kind) : MyOpenLoadFile(c.Kind));
    EXPECT_EQ(1, Last.Runs);
    EXPECT_EQ(c.Title, Last.Title);
    EXPECT_EQ(c.Filter, Last.Filter);
    EXPECT_EQ(c.Directory, Last.Directory);
    EXPECT_EQ(c.Name, Last.Name);
    EXPECT_EQ(c.Extension, Last.Extension);
    EXPECT_EQ(c.Save ? "MY_OPEN_SAVE_FILE" : "MY_OPEN_LOAD_FILE", Last.Template);
    EXPECT_STREQ(c.Page, FileDialogState.OptionPage);
    const FileDialogStateRecord& s = FileDialogState;
    EXPECT_EQ(c.Insert, s.ShowInsert);
    EXPECT_EQ(c.ReadParameters, s.ShowReadParameters);
    EXPECT_EQ(c.Options, s.ShowOptions);
    EXPECT_EQ(c.Clipboard, s.ShowClipboard);
    EXPECT_EQ(c.SelectedOnly, s.ShowSelectedOnly);
    EXPECT_EQ(c.CommentMode, s.CommentMode);
    // lstrcmpiA gives 0 for equal names, so the negation is true for the catalog row, the one kind
    // that may select several files.
    EXPECT_EQ(!lstrcmpiA(c.Kind, "kat"), (Last.Flags & OFN_ALLOWMULTISELECT) != 0);
    EXPECT_EQ(c.Save != 0, (Last.Flags & OFN_HIDEREADONLY) != 0);
  }
}

// The two headers get different comments, so FileHeaderBlock shows which copy each call took. The
// dialogs are all cancelled, so whatever is found was set during preparation.
TEST_F(FileDialogTest, TheKindTakesItsHeaderCopyAndTheLibraryProposesInsertion) {
  strcpy(FileHeaderCopies[HeaderOfSettings].Comment, "Einstellung A");
  strcpy(FileHeaderCopies[HeaderOfDrawing].Comment, "Zeichnung B");
  MyOpenLoadFile("ini");
  EXPECT_STREQ("Einstellung A", FileHeaderBlock.Comment);
  // The save dialog edits the drawing's comment: its field starts with the header's.
  static char comment[64];
  // Static because the lambda below must convert to a plain function pointer and therefore cannot
  // capture a local.
  comment[0] = 0;
  // Reads the comment while the dialog would be open, which is the moment the user would see it.
  FileDialogRun = [](OPENFILENAMEA* r, int save) {
    CommentBufferGet(comment, sizeof comment);
    return FakeRun(r, save);
  };
  MyOpenSaveFile("qvz");
  EXPECT_STREQ("Zeichnung B", FileHeaderBlock.Comment);
  EXPECT_STREQ("Zeichnung B", comment);
  FileDialogRun = FakeRun;
  MyOpenLoadFile("lib");
  EXPECT_EQ(1, FileSelection.InsertIntoDrawing);
  // The library call before left the insertion switch at 1. A plain open must set it back to 0
  // rather than keep it.
  MyOpenLoadFile("qvz");
  EXPECT_EQ(0, FileSelection.InsertIntoDrawing);
}

// With Resetup set, the call does only the preparation for format 5: it returns 0, Runs stays 0,
// and the new default extension is left in FileDialogState.
TEST_F(FileDialogTest, ReSetupPreparesTheNewTypeAndShowsNothing) {
  FileSelection.ImportFormat = 5;
  FileDialogState.Resetup = 1;
  EXPECT_EQ(0, MyOpenLoadFile("iex"));
  EXPECT_EQ(0, Last.Runs);
  EXPECT_STREQ("ml2", FileDialogState.DefaultExtension);
  FileDialogState.Resetup = 0;
  // The next import dialog starts with SYBYL MOL2 chosen.
  MyOpenLoadFile("iex");
  // nFilterIndex counts from 1 and ImportFormat from 0, so format 5 is filter 6.
  EXPECT_EQ(6u, Last.FilterIndex);
  EXPECT_EQ("ml2", Last.Extension);
  FileSelection.ImportFormat = 7;
  EXPECT_EQ(0, MyOpenLoadFile("iex"));
  FileSelection.ImportFormat = 0;
}

TEST_F(FileDialogTest, TheAnswerFillsTheSelectionAndTitlesCutAtTheLastDot) {
  AnswerPath = "C:\\Daten\\a.b.qvz";
  ASSERT_EQ(1, MyOpenLoadFile("qvz"));
  EXPECT_STREQ("C:\\Daten\\a.b.qvz", FileSelection.FullPath);
  EXPECT_STREQ("C:\\Daten\\", FileSelection.Directory);
  EXPECT_STREQ("a.b.qvz", FileSelection.FileName);
  EXPECT_STREQ("qvz", FileSelection.Extension);
  EXPECT_STREQ("a.b", FileSelection.FileTitle);
  // A name without a dot must also empty the extension, which still holds qvz from the call
  // before.
  AnswerPath = "C:\\Daten\\ohne";
  ASSERT_EQ(1, MyOpenLoadFile("qvz"));
  EXPECT_STREQ("ohne", FileSelection.FileTitle);
  EXPECT_STREQ("", FileSelection.Extension);
}

TEST_F(FileDialogTest, APendingRecentEntryOpensWithoutADialog) {
  // The list blocks may not exist yet when this test runs alone. Zeroed memory gives an empty
  // list, and existing blocks are kept.
  for (auto& list : RecentFileBlocks)
    for (HGLOBAL& b : list)
      if (!b) b = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, RecentFileBytes);
  char path[] = "C:\\Daten\\benzol.mol";
  // The drawings' list, whatever list the tests before chose or showed.
  ToolState.TemplateChooserMode = 0;
  RecentFiles.ChosenList = 0;
  RecentFilesUpdate(path, 0);
  // Entries count from 1, and 0 means none is pending. The path just added is entry 1.
  RecentFiles.PendingEntry = 1;
  ASSERT_EQ(1, MyOpenLoadFile("qvz"));
  EXPECT_EQ(0, Last.Runs);
  // The entry is used up by the call. If it stayed set, the next open would take the same file
  // again without asking.
  EXPECT_EQ(0, RecentFiles.PendingEntry);
  // The extension does not come from the path, which ends in .mol; the name and the title do.
  EXPECT_STREQ("QVZ", FileSelection.Extension);
  EXPECT_STREQ("benzol.mol", FileSelection.FileName);
  EXPECT_STREQ("benzol", FileSelection.FileTitle);
}

// The proposed name is the document title plus an extension: from the kind for a drawing, from the
// format for an export. For format 5, benzol becomes benzol.ml2.
TEST_F(FileDialogTest, SaveProposesTheTitleWithTheExtensionOfTheKindOrFormat) {
  strcpy(DocumentTitle, "benzol");
  MyOpenSaveFile("qvz");
  EXPECT_EQ("benzol.qvz", Last.Name);
  FileSelection.ExportFormat = 5;
  MyOpenSaveFile("IEX");
  EXPECT_EQ("benzol.ml2", Last.Name);
  EXPECT_EQ("ml2", Last.Extension);
  // With no title the proposal is empty, not a bare .ml2.
  DocumentTitle[0] = 0;
  MyOpenSaveFile("IEX");
  EXPECT_EQ("", Last.Name);
}

TEST_F(FileDialogTest, AnEmptyNameIsRefusedWith964AndTheCommentReachesTheHeaderOnlyOnOk) {
  FileHeaderCopies[HeaderOfDrawing].Comment[0] = 0;
  AnswerPath = "C:\\Daten\\";   // OK with no file title
  // The comment is typed after the record was filled and whatever the answer, so the three calls
  // differ only in how the dialog ends: OK without a name, cancelled, and OK with a name.
  FileDialogRun = [](OPENFILENAMEA* r, int save) {
    BOOL ok = FakeRun(r, save);
    CommentBufferSet("getippt");
    return ok;
  };
  EXPECT_EQ(0, MyOpenSaveFile("qvz"));
  // FakeRun returned TRUE here, so the refusal comes from MyOpenSaveFile, which finds an empty
  // file title behind the offset 9.
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ("Dateiname nicht korrekt !", UiFake.Boxes[0].Text);
  EXPECT_STREQ("", FileHeaderBlock.Comment);
  AnswerPath = "";   // cancelled
  EXPECT_EQ(0, MyOpenSaveFile("qvz"));
  EXPECT_STREQ("", FileHeaderBlock.Comment);
  AnswerPath = "C:\\Daten\\x.qvz";
  // Only this call succeeds, so only now may the typed text replace the empty comment in the
  // header.
  EXPECT_EQ(1, MyOpenSaveFile("qvz"));
  EXPECT_STREQ("getippt", FileHeaderBlock.Comment);
  // A longer comment keeps 254 characters in the header.
  FileDialogRun = [](OPENFILENAMEA* r, int save) {
    BOOL ok = FakeRun(r, save);
    CommentBufferSet(std::string(300, 'k').c_str());
    return ok;
  };
  EXPECT_EQ(1, MyOpenSaveFile("qvz"));
  EXPECT_EQ(254u, strlen(FileHeaderBlock.Comment));
}

// ---- The hooks in the platform's real dialog --------------------------------------------------

std::function<void(HWND dialog, HWND panel)> Script;
// The hook the program put into the record. ScriptHook passes every message on to it, so the
// program's panel works as usual.
LPOFNHOOKPROC ProgramHook;
std::string ScriptFailure;

// Runs inside the dialog's modal loop. The hook's panel is a child of the dialog, so its parent is
// the dialog itself.
void CALLBACK ScriptTimer(HWND panel, UINT, UINT_PTR id, DWORD) {
  // The timer would repeat, and a script that pumps messages would then be entered again, so it is
  // stopped first.
  KillTimer(panel, id);
  HWND dialog = GetParent(panel);
  Script(dialog, panel);
  // Ends the dialog even when the script did nothing, so a test cannot hang. It is posted and so
  // handled after the script returns; a script that pressed OK has waited for the dialog's end by
  // then.
  PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

// The program's hook goes first, so its own work on a message is done before the script's timer
// starts.
UINT_PTR CALLBACK ScriptHook(HWND panel, UINT message, WPARAM wparam, LPARAM lparam) {
  UINT_PTR result = ProgramHook(panel, message, wparam, lparam);
  // CDN_INITDONE comes when the dialog has arranged its controls. The script still has to wait for
  // a timer, because it needs the modal loop to be running.
  if (message == WM_NOTIFY && ((OFNOTIFYA*)lparam)->hdr.code == (UINT)CDN_INITDONE) SetTimer(panel, 77, 100, ScriptTimer);
  return result;
}

// Swaps the hook just for the length of the call and puts the program's own back afterwards.
// ProgramHook is a single global, so one such dialog can run at a time.
BOOL RealRun(OPENFILENAMEA* r, int save) {
  ProgramHook = r->lpfnHook;
  r->lpfnHook = ScriptHook;
  BOOL ok = save ? GetSaveFileNameA(r) : GetOpenFileNameA(r);
  r->lpfnHook = ProgramHook;
  return ok;
}

// Gives an empty string when the control does not exist, and cuts a text at 599 characters.
std::string Text(HWND window, int id) {
  char text[600] = "";
  GetDlgItemTextA(window, id, text, sizeof text);
  return text;
}

// After an OK sent or posted to the dialog: waits until the dialog has ended (EndDialog hides it
// at once; its modal loop, below the script, destroys it later).
void EndsOnOk(HWND dialog) {
  if (!PumpUntil([&] { return !IsWindowVisible(dialog); })) ADD_FAILURE() << "the dialog did not end on OK within 20 s";
}

// The file list sits two levels down, inside the shell's view window. The result is null when
// either window is missing.
HWND ListOf(HWND dialog) {
  HWND view = FindWindowExA(dialog, nullptr, "SHELLDLL_DefView", nullptr);
  return view ? FindWindowExA(view, nullptr, "SysListView32", nullptr) : nullptr;
}

// Starting at -1 searches from the first item. The result is -1 when no item has this text.
int ItemOf(HWND list, const char* name) {
  LVFINDINFOA find = {};
  find.flags = LVFI_STRING;
  find.psz = name;
  return (int)SendMessageA(list, LVM_FINDITEMA, -1, (LPARAM)&find);
}

// Selects the file of that name in the dialog's list and waits until the dialog has taken the
// selection into its file name field (and told the hook, which it does right before).
void Select(HWND dialog, const char* name) {
  HWND list = ListOf(dialog);
  LVITEMA state = {};
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = 0;
  // Item index -1 addresses all items at once. Clearing the old selection first leaves one
  // selected file, so the name field shows one plain name.
  SendMessageA(list, LVM_SETITEMSTATE, -1, (LPARAM)&state);
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(list, LVM_SETITEMSTATE, ItemOf(list, name), (LPARAM)&state);
  const bool taken = PumpUntil([&] {
    char spec[300] = "";
    SendMessageA(dialog, CDM_GETSPEC, sizeof spec, (LPARAM)spec);
    return strcmp(spec, name) == 0;
  });
  if (!taken) ADD_FAILURE() << "the dialog's file name field did not show the selected " << name << " within 20 s";
}

// Builds the few bytes of a drawing up to its comment: the version mark, a length of two bytes
// with the low one first, then the text. The markers /c/ and /e/ surround the comment from version
// 5 on. The length counts the terminator, so Toluol gives 7 and 0.
std::string Drawing(int version, const std::string& comment) {
  std::string bytes = "#!" + std::to_string(version) + "x";
  // Added by itself, because appending C text to a std::string leaves out its terminator.
  bytes += '\0';
  if (version >= 5) bytes += "/c/";
  const uint16_t n = (uint16_t)(comment.size() + 1);
  bytes += (char)(n & 0xFF);
  bytes += (char)(n >> 8);
  bytes += comment;
  bytes += '\0';
  if (version >= 5) bytes += "/e/";
  return bytes;
}

// Runs the same program code against the Windows dialog. Each test has a temporary folder of its
// own, so the list holds just the files the test wrote.
class RealDialogTest : public FileDialogTest {
 protected:
  void SetUp() override {
    FileDialogTest::SetUp();
    // The base has just installed FakeRun and a made-up drawing folder, so these lines must come
    // after its SetUp.
    FileDialogRun = RealRun;
    strcpy(Paths.GraphicPath, folder_.Path().c_str());
    // The search text is global and would otherwise carry over from an earlier test.
    FileDialogState.SearchText[0] = 0;
    ObjectBuffer.Count = 0;
  }
  TempFolder folder_;
};

TEST_F(RealDialogTest, ThePreviewShowsTheCommentOfTheSelectedFileAndGatesStoredParameters) {
  folder_.Write("neu.qvz", Drawing(6, "Benzol mit Ring"));
  folder_.Write("alt.qvz", Drawing(4, "Alte Zeichnung"));
  folder_.Write("text.qvz", "nur ein Text\r\n");
  std::string neu, alt, text;
  // The start value -1 is neither answer expected below, so a script that never got this far makes
  // the test fail.
  int enabled_new = -1, enabled_old = -1;
  Script = [&](HWND dialog, HWND panel) {
    if (!ListOf(dialog)) return;
    Select(dialog, "neu.qvz");
    neu = Text(panel, 5014);
    enabled_new = IsWindowEnabled(GetDlgItem(panel, 1015));
    Select(dialog, "alt.qvz");
    alt = Text(panel, 5014);
    enabled_old = IsWindowEnabled(GetDlgItem(panel, 1015));
    // This file does not begin with the drawing mark. Selecting it last shows that the preview is
    // emptied and does not keep the comment of alt.qvz.
    Select(dialog, "text.qvz");
    text = Text(panel, 5014);
  };
  EXPECT_EQ(0, MyOpenLoadFile("qvz"));
  EXPECT_EQ("Benzol mit Ring", neu);
  EXPECT_EQ("Alte Zeichnung", alt);
  EXPECT_EQ("", text);
  EXPECT_EQ(1, enabled_new);
  EXPECT_EQ(0, enabled_old);
}

// Button 5001 goes to the next file whose comment holds the text, in any case, and button 5003
// counts them. Two of the three files match benzol, so the third press finds nothing more and the
// fourth starts over.
TEST_F(RealDialogTest, TheSearchWalksTheMatchesReportsZeroAndStartsAgainAndTheListCounts) {
  folder_.Write("a.qvz", Drawing(6, "Benzol Ring"));
  folder_.Write("b.qvz", Drawing(6, "Toluol"));
  folder_.Write("c.qvz", Drawing(6, "ein BENZOL-Derivat"));
  std::vector<std::string> names;
  std::string after_last, counted, cut;
  Script = [&](HWND dialog, HWND panel) {
    SetDlgItemTextA(panel, 5002, "benzol");
    for (int i = 0; i < 4; ++i) {
      SendMessageA(panel, WM_COMMAND, 5001, (LPARAM)GetDlgItem(panel, 5001));
      char name[300] = "";
      SendMessageA(dialog, CDM_GETSPEC, sizeof name, (LPARAM)name);
      names.push_back(name);
      // Read right after the third press, since the next one replaces the report.
      if (i == 2) after_last = Text(panel, 5014);
    }
    SendMessageA(panel, WM_COMMAND, 5003, (LPARAM)GetDlgItem(panel, 5003));
    counted = Text(panel, 5014);
    // Setting the field makes the hook copy it to SearchText, which keeps 31 of the 40 characters.
    SetDlgItemTextA(panel, 5002, std::string(40, 'x').c_str());
    cut = FileDialogState.SearchText;
  };
  MyOpenLoadFile("qvz");
  ASSERT_EQ(4u, names.size());
  // Compared as sets, because the order of the walk depends on the folder and not on the test.
  EXPECT_EQ((std::set<std::string>{"a.qvz", "c.qvz"}), (std::set<std::string>{names[0], names[1]}));
  EXPECT_EQ("        0  Datei(en) gefunden ", after_last);
  EXPECT_EQ(names[0], names[3]);   // after the report the walk starts again
  EXPECT_EQ("        2  Datei(en) gefunden ", counted);
  EXPECT_EQ(31u, cut.size());
}

TEST_F(RealDialogTest, TheClipboardChoiceIgnoresAKeyboardPressBeforeTheMouseAndKeepsTheSelection) {
  strcpy(ExchangeDirectory, folder_.Path().c_str());
  FileSelection.ImportFormat = 0;
  // A selection from before the dialog. Choosing the clipboard names no file and must leave both
  // strings as they are.
  strcpy(FileSelection.FileName, "vorher.mol");
  strcpy(FileSelection.Directory, "C:\\vorher\\");
  int first = -1;
  std::string field;
  Script = [&](HWND dialog, HWND panel) {
    HWND button = GetDlgItem(panel, 5011);
    SendMessageA(panel, WM_COMMAND, 5011, (LPARAM)button);
    first = FileSelection.ClipboardImport;
    // Tells the panel that the mouse is over the button: wparam is the window under the pointer,
    // lparam the hit code and the mouse message. After it the same command is accepted.
    SendMessageA(panel, WM_SETCURSOR, (WPARAM)button, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    SendMessageA(panel, WM_COMMAND, 5011, (LPARAM)button);
    field = Text(dialog, 1148);
    // Posted, so that the dialog handles it in the message loop of EndsOnOk. The call gives 1
    // although the name field holds no file name.
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    EndsOnOk(dialog);
  };
  EXPECT_EQ(1, MyOpenLoadFile("iex"));
  EXPECT_EQ(0, first);
  EXPECT_EQ(1, FileSelection.ClipboardImport);
  EXPECT_EQ("from [Clipboard]", field);
  EXPECT_STREQ("vorher.mol", FileSelection.FileName);
  EXPECT_STREQ("C:\\vorher\\", FileSelection.Directory);
}

TEST_F(RealDialogTest, ImportTypeHpglHidesCommentAndSearchAndSetsItsPattern) {
  strcpy(ExchangeDirectory, folder_.Path().c_str());
  FileSelection.ImportFormat = 0;
  int comment_before = -1, comment_after = -1, search_after = -1;
  std::string field;
  Script = [&](HWND dialog, HWND panel) {
    comment_before = IsWindowVisible(GetDlgItem(panel, 5014));
    HWND types = GetDlgItem(dialog, 1136);
    // CB_SETCURSEL sends no notification, so the next line sends the one a user's choice would
    // cause. Row 2 of the type list is import format 2.
    SendMessageA(types, CB_SETCURSEL, 2, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1136, CBN_SELENDOK), (LPARAM)types);
    if (!PumpUntil([] { return FileSelection.ImportFormat == 2; })) ADD_FAILURE() << "the hook was not told of the type within 20 s";
    comment_after = IsWindowVisible(GetDlgItem(panel, 5014));
    search_after = IsWindowVisible(GetDlgItem(panel, 5001));
    field = Text(dialog, 1148);
  };
  MyOpenLoadFile("iex");
  EXPECT_EQ(1, comment_before);
  EXPECT_EQ(0, comment_after);
  EXPECT_EQ(0, search_after);
  EXPECT_EQ("*.hpg", field);
  EXPECT_EQ(2, FileSelection.ImportFormat);   // kept although cancelled
  FileSelection.ImportFormat = 0;
}

// A mouse message allows just one command, so three presses give one options page. The page is
// looked up in UiFake.Dialogs, where its template name is recorded.
TEST_F(RealDialogTest, OptionsActOnlyAfterTheMouseReachedThePanel) {
  FileSelection.ImportFormat = 0;
  strcpy(Paths.SettingsPath, folder_.Path().c_str());
  Script = [&](HWND, HWND panel) {
    HWND button = GetDlgItem(panel, 5005);
    SendMessageA(panel, WM_COMMAND, 5005, (LPARAM)button);   // from the keyboard: ignored
    SendMessageA(panel, WM_SETCURSOR, (WPARAM)button, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    SendMessageA(panel, WM_COMMAND, 5005, (LPARAM)button);   // the click opens the page
    SendMessageA(panel, WM_COMMAND, 5005, (LPARAM)button);   // right after it: ignored again
  };
  MyOpenLoadFile("ini");
  ASSERT_EQ(1u, UiFake.Dialogs.size());
  EXPECT_EQ("PARAMTYPES", UiFake.Dialogs[0]);
}

// Starts with format 1, where the selection switch 5004 is visible, and changes to format 0 inside
// the dialog. The hook must then hide all four controls.
TEST_F(RealDialogTest, SaveExportWmfHidesSelectionClipboardOptionsAndComment) {
  strcpy(ExchangeDirectory, folder_.Path().c_str());
  strcpy(DocumentTitle, "benzol");
  FileSelection.ExportFormat = 1;
  int before = -1, after[4] = {-1, -1, -1, -1};
  std::string field;
  Script = [&](HWND dialog, HWND panel) {
    before = IsWindowVisible(GetDlgItem(panel, 5004));
    HWND types = GetDlgItem(dialog, 1136);
    SendMessageA(types, CB_SETCURSEL, 0, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(1136, CBN_SELENDOK), (LPARAM)types);
    if (!PumpUntil([] { return FileSelection.ExportFormat == 0; })) ADD_FAILURE() << "the hook was not told of the type within 20 s";
    int k = 0;
    for (int id : {5004, 5008, 5005, 5014}) after[k++] = IsWindowVisible(GetDlgItem(panel, id));
    field = Text(dialog, 1148);
  };
  MyOpenSaveFile("IEX");
  EXPECT_EQ(1, before);
  for (int v : after) EXPECT_EQ(0, v);
  // The proposed title stays and only its extension follows the new type.
  EXPECT_EQ("benzol.wmf", field);
  EXPECT_EQ(0, FileSelection.ExportFormat);
  FileSelection.ExportFormat = 1;
  DocumentTitle[0] = 0;
}

TEST_F(RealDialogTest, ATypedCommentIsSavedWithTheChoiceOnOk) {
  FileHeaderCopies[HeaderOfDrawing].Comment[0] = 0;
  Script = [&](HWND dialog, HWND panel) {
    // Typed: a multi-line field reports changes by typing, not by a set text.
    SendDlgItemMessageA(panel, 5014, EM_SETSEL, 0, -1);
    SendDlgItemMessageA(panel, 5014, EM_REPLACESEL, TRUE, (LPARAM) "Mein Kommentar");
    // No document title was set, so the name field is filled here; without a name OK would not end
    // the dialog.
    SendMessageA(dialog, CDM_SETCONTROLTEXT, 1148, (LPARAM) "neu.qvz");
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    EndsOnOk(dialog);
  };
  ASSERT_EQ(1, MyOpenSaveFile("qvz"));
  EXPECT_STREQ("Mein Kommentar", FileHeaderBlock.Comment);
  EXPECT_STREQ("neu.qvz", FileSelection.FileName);
}

TEST_F(RealDialogTest, TheCatalogPrintsUpTo249SelectedFilesAndRefuses250) {
  // The job goes to the test printer's port, a page for each drawing.
  const TestPrinterToFile printer(ArtefactPath("catalog_249.ps"));
  // Frees the buffers on every way out, including a failed ASSERT, which returns at once. It is
  // declared after the printer and so destroyed before it.
  struct Restore {
    ~Restore() { BuffersFree(); }
  } restore;
  ASSERT_EQ(1, BuffersCreate());
  for (int i = 0; i < 250; ++i) {
    char name[32];
    // Three digits make the order by name the same as the order by number, so the item at index
    // 248 is k248.qvz.
    snprintf(name, sizeof name, "k%03d.qvz", i);
    folder_.Write(name, Drawing(6, "Katalog"));
  }
  int selected = 0;
  auto select_first = [&](int n) {
    // The count is copied, because the parameter is gone when the dialog calls the lambda. The
    // other captures belong to the test itself and still exist then.
    return [&, n](HWND dialog, HWND) {
      HWND list = ListOf(dialog);
      LVITEMA state = {};
      state.stateMask = LVIS_SELECTED;
      state.state = LVIS_SELECTED;
      for (int i = 0; i < n; ++i) SendMessageA(list, LVM_SETITEMSTATE, i, (LPARAM)&state);
      selected = (int)SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0);
      // Emptied after the selection, so that a path found later must come from a file opened for
      // printing.
      FileSelection.FullPath[0] = 0;
      SendMessageA(dialog, WM_COMMAND, IDOK, 0);
      EndsOnOk(dialog);
    };
  };
  Script = select_first(249);
  EXPECT_EQ(1, MyOpenLoadFile("kat"));
  EXPECT_EQ(249, selected);
  EXPECT_TRUE(UiFake.Boxes.empty());
  EXPECT_STREQ("k248.qvz", DialogFileName);   // the last one printed, in list order
  Script = select_first(250);
  // The call gives 1 in the refused case too. The message box and the empty path tell the two
  // cases apart.
  EXPECT_EQ(1, MyOpenLoadFile("kat"));
  EXPECT_EQ(250, selected);
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_STREQ("", FileSelection.FullPath);   // nothing opened for printing
}

// ---- The folder of a dialog, asked through the common-dialog messages --------------------------

std::string FakeFolder, FakeFile, FakeSpec;
// Copies what fits into size bytes but returns the whole length with the terminator, so a caller
// can see that its buffer was too small. A folder of 253 characters gives 254. Empty text gives 0
// and leaves the buffer untouched.
LRESULT Answer(const std::string& text, WPARAM size, LPARAM buffer) {
  if (text.empty()) return 0;
  lstrcpynA((char*)buffer, text.c_str(), (int)size);
  return (LRESULT)text.size() + 1;
}
LRESULT CALLBACK FakeDialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == CDM_GETFOLDERPATH) return Answer(FakeFolder, wparam, lparam);
  if (message == CDM_GETFILEPATH) return Answer(FakeFile, wparam, lparam);
  if (message == CDM_GETSPEC) return Answer(FakeSpec, wparam, lparam);
  return DefWindowProcA(window, message, wparam, lparam);
}

// Tests the folder walk without a file dialog: the functions only send messages to a window, and
// this one answers them from the Fake strings.
class FolderIterationTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    WNDCLASSA c = {};
    c.lpfnWndProc = FakeDialogProc;
    c.lpszClassName = "QvFakeFileDialog";
    // Fails from the second test on, because the class is already known to the process; the first
    // registration then serves.
    RegisterClassA(&c);
    dialog_ = CreateWindowA("QvFakeFileDialog", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // The walk's state is global, so one left open by an earlier test would go on here in the
    // wrong folder.
    FolderSearchEnd();
    FakeFolder = folder_.Path();
    FakeFile = folder_.Path();
    FakeSpec.clear();
  }
  void TearDown() override {
    // Ends the walk while the folder still exists; the member folder_ is destroyed after TearDown.
    FolderSearchEnd();
    DestroyWindow(dialog_);
  }
  // One step of the walk, with the file closed again at once. The text -1 stands both for the end
  // and for an entry that could not be opened, so a test must count steps to tell them apart.
  std::string Next() {
    HFILE f = DialogFileNext(dialog_, "qvz");
    if (f == HFILE_ERROR) return "-1";
    _lclose(f);
    return FolderSearch.Data.cFileName;
  }
  HWND dialog_ = nullptr;
  TempFolder folder_;
};

TEST_F(FolderIterationTest, TheWalkEndsWithMinusOneThenStartsAgainAndSkipsAFolderNamedLikeAFile) {
  folder_.Write("a.qvz", "x");
  CreateDirectoryA(folder_.File("ordner.qvz").c_str(), nullptr);
  folder_.Write("b.txt", "x");
  EXPECT_EQ(2, DialogFilesCount(dialog_, "qvz"));   // the folder is counted
  std::vector<std::string> walk;
  // Two entries match, so three steps cover the whole walk with its end, and the fourth must
  // repeat the first.
  for (int i = 0; i < 4; ++i) walk.push_back(Next());
  // In folder order: the file, and -1 for the folder while the walk goes on; then -1 at the end.
  EXPECT_EQ(2, std::count(walk.begin(), walk.begin() + 3, "-1"));
  EXPECT_EQ(1, std::count(walk.begin(), walk.begin() + 3, "a.qvz"));
  EXPECT_EQ("-1", walk[2]);
  EXPECT_EQ(walk[0] == "-1" ? "-1" : "a.qvz", walk[3]);   // the next call starts again
  // A folder given with its separator gives the same walk.
  FolderSearchEnd();
  // The walk was ended just before, so the next step begins a new one with this spelling of the
  // folder.
  FakeFolder = folder_.Path() + "\\";
  std::set<std::string> seen;
  for (int i = 0; i < 3; ++i) seen.insert(Next());
  EXPECT_TRUE(seen.count("a.qvz"));
}

TEST_F(FolderIterationTest, SelectionAndListEntriesPastTheLimitAreRefused) {
  folder_.Write("punkt", "x");
  FakeFile = folder_.File("punkt");
  FakeSpec = "punkt";
  // Filled beforehand, so that the empty result below proves it was written for a name without a
  // dot.
  char extension[256] = "alt";
  HFILE f = DialogSelectionOpen(dialog_, extension);
  ASSERT_NE(HFILE_ERROR, f);
  _lclose(f);
  EXPECT_STREQ("", extension);
  EXPECT_STREQ("punkt", DialogFileName);
  EXPECT_EQ(folder_.File("punkt"), FileSelection.FullPath);
  // A folder that would take a list entry past 259 characters: refused, nothing chosen.
  strcpy(FileSelection.FullPath, "vorher");
  // 253 characters for the folder, one separator and 17 for the item make 271, which is past the
  // limit.
  FakeFolder = "C:\\" + std::string(250, 'd');
  HWND list = CreateWindowA(WC_LISTVIEWA, "", WS_POPUP | LVS_REPORT, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  LVCOLUMNA column = {};
  SendMessageA(list, LVM_INSERTCOLUMNA, 0, (LPARAM)&column);
  LVITEMA item = {};
  item.mask = LVIF_TEXT;
  item.pszText = (char*)"ziemlich-lang.qvz";
  SendMessageA(list, LVM_INSERTITEMA, 0, (LPARAM)&item);
  EXPECT_EQ(HFILE_ERROR, DialogListItemOpen(dialog_, list, 0, extension));
  // The earlier text is still there, so a refusal happens before anything is written to the
  // selection.
  EXPECT_STREQ("vorher", FileSelection.FullPath);
  // 303 characters are too long by themselves, without a name being added.
  FakeFile = "C:\\" + std::string(300, 'e');
  EXPECT_EQ(HFILE_ERROR, DialogSelectionOpen(dialog_, extension));
  EXPECT_STREQ("vorher", FileSelection.FullPath);
  DestroyWindow(list);
}

// OpenFile keeps a path in a field of 128 characters, so the folder is made at least 150 long.
// Both ways of opening are tried: by the selection and by the walk.
TEST_F(FolderIterationTest, AFileDeeperThanOpenFilesLimitOpensByItsFullName) {
  std::string deep = folder_.Path();
  while (deep.size() < 150) {
    deep += "\\tiefer_ordner";
    CreateDirectoryA(deep.c_str(), nullptr);
  }
  const std::string file = deep + "\\tief.qvz";
  HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  CloseHandle(h);
  FakeFile = file;
  FakeSpec = "tief.qvz";
  FakeFolder = deep;
  char extension[256];
  HFILE f = DialogSelectionOpen(dialog_, extension);
  EXPECT_NE(HFILE_ERROR, f);
  if (f != HFILE_ERROR) _lclose(f);
  EXPECT_STREQ("qvz", extension);
  EXPECT_EQ("tief.qvz", Next());
  DeleteFileA(file.c_str());
  // RemoveDirectoryA takes only an empty folder, so the innermost goes first. The loop stops at
  // the length of the temporary folder, which is not its to delete.
  while (deep.size() > folder_.Path().size()) {
    RemoveDirectoryA(deep.c_str());
    deep.resize(deep.rfind('\\'));
  }
}

// The button the timer presses last. It is global because the static functions of the local struct
// cannot capture a variable of the test.
int CatalogClose;
TEST(CatalogPage, CancelRestoresAllFourSwitchesAndOkKeepsTheToggles) {
  CatalogOptions = {};
  CatalogOptions.WithFileNames = CatalogOptions.SeparatorLine = 1;
  struct Run {
    // Sends two switch commands and then the closing one, all from inside the page's modal loop.
    static void CALLBACK Timer(HWND dialog, UINT, UINT_PTR id, DWORD) {
      KillTimer(dialog, id);
      SendMessageA(dialog, WM_COMMAND, 8114, 0);
      SendMessageA(dialog, WM_COMMAND, 8111, 0);
      SendMessageA(dialog, WM_COMMAND, CatalogClose, 0);
    }
    // Starts the timer and passes every message on, so the page has finished WM_INITDIALOG before
    // the first command arrives.
    static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
      if (message == WM_INITDIALOG) SetTimer(dialog, 5, 50, Timer);
      return KatalogDlgProc(dialog, message, wparam, lparam);
    }
  };
  CatalogClose = IDCANCEL;
  EXPECT_EQ(0, DialogBoxParamA(ResourceInstance(), "KATALOG", nullptr, Run::Proc, 0));
  // Same values as before the dialog, although two switches were toggled in between.
  EXPECT_EQ((std::vector<int>{0, 1, 0, 1}), (std::vector<int>{CatalogOptions.Continuous, CatalogOptions.WithFileNames,
                                                               CatalogOptions.WithComment, CatalogOptions.SeparatorLine}));
  CatalogClose = IDOK;
  EXPECT_EQ(1, DialogBoxParamA(ResourceInstance(), "KATALOG", nullptr, Run::Proc, 0));
  // The second run began with the restored values, so one toggle each turns 0 into 1 and 1 into 0.
  EXPECT_EQ(1, CatalogOptions.Continuous);
  EXPECT_EQ(0, CatalogOptions.WithFileNames);
  CatalogOptions = {};
}

}  // namespace
