// The file commands sent to the main frame as the menu sends them, with the file dialogs and the
// boxes answered by the test: save as, save, new, open and its replacing and inserting, drops,
// the exit query, and the start-up open by name.
#include "tests/shell/frame_fixture.h"
#include "tests/files/peer_fixture.h"
#include "tests/files/temp_folder.h"
#include "tests/support/molecule_builder.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/tool_state.h"
#include "files/app_init.h"
#include "files/document_record.h"
#include "files/named_open.h"
#include "files/save_question.h"
#include "files/exit_query.h"
#include "files/drawing_file_steps.h"
#include "files/selection_from_path.h"
#include "files/document_state.h"
#include "files/drawing_file.h"
#include "files/drawing_layout.h"
#include "files/drawing_stream.h"
#include "files/exchange/clipboard.h"
#include "files/exchange/import_driver.h"
#include "files/ole/ole_object.h"
#include "files/paths.h"
#include "files/file_dialog_state.h"
#include "files/recent_files.h"
#include "files/settings_groups.h"
#include "files/snapshots.h"
#include "model/groups.h"
#include "model/parameter_sets.h"
#include "model/object_buffer.h"
#include "model/selection.h"
#include "model/statistics.h"
#include "render/font_table.h"
#include "render/screen_colors.h"
#include "render/view.h"
#include "shell/file_commands.h"
#include "shell/main_frame.h"
#include "shell/own_buttons.h"
#include "shell/palette_actions.h"
#include "shell/gdi_resources.h"
#include "core/gdi_objects.h"
#include "core/own_button_ids.h"
#include "tests/support/dib.h"
#include <algorithm>
#include <cstring>
#include <cstdio>
#include <deque>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

int CancelFileDialog(int, const char*);

namespace {

// The canvas as the user sees it once its pending paint is done (the buffers unlocked meanwhile,
// as between two messages).
void CanvasShot(TestDib* dib) {
  BuffersUnlock();
  UpdateWindow(ShellWindows.Canvas);
  BuffersLock();
  HDC dc = GetDC(ShellWindows.Canvas);
  BitBlt(dib->Dc, 0, 0, dib->Width, dib->Height, dc, 0, 0, SRCCOPY);
  ReleaseDC(ShellWindows.Canvas, dc);
}

// What the next file dialogs answer: a path (empty = cancelled) and the options they set.
struct DialogAnswer {
  std::string Path;
  uint16_t Insert = 0, SelectedOnly = 0, ReadOnly = 0, ReadParameters = 0, Clipboard = 0;
  uint8_t Groups = 0;   // the parameter groups chosen on the settings dialogs' option page (0: all)
};
std::deque<DialogAnswer> Answers;
std::vector<std::string> AskedKinds;

int AnswerDialog(int, const char* kind) {
  AskedKinds.push_back(kind);
  if (Answers.empty()) return 0;
  DialogAnswer a = Answers.front();
  Answers.pop_front();
  if (a.Path.empty() || !FileSelectionSet(a.Path.c_str(), nullptr)) return 0;
  FileSelection.InsertIntoDrawing = a.Insert;
  FileSelection.SelectedOnly = a.SelectedOnly;
  FileSelection.ReadOnly = a.ReadOnly;
  FileSelection.ReadParameterSets = a.ReadParameters;
  FileSelection.ClipboardImport = a.Clipboard;
  if (a.Groups) ParameterGroupMask = a.Groups;
  return 1;
}

class FileCommandTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // What the tests change of the program's globals comes back in TearDown, whatever the outcome.
    saved_paths_ = Paths;
    memcpy(saved_kinds_, FileKinds, sizeof saved_kinds_);
    saved_active_ = AppActive;
    saved_splash_ = SplashCountdown;
    saved_groups_ = ParameterGroupMask;
    saved_exchange_ = ImportExportParameters;
    ImportExportParameters = ImportExportParametersAtStart;   // the import and export options as the program starts
    ShowWindow(Frame, SW_SHOWNOACTIVATE);
    Answers.clear();
    AskedKinds.clear();
    FileDialogAnswer = AnswerDialog;
    strcpy(Paths.GraphicPath, folder_.Path().c_str());
    DrawingDirectory[0] = 0;
    DocumentTitle[0] = 0;
    DrawingFileHeld = DrawingReadOnly = 0;
    RecentFiles.PendingEntry = 0;   // a recent-file item routed by another test
    UiFake.Boxes.clear();   // the frame's start without a settings file
    BuffersLock();
  }
  void TearDown() override {
    BuffersUnlock();
    FileDialogAnswer = CancelFileDialog;
    FrameTest::TearDown();
    Paths = saved_paths_;
    memcpy(FileKinds, saved_kinds_, sizeof saved_kinds_);
    AppActive = saved_active_;
    SplashCountdown = saved_splash_;
    ParameterGroupMask = saved_groups_;
    ImportExportParameters = saved_exchange_;
    SymbolsChangedFlag = 0;
  }
  void Command(uint16_t id, LPARAM lparam = 0) {
    SendMessageA(Frame, WM_COMMAND, id, lparam);
    BuffersLock();   // the frame unlocks after each command
  }
  // A bond between two new atoms, marked as the user's change.
  void DrawBond(float x = 10.0f) {
    int a = MolAtom(x, 10.0f), b = MolAtom(x + 10.0f, 10.0f);
    MolBond(a, b);
    FDirtySet(1);
  }
  std::string Caption() const {
    char text[300] = "";
    GetWindowTextA(Frame, text, sizeof text);
    return text;
  }
  TempFolder folder_;
  PathsRecord saved_paths_;
  FileKindMemory saved_kinds_[FileKindCount];
  uint16_t saved_active_ = 0, saved_splash_ = 0;
  uint8_t saved_groups_ = 0;
  ImportExportParameterSet saved_exchange_ = {};
};

TEST_F(FileCommandTest, SaveAsNamesTheDrawingAndStartDateiFindsItAsLeft) {
  DrawBond();
  const std::string path = folder_.File("benzol.qvz");
  Answers.push_back({path});
  Command(CmdSaveAs);
  ASSERT_TRUE(TempFolder::Exists(path));
  EXPECT_STREQ(DocumentTitle, "benzol");
  EXPECT_NE(Caption().find("benzol"), std::string::npos);
  EXPECT_EQ(DrawingChangedFlag, 0);
  char first[RecentFileBytes];
  RecentFiles.ChosenList = 0;
  RecentFilesUpdate(first, 1);
  EXPECT_STREQ(first, path.c_str());

  // New: nothing changed, so no question; an empty, untitled drawing.
  Command(CmdNew);
  EXPECT_TRUE(UiFake.Boxes.empty());
  EXPECT_EQ(ObjectBuffer.Count, 0);
  EXPECT_STREQ(DocumentTitle, "");

  // A bare name opens in the drawings directory with the drawing extension; a full path as given.
  for (std::string name : {std::string("benzol"), path}) {
    ASSERT_EQ(StartDatei(name.c_str(), 1), 1) << name;
    EXPECT_EQ(Live(), 3);
    EXPECT_STREQ(DocumentTitle, "benzol");
    EXPECT_EQ(DrawingChangedFlag, 0);
    EXPECT_EQ(ToolState.ConstructionIndex, 4);
    AskedKinds.clear();
    Command(CmdSave);   // the file opened by name is written back without a dialog
    EXPECT_TRUE(AskedKinds.empty());
  }

  // A path deeper than OpenFile's 127 characters opens all the same.
  std::string deep = folder_.Path() + "\\" + std::string(60, 'd');
  CreateDirectoryA(deep.c_str(), nullptr);
  deep += "\\" + std::string(60, 'e');
  CreateDirectoryA(deep.c_str(), nullptr);
  deep += "\\benzol.qvz";
  ASSERT_TRUE(CopyFileA(path.c_str(), deep.c_str(), FALSE));
  EXPECT_EQ(StartDatei(deep.c_str(), 0), 1);
  EXPECT_EQ(Live(), 3);

  // A bond more, then closing asks with the exit query, which offers the drawing.
  DrawBond(40.0f);
  UiFake.DialogResults = {0};
  SendMessageA(Frame, WM_CLOSE, 0, 0);
  ASSERT_FALSE(UiFake.Dialogs.empty());
  EXPECT_EQ(UiFake.Dialogs.back(), "QUERYALL");
  EXPECT_TRUE(IsWindow(Frame));
}

TEST_F(FileCommandTest, SaveWritesTheKnownFileOrAsksForAName) {
  // Unnamed: Save acts as Save as.
  DrawBond();
  Command(CmdSave);
  EXPECT_EQ(AskedKinds, std::vector<std::string>{"qvz"});
  const std::string path = folder_.File("a.qvz");
  Answers.push_back({path});
  Command(CmdSave);
  ASSERT_TRUE(TempFolder::Exists(path));

  // Named: written without a dialog.
  AskedKinds.clear();
  DrawBond(30.0f);
  Command(CmdSave);
  EXPECT_TRUE(AskedKinds.empty());
  EXPECT_EQ(DrawingChangedFlag, 0);
  ASSERT_EQ(StartDatei(path.c_str(), 0), 1);
  EXPECT_EQ(Live(), 6);

  // A library shown in place of the drawing is not written over the earlier file.
  const std::string library = folder_.File("lib.qvz");
  CopyFileA(path.c_str(), library.c_str(), FALSE);
  Answers.push_back({library});
  Command(CmdLibrary);
  EXPECT_STREQ(DocumentTitle, "lib");
  AskedKinds.clear();
  DrawBond(60.0f);
  Command(CmdSave);
  EXPECT_EQ(AskedKinds, std::vector<std::string>{"qvz"});   // cancelled: nothing written
  ASSERT_EQ(StartDatei(path.c_str(), 0), 1);
  EXPECT_EQ(Live(), 6);

  // Opened read-only: 966 and nothing written.
  Answers.push_back({path, 0, 0, 1});
  Command(CmdOpen);
  DrawBond(90.0f);
  const std::string before = TempFolder::Read(path);
  Command(CmdSave);
  ASSERT_EQ(UiFake.Boxes.size(), 1u);
  EXPECT_EQ(UiFake.Boxes[0].Text.substr(0, 24), "Speichern nicht möglich,");
  EXPECT_EQ(TempFolder::Read(path), before);
}

