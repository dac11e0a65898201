// DrawWndProc: paint, scroll bars and resize of the drawing canvas.
#include "canvas/canvas_window.h"
#include "canvas/canvas_context.h"
#include "canvas/dialog_links.h"
#include "files/ole/ole_object.h"
#include "model/atom_bond_index.h"
#include "core/command_ids.h"
#include "core/messages.h"
#include "core/own_button_ids.h"
#include "files/print/print_preview.h"
#include "canvas/grid_ruler.h"
#include "canvas/autochem_placement.h"
#include "canvas/ring_tool.h"
#include "canvas/transforms.h"
#include "canvas/pointer_dispatch.h"
#include "core/tool_state.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/object_renderer.h"
#include "render/screen_colors.h"
#include "render/view.h"
#include "core/app_state.h"
#include "core/cursors.h"
#include "core/gdi_objects.h"
#include "core/seams.h"

// Turns window messages into paints, scrolling and pointer calls for the canvas. WM_PAINT goes to
// Paint, which fills the background and then shows the print preview, the drawing through
// CanvasDrawingPaint, or just the ruler while the application is inactive. CanvasDrawingPaint
// chooses between the transform redraw and ObjectsPaint by the modes in ToolState. Paint, Resize
// and scrolling hold the buffer lock for their whole run, so a new early return in them would have
// to release it.
uint16_t CanvasDoubleBuffer = 0;
uint16_t StartupCommandPending = 1;

namespace {

enum { WaitCursorObjects = 200, BusyLetterPaint = 2, SplashStart = 5, PreviewButton = 4 };

bool KeyHeld(int vk) { return CanvasKeyHeld(vk); }
HWND MainWindow() { return CanvasMainWindow(); }

// Each flag is cleared before its command is posted, so a later paint does not post it again.
// Posting rather than sending lets the current paint finish before the command runs.
void PendingCommandsPost() {
  HWND main = MainWindow();
  if (StartupCommandPending) {
    StartupCommandPending = 0;
    if (main) PostMessageA(main, WM_COMMAND, CmdAutoChemAtStart, 0);
  }
  if (OleUpdatePending) {
    OleUpdatePending = 0;
    if (main) PostMessageA(main, WM_COMMAND, CmdPlaceNewObjects, 0);
  }
}

void BackgroundFill(HDC dc, const RECT& client) {
  // The template chooser has no brush of its own yet: it shows on the canvas background.
  HBRUSH brush = ShellGdiObjects.BackgroundBrush;
  // Set only when the brush is made here, so that the shared background brush is not deleted.
  HBRUSH own = nullptr;
  if (!brush) brush = own = CreateSolidBrush(RealizedColors.BackgroundColor);
  FillRect(dc, &client, brush);
  if (own) DeleteObject(own);
}

INT_PTR CALLBACK SplashEndAtOnce(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  SplashCountdown = 0;
  EndDialog(dialog, 1);
  return TRUE;
}

void SplashShow(HWND window, HDC dc, const RECT& client) {
  BackgroundFill(dc, client);
  DialogRun("ABOUT", window, CanvasDialogLinks.Splash ? CanvasDialogLinks.Splash : SplashEndAtOnce, 0);
  // The splash shows once, even when the box did not count itself down.
  if (SplashCountdown == SplashStart) SplashCountdown = 0;
  CursorSwitch(nullptr);
}

// The draw mode of object i in the two-pass paint, 0 = not drawn.
int PaintMode(int i) {
  const ToolStateRecord& t = ToolState;
  const ObjectRecord& r = Rec(i);
  const bool active = (r.ObjectFlags & FlagActive) != 0;
  // Point moving is tested first because it borrows the construction fields: the construction
  // record must then be drawn like the others. Otherwise that record shows in XOR at step 0 and
  // not at all at later steps.
  if (t.PointMoveMode) return active ? DrawXor : DrawNormal;
  if (i == t.ConstructionIndex) return t.ConstructionStep == 0 ? DrawXor : 0;
  if (t.RotateZMode || t.Rotate3DMode || t.PlaneMode || t.JoinMode) return active ? DrawXor : DrawNormal;
  return DrawNormal;
}

void ObjectsPaint(HDC dc) {
  const ToolStateRecord& t = ToolState;
  const bool edit = IsEditModeActive();
  // Erases the old AutoChem candidates and empties their list before objects are drawn;
  // CanvasDrawingPaint makes them again afterwards while a construction is open.
  if (!edit) AutoChemSnap(nullptr, t.ConstructionIndex, 3, &CanvasView);
  // Painting adds and removes no bond: the bond renderer may look up each atom's bonds in the
  // index instead of walking the drawing once per bond.
  AtomBondIndexScope bond_index;
  for (int pass = 0; pass < 2; ++pass) {
    const uint16_t want = pass ? FlagSelected : 0;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) {
      const ObjectRecord& r = Rec(i);
      if (!IsLive(r) || (r.ObjectFlags & FlagSelected) != want) continue;
      // Records up to RegionBitsValidTo are skipped when they carry no region bit. Records beyond
      // that index have no valid bits and are drawn regardless, and edit modes switch the filter
      // off.
      if (i <= RegionBitsValidTo && !edit && !(r.ObjectFlags & RegionBitsMask)) continue;
      int mode = PaintMode(i);
      if (!mode) continue;
      if (i == t.ConstructionIndex && !t.PointMoveMode && t.RingSize) PolygonPreviewDraw();
      DrawObject(dc, i, &CanvasView, mode);
      // Holding S cuts the current pass short after the object just drawn. The break leaves the
      // inner loop only, so the selected pass still starts.
      if (!t.PointMoveMode && KeyHeld('S')) break;
    }
    BackgroundRedrawIndex = 0;
  }
}

