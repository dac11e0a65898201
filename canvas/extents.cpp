// Drawing extents.
#include "canvas/extents.h"
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include "model/canvas_geometry.h"
#include "canvas/canvas_context.h"
#include "core/app_state.h"
#include "core/cursors.h"
#include "model/atom_bond_index.h"
#include "model/geometry.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/bond_draw.h"
#include "render/bond_junctions.h"
#include "render/labels.h"
#include "render/primitives.h"
#include "render/view.h"

// Finds the bounding box of the drawing in world millimetres. ExtentsCompute resets
// DrawingExtents, walks the records that pass its filters and sends each type to its own helper;
// the helpers turn local points into world points and end in AddWorld, which widens the box.
// Square line ends also go through ExtentsAddCorner for their mitres. Entries 0 to 3 are x min, y
// min, x max and y max, and 4 and 5 the z range of the atoms. The array is shared and the next
// computation overwrites it, so a caller that needs the values later must copy them.
float DrawingExtents[6];

namespace {

// The minima start at this value and the maxima at its negative, so the first point added replaces
// all four sides. An untouched z minimum also shows that no atom gave a z.
constexpr float StartValue = 99999.0f;

struct P {
  float X, Y;
};

bool Finite(float v) { return std::isfinite(v); }

// Widens the box by half the line width around the point: x = 10 with width 0.4 covers 9.8 to
// 10.2. A point that is not finite is dropped, so one damaged record cannot spoil the whole box,
// and a width that is not finite counts as 0.
void AddWorld(P p, float width) {
  if (!Finite(p.X) || !Finite(p.Y)) return;
  const float h = Finite(width) ? std::fabs(width) / 2 : 0;
  float* e = DrawingExtents;
  if (p.X - h < e[0]) e[0] = p.X - h;
  if (p.Y - h < e[1]) e[1] = p.Y - h;
  if (p.X + h > e[2]) e[2] = p.X + h;
  if (p.Y + h > e[3]) e[3] = p.Y + h;
}

// The matrix holds the local x axis in entries 0 and 1 and the local y axis in 2 and 3. The origin
// is read through the line body for other types too, so this relies on their origins lying at the
// same place in the record.
P ToWorld(uint16_t index, P local) {
  const ObjectRecord& r = Rec(index);
  const float* m = r.Matrix;
  return {m[0] * local.X + m[2] * local.Y + r.Line.OriginX, m[1] * local.X + m[3] * local.Y + r.Line.OriginY};
}

// The width is applied after the transformation, so a scaled matrix moves the points but does not
// thicken the line.
void AddLocal(uint16_t index, std::initializer_list<P> points, float width) {
  for (P p : points) AddWorld(ToWorld(index, p), width);
}

void Corner(uint16_t index, P a, P b, P c, float limit) {
  const float pa[2] = {a.X, a.Y}, pb[2] = {b.X, b.Y}, pc[2] = {c.X, c.Y};
  ExtentsAddCorner(index, pa, pb, pc, 1, limit);
}

// The straight arrow of record index: shaft (unless head_only) and head by style, local points
// widened by w; with square ends the head's corners are mitred at 4 half widths.
void ArrowAdd(uint16_t index, float w, bool square, bool head_only) {
  const ObjectRecord& r = Rec(index);
  const ArrowBody& a = r.Arrow;
  const float L = a.Length, hl = a.HeadLength, hw = a.HeadWidth, sw = a.ShaftWidth;
  if (L == 0) return;
  const int style = a.HeadStyle;
  if (!head_only) {
    // The shaft ends where the head style takes over. With length 20 and head length 4 it ends at
    // 20 for styles 0, 3 and 6, at 18 for 1, 4 and 7, at 17.6 for 2, 5 and 8, and at 16 for 14.
    switch (style) {
      case 0: case 3: case 6: AddLocal(index, {{0, 0}, {L, 0}}, w); break;
      case 1: case 4: case 7: AddLocal(index, {{0, 0}, {L - hl / 2, 0}}, w); break;
      case 2: case 5: case 8: AddLocal(index, {{0, 0}, {L - 0.6f * hl, 0}}, w); break;
      case 9: AddLocal(index, {{L, sw / 2}, {0, sw / 2}, {0, -sw / 2}, {L, -sw / 2}}, w); break;
      case 10: {
        // The two shaft lines stop short of the tip in the ratio of shaft to head width: length
        // 20, head length 4 and widths 1 and 4 give 19. A head width of 0 keeps the full length
        // and avoids the division.
        const float x = hw != 0 ? L - hl * sw / hw : L;
        AddLocal(index, {{0, sw / 2}, {x, sw / 2}, {0, -sw / 2}, {x, -sw / 2}}, w);
        break;
      }
      case 11: case 12: case 13:
        AddLocal(index, {{0, sw / 2}, {L - hl, sw / 2}, {L - hl, -sw / 2}, {0, -sw / 2}}, w);
        break;
      case 14: AddLocal(index, {{0, 0}, {L - hl, 0}}, w); break;
      default: break;
    }
  }
  // For styles 10 to 13 the head width is counted on top of the shaft width: 3 and 1 give a half
  // width of 2, where the other styles would get 1.5.
  const float half = (style >= 10 && style <= 13) ? (hw + sw) / 2 : hw / 2;
  P h0 = {L - hl, half}, h1 = {L, 0}, h2 = {L - hl, -half};
  switch (style) {
    case 0: case 10: case 11:
      AddLocal(index, {h0, h1, h2}, w);
      if (square) Corner(index, h2, h1, h0, 4.0f);
      break;
    case 12:
      AddLocal(index, {h0, h1, h2}, w);
      if (square) {
        // This style is one closed outline of shaft and head, so all seven of its corners can
        // carry a mitre. The middle point of each call is the corner, the outer two its
        // neighbours.
        const P a1 = {0, sw / 2}, b1 = {L - hl, sw / 2}, a2 = {0, -sw / 2}, b2 = {L - hl, -sw / 2};
        Corner(index, h2, h1, h0, 4.0f);
        Corner(index, a1, b1, h0, 4.0f);
        Corner(index, h1, h0, b1, 4.0f);
        Corner(index, b2, h2, h1, 4.0f);
        Corner(index, h2, b2, a2, 4.0f);
        Corner(index, a1, a2, b2, 4.0f);
        Corner(index, b1, a1, a2, 4.0f);
      }
      break;
    case 14:
      AddLocal(index, {h0, h1, h2}, w);
      if (square) {
        Corner(index, h2, h1, h0, 4.0f);
        Corner(index, h1, h0, h2, 4.0f);
        Corner(index, h0, h2, h1, 4.0f);
      }
      break;
    case 3:
      AddLocal(index, {h1, h2}, w);
      if (square) Corner(index, h2, h1, {0, 0}, 4.0f);
      break;
    case 6:
      AddLocal(index, {h0, h1}, w);
      if (square) Corner(index, {0, 0}, h1, h0, 4.0f);
      break;
    case 1: case 13: AddLocal(index, {h0, h1, h2}, w); break;
    case 2: AddLocal(index, {h0, h1, h2, {L - 0.6f * hl, 0}}, w); break;
    case 4: case 5: case 7: case 8: {
      // One barb: the tip moves sideways by half the line width.
      const float* m = r.Matrix;
      const P x = {m[0] * L, m[1] * L};
      const P t = {a.OriginX + x.X, a.OriginY + x.Y};
      // The small addend keeps the division defined when the matrix shrinks the arrow to nothing.
      const float unit = std::sqrt(x.X * x.X + x.Y * x.Y + 0.000001f);
      const float sign = style >= 7 ? 1.0f : -1.0f;
      const P q = {t.X + sign * (w / 2) * x.Y / unit, t.Y - sign * (w / 2) * x.X / unit};
      P ql;
      PointToObjectFrame(index, q.X, q.Y, &ql.X, &ql.Y);
      if (style == 5) h0.X = L - 0.6f * hl;
      if (style == 8) h2.X = L - 0.6f * hl;
      P& moved = style <= 5 ? h0 : h2;
      // The side without a barb is laid level with the shifted tip. For an unrotated, unscaled
      // style 4 arrow with length 20, head length 4 and line width 0.4, the tip goes to (20, 0.2)
      // and h0 to (16, 0.2), while h2 remains the barb.
      moved = {moved.X + (ql.X - L), ql.Y};
      h1 = ql;
      AddLocal(index, {h0, h1, h2}, w);
      break;
    }
    case 9: {
      // Style 9 has half a head at each end on opposite sides: b1 lies behind the start of the
      // upper line, b2 behind the end of the lower one.
      const P a1 = {0, sw / 2}, b1 = {hl, (sw + hw) / 2}, a2 = {L, -sw / 2}, b2 = {L - hl, -(sw + hw) / 2};
      AddLocal(index, {a1, b1, a2, b2}, w);
      if (square) {
        Corner(index, b1, a1, {L, sw / 2}, 4.0f);
        Corner(index, b2, a2, {0, -sw / 2}, 4.0f);
      }
      break;
    }
    default: break;
  }
}

// The head of a curved arrow: the scratch arrow from base (world) towards the start, v the local
// vector from base to start.
uint16_t HeadArrow(const ObjectRecord& owner, P base, P v, uint8_t style, float head_width, float head_length,
                   uint16_t dash) {
  // Only the direction of v is used here; the callers set the scratch arrow's length afterwards so
  // that its tip falls on the curve's start.
  const float angle = (float)SafeAtan2(v.Y, v.X);
  return ArrowHeadScratch(owner, base.X, base.Y, std::cos(angle), std::sin(angle), style, head_width, head_length,
                          dash);
}

void ArcAdd(uint16_t index, float w, bool square) {
  const ObjectRecord& r = Rec(index);
  const CircleBody& c = r.Circle;
  if (c.Step < 2) return;
  // Both angles are made non-negative and a1 is lifted above a2, so the sweep from the end angle
  // to the start angle is positive. Equal angles mean a full circle. Start 30 and end 90 degrees
  // give 390 - 90 = 300, which direction 1 turns into -60, the short way round.
  float a1 = AngleFromUnits(c.StartAngle), a2 = AngleFromUnits(c.EndAngle);
  if (a1 < 0) a1 += FullTurn;
  if (a2 < 0) a2 += FullTurn;
  if (a1 < a2) a1 += FullTurn;
  const bool full = a1 == a2;
  float sweep = full ? FullTurn : a1 - a2;
  if (!full && c.Direction == 1) sweep -= FullTurn;
  // About 24 steps make a full turn, with at least 2 before the parity step. A quarter arc gets 6,
  // raised to 7.
  int n = std::max(2, (int)(std::fabs(sweep) * 24 / FullTurn));
  if ((n % 2 != 0) == full) ++n;   // even for a full circle, odd for an arc
  const bool arrow = r.Type == ObjArcArrow;
  float threshold = 0;
  // The head's base must lie farther from the arc's first point than this: head length 5 gives 3
  // when the type leaves remainder 1 on division by 3, otherwise 1.8.
  if (arrow) threshold = r.ArcArrow.HeadLength * (r.ArcArrow.HeadType % 3 == 1 ? 0.6f : 0.36f);
  P start = {}, base = {};
  bool based = false;
  for (int k = 0; k <= n; ++k) {
    const float t = a2 + k * sweep / n;
    const P p = {c.Radius * std::cos(t), c.Radius * std::sin(t)};
    AddLocal(index, {p}, w);
    if (k == 0) start = p;
    // The first sample beyond the threshold becomes the base, so the head follows the chord of the
    // curve there and not the tangent at the tip.
    if (arrow && k > 0 && !based && std::hypot(p.X - start.X, p.Y - start.Y) > threshold) {
      based = true;
      base = p;
    }
  }
  // An arc too short to reach the threshold gets no head in the extents.
  if (!arrow || !based || (base.X == start.X && base.Y == start.Y)) return;
  const ArcArrowBody& aa = r.ArcArrow;
  const uint8_t style = ArcArrowHeadStyle(r);
  const uint16_t slot = HeadArrow(r, ToWorld(index, base), {start.X - base.X, start.Y - base.Y}, style,
                                  aa.HeadWidth, aa.HeadLength, aa.DashWord);
  if (!slot) return;
  RecWrite(slot).Arrow.Length = std::hypot(start.X - base.X, start.Y - base.Y);
  ArrowAdd(slot, w, square, true);
}

void BezierAdd(uint16_t index, float w, bool square) {
  const ObjectRecord& r = Rec(index);
  const float* x = r.Bezier.PointX;
  const float* y = r.Bezier.PointY;
  // The stored order differs from the drawing order: entries 1 and 0 are the end points, 3 and 2
  // the control points. The curve, and with it the arrow head, starts at entry 1.
  const P p0 = {x[1], y[1]}, p1 = {x[3], y[3]}, p2 = {x[2], y[2]}, p3 = {x[0], y[0]};
  const bool arrow = r.Type == ObjBezierArrow;
  float threshold = 0, hl = 0;
  uint32_t word = 0;
  if (arrow) {
    word = r.BezierArrow.ArrowHeadWord;
    hl = ArrowHeadLength(word);
    const float m0 = r.Matrix[0], m1 = r.Matrix[1];
    // The head length is scaled by the length of the matrix's x axis, because the curve points are
    // already in world coordinates. At scale 1 a length of 5 gives 3, or 1.8 after the second
    // factor.
    threshold = 0.6f * std::sqrt((hl * m0) * (hl * m0) + (hl * m1) * (hl * m1) + 0.000001f);
    if (ArrowHeadType(word) % 3 != 1) threshold *= 0.6f;
  }
  P base = {};
  bool based = false;
  int k = 0;
  for (float t = 0; t <= 1.0f && k < 200; t += 0.01f, ++k) {
    const float s = 1 - t;
    const float b0 = s * s * s, b1 = 3 * s * s * t, b2 = 3 * s * t * t, b3 = t * t * t;
    const P p = {b0 * p0.X + b1 * p1.X + b2 * p2.X + b3 * p3.X, b0 * p0.Y + b1 * p1.Y + b2 * p2.Y + b3 * p3.Y};
    // Bezier points are stored in world coordinates, so they skip ToWorld.
    AddWorld(p, w);
    if (arrow && k > 0 && !based && std::hypot(p.X - p0.X, p.Y - p0.Y) > threshold) {
      based = true;
      base = p;
    }
  }
  if (!arrow || !based || (base.X == p0.X && base.Y == p0.Y)) return;
  const uint16_t slot = HeadArrow(r, base, {p0.X - base.X, p0.Y - base.Y}, (uint8_t)ArrowHeadType(word),
                                  ArrowHeadWidth(word), hl, r.BezierArrow.DashWord);
  if (!slot) return;
  float lx, ly;
  // Measuring the start point in the scratch arrow's own frame gives the length at which its tip
  // lands there, whatever scale its matrix has.
  PointToObjectFrame(slot, p0.X, p0.Y, &lx, &ly);
  RecWrite(slot).Arrow.Length = lx;
  ArrowAdd(slot, w, square, true);
}

// Rejects 0, indexes past the end and records of another type, so that an atom body is read only
// from an atom.
bool AtomRecord(int i) { return i > 0 && i <= ObjectBuffer.Count && Rec(i).Type == ObjAtom; }

void BondAdd(uint16_t index, float w, bool square, bool print) {
  const ObjectRecord& r = Rec(index);
  const BondBody& b = r.Bond;
  if (!AtomRecord(b.Atom1) || (b.Atom2 != 0 && !AtomRecord(b.Atom2))) return;
  const ObjectRecord& a1 = Rec(b.Atom1);
  const P S = {a1.Atom.OriginX + b.StartX, a1.Atom.OriginY + b.StartY};
  P E = {b.EndX, b.EndY};
  // With a second atom the stored end is an offset from it; without one, as in a bond whose end is
  // free, it is a world position.
  if (b.Atom2) E = {Rec(b.Atom2).Atom.OriginX + b.EndX, Rec(b.Atom2).Atom.OriginY + b.EndY};
  const P d = {E.X - S.X, E.Y - S.Y};
  float len = std::sqrt(d.X * d.X + d.Y * d.Y);
  // A floor for the length, because the normals below divide by it.
  if (len <= 0.000001f) len = 0.000001f;
  auto n = [&](float f) { return P{-d.Y * f / (2 * len), d.X * f / (2 * len)}; };
  auto plus = [](P a, P b, float s = 1.0f) { return P{a.X + s * b.X, a.Y + s * b.Y}; };
  const float p1 = b.BondWidth1, p2 = b.BondWidth2;
  const int kind = b.BondType;
  bool outlined = false;
  // For print the junction code supplies the real outline where wide bonds meet. Kinds 5 and 6
  // take it with either pen, the kinds drawn as lines only with square ends. Its points already
  // lie on the edge and are added with width 0.
  if (print && (((kind == 0 || kind == 3 || kind == 4 || kind == 11) && square) || kind == 5 || kind == 6)) {
    PointMm pts[6];
    int count = 0;
    BondJunctionCompute(index, pts, square ? PenKindQuad : PenKindPen, &count);
    for (int k = 0; k < count && k < 6; ++k) AddWorld({pts[k].X, pts[k].Y}, 0);
    outlined = true;
  }
  const P n1 = n(p1);
  switch (kind) {
    case 0: case 1: case 3: case 11: case 12: case 13: case 14:
      if (!outlined) AddWorld(S, w), AddWorld(E, w);
      break;
    case 2:
      for (P p : {plus(S, n1), plus(E, n1), plus(S, n1, -1), plus(E, n1, -1)}) AddWorld(p, w);
      break;
    case 4:
      if (!outlined) AddWorld(S, w), AddWorld(E, w);
      // The side lines are added even when an outline was taken, since that replaces only the
      // centre line here.
      for (P p : {plus(S, n1), plus(E, n1), plus(S, n1, -1), plus(E, n1, -1)}) AddWorld(p, w);
      break;
    case 5: case 8:
      if (!outlined)
        for (P p : {plus(S, n1), plus(S, n1, -1), plus(E, n1, -1), plus(E, n1)}) AddWorld(p, w);
      break;
    case 6: case 7:
      if (outlined) break;
      if (square) {
        AddWorld(plus(S, n(w)), w);
        AddWorld(plus(S, n(w), -1), w);
      } else {
        AddWorld(S, w);
      }
      AddWorld(plus(E, n1, -1), w);
      AddWorld(plus(E, n1), w);
      break;
    case 9: case 10: {
      // The renderer's count, so that a wave length of 0 ends as the drawn zigzag does.
      const int m = BondStepCount(len, p2, 2);
      AddWorld(S, w);
      // The half step puts each peak in the middle of its step: 4 steps give peaks at 0.125,
      // 0.375, 0.625 and 0.875 of the length. A count of 0 leaves just the two ends.
      for (int j = 1; j <= m; ++j) AddWorld(plus(plus(S, d, (j - 0.5f) / m), n1), w);
      AddWorld(E, w);
      break;
    }
    default: break;
  }
}

}  // namespace

