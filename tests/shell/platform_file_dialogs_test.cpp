// The file commands through the platform's own file dialogs, as the user meets them: a watcher on
// the program's thread waits for each dialog, notes the name and folder it proposes, does there
// what the user does (types a name or a comment, ticks a box) and presses OK or Abbrechen. What
// the commands and their dialogs leave of the drawing's comment, what Save proposes while a
// template is shown, how a file that is not there is told, where the dialogs open, and what
// Optionen and the pointer over their boxes show.
#include "tests/shell/frame_fixture.h"
#include "tests/files/temp_folder.h"
#include "tests/support/molecule_builder.h"
#include "tests/support/pump.h"
#include "tests/shell/scripted_dialogs.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/own_button_ids.h"
#include "core/tool_state.h"
#include "files/document_record.h"
#include "files/drawing_file_steps.h"
#include "files/named_open.h"
#include "files/selection_from_path.h"
#include "files/document_state.h"
#include "files/drawing_file.h"
#include "files/drawing_stream.h"
#include "files/exit_query.h"
#include "files/file_dialog_state.h"
#include "files/paths.h"
#include "files/recent_files.h"
#include "core/prompt_ids.h"
#include "shell/info_line.h"
#include "model/object_buffer.h"
#include "model/statistics.h"
#include "shell/own_buttons.h"
#include "shell/palette_actions.h"
#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

int CancelFileDialog(int, const char*);

