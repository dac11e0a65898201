// Lines, frames and arrows. Geometry is built in the object's frame (x along the object, y across
// it) and taken to world millimetres either here or by the primitives (their local flag).
#include "render/lines_arrows.h"
#include <cmath>
#include "model/canvas_geometry.h"
#include "core/tool_state.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/view.h"

uint16_t ObjectDashWord(const ObjectDrawContext& c, uint16_t dash_word) {
  return c.PlainLines || (dash_word >> 14) == 0 ? 0 : dash_word;
}

bool PointMoveHandlesShown(const ObjectDrawContext& c) { return c.Mode == DrawXor && ToolState.PointMoveMode; }

void ObjectHandleDraw(const ObjectDrawContext& c, PointMm p, float half_mm) {
  MarkerSquareDraw(c.Dc, c.Map, p, half_mm, c.Color, R2_XORPEN);
}

COLORREF ObjectFillColor(int fill_index) {
  return PrintParameters.Colored ? PaletteColor(fill_index) : PrintParameters.ShadowColor;
}

void DrawLineObject(ObjectDrawContext& c) {
  const ObjectRecord& r = Rec(c.Index);
  PointMm p0 = ObjectPointToWorld(c.Index, 0, 0), p1 = ObjectPointToWorld(c.Index, r.Line.Length, 0);
  if (PointMoveHandlesShown(c)) {
    ObjectHandleDraw(c, p0, c.MarkerHalf);
    ObjectHandleDraw(c, p1, c.MarkerHalf);
  }
  DrawThickLine(c.Dc, c.Index, SegmentMm{p0.X, p0.Y, p1.X, p1.Y}, c.Map, c.PenKind, 0,
                ObjectDashWord(c, r.Line.DashWord));
}

void DrawFrameObject(ObjectDrawContext& c) {
  const ObjectRecord& r = Rec(c.Index);
  // Only width and height take part: frames have sharp corners whatever their spare fields hold.
  float w = r.Frame.FrameWidth, h = r.Frame.FrameHeight;
  PointMm p[5] = {ObjectPointToWorld(c.Index, 0, 0), ObjectPointToWorld(c.Index, w, 0),
                  ObjectPointToWorld(c.Index, w, h), ObjectPointToWorld(c.Index, 0, h), {}};
  p[4] = p[0];
  if (PointMoveHandlesShown(c))
    for (int k = 0; k < 4; ++k) ObjectHandleDraw(c, p[k], c.MarkerHalf);
  if (r.Frame.FillColor != ColorInvisible && c.Mode >= DrawPrint) QuadFill(c.Dc, c.Map, p, ObjectFillColor(r.Frame.FillColor));
  if (c.FillOnly) return;
  uint16_t dash = ObjectDashWord(c, r.Frame.DashWord);
  for (int k = 0; k < 4; ++k) {
    DrawThickLine(c.Dc, c.Index, SegmentMm{p[k].X, p[k].Y, p[k + 1].X, p[k + 1].Y}, c.Map, c.PenKind, 0, dash);
    // Square-ended sides meet in a mitre, cut off where the corner is sharper than 2 half widths.
    if (c.Mode >= 11 && c.PenKind == PenKindQuad)
      ObjectShapeDraw(c.Dc, c.Index, p[k], p[k + 1], p[(k + 2) % 4], c.Map, 0, 2.0f);
  }
}

namespace {

// One arrow being drawn: its frame points and the drawing calls in that frame.
struct ArrowDraw {
  ObjectDrawContext& C;
  float L, W, H, S;
  PointMm T, B, A, Cn, D;   // tail, tip, head corners on the +y and -y side, notch

