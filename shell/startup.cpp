// Start-up, the message loop and its idle step, and the two message filters of the main program.
#include "shell/startup.h"
#include "shell/shell_links.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/cursors.h"
#include "shell/gdi_resources.h"
#include "shell/main_frame.h"
#include "core/messages.h"
#include "canvas/screen_regions.h"
#include "shell/compass_window.h"
#include "files/named_open.h"
#include "core/seams.h"
#include "shell/window_procedures.h"
#include "canvas/transforms.h"
#include "core/tool_state.h"
#include "files/app_init.h"
#include "files/document_state.h"
#include "files/file_names.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/statistics.h"
#include "render/object_renderer.h"
#include "render/view.h"
#include <shellapi.h>

HHOOK MsgFilterHookHandle = nullptr;
void (*LoopWaitObserver)() = nullptr;

enum { SmallDrawingObjects = 200, ScrollNoCode = 99 };

const WindowClassEntry WindowClasses[WindowClassCount] = {
    {nullptr, MainWndProc, CS_HREDRAW | CS_VREDRAW, 2, 0, true, true, -1},
    {"QorvantaGrMenuWClass", GrMenuWndProc, CS_HREDRAW | CS_VREDRAW, 0, 2, false, true, -1},
    {"QorvantaChMenuWClass", ChMenuWndProc, CS_HREDRAW | CS_VREDRAW, 0, 2, false, true, -1},
    {"QorvantaHorzShCutWClass", HorzShCutWndProc, 0, 0, 2, false, true, -1},
    {"QorvantaOwnButtonWClass", OwnButtonWndProc, 0, 0, 6, false, true, -1},
    {"QorvantaDrawWClass", DrawWndProc, CS_SAVEBITS, 0, 4, false, false, BLACK_BRUSH},
    {"QorvantaInfoWClass", InfoWndProc, 0, 2, 2, false, true, -1},
    {"QorvantaFarbWClass", ColorChooserWndProc, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, 0, 8, false, true, -1},
    {"QorvantaCompassClass", CompassWndProc, 0, 0, 0, true, true, LTGRAY_BRUSH},
    {"QorvantaSpecCharClass", SpecCharWndProc, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, 0, 0, false, true, LTGRAY_BRUSH},
    {"QorvantaBigSpecCharClass", BigSpecCharWndProc, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, 0, 0, false, true, -1},
    {"QorvantaNumWClass", NumWndProc, CS_SAVEBITS | CS_HREDRAW | CS_VREDRAW, 0, 0, false, true, -1},
    {"QorvantaShowParWClass", ShowParWndProc, 0, 0, 2, false, true, -1},
    {"Frame_WClass", FrameWndProc, CS_SAVEBITS, 0, 0, false, false, -1},
};

namespace {

char MainClassName[StringLimit + 1];

const char* ClassNameOf(const WindowClassEntry& entry) {
  if (entry.Name) return entry.Name;
  if (!MainClassName[0]) StringLoad(TitleStringId, MainClassName);
  return MainClassName;
}

void MessageDispatch(MSG* message) {
  NumInputKeyFilter(message);
  TranslateMessage(message);
  DispatchMessageA(message);
}

// The idle redraw waits while the user drags, transforms or previews.
bool BackgroundRedrawHeld() {
  if (ToolState.SelectBoxStarted || ToolState.ZoomBoxStarted || (ToolState.PointMoveMode && ToolState.Constructing)) return true;
  if (IsTransformModeActive() || ToolState.PreviewSwitch || ToolState.PlaneMode || ToolState.JoinMode > 1)
    return true;
  return IsEditModeActive() && (KeyStateAsync(VK_LBUTTON) < 0 || KeyStateAsync(VK_RBUTTON) < 0);
}

}  // namespace

bool WindowClassesRegister(HINSTANCE instance) {
  for (const WindowClassEntry& entry : WindowClasses) {
    WNDCLASSA c = {};
    c.style = entry.Style;
    c.lpfnWndProc = entry.Procedure;
    c.cbClsExtra = entry.ClassBytes;
    c.cbWndExtra = entry.WindowBytes;
    c.hInstance = instance;
    c.hIcon = entry.Icon ? LoadIconA(instance, "QorvantaIcon") : nullptr;
    c.hCursor = entry.Cursor ? StandardCursor : nullptr;
    c.hbrBackground = entry.StockBrush >= 0 ? (HBRUSH)GetStockObject(entry.StockBrush) : nullptr;
    c.lpszMenuName = entry.Procedure == MainWndProc ? "QorvantaMenu" : nullptr;
    c.lpszClassName = ClassNameOf(entry);
    if (!RegisterClassA(&c)) return false;
  }
  return true;
}

