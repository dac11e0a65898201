// Grid snapping, the grid points and the ruler on the canvas, and the grid-position and
// grid-orientation tools.
#include "canvas/grid_ruler.h"
#include <algorithm>
#include <cmath>
#include "canvas/canvas_context.h"
#include "core/own_button_ids.h"
#include "canvas/transforms.h"
#include "core/tool_state.h"
#include "model/geometry.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/screen_colors.h"
#include "render/view.h"
#include "core/app_state.h"
#include "core/cursors.h"
#include "core/gdi_objects.h"
#include "core/messages.h"
#include "core/prompt_ids.h"

float GridOrientationFirstPoint[3] = {0.0f, 0.0f, 0.0f};

namespace {

enum { ToolGridPosition = 14, ToolGridOrientation = 15 };
enum { ButtonGridTypeFirst = 10, ButtonGridPosition = 14, ButtonGridOrientation = 15 };
// Grid points closer than this many pixels are not drawn.
constexpr float MinPointPixels = 4.0f;
// Ruler ticks need this many pixels per millimetre.
constexpr float MinRulerPixelsPerMm = 1.5f;
// Lattice indices beyond this are out of reach of single-precision world coordinates: a grid whose
// origin lies that far from the view is not drawn (it could not be placed to the pixel anyway).
constexpr double MaxLatticeIndex = 1e6;

// The current grid, its derived quantities, and whether it can be used at all.
struct Lattice {
  bool Usable;
  bool Hexagonal;
  float OriginX, OriginY, OriginZ;
  float S, H, R;   // spacing, half spacing, row pitch
  float C, N;      // cos and sin of the row direction
};

Lattice CurrentLattice() {
  const int g = ToolState.CurrentGrid ? 1 : 0;
  const GridParameterSet& p = GridParameters;
  Lattice l;
  l.Hexagonal = p.Typ[g] == 1 || p.Typ[g] == 2;
  l.OriginX = p.X0Position[g];
  l.OriginY = p.Y0Position[g];
  l.OriginZ = p.ZOrigin[g];
  l.S = p.PointDistance[g];
  l.H = l.S / 2;
  l.R = std::sqrt(3.0f) * l.H;
  const double theta = p.Direction[g] + p.DirectionOffset[g];
  l.C = (float)std::cos(theta);
  l.N = (float)std::sin(theta);
  // A settings file can hold any numbers: without a positive finite spacing, a finite origin and a
  // finite direction there is no lattice to snap to or draw.
  l.Usable = std::isfinite(l.S) && l.S > 0.0f && std::isfinite(l.R) && l.R > 0.0f && std::isfinite(l.OriginX) &&
             std::isfinite(l.OriginY) && std::isfinite(l.OriginZ) && std::isfinite(theta);
  return l;
}

float Nearest(float q) { return std::floor(q + 0.5f); }

bool Odd(double j) { return std::fmod(std::fabs(j), 2.0) == 1.0; }

// Lattice coordinates of a world point.
void LatticeUV(const Lattice& l, float x, float y, float* u, float* v) {
  const float dx = x - l.OriginX, dy = y - l.OriginY;
  *u = dx * l.C + dy * l.N;
  *v = dy * l.C - dx * l.N;
}

// The world point of the lattice point in column i of row j.
void LatticePoint(const Lattice& l, float i, float j, float* x, float* y) {
  const float along = l.Hexagonal ? i * l.S + (Odd(j) ? l.H : 0.0f) : i * l.S;
  const float across = l.Hexagonal ? j * l.R : j * l.S;
  *x = l.OriginX + along * l.C - across * l.N;
  *y = l.OriginY + along * l.N + across * l.C;
}

bool InView(const float p[3]) {
  const View& v = CanvasView;
  return v.ViewOriginX <= p[0] && p[0] <= v.FarX && v.ViewOriginY <= p[1] && p[1] <= v.FarY;
}

// Takes the transform feedback off the screen or puts it back, around a change of the grid.
void TransformFeedbackToggle() {
  ToolStateRecord& t = ToolState;
  if (!IsTransformModeActive()) return;
  if (t.SelectionDrawnSolid) {
    SelectionRedraw(1, &CanvasView);
    SelectionRedraw(2, &CanvasView);
    t.SelectionDrawnSolid = 0;
  } else {
    SelectionRedraw(8, &CanvasView);
  }
}

// The smallest and largest whole number of q_k / step over the four values, widened by one.
bool IndexRange(const float q[4], float step, double* low, double* high) {
  double lo = HUGE_VAL, hi = -HUGE_VAL;
  for (int k = 0; k < 4; ++k) {
    const double w = std::trunc((double)q[k] / step);
    lo = std::min(lo, w);
    hi = std::max(hi, w);
  }
  *low = lo - 1;
  *high = hi + 1;
  return std::isfinite(lo) && std::isfinite(hi) && std::fabs(*low) < MaxLatticeIndex &&
         std::fabs(*high) < MaxLatticeIndex;
}

// Which of the ruler's tick lengths tick t takes.
int TickLength(int t) {
  if (t == 0) return RulerTickLengths[0];
  if (t % 10 == 0) return RulerTickLengths[3];
  if (t % 5 == 0) return RulerTickLengths[2];
  return RulerTickLengths[1];
}

// Offset of the ruler's first tick in pixels: 0, or so that tick 10 falls on the grid origin.
float RulerOffset(float d, float period, float pixels_per_mm) {
  if (!ToolState.GridShown || !std::isfinite(d)) return 0.0f;
  const float q = d / period;
  return (q - std::floor(q) - 1.0f) * period * pixels_per_mm;
}

void GridTypeButtonPress() {
  const int type = GridParameters.Typ[ToolState.CurrentGrid ? 1 : 0];
  ShortcutPress(ButtonGridTypeFirst + std::clamp(type, 0, 2), 1);
}

// The end of both grid tools: the grid drawn and shown, the tool's cursor back, the button released.
void GridToolFinish(bool was_shown, int button) {
  ToolStateRecord& t = ToolState;
  if (!was_shown) GridTypeButtonPress();
  GridPointsDraw(1, was_shown ? GridFeedbackOn : GridFeedbackOff | GridFeedbackOn);
  t.GridShown = 1;
  CursorSwitch(nullptr);
  ShortcutRelease(button);
  if (!t.PointMoveMode) {
    t.Constructing = 0;
    t.ConstructionStep = 1;
  }
}

void GridErase() {
  GridPointsDraw(0, GridFeedbackOff);
  BackgroundRedrawIndex = ObjectBuffer.Count;
}

void PositionTool(UINT message, const float point[3]) {
  ToolStateRecord& t = ToolState;
  if (message == WM_MOUSEMOVE) {
    InfoLineMessage(PromptGridPosition);
    return;
  }
  // The right button's return to the previous position belongs to the shortcut button.
  if (message != WM_LBUTTONDOWN) return;
  const int g = t.CurrentGrid ? 1 : 0;
  const bool was_shown = t.GridShown != 0;
  if (was_shown) GridErase();
  GridParameters.X0Position[g] = point[0];
  GridParameters.Y0Position[g] = point[1];
  GridParameters.ZOrigin[g] = point[2];
  t.GridPositionMode = 0;
  GridToolFinish(was_shown, ButtonGridPosition);
}

void OrientationTool(UINT message, const float point[3]) {
  ToolStateRecord& t = ToolState;
  if (message == WM_MOUSEMOVE) {
    InfoLineMessage(t.GridOrientationStarted ? PromptGridOrientSecond : PromptGridOrientFirst);
    return;
  }
  if (message == WM_LBUTTONDOWN) {
    std::copy(point, point + 3, GridOrientationFirstPoint);
    t.GridOrientationStarted = 1;
    CursorSwitch(DirGridCursor);
    InfoLineMessage(PromptGridOrientSecond);
    return;
  }
  if (message != WM_RBUTTONDOWN || !t.GridOrientationStarted) return;
  const float dx = point[0] - GridOrientationFirstPoint[0], dy = point[1] - GridOrientationFirstPoint[1];
  const float square = dx * dx + dy * dy;
  if (!(square > 0.0f) || !std::isfinite(square)) return;
  const int g = t.CurrentGrid ? 1 : 0;
  const bool was_shown = t.GridShown != 0;
  if (was_shown) GridErase();
  GridParameters.X0Position[g] = GridOrientationFirstPoint[0];
  GridParameters.Y0Position[g] = GridOrientationFirstPoint[1];
  GridParameters.PointDistance[g] = std::sqrt(square);
  GridParameters.Direction[g] = SafeAtan2(dy, dx);
  // The line just drawn is a lattice row of the new grid.
  if (GridParameters.Typ[g] == 2) GridParameters.Typ[g] = 1;
  GridParameters.DirectionOffset[g] = 0.0;
  t.GridOrientationStarted = 0;
  t.GridOrientationMode = 0;
  GridParamsChanged = 1;
  GridToolFinish(was_shown, ButtonGridOrientation);
  InfoLineMessage(InfoClear);
}

}  // namespace