namespace {

// What the user does in one file dialog.
struct DialogStep {
  std::string Name;      // typed into the file-name field; empty: the proposal as it stands
  bool Cancel = false;
  int Tick = 0;          // a box of the panel clicked first (5007 "Einfügen")
  std::string Comment;   // typed into the panel's comment field first
  // What the user does in the dialog before the name, the comment and the end (the Options
  // button, the pointer over a box).
  std::function<void(HWND dialog, HWND panel)> Do;
};
DialogStep Ok(const std::string& name = "", int tick = 0, const std::string& comment = "") {
  DialogStep step;
  step.Name = name;
  step.Tick = tick;
  step.Comment = comment;
  return step;
}
DialogStep Cancelled(const std::string& comment = "") {
  DialogStep step = Ok("", 0, comment);
  step.Cancel = true;
  return step;
}
// What a dialog showed when the watcher met it.
struct DialogSeen {
  std::string Title, Name, Folder;
  std::string Comment;   // what the panel's comment field offered
  RECT Place = {};       // where it stood on the screen
};

std::deque<DialogStep> Steps;
std::vector<DialogSeen> Seen;
HWND Answered = nullptr;   // the dialog last answered, passed over while it closes

BOOL CALLBACK PanelFind(HWND window, LPARAM found) {
  if (!GetDlgItem(window, 5006)) return TRUE;
  *(HWND*)found = window;
  return FALSE;
}

BOOL CALLBACK DialogFind(HWND window, LPARAM found) {
  char name[16] = "";
  GetClassNameA(window, name, sizeof name);
  if (strcmp(name, "#32770") != 0 || !IsWindowVisible(window) || !GetDlgItem(window, 1148) || window == Answered)
    return TRUE;
  *(HWND*)found = window;
  return FALSE;
}

// The pointer moved over a control of the panel, as the system asks for the cursor of the window
// under the pointer: the control first, which leaves the question to its parent, the panel.
void PointerOver(HWND panel, int id) {
  HWND control = GetDlgItem(panel, id);
  SendMessageA(control, WM_SETCURSOR, (WPARAM)control, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

// A dialog the test did not expect is cancelled (and seen), so that no test waits for ever.
void CALLBACK DialogWatch(HWND, UINT, UINT_PTR, DWORD) {
  HWND dialog = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), DialogFind, (LPARAM)&dialog);
  if (!dialog) return;
  HWND panel = nullptr;
  EnumChildWindows(dialog, PanelFind, (LPARAM)&panel);
  char text[2 * MAX_PATH] = "";
  DialogSeen seen;
  GetWindowTextA(dialog, text, sizeof text);
  seen.Title = text;
  GetDlgItemTextA(dialog, 1148, text, sizeof text);
  seen.Name = text;
  text[0] = 0;
  SendMessageA(dialog, CDM_GETFOLDERPATH, sizeof text, (LPARAM)text);
  seen.Folder = text;
  const int comment_field = panel && IsWindowVisible(GetDlgItem(panel, 5013)) ? 5013 : 5014;
  text[0] = 0;
  if (panel) GetDlgItemTextA(panel, comment_field, text, sizeof text);
  seen.Comment = text;
  GetWindowRect(dialog, &seen.Place);
  Seen.push_back(seen);
  DialogStep step;
  step.Cancel = true;
  if (!Steps.empty()) {
    step = Steps.front();
    Steps.pop_front();
  }
  Answered = dialog;
  if (step.Do) step.Do(dialog, panel);
  if (panel && step.Tick) SendDlgItemMessageA(panel, step.Tick, BM_CLICK, 0, 0);
  if (panel && !step.Comment.empty()) {
    // Typed into whichever comment field the kind shows.
    SendDlgItemMessageA(panel, comment_field, EM_SETSEL, 0, -1);
    SendDlgItemMessageA(panel, comment_field, EM_REPLACESEL, TRUE, (LPARAM)step.Comment.c_str());
  }
  if (!step.Name.empty()) SendMessageA(dialog, CDM_SETCONTROLTEXT, 1148, (LPARAM)step.Name.c_str());
  PostMessageA(dialog, WM_COMMAND, step.Cancel ? IDCANCEL : IDOK, 0);
}

// The comment section of a drawing file as written: "#!6x", NUL, "/c/", u16 length, the text.
std::string DrawingComment(const std::string& path) {
  const std::string bytes = TempFolder::Read(path);
  if (bytes.size() < 10 || bytes.compare(5, 3, "/c/") != 0) return "(no comment section)";
  const size_t n = (uint8_t)bytes[8] | (uint8_t)bytes[9] << 8;
  return std::string(bytes.c_str() + 10, strnlen(bytes.c_str() + 10, std::min(n, bytes.size() - 10)));
}

// Line n (from 1) of a text file with CR LF lines.
std::string Line(const std::string& path, int n) {
  const std::string text = TempFolder::Read(path);
  size_t start = 0;
  for (int i = 1; i < n && start != std::string::npos; ++i) {
    start = text.find("\r\n", start);
    if (start != std::string::npos) start += 2;
  }
  if (start == std::string::npos) return "(no such line)";
  return text.substr(start, text.find("\r\n", start) - start);
}

const std::string Samples = QV_TEST_DATA "\\..\\..\\resources\\medium\\samples\\";
const char* const Damaged = "Fehler bei Grafikobjekt, QVZ-Datei ist fehlerhaft";

class PlatformDialogTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ShowWindow(Frame, SW_SHOWNOACTIVATE);
    FileDialogAnswer = nullptr;   // the platform's dialogs themselves
    Steps.clear();
    Seen.clear();
    Answered = nullptr;
    // The folders and file names as other tests find them are given back at the end.
    saved_paths_ = Paths;
    memcpy(saved_kinds_, FileKinds, sizeof saved_kinds_);
    memcpy(saved_exchange_, ExchangeDirectory, sizeof saved_exchange_);
    for (char* path : {Paths.GraphicPath, Paths.TemplatePath, Paths.SettingsPath, ExchangeDirectory})
      strcpy(path, folder_.Path().c_str());
    strcpy(FileKinds[KindSettings].Name, "eigene.ini");
    DrawingDirectory[0] = 0;
    DocumentTitle[0] = 0;
    DrawingFileHeld = DrawingReadOnly = 0;
    TemplateFileChosen = 0;
    RecentFiles.PendingEntry = 0;   // a recent-file item routed by another test
    FileSelection.ImportFormat = 0;
    FileSelection.ExportFormat = 1;   // MDL MOLfile
    UiFake.Boxes.clear();
    watch_ = SetTimer(nullptr, 0, 30, DialogWatch);
    BuffersLock();
  }
  void TearDown() override {
    KillTimer(nullptr, watch_);
    BuffersUnlock();
    FileDialogAnswer = CancelFileDialog;
    Paths = saved_paths_;
    memcpy(FileKinds, saved_kinds_, sizeof saved_kinds_);
    memcpy(ExchangeDirectory, saved_exchange_, sizeof saved_exchange_);
    TemplateFileChosen = 0;
    FrameTest::TearDown();
  }
  // The user works in the program's window: it is the active one when a command starts.
  void Command(uint16_t id) {
    SetActiveWindow(Frame);
    SendMessageA(Frame, WM_COMMAND, id, 0);
    BuffersLock();   // the frame unlocks after each command
  }
  // Datei > Öffnen, the name typed into the dialog, "Nein" to saving the drawing shown before.
  void Open(const std::string& name) {
    Steps.push_back(Ok(name));
    UiFake.Answers = {IDNO};
    Command(CmdOpen);
    UiFake.Answers.clear();
  }
  // Alt+F4, and in the exit query "Zeichnung..." and OK: the drawing is saved through the save
  // dialog, and the main window closes.
  void ExitQueryDrawingSaved() {
    DialogScriptsInstall({{"QUERYALL", [](HWND d) {
                             DlgPress(d, QueryDrawingButton);
                             DlgPress(d, IDOK);
                           }}});
    SetActiveWindow(Frame);
    SendMessageA(Frame, WM_SYSKEYDOWN, VK_F4, 0x20000001);
    SendMessageA(Frame, WM_SYSKEYUP, VK_F4, 0xE0000001);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(Frame); })) << "the main window did not close within 20 s";
    UiFake.DialogDriver = nullptr;
  }
  // The template button of the chemistry palette, clicked.
  void TemplateButton() {
    SetActiveWindow(Frame);
    SendMessageA(OwnButtonHandles.Template[0], WM_LBUTTONDOWN, 0, 0);
    SendMessageA(OwnButtonHandles.Template[0], WM_LBUTTONUP, 0, 0);
    ReleaseCapture();
    BuffersLock();
  }
  TempFolder folder_;
  UINT_PTR watch_ = 0;
  PathsRecord saved_paths_;
  FileKindMemory saved_kinds_[FileKindCount];
  char saved_exchange_[FileTextLength];
};

