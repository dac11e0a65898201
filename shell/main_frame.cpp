// The main frame window procedure: creation of everything that lives as long as the program, the
// layout of the children, closing, destruction, activation and the routing of input.
#include "canvas/end_modes.h"
#include "canvas/pointer_dispatch.h"
#include "shell/main_frame.h"
#include "render/font_table.h"
#include "core/app_state.h"
#include "shell/caption.h"
#include "shell/command_handler.h"
#include "core/command_ids.h"
#include "shell/dialog_helpers.h"
#include "shell/gdi_resources.h"
#include "shell/info_line.h"
#include "shell/keyboard.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "shell/palettes.h"
#include "canvas/select_zoom_tools.h"
#include "shell/compass_window.h"
#include "files/document_record.h"
#include "files/exit_query.h"
#include "files/recent_files.h"
#include "shell/shortcut_bar.h"
#include "core/seams.h"
#include "core/tool_state.h"
#include "files/app_init.h"
#include "files/ole/ole_records.h"
#include "files/ole/ole_embedded.h"
#include "files/document_state.h"
#include "files/file_names.h"
#include "files/paths.h"
#include "model/groups.h"
#include "core/memory.h"
#include "core/string_ids.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/statistics.h"
#include "model/label_box_cache.h"
#include "render/labels.h"
#include "files/snapshots.h"
#include "render/screen_colors.h"
#include "render/view.h"
#include <shellapi.h>
#include <algorithm>
#include <cstring>

int BorderWidth = 1;
SIZE BondButtonSize = {0, 0};
SIZE GraphicButtonSize = {0, 0};
int TextRowHeight = 0;
int LabelRowHeight = 0;
int PaletteWidth = 0;
int InfoLineHeight = 0;
int ShortcutRows = 1;

uint16_t SkipNextCommand = 0;
uint16_t DefaultTemplateAvailable = 0;
POINT DropPoint = {0, 0};
View InitialView = {};

HGLOBAL SymbolListBlock = nullptr;

enum {
  SplashStart = 5, TestMenuPosition = 9,
  ResourcesAll = 0x1F, ResourcesSized = 3,
};
const UINT MovableZeroed = GMEM_MOVEABLE | GMEM_ZEROINIT;

