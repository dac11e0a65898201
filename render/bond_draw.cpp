// The bond branch of the object renderer: label shortening of the ends, the junction outline of
// wide bonds in the full render, and the geometry of every bond type.
#include "render/bond_draw.h"
#include <algorithm>
#include <cmath>
#include <vector>
#include "model/canvas_geometry.h"
#include "core/tool_state.h"
#include "model/atom_bond_index.h"
#include "model/geometry.h"
#include "model/object_buffer.h"
#include "render/bond_junctions.h"
#include "model/label_box_cache.h"
#include "render/labels.h"
#include "render/object_renderer.h"
#include "render/output_passes.h"
#include "render/view.h"

float BondStepLength(float value) {
  return value >= BondStepMin ? value : BondStepMin;   // also catches NaN
}

int BondStepCount(float length, float step, int minimum) {
  const float n = std::floor(length / BondStepLength(step) + 0.5f);
  int count = n >= (float)BondStepsMax ? (int)BondStepsMax : n > 0 ? (int)n : 0;
  return std::max(count, minimum);
}

static bool Labelled(int atom) { return atom != 0 && RecLabel(Rec(atom))[0] != 0; }

static PointMm AtomPos(int atom) { return {Rec(atom).Atom.OriginX, Rec(atom).Atom.OriginY}; }

// The offset from the atom at which a bond towards target leaves the atom's label box.
static PointMm LabelExit(HDC hdc, const View* view, int atom, PointMm target) {
  if (LabelBoxCache.Atom != atom) {
    MeasureLabel(hdc, view, atom, LabelBoxCache.Box, 1, 0);
    LabelBoxCache.Atom = (uint16_t)atom;
  }
  float segment[4] = {0, 0, 0, 0}, clipped[4];
  PointToObjectFrame((uint16_t)atom, target.X, target.Y, &segment[2], &segment[3]);
  // A reference point outside its own box (possible with centring marks) leaves the bond at
  // the atom position.
  if (!LineClip(segment, clipped, LabelBoxCache.Box)) return {0, 0};
  const float* m = Rec(atom).Matrix;
  return {m[0] * clipped[2] + m[2] * clipped[3], m[1] * clipped[2] + m[3] * clipped[3]};
}

int BondEndsUpdate(HDC hdc, const View* view, int bond, int feedback, int normal, PointMm* s, PointMm* e) {
  BondBody& b = RecWrite(bond).Bond;
  if (feedback) b.Recompute = 1;
  const PointMm p1 = AtomPos(b.Atom1);
  if (!Labelled(b.Atom1)) {
    b.StartX = b.StartY = 0;
  } else if (b.Recompute || b.Atom2 == 0) {
    PointMm target = b.Atom2 ? AtomPos(b.Atom2) : PointMm{b.EndX, b.EndY};
    PointMm o = LabelExit(hdc, view, b.Atom1, target);
    b.StartX = o.X;
    b.StartY = o.Y;
  }
  *s = {p1.X + b.StartX, p1.Y + b.StartY};
  if (b.Atom2 == 0) {
    *e = {b.EndX, b.EndY};
  } else {
    const PointMm p2 = AtomPos(b.Atom2);
    if (!Labelled(b.Atom2)) {
      b.EndX = b.EndY = 0;
    } else if (b.Recompute) {
      PointMm o = LabelExit(hdc, view, b.Atom2, p1);
      b.EndX = o.X;
      b.EndY = o.Y;
    }
    *e = {p2.X + b.EndX, p2.Y + b.EndY};
    // Labels overlapping so far that the shortened bond would point backward; only the y
    // components are compared, so two labels at one height are not caught.
    if ((e->Y - s->Y) * (p2.Y - p1.Y) < 0) return 0;
  }
  if (normal) b.Recompute = 0;
  const float dx = e->X - s->X, dy = e->Y - s->Y;
  return std::sqrt(dx * dx + dy * dy) >= 1e-6f;
}

static float Into2Pi(float a) { return a < 0 ? a + FullTurn : a; }