TEST_F(FileCommandTest, SettingsAreSavedAndLoadedByCommand) {
  const std::string ini = folder_.File("mine.ini");
  PrintParameters.Portrait = 1;
  PrintParamsChanged = 1;
  Answers.push_back({ini});
  Command(CmdSettingsSave);
  EXPECT_EQ(AskedKinds.back(), "ini");
  ASSERT_TRUE(TempFolder::Exists(ini));
  EXPECT_EQ(PrintParamsChanged, 0);
  PrintParameters.Portrait = 0;
  Answers.push_back({ini});
  Command(CmdSettingsLoad);
  EXPECT_EQ(PrintParameters.Portrait, 1);
  EXPECT_STREQ(FileKinds[KindSettings].Name, "mine.ini");
}

TEST_F(FileCommandTest, ARecentFileItemOpensWithoutADialog) {
  DrawBond();
  Answers.push_back({folder_.File("r.qvz")});
  Command(CmdSaveAs);
  Command(CmdNew);
  AskedKinds.clear();
  Command(CmdRecentFileFirst);
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);   // what the button posted
  BuffersLock();
  EXPECT_TRUE(AskedKinds.empty());
  EXPECT_EQ(Live(), 3);
  EXPECT_STREQ(DocumentTitle, "r");
  EXPECT_FALSE(RecentFilesPending());
}

TEST_F(FileCommandTest, DataHandedOverByAContainerReplaceTheDrawingAndArePlaced) {
  DrawBond();
  uint32_t size = 0;
  FDrawingWrite(StreamMemory, 0, 0, &size);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size + 16);
  ASSERT_TRUE(StreamBlockLock(block));
  ASSERT_EQ(FDrawingWrite(StreamMemory, 0, 1, &size), 1);
  StreamBlockUnlock();
  DrawBond(40.0f);
  OleNativeReceived = block;
  Command(CmdOleDataAdopt);
  EXPECT_EQ(Live(), 3);
  EXPECT_EQ(OleNativeReceived, nullptr);
  EXPECT_EQ(DrawingChangedFlag, 0);
  // The commands posted to the frame; the canvas's first paint in a process posts the start's
  // AutoChem command too, which is not this test's.
  auto posted = [this](MSG* m) {
    while (PeekMessageA(m, Frame, WM_COMMAND, WM_COMMAND, PM_REMOVE))
      if (LOWORD(m->wParam) != CmdAutoChemAtStart) return true;
    return false;
  };
  MSG m;
  ASSERT_TRUE(posted(&m));
  EXPECT_EQ(LOWORD(m.wParam), CmdPlaceNewObjects);
  // Nothing received (a second command for data already read): nothing happens.
  UiFake.Boxes.clear();
  Command(CmdOleDataAdopt);
  EXPECT_TRUE(UiFake.Boxes.empty());
  EXPECT_EQ(Live(), 3);
  EXPECT_FALSE(posted(&m));
}

TEST_F(FileCommandTest, PrintingFilesLeavesAnEmptyUntitledDrawing) {
  DrawBond();
  Answers.push_back({folder_.File("p.qvz")});
  Command(CmdSaveAs);
  Command(CmdPrintFiles);
  EXPECT_EQ(AskedKinds.back(), "kat");
  EXPECT_EQ(ObjectBuffer.Count, 0);
  EXPECT_STREQ(DocumentTitle, "");
}

TEST_F(FileCommandTest, SaveAsOfTheSelectionKeepsTheRestUnsaved) {
  DrawBond();
  DrawBond(40.0f);
  RecFlags(1) |= FlagSelected;
  RecFlags(2) |= FlagSelected;
  RecFlags(3) |= FlagSelected;
  Answers.push_back({folder_.File("part.qvz"), 0, 1});
  Command(CmdSaveAs);
  ASSERT_TRUE(TempFolder::Exists(folder_.File("part.qvz")));
  EXPECT_NE(DrawingChangedFlag, 0);
  // All selected: the file holds the whole drawing.
  Activate(nullptr, &CanvasView, 0, ActivateAll, 0);
  Answers.push_back({folder_.File("all.qvz"), 0, 1});
  Command(CmdSaveAs);
  EXPECT_EQ(DrawingChangedFlag, 0);
}

TEST_F(FileCommandTest, OpenReplacesOrInsertsAfterAskingForChanges) {
  DrawBond();
  const std::string path = folder_.File("one.qvz");
  Answers.push_back({path});
  Command(CmdSaveAs);
  ASSERT_EQ(GroupCreate() || true, true);

  // Inserting: the new objects come after the present ones, selected, the drawing changed.
  RecFlags(1) |= FlagSelected;
  Answers.push_back({path, 1});
  Command(CmdOpen);
  EXPECT_EQ(Live(), 6);
  EXPECT_EQ(ObjectStatistics.Selected, 3);
  EXPECT_TRUE(Rec(4).ObjectFlags & FlagSelected);
  EXPECT_FALSE(Rec(1).ObjectFlags & FlagSelected);
  EXPECT_NE(DrawingChangedFlag, 0);
  EXPECT_EQ(ToolState.ConstructionCheckpoint, 7);

  // Replacing a changed drawing: Cancel keeps it, No replaces it.
  UiFake.Answers = {IDCANCEL};
  Answers.push_back({path});
  Command(CmdOpen);
  EXPECT_EQ(Live(), 6);
  UiFake.Answers = {IDNO};
  Answers.push_back({path});
  Command(CmdOpen);
  EXPECT_EQ(Live(), 3);
  EXPECT_EQ(ObjectStatistics.Selected, 0);
  EXPECT_EQ(DrawingChangedFlag, 0);
  ASSERT_EQ(UiFake.Boxes.size(), 2u);
  EXPECT_EQ(UiFake.Boxes[1].Text, "Geänderte Zeichnung speichern:\none.qvz");
}

TEST_F(FileCommandTest, StoredParameterSetsAreAdoptedOnlyWhenAskedWhileReplacing) {
  GraphicParameters.LineWidth = 0.7f;
  DrawBond();
  const std::string path = folder_.File("w.qvz");
  Answers.push_back({path});
  Command(CmdSaveAs);
  struct Case { uint16_t Insert, Read; float Width; } cases[] = {{0, 0, 0.3f}, {1, 1, 0.3f}, {0, 1, 0.7f}};
  for (const Case& c : cases) {
    GraphicParameters.LineWidth = 0.3f;
    FDirtySet(0);
    Answers.push_back({path, c.Insert, 0, 0, c.Read});
    Command(CmdOpen);
    EXPECT_FLOAT_EQ(GraphicParameters.LineWidth, c.Width) << c.Insert << c.Read;
  }
}

TEST_F(FileCommandTest, TheTemplateViewKeepsTheDrawingAndGivesItBack) {
  DrawBond();
  const std::string tpl = folder_.File("tpl.qvz");
  Answers.push_back({tpl});
  Command(CmdSaveAs);
  DrawBond(40.0f);
  strcpy(Paths.TemplatePath, folder_.Path().c_str());
  strcpy(FileKinds[KindTemplate].Name, "tpl.qvz");
  Command(CmdTemplateDefault);
  EXPECT_EQ(ToolState.TemplateChooserMode, 1);
  EXPECT_EQ(Live(), 3);
  char item[40] = "";
  GetMenuStringA(GetMenu(Frame), CmdLibrary, item, sizeof item, MF_BYCOMMAND);
  EXPECT_STREQ(item, "&Template...");
  Command(CmdTemplateLeave);
  EXPECT_EQ(ToolState.TemplateChooserMode, 0);
  EXPECT_EQ(Live(), 6);
  GetMenuStringA(GetMenu(Frame), CmdLibrary, item, sizeof item, MF_BYCOMMAND);
  EXPECT_STREQ(item, "Bib&liothek...");

  // The chooser: a cancelled dialog changes nothing, a chosen file becomes the default template.
  Command(CmdTemplateChooser);
  EXPECT_EQ(TemplateFileChosen, 0);
  EXPECT_EQ(ToolState.TemplateChooserMode, 0);
  CopyFileA(tpl.c_str(), folder_.File("other.qvz").c_str(), FALSE);
  Answers.push_back({folder_.File("other.qvz")});
  Command(CmdTemplateChooser);
  EXPECT_STREQ(FileKinds[KindTemplate].Name, "other.qvz");
  EXPECT_EQ(ToolState.TemplateChooserMode, 1);
  EXPECT_EQ(Live(), 3);
  Command(CmdTemplateLeave);
  EXPECT_EQ(Live(), 6);
}