namespace {

void OutOfMemory(int message) { MsgBoxId(GetFocus(), TitleStringId, message); }

bool BlocksCreate() {
  for (auto& list : RecentFileBlocks)
    for (HGLOBAL& block : list) {
      block = MemAlloc(MovableZeroed, RecentFileBytes);
      if (!block) {
        OutOfMemory(MsgGraphicMemory);
        break;
      }
    }
  FontTableAllocate();   // reports 933 itself
  if (!CommentBufferCreate() || !SnapshotsCreate()) {
    OutOfMemory(MsgGraphicMemory);
    return false;
  }
  return BuffersCreate() != 0;   // reports 933 or 932 itself
}

void MetricsMeasure(HWND window, HDC dc) {
  BitmapExtent("B_sb", &BondButtonSize);
  BitmapExtent("S_mi", &ShortcutButtonSize);
  BitmapExtent("G_Li", &GraphicButtonSize);
  TEXTMETRICA tm = {};
  GetTextMetricsA(dc, &tm);
  TextRowHeight = 2 * BorderWidth + (tm.tmHeight - tm.tmDescent - tm.tmInternalLeading) + 4;
  LabelRowHeight = 2 * BorderWidth + (tm.tmHeight - tm.tmInternalLeading) + 4;
  PaletteWidth = 3 * BondButtonSize.cx + 4 * BorderWidth;
  InfoLineHeight = 3 * TextRowHeight / 2 + 1;
  (void)window;
}

void CanvasViewReset() {
  HDC dc = GetDC(ShellWindows.Canvas);
  ViewSetup(dc, &CanvasView, ViewReset);
  ReleaseDC(ShellWindows.Canvas, dc);
}

void ChildrenCreate(HWND frame, HINSTANCE instance) {
  auto child = [&](const char* cls, DWORD style) {
    return CreateWindowA(cls, nullptr, WS_CHILD | style, 0, 0, 0, 0, frame, nullptr, instance, nullptr);
  };
  // The parameter display lies over the palette and may reach over the canvas: the windows below
  // it leave it alone when they paint.
  ShellWindows.GraphicsPalette = child("QorvantaGrMenuWClass", WS_CLIPSIBLINGS);
  ShellWindows.ChemistryPalette = child("QorvantaChMenuWClass", WS_VISIBLE | WS_CLIPSIBLINGS);
  ShellWindows.ShortcutBar = child("QorvantaHorzShCutWClass", WS_VISIBLE | WS_CLIPSIBLINGS);
  ShellWindows.InfoLine = child("QorvantaInfoWClass", WS_VISIBLE);
  ShellWindows.Canvas = child("QorvantaDrawWClass", WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | WS_CLIPSIBLINGS);
  ShellWindows.NumPanel = child("QorvantaNumWClass", WS_DLGFRAME);
  ShellWindows.ParamDisplay = child("QorvantaShowParWClass", 0);
  ShellWindows.Compass = nullptr;
}

void Command(HWND window, uint16_t id) {
  SendMessageA(window, WM_COMMAND, id, 0);
}

LRESULT OnCreate(HWND window, const CREATESTRUCTA* create) {
  ShellWindows.Main = window;
  if (!BlocksCreate()) return 0;
  BuffersLock();
  SubstitutionTable.Handle = MemAlloc(MovableZeroed, SubstitutionTableBytes);
  SubstitutionTable.Length = 0;
  SymbolListBlock = SubstitutionTable.Handle ? MemAlloc(MovableZeroed, SymbolListBytes) : nullptr;
  if (!SymbolListBlock) {
    OutOfMemory(MsgGraphicMemory);
    BuffersUnlock();
    return 0;
  }

  HDC dc = GetDC(window);
  MetricsMeasure(window, dc);
  ViewSetup(dc, &CanvasView, ViewReset);
  ScreenColorsRealize(dc);
  ReleaseDC(window, dc);

  if (!AppState.Embedded) SplashCountdown = SplashStart;
  GroupsUpdate(1);
  ChildrenCreate(window, create->hInstance);
  CanvasViewReset();
  PreviousView = CanvasView;

  Command(window, CmdPathsRead);
  Command(window, CmdDefaultSettingsLoad);
  CanvasViewReset();   // the settings may have changed the calibration
  InitialView = CanvasView;
  Command(window, CmdDefaultSymbolsLoad);

  char name[MAX_PATH];
  lstrcpynA(name, FileKinds[KindTemplate].Name, sizeof name);
  if (name[0] && FileOpenInDir(Paths.TemplatePath, name, OF_EXIST) != HFILE_ERROR) DefaultTemplateAvailable = 1;

  ResourcesUpdate(ResourcesCreate, ResourcesAll);   // also the canvas's own device context
  // The first label drawn then finds the cache started; the font itself is not used.
  if (ShellGdiObjects.CanvasDC) SelectLabelFont(ShellGdiObjects.CanvasDC, 1.0f, 1.0f, 0, 0, 0, 0, 0);
  if (!BetaTestMode) DeleteMenu(GetMenu(window), TestMenuPosition, MF_BYPOSITION);
  CaptionSet(window, MainCaptionStringId, DocumentTitle);

  if (OleStartFailed && !SkipRegistration) {
    char text[StringLimit + 1], caption[StringLimit + 1];
    StringLoad(MsgNotInstalled, text);
    StringLoad(TitleStringId, caption);
    BoxRun(nullptr, text, caption, MB_OK | MB_ICONSTOP | MB_TASKMODAL);
  }

  AppState.MainWindow = window;
  AppState.DocumentLoaded = 0;
  AppState.ShowLock = 0;
  FDirtySet(0);
  if (!FFileInit(&AppState)) PostMessageA(window, WM_CLOSE, 0, 0);
  RecentFilesUpdate(nullptr, -1);
  BuffersUnlock();
  return 0;
}

void Place(HWND child, const ChildPlace& p) {
  if (child) MoveWindow(child, p.X, p.Y, p.Width, p.Height, TRUE);
}

void OnSize(HWND window, UINT type, int width, int height) {
  BuffersLock();
  // Rows for the width the bar gets (and lays its buttons out in), so that its last row is shown.
  ShortcutRows = HorzShCutLayout(ShellWindows.ShortcutBar, width - PaletteWidth + 2 * BorderWidth - 1, 0);
  FrameLayoutRecord l =
      FrameLayoutCompute(width, height, GetSystemMetrics(SM_CYCAPTION), ShortcutRows, SystemParameters.InfoLine != 0);
  Place(ShellWindows.NumPanel, l.NumPanel);
  Place(ShellWindows.ParamDisplay, l.ParamDisplay);
  Place(ShellWindows.ShortcutBar, l.ShortcutBar);
  Place(ShellWindows.GraphicsPalette, l.Palette);
  Place(ShellWindows.ChemistryPalette, l.Palette);
  Place(ShellWindows.InfoLine, l.InfoLine);
  Place(ShellWindows.Canvas, l.Canvas);
  if (ShellWindows.Canvas) {
    RECT client;
    GetClientRect(ShellWindows.Canvas, &client);
    CanvasView.ClientHeightMm = (float)(client.bottom - client.top) * CanvasView.MmPerPixelY;
  }
  RegionBitsValidTo = 0;
  if (type == SIZE_MINIMIZED) {
    char text[StringLimit + 1 + sizeof DocumentTitle];
    StringLoad(TitleStringId, text);
    if (DocumentTitle[0]) {
      strcat(text, " ");
      strcat(text, DocumentTitle);
    }
    SetWindowTextA(window, text);
  } else {
    CaptionSet(window, MainCaptionStringId, DocumentTitle);
  }
  ResourcesUpdate(ResourcesRecreate, ResourcesSized);
  BuffersUnlock();
}

// The QUERYALL dialog decides; a dialog that cannot be shown keeps the window (and the drawing).
bool CloseAllowed(HWND window) {
  // The exit query is about the user's drawing: a template or library shown gives it back first.
  if (ToolState.TemplateChooserMode) SendMessageA(window, WM_COMMAND, CmdTemplateLeave, 0);
  if (!FrameChangesPending()) return true;
  return DialogRun("QUERYALL", window, QueryAllDlgProc, 0) > 0;
}

// Every way out of the program (Beenden, Alt+F4, the close button and the system menu, the
// window's close, the end of the session) comes here: a drag still in progress ends as its
// button's release would, a browsing view and every mode still open end, so that what they
// changed is in the drawing and marks it changed, and then the exit query asks (for an embedded
// drawing the container is told). True when the program may end.
bool LeavingAllowed(HWND window) {
  CanvasButtonsLetGo();
  if (BrowsingMode && ShellWindows.Canvas) SendMessageA(ShellWindows.Canvas, WM_RBUTTONDOWN, 0, 1);
  BuffersLock();
  EndPendingModes(PendingAll);
  const bool allow = AppState.Embedded ? FFileExit(&AppState) != 0 : CloseAllowed(window);
  BuffersUnlock();
  return allow;
}

void OnClose(HWND window) {
  if (LeavingAllowed(window)) DestroyWindow(window);
}

// The session ends whatever an embedded drawing's container answers.
LRESULT OnQueryEndSession(HWND window) {
  const bool allow = LeavingAllowed(window);
  return allow || AppState.Embedded ? TRUE : FALSE;
}

void OnDestroy() {
  ObjectBuffer.Count = 0;
  RecentFilesUpdate(nullptr, -2);
  ResourcesUpdate(ResourcesExit, ResourcesSized);
  FrameBlocksFree();
  PostQuitMessage(0);
}

void OnActivateApp(bool active) {
  LabelBoxCacheEmpty();
  if (active) {
    AppActive = 1;
    ErrorFlags = 0;
    BackgroundRedrawIndex = ObjectBuffer.Count;
    if (ShellWindows.Canvas) InvalidateRect(ShellWindows.Canvas, nullptr, TRUE);
  } else {
    ReleaseCapture();
    AppActive = 0;
  }
}

LRESULT OnCommand(HWND window, WPARAM wparam, LPARAM lparam) {
  if (ShellWindows.ShortcutBar) SendMessageA(ShellWindows.ShortcutBar, WM_SIZE, 0, 0);
  if (LOWORD(wparam) == CmdContextHelp) {
    MenuCommand(window, WM_COMMAND, wparam, lparam, &CanvasView);
    return DefWindowProcA(window, WM_COMMAND, wparam, lparam);
  }
  BuffersLock();
  if (SkipNextCommand) {
    SkipNextCommand = 0;
  } else {
    ToolState.SwallowNextClick = 0;
    MenuCommand(window, WM_COMMAND, wparam, lparam, &CanvasView);
    BufferStatistics();
    if (ObjectStatistics.Live && ToolState.PointMoveMode) EndPendingModes(PendingEditModes);
  }
  BuffersUnlock();
  return 0;
}

void OnDropFiles(HWND window, HDROP drop) {
  BuffersLock();
  POINT p = {0, 0};
  DragQueryPoint(drop, &p);
  if (ShellWindows.Canvas) MapWindowPoints(window, ShellWindows.Canvas, &p, 1);
  DropPoint = p;
  UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    // A name longer than the file records hold is not cut to another file's name: the command
    // gets an empty path and reports it.
    if (DragQueryFileA(drop, i, nullptr, 0) >= sizeof FileSelection.FullPath) FileSelection.FullPath[0] = 0;
    else DragQueryFileA(drop, i, FileSelection.FullPath, sizeof FileSelection.FullPath);
    MenuCommand(window, WM_COMMAND, CmdDroppedFile, (LPARAM)i, &CanvasView);
  }
  DragFinish(drop);
  BuffersUnlock();
}

}  // namespace

