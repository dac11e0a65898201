// Halo bands and grown polygons in the page background.
#include "render/filled_polygons.h"
#include <algorithm>
#include <cmath>
#include "model/parameter_sets.h"
#include "render/gradient_fill.h"
#include "render/object_renderer.h"
#include "render/output_passes.h"
#include "render/view.h"

// Paints shapes in the page background, either in one solid colour or as a cut-out of the page's
// vertical gradient. Both fill functions work out their corners in world millimetres first, a
// rectangle around a segment or a polygon grown by InflatePolygon, and only then convert them to
// device points. The background colours are read again from the print options on every call, and
// their Gradient flag picks the way of filling.
PageBackground PageBackgroundColors() {
  PageBackground p = {RGB(255, 255, 255), RGB(255, 255, 255), 0};
  if (PrintParameters.Backgroundtyp != 0) {
    p.Top = PaletteColor(PrintParameters.BackgroundColors[0]);
    p.Bottom = PaletteColor(PrintParameters.BackgroundColors[1]);
  }
  p.Gradient = p.Top != p.Bottom;
  return p;
}

static POINT DevicePoint(const View* view, PointMm p) { return WorldToDevice(view, p.X, p.Y); }

// Starts from an inverted box, so the first point sets all four sides as long as coordinates stay
// within 32760 either way.
static RECT BoundingBox(const POINT* d, int n) {
  RECT box = {32760, 32760, -32760, -32760};
  for (int i = 0; i < n; ++i) {
    box.left = std::min(box.left, d[i].x);
    box.top = std::min(box.top, d[i].y);
    box.right = std::max(box.right, d[i].x);
    box.bottom = std::max(box.bottom, d[i].y);
  }
  return box;
}

// The polygon in the solid page colour: own brush, null pen, opaque background for the fill.
static void SolidPolygon(HDC dc, const POINT* d, int n, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  if (brush) SelectObject(dc, brush);
  SelectObject(dc, GetStockObject(NULL_PEN));
  int old_mode = SetBkMode(dc, OPAQUE);
  Polygon(dc, d, n);
  // SetBkMode returns 0 when it fails, which is no mode to restore.
  if (old_mode != OPAQUE && old_mode != 0) SetBkMode(dc, old_mode);
  // A brush still selected into a context cannot be deleted, so a stock brush takes its place
  // first.
  SelectObject(dc, GetStockObject(BLACK_BRUSH));
  if (brush) DeleteObject(brush);
}

void FillThickLine(HDC dc, const SegmentMm& segment, int object, const View* view, float a, float b,
                   const RECT* extent) {
  PointMm s = {segment.X1, segment.Y1}, e = {segment.X2, segment.Y2};
  if (object) {
    s = ObjectPointToWorld(object, s.X, s.Y);
    e = ObjectPointToWorld(object, e.X, e.Y);
  }
  const float dx = e.X - s.X, dy = e.Y - s.Y;
  const float len = std::sqrt(dx * dx + dy * dy);
  if (!(len >= 1e-6f)) return;   // also NaN
  const float r = std::fabs(a) / PrintWidthFaktor() + std::fabs(b);
  const float k = r / len;
  // Both vectors have length r, n across the segment and u along it. From (0, 0) to (10, 0) with r
  // = 2, n is (0, 2) and u is (2, 0): the corners run from x = -2 to 12, or to 10 when a is
  // negative, at y = -2 and 2.
  const PointMm n = {-dy * k, dx * k}, u = {dx * k, dy * k};
  const PointMm end = a < 0 ? PointMm{0, 0} : u;
  const PointMm corners[4] = {{s.X + n.X - u.X, s.Y + n.Y - u.Y},
                              {s.X - n.X - u.X, s.Y - n.Y - u.Y},
                              {e.X - n.X + end.X, e.Y - n.Y + end.Y},
                              {e.X + n.X + end.X, e.Y + n.Y + end.Y}};
  POINT d[4];
  for (int i = 0; i < 4; ++i) d[i] = DevicePoint(view, corners[i]);
  const PageBackground bg = PageBackgroundColors();
  if (bg.Gradient) {
    HRGN band = nullptr;
    if (BackgroundFillMode != 3) {
      band = CreatePolygonRgn(d, 4, WINDING);
      if (band) SelectClipRgn(dc, band);
    }
    RECT box = BoundingBox(d, 4);
    // Colours are spread over extent while box only limits what is painted, so the band matches
    // the page gradient around it.
    FillGradientRect(dc, extent, bg.Top, bg.Bottom, 8, &box, nullptr);
    // SelectClipRgn works with a copy, so the clipping outlives this handle.
    if (band) DeleteObject(band);
    return;
  }
  SolidPolygon(dc, d, 4, bg.Top);
}