// Smallest angle (radians) from this bond's direction to a neighbour bond at the atom, turning
// towards the inner side; 3.1415939 when none turns less than half a circle. reverse: the atom
// is the far end, whose direction is theta + pi and whose inner side turns the other way.
static bool InnerSideAngle(int bond, int atom, float theta, bool reverse, float* alpha) {
  static std::vector<uint16_t> bonds;
  bool found = false;
  const PointMm a = AtomPos(atom);
  auto consider = [&](int other_bond) {
    const BondBody& o = Rec(other_bond).Bond;
    const int x = o.Atom1 == atom ? o.Atom2 : o.Atom1;
    if (x == 0) return;   // a bond under construction has no far atom yet
    const PointMm p = AtomPos(x);
    const float phi = (p.X == a.X && p.Y == a.Y) ? 0.0f : Into2Pi((float)SafeAtan2(p.Y - a.Y + 1e-6f, p.X - a.X));
    found = true;
    float delta = reverse ? theta - phi : phi - theta;
    while (delta < 0) delta += FullTurn;
    *alpha = std::min(*alpha, delta);
  };
  if (AtomBondIndexHeld()) {
    AtomBondsCollect(atom, bonds);
    for (uint16_t i : bonds)
      if (i != bond) consider(i);
  } else {
    for (int i = 1; i <= ObjectBuffer.Count; ++i) {
      const ObjectRecord& r = Rec(i);
      if (i == bond || r.Type != ObjBond || r.DeletionGeneration != 0) continue;
      if (r.Bond.Atom1 == atom || r.Bond.Atom2 == atom) consider(i);
    }
  }
  return found;
}

int BondInnerLine(int bond, PointMm s, PointMm e, SegmentMm* line) {
  const BondBody& b = Rec(bond).Bond;
  const float dx = e.X - s.X, dy = e.Y - s.Y;
  const float len = std::sqrt(dx * dx + dy * dy);
  if (len < 1e-6f) return 0;
  const float k = b.BondWidth1 / len;
  const PointMm n = {-dy * k, dx * k};
  const int a1 = Labelled(b.Atom1) ? 0 : b.Atom1;
  const int a2 = (b.Atom2 == 0 || Labelled(b.Atom2)) ? 0 : b.Atom2;
  // Without neighbours the inner line ends on the bisector of a 120-degree corner (tan 30).
  float t1 = k * 0.57735f, t2 = k * 0.57735f;
  float theta = Into2Pi((float)SafeAtan2(dy + 1e-6f, dx));
  float thetaBack = theta + ModelPi;
  if (thetaBack > FullTurn) thetaBack -= FullTurn;
  float alpha1 = 3.1415939f, alpha2 = 3.1415939f;
  bool found1 = false, found2 = false;
  if (std::fabs(dx) > 1e-6f || std::fabs(dy) > 1e-6f) {
    if (a1) found1 = InnerSideAngle(bond, a1, theta, false, &alpha1);
    if (a2) found2 = InnerSideAngle(bond, a2, thetaBack, true, &alpha2);
  }
  if (a1 && found1 && alpha1 <= ModelPi) t1 = k / std::tan(std::max(alpha1 / 2, 1e-6f));
  if (a2 && found2 && alpha2 <= ModelPi) t2 = k / std::tan(std::max(alpha2 / 2, 1e-6f));
  if (t1 + t2 > 1.0f) return 0;
  // A drawn inner line keeps at least a fifth of the bond's length.
  if (t2 < t1)
    t1 = std::min(t1, 0.8f - t2);
  else
    t2 = std::min(t2, 0.8f - t1);
  *line = {s.X + t1 * dx + n.X, s.Y + t1 * dy + n.Y, e.X - t2 * dx + n.X, e.Y - t2 * dy + n.Y};
  return 1;
}

// The dash word of a dash length in mm with the line type bits; the spacing field holds 14 bits.
static uint16_t BondDashWord(float spacing_mm, uint16_t type_bits) {
  float v = std::trunc(spacing_mm * 100 + 0.5f);
  if (!(v > 0)) v = 0;   // also NaN
  if (v > 0x3FFF) v = 0x3FFF;
  return (uint16_t)((uint16_t)v | type_bits);
}

static bool OutputMode(int mode) { return mode > 10; }
static bool FullRender(int mode) { return ToolState.PreviewSwitch || mode >= 12; }
static bool XorMode(int mode) { return mode == DrawXor || mode == DrawXorTransform; }

static void Segment(ObjectDrawContext& c, PointMm a, PointMm b, uint16_t dash = 0, int pen_kind = -1) {
  DrawThickLine(c.Dc, c.Index, SegmentMm{a.X, a.Y, b.X, b.Y}, c.Map, pen_kind < 0 ? c.PenKind : pen_kind, 0, dash);
}

