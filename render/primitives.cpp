// Lines, polygons, joins, intersections, background fill and handle squares in world millimetres.
#include "core/gdi_objects.h"
#include "render/primitives.h"
#include <cmath>
#include "model/geometry.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/rubber_rect.h"
#include "core/tool_state.h"
#include "render/dash_walk.h"
#include "render/polygon_clip.h"
#include "render/view.h"

// Points arrive in world millimetres or in a record's own frame, ObjectPointToWorld takes the
// latter to the world, WorldToDevice takes the result to pixels, and a GDI call draws it.
// DrawThickLine chooses between solid and dashed by the dash word; the dashed path sends its
// pieces back through ThickLineDrawPlain as solid world lines. Line and join widths come from the
// record's width word and are divided by WidthScale. The output clip state is shared:
// ObjectPolygonDraw cuts to it, so whoever switches it on must fill the four corners first.
int BackgroundFillMode = 0;
POINT OutputClipPolygon[4] = {};
int OutputClipOn = 0;

POINT WorldToDevice(const View* view, float x, float y) { return {ViewDeviceX(view, x), ViewDeviceY(view, y)}; }

PointMm ObjectPointToWorld(int index, float x, float y) {
  // The matrix is stored by columns: Matrix[0] and [1] are the world direction of the frame's x
  // axis, [2] and [3] that of its y axis. With the matrix {0, 1, -1, 0} and origin (10, 20), the
  // point (2, 0) becomes (10, 22).
  const ObjectRecord& r = Rec(index);
  // Every body that has a frame begins with its origin.
  return {r.Matrix[0] * x + r.Matrix[2] * y + r.Line.OriginX, r.Matrix[1] * x + r.Matrix[3] * y + r.Line.OriginY};
}

// The low 15 bits hold hundredths of a millimetre, so 50 is 0.5 mm; the top bit is no part of the
// width and must be masked off.
static float RecordWidthMm(int index) { return (Rec(index).WidthWord & 0x7FFF) * 0.01f; }

// Line widths keep their printed size unless they are to grow with the enlargement factor.
float PrintWidthFaktor() { return PrintParameters.Faktor > 0 ? PrintParameters.Faktor : 1.0f; }

// A divisor for widths: at an enlargement of 2 a 0.5 mm line is drawn 0.25 mm wide in world units,
// unless widths are to scale, when it stays 0.5.
static float WidthScale() { return PrintParameters.ScaleLineWidths ? 1.0f : PrintWidthFaktor(); }

static bool InsideView(const View* view, float x, float y) {
  return view->ViewOriginX <= x && x <= view->FarX && view->ViewOriginY <= y && y <= view->FarY;
}

// On the canvas's own context, shapes wholly outside the visible area are not handed to GDI.
static bool Offscreen(HDC hdc, const View* view, const PointMm* points, int count) {
  // Other contexts receive every shape, whatever the view shows.
  if (hdc != ShellGdiObjects.CanvasDC) return false;
  for (int i = 0; i < count; ++i)
    if (InsideView(view, points[i].X, points[i].Y)) return false;
  return true;
}

static void SegmentPoints(int index, const SegmentMm& s, int local, PointMm* p1, PointMm* p2) {
  if (local) {
    *p1 = ObjectPointToWorld(index, s.X1, s.Y1);
    *p2 = ObjectPointToWorld(index, s.X2, s.Y2);
  } else {
    *p1 = {s.X1, s.Y1};
    *p2 = {s.X2, s.Y2};
  }
}

void DrawThickLine(HDC hdc, int index, const SegmentMm& s, const View* view, int pen_kind, int local,
                   uint16_t dash_word) {
  // The low 14 bits are the spacing in hundredths of a millimetre and the top two the pattern
  // type. 0x40C8 is type 1 with 2 mm spacing, while 0x4000 has a type but no spacing and draws
  // solid.
  if (dash_word != 0 && (dash_word & 0x3FFF) != 0)
    ThickLineDrawPattern(hdc, index, s, view, pen_kind, local, dash_word);
  else
    ThickLineDrawPlain(hdc, index, s, view, pen_kind, local);
}

