// The main frame fixture of the shell tests.
#include "tests/shell/frame_fixture.h"
#include "shell/palettes.h"
#include "files/recent_files.h"
#include "core/app_state.h"
#include "shell/command_handler.h"
#include "core/cursors.h"
#include "shell/main_frame.h"
#include "core/messages.h"
#include "shell/startup.h"
#include "shell/shell_links.h"
#include "files/document_state.h"
#include "files/document_record.h"
#include "files/drawing_stream.h"
#include "files/drawing_file_steps.h"
#include "files/file_dialog_state.h"
#include "files/selection_from_path.h"
#include "files/paths.h"
#include "files/snapshots.h"
#include "core/memory.h"
#include "model/groups.h"
#include "model/object_buffer.h"
#include "model/statistics.h"
#include "model/parameter_sets.h"
#include "core/tool_state.h"
#include "files/app_init.h"
#include "render/view.h"
#include "shell/dialogs/font_dialogs.h"
#include "canvas/template_place.h"
#include <cstring>

std::vector<RoutedCommand> RoutedCommands;

// The view's own services, as they are before a start-up installs the shell's.
static const ViewServiceHooks ViewServiceLinksBefore = ViewServiceLinks;

// The platform's font dialog would block a test: in the frame tests it cannot open.
static BOOL FontDialogAbsent(CHOOSEFONTA*) { return FALSE; }

static void Observe(uint16_t id, WPARAM, LPARAM lparam) {
  RoutedCommands.push_back({id, lparam, FileSelection.FullPath});
}

// The frame saves the recent files into the program's settings file at exit; the next test must
// again find no settings file beside the program.
static void ProgramSettingsRemove() {
  char file[MAX_PATH];
  GetModuleFileNameA(nullptr, file, sizeof file);
  if (char* slash = strrchr(file, '\\')) strcpy(slash + 1, "Qorvanta.ini");
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, file);
  DeleteFileA(file);
}

void ProgramStateReset() {
  ProgramSettingsRemove();
  FApplicationExit(&AppState);   // the server record of the last start
  AppState = AppStateRecord{};
  // The program starts inactive: an earlier test's activation would show the splash on the first
  // paint of the next test's canvas.
  AppActive = 0;
  ShellWindows = ShellWindowHandles{};
  RegionBitsValidTo = BackgroundRedrawIndex = 0;
  BetaTestMode = 0;
  ErrorFlags = 0;
  SkipNextCommand = 0;
  DrawingChangedFlag = SymbolsChangedFlag = 0;
  PaletteShown = 0;   // the chemistry palette, as at the program's start
  RecentFiles.PendingEntry = 0;   // no recent-file item waiting to be opened
  TemplatePicked = 0;   // no template picked from a template view: its button chooses one
  FileSelection = FileSelectionRecord{};   // no file chosen yet: start-up reads the program's own settings
  ToolStateInit();
  // A view that put the cursor somewhere waits to swallow the move that warp makes; where the
  // platform sends none, the wait would swallow the next test's first move.
  IgnoreMoveCount = 0;
  ParamsChangedClear(ParamGroupsAll);
  GridParamsChanged = 0;
  RoutedCommands.clear();
  CommandObserver = Observe;
  FontDialogLinks.Choose = FontDialogAbsent;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  CursorsLoad(instance);
  ParameterSetsInit();
  AppState.CommandLine = "";
  FApplicationInit(&AppState, nullptr);
  WindowClassesUnregister(instance);   // other tests may have registered some of them
  ASSERT_TRUE(WindowClassesRegister(instance));
}

void ProgramStateClear(HWND window) {
  if (window && IsWindow(window)) DestroyWindow(window);
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {}
  WindowClassesUnregister(GetModuleHandleA(nullptr));
  if (MsgFilterHookHandle) UnhookWindowsHookEx(MsgFilterHookHandle);
  MsgFilterHookHandle = nullptr;
  CommandObserver = nullptr;
  LoopWaitObserver = nullptr;
  MemFaultLinks = MemFaultHooks{};
  ToolStateInit();
  GroupTable = GroupTableRecord{};   // the groups of the test's drawing end with its program
  ViewServiceLinks = ViewServiceLinksBefore;
  ProgramSettingsRemove();
  ShellLinksInstall();   // whichever of the two was copied first, the links are as start-up leaves them
}

void FrameTest::SetUp() {
  UiTest::SetUp();
  ProgramStateReset();
  Frame = MainFrameCreateAt(GetModuleHandleA(nullptr), 0, 0, 800, 600);
  ASSERT_NE(Frame, nullptr);
}

void FrameTest::TearDown() { ProgramStateClear(Frame); }