FrameLayoutRecord FrameLayoutCompute(int width, int height, int caption, int shortcut_rows, bool info_line) {
  FrameLayoutRecord l = {};
  const int bar = (ShortcutButtonSize.cy + 2) * shortcut_rows + 1;
  l.NumPanel = {3, 3, std::max(9 * caption / 2, PaletteWidth - 6), 17 * caption / 2};
  l.ParamDisplay = {0, 0, PaletteWidth, height - InfoLineHeight};
  l.ShortcutBar = {PaletteWidth - BorderWidth, 0, width - PaletteWidth + 2 * BorderWidth - 1, bar};
  if (info_line) {
    l.Palette = {0, 0, PaletteWidth, height - InfoLineHeight};
    l.InfoLine = {0, height - InfoLineHeight, width, InfoLineHeight};
    l.Canvas = {PaletteWidth, bar, width - PaletteWidth, std::max(0, height - bar - InfoLineHeight - 1)};
  } else {
    l.Palette = {0, 0, PaletteWidth, height};
    l.InfoLine = {0, 0, 0, 0};
    l.Canvas = {PaletteWidth, bar, width - PaletteWidth, std::max(0, height - bar)};
  }
  return l;
}

bool FrameChangesPending() {
  return DrawingChangedFlag || DrawingParamsChanged || PrintParamsChanged || SystemParamsChanged ||
         ImportExportParamsChanged || SymbolsChangedFlag;
}

