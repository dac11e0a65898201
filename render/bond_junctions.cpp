// Bond junction outlines and the environment redraw helpers.
#include "render/bond_junctions.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>
#include "core/tool_state.h"
#include "model/aromatic_circles.h"
#include "model/atom_bond_index.h"
#include "model/geometry.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/object_renderer.h"
#include "core/diagnostics.h"
#include "core/app_state.h"
#include "core/gdi_objects.h"
#include "core/messages.h"
#include "core/seams.h"

static PointMm AtomPos(int atom) { return {Rec(atom).Atom.OriginX, Rec(atom).Atom.OriginY}; }
static float Dist(PointMm a, PointMm b) { return std::hypot(a.X - b.X, a.Y - b.Y); }
static bool Labelled(int atom) { return RecLabel(Rec(atom))[0] != 0; }

// Printed line width of the bond in mm; it keeps its size unless widths grow with the factor.
static float LineWidthMm(int bond, float unit) {
  float w = (Rec(bond).WidthWord & 0x7FFF) * unit;
  if (!PrintParameters.ScaleLineWidths && PrintParameters.Faktor > 0) w /= PrintParameters.Faktor;
  return w;
}

static bool SquareEndedType(int type) {
  return type == BondSingle || type == BondAsymDouble || type == BondTriple || type == BondAromatic;
}
static bool WideType(int type) { return type == BondThick || type == BondWedge; }

static float JunctionWidth(int bond) {
  const BondBody& b = Rec(bond).Bond;
  return WideType(b.BondType) ? b.BondWidth1 : LineWidthMm(bond, 0.01f);
}

// The bond's end at the atom and its other end, each the atom position plus the stored offset.
static void BondEnds(int bond, int atom, PointMm* p, PointMm* q) {
  const BondBody& b = Rec(bond).Bond;
  const PointMm s = {AtomPos(b.Atom1).X + b.StartX, AtomPos(b.Atom1).Y + b.StartY};
  const PointMm e = b.Atom2 ? PointMm{AtomPos(b.Atom2).X + b.EndX, AtomPos(b.Atom2).Y + b.EndY} : PointMm{b.EndX, b.EndY};
  const bool fromStart = atom == b.Atom1;
  *p = fromStart ? s : e;
  *q = fromStart ? e : s;
}

void BondEndPoints(int bond, int atom, SegmentMm* left, SegmentMm* right, int pen_kind) {
  const BondBody& b = Rec(bond).Bond;
  PointMm p, q;
  BondEnds(bond, atom, &p, &q);
  // Coinciding ends get the distant end 1 mm along x, so the side lines always have a direction.
  if (Dist(p, q) < 1e-6f) q.X += 1.0f;
  const float len = Dist(p, q);
  const PointMm u = len > 0 ? PointMm{(p.Y - q.Y) / len, (q.X - p.X) / len} : PointMm{0, 1};
  const float hw = LineWidthMm(bond, 0.005f);
  float half = b.BondWidth1 * 0.5f;
  if (pen_kind != PenKindQuad) half -= hw;
  float ap = 1e-6f, aq = 1e-6f;   // the centre line
  switch (b.BondType) {
    case BondSingle: case BondBroken: case BondAsymDouble: case BondTriple: case BondAromatic:
      if (pen_kind == PenKindQuad) ap = aq = hw;
      break;
    case BondThick:
      ap = aq = half;
      break;
    case BondWedge: {
      const float narrow = pen_kind == PenKindQuad ? hw : 0.0f;
      const bool atAtom1 = atom == b.Atom1;   // the point is always at atom 1
      ap = atAtom1 ? narrow : half;
      aq = atAtom1 ? half : narrow;
      break;
    }
    default:
      break;
  }
  *left = {p.X + ap * u.X, p.Y + ap * u.Y, q.X + aq * u.X, q.Y + aq * u.Y};
  *right = {p.X - ap * u.X, p.Y - ap * u.Y, q.X - aq * u.X, q.Y - aq * u.Y};
}

namespace {
struct Partner {
  int Bond = 0;       // 0 = none
  bool Narrow = false;
  float Threshold = 0;
};
}  // namespace

static bool TakesPart(int type, bool wideOnly) {
  return wideOnly ? WideType(type) : (SquareEndedType(type) || WideType(type));
}