void FrameTest::Command(uint16_t id) {
  SendMessageA(Frame, WM_COMMAND, id, 0);
  BuffersLock();
}

RECT FrameTest::ChildRect(HWND child) const {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, Frame, (POINT*)&r, 2);
  return r;
}

namespace {
// The header of a drop block (DROPFILES).
struct DropFilesHeader {
  DWORD FilesOffset;
  POINT Point;
  BOOL NonClient;
  BOOL Wide;
};
}  // namespace

void FilesDrop(HWND frame, const std::vector<std::string>& files, POINT point) {
  size_t list = 0;
  for (const std::string& f : files) list += f.size() + 1;
  HGLOBAL drop = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DropFilesHeader) + list + 1);
  DropFilesHeader* d = (DropFilesHeader*)GlobalLock(drop);
  d->FilesOffset = sizeof(DropFilesHeader);
  d->Point = point;
  char* p = (char*)(d + 1);
  for (const std::string& f : files) p += strlen(strcpy(p, f.c_str())) + 1;
  GlobalUnlock(drop);
  SendMessageA(frame, WM_DROPFILES, (WPARAM)drop, 0);
}

std::string WithoutClock(std::string bytes) {
  const size_t at = bytes.find("/T/");
  if (at != std::string::npos && at + 7 <= bytes.size()) bytes.replace(at + 3, 4, 4, '\0');
  return bytes;
}

int CancelFileDialog(int, const char*);

int FileDialogChoose(const std::string& path, bool sets) {
  if (!FileSelectionSet(path.c_str(), nullptr)) return 0;
  FileSelection.InsertIntoDrawing = 0;
  FileSelection.ImportFormat = FileSelection.ExportFormat = 0;
  FileSelection.ClipboardImport = 0;
  FileSelection.ReadParameterSets = sets ? 1 : 0;
  return 1;
}

void FrameSessionTest::SessionStart(int (*answer)(int save, const char* kind)) {
  ShowWindow(Frame, SW_SHOWNOACTIVATE);
  FileDialogAnswer = answer;
  strcpy(Paths.GraphicPath, folder_.Path().c_str());
  DocumentTitle[0] = 0;
  DrawingDirectory[0] = 0;   // no drawing read from a file yet (an earlier test's folder is gone)
  DrawingFileHeld = 0;
  UiFake.Boxes.clear();
  BuffersLock();
  SnapshotFree(StreamUndo);
}

void FrameSessionTest::TearDown() {
  FileDialogAnswer = CancelFileDialog;
  NextDialogPath.clear();   // a path no dialog used up is not the next test's answer
  BuffersUnlock();
  FrameTest::TearDown();
}

std::string NextDialogPath;
int AnswerNextPath(int, const char*) {
  if (NextDialogPath.empty() || !FileSelectionSet(NextDialogPath.c_str(), nullptr)) return 0;
  NextDialogPath.clear();
  FileSelection.InsertIntoDrawing = 0;
  return 1;
}

void FrameTest::Key(int key, bool ctrl, bool shift, bool alt) {
  UiFakeKey(VK_CONTROL, ctrl);
  UiFakeKey(VK_SHIFT, shift);
  if (ctrl) SendMessageA(Frame, WM_KEYDOWN, VK_CONTROL, 0);
  if (shift) SendMessageA(Frame, WM_KEYDOWN, VK_SHIFT, 0);
  const bool system = alt || key == VK_F10;
  SendMessageA(Frame, system ? WM_SYSKEYDOWN : WM_KEYDOWN, key, alt ? 0x20000000 : 0);
  SendMessageA(Frame, system ? WM_SYSKEYUP : WM_KEYUP, key, alt ? 0xE0000000 : 0xC0000000);
  UiFakeKey(VK_SHIFT, false);
  if (shift) SendMessageA(Frame, WM_KEYUP, VK_SHIFT, 0xC0000000);
  UiFakeKey(VK_CONTROL, false);
  if (ctrl) SendMessageA(Frame, WM_KEYUP, VK_CONTROL, 0xC0000000);
  BuffersLock();
}

int FrameTest::Live() {
  BufferStatistics();
  return ObjectStatistics.Live;
}

std::vector<std::string> FrameTest::Boxes() {
  std::vector<std::string> texts;
  for (const ShownBox& b : UiFake.Boxes) texts.push_back(b.Text);
  UiFake.Boxes.clear();
  return texts;
}

std::vector<std::string> FrameTest::ToldBoxes() {
  std::vector<std::string> texts;
  for (const ShownBox& b : UiFake.Boxes)
    if (b.Text.rfind("Ge\xe4nderte Zeichnung", 0) != 0) texts.push_back(b.Text);
  UiFake.Boxes.clear();
  return texts;
}