static PointMm Add(PointMm a, PointMm b, float f = 1.0f) { return {a.X + f * b.X, a.Y + f * b.Y}; }

static void FilledShape(ObjectDrawContext& c, const PointMm* p, int count) {
  if (XorMode(c.Mode)) {
    ObjectPolylineDraw(c.Dc, p, count, 0, c.Map);
    return;
  }
  ObjectFillBrushEnsure(c);
  ObjectPolygonDraw(c.Dc, p, count, 0, c.Map);
}

static int AtomBondCount(int atom, int enough) {
  static std::vector<uint16_t> bonds;
  if (AtomBondIndexHeld()) return AtomBondsCollect(atom, bonds);
  int n = 0;
  for (uint16_t it = 0; n < enough;) {
    AtomNextBond(atom, &it);
    if (it == 0) break;
    ++n;
  }
  return n;
}

static void DrawZigzag(ObjectDrawContext& c, PointMm s, PointMm e, PointMm n) {
  const BondBody& b = Rec(c.Index).Bond;
  const PointMm d = {e.X - s.X, e.Y - s.Y};
  const float len = std::sqrt(d.X * d.X + d.Y * d.Y);
  const int count = BondStepCount(len, b.BondWidth2, 2);
  const bool corners = OutputMode(c.Mode) && c.PenKind == PenKindQuad;
  PointMm h = {n.X / 2, n.Y / 2};
  PointMm q2 = s, q1 = s, p = s;   // Q(i-2), Q(i-1)
  for (int i = 1; i <= count + 1; ++i) {
    const float t = (i - 0.5f) / count;
    const PointMm q = i <= count ? Add(Add(s, d, t), h) : e;
    Segment(c, p, q);
    if (corners && i >= 2) {
      // The filled side of each corner alternates with the zigzag.
      if (i % 2)
        ObjectShapeDraw(c.Dc, c.Index, q2, q1, q, c.Map, 0, 2.0f);
      else
        ObjectShapeDraw(c.Dc, c.Index, q, q1, q2, c.Map, 0, 2.0f);
    }
    q2 = q1;
    q1 = q;
    p = q;
    h = {-h.X, -h.Y};
  }
}

static void DrawWave(ObjectDrawContext& c, PointMm s, PointMm e) {
  const BondBody& b = Rec(c.Index).Bond;
  const PointMm d = {e.X - s.X, e.Y - s.Y};
  const float len = std::sqrt(d.X * d.X + d.Y * d.Y);
  const int count = BondStepCount(len, b.BondWidth2, 2);
  const float l = len / count;
  const float beta = (float)SafeAtan2(-d.Y, d.X);
  const float cb = std::cos(beta), sb = std::sin(beta);
  const bool output = OutputMode(c.Mode);
  float side = 1;
  PointMm p = s;
  for (int i = 1; i <= count; ++i) {
    PointMm prev = p;
    for (int j = 1; j <= 10; ++j) {
      const float u = l / 10 * j;
      const float v = side * (-2 * b.BondWidth1 / (l * l)) * (u * u - u * l);
      const PointMm x = {p.X + u * cb + v * sb, p.Y + v * cb - u * sb};
      const bool end = (i == 1 && j == 1) || (i == count && j == 10);
      if (end && output) {
        // The wave's two end pieces carry the record's pen kind, so a square-ended wave ends
        // square: filled without an outline.
        HGDIOBJ pen = nullptr;
        if (c.PenKind == PenKindQuad) pen = SelectObject(c.Dc, GetStockObject(NULL_PEN));
        Segment(c, prev, x);
        if (pen) SelectObject(c.Dc, pen);
      } else {
        Segment(c, prev, x, 0, PenKindPen);
      }
      prev = x;
    }
    side = -side;
    p = Add(s, d, (float)i / count);
  }
}