void WindowClassesUnregister(HINSTANCE instance) {
  for (const WindowClassEntry& entry : WindowClasses) UnregisterClassA(ClassNameOf(entry), instance);
}

HWND MainFrameCreateAt(HINSTANCE instance, int x, int y, int width, int height) {
  return CreateWindowA(ClassNameOf(WindowClasses[0]), nullptr, WS_OVERLAPPEDWINDOW, x, y, width, height, nullptr,
                       nullptr, instance, nullptr);
}

HWND MainFrameCreate(HINSTANCE instance, int embedded) {
  if (embedded) return MainFrameCreateAt(instance, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
  return MainFrameCreateAt(instance, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) * 8 / 9);
}

HWND StartupRun(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show_command) {
  // The layers below reach the shell, the canvas, the file code and the renderer through hooks.
  ShellLinksInstall();
  // CursorsLoad reports a missing cursor (917) once and only while no resource error is noted.
  if (!CursorsLoad(instance)) return nullptr;
  ParameterSetsInit();
  if (!WindowClassesRegister(instance)) return nullptr;

  AppState.Instance = instance;
  AppState.CommandLine = command_line;
  AppState.ShowCommand = (uint16_t)show_command;
  FApplicationInit(&AppState, previous);
  DefaultFileNamesBuild();
  if (!MsgFilterHookHandle) MsgFilterHookHandle = SetWindowsHookExA(WH_MSGFILTER, MsgFilterHook, nullptr, GetCurrentThreadId());

  HWND window = MainFrameCreate(instance, AppState.Embedded);
  if (!window) {
    FApplicationExit(&AppState);
    BoxRun(GetFocus(), "no window created", "error", MB_OK);
    return nullptr;
  }
  AppState.MainWindow = window;
  PrintDialogPrepare(window);
  DragAcceptFiles(window, TRUE);

  // The canvas's first paint, inside the showing below, decides on the splash: a drawing named on
  // the command line or an embedding shows none.
  if (AppState.Embedded || AppState.DocumentName[0]) SplashCountdown = 0;
  AppState.ShowLock = 1;
  ShowWindow(window, AppState.ShowCommand);
  AppState.ShowLock = 0;
  if (AppState.ShowCommand != SW_HIDE) UpdateWindow(window);

  // The drawing read during creation is read again, now fitted to the shown window.
  // The command line's first word (option words end at a blank, a file name runs to the end).
  if (AppState.Embedded || StartDatei(AppState.DocumentName, 1)) SplashCountdown = 0;
  return window;
}

int QorvantaMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show_command) {
  if (!StartupRun(instance, previous, command_line, show_command)) return 0;
  int code = MessageLoopRun();
  FApplicationExit(&AppState);
  if (MsgFilterHookHandle) UnhookWindowsHookEx(MsgFilterHookHandle);
  MsgFilterHookHandle = nullptr;
  return code;
}

bool IdleWorkPending() { return RegionBitsValidTo < ObjectBuffer.Count || BackgroundRedrawIndex != 0; }

int MessageLoopRun() {
  MSG message;
  for (;;) {
    if (IdleWorkPending()) {
      // Input first: the whole queue, then one step of idle work.
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) return (int)message.wParam;
        MessageDispatch(&message);
      }
      // Held background redraw (a drag in progress): once the region bits are fresh, wait for
      // the next message instead of spinning until the drag ends.
      if (!IdleStep() && RegionBitsValidTo >= ObjectBuffer.Count) WaitMessage();
      continue;
    }
    if (LoopWaitObserver) LoopWaitObserver();
    BOOL got = GetMessageA(&message, nullptr, 0, 0);
    if (got == 0) return (int)message.wParam;
    if (got == -1) return 0;
    MessageDispatch(&message);
  }
}