  void Line(PointMm p, PointMm q, uint16_t dash) const {
    DrawThickLine(C.Dc, C.Index, SegmentMm{p.X, p.Y, q.X, q.Y}, C.Map, C.PenKind, 1, dash);
  }
  // Square-ended lines of an arrow meet in a mitre up to 4 half widths.
  void Join(PointMm p1, PointMm p2, PointMm p3) const {
    if (C.PenKind == PenKindQuad) ObjectShapeDraw(C.Dc, C.Index, p1, p2, p3, C.Map, 1, 4.0f);
  }
  // Filled parts take the solid brush of the drawing colour; XOR feedback shows only outlines.
  void Filled(const PointMm* p, int n) const {
    ObjectFillBrushEnsure(C);
    if (C.Mode == DrawXor || C.Mode == DrawXorTransform)
      ObjectPolylineDraw(C.Dc, p, n, C.Index, C.Map);
    else
      ObjectPolygonDraw(C.Dc, p, n, C.Index, C.Map);
  }
  void Shaft(int style, uint16_t dash) const;
  void Head(int style, uint16_t dash) const;
  PointMm HalfHeadTip(int style) const;
};

void ArrowDraw::Shaft(int style, uint16_t dash) const {
  float s = S / 2;
  switch (style) {
    case HeadOpen: case HeadLowerOpen: case HeadUpperOpen:
      Line(T, B, dash);
      break;
    case HeadFilled: case HeadLowerFilled: case HeadUpperFilled:
      Line(T, {L - H / 2, 0}, dash);   // hidden under the filled head from here
      break;
    case HeadNotched: case HeadLowerNotched: case HeadUpperNotched:
      Line(T, D, dash);
      break;
    case HeadEquilibrium:
      Line({L, s}, {0, s}, dash);
      Line({0, -s}, {L, -s}, dash);
      break;
    case HeadDoubleToEdges: {
      // The lines at +-S/2 end where they meet the head's edges A-B and C-B.
      float end = W + S != 0 ? L - H * S / (W + S) : L;
      Line({0, s}, {end, s}, dash);
      Line({0, -s}, {end, -s}, dash);
      break;
    }
    case HeadDoubleToBase: case HeadBlockOutline:
      Line({0, s}, {L - H, s}, dash);
      Line({0, -s}, {L - H, -s}, dash);
      break;
    case HeadBlockFilled: {
      PointMm box[4] = {{0, s}, {L - H, s}, {L - H, -s}, {0, -s}};
      Filled(box, 4);
      break;
    }
    case HeadTriangleOutline:
      Line(T, {L - H, 0}, dash);
      break;
    default:
      break;
  }
}

// The tip of a half head moved half a line width sideways onto the edge of the drawn shaft, found
// in world millimetres and taken back into the arrow's frame: +y edge for the head whose barb is
// on the -y side (styles 3-5), -y edge for the others.
PointMm ArrowDraw::HalfHeadTip(int style) const {
  const ObjectRecord& r = Rec(C.Index);
  float lw = (r.WidthWord & 0x7FFF) * 0.01f;
  float dx = L * r.Matrix[0], dy = L * r.Matrix[1];
  float k = (lw / 2) / std::sqrt(dx * dx + dy * dy + 0.000001f);
  float px = r.Arrow.OriginX + dx, py = r.Arrow.OriginY + dy;
  if (style <= HeadLowerNotched) {
    px -= k * dy;
    py += k * dx;
  } else {
    px += k * dy;
    py -= k * dx;
  }
  PointMm q;
  PointToObjectFrame((uint16_t)C.Index, px, py, &q.X, &q.Y);
  return q;
}

void ArrowDraw::Head(int style, uint16_t dash) const {
  float s = S / 2;
  switch (style) {
    case HeadOpen: case HeadDoubleToEdges: case HeadDoubleToBase: case HeadBlockOutline: case HeadTriangleOutline:
      Line(A, B, 0);
      Line(B, Cn, 0);
      Join(Cn, B, A);
      break;
    case HeadLowerOpen:
      Line(B, Cn, 0);
      Join(Cn, B, T);
      break;
    case HeadUpperOpen:
      Line(A, B, 0);
      Join(T, B, A);
      break;
    case HeadFilled: case HeadBlockFilled: {
      PointMm p[3] = {A, B, Cn};
      Filled(p, 3);
      break;
    }
    case HeadNotched: {
      PointMm p[4] = {A, B, Cn, D};
      Filled(p, 4);
      break;
    }
    case HeadLowerFilled: case HeadLowerNotched: {
      // The flat side runs along the shaft's +y edge, the barb C stands out on the -y side.
      PointMm q = HalfHeadTip(style);
      float ax = style == HeadLowerNotched ? L - 0.6f * H : A.X;
      PointMm p[3] = {{ax - (L - q.X), q.Y}, q, Cn};
      Filled(p, 3);
      break;
    }
    case HeadUpperFilled: case HeadUpperNotched: {
      PointMm q = HalfHeadTip(style);
      float cx = style == HeadUpperNotched ? L - 0.6f * H : Cn.X;
      PointMm p[3] = {A, q, {cx - (L - q.X), q.Y}};
      Filled(p, 3);
      break;
    }
    case HeadEquilibrium: {
      // Two half arrows: the line at +S/2 points to the tail, the one at -S/2 to the tip.
      PointMm upper_barb = {H, (W + S) / 2}, lower_barb = {L - H, -(W + S) / 2};
      Line({0, s}, upper_barb, dash);
      Line({L, -s}, lower_barb, dash);
      Join({L, s}, {0, s}, upper_barb);
      Join({0, -s}, {L, -s}, lower_barb);
      break;
    }
    default:
      break;
  }
  if (style == HeadBlockOutline) {
    PointMm base_up = {L - H, s}, base_down = {L - H, -s}, tail_up = {0, s}, tail_down = {0, -s};
    Line(tail_up, tail_down, dash);
    Line(base_up, A, dash);
    Line(base_down, Cn, dash);
    // The outline tail_up, base_up, A, B, C, base_down, tail_down; the tip has its join already.
    Join(tail_up, base_up, A);
    Join(base_up, A, B);
    Join(B, Cn, base_down);
    Join(Cn, base_down, tail_down);
    Join(base_down, tail_down, tail_up);
    Join(tail_down, tail_up, base_up);
  } else if (style == HeadTriangleOutline) {
    Line(A, Cn, dash);
    Join(Cn, A, B);
    Join(B, Cn, A);
  }
}

}  // namespace

void DrawArrowObject(ObjectDrawContext& c) {
  const ObjectRecord& r = Rec(c.Index);
  const ArrowBody& a = r.Arrow;
  float L = a.Length;
  // The temporary arrow of a circle or Bezier arrow is a head only: no handles, no shaft.
  if (!c.HeadOnly && PointMoveHandlesShown(c)) {
    ObjectHandleDraw(c, ObjectPointToWorld(c.Index, 0, 0), c.MarkerHalf);
    ObjectHandleDraw(c, ObjectPointToWorld(c.Index, L, 0), c.MarkerHalf);
  }
  if (L == 0 || a.HeadStyle >= HeadStyleCount) return;
  int style = a.HeadStyle;
  float W = a.HeadWidth, H = a.HeadLength, S = a.ShaftWidth;
  float half = (style >= HeadDoubleToEdges && style <= HeadBlockFilled ? W + S : W) / 2;
  ArrowDraw d = {c, L, W, H, S, {0, 0}, {L, 0}, {L - H, half}, {L - H, -half}, {L - 0.6f * H, 0}};
  uint16_t dash = ObjectDashWord(c, a.DashWord);
  if (!c.HeadOnly) d.Shaft(style, dash);
  d.Head(style, dash);
}