void ThickLineDrawPlain(HDC hdc, int index, const SegmentMm& s, const View* view, int pen_kind, int local) {
  PointMm p1, p2;
  SegmentPoints(index, s, local, &p1, &p2);
  if (pen_kind == PenKindQuad) {
    float dx = p2.X - p1.X, dy = p2.Y - p1.Y;
    // The length serves only to normalise the offset, so scaling it here divides the width. A 10
    // mm line of width 0.4 at scale 2 gets len 20 and k 0.01, hence an offset of 0.1 to each side.
    float len = std::sqrt(dx * dx + dy * dy) * WidthScale();
    // Without a direction there is no normal to offset along, so a quadrilateral of no length
    // draws nothing.
    if (len < 0.000001f) return;
    float w = RecordWidthMm(index);
    // A line thinner than a pixel falls through to the pen, since so narrow a quadrilateral could
    // fill no pixels.
    if (w * view->PixelsPerMmX >= 1.0f) {
      float k = 0.5f * w / len;
      float nx = k * (p1.Y - p2.Y), ny = k * (p2.X - p1.X);
      // The corners go round the outline; another order would make the polygon cross itself.
      PointMm c[4] = {{p1.X + nx, p1.Y + ny}, {p1.X - nx, p1.Y - ny}, {p2.X - nx, p2.Y - ny}, {p2.X + nx, p2.Y + ny}};
      if (Offscreen(hdc, view, c, 4)) return;
      POINT d[4];
      for (int i = 0; i < 4; ++i) d[i] = WorldToDevice(view, c[i].X, c[i].Y);
      Polygon(hdc, d, 4);
      return;
    }
  }
  POINT a = WorldToDevice(view, p1.X, p1.Y), b = WorldToDevice(view, p2.X, p2.Y);
  MoveToEx(hdc, a.x, a.y, nullptr);
  LineTo(hdc, b.x, b.y);
  if (pen_kind == PenKindThin) LineTo(hdc, b.x, b.y + 1);   // GDI leaves the last pixel out
}

void ThickLineDrawPattern(HDC hdc, int index, const SegmentMm& s, const View* view, int pen_kind, int local,
                          uint16_t dash_word) {
  float spacing = (dash_word & 0x3FFF) * 0.01f;
  int type = dash_word >> 14;
  // DrawThickLine has ruled this out, but a direct caller may not have, and the division below
  // needs a spacing above zero.
  if (spacing <= 0.0f) {
    ThickLineDrawPlain(hdc, index, s, view, pen_kind, local);
    return;
  }
  PointMm p[2];
  // The pieces are cut in world units, which is why Draw passes local as 0; passing it on would
  // apply the frame twice.
  SegmentPoints(index, s, local, &p[0], &p[1]);
  double dx = (double)p[1].X - p[0].X, dy = (double)p[1].Y - p[0].Y;
  double len = std::sqrt(dx * dx + dy * dy);
  if (len < 0.000001) len = 0.000001;
  // The line is cut into an odd count of equal pieces near the spacing, so that it begins and
  // ends with a dash; the walker measures it in those pieces.
  double count = std::floor(len / spacing + 0.5);
  // A 10 mm line with 2 mm spacing keeps its 5 pieces; an 8 mm line gives 4, made 5 of 1.6 mm
  // each. A line shorter than half the spacing gives 0, which becomes 1.
  if (std::fmod(count, 2.0) == 0) count += 1;
  float w = RecordWidthMm(index);
  // A dot is a pixel-long piece, or for quadrilaterals a square of the line width centred on it.
  struct Sink : DashSink {
    HDC Dc;
    int Index, PenKind;
    const View* Map;
    float W;
    void Draw(float x1, float y1, float x2, float y2) {
      ThickLineDrawPlain(Dc, Index, SegmentMm{x1, y1, x2, y2}, Map, PenKind, 0);
    }
    void Piece(PointMm a, PointMm b, int, int) override { Draw(a.X, a.Y, b.X, b.Y); }
    void Dot(PointMm at, PointMm d) override {
      if (PenKind == PenKindQuad)
        Draw(at.X - d.X * W / 2, at.Y - d.Y * W / 2, at.X + d.X * W / 2, at.Y + d.Y * W / 2);
      else
        Draw(at.X, at.Y, at.X + Map->MmPerPixelX, at.Y);
    }
  } sink;
  sink.Dc = hdc;
  sink.Index = index;
  sink.PenKind = pen_kind;
  sink.Map = view;
  sink.W = w;
  DashPattern pattern = {type, 1.0, 0.0, 1, 1};
  double clip[4];
  bool clipped = DashClipRect(hdc, view, w, clip);
  DashWalk(p, 2, &count, pattern, clipped ? clip : nullptr, sink);
}