// A drawing whose comment has two lines, opened, then each command with its dialog as the user
// ends it, then Speichern: the drawing file keeps its comment every time. The export writes the
// comment's first line where the MOLfile keeps its comment (line 3), the comment typed into the
// export dialog only there; a settings file takes the comment typed for it.
TEST_F(PlatformDialogTest, EveryFileDialogLeavesTheDrawingItsComment) {
  const char* const comment = "Probe\nzweite Zeile";
  const std::string probe = folder_.File("probe.qvz");
  MolBond(MolAtom(10, 10), MolAtom(20, 10));
  CommentBufferSet(comment);
  ASSERT_TRUE(FileSelectionSet(probe.c_str(), nullptr));
  uint32_t size = 0;
  ASSERT_EQ(FDrawingWrite(StreamFileKnown, 0, 1, &size), 1);
  const std::string drawing = TempFolder::Read(probe);
  MolAtom(50, 50);
  CommentBufferSet("Fremd");
  ASSERT_TRUE(FileSelectionSet(folder_.File("andere.qvz").c_str(), nullptr));
  ASSERT_EQ(FDrawingWrite(StreamFileKnown, 0, 1, &size), 1);
  const std::string mol = folder_.File("probe.mol");
  struct Case {
    const char* Name;
    bool FromCommandLine;             // opened as the command line opens it, else by Öffnen
    std::vector<DialogStep> Dialogs;  // what the user does in the command's dialogs
    std::function<void()> Run;
    const char* MolComment;           // line 3 of the export, or null: no export
  } cases[] = {
      {"Exportieren", false, {Ok()}, [&] { Command(CmdExport); }, "Probe"},
      {"Exportieren with a comment typed for it", false, {Ok("", 0, "Nur im Export")}, [&] { Command(CmdExport); },
       "Nur im Export"},
      {"Öffnen cancelled", false, {Cancelled()}, [&] { Command(CmdOpen); }, nullptr},
      {"Öffnen inserting another drawing", false, {Ok("andere.qvz", 5007)}, [&] { Command(CmdOpen); }, nullptr},
      {"Importieren cancelled", false, {Cancelled()}, [&] { Command(CmdImport); }, nullptr},
      {"Bibliothek cancelled", false, {Cancelled()}, [&] { Command(CmdLibrary); }, nullptr},
      {"Speichern unter with the comment changed, cancelled", false, {Cancelled("verworfen")},
       [&] { Command(CmdSaveAs); }, nullptr},
      {"Einstellungen laden cancelled", false, {Cancelled()}, [&] { Command(CmdSettingsLoad); }, nullptr},
      {"Einstellungen speichern with their own comment", false, {Ok("", 0, "Meine Einstellungen")},
       [&] { Command(CmdSettingsSave); }, nullptr},
      // Right after a settings dialog, as a file named on the command line or by a container opens.
      {"Exportieren, opened by the command line", true, {Ok()}, [&] { Command(CmdExport); }, "Probe"},
      {"a template chosen and the view left", false, {Ok("andere.qvz")},
       [&] {
         TemplateButton();
         EXPECT_EQ(ToolState.TemplateChooserMode, 1);
         Command(CmdTemplateLeave);
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    folder_.Write("probe.qvz", drawing);
    DeleteFileA(mol.c_str());
    TemplateFileChosen = 0;
    if (c.FromCommandLine) {
      ASSERT_EQ(StartDatei(probe.c_str(), 1), 1);
    } else {
      Open("probe.qvz");
      ASSERT_STREQ(DocumentTitle, "probe");
    }
    Seen.clear();
    UiFake.Boxes.clear();
    Steps.assign(c.Dialogs.begin(), c.Dialogs.end());
    c.Run();
    EXPECT_EQ(Seen.size(), c.Dialogs.size());
    EXPECT_TRUE(UiFake.Boxes.empty()) << UiFake.Boxes[0].Text;
    if (c.MolComment) {
      EXPECT_EQ(Line(mol, 3), c.MolComment);
    }
    Seen.clear();
    Command(CmdSave);
    EXPECT_TRUE(Seen.empty()) << "Speichern asked for a name";
    EXPECT_EQ(DrawingComment(probe), comment);
  }
  // The settings file took the comment typed for it.
  EXPECT_NE(TempFolder::Read(folder_.File("eigene.ini")).find("Comment=Meine Einstellungen"), std::string::npos);
}

// Phenol opened unchanged, Chinolin shown as template, the shortcut bar's Save, Return and "Ja" to
// the overwrite question: the dialog proposed the template's own name in its own folder, so the
// user's file stays as it was and the template keeps its own comment; leaving the view gives phenol
// back unchanged with its comment, and Beenden asks nothing.
TEST_F(PlatformDialogTest, SaveInTheTemplateViewProposesTheTemplateNotTheDrawing) {
  // The medium's Benzol with a comment of its own: magic, "/c/", length, text and its NUL.
  const std::string benzol = TempFolder::Read(Samples + "Benzol.qvz");
  ASSERT_EQ(benzol.compare(5, 6, std::string("/c/\x01\0\0", 6)), 0);
  const std::string own = "Phenol-Probe";
  const std::string phenol = folder_.Write(
      "phenol.qvz", benzol.substr(0, 8) + (char)(own.size() + 1) + '\0' + own + '\0' + benzol.substr(11));
  const std::string before = TempFolder::Read(phenol);
  TempFolder templates;
  strcpy(Paths.TemplatePath, templates.Path().c_str());
  templates.Write("Chinolin.qvz", TempFolder::Read(Samples + "Chinolin.qvz"));
  Open("phenol.qvz");
  ASSERT_EQ(Live(), 13);
  ASSERT_EQ(DrawingChangedFlag, 0);
  Steps.push_back(Ok("Chinolin.qvz"));
  TemplateButton();
  ASSERT_EQ(ToolState.TemplateChooserMode, 1);
  ASSERT_EQ(Live(), 25);

  Seen.clear();
  Steps.push_back(Ok());   // Return: the proposal as it stands
  UiFake.Answers = {IDYES};
  SetActiveWindow(Frame);
  ButtonClickSend(ShortcutSave);
  BuffersLock();
  ASSERT_EQ(Seen.size(), 1u);
  EXPECT_EQ(Seen[0].Name, "Chinolin.qvz");
  EXPECT_EQ(lstrcmpiA(Seen[0].Folder.c_str(), templates.Path().c_str()), 0) << Seen[0].Folder;
  EXPECT_TRUE(TempFolder::Read(phenol) == before) << "phenol.qvz was written over";
  EXPECT_EQ(DrawingComment(templates.File("Chinolin.qvz")), "");   // its own, not phenol's

  Command(CmdTemplateLeave);
  EXPECT_EQ(ToolState.TemplateChooserMode, 0);
  EXPECT_EQ(Live(), 13);
  EXPECT_STREQ(DocumentTitle, "phenol");
  EXPECT_EQ(DrawingChangedFlag, 0);
  Command(CmdSave);   // phenol with its own comment, not the template's
  EXPECT_EQ(DrawingComment(phenol), own);
  UiFake.Boxes.clear();
  UiFake.Dialogs.clear();
  Command(CmdExit);   // posts the close
  EXPECT_TRUE(PumpUntil([&] { return !IsWindow(Frame); })) << "the main window did not close within 20 s";
  EXPECT_TRUE(UiFake.Dialogs.empty());
  EXPECT_TRUE(UiFake.Boxes.empty());
}

// A drawing with a comment, Datei > Neu, one bond drawn, Speichern unter: the save dialog offers
// no comment and the file is written with none. Likewise when the new drawing is made by a
// replacing import after Neu (a plot, whose description is empty), and after Dateien drucken,
// which leaves an empty untitled drawing however its dialog ends.
TEST_F(PlatformDialogTest, NewLeavesTheNextSaveNoComment) {
  const std::string probe = folder_.File("probe.qvz");
  MolBond(MolAtom(10, 10), MolAtom(20, 10));
  CommentBufferSet("Probe\nzweite Zeile");
  ASSERT_TRUE(FileSelectionSet(probe.c_str(), nullptr));
  uint32_t size = 0;
  ASSERT_EQ(FDrawingWrite(StreamFileKnown, 0, 1, &size), 1);
  folder_.Write("plot.hpg", "IN;PD400,0,400,400;");
  struct Case {
    const char* Name;
    uint16_t Emptying;   // the command that empties the drawing
    bool Import;
  } cases[] = {{"a bond drawn", CmdNew, false}, {"a plot imported", CmdNew, true},
               {"Dateien drucken cancelled, a bond drawn", CmdPrintFiles, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Open("probe.qvz");
    ASSERT_STREQ(DocumentTitle, "probe");
    Steps.push_back(Cancelled());   // the catalog's dialog of Dateien drucken
    Command(c.Emptying);
    Steps.clear();
    ASSERT_STREQ(DocumentTitle, "");
    ASSERT_EQ(Live(), 0);
    if (c.Import) {
      FileSelection.ImportFormat = 2;   // HP-GL
      Steps.push_back(Ok("plot.hpg"));
      Command(CmdImport);
      ASSERT_EQ(Live(), 2);
    } else {
      MolBond(MolAtom(10, 10), MolAtom(20, 10));
      FDirtySet(1);
    }
    const std::string saved = folder_.File("neu1.qvz");
    DeleteFileA(saved.c_str());
    Seen.clear();
    Steps.push_back(Ok("neu1.qvz"));
    Command(CmdSaveAs);
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].Comment, "");
    EXPECT_EQ(DrawingComment(saved), "");
    EXPECT_TRUE(UiFake.Boxes.empty()) << UiFake.Boxes[0].Text;
  }
}

// Importieren or Bibliothek with "Einf�gen" off over a drawing: the save dialog then offers, and
// the file is written with, the description the import's comment reader gives (MOLfile line 3,
// the HyperChem ";" lines, nothing for a plot) or the library's own comment; an inserting import
// leaves the drawing its own comment.
TEST_F(PlatformDialogTest, AReplacingImportGivesTheDrawingTheFilesDescription) {
  const char* const own = "Probe\nzweite Zeile";
  strcpy(Paths.LibraryPath, folder_.Path().c_str());
  uint32_t size = 0;
  MolBond(MolAtom(10, 10), MolAtom(20, 10));
  for (auto drawing : {std::make_pair("probe.qvz", own), std::make_pair("leer.qvz", ""),
                       std::make_pair("bibliothek.qvz", "Aus der Bibliothek")}) {
    CommentBufferSet(drawing.second);
    ASSERT_TRUE(FileSelectionSet(folder_.File(drawing.first).c_str(), nullptr));
    ASSERT_EQ(FDrawingWrite(StreamFileKnown, 0, 1, &size), 1);
  }
  const std::string atoms =
      "  2  1  0  0  0  0  0  0  0  0999 V2000\r\n"
      "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
      "    1.2000    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
      "  1  2  1  0  0  0  0\r\nM  END\r\n";
  folder_.Write("reich.mol", "Probe\r\n  Programm\r\nProbe rich drawing\r\n" + atoms);
  folder_.Write("ohne.mol", "Probe\r\n  Programm\r\n\r\n" + atoms);
  folder_.Write("kommentar.hin",
                ";Kommentar eins\r\n;zwei\r\nmol 1\r\natom 1 - C ** - 0 0 0 0 1 2 s\r\n"
                "atom 2 - O ** - 0 1.2 0 0 1 1 s\r\nendmol 1\r\n");
  folder_.Write("plot.hpg", "IN;PD400,0,400,400;");
  struct Case {
    const char* Name;
    const char* Drawing;   // opened first
    uint16_t Command;
    int Format;            // import row
    DialogStep Dialog;     // the open dialog's answer
    const char* Comment;   // the drawing's comment afterwards
  } cases[] = {
      {"MOLfile with a line 3, over no comment", "leer.qvz", CmdImport, 0, Ok("reich.mol"), "Probe rich drawing\r\n"},
      {"MOLfile with an empty line 3", "probe.qvz", CmdImport, 0, Ok("ohne.mol"), "\r\n"},
      {"HyperChem with its comment lines", "probe.qvz", CmdImport, 1, Ok("kommentar.hin"), "Kommentar eins\r\nzwei\r\n"},
      {"a plot, which describes nothing", "probe.qvz", CmdImport, 2, Ok("plot.hpg"), ""},
      {"Bibliothek, Einf\xfcgen off", "probe.qvz", CmdLibrary, 0, Ok("bibliothek.qvz", 5007), "Aus der Bibliothek"},
      {"Bibliothek, Einf\xfcgen off, over no comment", "leer.qvz", CmdLibrary, 0, Ok("bibliothek.qvz", 5007),
       "Aus der Bibliothek"},
      {"MOLfile inserted", "probe.qvz", CmdImport, 0, Ok("reich.mol", 5007), own},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Open(c.Drawing);
    ASSERT_EQ(Live(), 3);
    FileSelection.ImportFormat = c.Format;
    Steps.push_back(c.Dialog);
    UiFake.Boxes.clear();
    Command(c.Command);
    ASSERT_TRUE(UiFake.Boxes.empty()) << UiFake.Boxes[0].Text;
    ASSERT_EQ(Live(), c.Dialog.Tick && c.Command == CmdImport ? 6 : c.Format == 2 ? 2 : 3);
    const std::string saved = folder_.File("ziel.qvz");
    DeleteFileA(saved.c_str());
    Seen.clear();
    UiFake.Boxes.clear();
    Steps.push_back(Ok("ziel.qvz"));
    Command(CmdSaveAs);
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].Comment, c.Comment);
    EXPECT_EQ(DrawingComment(saved), c.Comment);
    EXPECT_TRUE(UiFake.Boxes.empty()) << UiFake.Boxes[0].Text;
  }
}