// Widens the box as it stands without resetting it, so the points add to an earlier computation.
// Points are x, y pairs.
void ExtentsAddPoints(const float* points, int32_t count, uint16_t index, uint16_t local, float width) {
  for (int32_t i = 0; i < count; ++i) {
    P p = {points[2 * i], points[2 * i + 1]};
    if (local) p = ToWorld(index, p);
    AddWorld(p, width);
  }
}

// Adds the outline of the corner at b between the legs to a and c, as a mitre or, beyond limit
// half widths, cut off.
void ExtentsAddCorner(uint16_t index, const float* a, const float* b, const float* c, uint16_t local, float limit) {
  P A = {a[0], a[1]}, B = {b[0], b[1]}, C = {c[0], c[1]};
  if (local) A = ToWorld(index, A), B = ToWorld(index, B), C = ToWorld(index, C);
  // The low 15 bits are the line width in hundredths of a millimetre, so 0.005 gives half of it:
  // 40 becomes 0.2.
  float h = (Rec(index).WidthWord & 0x7FFF) * 0.005f;
  // A factor of 0 or less (a damaged settings file) leaves the width as stored.
  if (!PrintParameters.ScaleLineWidths && PrintParameters.Faktor > 0) h /= PrintParameters.Faktor;
  const P u = {B.X - A.X, B.Y - A.Y}, v = {B.X - C.X, B.Y - C.Y};
  const float lu = std::sqrt(u.X * u.X + u.Y * u.Y), lv = std::sqrt(v.X * v.X + v.Y * v.Y);
  // Written as a negated comparison so that a NaN length is refused along with a leg of no length,
  // which has no direction.
  if (!(lu >= 0.000001f) || !(lv >= 0.000001f)) return;
  P p2, p4, m;
  SegmentMm first, second;
  bool met = false;
  // Shifts both legs by h to the same side and lets them meet. A meeting point nearer to A than
  // the leg is long lies inside the bend, so h changes sign for a second try. For A (0, 0), B (10,
  // 0), C (10, 10) and h = 0.2 they meet at (10.2, -0.2), which is already outside.
  for (int side = 0; side < 2; ++side) {
    const P o1 = {h * u.Y / lu, -h * u.X / lu}, o2 = {-h * v.Y / lv, h * v.X / lv};
    first = {A.X + o1.X, A.Y + o1.Y, B.X + o1.X, B.Y + o1.Y};
    second = {C.X + o2.X, C.Y + o2.Y, B.X + o2.X, B.Y + o2.Y};
    p2 = {first.X2, first.Y2};
    p4 = {second.X2, second.Y2};
    PointMm at;
    met = LineIntersectAhead(first, second, &at) != 0;
    m = {at.X, at.Y};
    if (!met || side == 1 || std::hypot(m.X - A.X, m.Y - A.Y) >= lu) break;
    h = -h;   // that was the inner side
  }
  // The search may leave h negative, but from here on it serves as a width and a distance.
  h = std::fabs(h);
  AddWorld(p2, h);
  AddWorld(B, h);
  AddWorld(p4, h);
  if (!met) return;   // straight on: the two offset ends are the outline
  const float D = std::hypot(m.X - B.X, m.Y - B.Y);
  // The mitre reaches h divided by the sine of half the corner angle. At a right angle that is
  // 1.41 h, within both limits in use; limit 4 starts cutting below about 29 degrees and limit 2
  // below 60.
  if (h * limit > D) {
    AddWorld(m, h);
    return;
  }
  // The cut runs square to the line from B to the mitre's tip, at limit times h from B: 0.8 for h
  // = 0.2 and limit 4. Its crossings with the two shifted legs are the corners of the cut end.
  const float f = h * limit / D;
  const P e = {B.X + (m.X - B.X) * f, B.Y + (m.Y - B.Y) * f};
  const SegmentMm cut = {e.X, e.Y, e.X - (m.Y - B.Y), e.Y + (m.X - B.X)};
  PointMm q;
  if (LineIntersectAhead(cut, second, &q)) AddWorld({q.X, q.Y}, h);
  if (LineIntersectAhead(cut, first, &q)) AddWorld({q.X, q.Y}, h);
}