void FrameBlocksFree() {
  auto release = [](HGLOBAL& block) {
    if (block) GlobalFree(block);
    block = nullptr;
  };
  for (auto& list : RecentFileBlocks)
    for (HGLOBAL& block : list) release(block);
  FontCacheFree();
  FontTableFree();
  release(SubstitutionTable.Handle);
  SubstitutionTable.Length = 0;
  release(SymbolListBlock);
  CommentBufferFree();
  SnapshotsFree();
}

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate(window, (const CREATESTRUCTA*)lparam);
    case WM_SIZE:
      OnSize(window, (UINT)wparam, LOWORD(lparam), HIWORD(lparam));
      return 0;
    case WM_CLOSE:
      OnClose(window);
      return 0;
    case WM_QUERYENDSESSION:
      return OnQueryEndSession(window);
    case WM_DESTROY:
      OnDestroy();
      return 0;
    case WM_ACTIVATEAPP:
      OnActivateApp(wparam != 0);
      break;
    case WM_SETCURSOR:
      if (AppActive && SplashCountdown > 1) --SplashCountdown;
      break;
    case WM_NCMOUSEMOVE:
      if (AppActive) InfoMessage(InfoClear);
      break;
    case WM_KEYDOWN:
      if (lparam & (1 << 30)) break;   // auto-repeat: the key acts once
      KeyCommand(message, wparam, lparam, &CanvasView);
      break;
    case WM_KEYUP:
      KeyCommand(message, wparam, lparam, &CanvasView);
      break;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      ToolState.SwallowNextClick = 0;
      if (KeyCommand(message, wparam, lparam, &CanvasView) == 0) return 0;
      break;
    case WM_COMMAND:
      return OnCommand(window, wparam, lparam);
    case WM_SYSCOMMAND:
      ReleaseCapture();
      break;
    case WM_TIMER:
      return 0;
    case WM_INITMENU:
      // Every way into a menu (a letter with Alt, Alt and the arrows, the mouse, the window menu)
      // ends a drag still held as its release, before any command of the menu can run.
      CanvasButtonsLetGo();
      break;
    case WM_INITMENUPOPUP:
      BuffersLock();
      MenuCommand(window, message, wparam, lparam, &CanvasView);
      BuffersUnlock();
      break;
    case WM_MENUSELECT:
      if (wparam == 0) SkipNextCommand = 0;
      BuffersLock();
      MenuCommand(window, message, wparam, lparam, &CanvasView);
      BuffersUnlock();
      break;
    case WM_EXITSIZEMOVE:
      CompassFollowFrame();
      [[fallthrough]];
    case WM_WINDOWPOSCHANGED:
      if (ShellWindows.Compass) PostMessageA(ShellWindows.Compass, WM_COMMAND, 0, 0);
      break;
    case WM_DROPFILES:
      OnDropFiles(window, (HDROP)wparam);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}
