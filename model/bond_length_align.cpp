// Bond-length scaling and bond alignment of whole molecules.
#include "model/bond_length_align.h"
#include <cmath>
#include "core/diagnostics.h"
#include "core/tool_state.h"
#include "model/fragments.h"
#include "model/geometry.h"
#include "model/model_ops_links.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"

namespace {

enum { FragmentWholeGroups = FragmentWithGroups | FragmentGroupsAllTypes };
enum { DrawErase = 1, DrawNormal = 2, DrawXor = 7 };

bool Live(const ObjectRecord& r) { return IsLive(r); }
bool Active(const ObjectRecord& r) { return Live(r) && (r.ObjectFlags & FlagActive); }

bool HasOrigin(uint8_t type) {
  switch (type) {
    case ObjLine: case ObjFrame: case ObjArrow: case ObjText: case ObjCircle: case ObjAnchor:
    case ObjArcArrow: case ObjAtom: case ObjAromaticCircle:
      return true;
    default:
      return false;
  }
}

float AtomDistance(uint16_t a, uint16_t b) {
  const ObjectRecord& p = Rec(a);
  const ObjectRecord& q = Rec(b);
  const double dx = q.Atom.OriginX - p.Atom.OriginX, dy = q.Atom.OriginY - p.Atom.OriginY,
               dz = q.Atom.Z - p.Atom.Z;
  return (float)std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool AtomIndex(uint16_t a) {
  return a >= 1 && a <= ObjectBuffer.Count && Rec(a).Type == ObjAtom;
}

// One molecule: the marked part scaled by the target over its mean bond length.
void MarkedPartScale(float target) {
  ScratchFlagsClear(12);
  double inner[3] = {0, 0, 0}, joint[3] = {0, 0, 0}, length_sum = 0.0;
  uint32_t inner_count = 0, joint_count = 0, bond_count = 0;
  for (int pass = 0; pass < 2; ++pass) {
    const bool marked_pass = pass == 1;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) {
      ObjectRecord& b = Rec(i);
      if (!Live(b) || b.Type != ObjBond) continue;
      const bool marked = (b.ObjectFlags & FlagActive) != 0;
      if (marked != marked_pass) continue;
      if (marked) b.Bond.Visited = 1;   // the rest of the drawing is still to be scaled
      const uint16_t ends[2] = {b.Bond.Atom1, b.Bond.Atom2};
      for (int k = 0; k < 2; ++k) {
        const uint16_t a = ends[k], other = ends[1 - k];
        if (!AtomIndex(a)) continue;
        ObjectRecord& atom = Rec(a);
        const uint16_t state = atom.Atom.AtomScratch;
        if (state == 0) {
          atom.Atom.AtomScratch = marked ? 2 : 1;
          if (marked) {
            ++inner_count;
            inner[0] += atom.Atom.OriginX;
            inner[1] += atom.Atom.OriginY;
            inner[2] += atom.Atom.Z;
          }
        } else if ((state == 1 && marked) || (state == 2 && !marked)) {
          // A joint between the marked part and the rest of the drawing.
          ++joint_count;
          const uint16_t at = (atom.ObjectFlags & FlagActive) || !AtomIndex(other) ? a : other;
          joint[0] += Rec(at).Atom.OriginX;
          joint[1] += Rec(at).Atom.OriginY;
          joint[2] += Rec(at).Atom.Z;
          atom.Atom.AtomScratch = 3;
        }
      }
      if (marked && AtomIndex(ends[0]) && AtomIndex(ends[1]) && (Rec(ends[0]).ObjectFlags & FlagActive) &&
          (Rec(ends[1]).ObjectFlags & FlagActive)) {
        length_sum += AtomDistance(ends[0], ends[1]);
        ++bond_count;
      }
    }
  }
  float c[3] = {0, 0, 0};
  if (joint_count) {
    for (int k = 0; k < 3; ++k) c[k] = (float)(joint[k] / joint_count);
  } else if (inner_count) {
    for (int k = 0; k < 3; ++k) c[k] = (float)(inner[k] / inner_count);
  }
  const float factor = bond_count == 0 || length_sum == 0.0 ? 1.0f : (float)(target / (length_sum / bond_count));
  const bool labels_scale = SystemParameters.Atom_like_Text != 0;
  auto scale = [&](float& x, float& y) {
    x = c[0] + factor * (x - c[0]);
    y = c[1] + factor * (y - c[1]);
  };
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    ObjectRecord& r = Rec(i);
    if (!Active(r) || r.Type == ObjFileObject) continue;
    if (r.Type != ObjAtom || labels_scale)
      for (float& m : r.Matrix) m *= factor;
    switch (r.Type) {
      case ObjBezier: case ObjBezierArrow:
        for (int k = 0; k < 4; ++k) scale(r.Bezier.PointX[k], r.Bezier.PointY[k]);
        break;
      case ObjBond:
        r.Bond.Recompute = 1;
        if (labels_scale) {
          r.Bond.BondWidth1 *= factor;
          r.Bond.BondWidth2 *= factor;
        }
        break;
      case ObjAtom:
        r.Atom.Z = c[2] + factor * (r.Atom.Z - c[2]);
        break;
      default:
        break;
    }
    if (HasOrigin(r.Type)) scale(r.Line.OriginX, r.Line.OriginY);
  }
}

}  // namespace