TEST_F(FileCommandTest, DropsReplaceFirstThenInsertAndPickTheReaderByEnding) {
  DrawBond();
  Answers.push_back({folder_.File("Test.qvz.qvz")});
  Command(CmdSaveAs);
  Command(CmdNew);
  UiFake.Answers = {IDNO};
  auto drop = [&](const std::string& path, int number) {
    strcpy(FileSelection.FullPath, path.c_str());
    Command(CmdDroppedFile, number);
  };
  // The first of three onto an empty drawing replaces it; the title is cut at its last period.
  drop(folder_.File("Test.qvz.qvz"), 0);
  EXPECT_EQ(Live(), 3);
  EXPECT_STREQ(DocumentTitle, "Test.qvz");
  drop(folder_.File("Test.qvz.qvz"), 1);
  drop(folder_.File("Test.qvz.qvz"), 2);
  EXPECT_EQ(Live(), 9);
  EXPECT_STREQ(DocumentTitle, "Test.qvz");
  // Each arrival is centred on the drop point (the atoms at x and x + 10 mm).
  const float x = ViewWorldX(&CanvasView, (float)DropPoint.x);
  EXPECT_NEAR(Rec(7).Atom.OriginX, x - 5.0f, 0.01f);
  EXPECT_NEAR(Rec(1).Atom.OriginX, x - 5.0f, 0.01f);

  // Minimised, nothing is moved.
  ShowWindow(Frame, SW_SHOWMINNOACTIVE);
  drop(folder_.File("Test.qvz.qvz"), 3);
  EXPECT_NEAR(Rec(10).Atom.OriginX, 10.0f, 0.01f);
  ShowWindow(Frame, SW_SHOWNOACTIVATE);

  // ".MOL" goes to the MDL MOLfile import (row 0) and is inserted, ".txt" is ignored.
  const std::string mol = folder_.Write("E.MOL",
      "ethane\r\n  test\r\n\r\n  2  1  0  0  0  0  0  0  0  0999 V2000\r\n"
      "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
      "    1.5000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
      "  1  2  1  0  0  0  0\r\nM  END\r\n");
  FileSelection.ImportFormat = 5;
  const int before = Live();
  drop(mol, 0);
  EXPECT_EQ(FileSelection.ImportFormat, 0);
  EXPECT_EQ(Live(), before + 3);
  EXPECT_STREQ(DocumentTitle, "Test.qvz");
  const int count = ObjectBuffer.Count;
  drop(folder_.File("x.txt"), 0);
  EXPECT_EQ(ObjectBuffer.Count, count);
}

TEST_F(FileCommandTest, HostileNamesGiveAMessageAndAnEmptyUntitledDrawing) {
  DrawBond();
  Answers.push_back({folder_.File("keep.qvz")});
  Command(CmdSaveAs);
  const std::string garbage = folder_.Write("garbage.qvz", "this is no drawing at all");
  const std::string truncated = folder_.Write("cut.qvz", TempFolder::Read(folder_.File("keep.qvz")).substr(0, 40));
  const std::string longer = folder_.Path() + "\\" + std::string(300, 'n') + ".qvz";
  for (const std::string& name : {longer, folder_.Path(), garbage, truncated}) {
    ASSERT_EQ(StartDatei(folder_.File("keep.qvz").c_str(), 0), 1);
    UiFake.Boxes.clear();
    EXPECT_EQ(StartDatei(name.c_str(), 0), 0) << name.substr(0, 60);
    EXPECT_EQ(ObjectBuffer.Count, 0);
    EXPECT_EQ(TextBuffer.Used, 0);
    EXPECT_NE(Caption().find("<unbenannt>"), std::string::npos) << Caption();
    EXPECT_EQ(DrawingFileHeld, 0);
    EXPECT_FALSE(UiFake.Boxes.empty()) << name.substr(0, 60);
  }
  // Dropped onto a drawing (an overlong name arrives empty): a message, the drawing as it was.
  for (const std::string& name : {std::string(), garbage}) {
    ASSERT_EQ(StartDatei(folder_.File("keep.qvz").c_str(), 0), 1);
    UiFake.Boxes.clear();
    strcpy(FileSelection.FullPath, name.c_str());
    Command(CmdDroppedFile, 0);
    EXPECT_EQ(Live(), 3);
    EXPECT_FALSE(UiFake.Boxes.empty());
  }
  // Dropped onto the empty drawing: a message and an empty untitled drawing.
  StartDatei(garbage.c_str(), 0);
  UiFake.Boxes.clear();
  strcpy(FileSelection.FullPath, garbage.c_str());
  Command(CmdDroppedFile, 0);
  EXPECT_EQ(ObjectBuffer.Count, 0);
  EXPECT_STREQ(DocumentTitle, "");
  EXPECT_FALSE(UiFake.Boxes.empty());
}

// Datei > Öffnen on a file that cannot be read: the reader's message, and the drawing that was
// open stays, with its name and its changed state; the next open works as ever.
TEST_F(FileCommandTest, OpeningAnUnreadableFileKeepsTheOpenDrawing) {
  DrawBond();
  const std::string keep = folder_.File("keep.qvz");
  Answers.push_back({keep});
  Command(CmdSaveAs);
  const std::string whole = TempFolder::Read(keep);
  const std::string truncated = folder_.Write("cut.qvz", whole.substr(0, whole.size() * 2 / 3));
  const std::string garbage = folder_.Write("garbage.qvz", "this is no drawing at all");
  DrawBond();   // changed since the save
  const int live = Live();
  for (const std::string& name : {truncated, garbage}) {
    UiFake.Boxes.clear();
    UiFake.Answers = {IDNO};   // not saved first
    Answers.push_back({name});
    Command(CmdOpen);
    EXPECT_FALSE(UiFake.Boxes.empty()) << name;
    EXPECT_EQ(Live(), live) << name;
    EXPECT_STREQ(DocumentTitle, "keep") << name;
    EXPECT_NE(DrawingChangedFlag, 0) << name;
    EXPECT_FALSE(SnapshotHasData(StreamUndo));
  }
  UiFake.Answers = {IDNO};
  Answers.push_back({keep});
  Command(CmdOpen);
  EXPECT_EQ(Live(), 3);
  EXPECT_EQ(DrawingChangedFlag, 0);
  // A drawing with labels opened from its file, deleted and brought back by undo; the unreadable
  // file is opened with its parameter sets taken over.
  const std::string labelled = folder_.Write("labelled.qvz", TempFolder::Read(QV_TEST_DATA "\\..\\..\\resources\\medium\\samples\\Chinolin.qvz"));
  const std::string labelled_text = TempFolder::Read(labelled);
  const std::string labelled_cut = folder_.Write("labelled_cut.qvz", labelled_text.substr(0, labelled_text.size() * 2 / 3));
  ASSERT_EQ(StartDatei(labelled.c_str(), 0), 1);
  const int labelled_live = Live();
  Command(CmdSelectAll);
  Command(CmdDelete);
  Command(CmdUndo);
  Command(CmdDeselectAll);
  ASSERT_EQ(Live(), labelled_live);
  UiFake.Boxes.clear();
  UiFake.Answers = {IDNO};
  Answers.push_back({labelled_cut, 0, 0, 0, 1});
  Command(CmdOpen);
  ASSERT_FALSE(UiFake.Boxes.empty());
  EXPECT_NE(UiFake.Boxes.back().Text.find("fehlerhaft"), std::string::npos) << UiFake.Boxes.back().Text;
  EXPECT_EQ(Live(), labelled_live);
  EXPECT_STREQ(DocumentTitle, "labelled");
}

TEST_F(FileCommandTest, SaveChangesQueryAsksOnlyForAChangedDrawingWithObjects) {
  EXPECT_EQ(SaveChangesQuery(Frame), 1);   // empty and unchanged
  FDirtySet(1);
  EXPECT_EQ(SaveChangesQuery(Frame), 1);   // changed, nothing live
  EXPECT_TRUE(UiFake.Boxes.empty());
  DrawBond();
  struct Case { int Button; const char* Path; int Result; bool Written; } cases[] = {
      {IDCANCEL, "", 0, false}, {IDNO, "", 1, false}, {IDYES, "", 0, false},
      {IDYES, "yes.qvz", 1, true}, {IDYES, "no-such-folder\\x.qvz", 0, false},
  };
  for (const Case& c : cases) {
    FDirtySet(1);
    strcpy(FileSelection.FullPath, "kept");
    UiFake.Answers = {c.Button};
    Answers.clear();
    if (c.Path[0]) Answers.push_back({folder_.File(c.Path)});
    else Answers.push_back({""});
    EXPECT_EQ(SaveChangesQuery(Frame), c.Result) << c.Button << c.Path;
    EXPECT_STREQ(FileSelection.FullPath, "kept");
    if (c.Written) {
      EXPECT_TRUE(TempFolder::Exists(folder_.File(c.Path)));
    }
  }
  EXPECT_EQ(UiFake.Boxes[0].Text, "Geänderte Zeichnung speichern:\n<unbenannt>");
  EXPECT_EQ(UiFake.Boxes[0].Style & MB_ICONMASK, (UINT)MB_ICONEXCLAMATION);
}