uint16_t GridSnap(float* point) {
  const Lattice l = CurrentLattice();
  if (!l.Usable) return 0;
  float u, v;
  LatticeUV(l, point[0], point[1], &u, &v);
  float i, j;
  if (l.Hexagonal) {
    j = Nearest(v / l.R);
    i = Odd(j) ? Nearest((u - l.H) / l.S) : Nearest(u / l.S);
  } else {
    j = Nearest(v / l.S);
    i = Nearest(u / l.S);
  }
  float x, y;
  LatticePoint(l, i, j, &x, &y);
  // A point beyond the reach of single precision stays where it was.
  if (!std::isfinite(x) || !std::isfinite(y)) return 0;
  point[0] = x;
  point[1] = y;
  point[2] = l.OriginZ;
  return InView(point) ? 1 : 0;
}

uint16_t GridPointsDraw(uint16_t draw, int feedback) {
  const Lattice l = CurrentLattice();
  const View& view = CanvasView;
  if (!l.Usable || !(std::floor(l.S * view.PixelsPerMmX) >= MinPointPixels)) return 0;
  HDC dc = CanvasFeedbackDc();
  if (!dc) return 0;
  if (feedback & GridFeedbackOff) TransformFeedbackToggle();
  const COLORREF color = draw ? RealizedColors.GridColor : RealizedColors.BackgroundColor;
  float u[4], v[4];
  LatticeUV(l, view.ViewOriginX, view.ViewOriginY, &u[0], &v[0]);
  LatticeUV(l, view.FarX, view.FarY, &u[1], &v[1]);
  LatticeUV(l, view.ViewOriginX, view.FarY, &u[2], &v[2]);
  LatticeUV(l, view.FarX, view.ViewOriginY, &u[3], &v[3]);
  double j0, j1, i0, i1;
  if (!IndexRange(v, l.Hexagonal ? l.R : l.S, &j0, &j1) || !IndexRange(u, l.S, &i0, &i1)) return 0;
  RECT client = {0, 0, 0, 0};
  if (ShellWindows.Canvas) GetClientRect(ShellWindows.Canvas, &client);
  // Pixels of points a little outside the window are not set (the cross reaches 2 pixels out).
  const float left = -3.0f, top = -3.0f, right = client.right + 3.0f, bottom = client.bottom + 3.0f;
  const int old_rop = SetROP2(dc, R2_COPYPEN);
  for (double j = j0; j <= j1; ++j) {
    if (CanvasKeyHeld(VK_ESCAPE)) {
      SetROP2(dc, old_rop);
      return 0;
    }
    for (double i = i0; i <= i1; ++i) {
      float x, y;
      LatticePoint(l, (float)i, (float)j, &x, &y);
      const float fx = (x - view.ViewOriginX) * view.PixelsPerMmX + 0.5f;
      const float fy = (y - view.ViewOriginY) * view.PixelsPerMmY + 0.5f;
      if (!(fx >= left && fx <= right && fy >= top && fy <= bottom)) continue;
      const int px = (int)std::trunc(fx), py = (int)std::trunc(fy);
      if (i == 0 && j == 0) {
        for (int d : {-2, -1, 1, 2}) {
          SetPixel(dc, px + d, py, color);
          SetPixel(dc, px, py + d, color);
        }
        continue;
      }
      SetPixel(dc, px, py, color);
      if (BigGridPoints) {
        SetPixel(dc, px - 1, py, color);
        SetPixel(dc, px, py - 1, color);
        SetPixel(dc, px - 1, py - 1, color);
      }
    }
  }
  SetROP2(dc, old_rop);
  if (feedback & GridFeedbackOn) TransformFeedbackToggle();
  return 1;
}