void ExtentsCompute(uint16_t selected_only, uint16_t active_only, uint16_t label_allowance,
                    const PrintParameterSet* print, uint16_t first) {
  float* e = DrawingExtents;
  const int count = ObjectBuffer.Count;
  // An empty drawing gets a tiny box at the origin, without the margin, so that its width and
  // height are still above 0.
  if (count == 0 || !ObjectBuffer.Records) {
    e[0] = e[1] = e[4] = e[5] = 0;
    e[2] = e[3] = 0.000001f;
    return;
  }
  e[0] = e[1] = e[4] = StartValue;
  e[2] = e[3] = e[5] = -StartValue;
  if (first == 0) first = 1;
  // The outlines of wide bonds look at the bonds meeting theirs; nothing here changes a bond.
  AtomBondIndexScope bonds;
  HCURSOR previous = nullptr;
  const bool wait = count - first + 1 > 200;
  if (wait) previous = CursorSwitch(WaitCursor);
  if (BetaTestMode) BusyLetterShow(3);
  for (int i = first; i <= count; ++i) {
    const ObjectRecord& r = Rec(i);
    if (!IsLive(r)) continue;
    if (selected_only && !(r.ObjectFlags & FlagSelected)) continue;
    if (active_only && !(r.ObjectFlags & FlagActive)) continue;
    // Without a print set the width stays 0 and the box follows the bare geometry, with no mitres.
    float w = 0;
    bool square = false;
    if (print) {
      // The top bit of the word marks square ends, the rest is the width in hundredths: 0x8028
      // means 0.40 mm and square, or 0.20 mm when widths are scaled by a factor of 0.5.
      w = (r.WidthWord & 0x7FFF) / 100.0f;
      if (print->ScaleLineWidths) w *= print->Faktor;
      square = (r.WidthWord & 0x8000) != 0;
    }
    const uint16_t index = (uint16_t)i;
    switch (r.Type) {
      case ObjLine: AddLocal(index, {{0, 0}, {r.Line.Length, 0}}, w); break;
      case ObjFrame: {
        const float W = r.Frame.FrameWidth, H = r.Frame.FrameHeight;
        if (!square) {
          AddLocal(index, {{0, 0}, {W, 0}, {0, H}, {W, H}}, w);
          break;
        }
        // Mitres need the corners in walking order around the frame, unlike the plain case above,
        // where any order gives the same box.
        const P c[4] = {ToWorld(index, {0, 0}), ToWorld(index, {W, 0}), ToWorld(index, {W, H}), ToWorld(index, {0, H})};
        for (int k = 0; k < 4; ++k) {
          const float a[2] = {c[k].X, c[k].Y}, b[2] = {c[(k + 1) % 4].X, c[(k + 1) % 4].Y},
                      d[2] = {c[(k + 2) % 4].X, c[(k + 2) % 4].Y};
          ExtentsAddCorner(index, a, b, d, 0, 2.0f);
        }
        break;
      }
      case ObjArrow: ArrowAdd(index, w, square, false); break;
      case ObjText:
      case ObjAtom: {
        float box[4];
        MeasureLabel(CanvasFeedbackDc(), &CanvasView, index, box, 0, label_allowance);
        // The allowance raises the label's upper y bound by about a third of its height: a box 3
        // mm high becomes 3.99 mm.
        if (label_allowance) box[3] += 0.33f * (box[3] - box[1]);
        // An atom without a label draws no line, so it counts as its bare box.
        const float lw = RecLabel(r)[0] ? w : 0;
        AddLocal(index, {{box[0], box[1]}, {box[2], box[1]}, {box[0], box[3]}, {box[2], box[3]}}, lw);
        if (r.Type == ObjAtom && Finite(r.Atom.Z)) {
          e[4] = std::min(e[4], r.Atom.Z);
          e[5] = std::max(e[5], r.Atom.Z);
        }
        break;
      }
      case ObjCircle: case ObjAromaticCircle: case ObjArcArrow: ArcAdd(index, w, square); break;
      case ObjBezier: case ObjBezierArrow: BezierAdd(index, w, square); break;
      case ObjAnchor: AddWorld({r.Anchor.OriginX, r.Anchor.OriginY}, 0); break;
      case ObjBond: BondAdd(index, w, square, print != nullptr); break;
      default: break;
    }
  }
  // The shadow widens the box on the side it is shifted to, the highlight on the opposite side by
  // 0.6 of the shift. A shift of 2 with both on moves the maxima by 2 and the minima by 1.2.
  if (print && Finite(print->ShadowShift)) {
    const float shift = print->ShadowShift, a = std::fabs(shift);
    if (print->Shadow) {
      if (shift >= 0)
        e[2] += a, e[3] += a;
      else
        e[0] -= a, e[1] -= a;
    }
    if (print->Highlight) {
      if (shift >= 0)
        e[0] -= 0.6f * a, e[1] -= 0.6f * a;
      else
        e[2] += 0.6f * a, e[3] += 0.6f * a;
    }
  }
  // A margin of 1 mm on each side in x and y; the z range gets none.
  e[0] -= 1.0f;
  e[1] -= 1.0f;
  e[2] += 1.0f;
  e[3] += 1.0f;
  // No atom with a finite z was met, so the range becomes 0 to 0 instead of the start values.
  if (e[4] == StartValue) e[4] = e[5] = 0;
  if (BetaTestMode) BusyLetterShow(-3);
  if (wait) CursorSwitch(previous);
}

void ExtentsForView() { ExtentsCompute(0, 0, 1, &PrintParameters, 0); }

// Copies the four x and y bounds out for the caller. DrawingExtents is left holding the print box,
// which replaces the result of an earlier view computation.
void ExtentsForPrint(uint16_t selected_only, float extents[4]) {
  ExtentsCompute(selected_only, 0, 1, &PrintParameters, 0);
  for (int k = 0; k < 4; ++k) extents[k] = DrawingExtents[k];
}