void QuadFill(HDC hdc, const View* view, const PointMm* points, COLORREF color) {
  POINT d[4];
  for (int i = 0; i < 4; ++i) d[i] = WorldToDevice(view, points[i].X, points[i].Y);
  HBRUSH brush = CreateSolidBrush(color);
  HGDIOBJ old_brush = SelectObject(hdc, brush);
  HGDIOBJ old_pen = SelectObject(hdc, GetStockObject(NULL_PEN));
  Polygon(hdc, d, 4);
  // The brush must be out of the context before DeleteObject can free it; the stock pen needs no
  // deleting.
  SelectObject(hdc, old_pen);
  SelectObject(hdc, old_brush);
  DeleteObject(brush);
}

void ObjectPolygonDraw(HDC hdc, const PointMm* points, int count, int index, const View* view) {
  if (count < 1 || count > 8) return;
  PointMm world[8];
  for (int i = 0; i < count; ++i)
    world[i] = index ? ObjectPointToWorld(index, points[i].X, points[i].Y) : points[i];
  if (Offscreen(hdc, view, world, count)) return;
  // Clipping can add corners, so the array is sized for the clipper's largest result and not for
  // the 8 input points.
  POINT d[PolygonClipResultMax];
  for (int i = 0; i < count; ++i) d[i] = WorldToDevice(view, world[i].X, world[i].Y);
  if (OutputClipOn) {
    // Clipping is done on device points, as the clip polygon is in pixels. The result replaces
    // both d and count, and a polygon cut away entirely ends with count 0.
    PolygonClip(OutputClipPolygon, d, d, 4, count, &count);
    if (count == 0) return;
  }
  Polygon(hdc, d, count);
}

void ObjectPolylineDraw(HDC hdc, const PointMm* points, int count, int index, const View* view) {
  if (count < 1 || count > 6) return;
  POINT d[6];
  for (int i = 0; i < count; ++i) {
    PointMm w = index ? ObjectPointToWorld(index, points[i].X, points[i].Y) : points[i];
    d[i] = WorldToDevice(view, w.X, w.Y);
  }
  // Starting at the last point makes the first LineTo the closing side, so three points give the
  // sides 2-0, 0-1 and 1-2.
  MoveToEx(hdc, d[count - 1].x, d[count - 1].y, nullptr);
  for (int i = 0; i < count; ++i) LineTo(hdc, d[i].x, d[i].y);
}

static float Dist(PointMm a, PointMm b) { return std::sqrt((a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y)); }

void ObjectShapeDraw(HDC hdc, int index, PointMm p1, PointMm p2, PointMm p3, const View* view, int local,
                     float limit) {
  // Half the width, from hundredths of a millimetre: a width word of 40 gives 0.2. Its sign
  // chooses the side of the lines and may flip below, so later size tests use the absolute value.
  float h = (Rec(index).WidthWord & 0x7FFF) * 0.005f / WidthScale();
  if (local) {
    p1 = ObjectPointToWorld(index, p1.X, p1.Y);
    p2 = ObjectPointToWorld(index, p2.X, p2.Y);
    p3 = ObjectPointToWorld(index, p3.X, p3.Y);
  }
  PointMm d1 = {p2.X - p1.X, p2.Y - p1.Y}, d2 = {p3.X - p2.X, p3.Y - p2.Y};
  float l1 = std::sqrt(d1.X * d1.X + d1.Y * d1.Y), l2 = std::sqrt(d2.X * d2.X + d2.Y * d2.Y);
  if (l1 < 0.000001f || l2 < 0.000001f) return;
  PointMm a2, b2, m;
  SegmentMm off1, off2;
  // The offsets are first taken on one side; when they meet before the corner they lie on its
  // inner side and the other side is taken, once.
  for (int side = 0; side < 2; ++side) {
    float k1 = h / l1, k2 = h / l2;
    PointMm a1 = {p1.X + k1 * d1.Y, p1.Y - k1 * d1.X};
    a2 = {p2.X + k1 * d1.Y, p2.Y - k1 * d1.X};
    b2 = {p2.X + k2 * d2.Y, p2.Y - k2 * d2.X};
    PointMm b3 = {p3.X + k2 * d2.Y, p3.Y - k2 * d2.X};
    off1 = {a1.X, a1.Y, a2.X, a2.Y};
    // Both offset lines run towards the corner: the first from p1's end, the second backwards from
    // p3's end.
    off2 = {b3.X, b3.Y, b2.X, b2.Y};
    // Lines that continue each other or turn back have no mitre point.
    if (LineIntersectAhead(off1, off2, &m) == 0) return;
    // With p1 (0, 0), p2 (10, 0), p3 (10, -10) and h 1, the first side meets at (9, -1), only 9.06
    // from p1 and so inside the bend. After the flip the point is (11, 1), 11.05 away, and is
    // kept.
    if (Dist(m, p1) >= l1) break;
    if (side == 1) return;
    h = -h;
  }
  float g = Dist(m, p2);
  POINT d[5];
  int n;
  // For a right angle with h 1 the tip lies 1.41 from p2: a limit of 2 keeps the full mitre, a
  // limit of 1 cuts it.
  if (g < limit * std::fabs(h)) {
    PointMm poly[4] = {a2, p2, b2, m};
    for (int i = 0; i < 4; ++i) d[i] = WorldToDevice(view, poly[i].X, poly[i].Y);
    n = 4;
  } else {
    float f = limit * std::fabs(h) / g;
    PointMm c = {p2.X + (m.X - p2.X) * f, p2.Y + (m.Y - p2.Y) * f};
    // The cut passes through c at right angles to the line from p2 to the tip, so it trims both
    // offset lines evenly; c lies exactly limit half widths from p2.
    SegmentMm cut = {c.X, c.Y, c.X - (m.Y - p2.Y), c.Y + (m.X - p2.X)};
    PointMm i1, i2;
    LineIntersectAhead(off2, cut, &i1);
    LineIntersectAhead(off1, cut, &i2);
    PointMm poly[5] = {a2, p2, b2, i1, i2};
    for (int i = 0; i < 5; ++i) d[i] = WorldToDevice(view, poly[i].X, poly[i].Y);
    n = 5;
  }
  Polygon(hdc, d, n);
}