// A name typed into the open dialog of Öffnen or of the template button: a file that is not there
// is told once with its name and a file that is there but no drawing once as damaged; the drawing
// shown stays, and no template is shown.
TEST_F(PlatformDialogTest, AFileThatIsNotThereIsToldByItsNameOnce) {
  folder_.Write("Benzol.qvz", TempFolder::Read(Samples + "Benzol.qvz"));
  folder_.Write("kaputt.qvz", "Nur eine Notiz, keine Zeichnung.\r\n");
  Open("Benzol.qvz");
  ASSERT_EQ(Live(), 13);
  struct Case {
    const char* Route;
    bool Template;
    const char* Name;
    std::string Message;
  } cases[] = {
      {"Öffnen", false, "nichtda.qvz", "Fehler beim \xD6" "ffnen von: nichtda.qvz"},
      {"Öffnen", false, "kaputt.qvz", Damaged},
      {"the template button", true, "nichtda.qvz", "Fehler beim \xD6" "ffnen von: nichtda.qvz"},
      {"the template button", true, "kaputt.qvz", Damaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Route) + " " + c.Name);
    TemplateFileChosen = 0;
    UiFake.Boxes.clear();
    Steps.push_back(Ok(c.Name));
    if (c.Template) TemplateButton();
    else Command(CmdOpen);
    ASSERT_EQ(UiFake.Boxes.size(), 1u);
    EXPECT_EQ(UiFake.Boxes[0].Text, c.Message);
    EXPECT_EQ(ToolState.TemplateChooserMode, 0);
    EXPECT_EQ(Live(), 13);
    EXPECT_STREQ(DocumentTitle, "Benzol");
  }
}