bool IdleStep() {
  const uint16_t count = ObjectBuffer.Count;
  // Scroll bars at the start of a pass or after a change; for large drawings the extents would
  // cost a whole pass each time.
  if (RegionBitsValidTo == 0 || DrawingChangedFlag == 2) {
    if (DrawingChangedFlag == 2) DrawingChangedFlag = 1;
    if (count <= SmallDrawingObjects) ViewScroll("HV", ScrollNoCode, 0, DrawingChangedFlag);
  }
  if (RegionBitsValidTo < count) {
    if (RegionBitsValidTo == 0) BusyLetterShow(4);
    BuffersLock();
    ++RegionBitsValidTo;
    if (RegionBitsValidTo != ToolState.ConstructionIndex) ElementRegions(RegionBitsValidTo, &CanvasView);
    BuffersUnlock();
    if (RegionBitsValidTo == count) BusyLetterShow(-4);
  }
  if (BackgroundRedrawIndex == 0) return true;
  if (BackgroundRedrawHeld()) return false;
  // Objects may have gone since the redraw was asked for.
  if (BackgroundRedrawIndex > count) BackgroundRedrawIndex = count;
  const uint16_t index = BackgroundRedrawIndex;
  if (index == 0) return true;
  BuffersLock();
  bool fresh = index <= RegionBitsValidTo;
  if (ToolState.RubberDrawn && fresh && ObjectBuffer.Records) {
    uint16_t under_construction = ElementRegions(ToolState.ConstructionIndex, &CanvasView);
    if (under_construction & Rec(index).ObjectFlags & RegionBitsMask) {
      // Drawing it now would cut through the rubber band.
      BackgroundRedrawIndex--;
      BuffersUnlock();
      return true;
    }
  }
  if (index != ToolState.ConstructionIndex && ObjectBuffer.Records) {
    const ObjectRecord& r = Rec(index);
    if (r.DeletionGeneration == 0 && (!fresh || (r.ObjectFlags & RegionBitsMask))) {
      HDC dc = ShellGdiObjects.CanvasDC;
      HDC own = nullptr;
      if (!dc && ShellWindows.Canvas) dc = own = GetDC(ShellWindows.Canvas);
      if (dc) DrawObject(dc, index, &CanvasView, DrawNormal);
      if (own) ReleaseDC(ShellWindows.Canvas, own);
      BusyLetterShow(5);
    }
  }
  BuffersUnlock();
  if (--BackgroundRedrawIndex == 0) BusyLetterShow(-5);
  return true;
}

void NumInputKeyFilter(MSG* m) {
  if (m->message != WM_KEYDOWN && m->message != WM_KEYUP && m->message != WM_CHAR) return;
  if (!m->hwnd || (m->hwnd != NumInputFields[0] && m->hwnd != NumInputFields[1])) return;
  const unsigned k = (unsigned)m->wParam & 0x7F;
  // Digits, keypad digits, keypad plus, minus and decimal point, Insert and Delete, the main keyboard's plus,
  // comma, minus and period (their codes without the top bit), Left, Right and Backspace.
  const bool stays = (k >= 0x30 && k <= 0x39) || (k >= 0x60 && k <= 0x69) || (k >= 0x2B && k <= 0x2E) ||
                     (k >= 0x3B && k <= 0x3E) || k == 0x6B || k == 0x6D || k == 0x6E || k == 0x25 || k == 0x27 || k == 0x08;
  if (!stays) m->hwnd = AppState.MainWindow;
  if (m->wParam == VK_RETURN) {
    // Key-down and key-up both: the second OK finds nothing in progress and closes the panel.
    m->hwnd = ShellWindows.NumPanel;
    m->message = WM_COMMAND;
    m->wParam = IDOK;
    m->lParam = 0;
  }
}

LRESULT CALLBACK MsgFilterHook(int code, WPARAM wparam, LPARAM lparam) {
  MSG* m = (MSG*)lparam;
  if (code < 0 || !m || m->message != WM_KEYDOWN || m->wParam != VK_F1 || (code != MSGF_DIALOGBOX && code != MSGF_MENU))
    return CallNextHookEx(MsgFilterHookHandle, code, wparam, lparam);
  PostMessageA(AppState.MainWindow, WM_COMMAND, CmdContextHelp, 0);
  m->message = WM_NULL;
  if (code == MSGF_MENU) SkipNextCommand = 1;
  return 0;
}
