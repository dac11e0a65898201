// The View: recomputation, zoom, scrolling and the conversions between pointer and world.
#include "render/view.h"
#include <algorithm>
#include <cstring>
#include "core/tool_state.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/statistics.h"
#include "core/app_state.h"
#include "core/message_ids.h"
#include "core/messages.h"

// Keeps the mapping between world millimetres and canvas pixels. Zooming and scrolling change a
// View's origin and zoom and then call ViewSetup, which rebuilds the scales, far edges, centre and
// the grid of 4 by 3 cells; a change without that call leaves these out of step. The pointer
// conversions and ViewScroll work on CanvasView, while the zoom functions take the View they are
// given. Redraws and drawing extents come from outside through ViewServiceLinks, whose entries may
// be null.
View CanvasView;
int32_t HotSpotRadius;
int32_t CellOverlap;
float CellMargin;
float HitTolerance;
int16_t RulerTickLengths[5];

namespace {

// Zoom 1 is the scale given by the calibration alone. ViewZoomStep refuses a step past either
// limit, while ViewZoomToRect cuts an excess down to the upper one.
constexpr float ZoomMax = 200.0f;
constexpr float ZoomMin = 0.005f;

bool CanvasExists() { return ShellWindows.Canvas && IsWindow(ShellWindows.Canvas); }

// Pixels per mm of the display. HORZSIZE may read 0 (a display without physical figures): then
// the logical resolution is taken, and failing that the built-in calibration.
float DevicePixelsPerMm(HDC dc, int res_index, int size_index, int logpixels_index, float fallback) {
  HDC own = nullptr;
  // Without a context the screen's is borrowed, and only a borrowed one is released. A display of
  // 1920 pixels over 480 mm gives 4 pixels per mm.
  if (!dc) dc = own = GetDC(nullptr);
  float result = fallback;
  if (dc) {
    int pixels = GetDeviceCaps(dc, res_index), mm = GetDeviceCaps(dc, size_index);
    int dpi = GetDeviceCaps(dc, logpixels_index);
    if (pixels > 0 && mm > 0)
      result = (float)pixels / (float)mm;
    else if (dpi > 0)
      result = (float)dpi / 25.4f;
  }
  if (own) ReleaseDC(nullptr, own);
  return result;
}

void CalibrationFill(HDC dc) {
  // Zero means not set. A figure already present is kept, and a measured one is stored in the
  // parameters, so later calls do not measure again.
  if (ColorParameters.X_Calibration == 0.0f)
    ColorParameters.X_Calibration =
        DevicePixelsPerMm(dc, HORZRES, HORZSIZE, LOGPIXELSX, ColorParametersDefault.X_Calibration);
  if (ColorParameters.Y_Calibration == 0.0f)
    ColorParameters.Y_Calibration =
        DevicePixelsPerMm(dc, VERTRES, VERTSIZE, LOGPIXELSY, ColorParametersDefault.Y_Calibration);
}

void ZoomLimitReport(HWND owner) { MsgBoxId(owner, TitleStringId, MsgZoomFactorInvalid); }

}  // namespace

float CalibrationPixelsPerMm(int axis) {
  float c = axis ? ColorParameters.Y_Calibration : ColorParameters.X_Calibration;
  if (c > 0.0f) return c;
  // 0 = the display's own figures: the ones the canvas View was built with.
  float zoomed = axis ? CanvasView.PixelsPerMmY : CanvasView.PixelsPerMmX;
  // The view's scale includes the zoom, which is divided out to leave the bare calibration.
  if (CanvasView.Zoom > 0.0f && zoomed > 0.0f) return zoomed / CanvasView.Zoom;
  HDC screen = GetDC(nullptr);
  int dpi = screen ? GetDeviceCaps(screen, axis ? LOGPIXELSY : LOGPIXELSX) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? (float)dpi / 25.4f : 96.0f / 25.4f;
}

ViewServiceHooks ViewServiceLinks = {};

// Until start-up installs the shell's full redraw (which also locks the buffers again after the
// canvas's paint), a redraw request draws nothing.
void ViewDrawingRedraw(int erase) {
  if (ViewServiceLinks.DrawingRedraw) ViewServiceLinks.DrawingRedraw(erase);
}