// The bond bordering bond's side of the atom's open side (the one gap between neighbouring bond
// directions wider than half a turn), if bond borders it.
static Partner PartnerAt(int bond, int atom) {
  Partner result;
  const float w0 = JunctionWidth(bond);
  result.Threshold = 0.7f * w0;
  if (atom == 0 || Labelled(atom)) return result;
  static std::vector<uint16_t> bonds;
  AtomBondsCollect(atom, bonds);
  const int type = Rec(bond).Bond.BondType;
  std::vector<int> candidates;
  for (int pass = WideType(type) ? 0 : 1; pass < 2 && candidates.empty(); ++pass) {
    for (uint16_t other : bonds) {
      if (other == bond || !TakesPart(Rec(other).Bond.BondType, pass == 0)) continue;
      candidates.push_back(other);
      if (candidates.size() == 5) break;
    }
  }
  if (candidates.empty()) return result;
  candidates.insert(candidates.begin(), bond);
  const PointMm a = AtomPos(atom);
  struct Ray {
    int Bond;
    float Angle;
  };
  std::vector<Ray> rays;
  for (int cb : candidates) {
    const BondBody& b = Rec(cb).Bond;
    const int other = b.Atom1 == atom ? b.Atom2 : b.Atom1;
    const PointMm p = AtomPos(other);
    float angle = (p.X == a.X && p.Y == a.Y) ? 0.0f : (float)SafeAtan2(p.Y - a.Y, p.X - a.X);
    if (angle < 0) angle += FullTurn;
    rays.push_back({cb, angle});
  }
  // Stable: a later bond moves before an earlier one only when its angle is strictly smaller.
  std::stable_sort(rays.begin(), rays.end(), [](const Ray& x, const Ray& y) { return x.Angle < y.Angle; });
  rays.push_back({rays[0].Bond, rays[0].Angle + FullTurn});
  for (size_t i = 0; i + 1 < rays.size(); ++i) {
    const float gap = rays[i + 1].Angle - rays[i].Angle;
    if (!(gap > ModelPi)) continue;
    if (rays[i].Bond == bond) result.Bond = rays[i + 1].Bond;
    else if (rays[i + 1].Bond == bond) result.Bond = rays[i].Bond;
    if (result.Bond == bond) result.Bond = 0;
    result.Narrow = gap < ThreeRightAngles;
    break;
  }
  if (result.Bond) result.Threshold = 0.7f * (w0 + JunctionWidth(result.Bond));
  return result;
}

static PointMm Intersect(const SegmentMm& a, const SegmentMm& b, PointMm keep) {
  PointMm out;
  return LineIntersectAhead(a, b, &out) ? out : keep;
}

// The corner of the outline at atom (first: the bond's atom 1). l0 and r0 are the mitred points
// on the left and right lines at this end, lu and ru the un-mitred ones. Appends the corner's
// points and returns true when the part ends on the left line.
static bool Corner(PointMm atom, PointMm distant, const Partner& partner, PointMm l0, PointMm r0, PointMm lu, PointMm ru,
                   const SegmentMm& left, const SegmentMm& right, std::vector<PointMm>& out) {
  const float len = Dist(atom, distant);
  const float t = partner.Threshold;
  if (!partner.Bond || (Dist(l0, atom) <= t && Dist(r0, atom) <= t)) {
    out.push_back(r0);
    out.push_back(l0);
    return true;
  }
  if (partner.Narrow) {
    out.push_back(lu);
    out.push_back(ru);
    return false;
  }
  // One mitre point has shot distant out: cut it back to K, T from the atom on its ray.
  const bool leftSpike = Dist(r0, distant) < Dist(l0, distant);
  const PointMm spike = leftSpike ? l0 : r0, kept = leftSpike ? r0 : l0;
  if (Dist(kept, atom) < len) out.push_back(kept);
  const float sd = Dist(spike, atom);
  const PointMm k = sd > 0 ? PointMm{atom.X + (spike.X - atom.X) * t / sd, atom.Y + (spike.Y - atom.Y) * t / sd} : atom;
  out.push_back(k);
  const SegmentMm perpendicular = {k.X, k.Y, k.X - (k.Y - atom.Y), k.Y + (k.X - atom.X)};
  out.push_back(Intersect(leftSpike ? left : right, perpendicular, k));
  return leftSpike;
}