void RulerDraw(const View* v, uint16_t draw) {
  if (!v || !(v->PixelsPerMmX >= MinRulerPixelsPerMm) || !std::isfinite(v->PixelsPerMmX)) return;
  HDC dc = CanvasFeedbackDc();
  if (!dc) return;
  HPEN pen = ShellGdiObjects.RulerPens[draw ? RulerPenRuler
                                            : ToolState.TemplateChooserMode ? RulerPenDialog : RulerPenBackground];
  if (!pen) return;
  RECT client = {0, 0, 0, 0};
  if (ShellWindows.Canvas) GetClientRect(ShellWindows.Canvas, &client);
  const float right = (float)client.right, bottom = (float)client.bottom;
  const bool mm = SystemParameters.Unit == UnitMillimetre;
  const float tick_mm = mm ? 1.0f : 2.54f, period = mm ? 10.0f : 25.4f;
  const int g = ToolState.CurrentGrid ? 1 : 0;
  const int old_rop = SetROP2(dc, R2_COPYPEN);
  HGDIOBJ old_pen = SelectObject(dc, pen);
  // Bottom ruler, ticks counted from the left.
  const float step_x = tick_mm * v->PixelsPerMmX;
  const float ox = RulerOffset(GridParameters.X0Position[g] - v->ViewOriginX, period, v->PixelsPerMmX);
  for (int t = 0;; ++t) {
    const float x = ox + t * step_x;
    if (!(x < right)) break;
    const int px = (int)std::floor(x + 0.5f);
    if (px < 0) continue;
    MoveToEx(dc, px, client.bottom - 1, nullptr);
    LineTo(dc, px, client.bottom - 1 - TickLength(t));
  }
  // Left ruler, ticks counted from the bottom upwards.
  const float step_y = tick_mm * v->PixelsPerMmY;
  // (A vertical figure of next to nothing would never reach the top.)
  if (step_y >= 0.01f && std::isfinite(step_y)) {
    const float oy = RulerOffset(v->FarY - GridParameters.Y0Position[g], period, v->PixelsPerMmY);
    for (int t = 0;; ++t) {
      const float y = bottom - oy - t * step_y;
      if (!(y > 0.0f)) break;
      const int py = (int)std::floor(y + 0.5f);
      MoveToEx(dc, 0, py, nullptr);
      LineTo(dc, TickLength(t), py);
    }
  }
  SelectObject(dc, old_pen);
  SetROP2(dc, old_rop);
}

void GridToolMouse(int tool, UINT message, float point[3]) {
  if (message != WM_MOUSEMOVE && message != WM_LBUTTONDOWN && message != WM_RBUTTONDOWN) return;
  if (tool == ToolGridPosition) PositionTool(message, point);
  if (tool == ToolGridOrientation) OrientationTool(message, point);
}

void GridToolPointerMove(int tool, float point[3]) {
  CursorSwitch(tool == ToolGridPosition ? PosGridCursor : DirGridCursor);
  GridToolMouse(tool, WM_MOUSEMOVE, point);
}

void GridToolPress(int tool, float point[3]) {
  if (tool != ToolGridPosition) {
    GridToolMouse(tool, WM_LBUTTONDOWN, point);
    return;
  }
  RulerDraw(&CanvasView, 0);
  GridToolMouse(tool, WM_LBUTTONDOWN, point);
  if (ToolState.RulerShown) RulerDraw(&CanvasView, 1);
}

void GridOrientationComplete(UINT message, float point[3]) {
  RulerDraw(&CanvasView, 0);
  GridToolMouse(ToolGridOrientation, message, point);
  if (ToolState.RulerShown) RulerDraw(&CanvasView, 1);
}
