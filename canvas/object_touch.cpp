// Object and bond touch tests.
#include "canvas/object_touch.h"
#include <algorithm>
#include <cmath>
#include "model/canvas_geometry.h"
#include "canvas/canvas_context.h"
#include "canvas/hit_geometry.h"
#include "model/geometry.h"
#include "model/object_buffer.h"
#include "render/bond_draw.h"
#include "render/labels.h"
#include "render/primitives.h"

namespace {

// Decides whether a drawing object meets a world rectangle by breaking its outline into straight
// segments and testing these until one hits. TestElement screens the index and picks a routine by
// record type. Segments are given in the object's own frame, named by its record index, or in
// world coordinates with frame 0, as for bonds and Bezier curves. Arc and Bezier arrows test their
// curve first, then build the head as a scratch arrow record and hand it to ArrowTouch. The tests
// are not read-only: the scratch record's length is set on the way.
struct P {
  float X, Y;
};
P Add(P a, P b, float f = 1.0f) { return {a.X + f * b.X, a.Y + f * b.Y}; }

// One segment a-b, local to the frame object or in the world (frame 0).
bool Seg(P a, P b, uint16_t frame, const float* rect) {
  const float pts[4] = {a.X, a.Y, b.X, b.Y};
  return PolylineHitTest(pts, 2, frame, rect) != 0;
}
bool Closed(const P* p, int n, uint16_t frame, const float* rect) {
  // Room for four points as x, y pairs, so n must not exceed 4.
  float pts[8];
  for (int i = 0; i < n; ++i) pts[2 * i] = p[i].X, pts[2 * i + 1] = p[i].Y;
  return PolylineHitTest(pts, n, frame, rect) != 0;
}

// Records count from 1 and Count itself is a valid index; 0 stands for no record.
bool InRecords(int i) { return i > 0 && i <= ObjectBuffer.Count; }

// The straight arrow of record index in its own frame; head_only leaves the shaft out (the
// heads of curved arrows).
bool ArrowTouch(uint16_t index, const float* rect, bool head_only) {
  const ObjectRecord& r = Rec(index);
  const ArrowBody& a = r.Arrow;
  const float L = a.Length, hl = a.HeadLength, w = a.HeadWidth, s = a.ShaftWidth;
  if (L == 0) return false;
  const int style = a.HeadStyle;
  // The shaft ends where the head style lets it: with L 10 and hl 5 it runs to 10 for styles 0, 3
  // and 6, to 7.5 for 1, 4 and 7, and to 7 for 2, 5 and 8.
  if (!head_only) {
    switch (style) {
      case 0: case 3: case 6:
        if (Seg({0, 0}, {L, 0}, index, rect)) return true;
        break;
      case 1: case 4: case 7:
        if (Seg({0, 0}, {L - hl / 2, 0}, index, rect)) return true;
        break;
      case 2: case 5: case 8:
        if (Seg({0, 0}, {L - 0.6f * hl, 0}, index, rect)) return true;
        break;
      case 9:
        if (Seg({L, s / 2}, {0, s / 2}, index, rect) || Seg({0, -s / 2}, {L, -s / 2}, index, rect)) return true;
        break;
      case 10: {
        // The two shaft lines stop short of the tip in proportion to s / w: L 20, hl 4, s 1 and w
        // 2 give x = 18. A zero head width would divide by zero, so the lines then run the full
        // length.
        const float x = w != 0 ? L - hl * s / w : L;
        if (Seg({0, s / 2}, {x, s / 2}, index, rect) || Seg({0, -s / 2}, {x, -s / 2}, index, rect)) return true;
        break;
      }
      case 11: case 12:
        if (Seg({0, s / 2}, {L - hl, s / 2}, index, rect) || Seg({0, -s / 2}, {L - hl, -s / 2}, index, rect))
          return true;
        break;
      case 13: {
        const P q[4] = {{0, s / 2}, {L - hl, s / 2}, {L - hl, -s / 2}, {0, -s / 2}};
        if (Closed(q, 4, index, rect)) return true;
        break;
      }
      case 14:
        if (Seg({0, 0}, {L - hl, 0}, index, rect)) return true;
        break;
      default:
        break;
    }
  }
  // Half the head's width at its back. For styles 10 to 13 the head width is added to the shaft
  // width: w 2 and s 1 give 1.5, which is 1 beyond each shaft line at 0.5.
  const float h = (style >= 10 && style <= 13) ? (w + s) / 2 : w / 2;
  const P A = {L - hl, h}, T = {L, 0}, B = {L - hl, -h};
  // The tip for the one-sided heads, shifted sideways by half the line width. The shift is worked
  // out in world coordinates, perpendicular to the shaft vector (the matrix's first two entries
  // times L), and the result is brought back to the arrow's frame. The low 15 bits of WidthWord
  // hold hundredths, so 40 means a width of 0.4 and a shift of 0.2; the small constant keeps the
  // root from being zero.
  auto moved_tip = [&](bool left) {
    const float lw = (r.WidthWord & 0x7FFF) / 100.0f;
    const float vx = r.Matrix[0] * L, vy = r.Matrix[1] * L;
    const float k = (lw / 2) / std::sqrt(vx * vx + vy * vy + 0.000001f);
    float wx = a.OriginX + vx, wy = a.OriginY + vy;
    if (left)
      wx += k * -vy, wy += k * vx;
    else
      wx += k * vy, wy += k * -vx;
    P t;
    PointToObjectFrame(index, wx, wy, &t.X, &t.Y);
    return t;
  };
  switch (style) {
    case 0: case 10: case 11: return Seg(A, T, index, rect) || Seg(T, B, index, rect);
    case 3: return Seg(T, B, index, rect);
    case 6: return Seg(A, T, index, rect);
    case 1: case 13: {
      const P q[3] = {A, T, B};
      return Closed(q, 3, index, rect);
    }
    case 2: {
      const P q[4] = {A, T, B, {L - 0.6f * hl, 0}};
      return Closed(q, 4, index, rect);
    }
    // One-sided heads: the tip and the back corner share the shifted y, and only B lies out at the
    // side. Style 5 sets the back corner 0.6 of the head length behind the tip, style 4 the full
    // length. Styles 7 and 8 mirror this with A.
    case 4: case 5: {
      const P t = moved_tip(true);
      const P q[3] = {{t.X - (style == 5 ? 0.6f * hl : hl), t.Y}, t, B};
      return Closed(q, 3, index, rect);
    }
    case 7: case 8: {
      const P t = moved_tip(false);
      const P q[3] = {A, t, {t.X - (style == 8 ? 0.6f * hl : hl), t.Y}};
      return Closed(q, 3, index, rect);
    }
    case 9:
      // One half barb per line, at opposite ends: the line at +s/2 has its barb at x = 0, the line
      // at -s/2 at x = L.
      return Seg({0, s / 2}, {hl, s / 2 + w / 2}, index, rect) ||
             Seg({L, -s / 2}, {L - hl, -s / 2 - w / 2}, index, rect);
    case 12:
      // Besides the two slanted edges, this outline has the tail cap at x = 0 and the two steps
      // from the shaft lines out to the head's back corners.
      return Seg(A, T, index, rect) || Seg(T, B, index, rect) || Seg({0, s / 2}, {0, -s / 2}, index, rect) ||
             Seg({L - hl, s / 2}, A, index, rect) || Seg({L - hl, -s / 2}, B, index, rect);
    case 14: return Seg(A, T, index, rect) || Seg(T, B, index, rect) || Seg(A, B, index, rect);
    default: return false;
  }
}

bool LabelTouch(uint16_t index, const View* view, const float* rect) {
  const ObjectRecord& r = Rec(index);
  if (PointInBox(r.Text.OriginX, r.Text.OriginY, rect, 0)) return true;
  float box[4];
  MeasureLabel(CanvasFeedbackDc(), view, index, box, 0, 1);
  P c;
  // A small rectangle wholly inside the label crosses none of its edges, so its centre is taken
  // into the label's frame and checked against the measured box before the edges are tried.
  PointToObjectFrame(index, (rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2, &c.X, &c.Y);
  if (PointInBox(c.X, c.Y, box, 0)) return true;
  const float x0 = box[0], y0 = box[1], x1 = box[2], y1 = box[3];
  return Seg({x0, y0}, {x1, y0}, index, rect) || Seg({x1, y1}, {x1, y0}, index, rect) ||
         Seg({x1, y1}, {x0, y1}, index, rect) || Seg({x0, y0}, {x0, y1}, index, rect);
}

bool ArcTouch(uint16_t index, const float* rect) {
  const ObjectRecord& r = Rec(index);
  const CircleBody& c = r.Circle;
  if (PointInBox(c.OriginX, c.OriginY, rect, 0)) return true;
  float a = AngleFromUnits(c.StartAngle), b = AngleFromUnits(c.EndAngle);
  // After these steps a is not below b, so a - b is the sweep from the end angle back to the
  // start. Equal angles mean a full circle. Direction 1 takes the other way round: start 90 and
  // end 0 degrees give a sweep of 90, or -270 with Direction 1.
  if (a < 0) a += FullTurn;
  if (b < 0) b += FullTurn;
  if (a < b) a += FullTurn;
  float sweep = a == b ? FullTurn : a - b;
  if (a != b && c.Direction == 1) sweep -= FullTurn;
  // Sixty steps to the full turn, so a quarter turn gets 15; very short arcs still get two.
  const int n = std::max(2, (int)(std::fabs(sweep) * 60 / FullTurn));
  const float radius = c.Radius;
  const bool arrow = r.Type == ObjArcArrow;
  const float head = arrow ? r.ArcArrow.HeadLength : 0;
  // The walk begins at the end angle because an arc arrow's tip sits there; the head's base can
  // then be found along the way.
  P prev = {radius * std::cos(b), radius * std::sin(b)};
  const P tip = prev;
  bool based = false;
  P base = tip;
  for (int i = 1; i <= n; ++i) {
    const float t = b + i * sweep / n;
    const P q = {radius * std::cos(t), radius * std::sin(t)};
    if (Seg(prev, q, index, rect)) return true;
    // The head's base is the first sampled point farther from the tip than the head length,
    // measured straight. If the arc never gets that far away, no head is tested.
    if (arrow && !based && std::hypot(q.X - tip.X, q.Y - tip.Y) > head) {
      based = true;
      base = q;
    }
    prev = q;
  }
  if (!arrow || !based || (base.X == tip.X && base.Y == tip.Y)) return false;
  const ArcArrowBody& aa = r.ArcArrow;
  const float d = std::hypot(tip.X - base.X, tip.Y - base.Y);
  const P u = {(tip.X - base.X) / d, (tip.Y - base.Y) / d};
  const uint8_t style = ArcArrowHeadStyle(r);
  const float* m = r.Matrix;
  // The base goes from the arc's frame to world coordinates through the matrix and the origin.
  const P world = {m[0] * base.X + m[2] * base.Y + c.OriginX, m[1] * base.X + m[3] * base.Y + c.OriginY};
  const uint16_t slot = ArrowHeadScratch(r, world.X, world.Y, u.X, u.Y, style, aa.HeadWidth, aa.HeadLength, aa.DashWord);
  if (!slot) return false;
  // ArrowTouch puts the tip at x = Length, so the length must be the distance from base to tip for
  // the head to end on the arc's end.
  RecWrite(slot).Arrow.Length = d;
  return ArrowTouch(slot, rect, true);
}

bool BezierTouch(uint16_t index, const float* rect) {
  const ObjectRecord& r = Rec(index);
  const float* x = r.Bezier.PointX;
  const float* y = r.Bezier.PointY;
  // From point 2 to point 1 with control points 4 and 3.
  const P p0 = {x[1], y[1]}, p1 = {x[3], y[3]}, p2 = {x[2], y[2]}, p3 = {x[0], y[0]};
  auto at = [&](float t) {
    const float s = 1 - t;
    const float b0 = s * s * s, b1 = 3 * s * s * t, b2 = 3 * s * t * t, b3 = t * t * t;
    return P{b0 * p0.X + b1 * p1.X + b2 * p2.X + b3 * p3.X, b0 * p0.Y + b1 * p1.Y + b2 * p2.Y + b3 * p3.Y};
  };
  const bool arrow = r.Type == ObjBezierArrow;
  const float head = arrow ? ArrowHeadLength(r.BezierArrow.ArrowHeadWord) : 0;
  P prev = at(0);
  bool based = false;
  P base = p0;
  float t = 0.01f;
  // Adding 0.01 a hundred times in float may overshoot 1 slightly; the limit of 1.001 still admits
  // that last step, and the guard bounds the loop.
  for (int guard = 0; t <= 1.001f && guard < 200; ++guard, t += 0.01f) {
    const P q = at(t);
    if (Seg(prev, q, 0, rect)) return true;
    if (arrow && !based && std::hypot(q.X - p0.X, q.Y - p0.Y) > head) {
      based = true;
      base = q;
    }
    prev = q;
  }
  // Closes whatever gap rounding of t left before the curve's end point.
  if (Seg(prev, p3, 0, rect)) return true;
  if (!arrow || !based || (base.X == p0.X && base.Y == p0.Y)) return false;
  const uint32_t word = r.BezierArrow.ArrowHeadWord;
  const float d = std::hypot(p0.X - base.X, p0.Y - base.Y);
  const P u = {(p0.X - base.X) / d, (p0.Y - base.Y) / d};
  const uint16_t slot = ArrowHeadScratch(r, base.X, base.Y, u.X, u.Y, (uint8_t)ArrowHeadType(word),
                                         ArrowHeadWidth(word), head, r.BezierArrow.DashWord);
  if (!slot) return false;
  float lx, ly;
  // The arrow tip is the curve's start p0. Its x in the scratch arrow's frame is the length that
  // puts the head there; ly is not needed.
  PointToObjectFrame(slot, p0.X, p0.Y, &lx, &ly);
  RecWrite(slot).Arrow.Length = lx;
  return ArrowTouch(slot, rect, true);
}

}  // namespace

uint16_t BondTouchTest(uint16_t index, const View* view, const float* rect) {
  const BondBody& b = Rec(index).Bond;
  // Ends that name no atom record (a damaged file) touch nothing rather than read beyond the buffer.
  if (!InRecords(b.Atom1) || Rec(b.Atom1).Type != ObjAtom) return 0;
  // A bond may have no second atom (Atom2 0); only a nonzero index must name an atom record.
  if (b.Atom2 != 0 && (!InRecords(b.Atom2) || Rec(b.Atom2).Type != ObjAtom)) return 0;
  PointMm sm, em;
  BondEndsUpdate(CanvasFeedbackDc(), view, index, 0, 0, &sm, &em);
  const P S = {sm.X, sm.Y}, E = {em.X, em.Y};
  if (b.Atom2 != 0) {
    const ObjectRecord& a1 = Rec(b.Atom1);
    const ObjectRecord& a2 = Rec(b.Atom2);
    // Label clipping can push the ends past each other: atoms at x 0 and 5 with clipped ends at 3
    // and 2 give 5 * -1, below zero. Such a bond counts as touched when both atom points lie in
    // the rectangle. Only x is compared, so a vertical bond goes straight on to the line tests.
    if ((a2.Atom.OriginX - a1.Atom.OriginX) * (E.X - S.X) < 0 && PointInBox(a1.Atom.OriginX, a1.Atom.OriginY, rect, 0) &&
        PointInBox(a2.Atom.OriginX, a2.Atom.OriginY, rect, 0))
      return 1;
  }
  const P d = {E.X - S.X, E.Y - S.Y};
  // The lower bound keeps the division for k defined when both ends coincide.
  const float len = std::max(std::sqrt(d.X * d.X + d.Y * d.Y), 0.000001f);
  const float w = b.BondWidth1, k = w / len;
  // p is perpendicular to the bond with length BondWidth1, and h is half of it. From (0, 0) to
  // (10, 0) with width 2, h is (0, 1), so a double bond's lines run at y = 1 and y = -1.
  const P p = {k * -d.Y, k * d.X}, h = {p.X / 2, p.Y / 2};
  auto seg = [&](P a, P c) { return Seg(a, c, 0, rect); };
  auto inner = [&]() {
    // The inner line lies between S-E and its parallel at distance w: a rectangle away from
    // that band cannot touch it, and the neighbour bonds need not be looked at.
    const float bx0 = std::min({S.X, E.X, S.X + p.X, E.X + p.X}), bx1 = std::max({S.X, E.X, S.X + p.X, E.X + p.X});
    const float by0 = std::min({S.Y, E.Y, S.Y + p.Y, E.Y + p.Y}), by1 = std::max({S.Y, E.Y, S.Y + p.Y, E.Y + p.Y});
    if (bx1 < rect[0] || bx0 > rect[2] || by1 < rect[1] || by0 > rect[3]) return false;
    SegmentMm line;
    if (!BondInnerLine(index, sm, em, &line)) return false;
    return seg({line.X1, line.Y1}, {line.X2, line.Y2});
  };
  switch (b.BondType) {
    case BondSingle: case BondBroken: case BondInvisible: return seg(S, E);
    case BondDouble: return seg(Add(S, h), Add(E, h)) || seg(Add(S, h, -1), Add(E, h, -1));
    case BondTriple: return seg(S, E) || seg(Add(S, h), Add(E, h)) || seg(Add(S, h, -1), Add(E, h, -1));
    case BondThick:
      return seg(Add(S, h), Add(S, h, -1)) || seg(Add(S, h), Add(E, h)) || seg(Add(E, h, -1), Add(E, h)) ||
             seg(Add(E, h, -1), Add(S, h, -1));
    // The wedge is a triangle with its point at S and its full width at E.
    case BondWedge: return seg(S, Add(E, h, -1)) || seg(S, Add(E, h)) || seg(Add(E, h, -1), Add(E, h));
    case BondHashedWedge:
    case BondThickHashed: {
      int n = BondStepCount(len, b.BondWidth2, 0);
      // An odd n gives an even number of strokes, as both ends are included: 4 becomes 5, with
      // strokes at 0, 0.2 and so on to 1. It also turns 0 into 1, which the division by n needs.
      if (n % 2 == 0) ++n;
      const bool wedge = b.BondType == BondHashedWedge;
      for (int i = 0; i <= n; ++i) {
        const float f = (float)i / n;
        const P m = Add(S, d, f);
        // In a hashed wedge the strokes grow from nothing at S to full width at E; the thick
        // hashed bond keeps full width throughout.
        const float g = wedge ? f : 1.0f;
        if (seg(Add(m, h, g), Add(m, h, -g))) return 1;
      }
      return 0;
    }
    case BondZigzag:
    case BondWavy: {
      const int n = BondStepCount(len, b.BondWidth2, 2);
      P prev = S;
      for (int i = 1; i <= n; ++i) {
        // Corners sit at the middle of each step, on alternating sides: n = 4 puts them at 0.125,
        // 0.375, 0.625 and 0.875 of the length. The path starts and ends on the axis, hence the
        // closing segment to E.
        const P q = Add(Add(S, d, (i - 0.5f) / n), h, i % 2 ? 1.0f : -1.0f);
        if (seg(prev, q)) return 1;
        prev = q;
      }
      return seg(prev, E);
    }
    case BondAsymDouble: case BondAromatic: return seg(S, E) || inner();
    // These two types test the inner line alone, without the S-E line of their counterparts above.
    case BondDragAsymDouble: case BondDragAromatic: return inner();
    default: return 0;
  }
}

uint16_t TestElement(uint16_t index, const View* view, const float* rect, int32_t) {
  // The slot after the last record holds the object under construction, which the idle step
  // also asks about.
  if (index == 0 || index > ObjectBuffer.Count + 1 || index >= ObjBufCapacity()) return 0;
  const ObjectRecord& r = Rec(index);
  if (!IsLive(r)) return 0;
  switch (r.Type) {
    case ObjLine: return Seg({0, 0}, {r.Line.Length, 0}, index, rect);
    case ObjFrame: {
      const float W = r.Frame.FrameWidth, H = r.Frame.FrameHeight;
      return Seg({W, H}, {0, H}, index, rect) || Seg({0, H}, {0, 0}, index, rect) ||
             Seg({0, 0}, {W, 0}, index, rect) || Seg({W, 0}, {W, H}, index, rect);
    }
    case ObjArrow: return ArrowTouch(index, rect, false);
    case ObjText: case ObjAtom: return LabelTouch(index, view, rect);
    case ObjCircle: case ObjArcArrow: case ObjAromaticCircle: return ArcTouch(index, rect);
    case ObjBezier: case ObjBezierArrow: return BezierTouch(index, rect);
    case ObjAnchor: return PointInBox(r.Anchor.OriginX, r.Anchor.OriginY, rect, 0);
    case ObjBond: return BondTouchTest(index, view, rect);
    default: return 0;
  }
}