void FillObjectPolygon(HDC dc, const PointMm* points, int n, int object, int in_object_frame, const View* view,
                       float d, const RECT* extent) {
  if (n < 1 || n > 8) return;
  PointMm world[8];
  for (int i = 0; i < n; ++i)
    world[i] = in_object_frame ? ObjectPointToWorld(object, points[i].X, points[i].Y) : points[i];
  // Grows the local copy, so the caller's points stay unchanged.
  InflatePolygon(world, n, std::fabs(d) / PrintWidthFaktor());
  POINT dev[8];
  for (int i = 0; i < n; ++i) dev[i] = DevicePoint(view, world[i]);
  const PageBackground bg = PageBackgroundColors();
  if (bg.Gradient) {
    HRGN area = nullptr;
    if (BackgroundFillMode == 3) {
      SelectClipRgn(dc, OutputClipRegion);
    } else {
      area = CreatePolygonRgn(dev, n, WINDING);
      if (area) SelectClipRgn(dc, area);
    }
    RECT box = BoundingBox(dev, n);
    FillGradientRect(dc, extent, bg.Top, bg.Bottom, 8, &box, nullptr);
    if (area) DeleteObject(area);
    SelectClipRgn(dc, nullptr);
    return;
  }
  SolidPolygon(dc, dev, n, bg.Top);
}

void InflatePolygon(PointMm* points, int n, float d) {
  if (d == 0 || n < 2 || n > 8) return;
  auto edge_length = [&](int i) {
    const PointMm p = points[i], q = points[(i + 1) % n];
    return std::sqrt((q.X - p.X) * (q.X - p.X) + (q.Y - p.Y) * (q.Y - p.Y));
  };
  if (!(edge_length(0) >= 1e-6f)) return;
  // Every moved edge is taken from the unmoved points.
  SegmentMm moved[8];
  float length[8];
  for (int i = 0; i < n; ++i) {
    const PointMm p = points[i], q = points[(i + 1) % n];
    const float dx = q.X - p.X, dy = q.Y - p.Y;
    // Kept because the second loop overwrites points while it still needs the old lengths.
    length[i] = edge_length(i);
    // For the square (0, 0), (0, 10), (10, 10), (10, 0) and d = 2, k is about 0.2: the first edge
    // moves to x = -2, the second to y = 12, and point 1 goes to (-2, 12).
    const float k = d / (length[i] + 1e-6f);
    moved[i] = {p.X - dy * k, p.Y + dx * k, q.X - dy * k, q.Y + dx * k};
  }
  // Point 1 is written last, and not at all when a short edge stops the work midway.
  PointMm first = points[1];
  for (int step = 1; step <= n; ++step) {
    const int j = step % n;
    // Adding n keeps the remainder from going negative: for j = 0 this is the closing edge n - 1.
    const int in = (j + n - 1) % n;
    if (!(length[in] >= 1e-6f) || !(length[j] >= 1e-6f)) return;
    PointMm p;
    // Parallel neighbours have no meeting point: the point follows the edge that ends at it.
    if (LineIntersectAhead(moved[in], moved[j], &p) == 0) p = {moved[in].X2, moved[in].Y2};
    if (j == 1)
      first = p;
    else
      points[j] = p;
  }
  points[1] = first;
}