void Paint(HWND window) {
  BuffersLock();
  PAINTSTRUCT ps;
  HDC screen = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  HDC dc = screen;
  HDC memory = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old_bitmap = nullptr;
  if (CanvasDoubleBuffer) {
    memory = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    // If either the memory context or the bitmap could not be made, dc stays the screen and the
    // paint goes on unbuffered.
    if (memory && bitmap) {
      old_bitmap = SelectObject(memory, bitmap);
      dc = memory;
    }
  }
  BackgroundFill(dc, client);
  HCURSOR previous = nullptr;
  const bool wait = ObjectBuffer.Count > WaitCursorObjects;
  if (wait) previous = CursorSwitch(WaitCursor);
  if (BetaTestMode) BusyLetterShow(BusyLetterPaint);
  PendingCommandsPost();
  // The preview replaces the drawing altogether. When it cannot be drawn, its shortcut button is
  // clicked instead of drawing the ruler.
  if (ToolState.PreviewSwitch) {
    if (!PrintPreviewDraw(window, dc, &CanvasView, 1, 0))
      ShortcutClick(PreviewButton);
    else if (ToolState.RulerShown)
      RulerDraw(&CanvasView, 1);
    BackgroundRedrawIndex = 0;
  } else if (AppActive) {
    // The splash comes before the drawing, which then paints over the area the box covered.
    if (SplashCountdown == SplashStart) SplashShow(window, dc, client);
    CanvasDrawingPaint(window, dc);
  } else if (ToolState.RulerShown) {
    RulerDraw(&CanvasView, 1);
  }
  if (wait) CursorSwitch(previous);
  if (BetaTestMode) BusyLetterShow(-BusyLetterPaint);
  if (dc == memory) {
    BitBlt(screen, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    // The old bitmap goes back first, since GDI does not delete a bitmap that is still selected
    // into a device context.
    SelectObject(memory, old_bitmap);
  }
  if (bitmap) DeleteObject(bitmap);
  if (memory) DeleteDC(memory);
  EndPaint(window, &ps);
  BuffersUnlock();
}

void Resize() {
  BuffersLock();
  ViewSetup(nullptr, &CanvasView, ViewRecompute);
  ViewDrawingRedraw(1);
  BuffersUnlock();
}

}  // namespace

// The order sets what lies on top: grid, objects, AutoChem candidates, then the ruler.
void CanvasDrawingPaint(HWND, HDC dc) {
  if (ToolState.GridShown) GridPointsDraw(1, 0);
  if (IsTransformModeActive())
    SelectionRedrawDc(dc, ToolState.SelectionDrawnSolid ? 5 : 9, &CanvasView);
  else
    ObjectsPaint(dc);
  if (ToolState.Constructing) AutoChemSnap(nullptr, ToolState.ConstructionIndex, 1, &CanvasView);
  if (ToolState.RulerShown) RulerDraw(&CanvasView, 1);
}

LRESULT CALLBACK DrawWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  InfoLineSignalOnceClear();
  CanvasFeedbackDc();
  switch (message) {
    case WM_PAINT: Paint(window); return 0;
    case WM_SIZE: Resize(); return 0;
    // Returning 1 tells Windows that the background is done. Paint fills the client area itself,
    // so erasing here too would only add flicker.
    case WM_ERASEBKGND: RulerCrossDrawn = 0; return 1;
    case WM_TIMER:
      if (wparam == AutoscrollTimerId) AutoscrollTick(window);
      return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
      // Scrolling recounts the objects and their extents: the records must stay in place.
      BuffersLock();
      ViewScroll(message == WM_HSCROLL ? "H" : "V", (uint32_t)wparam, 1, 1);
      BuffersUnlock();
      return 0;
    case WM_MOUSEMOVE: return CanvasPointerMove(window, message, wparam, lparam);
    case WM_LBUTTONDOWN: return CanvasLeftPress(window, wparam, lparam);
    case WM_LBUTTONUP: return CanvasLeftRelease(window, wparam, lparam);
    case WM_RBUTTONDOWN: return CanvasRightPress(window, wparam, lparam);
    case WM_RBUTTONUP: return CanvasRightRelease(window, wparam, lparam);
    default: return DefWindowProcA(window, message, wparam, lparam);
  }
}

bool CanvasRegisterClass(HINSTANCE instance) {
  WNDCLASSA c = {};
  // No background brush is set in the class, which leaves the filling to Paint.
  c.style = CS_SAVEBITS;
  c.lpfnWndProc = DrawWndProc;
  c.cbWndExtra = 4;
  c.hInstance = instance;
  c.lpszClassName = "QorvantaDrawWClass";
  return RegisterClassA(&c) != 0;
}