// The common part of both intersections (the drawing model's line meeting point): the distances
// s along a and t along b. Returns false for a zero-length segment or parallel lines.
static bool IntersectParams(const SegmentMm& a, const SegmentMm& b, float* s, float* t, float* la, float* lb,
                            PointMm* out) {
  const float sa[4] = {a.X1, a.Y1, a.X2, a.Y2}, sb[4] = {b.X1, b.Y1, b.X2, b.Y2};
  return LineIntersectParams(sa, sb, &out->X, &out->Y, s, t, la, lb);
}

int LineIntersectAhead(const SegmentMm& a, const SegmentMm& b, PointMm* out) {
  float s, t, la, lb;
  if (!IntersectParams(a, b, &s, &t, &la, &lb, out)) return 0;
  // A meeting point exactly on b's first point counts as not ahead.
  return t > 0 ? 1 : -1;
}

int LineIntersect(const SegmentMm& a, const SegmentMm& b, PointMm* out) {
  float s, t, la, lb;
  if (!IntersectParams(a, b, &s, &t, &la, &lb, out)) return 0;
  return (0 <= s && s <= la ? 1 : 0) | (0 <= t && t <= lb ? 2 : 0);
}

void BackgroundFill(HDC hdc, const RECT* rect, HBRUSH brush, HRGN region) {
  // Rectangle and PaintRgn fill with the selected brush, whereas FillRect is handed it.
  SelectObject(hdc, brush);
  if (BackgroundFillMode == 0 || BackgroundFillMode == 2) {
    FillRect(hdc, rect, brush);
  } else if (!region) {
    Rectangle(hdc, rect->left, rect->top, rect->right, rect->bottom);
  } else {
    POINT box[4] = {{rect->left, rect->top}, {rect->right, rect->top}, {rect->right, rect->bottom + 1},
                    {rect->left, rect->bottom + 1}};
    HRGN area = CreatePolygonRgn(box, 4, WINDING);
    if (area) {
      // The overlap is written into the temporary region, so the caller's region stays as it was.
      CombineRgn(area, area, region, RGN_AND);
      PaintRgn(hdc, area);
      DeleteObject(area);
    }
  }
  // This releases the caller's brush from the context so that it can be deleted. The brush
  // selected before the call is not put back.
  SelectObject(hdc, GetStockObject(BLACK_BRUSH));
}

void MarkerSquareDraw(HDC hdc, const View* view, PointMm p, float r, COLORREF color, int rop) {
  // The half size is in millimetres, so a caller wanting a fixed size on screen must derive r from
  // the view's scale.
  float rect[4] = {p.X - r, p.Y - r, p.X + r, p.Y + r};
  RubberRectDraw(hdc, rect, view, color, PS_SOLID, rop);
}