// The statistics are recounted, so that menu greying sees the same count. The scroll bars ask
// from the idle step and the canvas's scroll messages, which may run outside a locked section:
// the recount then takes the lock for itself.
uint16_t LiveCountRecounted() {
  if (BuffersLocked) {
    BufferStatistics();
    return ObjectStatistics.Live;
  }
  // Missing buffers or a failed lock count as an empty drawing, and ViewScroll then does nothing.
  if (!ObjectBuffer.Handle || !TextBuffer.Handle || !BuffersLock()) return 0;
  BufferStatistics();
  BuffersUnlock();
  return ObjectStatistics.Live;
}

void ViewSetup(HDC dc, View* v, int flags) {
  if (flags == ViewReset) {
    v->ViewOriginX = v->ViewOriginY = 0.0f;
    for (int g = 0; g < 2; ++g) GridParameters.X0Position[g] = GridParameters.Y0Position[g] = 0.0f;
    CalibrationFill(dc);
    v->PixelsPerMmX = ColorParameters.X_Calibration;
    v->PixelsPerMmY = ColorParameters.Y_Calibration;
    v->Zoom = 1.0f;
    float m = (v->PixelsPerMmX + v->PixelsPerMmY) * 0.5f;
    float rf = SystemParameters.RadiusFactor;
    // These pixel sizes are set only on a reset, so zooming leaves them alone. At 4 pixels per mm
    // and a radius factor of 1 the hot spot is 16, the overlap 8 and the ruler ticks are 12, 4, 6,
    // 10 and 14.
    HotSpotRadius = (int32_t)std::floor(m * rf * 4.0f + 0.5f);
    CellOverlap = (int32_t)std::floor(rf * m * 2.0f + 0.5f);
    static const float ticks[5] = {3.0f, 1.0f, 1.5f, 2.4f, 3.6f};
    for (int k = 0; k < 5; ++k) RulerTickLengths[k] = (int16_t)(int)(m * ticks[k] + 0.5f);
  } else if (ColorParameters.X_Calibration == 0.0f || ColorParameters.Y_Calibration == 0.0f) {
    CalibrationFill(dc);   // never divide by a calibration that is not set yet
  }
  if (ObjectBuffer.Records) BondsRecomputeSet(1);
  RegionBitsValidTo = 0;
  // The scale is rebuilt from Zoom each time, so Zoom is the value that counts; a scale changed
  // without it is lost here.
  v->PixelsPerMmX = v->Zoom * ColorParameters.X_Calibration;
  v->PixelsPerMmY = v->Zoom * ColorParameters.Y_Calibration;
  v->MmPerPixelX = 1.0f / v->PixelsPerMmX;
  v->MmPerPixelY = 1.0f / v->PixelsPerMmY;
  // Without a canvas window there is no client size: the scales are new, but the edges, centre and
  // cells keep their former values.
  if (!CanvasExists()) return;
  RECT client;
  GetClientRect(ShellWindows.Canvas, &client);
  float w = (float)(client.right - client.left), h = (float)(client.bottom - client.top);
  v->FarX = w * v->MmPerPixelX + v->ViewOriginX;
  v->FarY = h * v->MmPerPixelY + v->ViewOriginY;
  CanvasView.ClientHeightMm = h * CanvasView.MmPerPixelY;
  v->CentreX = (v->ViewOriginX + v->FarX) * 0.5f;
  v->CentreY = (v->ViewOriginY + v->FarY) * 0.5f;
  // The overlap is in pixels, so in millimetres the margin shrinks as the zoom grows.
  CellMargin = v->MmPerPixelY * (float)CellOverlap * SystemParameters.RadiusFactor;
  HitTolerance = CellMargin;
  // Three columns and four rows, each cell widened by the margin so that neighbours overlap. For a
  // view of 300 by 200 mm at the origin with margin 2, row 1, column 2 covers x 198 to 302 and y
  // 48 to 102.
  float cw = (v->FarX - v->ViewOriginX) / 3.0f, ch = (v->FarY - v->ViewOriginY) * 0.25f;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) {
      float* cell = v->Cells[r][c];
      cell[0] = v->ViewOriginX + c * cw - CellMargin;
      cell[1] = v->ViewOriginY + r * ch - CellMargin;
      cell[2] = v->ViewOriginX + (c + 1) * cw + CellMargin;
      cell[3] = v->ViewOriginY + (r + 1) * ch + CellMargin;
    }
}

