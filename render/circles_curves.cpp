// Circles, arcs, circle arrows, aromatic circles, Bezier curves and arrows, anchors and the
// reference marker, drawn as chains of short segments through the line primitives. Circle points
// are built in the object frame, Bezier points are world millimetres.
#include "render/circles_curves.h"
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>
#include "model/canvas_geometry.h"
#include "core/tool_state.h"
#include "model/geometry.h"
#include "core/memory.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/dash_walk.h"
#include "render/lines_arrows.h"
#include "render/object_renderer.h"
#include "render/screen_colors.h"
#include "render/view.h"
#include "core/gdi_objects.h"

// The circle procedure reads circles, circle arrows and aromatic circles through the circle body,
// and the curve procedure both Bezier types through the curve body.
static_assert(offsetof(CircleBody, Radius) == offsetof(ArcArrowBody, Radius) &&
              offsetof(CircleBody, Step) == offsetof(ArcArrowBody, Step) &&
              offsetof(CircleBody, DashWord) == offsetof(ArcArrowBody, DashWord) &&
              offsetof(CircleBody, Radius) == offsetof(AromaticCircleBody, Radius) &&
              offsetof(CircleBody, Step) == offsetof(AromaticCircleBody, Step) &&
              offsetof(CircleBody, DashWord) == offsetof(AromaticCircleBody, DashWord) &&
              offsetof(CircleBody, Direction) == offsetof(AromaticCircleBody, Direction),
              "circle bodies share their first fields");
static_assert(offsetof(BezierBody, DashWord) == offsetof(BezierArrowBody, DashWord) &&
              offsetof(BezierBody, PointsPlaced) == offsetof(BezierArrowBody, PointsPlaced),
              "Bezier bodies share their first fields");

namespace {

// Dash periods of a broken circle are limited so that a damaged record (a huge radius, a tiny
// spacing) still draws in reasonable time; a page-sized circle stays far below.
constexpr int PeriodLimit = 20000;

bool XorMode(int mode) { return mode == DrawXor || mode == DrawXorTransform; }

float Dist(PointMm a, PointMm b) { return std::sqrt((a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y)); }
PointMm Lerp(PointMm a, PointMm b, float f) { return {a.X + (b.X - a.X) * f, a.Y + (b.Y - a.Y) * f}; }

// The start of a circle or Bezier arrow's curve, where its head sits: the head base is the first
// curve point farther than the head length H from the tip; a filled head (type mod 3 not 0)
// hides the curve's start, which is left out up to H/2 and then begins 0.75 H from the tip.
struct ArrowStart {
  int Active = 0;
  float H = 0;
  int ShortenPending = 0;
  int Found = 0;
  PointMm Tip = {}, Base = {};

  // Notes the next curve point; 0 when the segment from -> to is left out, else from may have moved.
  int Step(PointMm* from, PointMm to) {
    if (Active && !Found) {
      Base = to;
      if (Dist(to, Tip) > H) Found = 1;
    }
    if (ShortenPending) {
      float d = Dist(to, Tip);
      if (d < H / 2 || d <= 0) return 0;
      *from = Lerp(Tip, to, 0.75f * H / d);
      ShortenPending = 0;
    }
    return 1;
  }
};

// The ways a curve segment is drawn. Current is the pen DrawObject selected; it is selected again
// after every piece drawn with another pen.
struct CurvePens {
  ObjectDrawContext& C;
  HPEN Current;

