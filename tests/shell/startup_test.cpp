// Start-up, the message loop with its idle step, the numeric panel's key filter, the F1 hook,
// the command line, and the program itself started and closed as a user would.
#include "tests/shell/frame_fixture.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/cursors.h"
#include "shell/main_frame.h"
#include "core/messages.h"
#include "shell/startup.h"
#include "shell/window_procedures.h"
#include "canvas/extents.h"
#include "canvas/transforms.h"
#include "core/tool_state.h"
#include "files/app_init.h"
#include "files/document_state.h"
#include "files/print/print_links.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/statistics.h"
#include "render/view.h"
#include "canvas/dialog_links.h"
#include "core/own_button_ids.h"
#include "files/ole/ole_records.h"
#include "files/document_record.h"
#include "files/drawing_file.h"
#include "files/drawing_stream.h"
#include "files/selection_from_path.h"
#include "tests/support/molecule_builder.h"
#include "files/file_dialog_state.h"
#include "model/model_ops_links.h"
#include "render/output_passes.h"
#include "shell/shell_links.h"
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The indices of the members of a record of pointers that are null.
template <typename Record>
std::vector<size_t> EmptyMembers(const Record& record) {
  static_assert(sizeof record % sizeof(void*) == 0, "a record of pointers");
  void* members[sizeof record / sizeof(void*)];
  memcpy(members, &record, sizeof record);
  std::vector<size_t> empty;
  for (size_t k = 0; k < sizeof record / sizeof(void*); ++k)
    if (!members[k]) empty.push_back(k);
  return empty;
}

// A lower layer reaches up only through its hook records; a member that start-up leaves empty
// would answer with its default in the program.
TEST(StartupLinks, StartUpFillsEveryMemberOfTheUpwardHookRecords) {
  ShellLinksInstall();
  const std::vector<size_t> none;
  EXPECT_EQ(none, EmptyMembers(InfoLineLinks)) << "InfoLineLinks";
  EXPECT_EQ(none, EmptyMembers(OwnButtonLinks)) << "OwnButtonLinks";
  EXPECT_EQ(none, EmptyMembers(ModelDrawLinks)) << "ModelDrawLinks";
  EXPECT_EQ(none, EmptyMembers(ModelToolLinks)) << "ModelToolLinks";
  EXPECT_EQ(none, EmptyMembers(ModelDocumentLinks)) << "ModelDocumentLinks";
  EXPECT_EQ(none, EmptyMembers(ModelFeedbackLinks)) << "ModelFeedbackLinks";
  EXPECT_EQ(none, EmptyMembers(UndoSlotLinks)) << "UndoSlotLinks";
  EXPECT_EQ(none, EmptyMembers(ViewServiceLinks)) << "ViewServiceLinks";
  EXPECT_EQ(none, EmptyMembers(OutputPassLinks)) << "OutputPassLinks";
  EXPECT_EQ(none, EmptyMembers(OleLinks)) << "OleLinks";
  EXPECT_EQ(none, EmptyMembers(PrintServiceLinks)) << "PrintServiceLinks";
  EXPECT_EQ(none, EmptyMembers(CanvasDialogLinks)) << "CanvasDialogLinks";
  EXPECT_EQ(none, EmptyMembers(DocumentLinks)) << "DocumentLinks";
  EXPECT_EQ(none, EmptyMembers(FileDialogLinks)) << "FileDialogLinks";
}

class StartupTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    FileSelection = FileSelectionRecord{};   // as at a process's start: no file chosen yet
  }
  void TearDown() override { ProgramStateClear(AppState.MainWindow); }
};

}  // namespace

