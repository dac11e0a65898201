// The canvas window fixture.
#include "tests/canvas/canvas_fixture.h"
#include "tests/support/drawing_fixture.h"
#include <cstring>
#include "canvas/canvas_window.h"
#include "canvas/pointer_dispatch.h"
#include "files/ole/ole_object.h"
#include "core/tool_state.h"
#include "model/parameter_sets.h"
#include "render/object_renderer.h"
#include "render/screen_colors.h"
#include "render/view.h"
#include "core/app_state.h"
#include "core/gdi_objects.h"
#include "core/own_button_ids.h"

// Sets up and takes down the surroundings of a canvas test, adds records to the drawing and drives
// the window by messages. SetUp resets the settings and tool state, creates a main window and a
// canvas window, puts a memory bitmap in the place of the canvas's screen context and then sets
// the View. A test adds records, lets the canvas's window procedure run inside Send and reads the
// outcome from RoutesSeen, from Posted or from the globals. These globals are shared by the tests,
// so TearDown undoes the links and handles in them.
std::vector<RouteSeen> RoutesSeen;

static void RouteRecord(UINT message, CanvasRoute route) { RoutesSeen.push_back({message, route}); }
// The shortcut buttons as far as the canvas switches its modes through them: each click toggles
// the button's mode (the buttons themselves belong to the shell).
static void ModeToggle(int n) {
  ToolStateRecord& t = ToolState;
  switch (n) {
    case ShortcutPreview: t.PreviewSwitch = !t.PreviewSwitch; break;
    case ShortcutPointMove: t.PointMoveMode = t.PointMoveMode ? 0 : 1; break;
    case ShortcutDelete: t.DeleteMode = !t.DeleteMode; break;
    case ShortcutRotate3D: t.Rotate3DMode = t.Rotate3DMode ? 0 : 1; break;
    case ShortcutRotateZ: t.RotateZMode = t.RotateZMode ? 0 : 1; break;
    case ShortcutPlane: t.PlaneMode = t.PlaneMode ? 0 : 1; break;
    // A join prepared by the ring or template placement (negative) is switched on with its state.
    case ShortcutJoin: t.JoinMode = t.JoinMode < 0 ? -t.JoinMode : t.JoinMode ? 0 : 1; break;
    case ShortcutBondAlign: t.BondMode = t.BondMode ? 0 : 1; break;
    default: break;
  }
}
// The hooks found by SetUp, put back by TearDown so that ModeToggle does not stay linked after the
// test.
static OwnButtonHooks ButtonLinksBefore;

// These three answer for the display, so the realised colours do not depend on the machine: a
// colour comes back unchanged, the depth is 1 << 24 = 16777216 colours, and the probe returns
// CLR_INVALID.
static COLORREF ExactColor(HDC, COLORREF c) { return c; }
static int TrueColor(HDC) { return 1 << 24; }
static COLORREF NoProbe(COLORREF, COLORREF) { return CLR_INVALID; }