// The exit query run for real: the buttons of the set flags, each gone after its save.
TEST_F(FileCommandTest, ExitQueryShowsTheChangedKindsAndDropsEachAfterItsSave) {
  DrawBond();
  SymbolsChangedFlag = 1;
  HWND query = CreateDialogParamA(GetModuleHandleA(nullptr), "QUERYALL", Frame, QueryAllDlgProc, 0);
  ASSERT_NE(query, nullptr);
  auto shown = [&](int id) { return (GetWindowLongA(GetDlgItem(query, id), GWL_STYLE) & WS_VISIBLE) != 0; };
  EXPECT_TRUE(shown(QueryDrawingButton));
  EXPECT_FALSE(shown(QuerySettingsButton));
  EXPECT_TRUE(shown(QuerySymbolsButton));
  char caption[100];
  GetWindowTextA(query, caption, sizeof caption);
  EXPECT_STREQ(caption, "Qorvanta: Änderungen speichern");

  // A cancelled save dialog keeps the button; a written drawing takes it away.
  SendMessageA(query, WM_COMMAND, QueryDrawingButton, 0);
  EXPECT_TRUE(shown(QueryDrawingButton));
  Answers.push_back({folder_.File("q.qvz")});
  SendMessageA(query, WM_COMMAND, QueryDrawingButton, 0);
  EXPECT_FALSE(shown(QueryDrawingButton));
  EXPECT_STREQ(DocumentTitle, "q");

  PrintParamsChanged = 1;
  SendMessageA(query, WM_COMMAND, QueryDrawingButton, 0);   // the update shows the settings now
  EXPECT_TRUE(shown(QuerySettingsButton));
  Answers.push_back({folder_.File("s.ini")});
  SendMessageA(query, WM_COMMAND, QuerySettingsButton, 0);
  EXPECT_FALSE(shown(QuerySettingsButton));
  EXPECT_TRUE(TempFolder::Exists(folder_.File("s.ini")));

  // The symbols go into the symbol file the program holds.
  strcpy(FileKinds[KindSymbols].Name, "t.sym");
  strcpy(Paths.SymbolPath, folder_.Path().c_str());
  SendMessageA(query, WM_COMMAND, QuerySymbolsButton, 0);
  EXPECT_FALSE(shown(QuerySymbolsButton));
  EXPECT_TRUE(TempFolder::Exists(folder_.File("t.sym")));
  DestroyWindow(query);
}

}  // namespace

TEST_F(FileCommandTest, AMissingCommandLineFileIsReportedOnceAtStartUp) {
  AppStateRecord app = AppState;
  strcpy(app.DocumentName, folder_.File("fehlt.qvz").c_str());
  app.Embedded = 0;
  UiFake.Boxes.clear();
  EXPECT_EQ(FFileInit(&app), 1);
  EXPECT_EQ(UiFake.Boxes.size(), 1u);
  // The second open of start-up, after the window is shown, finds no name and stays silent.
  EXPECT_STREQ(app.DocumentName, "");
  EXPECT_EQ(app.DocumentLoaded, 0);
  EXPECT_EQ(StartDatei(app.DocumentName, 1), 0);
  EXPECT_EQ(UiFake.Boxes.size(), 1u);
  // Embedded, the same failure closes the program instead.
  strcpy(app.DocumentName, folder_.File("fehlt.qvz").c_str());
  app.Embedded = 1;
  EXPECT_EQ(FFileInit(&app), 0);
}

namespace {

// Drawings of versions 3 and 2 as the older programs saved them: magic, u16 header length and the
// 331-byte header block (comment at 76), keep-circle-arrows switch, a byte and three words not
// used, u16 label bytes and the labels, u16 object count and the objects (6-byte header, then the
// payload: text and atom with their old font codes, line 30 bytes).
std::string OldDrawing(char version) {
  std::string s = std::string("#!") + version + "x" + std::string(1, '\0');
  auto u8 = [&](int v) { s += (char)v; };
  auto u16 = [&](int v) { u8(v & 255); u8(v >> 8); };
  auto f32 = [&](float v) { s.append((const char*)&v, 4); };
  std::string header(331, '\0');
  header.replace(76, 9, "alt, aber");
  u16(331);
  s += header;
  u8(1); u8(0); u16(0); u16(0); u16(0);
  u16(4);
  s.append("O\0C\0", 4);
  u16(4);
  auto placement = [&](float x, float y) { f32(1); f32(0); f32(0); f32(1); f32(x); f32(y); };
  u8(12); u8(0); u16(25); u8(0); u8(0);            // atom O, old code 39 (Arial italic, narrow)
  placement(10, 30); u16(0); u8(39); u8(39); u8(1); u8(0); u8(60); u8(100);
  u8(12); u8(0); u16(25); u8(0); u8(0);            // atom C, old code 21 (Arial)
  placement(30, 30); u16(2); u8(21); u8(21); u8(1); u8(0); u8(60); u8(100);
  u8(11); u8(0); u16(25); u8(0); u8(0);            // double bond between them
  u16(1); u16(2); u8(2); f32(0); f32(0);
  u8(1); u8(0); u16(25); u8(0); u8(0);             // a line
  placement(5, 5); f32(20); u16(0);
  return s;
}

}  // namespace