int ViewZoomToRect(const float rect[4], View* v, int how) {
  float rw = rect[2] - rect[0], rh = rect[3] - rect[1];
  // A rectangle without width or height would divide by zero below.
  if (std::fabs(rw) < 1e-6f || std::fabs(rh) < 1e-6f) return 0;
  const bool chosen = how == ZoomChosen;
  View copy = *v;
  // With the origin at zero, FarX and FarY are simply the visible width and height.
  copy.ViewOriginX = copy.ViewOriginY = 0.0f;
  ViewSetup(nullptr, &copy, ViewRecompute);
  // The tighter direction decides, with 5 percent left over. A view of 200 by 100 mm and a
  // rectangle of 50 by 40 give 0.95 * 2.5 = 2.375, used as it is only for ZoomEnlarge; otherwise
  // the factor is at most 1.
  float f = 0.95f * std::min(copy.FarX / rw, copy.FarY / rh);
  if (how != ZoomEnlarge && f > 1.0f) f = 1.0f;
  if (v->Zoom * f > ZoomMax) f = ZoomMax / v->Zoom;
  // A chosen zoom is raised to the lower limit, while the other kinds are refused below with a
  // message and *v unchanged.
  if (chosen && f > 0 && v->Zoom * f < ZoomMin) f = ZoomMin / v->Zoom;
  if (v->Zoom * f < ZoomMin) {
    ZoomLimitReport(GetFocus());
    return 0;
  }
  *v = copy;
  v->PixelsPerMmX *= f;
  v->PixelsPerMmY *= f;
  v->Zoom *= f;
  // The first pass yields the visible size at the new zoom, which the centring needs; the second
  // rebuilds the edges for the final origin. A rectangle from x 30 to 80 in a width of 200 gets
  // origin -45, so both centres lie at 55.
  ViewSetup(nullptr, v, ViewRecompute);
  v->ViewOriginX = rect[0] - (v->FarX - rw) * 0.5f;
  v->ViewOriginY = rect[1] - (v->FarY - rh) * 0.5f;
  ViewSetup(nullptr, v, ViewRecompute);
  return 1;
}

int ViewZoomStep(HWND window, View* v, float point[2], int zoom_in) {
  if (zoom_in) {
    if (v->Zoom * 3.0f > ZoomMax) {
      ZoomLimitReport(window);
      return 0;
    }
    // Half the new width is a third of half the old, which puts the point in the middle: width 300
    // and point 100 give origin 50 and a view from 50 to 150.
    v->ViewOriginX = point[0] - (v->FarX - v->ViewOriginX) * 0.5f / 3.0f;
    v->ViewOriginY = point[1] - (v->FarY - v->ViewOriginY) * 0.5f / 3.0f;
    v->PixelsPerMmX *= 3.0f;
    v->PixelsPerMmY *= 3.0f;
    v->Zoom *= 3.0f;
  } else {
    if (v->Zoom / 3.0f < ZoomMin) {
      ZoomLimitReport(window);
      return 0;
    }
    // The new width is three times the old, so its half is 1.5 old widths.
    v->ViewOriginX = point[0] - (v->FarX - v->ViewOriginX) * 1.5f;
    v->ViewOriginY = point[1] - (v->FarY - v->ViewOriginY) * 1.5f;
    v->PixelsPerMmX /= 3.0f;
    v->PixelsPerMmY /= 3.0f;
    v->Zoom /= 3.0f;
  }
  ViewSetup(nullptr, v, ViewRecompute);
  // The caller's point is overwritten with the new centre, and the pointer is moved there too.
  point[0] = v->CentreX;
  point[1] = v->CentreY;
  ViewCursorToPoint(window, v, point);
  ViewDrawingRedraw(1);
  return 1;
}