// Each file dialog opens centred on the canvas (as far as the screen allows), wherever the
// platform would have put it.
TEST_F(PlatformDialogTest, TheFileDialogsOpenCentredOnTheCanvas) {
  MolBond(MolAtom(10, 10), MolAtom(20, 10));
  RECT canvas;
  GetWindowRect(ShellWindows.Canvas, &canvas);
  const uint16_t commands[] = {CmdOpen, CmdImport, CmdLibrary, CmdSaveAs, CmdExport, CmdSettingsSave};
  for (uint16_t command : commands) {
    SCOPED_TRACE(testing::Message() << "command " << command);
    Seen.clear();
    Steps.push_back(Cancelled());
    Command(command);
    ASSERT_EQ(Seen.size(), 1u);
    const RECT& r = Seen[0].Place;
    EXPECT_NEAR(r.left + r.right, canvas.left + canvas.right, 3) << r.left << " " << r.right;
    if (r.bottom - r.top < canvas.bottom - canvas.top) {
      EXPECT_NEAR(r.top + r.bottom, canvas.top + canvas.bottom, 3) << r.top << " " << r.bottom;
    }
  }
}

// Optionen in the dialogs opens the option page of their kind: the import and export options of
// the exchange formats, the choice of parameter sets for a library.
TEST_F(PlatformDialogTest, OptionenOpensTheOptionPageOfTheDialogsKind) {
  MolBond(MolAtom(10, 10), MolAtom(20, 10));
  strcpy(Paths.LibraryPath, folder_.Path().c_str());
  struct Case {
    const char* Name;
    uint16_t Command;
    const char* Page;
  } cases[] = {{"Importieren", CmdImport, "HYPERCHEM"}, {"Exportieren", CmdExport, "HYPERCHEM"},
               {"Bibliothek", CmdLibrary, "SELPAR"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    UiFake.Dialogs.clear();
    DialogStep step = Cancelled();
    step.Do = [](HWND, HWND panel) {
      PointerOver(panel, 5005);
      SendDlgItemMessageA(panel, 5005, BM_CLICK, 0, 0);
    };
    Steps.push_back(step);
    Command(c.Command);
    ASSERT_EQ(Seen.size(), 1u);
    Seen.clear();
    EXPECT_EQ(std::count(UiFake.Dialogs.begin(), UiFake.Dialogs.end(), c.Page), 1);
  }
}

// The pointer over a box of the open dialog's panel shows the box's hint in the info line, over a
// field without one it clears the line.
TEST_F(PlatformDialogTest, ThePointerOverTheOpenDialogsBoxesShowsTheirHints) {
  int32_t over_insert = 0, over_comment = 0;
  DialogStep step = Cancelled();
  step.Do = [&](HWND, HWND panel) {
    PointerOver(panel, 5007);
    over_insert = InfoMessageCurrent;
    PointerOver(panel, 5014);
    over_comment = InfoMessageCurrent;
  };
  Steps.push_back(step);
  Command(CmdOpen);
  ASSERT_EQ(Seen.size(), 1u);
  EXPECT_EQ(over_insert, PromptOpenInsert);
  EXPECT_EQ(over_comment, InfoClear);
}

}  // namespace