  void Piece(PointMm a, PointMm b, int pen_kind, int local) const {
    ThickLineDrawPlain(C.Dc, C.Index, SegmentMm{a.X, a.Y, b.X, b.Y}, C.Map, pen_kind, local);
  }
  // With the pen: round ends that join the neighbouring segments smoothly.
  void Pen(PointMm a, PointMm b, int local) const { Piece(a, b, PenKindPen, local); }
  // The curve's square end: its quadrilateral gets a thin outline of the drawing colour.
  void SquareEnd(PointMm a, PointMm b, int local) const {
    if (C.PenKind != PenKindQuad) {
      Piece(a, b, C.PenKind, local);
      return;
    }
    HPEN outline = MakePen(PS_SOLID, 1, C.Color);
    if (outline) SelectObject(C.Dc, outline);
    Piece(a, b, PenKindQuad, local);
    SelectObject(C.Dc, Current);
    if (outline) DeleteObject(outline);
  }
  // The end of a dash: square ends draw their quadrilateral without an outline.
  void DashEnd(PointMm a, PointMm b, int local) const {
    if (C.PenKind != PenKindQuad) {
      Piece(a, b, C.PenKind, local);
      return;
    }
    SelectObject(C.Dc, GetStockObject(NULL_PEN));
    Piece(a, b, PenKindQuad, local);
    SelectObject(C.Dc, Current);
  }
  // A dot one pixel long at a world point.
  void Dot(PointMm w) const {
    Piece(w, {w.X + C.Map->MmPerPixelX, w.Y}, PenKindPen, 0);
    SelectObject(C.Dc, Current);
  }
};

// Dashes of a curve for the walker: a dash's own ends carry its square ends, its inner pieces
// join with the pen; dots are a pixel long.
struct CurveDashSink : DashSink {
  const CurvePens& Pens;
  explicit CurveDashSink(const CurvePens& pens) : Pens(pens) {}
  void Piece(PointMm a, PointMm b, int dash_start, int dash_end) override {
    if (Pens.C.PenKind == PenKindQuad && (dash_start || dash_end))
      Pens.DashEnd(a, b, 0);
    else
      Pens.Pen(a, b, 0);
  }
  void Dot(PointMm at, PointMm) override { Pens.Dot(at); }
};

// Fills the polygon of world points with a solid brush of the fill colour and no outline. The
// device points go through a movable block, as large drawings of many segments need; 0 when it
// cannot be had, and then the object is not drawn further.
int ShapeFill(ObjectDrawContext& c, int fill_index, const std::vector<PointMm>& world) {
  SIZE_T count = world.size();
  HGLOBAL block = MemAlloc(GMEM_MOVEABLE, count * sizeof(POINT) + 16);
  POINT* d = block ? (POINT*)MemLock(block) : nullptr;
  if (!d) {
    if (block) GlobalFree(block);
    return 0;
  }
  for (SIZE_T i = 0; i < count; ++i) d[i] = WorldToDevice(c.Map, world[i].X, world[i].Y);
  HBRUSH brush = CreateSolidBrush(ObjectFillColor(fill_index));
  HGDIOBJ old_pen = SelectObject(c.Dc, GetStockObject(NULL_PEN));
  HGDIOBJ old_brush = brush ? SelectObject(c.Dc, brush) : nullptr;
  Polygon(c.Dc, d, (int)count);
  SelectObject(c.Dc, old_pen);
  if (brush) {
    SelectObject(c.Dc, old_brush);
    DeleteObject(brush);
  }
  GlobalUnlock(block);
  GlobalFree(block);
  return 1;
}

}  // namespace

// The temporary arrow in the scratch slot count + 2: the curve's colour, width and dash word, its
// matrix turned so that the local x axis points along d, from the head base to the tip.
ObjectRecord& HeadRecordBuild(int curve, PointMm origin, PointMm d, int style, float head_width, float head_length,
                              uint16_t dash_word) {
  const ObjectRecord& r = Rec(curve);
  float m0 = r.Matrix[0], m1 = r.Matrix[1], m2 = r.Matrix[2], m3 = r.Matrix[3];
  uint8_t color = r.Color;
  uint16_t width_word = r.WidthWord;
  float phi = (float)SafeAtan2(d.Y, d.X), cs = std::cos(phi), sn = std::sin(phi);
  ObjectRecord& t = RecWrite(ObjectBuffer.Count + 2);
  std::memset(&t, 0, sizeof t);
  t.Type = ObjArrow;
  t.Color = color;
  t.WidthWord = width_word;
  t.Matrix[0] = m0 * cs + m2 * sn;
  t.Matrix[1] = m1 * cs + m3 * sn;
  t.Matrix[2] = -m0 * sn + m2 * cs;
  t.Matrix[3] = -m1 * sn + m3 * cs;
  t.Arrow.OriginX = origin.X;
  t.Arrow.OriginY = origin.Y;
  t.Arrow.Length = std::sqrt(d.X * d.X + d.Y * d.Y);
  t.Arrow.HeadStyle = (uint8_t)style;
  t.Arrow.DashWord = dash_word;
  t.Arrow.HeadWidth = head_width;
  t.Arrow.HeadLength = head_length;
  t.Arrow.ShaftWidth = 0;
  return t;
}