namespace {

enum { ScrollThumbRefresh = 99 };

// One axis of ViewScroll; returns 1 when the view moved.
int ScrollAxis(bool vertical, uint32_t request) {
  View& v = CanvasView;
  static const float none[6] = {0, 0, 0, 0, 0, 0};
  const float* e = ViewServiceLinks.Extents ? ViewServiceLinks.Extents : none;
  float& origin = vertical ? v.ViewOriginY : v.ViewOriginX;
  float far_edge = vertical ? v.FarY : v.FarX;
  float emin = vertical ? e[1] : e[0], emax = vertical ? e[3] : e[2];
  float half = (far_edge - origin) * 0.5f;
  float centre = origin + half;
  // The view's centre may travel past the drawing by its extent or half the view, whichever is
  // larger. With the view at 0 to 100 and the drawing at 20 to 80, reach is 60 and the centre runs
  // from -40 to 140, which the scroll bar shows as 0 to 100.
  float reach = std::max(half, emax - emin);
  float lo = emin - reach, hi = emax + reach;
  float step = AutoscrollFineStep ? half * 0.1f : half;
  unsigned code = request & 0xFFFF;   // the thumb refresh comes as 99 alone
  float target = centre, pct;
  switch (code) {
    case SB_LINEUP: target = centre - step * 0.125f; break;
    case SB_LINEDOWN: target = centre + step * 0.125f; break;
    case SB_PAGEUP: target = centre - step; break;
    case SB_PAGEDOWN: target = centre + step; break;
    case ScrollThumbRefresh: target = centre; break;
    case SB_THUMBPOSITION: break;
    default: return -1;   // tracking, top, bottom, end of scroll: this axis stays
  }
  if (code == SB_THUMBPOSITION) {
    // The high word is the thumb's position and already a percentage.
    pct = (float)(request >> 16);
  } else {
    pct = (target - lo) * 100.0f / (hi - lo);
    // Holding the percentage within 0 to 100 stops line and page steps at the ends of the range.
    pct = std::min(100.0f, std::max(0.0f, pct));
  }
  if (CanvasExists()) SetScrollPos(ShellWindows.Canvas, vertical ? SB_VERT : SB_HORZ, (int)pct, TRUE);
  if (code == ScrollThumbRefresh) return 0;
  float new_centre = lo + pct / 100.0f * (hi - lo);
  // The thumb takes whole percents but the view moves by the exact value. In the example above, a
  // line down moves the centre from 50 to 56.25, about 53.5 percent.
  origin += new_centre - centre;
  ViewSetup(nullptr, &v, ViewRecompute);
  return 1;
}

}  // namespace

void ViewScroll(const char* axes, uint32_t request, uint16_t redraw, uint16_t recompute) {
  if (LiveCountRecounted() == 0) return;
  if (recompute && ViewServiceLinks.ExtentsCompute) ViewServiceLinks.ExtentsCompute();
  bool horizontal = std::strchr(axes, 'H') != nullptr, vertical = std::strchr(axes, 'V') != nullptr;
  // When both axes are asked for, the redraw is left to the horizontal one, so the drawing is
  // painted once.
  if (vertical && ScrollAxis(true, request) > 0 && redraw && !horizontal) ViewDrawingRedraw(1);
  if (horizontal) {
    if (ViewServiceLinks.ExtentsCompute) ViewServiceLinks.ExtentsCompute();
    if (ScrollAxis(false, request) > 0 && redraw) ViewDrawingRedraw(1);
  }
  // The fine step lasts until a scroll that asks for a redraw.
  if (redraw) AutoscrollFineStep = 0;
}

void ViewPixelToWorld(uint32_t packed, float point[3]) {
  // The low word is x and the high word y, both read as unsigned: 0x00640032 is pixel (50, 100).
  point[0] = ViewWorldX(&CanvasView, (float)(packed & 0xFFFF));
  point[1] = ViewWorldY(&CanvasView, (float)(packed >> 16));
  point[2] = 0.0f;
}

void ViewCellFromPixel(uint32_t packed, int* row, int* column) {
  float p[3];
  ViewPixelToWorld(packed, p);
  // The stored far edges include the margin, which is taken off again so that each point has a
  // single cell. Points before the first cell give 0; points past the last give row 4 or column 3,
  // which callers must not use as an index.
  int r = 0, c = 0;
  while (r < 4 && CanvasView.Cells[r][0][3] - CellMargin <= p[1]) ++r;
  while (c < 3 && CanvasView.Cells[0][c][2] - CellMargin <= p[0]) ++c;
  *row = r;
  *column = c;
}

void ViewCursorToPoint(HWND window, const View* v, const float point[2]) {
  int px = ViewDeviceX(v, point[0]), py = ViewDeviceY(v, point[1]);
  // The position is kept in client pixels, so it is packed before the conversion to screen
  // coordinates.
  LastPointerPos = ((uint32_t)(uint16_t)py << 16) | (uint16_t)px;
  POINT screen = {px, py};
  if (window) ClientToScreen(window, &screen);
  // Set before the pointer moves, because SetCursorPos itself causes a mouse move message.
  IgnoreMoveCount = 1;
  SetCursorPos(screen.x, screen.y);
}