int BondLengthNormalize(uint16_t bond) {
  float target;
  if (bond == 0) {
    target = GridParameters.PointDistance[ToolState.CurrentGrid & 1];
  } else {
    if (bond > ObjectBuffer.Count || Rec(bond).Type != ObjBond || !AtomIndex(Rec(bond).Bond.Atom1) ||
        !AtomIndex(Rec(bond).Bond.Atom2))
      return 0;
    target = AtomDistance(Rec(bond).Bond.Atom1, Rec(bond).Bond.Atom2);
  }
  // Scaling to no length would collapse every selected molecule onto a point.
  if (!(target > 1e-6f) || !std::isfinite(target)) return 0;
  ScratchFlagsClear(11);
  for (;;) {
    uint16_t start = 0;
    for (int i = 1; i <= ObjectBuffer.Count && !start; ++i) {
      const ObjectRecord& r = Rec(i);
      if (Live(r) && r.Type == ObjBond && (r.ObjectFlags & FlagSelected) && r.Bond.Visited == 0) start = (uint16_t)i;
    }
    if (!start) break;
    FragmentMark(start, FragmentWholeGroups, 1, 1);
    MarkedPartScale(target);
    Rec(start).Bond.Visited = 1;   // a start the mark could not take is not met again
  }
  BondsRecomputeSet(1);
  return 1;
}

void BondAlign(uint16_t bond, uint16_t vertical, const float point[2]) {
  if (bond < 1 || bond > ObjectBuffer.Count || Rec(bond).Type != ObjBond) return;
  const uint16_t a1 = Rec(bond).Bond.Atom1, a2 = Rec(bond).Bond.Atom2;
  if (!AtomIndex(a1) || !AtomIndex(a2)) return;
  const ObjectRecord& p1 = Rec(a1);
  const ObjectRecord& p2 = Rec(a2);
  float alpha = (float)-SafeAtan2(p2.Atom.OriginY - p1.Atom.OriginY, p2.Atom.OriginX - p1.Atom.OriginX);
  if (alpha < 0.0f) alpha += FullTurn;
  float theta;
  if (!vertical) {
    if (alpha > ThreeRightAngles) theta = alpha - FullTurn;
    else if (alpha > RightAngle) theta = alpha - ModelPi;
    else theta = alpha;
  } else {
    theta = alpha > ModelPi ? alpha - ThreeRightAngles : alpha - RightAngle;
  }
  if (std::fabs(theta) < 0.000002f) theta = ModelPi;
  FragmentMark(bond, FragmentWholeGroups, 1, 0);
  const float d1x = p1.Atom.OriginX - point[0], d1y = p1.Atom.OriginY - point[1];
  const float d2x = p2.Atom.OriginX - point[0], d2y = p2.Atom.OriginY - point[1];
  const uint16_t pivot = d1x * d1x + d1y * d1y < d2x * d2x + d2y * d2y ? a1 : a2;
  const float px = Rec(pivot).Atom.OriginX, py = Rec(pivot).Atom.OriginY;
  OpsActiveObjectsDraw(DrawErase, 0);
  int steps = (int)(std::fabs(theta) / 0.261799414952596);
  if (steps < 3) steps = 3;
  const float s = std::sin(theta / steps), c = std::cos(theta / steps);
  const bool labels_turn = SystemParameters.Atom_like_Text != 0;
  auto turn = [&](float& x, float& y, float cx, float cy) {
    const float ox = x - cx, oy = y - cy;
    x = cx + c * ox - s * oy;
    y = cy + s * ox + c * oy;
  };
  for (int k = 0; k < steps; ++k) {
    for (int i = 1; i <= ObjectBuffer.Count; ++i) {
      ObjectRecord& r = Rec(i);
      if (!Active(r)) continue;
      if (r.Type != ObjFileObject && r.Type != ObjBezierArrow && (r.Type != ObjAtom || labels_turn)) {
        turn(r.Matrix[0], r.Matrix[1], 0.0f, 0.0f);
        turn(r.Matrix[2], r.Matrix[3], 0.0f, 0.0f);
      }
      if (HasOrigin(r.Type)) {
        turn(r.Line.OriginX, r.Line.OriginY, px, py);
      } else if (r.Type == ObjBezier || r.Type == ObjBezierArrow) {
        for (int j = 0; j < 4; ++j) turn(r.Bezier.PointX[j], r.Bezier.PointY[j], px, py);
      } else if (r.Type == ObjBond) {
        r.Bond.Recompute = 1;
      }
    }
    OpsActiveObjectsDraw(DrawXor, 0);
    DelayMs(40);
    OpsActiveObjectsDraw(DrawXor, 0);
  }
  BondsRecomputeSet(1);
  OpsActiveObjectsDraw(DrawNormal, 0);
}