namespace {

// Circles, arcs, circle arrows and aromatic circles.
void CircleDraw(ObjectDrawContext& c, int with_fill, int arrow) {
  const ObjectRecord& r = Rec(c.Index);
  const CircleBody& b = r.Circle;
  bool fill = with_fill && r.Type == ObjCircle && b.FillColor != ColorInvisible && c.Mode >= DrawPrint;
  if (b.Step < 2) return;   // only the centre is placed yet
  if (XorMode(c.Mode)) ObjectHandleDraw(c, {b.OriginX, b.OriginY}, c.MarkerHalf);
  CircleTrace t = CircleTraceFor(c.Index, c.Mode);
  float radius = b.Radius;
  auto at = [radius](float a) { return PointMm{radius * std::cos(a), radius * std::sin(a)}; };
  if (PointMoveHandlesShown(c)) {
    PointMm first = at(t.End), last = at(t.Start);
    ObjectHandleDraw(c, ObjectPointToWorld(c.Index, first.X, first.Y), c.Map->MmPerPixelX + c.MarkerHalf);
    ObjectHandleDraw(c, ObjectPointToWorld(c.Index, last.X, last.Y), c.MarkerHalf);
  }
  int n = t.Segments;
  float step = t.Sweep / n;
  std::vector<PointMm> q(n + 1);
  float a = t.End;
  for (int k = 0; k <= n; ++k, a += step) q[k] = at(a);

  if (fill) {
    std::vector<PointMm> world(n + 1);
    for (int k = 0; k <= n; ++k) world[k] = ObjectPointToWorld(c.Index, q[k].X, q[k].Y);
    if (!t.Full) world.push_back({b.OriginX, b.OriginY});   // an arc fills as a pie
    if (!ShapeFill(c, b.FillColor, world)) return;
    if (c.FillOnly) return;
  }

  ArrowStart head;
  int head_type = r.ArcArrow.HeadType;
  if (arrow) {
    head.Active = 1;
    head.H = r.ArcArrow.HeadLength * (head_type % 3 == 1 ? 0.6f : 0.36f);
    head.ShortenPending = head_type % 3 != 0;
    head.Tip = q[0];
  }
  CurvePens pens = {c, (HPEN)GetCurrentObject(c.Dc, OBJ_PEN)};
  if (t.LineType == 0) {
    for (int k = 1; k <= n; ++k) {
      PointMm from = q[k - 1], to = q[k];
      if (!head.Step(&from, to)) continue;
      // An arc gets square ends in print; its inner segments join with the pen.
      if (!t.Full && c.Mode >= 11 && (k == 1 || k == n))
        pens.SquareEnd(from, to, 1);
      else
        pens.Pen(from, to, 1);
    }
  } else {
    // Broken circles are measured in segments, PeriodPoints to a dash or a gap. A filled head
    // cuts the start of the chain; the pattern keeps its place.
    std::vector<PointMm> chain;
    std::vector<double> measure;
    double phase = 0;
    chain.reserve(n + 1);
    measure.reserve(n);
    for (int k = 1; k <= n; ++k) {
      PointMm from = q[k - 1], to = q[k];
      if (!head.Step(&from, to)) continue;
      if (chain.empty()) {
        float whole = Dist(q[k - 1], to), cut = Dist(q[k - 1], from);
        double f = whole > 0 ? std::min(1.0, (double)cut / whole) : 0.0;
        phase = (k - 1) + f;
        chain.push_back(ObjectPointToWorld(c.Index, from.X, from.Y));
        measure.push_back(1 - f);
      } else {
        measure.push_back(1);
      }
      chain.push_back(ObjectPointToWorld(c.Index, to.X, to.Y));
    }
    CurveDashSink sink(pens);
    DashPattern pattern = {t.LineType, (double)t.PeriodPoints, phase, 1, 0};
    double clip[4];
    bool clipped = DashClipRect(c.Dc, c.Map, (r.WidthWord & 0x7FFF) * 0.01f, clip);
    DashWalk(chain.data(), (int)chain.size(), measure.data(), pattern, clipped ? clip : nullptr, sink);
  }

  if (!arrow || !head.Found) return;
  PointMm d = {head.Tip.X - head.Base.X, head.Tip.Y - head.Base.Y};
  if (d.X == 0 && d.Y == 0) return;
  // The head's barbs keep their side of the curve whichever way the arc runs.
  int style = head_type;
  if (r.ArcArrow.Direction != 1) {
    if (style >= HeadLowerOpen && style <= HeadLowerNotched)
      style += 3;
    else if (style >= HeadUpperOpen && style <= HeadUpperNotched)
      style -= 3;
  }
  PointMm origin = ObjectPointToWorld(c.Index, head.Base.X, head.Base.Y);
  // The base and the tip are in the circle's frame: the turned matrix maps d onto the world.
  HeadRecordBuild(c.Index, origin, d, style, r.ArcArrow.HeadWidth, r.ArcArrow.HeadLength, r.ArcArrow.DashWord);
  ObjectArrowHeadDraw(c);
}

// The chain of a Bezier record from point 2 to point 1 in steps of dt, in world millimetres.
// With skip, a point within half a line width of point 1 or of the last kept point is left out,
// so that square-ended pieces do not pile up.
std::vector<PointMm> BezierChain(int index, float dt, int skip, float half_width) {
  const BezierBody& b = Rec(index).Bezier;
  PointMm end = {b.PointX[0], b.PointY[0]};
  std::vector<PointMm> v;
  v.reserve((size_t)(1.0f / dt) + 2);
  v.push_back({b.PointX[1], b.PointY[1]});
  for (int i = 1; i * dt < 0.999999f; ++i) {
    PointMm p = BezierPoint(index, i * dt);
    if (skip && (Dist(p, end) < half_width || Dist(p, v.back()) < half_width)) continue;
    v.push_back(p);
  }
  v.push_back(end);
  return v;
}

// Pen-free XOR guides of the point-move tool: the control tangents point 3 - point 1 and
// point 4 - point 2, dotted, on the canvas's own context.
void BezierTangentsDraw(const BezierBody& b) {
  HDC dc = ShellGdiObjects.CanvasDC;
  if (!dc) return;
  HPEN pen = MakePen(PS_DOT, 1, RealizedColors.XorColor);
  HGDIOBJ old_pen = pen ? SelectObject(dc, pen) : nullptr;
  int old_bk = SetBkMode(dc, TRANSPARENT);
  const int pairs[2][2] = {{2, 0}, {3, 1}};
  for (const auto& pair : pairs) {
    POINT a = WorldToDevice(&CanvasView, b.PointX[pair[0]], b.PointY[pair[0]]);
    POINT e = WorldToDevice(&CanvasView, b.PointX[pair[1]], b.PointY[pair[1]]);
    MoveToEx(dc, a.x, a.y, nullptr);
    LineTo(dc, e.x, e.y);
  }
  SetBkMode(dc, old_bk);
  if (pen) {
    SelectObject(dc, old_pen);
    DeleteObject(pen);
  }
}

// Bezier curves and Bezier arrows.
void BezierDraw(ObjectDrawContext& c, int arrow) {
  ObjectRecord& r = RecWrite(c.Index);
  BezierBody& b = r.Bezier;
  int placed = b.PointsPlaced;
  if (c.Mode == DrawXor) {
    // While the second point still lies on the first nothing shows but nothing is lost either.
    if (std::fabs(b.PointX[1] - b.PointX[0]) + std::fabs(b.PointY[1] - b.PointY[0]) < 0.1f &&
        !ToolState.PointMoveMode && placed < 3)
      return;
    int first = ToolState.PointMoveMode ? 1 : std::max(1, placed - 1);
    for (int i = first; i <= placed && i <= 4; ++i) ObjectHandleDraw(c, {b.PointX[i - 1], b.PointY[i - 1]}, c.MarkerHalf);
    if (ToolState.PointMoveMode) BezierTangentsDraw(b);
  }
  if (c.Mode == DrawXor ? placed < 2 : placed < 4) return;
  if (placed == 3) {   // the control point next to the start follows the one next to the end
    b.PointX[3] = b.PointX[2];
    b.PointY[3] = b.PointY[2];
  }
  int type = b.DashWord >> 14;
  float spacing = (b.DashWord & 0x3FFF) * 0.01f;
  int broken = type != 0 && spacing > 0;   // a spacing of 0 draws solid
  int xor_mode = XorMode(c.Mode);
  float dt = xor_mode ? 0.1f : broken ? 0.005f : 0.01f;
  float half_width = (r.WidthWord & 0x7FFF) * 0.005f;

  if (!arrow && b.FillColor != ColorInvisible && c.Mode >= DrawPrint) {
    if (!ShapeFill(c, b.FillColor, BezierChain(c.Index, dt, 1, half_width))) return;
    if (c.FillOnly) return;
  }

  PointMm start = {b.PointX[1], b.PointY[1]};
  ArrowStart head;
  uint32_t head_word = r.BezierArrow.ArrowHeadWord;
  int head_type = ArrowHeadType(head_word);
  if (arrow) {
    head.Active = 1;
    head.H = 0.6f * ArrowHeadLength(head_word) * std::sqrt(r.Matrix[0] * r.Matrix[0] + r.Matrix[1] * r.Matrix[1]);
    if (head_type % 3 != 1) head.H *= 0.6f;
    head.ShortenPending = head_type % 3 != 0;
    head.Tip = start;
  }
  CurvePens pens = {c, (HPEN)GetCurrentObject(c.Dc, OBJ_PEN)};
  int solid = !broken || xor_mode;
  std::vector<PointMm> v = BezierChain(c.Index, dt, solid && c.Mode >= 11, half_width);
  if (!solid) {
    // Broken curves are measured in millimetres along the chain, a dash or a gap to a spacing. A
    // filled head cuts the start of the chain; the pattern keeps its place.
    std::vector<PointMm> chain;
    double phase = 0;
    chain.reserve(v.size());
    for (size_t i = 1; i < v.size(); ++i) {
      PointMm from = v[i - 1], to = v[i];
      if (!head.Step(&from, to)) {
        phase += Dist(v[i - 1], to);
        continue;
      }
      if (chain.empty()) {
        phase += Dist(v[i - 1], from);
        chain.push_back(from);
      }
      chain.push_back(to);
    }
    CurveDashSink sink(pens);
    DashPattern pattern = {type, (double)spacing, phase, 0, 0};
    double clip[4];
    bool clipped = DashClipRect(c.Dc, c.Map, 2 * half_width, clip);
    DashWalk(chain.data(), (int)chain.size(), nullptr, pattern, clipped ? clip : nullptr, sink);
  }
  int first_drawn = 1;
  for (size_t i = 1; solid && i < v.size(); ++i) {
    PointMm from = v[i - 1], to = v[i];
    if (!head.Step(&from, to)) continue;
    if (broken) {   // XOR feedback draws broken curves solid
      pens.Piece(from, to, c.PenKind, 0);
    } else if (i + 1 == v.size()) {
      if (c.Mode >= 11 && c.PenKind == PenKindQuad)
        pens.DashEnd(from, to, 0);
      else
        pens.Pen(from, to, 0);
    } else if (first_drawn && c.Mode >= 11) {
      pens.SquareEnd(from, to, 0);
    } else {
      pens.Pen(from, to, 0);
    }
    first_drawn = 0;
  }

  if (!arrow || !head.Found) return;
  PointMm d = {start.X - head.Base.X, start.Y - head.Base.Y};
  if (d.X == 0 && d.Y == 0) return;
  ObjectRecord& t = HeadRecordBuild(c.Index, head.Base, d, head_type, ArrowHeadWidth(head_word),
                                    ArrowHeadLength(head_word), b.DashWord);
  PointMm tip;
  PointToObjectFrame((uint16_t)(ObjectBuffer.Count + 2), start.X, start.Y, &tip.X, &tip.Y);
  t.Arrow.Length = tip.X;
  ObjectArrowHeadDraw(c);
}

}  // namespace