// C:\Daten\lv.qvz opened by each way a drawing comes in, another drawing lv.qvz in the drawings
// folder, a change, then Speichern unter with the proposal as it stands and "Ja": the dialog
// starts in the folder the drawing came from, the question names the whole path, and that file
// is written while the other drawing of the name keeps its bytes. Öffnen and Bibliothek keep the
// folder they took for their next dialog.
TEST_F(PlatformDialogTest, TheSaveOfANamedDrawingGoesToTheFolderItCameFrom) {
  TempFolder daten;
  const std::string named = daten.Write("lv.qvz", TempFolder::Read(Samples + "Benzol.qvz"));
  const std::string other = folder_.Write("lv.qvz", TempFolder::Read(Samples + "Chinolin.qvz"));
  const std::string others = TempFolder::Read(other);
  struct Way {
    const char* Name;
    std::function<void()> Open;
  } ways[] = {
      {"the command line", [&] { ASSERT_EQ(StartDatei(named.c_str(), 1), 1); }},
      {"its path typed into Öffnen", [&] { Open(named); }},
      {"the recent list", [&] {
         char path[MAX_PATH];
         lstrcpynA(path, named.c_str(), sizeof path);
         RecentFilesUpdate(path, 0);
         UiFake.Answers = {IDNO};
         Command(CmdRecentFileFirst);
         PumpUntil([] { return !RecentFilesPending(); });   // what the open button posted
         UiFake.Answers.clear();
         BuffersLock();
       }},
      {"a drop", [&] {
         UiFake.Answers = {IDNO};
         FilesDrop(Frame, {named}, {300, 200});
         PumpUntil([] { return DocumentTitle[0] != 0; });
         UiFake.Answers.clear();
         BuffersLock();
       }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.Name);
    Command(CmdNew);
    daten.Write("lv.qvz", TempFolder::Read(Samples + "Benzol.qvz"));
    const std::string before = TempFolder::Read(named);
    strcpy(Paths.GraphicPath, folder_.Path().c_str());
    w.Open();
    ASSERT_STREQ(DocumentTitle, "lv");
    ASSERT_EQ(Live(), 13);
    MolAtom(50, 50);
    FDirtySet(1);
    Seen.clear();
    UiFake.Boxes.clear();
    Steps.push_back(Ok());   // Return: the proposal as it stands
    UiFake.Answers = {IDYES};
    Command(CmdSaveAs);
    UiFake.Answers.clear();
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(Seen[0].Name, "lv.qvz");
    EXPECT_EQ(lstrcmpiA(Seen[0].Folder.c_str(), daten.Path().c_str()), 0) << Seen[0].Folder;
    ASSERT_EQ(UiFake.Boxes.size(), 1u);
    EXPECT_EQ(UiFake.Boxes[0].Text, "\xDC" "berschreibe existierende Datei: " + named);
    EXPECT_TRUE(TempFolder::Read(named) != before) << "lv.qvz where it came from was not written";
    EXPECT_TRUE(TempFolder::Read(other) == others) << "the other lv.qvz was written over";
  }
  // The next Öffnen starts where the last one took its file (the drawing opened last is the one
  // the recent list gave, by a dialog of none); so does the next Bibliothek.
  Open(named);
  Seen.clear();
  Steps.push_back(Cancelled());
  Command(CmdOpen);
  ASSERT_EQ(Seen.size(), 1u);
  EXPECT_EQ(lstrcmpiA(Seen[0].Folder.c_str(), daten.Path().c_str()), 0) << Seen[0].Folder;
  EXPECT_EQ(lstrcmpiA(Paths.GraphicPath, daten.Path().c_str()), 0) << Paths.GraphicPath;
  TempFolder library;
  library.Write("bib.qvz", TempFolder::Read(Samples + "Chinolin.qvz"));
  strcpy(Paths.LibraryPath, folder_.Path().c_str());
  Steps.push_back(Ok(library.File("bib.qvz")));
  const int shown = Live();
  Command(CmdLibrary);   // inserted, as Bibliothek does
  ASSERT_GT(Live(), shown);
  Seen.clear();
  Steps.push_back(Cancelled());
  Command(CmdLibrary);
  ASSERT_EQ(Seen.size(), 1u);
  EXPECT_EQ(lstrcmpiA(Seen[0].Folder.c_str(), library.Path().c_str()), 0) << Seen[0].Folder;
}