void CanvasTest::SetUp() {
  DrawingTest::SetUp();
  ButtonLinksBefore = OwnButtonLinks;
  OwnButtonLinks = {};
  OwnButtonLinks.ClickSend = ModeToggle;
  ParameterSetsInit();
  LooseSettingsInit();
  ToolStateInit();
  memcpy(ColorPalette, ColorPaletteDefault, sizeof ColorPalette);
  RealizedColors = RealizedColorSet{};
  // Must be in place before ScreenColorsRealize runs further down.
  ScreenProbe = {ExactColor, TrueColor, NoProbe};
  // Registered when missing: the shell's tests register and unregister the program's classes.
  WNDCLASSA known;
  if (!GetClassInfoA(GetModuleHandleA(nullptr), "QorvantaDrawWClass", &known)) {
    ASSERT_TRUE(CanvasRegisterClass(GetModuleHandleA(nullptr)));
  }
  if (!GetClassInfoA(GetModuleHandleA(nullptr), "CanvasTestMain", &known)) {
    WNDCLASSA c = {};
    c.lpfnWndProc = DefWindowProcA;
    c.hInstance = GetModuleHandleA(nullptr);
    c.lpszClassName = "CanvasTestMain";
    RegisterClassA(&c);
  }
  Main = CreateWindowA("CanvasTestMain", "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                       GetModuleHandleA(nullptr), nullptr);
  RECT r = {0, 0, 600, 400};
  // WS_POPUP has neither border nor caption, so the rectangle stays 600 x 400 and equals the
  // client area and the Feedback bitmap.
  AdjustWindowRect(&r, WS_POPUP, FALSE);
  Canvas = CreateWindowA("QorvantaDrawWClass", "", WS_POPUP | WS_VISIBLE, 0, 0, r.right - r.left, r.bottom - r.top,
                         nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_TRUE(Canvas);
  ShellWindows.Canvas = Canvas;
  ShellWindows.Main = Main;
  Feedback = new TestDib(600, 400, RGB(255, 255, 255));
  ShellGdiObjects.CanvasDC = Feedback->Dc;
  ScreenColorsRealize(Feedback->Dc);
  ScreenPensCreate();
  ViewSetup(nullptr, &CanvasView, ViewReset);
  ViewSetup(nullptr, &CanvasView, ViewRecompute);
  AppActive = 1;
  SplashCountdown = 0;
  StartupCommandPending = 0;
  OleUpdatePending = 0;
  AutoscrollTimer = AutoscrollZone = AutoscrollStickyZone = 0;
  LastPointerPos = 0;
  IgnoreMoveCount = 0;
  RegionBitsValidTo = 0;
  RoutesSeen.clear();
  CanvasRouteTrace = RouteRecord;
  // Empties the main window's queue and drops the result, so messages posted during the set-up do
  // not show up in a test's first Posted.
  Posted(0);
}

void CanvasTest::TearDown() {
  // Comes first, so that messages sent by releasing the capture or destroying the window are not
  // recorded.
  CanvasRouteTrace = nullptr;
  if (GetCapture()) ReleaseCapture();
  KillTimer(Canvas, AutoscrollTimerId);
  DestroyWindow(Canvas);
  DestroyWindow(Main);
  ShellWindows.Canvas = ShellWindows.Main = nullptr;
  ShellGdiObjects.CanvasDC = nullptr;
  delete Feedback;
  ScreenPensDelete();
  ScreenProbeReset();
  ToolStateInit();
  OwnButtonLinks = ButtonLinksBefore;
  DrawingTest::TearDown();
}

// The origin is written through the Line member whatever the type is. ConstructionIndex ends one
// past the new record (record 1 gives 2), so it does not name the record just added.
int CanvasTest::Add(uint8_t type, float x, float y) {
  int i = TestRecordAppend(type);
  ObjectRecord& r = RecWrite(i);
  r.ObjectFlags = NewObjectFlags;
  r.Line.OriginX = x;
  r.Line.OriginY = y;
  ToolState.ConstructionIndex = (uint16_t)(i + 1);
  return i;
}

int CanvasTest::AddLine(float x, float y, float length, float width) {
  int i = Add(ObjLine, x, y);
  RecWrite(i).Line.Length = length;
  RecWrite(i).WidthWord = WidthWordFromWidth(width, false);
  return i;
}

void CanvasTest::Send(UINT message, int x, int y, WPARAM keys) {
  SendMessageA(Canvas, message, keys, MAKELPARAM(x, y));
}

// Takes off all messages waiting for Main, not just the kind asked for: after Posted(WM_COMMAND) a
// query for WM_KEYDOWN no longer finds earlier keys. The order of posting is kept.
std::vector<WPARAM> CanvasTest::Posted(UINT message) {
  std::vector<WPARAM> found;
  MSG m;
  while (PeekMessageA(&m, Main, 0, 0, PM_REMOVE))
    if (m.message == message) found.push_back(m.wParam);
  return found;
}