// The value as a float in memory. The x87 unit keeps intermediate results with more precision,
// so without this two limits that are equal as floats may compare unequal.
static float Stored(float v) {
  volatile float r = v;
  return r;
}

CircleTrace CircleTraceFor(int index, int mode) {
  const CircleBody& b = Rec(index).Circle;
  CircleTrace t = {};
  float e = Stored(AngleFromUnits(b.EndAngle)), s = Stored(AngleFromUnits(b.StartAngle));
  if (e < 0) e = Stored(e + FullTurn);
  if (s < 0) s = Stored(s + FullTurn);
  if (s < e) s = Stored(s + FullTurn);
  t.End = e;
  t.Start = s;
  t.Full = s == e;   // whatever the direction
  t.Sweep = t.Full ? FullTurn : s - e;
  if (!t.Full && b.Direction == 1) t.Sweep -= FullTurn;
  float u = std::fabs(t.Sweep) / FullTurn;
  // A full circle has an even count, an arc an odd one.
  auto parity = [&t](int n) { return (n % 2 == 0) == (t.Full != 0) ? n : n + 1; };
  int type = b.DashWord >> 14;
  float spacing = (b.DashWord & 0x3FFF) * 0.01f;
  t.PeriodPoints = 1;
  // XOR feedback is solid; so is a broken line whose spacing is 0 (drawing files can carry one).
  if (XorMode(mode) || type == 0 || !(spacing > 0)) {
    int n = (int)((XorMode(mode) ? 24 : 60) * u);
    t.Segments = parity(std::max(n, 2));
    return t;
  }
  t.LineType = type;
  int base = std::max((int)(100 * u), 1);
  float periods = std::fabs(t.Sweep) * b.Radius / spacing;
  int m = periods < PeriodLimit ? (int)periods : PeriodLimit;
  if (m < 3) m = 2;
  m = parity(m);
  int p = std::max(base / m, 1);
  if (type == 3 && p % 2 == 0) ++p;   // the dot sits in the middle segment of its gap
  t.PeriodPoints = p;
  t.Segments = p * m;
  return t;
}