// C:\Daten\lv.qvz dropped on the window or named on the command line: the next Öffnen starts in
// the drawings folder, which neither way changed (a drop and the command line chose no folder);
// then Neu, a carbon and Speichern unter: a drawing never read from or saved to a file starts in
// the drawings folder, not in the folder the drawing before came from.
TEST_F(PlatformDialogTest, ADropKeepsNoFolderAndANewDrawingStartsInTheDrawingsFolder) {
  TempFolder daten;
  const std::string named = daten.Write("lv.qvz", TempFolder::Read(Samples + "Benzol.qvz"));
  struct Way {
    const char* Name;
    std::function<void()> Open;
  } ways[] = {
      {"a drop", [&] {
         FilesDrop(Frame, {named}, {300, 200});
         PumpUntil([] { return DocumentTitle[0] != 0; });
         BuffersLock();
       }},
      {"the command line", [&] { ASSERT_EQ(StartDatei(named.c_str(), 1), 1); }},
  };
  auto startsIn = [&](uint16_t command) {
    Seen.clear();
    Steps.push_back(Cancelled());
    Command(command);
    return Seen.size() == 1 ? Seen[0].Folder : std::string("(no dialog)");
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.Name);
    UiFake.Answers = {IDNO};
    Command(CmdNew);
    strcpy(Paths.GraphicPath, folder_.Path().c_str());
    w.Open();
    UiFake.Answers.clear();
    ASSERT_STREQ(DocumentTitle, "lv");
    const std::string opened = startsIn(CmdOpen);
    EXPECT_EQ(lstrcmpiA(opened.c_str(), folder_.Path().c_str()), 0) << opened;
    EXPECT_EQ(lstrcmpiA(Paths.GraphicPath, folder_.Path().c_str()), 0) << Paths.GraphicPath;
    UiFake.Answers = {IDNO};
    Command(CmdNew);
    UiFake.Answers.clear();
    MolAtom(50, 50);
    FDirtySet(1);
    const std::string saved = startsIn(CmdSaveAs);
    EXPECT_EQ(lstrcmpiA(saved.c_str(), folder_.Path().c_str()), 0) << saved;
  }
  UiFake.Answers = {IDNO};
  Command(CmdNew);
  UiFake.Answers.clear();
}

// The same drawing opened from the command line and changed, then Alt+F4 and "Zeichnung..." in
// the exit query, Return and "Ja": the file it came from is written and the program ends; the
// drawing of the same name in the drawings folder keeps its bytes.
TEST_F(PlatformDialogTest, TheExitQuerySavesANamedDrawingWhereItCameFrom) {
  TempFolder daten;
  const std::string named = daten.Write("lv.qvz", TempFolder::Read(Samples + "Benzol.qvz"));
  const std::string other = folder_.Write("lv.qvz", TempFolder::Read(Samples + "Chinolin.qvz"));
  const std::string before = TempFolder::Read(named), others = TempFolder::Read(other);
  ASSERT_EQ(StartDatei(named.c_str(), 1), 1);
  MolAtom(50, 50);
  FDirtySet(1);
  Steps.push_back(Ok());
  UiFake.Answers = {IDYES};
  ExitQueryDrawingSaved();
  ASSERT_EQ(Seen.size(), 1u);
  EXPECT_EQ(Seen[0].Name, "lv.qvz");
  EXPECT_EQ(lstrcmpiA(Seen[0].Folder.c_str(), daten.Path().c_str()), 0) << Seen[0].Folder;
  ASSERT_EQ(UiFake.Boxes.size(), 1u) << UiFake.Boxes[0].Text << " | " << UiFake.Boxes[1].Text;
  EXPECT_EQ(UiFake.Boxes[0].Text, "\xDC" "berschreibe existierende Datei: " + named);
  EXPECT_TRUE(TempFolder::Read(named) != before) << "lv.qvz where it came from was not written";
  EXPECT_TRUE(TempFolder::Read(other) == others) << "the other lv.qvz was written over";
}

// Einstellungen speichern and Einstellungen laden in a folder of their own: the next settings
// dialog starts there with that name, and the save over it asks with the whole path. Exportieren over a file of the name asks
// the same way.
TEST_F(PlatformDialogTest, TheSettingsAndExportDialogsKeepTheirFolderAndAskWithTheWholePath) {
  MolBond(MolAtom(10, 10), MolAtom(20, 10));
  TempFolder elsewhere;
  Steps.push_back(Ok(elsewhere.File("andere.ini")));
  Command(CmdSettingsSave);
  ASSERT_TRUE(TempFolder::Exists(elsewhere.File("andere.ini")));
  Seen.clear();
  Steps.push_back(Cancelled());
  Command(CmdSettingsSave);   // where the last one saved
  ASSERT_EQ(Seen.size(), 1u);
  EXPECT_EQ(Seen[0].Name, "andere.ini");
  EXPECT_EQ(lstrcmpiA(Seen[0].Folder.c_str(), elsewhere.Path().c_str()), 0) << Seen[0].Folder;
  folder_.Write("andere.ini", "[Fremd]\r\n");
  strcpy(Paths.SettingsPath, folder_.Path().c_str());
  strcpy(FileKinds[KindSettings].Name, "eigene.ini");
  Steps.push_back(Ok(elsewhere.File("andere.ini")));
  Command(CmdSettingsLoad);
  Seen.clear();
  UiFake.Boxes.clear();
  Steps.push_back(Ok());
  UiFake.Answers = {IDNO};
  Command(CmdSettingsSave);
  UiFake.Answers.clear();
  ASSERT_EQ(Seen.size(), 1u);
  EXPECT_EQ(Seen[0].Name, "andere.ini");
  EXPECT_EQ(lstrcmpiA(Seen[0].Folder.c_str(), elsewhere.Path().c_str()), 0) << Seen[0].Folder;
  ASSERT_EQ(UiFake.Boxes.size(), 1u);
  EXPECT_EQ(UiFake.Boxes[0].Text, "\xDC" "berschreibe existierende Datei: " + elsewhere.File("andere.ini"));
  EXPECT_EQ(TempFolder::Read(folder_.File("andere.ini")), "[Fremd]\r\n");

  for (int row : {1, 0}) {   // MDL MOLfile, the metafile
    SCOPED_TRACE(row);
    FileSelection.ExportFormat = row;
    const std::string name = row ? "probe.mol" : "probe.wmf";
    const std::string target = elsewhere.Write(name, "alt");
    UiFake.Boxes.clear();
    Steps.push_back(Ok(target));
    UiFake.Answers = {IDNO};
    Command(CmdExport);
    UiFake.Answers.clear();
    ASSERT_EQ(UiFake.Boxes.size(), 1u);
    EXPECT_EQ(UiFake.Boxes[0].Text, "\xDC" "berschreibe existierende Datei: " + target);
    EXPECT_EQ(TempFolder::Read(target), "alt");
  }
}