TEST_F(FileCommandTest, DrawingsOfVersions3And2OpenWithTheirObjectsAndFonts) {
  for (char version : {'3', '2'}) {
    SCOPED_TRACE(version);
    const std::string path = folder_.File(std::string("alt") + version + ".qvz");
    const std::string bytes = OldDrawing(version);
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(f, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
    CloseHandle(f);
    FDirtySet(0);
    Answers.push_back({path});
    Command(CmdOpen);
    for (const auto& b : UiFake.Boxes) ADD_FAILURE() << b.Text;
    ASSERT_EQ(Live(), 4);
    EXPECT_EQ(ObjectStatistics.Bonds, 1);
    FontFaceRecord face = {};
    ASSERT_EQ(Rec(1).Type, ObjAtom);
    ASSERT_TRUE(FontTableGet(Rec(1).Atom.FontIndex1, &face));
    EXPECT_STREQ(face.FaceName, "Arial");
    EXPECT_EQ(Rec(1).Atom.Italic1, 1);
    EXPECT_EQ(Rec(3).Bond.Atom1, 1);
    EXPECT_EQ(Rec(3).Bond.Atom2, 2);
    char comment[32];
    CommentBufferGet(comment, sizeof comment);
    EXPECT_STREQ(comment, "alt, aber");
    // Version 2 comes from the generation whose y axis pointed up.
    const float y = version == '2' ? CanvasView.ClientHeightMm - 30 : 30;
    EXPECT_FLOAT_EQ(Rec(1).Atom.OriginY, y);
    EXPECT_NEAR(Rec(1).Matrix[0], 0.82f, 1e-6);
  }
}

TEST_F(FileCommandTest, TheMenusMetafileExportDrawsTheDrawing) {
  DrawBond();
  Answers.push_back({folder_.File("benzol.wmf")});
  FileSelection.ExportFormat = 0;
  Command(CmdExport);
  const std::string bytes = TempFolder::Read(folder_.File("benzol.wmf"));
  ASSERT_GT(bytes.size(), 22u);
  int16_t box[4];
  memcpy(box, bytes.data() + 6, sizeof box);
  EXPECT_GT(box[2] - box[0], 0);
  EXPECT_GT(box[3] - box[1], 0);
}

namespace {

const std::string SampleFolder = QV_TEST_DATA "\\..\\..\\resources\\medium\\samples\\";

// One press with the bond tool a little to the right of the drawing's rightmost atom, then
// Escape: the first thing a user may try on a drawing just opened.
void PressBesideAndEscape(HWND frame) {
  AppActive = 1;   // the canvas takes presses only in the active program
  ToolState.CurrentTool = 11;
  float right = -1e9f, y_mm = 0;
  for (int i = 1; i <= ObjectBuffer.Count; ++i)
    if (Rec(i).Type == ObjAtom && Rec(i).Atom.OriginX > right) {
      right = Rec(i).Atom.OriginX;
      y_mm = Rec(i).Atom.OriginY;
    }
  const int x = ViewDeviceX(&CanvasView, right + 8.0f), y = ViewDeviceY(&CanvasView, y_mm);
  SendMessageA(ShellWindows.Canvas, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  SendMessageA(ShellWindows.Canvas, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  SendMessageA(frame, WM_KEYDOWN, VK_ESCAPE, 0);
  SendMessageA(frame, WM_KEYUP, VK_ESCAPE, 0xC0000000);
  SendMessageA(ShellWindows.Canvas, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  AppActive = 0;
  BuffersLock();
}

// The records with the slot after the last, and the labels, as bytes.
struct DrawingBytes {
  std::vector<ObjectRecord> Records;
  std::string Labels;
  static DrawingBytes Now() {
    return {std::vector<ObjectRecord>(&Rec(0), &Rec(ObjectBuffer.Count + 2)), std::string(TextBuffer.Text, TextBuffer.Used)};
  }
  // The first record (or -1 the labels) that differs; 0 when all are the same.
  int FirstDifference(const DrawingBytes& other) const {
    if (Records.size() != other.Records.size()) return (int)std::min(Records.size(), other.Records.size());
    for (size_t i = 0; i < Records.size(); ++i)
      if (memcmp(&Records[i], &other.Records[i], sizeof(ObjectRecord)) != 0) return (int)i;
    return Labels == other.Labels ? 0 : -1;
  }
};

// Datei > Öffnen of a damaged drawing after the medium's Benzol: the message, and Benzol comes back
// so whole that the canvas treats it as after a fresh open: a press beside the ring and Escape
// leave every record and label as they leave them after a fresh open, and the changed state too.
TEST_F(FileCommandTest, AFailedOpenGivesBackTheDrawingAsAFreshOpenLeavesIt) {
  const std::string benzol = folder_.Write("Benzol.qvz", TempFolder::Read(SampleFolder + "Benzol.qvz"));
  const std::string truncated = folder_.Write("trunc.qvz", TempFolder::Read(SampleFolder + "Chinolin.qvz").substr(0, 700));
  const std::string text = folder_.Write("text.qvz", "Dies ist keine Zeichnung.\r\nNur Text.\r\n");
  Answers.push_back({benzol});
  Command(CmdOpen);
  ASSERT_EQ(Live(), 13);   // six atoms, six bonds, the aromatic circle
  PressBesideAndEscape(Frame);
  const DrawingBytes fresh = DrawingBytes::Now();
  const uint16_t fresh_changed = DrawingChangedFlag;
  for (const std::string& bad : {truncated, text}) {
    SCOPED_TRACE(bad);
    Answers.push_back({benzol});
    Command(CmdOpen);
    UiFake.Boxes.clear();
    Answers.push_back({bad});
    Command(CmdOpen);
    ASSERT_EQ(UiFake.Boxes.size(), 1u);
    EXPECT_NE(UiFake.Boxes[0].Text.find("fehlerhaft"), std::string::npos) << UiFake.Boxes[0].Text;
    EXPECT_STREQ(DocumentTitle, "Benzol");
    EXPECT_NE(Caption().find("Benzol"), std::string::npos);
    PressBesideAndEscape(Frame);
    EXPECT_EQ(DrawingBytes::Now().FirstDifference(fresh), 0);
    EXPECT_EQ(DrawingChangedFlag, fresh_changed);
    // And Save writes Benzol back as it came.
    AskedKinds.clear();
    Command(CmdSave);
    EXPECT_TRUE(AskedKinds.empty());
    ASSERT_EQ(StartDatei(benzol.c_str(), 0), 1);
    EXPECT_EQ(Live(), 13);
  }
}


// The face names of a drawing file's face section ("/f/", u16 count, 33-byte records).
std::vector<std::string> FacesListed(const std::string& bytes) {
  std::vector<std::string> names;
  const size_t at = bytes.find("/f/", 5);
  if (at == std::string::npos || at + 5 > bytes.size()) return names;
  const size_t count = (uint8_t)bytes[at + 3] | (uint8_t)bytes[at + 4] << 8;
  for (size_t i = 0, p = at + 5; i < count && p + 33 <= bytes.size(); ++i, p += 33)
    names.push_back(std::string(bytes.c_str() + p + 1, strnlen(bytes.c_str() + p + 1, 32)));
  return names;
}

// A drawing that lists the faces Arial, Chemistry and Courier New and then a text whose label
// offset lies past its label block, opened (�ffnen) over the medium's unchanged Benzol and pasted
// into it from the clipboard: one message each, Benzol stays, and Speichern writes it with the
// faces it had, without Courier New.
TEST_F(FileCommandTest, AFailedOpenOrPasteLeavesTheFaceTableAsItWas) {
  std::string damaged("#!6x\0/f/\x03\0", 10);
  for (const char* name : {"Arial", "Chemistry", "Courier New"}) {
    char face[33] = {};
    strcpy(face + 1, name);
    damaged.append(face, sizeof face);
  }
  damaged.append("/t/\x06\0Probe\0", 11);
  std::string text(ObjectHeaderBytes + PayloadBytes(ObjText, 6), '\0');
  text[0] = (char)ObjText;
  text[ObjectHeaderBytes + 24] = 6;   // the label offset, just past the block
  text[ObjectHeaderBytes + 26] = 2;   // Courier New
  damaged.append(std::string("/g/\x01\0", 5) + text + "/e/");
  const std::string bad = folder_.Write("kaputt.qvz", damaged);
  // The faces alone, without an object: nothing to paste.
  const std::string faces_only = damaged.substr(0, damaged.find("/t/")) + "/e/";
  const std::string benzol = folder_.Write("Benzol.qvz", TempFolder::Read(SampleFolder + "Benzol.qvz"));
  auto paste = [&](const std::string& bytes) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    SetClipboardData(AppState.ClipFormat, block);
    CloseClipboard();
    Command(CmdPaste);
  };
  struct Case {
    const char* Name;
    std::function<void()> Run;
    const char* Message;   // a part of the one message
  } cases[] = {
      {"\xd6" "ffnen", [&] {
         Answers.push_back({bad});
         Command(CmdOpen);
       }, "fehlerhaft"},
      {"Einf\xfcgen", [&] { paste(damaged); }, "fehlerhaft"},
      {"Einf\xfcgen of the faces alone", [&] { paste(faces_only); }, "keine Zeichnung"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Benzol as opened: its faces as Speichern lists them.
    Answers.push_back({benzol});
    Command(CmdOpen);
    ASSERT_EQ(Live(), 13);
    Command(CmdSave);
    const std::vector<std::string> faces = FacesListed(TempFolder::Read(benzol));
    ASSERT_FALSE(faces.empty());
    ASSERT_EQ(std::count(faces.begin(), faces.end(), "Courier New"), 0);
    const DrawingBytes before = DrawingBytes::Now();
    UiFake.Boxes.clear();
    c.Run();
    ASSERT_EQ(UiFake.Boxes.size(), 1u);
    EXPECT_NE(UiFake.Boxes[0].Text.find(c.Message), std::string::npos) << UiFake.Boxes[0].Text;
    EXPECT_EQ(DrawingBytes::Now().FirstDifference(before), 0);
    AskedKinds.clear();
    Command(CmdSave);
    EXPECT_TRUE(AskedKinds.empty());
    EXPECT_EQ(FacesListed(TempFolder::Read(benzol)), faces);
  }
}

// Datei > Importieren with "Einfügen" off, of a file the reader refuses, and the clipboard import
// of an empty clipboard: the reader's message, and the drawing with its objects, name, caption and
// changed state as before; only a good import replaces it and names the caption.
TEST_F(FileCommandTest, AReplacingImportThatFailsKeepsTheDrawing) {
  const std::string benzol = folder_.Write("Benzol.qvz", TempFolder::Read(SampleFolder + "Benzol.qvz"));
  Answers.push_back({benzol});
  Command(CmdOpen);
  DrawBond(80.0f);   // unsaved work
  const DrawingBytes before = DrawingBytes::Now();
  const std::string caption = Caption();
  const std::string binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe\0\x01", 20);
  struct Case { const char* Name; std::string Text; int Format; } cases[] = {
      {"plot.hpg", "Qorvanta 1.0", 2},
      {"cut.hpg", "IN;PD400,0;LBabc", 2},
      {"bild.mol", binary, 0},
      {"leer.mol", "", 0},
      {"zeichnung.mol", TempFolder::Read(benzol), 0},
      {"clipboard", "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const bool clipboard = std::string(c.Name) == "clipboard";
    if (clipboard) {
      ASSERT_TRUE(OpenClipboard(nullptr));
      EmptyClipboard();
      CloseClipboard();
    }
    UiFake.Boxes.clear();
    UiFake.Answers = {IDNO};   // not saved first
    FileSelection.ImportFormat = c.Format;
    Answers.push_back({folder_.Write(c.Name, c.Text), 0, 0, 0, 0, (uint16_t)(clipboard ? 1 : 0)});
    Command(CmdImport);
    FileSelection.ClipboardImport = 0;
    ASSERT_EQ(UiFake.Boxes.size(), 2u);   // the save question, then the reader's message
    EXPECT_EQ(DrawingBytes::Now().FirstDifference(before), 0);
    EXPECT_STREQ(DocumentTitle, "Benzol");
    EXPECT_EQ(Caption(), caption);
    EXPECT_EQ(DrawingChangedFlag, 2);
  }
  UiFake.Answers = {IDNO};
  FileSelection.ImportFormat = 2;
  Answers.push_back({folder_.Write("gut.hpg", "IN;PD400,0,400,400;")});
  Command(CmdImport);
  EXPECT_EQ(Live(), 2);
  EXPECT_STREQ(DocumentTitle, "gut");
  EXPECT_NE(Caption().find("gut"), std::string::npos);
}

// A file that is no molecule dropped on an unchanged drawing: the reader's message (for a plot of
// unknown commands, which holds nothing, that it held nothing to import), and the drawing stays
// unchanged with its selection, so that closing asks nothing.
TEST_F(FileCommandTest, AFailedDropLeavesAnUnchangedDrawingUnchanged) {
  const std::string benzol = folder_.Write("Benzol.qvz", TempFolder::Read(SampleFolder + "Benzol.qvz"));
  ASSERT_EQ(StartDatei(benzol.c_str(), 0), 1);
  RecFlags(1) |= FlagSelected;
  const DrawingBytes before = DrawingBytes::Now();
  for (const std::string& name : {std::string("notiz.mol"), std::string("notiz.ml2"), std::string("notiz.hin"), std::string("plot.hpg"),
                                 std::string("kaputt.qvz")}) {
    SCOPED_TRACE(name);
    UiFake.Boxes.clear();
    FilesDrop(Frame, {folder_.Write(name, "Nur eine Notiz, kein Molekül.\r\n")}, {300, 200});
    BuffersLock();
    EXPECT_EQ(UiFake.Boxes.size(), 1u);
    EXPECT_EQ(DrawingBytes::Now().FirstDifference(before), 0);
    EXPECT_EQ(DrawingChangedFlag, 0);
    EXPECT_STREQ(DocumentTitle, "Benzol");
  }
  UiFake.Dialogs.clear();
  SendMessageA(Frame, WM_CLOSE, 0, 0);
  EXPECT_TRUE(UiFake.Dialogs.empty());
  EXPECT_FALSE(IsWindow(Frame));
}

// Save while a template is shown, by the shortcut bar's button, never writes the user's drawing
// file: it asks for a name for what is shown; Shift+F12 does nothing, as its greyed item. Leaving the view gives the drawing
// back with its unsaved changes, so that New asks about it; inside the view New and Open by key are
// refused and closing the program asks about the user's drawing.
TEST_F(FileCommandTest, TheTemplateViewNeverSavesOverTheDrawingNorForgetsItsChanges) {
  DrawBond();
  const std::string mine = folder_.File("mine.qvz");
  Answers.push_back({mine});
  Command(CmdSaveAs);
  DrawBond(40.0f);   // unsaved work
  const std::string saved = TempFolder::Read(mine);
  // Painted, as the user sees it: the bonds' drawn geometry is part of their records.
  auto painted = [] {
    RedrawWindow(ShellWindows.Canvas, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    BuffersLock();
    return DrawingBytes::Now();
  };
  const DrawingBytes before = painted();
  folder_.Write("vorlage.qvz", TempFolder::Read(SampleFolder + "Chinolin.qvz"));
  strcpy(Paths.TemplatePath, folder_.Path().c_str());
  strcpy(FileKinds[KindTemplate].Name, "vorlage.qvz");
  auto show = [&] {
    Command(CmdTemplateDefault);
    ASSERT_EQ(ToolState.TemplateChooserMode, 1);
  };
  show();
  AskedKinds.clear();
  ButtonClickSend(ShortcutSave);   // cancelled: nothing written
  BuffersLock();
  EXPECT_EQ(AskedKinds, std::vector<std::string>{"qvz"});
  const std::string copy = folder_.File("kopie.qvz");
  UiFakeKey(VK_SHIFT, true);
  SendMessageA(Frame, WM_KEYDOWN, VK_F12, 0);
  UiFakeKey(VK_SHIFT, false);
  BuffersLock();
  EXPECT_EQ(AskedKinds, std::vector<std::string>{"qvz"});
  Answers.push_back({copy});
  ButtonClickSend(ShortcutSave);
  BuffersLock();
  EXPECT_EQ(TempFolder::Read(mine), saved);
  EXPECT_TRUE(TempFolder::Exists(copy));
  // New and Open by key are refused while the template is shown.
  AskedKinds.clear();
  UiFake.Boxes.clear();
  Command(CmdNew);
  UiFakeKey(VK_CONTROL, true);
  SendMessageA(Frame, WM_KEYDOWN, VK_F12, 0);
  UiFakeKey(VK_CONTROL, false);
  BuffersLock();
  EXPECT_TRUE(AskedKinds.empty());
  EXPECT_TRUE(UiFake.Boxes.empty());
  EXPECT_EQ(ToolState.TemplateChooserMode, 1);

  Command(CmdTemplateLeave);
  EXPECT_EQ(painted().FirstDifference(before), 0);
  EXPECT_EQ(DrawingChangedFlag, 2);
  EXPECT_STREQ(DocumentTitle, "mine");
  UiFake.Answers = {IDCANCEL};
  Command(CmdNew);
  ASSERT_EQ(UiFake.Boxes.size(), 1u);
  EXPECT_EQ(UiFake.Boxes[0].Text, "Geänderte Zeichnung speichern:\nmine.qvz");
  EXPECT_EQ(Live(), 6);
  // Save after the visit writes the user's drawing into its own file.
  AskedKinds.clear();
  Command(CmdSave);
  EXPECT_TRUE(AskedKinds.empty());
  EXPECT_NE(TempFolder::Read(mine), saved);

  // Closing while the template is shown: the exit query offers the user's unsaved drawing.
  DrawBond(70.0f);
  show();
  UiFake.Dialogs.clear();
  UiFake.DialogResults = {0};   // "Zurück zu Qorvanta"
  SendMessageA(Frame, WM_CLOSE, 0, 0);
  BuffersLock();
  ASSERT_EQ(UiFake.Dialogs.size(), 1u);
  EXPECT_EQ(UiFake.Dialogs[0], "QUERYALL");
  EXPECT_EQ(ToolState.TemplateChooserMode, 0);
  EXPECT_EQ(Live(), 9);
  EXPECT_EQ(DrawingChangedFlag, 2);
}

// The types and labels of the live records, in order: what a drawing that comes back must have.
std::vector<std::string> LiveLabels() {
  std::vector<std::string> labels;
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& r = Rec(i);
    if (IsLive(r)) labels.push_back(std::to_string(r.Type) + (IsLabelled(r) ? ":" + std::string(RecLabel(r)) : ""));
  }
  return labels;
}

// Datei > Importieren with "Einfügen" off of a TEST description whose texts overfill the text
// buffer: 301 texts of 200 characters, then 5,600 texts "N", which find it full and stay empty
// with one message. The drawing the program then holds is saved by Speichern, copied by Kopieren,
// kept through the template view and for Rückgängig, and every way back (undo, leaving the view,
// Öffnen of the saved file, Einfügen of the copy) gives the same records and labels.
TEST_F(FileCommandTest, ADrawingOverTheFullTextBufferIsSavedCopiedAndKeptWhole) {
  std::string text;
  for (int i = 0; i < 301; ++i)
    text += "TEXT " + std::to_string(i % 30) + " " + std::to_string(i / 30) + " \"" + std::string(200, (char)('a' + i % 26)) +
            "\";\r\n";
  for (int i = 0; i < 5600; ++i) text += "TEXT " + std::to_string(i % 80) + " " + std::to_string(20 + i / 80) + " \"N\";\r\n";
  FileSelection.ImportFormat = ImportRowForExtension("tst");
  Answers.push_back({folder_.Write("voll.tst", text)});
  Command(CmdImport);
  ASSERT_EQ(UiFake.Boxes.size(), 1u);
  EXPECT_EQ(UiFake.Boxes[0].Text, "Kein Platz im Textpuffer!");
  ASSERT_EQ(Live(), 5901);
  const std::vector<std::string> held = LiveLabels();
  EXPECT_EQ(held[0], "4:" + std::string(200, 'a'));
  EXPECT_EQ(held[5900], "4:");

  UiFake.Boxes.clear();
  const std::string saved = folder_.File("voll.qvz");
  Answers.push_back({saved});
  Command(CmdSave);
  EXPECT_TRUE(UiFake.Boxes.empty()) << UiFake.Boxes[0].Text;
  ASSERT_TRUE(TempFolder::Exists(saved));
  EXPECT_EQ(DrawingChangedFlag, 0);
  // The copy's picture is wider than a metafile takes: the question, answered yes.
  UiFake.Answers = {IDYES};
  Command(CmdSelectAll);
  Command(CmdCopy);
  ASSERT_EQ(UiFake.Boxes.size(), 1u);
  EXPECT_EQ(UiFake.Boxes[0].Text.substr(0, 13), "Ausmaße der Z");
  UiFake.Boxes.clear();

  // Through the template view's slot and back.
  folder_.Write("vorlage.qvz", TempFolder::Read(SampleFolder + "Chinolin.qvz"));
  strcpy(Paths.TemplatePath, folder_.Path().c_str());
  strcpy(FileKinds[KindTemplate].Name, "vorlage.qvz");
  Command(CmdTemplateDefault);
  ASSERT_EQ(ToolState.TemplateChooserMode, 1);
  Command(CmdTemplateLeave);
  EXPECT_EQ(LiveLabels(), held);
  // Through the undo slot: everything deleted, then Rückgängig.
  Command(CmdSelectAll);
  Command(CmdDelete);
  ASSERT_EQ(Live(), 0);
  Command(CmdUndo);
  EXPECT_EQ(LiveLabels(), held);
  // The saved file, opened (the drawing brought back by undo not saved first).
  EXPECT_TRUE(UiFake.Boxes.empty()) << UiFake.Boxes[0].Text;
  UiFake.Answers = {IDNO};
  Answers.push_back({saved});
  Command(CmdOpen);
  EXPECT_EQ(LiveLabels(), held);
  ASSERT_EQ(UiFake.Boxes.size(), 1u);
  EXPECT_EQ(UiFake.Boxes[0].Text.substr(0, 20), "Geänderte Zeichnung ");
  UiFake.Boxes.clear();
  // The copy, pasted into a new drawing.
  Command(CmdNew);
  ASSERT_EQ(ObjectBuffer.Count, 0);
  Command(CmdPaste);
  EXPECT_EQ(LiveLabels(), held);
  EXPECT_TRUE(UiFake.Boxes.empty()) << UiFake.Boxes[0].Text;
}

// What the open and import dialogs find of the AutoChem compass while they ask.
struct CompassSeen {
  HWND Window = nullptr, Owner = nullptr;
  bool Shown = false, Enabled = true;
};
CompassSeen CompassWhileAsking;
int CompassLookAndCancel(int, const char*) {
  HWND c = ShellWindows.Compass;
  CompassWhileAsking = {c, FileDialogRecord.hwndOwner, c && IsWindowVisible(c) != 0, c && IsWindowEnabled(c) != 0};
  return 0;
}

// The open and import dialogs keep the compass where it is, out of use while they ask, and leave
// the AutoChem modes as the user set them (AutoWinkel alone stays AutoWinkel alone); asked while
// the compass is the active window, they belong to the main window all the same.
TEST_F(FileCommandTest, OpenAndImportKeepTheCompassAndTheAutoChemModes) {
  MSG m;
  auto posted = [&m] {
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    BuffersLock();
  };
  posted();   // the start's AutoChem
  if (!ShellWindows.Compass) Command(CmdAutoChem);
  ASSERT_NE(ShellWindows.Compass, nullptr);
  for (bool distance_off : {false, true}) {
    if (distance_off) Command(CmdAutoDistance);
    const uint16_t modes = ToolState.AutoChemFlags;
    ASSERT_EQ(modes, distance_off ? 2 : 3);
    for (uint16_t command : {CmdOpen, CmdImport}) {
      SCOPED_TRACE(testing::Message() << "command " << command << ", modes " << modes);
      HWND compass = ShellWindows.Compass;
      FileDialogAnswer = CompassLookAndCancel;
      CompassWhileAsking = {};
      SetActiveWindow(compass);
      Command(command);
      posted();
      EXPECT_EQ(CompassWhileAsking.Window, compass);
      EXPECT_EQ(CompassWhileAsking.Owner, Frame);
      EXPECT_TRUE(CompassWhileAsking.Shown);
      EXPECT_FALSE(CompassWhileAsking.Enabled);
      EXPECT_EQ(ShellWindows.Compass, compass);
      EXPECT_TRUE(IsWindowEnabled(compass));
      EXPECT_EQ(ToolState.AutoChemFlags, modes);
    }
  }
  Command(CmdAutoChem);
}

// A drawing going back in depth, opened: its bonds are drawn in the shades of their depth. The
// template view, an open and an import that fail hand it back with the depth range the canvas
// knew, so that it is drawn again in the same shades, pixel for pixel.
TEST_F(FileCommandTest, ADrawingHandedBackKeepsTheShadesOfItsDepth) {
  SplashCountdown = 0;   // the canvas draws the drawing, not the splash
  AppActive = 1;         // which it does in the active program
  int previous = MolAtom(20.0f, 20.0f);
  for (int k = 1; k <= 4; ++k) {
    const int atom = MolAtom(20.0f + 15 * k, k % 2 ? 30.0f : 20.0f, "", -20.0f * k);
    MolBond(previous, atom);
    previous = atom;
  }
  const std::string deep = folder_.File("tief.qvz");
  Answers.push_back({deep});
  Command(CmdSaveAs);
  Answers.push_back({deep});
  Command(CmdOpen);
  RECT client;
  GetClientRect(ShellWindows.Canvas, &client);
  TestDib opened(client.right, client.bottom);
  CanvasShot(&opened);
  const COLORREF background = opened.Pixel(1, 1);
  int ink = 0, other_shades = 0;
  for (int y = 0; y < opened.Height; ++y)
    for (int x = 0; x < opened.Width; ++x) {
      const COLORREF c = opened.Pixel(x, y);
      ink += c != background;
      other_shades += c != background && c != RealizedColors.GraphicsShades.Colors[0];
    }
  ASSERT_GT(ink, 100);
  ASSERT_GT(other_shades, 20) << "the far bonds in lighter shades";
  strcpy(Paths.TemplatePath, folder_.Path().c_str());
  folder_.Write("flach.qvz", TempFolder::Read(SampleFolder + "Benzol.qvz"));
  strcpy(FileKinds[KindTemplate].Name, "flach.qvz");
  struct Case {
    const char* What;
    std::function<void()> HandBack;
  } cases[] = {
      {"template view", [&] {
         Command(CmdTemplateDefault);
         ASSERT_EQ(ToolState.TemplateChooserMode, 1);
         Command(CmdTemplateLeave);
       }},
      {"failed open", [&] {
         Answers.push_back({folder_.Write("kaputt.qvz", "keine Zeichnung")});
         Command(CmdOpen);
       }},
      {"failed import", [&] {
         FileSelection.ImportFormat = 2;
         Answers.push_back({folder_.Write("leer.hpg", "Qorvanta 1.0")});
         Command(CmdImport);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    UiFake.Boxes.clear();
    c.HandBack();
    EXPECT_STREQ(DocumentTitle, "tief");
    TestDib back(client.right, client.bottom);
    CanvasShot(&back);
    const int differ = back.Differing(opened);
    EXPECT_EQ(differ, 0);
    if (differ) back.SaveBmp(ArtefactPath(std::string("handed_back_") + c.What + ".bmp"));
  }
}

// Einstellungen laden of settings with another canvas colour while the zoom box waits for its
// corner: the canvas shows the new colour at once, pixel for pixel as a fresh repaint shows it, and
// the zoom box has ended with its button.
TEST_F(FileCommandTest, LoadedScreenColoursShowAtOnceAndEndTheModes) {
  SplashCountdown = 0;
  AppActive = 1;
  const COLORREF blue = RGB(40, 90, 150), white = RGB(255, 255, 255);
  DrawBond();
  ColorParameters.DrawBackground = blue;
  const std::string ini = folder_.File("blau.ini");
  Answers.push_back({ini});
  Command(CmdSettingsSave);
  ColorParameters.DrawBackground = white;
  ScreenColorsRealize(ShellGdiObjects.CanvasDC);
  ResourcesUpdate(ResourcesRecreate, ResourceBrushes | ResourcePens);
  HWND canvas = ShellWindows.Canvas;
  RECT client;
  GetClientRect(canvas, &client);
  InvalidateRect(canvas, nullptr, TRUE);
  TestDib before(client.right, client.bottom);
  CanvasShot(&before);
  ASSERT_GT(before.Count(white), before.Width * before.Height / 2);
  ShortcutClick(ShortcutZoomBox);
  ASSERT_EQ(ToolState.ZoomBoxMode, 1);

  Answers.push_back({ini});
  Command(CmdSettingsLoad);
  TestDib loaded(client.right, client.bottom), fresh(client.right, client.bottom);
  CanvasShot(&loaded);
  RegionBitsValidTo = 0;
  InvalidateRect(canvas, nullptr, TRUE);
  CanvasShot(&fresh);
  EXPECT_GT(loaded.Count(blue), loaded.Width * loaded.Height / 2);
  EXPECT_EQ(loaded.Differing(fresh), 0);
  EXPECT_EQ(ToolState.ZoomBoxMode, 0);
  EXPECT_EQ(OwnButtonState(OwnButtonHandles.Shortcut[ShortcutZoomBox]), ButtonReleased);
}

// Einstellungen laden with grid 1 shown, of settings whose grid 1 is hexagonal: the loaded grid
// shows at once, as a fresh repaint shows it, with its type's button pressed and the button of
// the type shown before released; the same when the option page chose the grid group alone.
TEST_F(FileCommandTest, LoadedGridSettingsShowTheLoadedGrid) {
  SplashCountdown = 0;
  AppActive = 1;
  DrawBond();
  ShortcutClick(ShortcutGrid1);   // the bar's button shows grid 1
  ASSERT_EQ(ToolState.GridShown, 1);
  Command(CmdGridHexEdge);
  const std::string ini = folder_.File("wabe.ini");
  Answers.push_back({ini});
  Command(CmdSettingsSave);
  HWND canvas = ShellWindows.Canvas;
  RECT client;
  GetClientRect(canvas, &client);
  auto button = [](int n) { return OwnButtonState(OwnButtonHandles.Shortcut[n]); };
  for (uint8_t groups : {(uint8_t)0, (uint8_t)ParamGroupGrid}) {
    SCOPED_TRACE(testing::Message() << "groups " << (int)groups);
    Command(CmdGridOrthogonal);
    ASSERT_EQ(ToolState.GridShown, 1);
    ASSERT_EQ(GridParameters.Typ[0], 0);
    ASSERT_EQ(button(ShortcutGridSquare), ButtonPressed);
    Answers.push_back({ini, 0, 0, 0, 0, 0, groups});
    Command(CmdSettingsLoad);
    EXPECT_EQ(GridParameters.Typ[0], 1);
    TestDib loaded(client.right, client.bottom), fresh(client.right, client.bottom);
    CanvasShot(&loaded);
    RegionBitsValidTo = 0;
    InvalidateRect(canvas, nullptr, TRUE);
    CanvasShot(&fresh);
    EXPECT_EQ(loaded.Differing(fresh), 0);
    EXPECT_EQ(button(ShortcutGridHexLying), ButtonPressed);
    EXPECT_EQ(button(ShortcutGridSquare), ButtonReleased);
  }
}

// Datei > Neu on a drawing scrolled away from the page's corner: the canvas shows the empty page at
// once, from its corner, as a fresh repaint shows it.
TEST_F(FileCommandTest, NewShowsTheEmptyPageFromItsCorner) {
  SplashCountdown = 0;
  AppActive = 1;
  DrawBond();
  HWND canvas = ShellWindows.Canvas;
  RECT client;
  GetClientRect(canvas, &client);
  BuffersUnlock();
  SendMessageA(canvas, WM_HSCROLL, SB_LINEDOWN, 0);
  SendMessageA(canvas, WM_VSCROLL, SB_LINEDOWN, 0);
  BuffersLock();
  ASSERT_NE(CanvasView.ViewOriginX, 0.0f);
  ASSERT_NE(CanvasView.ViewOriginY, 0.0f);
  InvalidateRect(canvas, nullptr, TRUE);
  TestDib drawn(client.right, client.bottom);
  CanvasShot(&drawn);
  UiFake.Answers = {IDNO};   // not saved first
  Command(CmdNew);
  EXPECT_EQ(Live(), 0);
  EXPECT_EQ(CanvasView.ViewOriginX, 0.0f);
  EXPECT_EQ(CanvasView.ViewOriginY, 0.0f);
  TestDib shown(client.right, client.bottom), fresh(client.right, client.bottom);
  CanvasShot(&shown);
  RegionBitsValidTo = 0;
  InvalidateRect(canvas, nullptr, TRUE);
  CanvasShot(&fresh);
  EXPECT_EQ(shown.Differing(fresh), 0);
  EXPECT_LT(drawn.Count(drawn.Pixel(0, 0)), shown.Count(shown.Pixel(0, 0))) << "the bond went from the screen";
}
}  // namespace

namespace {

// A key pressed and let go at the main frame, as the keyboard sends it: the key state first.
void KeyPress(HWND frame, int key) {
  UiFakeKey(key, true);
  SendMessageA(frame, WM_KEYDOWN, key, 1);
  BuffersLock();
  UiFakeKey(key, false);
  SendMessageA(frame, WM_KEYUP, key, 0xC0000001);
  BuffersLock();
}

// A press of the left button at a drawing point (mm), dragged by (dx, dy) pixels and let go there.
void DragAt(float x_mm, float y_mm, int dx, int dy, WPARAM keys) {
  AppActive = 1;   // the canvas takes presses only in the active program
  const int x = ViewDeviceX(&CanvasView, x_mm), y = ViewDeviceY(&CanvasView, y_mm);
  SendMessageA(ShellWindows.Canvas, WM_MOUSEMOVE, keys, MAKELPARAM(x, y));
  SendMessageA(ShellWindows.Canvas, WM_LBUTTONDOWN, keys | MK_LBUTTON, MAKELPARAM(x, y));
  if (dx || dy) SendMessageA(ShellWindows.Canvas, WM_MOUSEMOVE, keys | MK_LBUTTON, MAKELPARAM(x + dx, y + dy));
  SendMessageA(ShellWindows.Canvas, WM_LBUTTONUP, keys, MAKELPARAM(x + dx, y + dy));
  AppActive = 0;
  BuffersLock();
}

// Where the atoms of the drawing stand (mm, x y z of each in turn).
std::vector<float> AtomPlaces() {
  std::vector<float> places;
  for (int i = 1; i <= ObjectBuffer.Count; ++i)
    if (Rec(i).Type == ObjAtom) places.insert(places.end(), {Rec(i).Atom.OriginX, Rec(i).Atom.OriginY, Rec(i).Atom.Z});
  return places;
}

}  // namespace

// Ctrl pressed and let go over a drawing just opened switches the point-move mode on and off; the
// other keys of the keyboard's table that hold a mode while pressed come and go the same way. A
// mode that moved, added and deleted nothing leaves the drawing unchanged, and Datei > Beenden
// ends at once; a molecule dragged in the mode marks the drawing changed.
TEST_F(FileCommandTest, AModeKeyThatChangesNothingLeavesTheDrawingUnchanged) {
  const std::string benzol = folder_.Write("Benzol.qvz", TempFolder::Read(SampleFolder + "Benzol.qvz"));
  // (E switches the mode on at its first press and off at its second.)
  const std::vector<int> presses[] = {{VK_CONTROL}, {'E', 'E'}, {'D'}, {'F'}, {'X'}, {'Y'}, {'Z'}, {'6'}, {'8'}, {VK_SHIFT}};
  for (const std::vector<int>& keys : presses) {
    SCOPED_TRACE(keys[0]);
    Answers.push_back({benzol});
    Command(CmdOpen);
    ASSERT_EQ(Live(), 13);
    ASSERT_EQ(DrawingChangedFlag, 0);
    for (int key : keys) KeyPress(Frame, key);
    EXPECT_EQ(ToolState.PointMoveMode, 0);
    EXPECT_EQ(DrawingChangedFlag, 0);
    EXPECT_FALSE(FrameChangesPending());
  }
  // Ctrl held over a press on empty paper, which picks nothing.
  const std::vector<float> opened = AtomPlaces();
  UiFakeKey(VK_CONTROL, true);
  SendMessageA(Frame, WM_KEYDOWN, VK_CONTROL, 1);
  BuffersLock();
  ASSERT_EQ(ToolState.PointMoveMode, 1);
  DragAt(Rec(1).Atom.OriginX + 60.0f, Rec(1).Atom.OriginY + 60.0f, 0, 0, MK_CONTROL);
  UiFakeKey(VK_CONTROL, false);
  SendMessageA(Frame, WM_KEYUP, VK_CONTROL, 0xC0000001);
  BuffersLock();
  EXPECT_EQ(AtomPlaces(), opened);
  EXPECT_EQ(Live(), 13);
  EXPECT_EQ(DrawingChangedFlag, 0);

  // A molecule dragged while Ctrl is held has moved: the drawing is changed.
  const float x = Rec(1).Atom.OriginX;
  UiFakeKey(VK_CONTROL, true);
  SendMessageA(Frame, WM_KEYDOWN, VK_CONTROL, 1);
  BuffersLock();
  DragAt(Rec(1).Atom.OriginX, Rec(1).Atom.OriginY, 40, 0, MK_CONTROL);
  UiFakeKey(VK_CONTROL, false);
  SendMessageA(Frame, WM_KEYUP, VK_CONTROL, 0xC0000001);
  BuffersLock();
  EXPECT_GT(Rec(1).Atom.OriginX, x + 5.0f);
  EXPECT_EQ(DrawingChangedFlag, 2);

  // Opened again, Ctrl pressed and let go: Beenden ends the program without a question.
  UiFake.Answers = {IDNO};   // the dragged drawing is not saved
  Answers.push_back({benzol});
  Command(CmdOpen);
  KeyPress(Frame, VK_CONTROL);
  UiFake.Boxes.clear();
  UiFake.Dialogs.clear();
  Command(CmdExit);   // posts the close
  MSG msg;
  while (IsWindow(Frame) && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  EXPECT_FALSE(IsWindow(Frame));
  EXPECT_TRUE(UiFake.Dialogs.empty());
  EXPECT_TRUE(UiFake.Boxes.empty());
}

namespace {

// The SMILES of Open Babel's canonical SMILES output: the first word of the first line that is
// not its count of converted molecules.
std::string FirstSmiles(const std::string& said) {
  std::istringstream lines(said);
  std::string line;
  while (std::getline(lines, line))
    if (line.find("converted") == std::string::npos) return line.substr(0, line.find_first_of(" \t\r"));
  return "";
}

// The drawing's bonds of the type.
int BondsOfType(int type) {
  int n = 0;
  for (int i = 1; i <= ObjectBuffer.Count; ++i) n += IsLive(Rec(i)) && Rec(i).Type == ObjBond && Rec(i).Bond.BondType == type;
  return n;
}

}  // namespace

// Importieren of a MOLfile that Open Babel wrote for a sulfoxide, whose sulphur-oxygen double bond
// carries the hash of the sulphur's configuration ("  2  1  2  6"): the bond stays double and the
// mark goes, and Exportieren writes it double again, as both peers read it.
TEST_F(FileCommandTest, AMolfilesDoubleBondWithAStereoMarkStaysDouble) {
  const std::string original = QV_TEST_DATA "\\..\\files\\exchange\\obabel_sulfoxide.mol";
  const std::string text = TempFolder::Read(original);
  ASSERT_NE(text.find("\n  2  1  2  6"), std::string::npos);
  FileSelection.ImportFormat = 0;   // MDL MOLfile
  Answers.push_back({folder_.Write("sulfoxid.mol", text)});
  Command(CmdImport);
  ASSERT_EQ(Live(), 21);   // ten atoms, eleven bonds
  EXPECT_EQ(BondsOfType(BondDouble), 4);
  EXPECT_EQ(BondsOfType(BondSingle), 7);
  EXPECT_EQ(BondsOfType(BondHashedWedge) + BondsOfType(BondWedge) + BondsOfType(BondWavy), 0);

  FileSelection.ExportFormat = 1;   // MDL MOLfile
  const std::string written = folder_.File("zurueck.mol");
  Answers.push_back({written});
  Command(CmdExport);
  const std::string back = TempFolder::Read(written);
  ASSERT_FALSE(back.empty());
  std::istringstream lines(back);
  int doubles = 0, marked = 0;
  for (std::string line; std::getline(lines, line);) {
    int a = 0, b = 0, type = 0, stereo = 0, end = 0;
    if (line.size() < 30 && sscanf(line.c_str(), "%3d%3d%3d%3d%n", &a, &b, &type, &stereo, &end) == 4) {
      doubles += type == 2;
      marked += stereo != 0;
    }
  }
  EXPECT_EQ(doubles, 4) << back;
  EXPECT_EQ(marked, 0) << back;
  // Both peers read the molecule of the original from it, without the sulphur's configuration.
  const std::string unix_original = PeerUnixPath(original), unix_back = PeerUnixPath(written);
  const std::string babel = FirstSmiles(PeerRun("/usr/bin/obabel -imol " + unix_original + " -ocan -xi"));
  ASSERT_NE(babel.find("O=S"), std::string::npos) << babel;
  EXPECT_EQ(FirstSmiles(PeerRun("/usr/bin/obabel -imol " + unix_back + " -ocan -xi")), babel);
  const std::string rdkit =
      "/usr/bin/python3 -c 'import sys; from rdkit import Chem; m = Chem.MolFromMolFile(sys.argv[1]); "
      "Chem.RemoveStereochemistry(m); print(Chem.MolToSmiles(m))' ";
  const std::string want = FirstSmiles(PeerRun(rdkit + unix_original));
  ASSERT_NE(want.find("O=S"), std::string::npos) << want;
  EXPECT_EQ(FirstSmiles(PeerRun(rdkit + unix_back)), want);
}