PointMm BezierPoint(int index, float t) {
  const BezierBody& b = Rec(index).Bezier;
  // Hermite form: from P1 = point 2 to P0 = point 1, tangents T1 = 3 (point 4 - point 2) at the
  // start and T0 = 3 (point 1 - point 3) at the end.
  float t2 = t * t, t3 = t2 * t;
  float h1 = 2 * t3 - 3 * t2 + 1, h0 = 3 * t2 - 2 * t3, g1 = t3 - 2 * t2 + t, g0 = t3 - t2;
  float x = h1 * b.PointX[1] + h0 * b.PointX[0] + g1 * 3 * (b.PointX[3] - b.PointX[1]) + g0 * 3 * (b.PointX[0] - b.PointX[2]);
  float y = h1 * b.PointY[1] + h0 * b.PointY[0] + g1 * 3 * (b.PointY[3] - b.PointY[1]) + g0 * 3 * (b.PointY[0] - b.PointY[2]);
  return {x, y};
}

void DrawCircleObject(ObjectDrawContext& c, int with_fill) { CircleDraw(c, with_fill, 0); }
void DrawArcArrowObject(ObjectDrawContext& c) { CircleDraw(c, 0, 1); }
void DrawBezierObject(ObjectDrawContext& c) { BezierDraw(c, 0); }
void DrawBezierArrowObject(ObjectDrawContext& c) { BezierDraw(c, 1); }