// A drawing opened from the root of a drive: the next Öffnen starts at that root, not in the
// drive's current folder, though the folder is kept as "C:".
TEST_F(PlatformDialogTest, ADrawingAtTheRootOfADriveKeepsTheRootForTheNextDialog) {
  const std::string root = "C:\\qv_wurzel_" + std::to_string(GetCurrentProcessId()) + ".qvz";
  ASSERT_TRUE(CopyFileA((Samples + "Benzol.qvz").c_str(), root.c_str(), FALSE));
  Open(root);
  EXPECT_EQ(Live(), 13);
  EXPECT_STREQ(Paths.GraphicPath, "C:");
  char cwd[MAX_PATH];
  GetCurrentDirectoryA(sizeof cwd, cwd);
  SetCurrentDirectoryA(folder_.Path().c_str());   // the drive's current folder is another
  Seen.clear();
  Steps.push_back(Cancelled());
  Command(CmdOpen);
  SetCurrentDirectoryA(cwd);
  DeleteFileA(root.c_str());
  ASSERT_EQ(Seen.size(), 1u);
  EXPECT_EQ(lstrcmpiA(Seen[0].Folder.c_str(), "C:\\"), 0) << Seen[0].Folder;
}

// A drawing opened from a folder that was deleted since, changed: Speichern, Speichern unter, the
// save question of Neu and at last the exit query's "Zeichnung..." each say that the folder is not
// there and offer the drawings folder under a name no file there has; Exportieren, whose last
// folder was that one too, offers the same without a word. Return saves there, and the lv.qvz
// already in the drawings folder keeps its bytes.
TEST_F(PlatformDialogTest, TheSaveOfADrawingWhoseFolderIsGoneSaysSoAndOffersAFreeName) {
  const std::string other = folder_.Write("lv.qvz", TempFolder::Read(Samples + "Chinolin.qvz"));
  const std::string others = TempFolder::Read(other);
  const std::string gone = folder_.File("weg");
  const std::string told = "Ung\xfcltiges Verzeichnis: " + gone;
  for (char* path : {Paths.CatalogPath, Paths.LibraryPath}) strcpy(path, folder_.Path().c_str());
  TempFolder elsewhere;
  struct Way {
    const char* Name;
    std::function<void()> Save;
    const char* Extension;
  } ways[] = {
      {"Speichern", [&] { Command(CmdSave); }, ".qvz"},
      {"Speichern unter", [&] { Command(CmdSaveAs); }, ".qvz"},
      {"the save question of Neu", [&] {
         UiFake.Answers = {IDYES};
         Command(CmdNew);
       }, ".qvz"},
      {"Exportieren", [&] { Command(CmdExport); }, ".mol"},
      {"the exit query's Zeichnung...", [&] { ExitQueryDrawingSaved(); }, ".qvz"},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.Name);
    ASSERT_TRUE(CreateDirectoryA(gone.c_str(), nullptr));
    const std::string named = gone + "\\lv.qvz";
    ASSERT_TRUE(CopyFileA((Samples + "Benzol.qvz").c_str(), named.c_str(), FALSE));
    strcpy(Paths.GraphicPath, folder_.Path().c_str());
    Open(named);
    ASSERT_STREQ(DocumentTitle, "lv");
    ASSERT_EQ(Live(), 13);
    MolAtom(50, 50);
    FDirtySet(1);
    strcpy(ExchangeDirectory, gone.c_str());
    ASSERT_TRUE(DeleteFileA(named.c_str()));
    ASSERT_TRUE(RemoveDirectoryA(gone.c_str()));
    std::vector<std::string> there;   // the files of the drawings folder before the save
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA(folder_.File("*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
      do there.push_back(found.cFileName);
      while (FindNextFileA(h, &found));
      FindClose(h);
    }
    Seen.clear();
    UiFake.Boxes.clear();
    Steps.push_back(Ok());   // Return: the proposal as it stands
    // (The platform's dialog starts a folder that is gone in the current folder: another here.)
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(sizeof cwd, cwd);
    SetCurrentDirectoryA(elsewhere.Path().c_str());
    w.Save();
    SetCurrentDirectoryA(cwd);
    UiFake.Answers.clear();
    ASSERT_EQ(Seen.size(), 1u);
    EXPECT_EQ(lstrcmpiA(Seen[0].Folder.c_str(), folder_.Path().c_str()), 0) << Seen[0].Folder;
    const std::string name = Seen[0].Name;
    EXPECT_EQ(name.rfind("lv", 0), 0u) << name;
    EXPECT_TRUE(name.size() > 4 && name.compare(name.size() - 4, 4, w.Extension) == 0) << name;
    for (const std::string& f : there) EXPECT_NE(lstrcmpiA(f.c_str(), name.c_str()), 0) << name << " is there already";
    const std::vector<std::string> boxes = ToldBoxes();
    if (!strcmp(w.Extension, ".qvz")) EXPECT_EQ(boxes, std::vector<std::string>{told});
    else EXPECT_EQ(boxes, std::vector<std::string>{}) << "the export's last folder is only the last dialog's";
    EXPECT_TRUE(TempFolder::Exists(folder_.File(name))) << name << " was not written";
    EXPECT_TRUE(TempFolder::Read(other) == others) << "the other lv.qvz was written over";
  }
}