void BondJunctionCompute(int bond, PointMm points[6], int pen_kind, int* count) {
  const BondBody& b = Rec(bond).Bond;
  const int a1 = b.Atom1, a2 = b.Atom2;
  const Partner p1 = PartnerAt(bond, a1), p2 = PartnerAt(bond, a2);
  SegmentMm left, right;
  BondEndPoints(bond, a1, &left, &right, pen_kind);
  PointMm l0 = {left.X1, left.Y1}, r0 = {right.X1, right.Y1}, l1 = {left.X2, left.Y2}, r1 = {right.X2, right.Y2};
  if (p1.Bond) {
    const BondBody& pb = Rec(p1.Bond).Bond;
    SegmentMm pl, pr;
    BondEndPoints(p1.Bond, pb.Atom1 == a1 ? pb.Atom2 : pb.Atom1, &pl, &pr, pen_kind);
    l0 = Intersect(left, pl, l0);
    r0 = Intersect(right, pr, r0);
  }
  if (p2.Bond) {
    SegmentMm pl, pr;
    BondEndPoints(p2.Bond, a2, &pl, &pr, pen_kind);
    l1 = Intersect(left, pl, l1);
    r1 = Intersect(right, pr, r1);
  }
  const PointMm A1 = AtomPos(a1), A2 = a2 ? AtomPos(a2) : PointMm{b.EndX, b.EndY};
  std::vector<PointMm> first, second;
  const bool firstLeft = Corner(A1, A2, p1, l0, r0, {left.X1, left.Y1}, {right.X1, right.Y1}, left, right, first);
  const bool secondLeft = Corner(A2, A1, p2, l1, r1, {left.X2, left.Y2}, {right.X2, right.Y2}, left, right, second);
  if (firstLeft == secondLeft) std::reverse(second.begin(), second.end());
  int n = 0;
  for (const PointMm& p : first) points[n++] = p;
  for (const PointMm& p : second)
    if (n < 6) points[n++] = p;
  *count = n;
}

// The diagnostic trace of the redraw helpers on the info line.
static void RedrawTrace(const char* what, int site, int index, int mode) {
  if (!DrawElement) return;
  char text[96];
  snprintf(text, sizeof text, "%d %s  Obj:%d  Mode:%d              ", site, what, index, mode);
  InfoLineMessage(-3);
  if (HDC dc = GetDC(ShellWindows.InfoLine)) {
    TextOutA(dc, 0, 1, text, (int)strlen(text));
    ReleaseDC(ShellWindows.InfoLine, dc);
  }
  if (!(KeyStateAsync(VK_CONTROL) < 0)) {
    if (WaitMode) DelayMs(1000);
    if (StepMode) {
      DebugKeyWait(VK_INSERT);
      InfoLineMessage(-3);
      DelayMs(100);
    }
  }
  InfoLineMessage(-3);
}

static void DrawAtomBonds(HDC hdc, int atom, const View* view, int mode) {
  std::vector<uint16_t> bonds;   // drawing may not change bonds, but keep the list our own
  AtomBondsCollect(atom, bonds);
  for (uint16_t b : bonds) DrawObject(hdc, b, view, mode);
}

static void DrawNeighbourList(HDC hdc, const View* view, int mode) {
  for (int i = 0; i <= NeighbourBondList.Last && i < 16; ++i) DrawObject(hdc, NeighbourBondList.Entries[i], view, mode);
}

static bool DraggingFragment() { return ToolState.PointMoveMode && PointMoveDragging; }

void DrawBonds(int site, HDC hdc, int atom, const View* view, int mode) {
  RedrawTrace("DrawBonds", site, atom, mode);
  if (Rec(atom).Type != ObjAtom) return;
  if (DraggingFragment()) {
    DrawActiveExcept(site, ShellGdiObjects.CanvasDC, atom, view, mode);
    return;
  }
  DrawAtomBonds(hdc, atom, view, mode);
  DrawNeighbourList(hdc, view, mode);
}

void DrawEnv(int site, HDC hdc, int index, const View* view, int mode) {
  RedrawTrace("DrawEnv", site, index, mode);
  DrawObject(hdc, index, view, mode);
  if (ToolState.PointMoveMode && Rec(index).Type == ObjAtom) {
    if (PointMoveDragging) {
      DrawActiveExcept(site, ShellGdiObjects.CanvasDC, index, view, mode);
      return;
    }
    DrawAtomBonds(hdc, index, view, mode);
  }
  DrawNeighbourList(hdc, view, mode);
}

void DrawActiveExcept(int, HDC hdc, int except, const View* view, int mode) {
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& r = Rec(i);
    if (i == except || r.Type == ObjEmpty || r.DeletionGeneration != 0 || !(r.ObjectFlags & FlagActive)) continue;
    DrawObject(hdc, i, view, mode);
  }
}