// A drawing named on the command line is opened instead of the splash: the canvas's first paint,
// which decides, comes before the drawing is opened again for the shown window.
TEST_F(StartupTest, ADrawingOnTheCommandLineShowsNoSplash) {
  // A copy: the drawing opened stays the document's file, which a later test may save.
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  std::string drawing = std::string(temp) + "kommandozeile.qvz";
  ASSERT_TRUE(CopyFileA(QV_TEST_DATA "\\..\\files\\golden\\every_type.qvz", drawing.c_str(), FALSE));
  std::vector<char> command_line(drawing.begin(), drawing.end());
  command_line.push_back(0);
  HWND frame = StartupRun(GetModuleHandleA(nullptr), nullptr, command_line.data(), SW_SHOWNORMAL);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(std::count(UiFake.Dialogs.begin(), UiFake.Dialogs.end(), std::string("ABOUT")), 0);
  EXPECT_EQ(SplashCountdown, 0);
  PostMessageA(frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(MessageLoopRun(), 0);
  DeleteFileA(drawing.c_str());
}

// A drawing named on the command line that lies far from the page's corner is shown whole: the
// view is moved onto it (and made larger where it does not fit), never left on the empty corner.
TEST_F(StartupTest, ADrawingOnTheCommandLineIsShownWhole) {
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  const std::string drawing = std::string(temp) + "weit_weg.qvz";
  // Written from a frame of its own, which holds the buffers for it.
  ProgramStateReset();
  HWND writer = MainFrameCreateAt(GetModuleHandleA(nullptr), 0, 0, 800, 600);
  ASSERT_NE(writer, nullptr);
  BuffersLock();
  ObjectBuffer.Count = 0;
  TextBuffer.Used = 0;
  MolBond(MolAtom(900.0f, 700.0f, "N"), MolAtom(1400.0f, 720.0f, "O"));
  ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
  ASSERT_TRUE(FileSelectionSet(drawing.c_str(), nullptr));
  uint32_t size = 0;
  ASSERT_EQ(FDrawingWrite(StreamFileKnown, 0, 1, &size), 1);
  BuffersUnlock();
  ProgramStateClear(writer);
  std::vector<char> command_line(drawing.begin(), drawing.end());
  command_line.push_back(0);
  HWND frame = StartupRun(GetModuleHandleA(nullptr), nullptr, command_line.data(), SW_SHOWNORMAL);
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(ObjectBuffer.Count, 3);
  BuffersLock();
  ExtentsForView();
  BuffersUnlock();
  EXPECT_LE(CanvasView.ViewOriginX, DrawingExtents[0]);
  EXPECT_LE(CanvasView.ViewOriginY, DrawingExtents[1]);
  EXPECT_GE(CanvasView.FarX, DrawingExtents[2]);
  EXPECT_GE(CanvasView.FarY, DrawingExtents[3]);
  PostMessageA(frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(MessageLoopRun(), 0);
  DeleteFileA(drawing.c_str());
}

TEST_F(StartupTest, StartsWithCursorsSetsClassesAndTheFullWidthFrame) {
  GraphicParameters.LineWidth = 7.5f;
  ParameterShadows.BondParameters.Double = 9.0f;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  char command_line[] = "";
  HWND frame = StartupRun(instance, nullptr, command_line, SW_SHOWNORMAL);
  ASSERT_NE(frame, nullptr);
  // No settings file beside the program: the directories are missing, which is said once.
  std::string texts;
  for (const auto& box : UiFake.Boxes) texts += box.Text + " | ";
  ASSERT_EQ(UiFake.Boxes.size(), 1u) << texts;
  EXPECT_EQ(UiFake.Boxes[0].Text.substr(0, 28), "Keine Verzeichniseinträge in");
  for (const NamedCursor& c : NamedCursors) EXPECT_NE(*c.Handle, nullptr) << c.Name;
  // Built-in values in the file copies and the current sets.
  EXPECT_EQ(memcmp(&GraphicParameters, &GraphicParametersDefault, sizeof GraphicParameters), 0);
  EXPECT_EQ(memcmp(&ParameterShadows.BondParameters, &BondParametersDefault, sizeof BondParameters), 0);
  EXPECT_EQ(memcmp(&PreviousGrid, &GridParameters, sizeof GridParameters), 0);
  // The fourteen classes as registered.
  for (const WindowClassEntry& e : WindowClasses) {
    WNDCLASSA c = {};
    const char* name = e.Name ? e.Name : "Qorvanta_3";
    ASSERT_TRUE(GetClassInfoA(instance, name, &c)) << name;
    EXPECT_EQ(c.style, e.Style) << name;
    EXPECT_EQ(c.cbClsExtra, e.ClassBytes) << name;
    EXPECT_EQ(c.cbWndExtra, e.WindowBytes) << name;
    EXPECT_EQ(c.hCursor, e.Cursor ? StandardCursor : nullptr) << name;
    EXPECT_EQ(c.hIcon != nullptr, e.Icon) << name;
  }
  // The record and the window.
  EXPECT_EQ(AppState.MainWindow, frame);
  EXPECT_EQ(AppState.Instance, instance);
  EXPECT_EQ(AppState.ShowCommand, SW_SHOWNORMAL);
  EXPECT_EQ(AppState.ShowLock, 0);
  EXPECT_STREQ(AppState.DocumentName, "");
  EXPECT_NE(MsgFilterHookHandle, nullptr);
  RECT r;
  GetWindowRect(frame, &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYSCREEN) * 8 / 9);
  EXPECT_TRUE(IsWindowVisible(frame));
  EXPECT_TRUE(GetWindowLongA(frame, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  EXPECT_EQ(PrintDialogRecord.hwndOwner, frame);
  EXPECT_EQ(PrintDialogRecord.nCopies, 1);
  // Nothing opened: the canvas's first paint shows the about box as the splash, once.
  EXPECT_EQ(std::count(UiFake.Dialogs.begin(), UiFake.Dialogs.end(), std::string("ABOUT")), 1);
  // Closing ends the loop with exit code 0.
  PostMessageA(frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(MessageLoopRun(), 0);
  EXPECT_FALSE(IsWindow(frame));
}

// The view's scroll bars count and redraw through the shell: the count is the model's recount
// (also outside a locked section), the redraw repaints the canvas and leaves the buffers locked.
TEST_F(StartupTest, ViewCountsAndRedrawsThroughTheShell) {
  char command_line[] = "";
  ASSERT_NE(StartupRun(GetModuleHandleA(nullptr), nullptr, command_line, SW_SHOWNORMAL), nullptr);
  BuffersLock();
  ObjectBuffer.Count = 3;
  RecWrite(1).Type = RecWrite(2).Type = RecWrite(3).Type = ObjLine;
  RecWrite(2).DeletionGeneration = 1;
  BuffersUnlock();
  ObjectStatistics = {};
  EXPECT_EQ(LiveCountRecounted(), 2);
  EXPECT_EQ(ObjectStatistics.Deleted, 1);
  EXPECT_EQ(BuffersLocked, 0);
  RegionBitsValidTo = 3;
  ViewServiceLinks.DrawingRedraw(1);
  EXPECT_EQ(RegionBitsValidTo, 0);
  EXPECT_EQ(BuffersLocked, 1);
  BuffersUnlock();
  ObjectBuffer.Count = 0;
}

// Start-up serves the view and printing with the canvas's extents computation and its result.
TEST_F(StartupTest, ViewAndPrintingAreServedWithTheCanvasExtents) {
  char command_line[] = "";
  ASSERT_NE(StartupRun(GetModuleHandleA(nullptr), nullptr, command_line, SW_SHOWNORMAL), nullptr);
  EXPECT_EQ(ViewServiceLinks.ExtentsCompute, ExtentsForView);
  EXPECT_EQ(ViewServiceLinks.Extents, DrawingExtents);
  EXPECT_EQ(PrintServiceLinks.ExtentsCompute, ExtentsForPrint);
}

// A missing cursor ends start-up before anything is registered; the message shows only while no
// earlier resource error was reported.
TEST_F(StartupTest, MissingCursorEndsStartUp) {
  struct Case { uint32_t ErrorsBefore; size_t Boxes; } cases[] = {{0, 1}, {ErrorBitmap, 0}};
  for (const Case& c : cases) {
    UiFakesReset();
    ErrorFlags = c.ErrorsBefore;
    char command_line[] = "";
    // A module without the program's cursors.
    EXPECT_EQ(StartupRun(GetModuleHandleA("user32.dll"), nullptr, command_line, SW_SHOWNORMAL), nullptr);
    ASSERT_EQ(UiFake.Boxes.size(), c.Boxes);
    if (c.Boxes) {
      EXPECT_EQ(UiFake.Boxes[0].Text, "Fehler beim Laden einer Cursordatei");
    }
    EXPECT_TRUE(ErrorFlags & ErrorCursor);
    WNDCLASSA wc;
    EXPECT_FALSE(GetClassInfoA(GetModuleHandleA("user32.dll"), "QorvantaDrawWClass", &wc));
  }
  ErrorFlags = 0;
  CursorsLoad(GetModuleHandleA(nullptr));
}

TEST(CommandLine, FirstPlainWordNamesTheDocument) {
  struct Case { const char* Line; const char* Name; uint16_t Embedded; } cases[] = {
      {"", "", 0},
      {"benzol.qvz", "benzol.qvz", 0},
      {"-x /y benzol.qvz", "benzol.qvz", 0},
      {"\"C:\\Meine Zeichnungen\\a b.qvz\" -x", "C:\\Meine Zeichnungen\\a b.qvz", 0},
      // A name passed without quotes runs to the end of the line.
      {"C:\\Meine Zeichnungen\\a b.qvz  ", "C:\\Meine Zeichnungen\\a b.qvz", 0},
      {"-Embedding C:\\Meine Zeichnungen\\a b.qvz", "C:\\Meine Zeichnungen\\a b.qvz", 1},
      {"-Embedding", "", 1},
      {"/embedding C:\\x.qvz", "C:\\x.qvz", 1},
  };
  // The start-up works on the program's own record, as the entry function passes it.
  const AppStateRecord kept = AppState;
  for (const Case& c : cases) {
    AppState = AppStateRecord{};
    AppState.CommandLine = c.Line;
    EXPECT_EQ(FApplicationInit(&AppState, nullptr), 1);
    EXPECT_STREQ(AppState.DocumentName, c.Name) << c.Line;
    EXPECT_EQ(AppState.Embedded, c.Embedded) << c.Line;
    EXPECT_NE(AppState.ClipFormat, 0);
    FApplicationExit(&AppState);
  }
  AppState = kept;
}

class LoopTest : public FrameTest {};

namespace {
struct LoopSeen {
  uint16_t Fresh, Background;
  int Waits;
} Seen;

// Five lines with neither region bits nor a redraw yet.
void FiveLinesAwaitingIdleWork() {
  BuffersLock();
  ObjectBuffer.Count = 5;
  for (int i = 1; i <= 5; ++i) RecWrite(i).Type = ObjLine;
  BuffersUnlock();
  ToolState.ConstructionIndex = 6;
  RegionBitsValidTo = 0;
  BackgroundRedrawIndex = 5;
}
}  // namespace

// Pending idle work makes the loop poll; input goes first; once the work is done it blocks.
TEST_F(LoopTest, IdleWorkRunsBetweenMessagesThenTheLoopWaits) {
  FiveLinesAwaitingIdleWork();
  DrawingChangedFlag = 2;
  Seen = {};
  LoopWaitObserver = [] {
    if (Seen.Waits++ == 0) {
      Seen.Fresh = RegionBitsValidTo;
      Seen.Background = BackgroundRedrawIndex;
      PostQuitMessage(3);
    }
  };
  RoutedCommands.clear();
  PostMessageA(Frame, WM_COMMAND, CmdOpen, 0);
  ASSERT_TRUE(IdleWorkPending());
  EXPECT_EQ(MessageLoopRun(), 3);
  ASSERT_EQ(RoutedCommands.size(), 1u);
  EXPECT_EQ(Seen.Waits, 1);
  EXPECT_EQ(Seen.Fresh, 5);
  EXPECT_EQ(Seen.Background, 0);
  EXPECT_EQ(DrawingChangedFlag, 1);   // seen by the idle step
  BuffersLock();
  for (int i = 1; i <= 5; ++i) EXPECT_NE(Rec(i).ObjectFlags & RegionBitsMask, 0) << i;
  BuffersUnlock();
}

// The background redraw waits while the user drags or transforms, and resumes afterwards.
TEST_F(LoopTest, BackgroundRedrawPausesDuringDrags) {
  ObjectBuffer.Count = 3;
  RegionBitsValidTo = 3;
  uint16_t ToolStateRecord::*holds[] = {&ToolStateRecord::SelectBoxStarted, &ToolStateRecord::ZoomBoxStarted,
                                        &ToolStateRecord::PreviewSwitch, &ToolStateRecord::PlaneMode};
  for (auto hold : holds) {
    BackgroundRedrawIndex = 3;
    ToolState.*hold = 1;
    EXPECT_FALSE(IdleStep());
    EXPECT_EQ(BackgroundRedrawIndex, 3);
    ToolState.*hold = 0;
    EXPECT_TRUE(IdleStep());
    EXPECT_EQ(BackgroundRedrawIndex, 2);
  }
  // A point held by the point-move mode.
  BackgroundRedrawIndex = 3;
  ToolState.PointMoveMode = 1;
  ToolState.Constructing = 1;
  EXPECT_FALSE(IdleStep());
  ToolState.PointMoveMode = 0;
  ToolState.Constructing = 0;
  EXPECT_TRUE(IdleStep());
  ToolState.JoinMode = 2;
  EXPECT_FALSE(IdleStep());
  ToolState.JoinMode = 1;
  EXPECT_TRUE(IdleStep());
  ToolState.JoinMode = 0;
  // A redraw asked for more objects than remain is cut to the object count.
  BackgroundRedrawIndex = 40;
  IdleStep();
  EXPECT_EQ(BackgroundRedrawIndex, 2);
  BackgroundRedrawIndex = 0;
  ObjectBuffer.Count = 0;
}

static void CALLBACK QuitTimer(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(4); }

// Each idle step computes the cells of one object, an object far off the view gets none, and the
// record under construction keeps what it has.
TEST_F(LoopTest, IdleStepComputesTheCellsOfOneObjectAtATime) {
  BuffersLock();
  ObjectBuffer.Count = 3;
  for (int i = 1; i <= 3; ++i) {
    RecWrite(i) = ObjectRecord{};
    RecWrite(i).Type = ObjAnchor;
    RecFlags(i) = NewObjectFlags;
  }
  RecWrite(2).Anchor.OriginX = RecWrite(2).Anchor.OriginY = 5000;
  RecFlags(3) = 0x0123;
  BuffersUnlock();
  ToolState.ConstructionIndex = 3;
  RegionBitsValidTo = 0;
  BackgroundRedrawIndex = 0;
  IdleStep();
  EXPECT_EQ(RegionBitsValidTo, 1);
  BuffersLock();
  EXPECT_EQ(Rec(2).ObjectFlags, NewObjectFlags) << "not reached yet";
  BuffersUnlock();
  IdleStep();
  IdleStep();
  EXPECT_EQ(RegionBitsValidTo, 3);
  BuffersLock();
  EXPECT_EQ(Rec(2).ObjectFlags & RegionBitsMask, 0);
  EXPECT_EQ(Rec(3).ObjectFlags, 0x0123);
  BuffersUnlock();
  ObjectBuffer.Count = 0;
}

// A held background redraw lets the loop wait for input, but not before every object's region
// bits are fresh.
TEST_F(LoopTest, HeldRedrawStillFinishesTheRegionBits) {
  FiveLinesAwaitingIdleWork();
  ToolState.SelectBoxStarted = 1;
  UINT_PTR timer = SetTimer(nullptr, 0, 150, QuitTimer);
  EXPECT_EQ(MessageLoopRun(), 4);
  KillTimer(nullptr, timer);
  EXPECT_EQ(RegionBitsValidTo, 5);
  EXPECT_EQ(BackgroundRedrawIndex, 5);
  ToolState.SelectBoxStarted = 0;
  BackgroundRedrawIndex = 0;
  ObjectBuffer.Count = 0;
}

TEST_F(LoopTest, NumericPanelKeepsNumberKeysAndTurnsEnterIntoOk) {
  ASSERT_NE(NumInputFields[0], nullptr);
  HWND field = NumInputFields[1];
  struct Case { UINT Message; WPARAM Key; bool StaysInField; } cases[] = {
      {WM_KEYDOWN, '0', true},        {WM_KEYDOWN, '9', true},       {WM_KEYDOWN, VK_NUMPAD5, true},
      {WM_KEYDOWN, VK_ADD, true},     {WM_KEYDOWN, VK_SUBTRACT, true}, {WM_KEYDOWN, VK_OEM_COMMA, true},
      {WM_KEYDOWN, VK_OEM_PERIOD, true}, {WM_KEYDOWN, VK_OEM_MINUS, true}, {WM_KEYDOWN, VK_OEM_PLUS, true},
      {WM_KEYDOWN, VK_LEFT, true},    {WM_KEYDOWN, VK_RIGHT, true},  {WM_KEYDOWN, VK_BACK, true},
      {WM_KEYDOWN, VK_DELETE, true},  {WM_KEYDOWN, VK_INSERT, true},
      {WM_KEYDOWN, 'A', false},       {WM_KEYUP, 'S', false},        {WM_KEYDOWN, VK_DECIMAL, true},
      {WM_KEYDOWN, VK_UP, false},     {WM_KEYDOWN, VK_F2, false},    {WM_CHAR, '5', true},
  };
  for (const Case& c : cases) {
    MSG m = {field, c.Message, c.Key, 0x10001, 0, {0, 0}};
    NumInputKeyFilter(&m);
    EXPECT_EQ(m.hwnd, c.StaysInField ? field : Frame) << c.Key;
    EXPECT_EQ(m.message, c.Message) << c.Key;
  }
  for (UINT message : {WM_KEYDOWN, WM_KEYUP}) {
    MSG m = {field, message, VK_RETURN, 0x1C0001, 0, {0, 0}};
    NumInputKeyFilter(&m);
    EXPECT_EQ(m.hwnd, ShellWindows.NumPanel);
    EXPECT_EQ(m.message, (UINT)WM_COMMAND);
    EXPECT_EQ(m.wParam, (WPARAM)IDOK);
    EXPECT_EQ(m.lParam, 0);
  }
  // Other windows and other messages pass unchanged.
  MSG other = {ShellWindows.Canvas, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
  NumInputKeyFilter(&other);
  EXPECT_EQ(other.hwnd, ShellWindows.Canvas);
  MSG mouse = {field, WM_LBUTTONDOWN, 'A', 0, 0, {0, 0}};
  NumInputKeyFilter(&mouse);
  EXPECT_EQ(mouse.hwnd, field);
}

// F1 in a dialog or a menu asks for context help; a menu also swallows the next command; a message
// box and other keys are left to the next hook.
TEST_F(LoopTest, F1InDialogsAndMenusBecomesContextHelp) {
  struct Case { int Code; UINT Message; WPARAM Key; bool Help, Skip; } cases[] = {
      {MSGF_DIALOGBOX, WM_KEYDOWN, VK_F1, true, false},
      {MSGF_MENU, WM_KEYDOWN, VK_F1, true, true},
      {MSGF_MESSAGEBOX, WM_KEYDOWN, VK_F1, false, false},
      {MSGF_DIALOGBOX, WM_KEYUP, VK_F1, false, false},
      {MSGF_DIALOGBOX, WM_KEYDOWN, VK_F2, false, false},
      {-1, WM_KEYDOWN, VK_F1, false, false},
  };
  AppState.MainWindow = Frame;
  for (const Case& c : cases) {
    MSG drain;
    while (PeekMessageA(&drain, nullptr, 0, 0, PM_REMOVE)) {}
    SkipNextCommand = 0;
    MSG m = {Frame, c.Message, c.Key, 0, 0, {0, 0}};
    MsgFilterHook(c.Code, 0, (LPARAM)&m);
    MSG posted = {};
    bool help = PeekMessageA(&posted, Frame, WM_COMMAND, WM_COMMAND, PM_REMOVE) && posted.wParam == CmdContextHelp;
    EXPECT_EQ(help, c.Help) << c.Code << " " << c.Key;
    EXPECT_EQ(m.message, c.Help ? (UINT)WM_NULL : c.Message);
    EXPECT_EQ(SkipNextCommand != 0, c.Skip);
  }
  SkipNextCommand = 0;
}

namespace {
// The first top-level window of class name that belongs to process (other test programs may
// show windows of the same classes meanwhile).
struct WindowSearch {
  DWORD Process;
  const char* Name;
  HWND Found;
};
BOOL CALLBACK WindowOfProcess(HWND w, LPARAM p) {
  WindowSearch* s = (WindowSearch*)p;
  DWORD owner = 0;
  GetWindowThreadProcessId(w, &owner);
  char cls[64] = "";
  GetClassNameA(w, cls, sizeof cls);
  if (owner != s->Process || strcmp(cls, s->Name) != 0) return TRUE;
  s->Found = w;
  return FALSE;
}
HWND ProcessWindow(DWORD process, const char* name) {
  WindowSearch search = {process, name, nullptr};
  EnumWindows(WindowOfProcess, (LPARAM)&search);
  return search.Found;
}
// Whether the program's thread answers messages in its loop (twice, so the second comes after
// whatever the first found waiting) and the program still runs after them.
bool ProgramIdles(HWND window, HANDLE process) {
  for (int i = 0; i < 2; ++i) {
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 20000, &answer)) return false;
  }
  return WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
}
}  // namespace

// The program itself: started as the user starts it, its main window appears, and a close
// request ends it with exit code 0. Run by the executables check, which names the program.
TEST(ProgramProcess, StartsShowsItsWindowAndClosesCleanly) {
  const char* program = getenv("QV_PROGRAM_EXE");
  if (!program || !*program) GTEST_SKIP() << "QV_PROGRAM_EXE names the program to start";
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  char command[MAX_PATH + 2];
  snprintf(command, sizeof command, "\"%s\"", program);
  ASSERT_TRUE(CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  HWND window = nullptr;
  for (int i = 0; i < 300 && !window; ++i) {
    ASSERT_EQ(WaitForSingleObject(pi.hProcess, 0), WAIT_TIMEOUT) << "the program ended on its own";
    // A fresh installation has no directories in its settings file yet: that box is answered.
    if (HWND box = ProcessWindow(pi.dwProcessId, "#32770")) PostMessageA(box, WM_COMMAND, IDOK, 0);
    window = ProcessWindow(pi.dwProcessId, "Qorvanta_3");
    if (window && !IsWindowVisible(window)) window = nullptr;
    if (!window) Sleep(50);
  }
  ASSERT_NE(window, nullptr);
  // The window idles: its thread answers in its message loop, and the program still runs.
  EXPECT_TRUE(ProgramIdles(window, pi.hProcess));
  PostMessageA(window, WM_CLOSE, 0, 0);
  DWORD ended = WaitForSingleObject(pi.hProcess, 20000);
  if (ended != WAIT_OBJECT_0) {
    char title[200] = "";
    HWND box = ProcessWindow(pi.dwProcessId, "#32770");
    if (box) GetWindowTextA(box, title, sizeof title);
    ADD_FAILURE() << "window still there: " << IsWindow(window) << ", box: " << (void*)box << " " << title;
    TerminateProcess(pi.hProcess, 1);
  }
  ASSERT_EQ(ended, WAIT_OBJECT_0);
  DWORD code = 99;
  GetExitCodeProcess(pi.hProcess, &code);
  EXPECT_EQ(code, 0u);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

namespace {
// Starts the program with arguments; its main window, hidden or not, once it exists.
HWND ProgramStart(const char* program, const std::string& arguments, PROCESS_INFORMATION* pi) {
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  std::string command = "\"" + std::string(program) + "\" " + arguments;
  std::vector<char> line(command.begin(), command.end());
  line.push_back(0);
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, pi)) return nullptr;
  HWND window = nullptr;
  for (int i = 0; i < 300 && !window; ++i) {
    if (WaitForSingleObject(pi->hProcess, 0) != WAIT_TIMEOUT) return nullptr;
    if (HWND box = ProcessWindow(pi->dwProcessId, "#32770")) PostMessageA(box, WM_COMMAND, IDOK, 0);
    window = ProcessWindow(pi->dwProcessId, "Qorvanta_3");
    if (!window) Sleep(50);
  }
  // The window exists from inside its creation on, which may still ask something: until the
  // creation has ended (the caption is set last but one) every box is answered.
  char caption[8] = "";
  for (int i = 0; i < 100 && window && !GetWindowTextA(window, caption, sizeof caption); ++i) {
    if (HWND box = ProcessWindow(pi->dwProcessId, "#32770")) PostMessageA(box, WM_COMMAND, IDOK, 0);
    Sleep(50);
  }
  // The rest of the start (the drawing read again, fitted to the window) may ask too: boxes are
  // answered until the program's thread answers a message while it shows none, twice in a row,
  // which it does only in its main loop once the start has ended.
  for (int quiet = 0, i = 0; window && quiet < 2 && i < 400; ++i) {
    if (WaitForSingleObject(pi->hProcess, 0) != WAIT_TIMEOUT) return nullptr;
    DWORD_PTR answer = 0;
    const bool answered = SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 50, &answer) != 0;
    HWND box = ProcessWindow(pi->dwProcessId, "#32770");
    if (box) PostMessageA(box, WM_COMMAND, IDOK, 0);
    quiet = answered && !(box && IsWindowVisible(box)) ? quiet + 1 : 0;
  }
  return window;
}

// Asks the window to close; the exit code, or 99 when the program did not end.
DWORD ProgramClose(HWND window, PROCESS_INFORMATION* pi) {
  PostMessageA(window, WM_CLOSE, 0, 0);
  DWORD code = 99;
  if (WaitForSingleObject(pi->hProcess, 20000) == WAIT_OBJECT_0) GetExitCodeProcess(pi->hProcess, &code);
  else TerminateProcess(pi->hProcess, 1);
  CloseHandle(pi->hThread);
  CloseHandle(pi->hProcess);
  return code;
}
}  // namespace

// Started by a container: the window stays hidden, and a close request ends the program cleanly.
TEST(ProgramProcess, EmbeddedRunsHiddenAndEndsOnClose) {
  const char* program = getenv("QV_PROGRAM_EXE");
  if (!program || !*program) GTEST_SKIP() << "QV_PROGRAM_EXE names the program to start";
  PROCESS_INFORMATION pi = {};
  HWND window = ProgramStart(program, "-Embedding", &pi);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(ProgramIdles(window, pi.hProcess));
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_EQ(ProgramClose(window, &pi), 0u);
}

// Started for a linked drawing: the program holds it, and its update writes it to the file.
TEST(ProgramProcess, EmbeddedWithAFileHoldsTheDrawing) {
  const char* program = getenv("QV_PROGRAM_EXE");
  if (!program || !*program) GTEST_SKIP() << "QV_PROGRAM_EXE names the program to start";
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  const std::string file = std::string(temp) + "benzol.qvz";
  ASSERT_TRUE(CopyFileA(QV_TEST_DATA "\\..\\files\\golden\\every_type.qvz", file.c_str(), FALSE));
  PROCESS_INFORMATION pi = {};
  HWND window = ProgramStart(program, "-Embedding " + file, &pi);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(ProgramIdles(window, pi.hProcess));
  EXPECT_FALSE(IsWindowVisible(window));
  char caption[300] = "";
  GetWindowTextA(window, caption, sizeof caption);
  EXPECT_NE(std::string(caption).find("benzol"), std::string::npos) << caption;
  // The file goes; the update (Save) writes what the program holds.
  ASSERT_TRUE(DeleteFileA(file.c_str()));
  PostMessageA(window, WM_COMMAND, 105, 0);
  std::string written;
  for (int i = 0; i < 100 && written.find("Hallo @Welt") == std::string::npos; ++i) {
    Sleep(50);
    HANDLE h = CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) continue;
    char buffer[4096];
    DWORD n = 0;
    ReadFile(h, buffer, sizeof buffer, &n, nullptr);
    CloseHandle(h);
    written.assign(buffer, n);
  }
  EXPECT_EQ(written.rfind("#!6x", 0), 0u);
  EXPECT_NE(written.find("Hallo @Welt"), std::string::npos);
  EXPECT_NE(written.find("O_2"), std::string::npos);
  EXPECT_EQ(ProgramClose(window, &pi), 0u);
  DeleteFileA(file.c_str());
}

// Started for a linked drawing that cannot be opened: the program reports it and ends.
TEST(ProgramProcess, EmbeddedWithAMissingFileEnds) {
  const char* program = getenv("QV_PROGRAM_EXE");
  if (!program || !*program) GTEST_SKIP() << "QV_PROGRAM_EXE names the program to start";
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  std::string command = "\"" + std::string(program) + "\" -Embedding C:\\fehlt\\benzol.qvz";
  std::vector<char> line(command.begin(), command.end());
  line.push_back(0);
  ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  std::string texts;
  DWORD ended = WAIT_TIMEOUT;
  for (int i = 0; i < 400 && ended == WAIT_TIMEOUT; ++i) {
    if (HWND box = ProcessWindow(pi.dwProcessId, "#32770")) {
      // A box just found may not have its text yet.
      char text[300] = "";
      for (int k = 0; k < 40 && !text[0]; ++k) {
        if (HWND label = GetDlgItem(box, 0xFFFF)) GetWindowTextA(label, text, sizeof text);
        if (!text[0]) Sleep(25);
      }
      texts += std::string(text) + " | ";
      PostMessageA(box, WM_COMMAND, IDOK, 0);
    }
    ended = WaitForSingleObject(pi.hProcess, 50);
  }
  if (ended != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
  EXPECT_EQ(ended, WAIT_OBJECT_0) << texts;
  EXPECT_NE(texts.find("benzol.qvz"), std::string::npos) << texts;
  DWORD code = 99;
  GetExitCodeProcess(pi.hProcess, &code);
  EXPECT_EQ(code, 0u);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}