void DrawBondObject(ObjectDrawContext& c) {
  const int bond = c.Index;
  PointMm s, e;
  const bool normal = c.Mode == DrawNormal || (c.Mode >= 12 && c.Mode <= 19);
  if (!BondEndsUpdate(c.Dc, c.Map, bond, !normal, normal, &s, &e)) return;
  const BondBody& b = Rec(bond).Bond;
  const PointMm d = {e.X - s.X, e.Y - s.Y};
  const float len = std::sqrt(d.X * d.X + d.Y * d.Y);
  const float k = b.BondWidth1 / len;
  const PointMm n = {-d.Y * k, d.X * k};
  const PointMm half = {n.X / 2, n.Y / 2};
  const int type = b.BondType;

  bool outlined = false;
  if (FullRender(c.Mode)) {
    const bool wide = type == BondThick || type == BondWedge;
    const bool square = c.PenKind == PenKindQuad &&
                        (type == BondSingle || type == BondAsymDouble || type == BondTriple || type == BondAromatic);
    if (wide || square) {
      PointMm points[6];
      int count = 0;
      BondJunctionCompute(bond, points, c.PenKind, &count);
      // The start point decides which run of points the output clip keeps.
      for (int shift = 0; shift < JunctionStartShift && count > 0; ++shift)
        std::rotate(points, points + 1, points + count);
      ObjectFillBrushEnsure(c);
      ObjectPolygonDraw(c.Dc, points, count, 0, c.Map);
      if (wide) return;
      outlined = true;
    }
  }

  switch (type) {
    case BondSingle:
      if (!outlined) Segment(c, s, e);
      break;
    case BondBroken:
      Segment(c, s, e, BondDashWord(b.BondWidth1, 0x4000));
      break;
    case BondDouble:
      Segment(c, Add(s, half), Add(e, half));
      Segment(c, Add(s, half, -1), Add(e, half, -1));
      break;
    case BondTriple:
      if (!outlined) Segment(c, s, e);
      Segment(c, Add(s, half), Add(e, half));
      Segment(c, Add(s, half, -1), Add(e, half, -1));
      break;
    case BondThick: {
      const PointMm p[4] = {Add(s, half), Add(s, half, -1), Add(e, half, -1), Add(e, half)};
      FilledShape(c, p, 4);
      break;
    }
    case BondWedge: {
      PointMm m = {0, 0};
      if (c.PenKind == PenKindQuad) {
        const float w = (Rec(bond).WidthWord & 0x7FFF) * 0.01f;
        m = {-d.Y * (w / len) * 0.5f, d.X * (w / len) * 0.5f};
      }
      const PointMm p[4] = {Add(s, m), Add(s, m, -1), Add(e, half, -1), Add(e, half)};
      FilledShape(c, p, 4);
      break;
    }
    case BondAsymDouble:
    case BondAromatic:
    case BondDragAsymDouble:
    case BondDragAromatic: {
      if ((type == BondAsymDouble || type == BondAromatic) && !outlined) Segment(c, s, e);
      SegmentMm inner;
      if (!BondInnerLine(bond, s, e, &inner)) break;
      const bool dashed = type == BondAromatic || type == BondDragAromatic;
      DrawThickLine(c.Dc, bond, inner, c.Map, c.PenKind, 0, dashed ? BondDashWord(b.BondWidth2, 0x4000) : 0);
      break;
    }
    case BondHashedWedge: {
      const int count = BondStepCount(len, b.BondWidth2, 1);
      const float w = (Rec(bond).WidthWord & 0x7FFF) * 0.01f;
      const PointMm u = {-d.Y / len, d.X / len};
      // Printed, the stroke at atom 2 would cross the other bonds meeting there.
      const bool skipLast = OutputMode(c.Mode) && b.Atom2 != 0 && !Labelled(b.Atom2) && AtomBondCount(b.Atom2, 2) >= 2;
      for (int i = 0; i <= count - (skipLast ? 1 : 0); ++i) {
        const float t = (float)i / count;
        const float h = c.PenKind == PenKindQuad ? w / 2 + t * (b.BondWidth1 - w) / 2 : t * b.BondWidth1 / 2;
        const PointMm p = Add(s, d, t);
        Segment(c, Add(p, u, h), Add(p, u, -h));
      }
      break;
    }
    case BondThickHashed: {
      const int count = BondStepCount(len, b.BondWidth2, 1);
      for (int i = 0; i <= count; ++i) {
        const PointMm p = Add(s, d, (float)i / count);
        Segment(c, Add(p, half), Add(p, half, -1));
      }
      break;
    }
    case BondZigzag:
      DrawZigzag(c, s, e, n);
      break;
    case BondWavy:
      if (c.PlainLines)
        DrawZigzag(c, s, e, n);
      else
        DrawWave(c, s, e);
      break;
    case BondInvisible: {
      // The dot spacing on the screen stays the same at every zoom.
      const float zoom = c.Map->Zoom > 0 ? c.Map->Zoom : 1.0f;
      Segment(c, s, e, BondDashWord(b.BondWidth1 / zoom, 0x8000));
      break;
    }
    default:
      break;
  }
}