void DrawAnchorObject(ObjectDrawContext& c) {
  const AnchorBody& a = Rec(c.Index).Anchor;
  float r = c.MarkerHalf;
  ThickLineDrawPlain(c.Dc, c.Index, SegmentMm{a.OriginX - r, a.OriginY - r, a.OriginX + r, a.OriginY + r}, c.Map,
                     c.PenKind, 0);
  ThickLineDrawPlain(c.Dc, c.Index, SegmentMm{a.OriginX - r, a.OriginY + r, a.OriginX + r, a.OriginY - r}, c.Map,
                     c.PenKind, 0);
}

void DrawMarkerObject(ObjectDrawContext& c) {
  const MarkerBody& m = Rec(c.Index).Marker;
  if (m.MarkerFlag == 0) return;
  HPEN pen = nullptr;
  HGDIOBJ old_pen = nullptr;
  // Normal drawing shows the guide in the faintest grid shade, erasing in the background; the XOR
  // modes keep their own pen.
  if (c.Mode == DrawNormal || c.Mode == DrawErase) {
    const ShadeList& grid = RealizedColors.GridShades;
    COLORREF color = c.Mode == DrawErase ? RealizedColors.BackgroundColor
                     : grid.Count > 0    ? grid.Colors[grid.Count - 1]
                                         : RealizedColors.GridColor;
    pen = MakePen(PS_DOT, 1, color);
    if (pen) old_pen = SelectObject(c.Dc, pen);
  }
  int old_bk = SetBkMode(c.Dc, TRANSPARENT);
  const View* v = c.Map;
  auto dx = [v](float x) { return (int)((x - v->ViewOriginX) * v->PixelsPerMmX + 0.5f); };
  auto dy = [v](float y) { return (int)((y - v->ViewOriginY) * v->PixelsPerMmY + 0.5f); };
  if (m.MarkerKind & 1) {
    MoveToEx(c.Dc, 0, dy(m.P1Y), nullptr);
    LineTo(c.Dc, dx(v->FarX), dy(m.P1Y));
  }
  if (m.MarkerKind & 2) {
    MoveToEx(c.Dc, dx(m.P1X), 0, nullptr);
    LineTo(c.Dc, dx(m.P1X), dy(v->FarY));
  }
  if (m.MarkerKind & 4) {
    float ex = 10000 * (m.P2X - m.P1X), ey = 10000 * (m.P2Y - m.P1Y);
    float in[4] = {m.P1X - ex, m.P1Y - ey, m.P2X + ex, m.P2Y + ey};
    float box[4] = {v->ViewOriginX, v->ViewOriginY, v->FarX, v->FarY};
    float out[4];
    if (LineClip(in, out, box)) {
      MoveToEx(c.Dc, dx(out[0]), dy(out[1]), nullptr);
      LineTo(c.Dc, dx(out[2]), dy(out[3]));
    }
  }
  SetBkMode(c.Dc, old_bk);
  if (pen) {
    SelectObject(c.Dc, old_pen);
    DeleteObject(pen);
  }
}

void DrawCircleApprox(PointMm centre, float r) {
  HDC dc = ShellGdiObjects.CanvasDC;
  if (!dc) return;
  const View* v = &CanvasView;
  // The circumference in true-size millimetres times the zoom, one segment per 3.
  float count = std::floor(v->PixelsPerMmX * r * FullTurn / CalibrationPixelsPerMm(0) / 3);
  int n = !(count >= 3) ? 6 : count > 20 ? 15 : (int)count;
  float step = FullTurn / n;
  for (int i = 0;; ++i) {
    float a = i * step;
    if (!(a <= 6.283187f)) break;
    POINT p = WorldToDevice(v, centre.X + r * std::cos(a), centre.Y + r * std::sin(a));
    if (i == 0)
      MoveToEx(dc, p.x, p.y, nullptr);
    else
      LineTo(dc, p.x, p.y);
  }
}
