// Bond-length scaling and bond alignment of whole molecules.
#include "model/bond_length_align.h"
#include <algorithm>
#include <cmath>
#include <vector>
#include "core/diagnostics.h"
#include "core/tool_state.h"
#include "model/fragments.h"
#include "model/geometry.h"
#include "model/model_ops_links.h"
#include "model/object_buffer.h"
#include "model/record_finite.h"
#include "model/object_moves.h"
#include "model/parameter_sets.h"

namespace {

enum { FragmentWholeGroups = FragmentWithGroups | FragmentGroupsAllTypes };
enum { DrawErase = 1, DrawNormal = 2, DrawXor = 7 };

bool Live(const ObjectRecord& r) { return IsLive(r); }
bool Active(const ObjectRecord& r) { return Live(r) && (r.ObjectFlags & FlagActive); }

bool HasOrigin(uint8_t type) { return RecordHasOrigin(type); }

// The squares are summed in double, so that large coordinates do not overflow a float on the way.
float AtomDistance(uint16_t a, uint16_t b) {
  const ObjectRecord& p = Rec(a);
  const ObjectRecord& q = Rec(b);
  const double dx = q.Atom.OriginX - p.Atom.OriginX, dy = q.Atom.OriginY - p.Atom.OriginY,
               dz = q.Atom.Z - p.Atom.Z;
  return (float)std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Tests range and type, not liveness; callers that need a live record ask for that separately.
bool AtomIndex(uint16_t a) {
  return a >= 1 && a <= ObjectBuffer.Count && Rec(a).Type == ObjAtom;
}

// The selected molecules one after another, each marked as FragmentMark marks it (from a selected
// bond over selected bonds and atoms, with the whole groups of what it reaches, and the aromatic
// circles whose ring atoms are all marked) but walking only the molecule, so that scaling many
// small molecules costs time in proportion to the drawing, not to its square.
class MoleculeScaler {
 public:
  // Apply alters each record through change (a tallied change: each is tallied right after).
  MoleculeScaler(float target, RecordsChange* change) : target_(target), change_(change) {
    const int n = ObjectBuffer.Count;
    // Chains of selected bonds per atom: the head gives the latest bond, and bond i has two links,
    // slot 2 * i for its Atom1 and 2 * i + 1 for its Atom2. Index 0 is no record and ends a chain.
    selected_head_.assign((size_t)n + 1, 0);
    selected_next_.assign(2 * ((size_t)n + 1), 0);
    all_start_.assign((size_t)n + 2, 0);
    circles_head_.assign((size_t)n + 1, 0);
    circles_next_.assign((size_t)n + 1, 0);
    groups_.assign(256, {});
    for (int i = 1; i <= n; ++i) {
      const ObjectRecord& r = Rec(i);
      if (IsLive(r) && r.Group) groups_[r.Group].push_back((uint16_t)i);
      // A circle is filed under its first ring atom alone. That is enough to find it, because a
      // circle whose ring atoms are all marked has its first one marked.
      if (r.Type == ObjAromaticCircle && AtomIndex(r.Aromatic.RingAtoms[0])) {
        circles_next_[i] = circles_head_[r.Aromatic.RingAtoms[0]];
        circles_head_[r.Aromatic.RingAtoms[0]] = (uint16_t)i;
      }
      if (!IsLive(r) || r.Type != ObjBond) continue;
      const uint16_t a1 = r.Bond.Atom1, a2 = r.Bond.Atom2;
      if (InRange(a1)) ++all_start_[a1];
      // A bond with both ends on one atom counts once here, and the fill pass below repeats the
      // same test; the two must agree or the slices would overlap.
      if (InRange(a2) && a2 != a1) ++all_start_[a2];
      if (!(r.ObjectFlags & FlagSelected)) continue;
      if (InRange(a1)) selected_next_[2 * i] = selected_head_[a1], selected_head_[a1] = (uint16_t)i;
      if (InRange(a2) && a2 != a1) selected_next_[2 * i + 1] = selected_head_[a2], selected_head_[a2] = (uint16_t)i;
    }
    // Every live bond at each record, by a running sum of the counts.
    uint32_t sum = 0;
    // Counts become start positions: with 2, 0 and 1 bonds at atoms 1 to 3, the starts are 0, 2, 2
    // and the closing entry is 3. The extra last element lets the slice of atom n end at
    // all_start_[n + 1].
    for (int i = 0; i <= n + 1; ++i) {
      const uint32_t c = all_start_[i];
      all_start_[i] = sum;
      sum += c;
    }
    all_bonds_.assign(sum, 0);
    std::vector<uint32_t> fill(all_start_.begin(), all_start_.end());
    for (int i = 1; i <= n; ++i) {
      const ObjectRecord& r = Rec(i);
      if (!IsLive(r) || r.Type != ObjBond) continue;
      const uint16_t a1 = r.Bond.Atom1, a2 = r.Bond.Atom2;
      if (InRange(a1)) all_bonds_[fill[a1]++] = (uint16_t)i;
      if (InRange(a2) && a2 != a1) all_bonds_[fill[a2]++] = (uint16_t)i;
    }
  }

  // Scales the molecule reached from one selected bond: a breadth-first walk marks it, complete
  // circles join, then it is measured and altered. The active mark doubles as the visited test, so
  // no record may carry it on entry, and it is taken off again at the end.
  void Scale(uint16_t start) {
    marked_.clear();
    queue_.clear();
    Mark(start);
    // The loop goes by index because Mark appends to the queue while it is being read.
    for (size_t q = 0; q < queue_.size(); ++q) {
      const uint16_t x = queue_[q];
      const ObjectRecord& r = Rec(x);
      if (IsLive(r) && r.Type == ObjBond && (r.ObjectFlags & FlagSelected)) {
        for (uint16_t end : {r.Bond.Atom1, r.Bond.Atom2})
          if (InRange(end) && !Marked(end) && (Rec(end).ObjectFlags & FlagSelected)) Mark(end);
      }
      if (!InRange(x)) continue;
      // A record brought in by its group spreads along its selected bonds even when it is not
      // selected itself.
      for (uint16_t b = selected_head_[x]; b;) {
        if (!Marked(b)) Mark(b);
        // The link to follow depends on which end x is. A bond with both ends on x was chained
        // through its Atom1 slot alone, which this test picks first.
        b = Rec(b).Bond.Atom1 == x ? selected_next_[2 * b] : selected_next_[2 * b + 1];
      }
    }
    // The length is fixed beforehand, as circles are appended to the same vector during the loop.
    const size_t reached = marked_.size();
    for (size_t k = 0; k < reached; ++k) {
      const uint16_t a = marked_[k];
      if (Rec(a).Type != ObjAtom) continue;
      for (uint16_t c = circles_head_[a]; c; c = circles_next_[c]) {
        const ObjectRecord& circle = Rec(c);
        // A circle already marked, for instance through its group, must not enter the list twice,
        // or it would be scaled twice.
        if (circle.ObjectFlags & FlagActive) continue;
        bool all = true;
        for (int j = 0; j < 7 && circle.Aromatic.RingAtoms[j]; ++j)
          if (!Marked(circle.Aromatic.RingAtoms[j])) all = false;
        if (all) {
          RecFlags(c) |= FlagActive;
          marked_.push_back(c);
        }
      }
    }
    Measure();
    Apply();
    // Without this the next molecule's walk would take these records for reached and stop at them.
    for (uint16_t i : marked_) RecFlags(i) &= (uint16_t)~(FlagActive | FlagGroupExpansion);
  }

 private:
  static bool InRange(int i) { return i > 0 && i <= ObjectBuffer.Count; }
  static bool Marked(int i) { return InRange(i) && (Rec(i).ObjectFlags & FlagActive); }

  void Newly(uint16_t i) {
    queue_.push_back(i);
    marked_.push_back(i);
  }
  // Marks a record and, the first time its group is met, the whole group at once. The expansion
  // flag given to the members keeps the group from being walked again.
  void Mark(uint16_t i) {
    RecFlags(i) |= FlagActive;
    Newly(i);
    const ObjectRecord& o = Rec(i);
    if (!IsLive(o) || o.Group == 0 || (o.ObjectFlags & FlagGroupExpansion)) return;
    for (uint16_t m : groups_[o.Group]) {
      // The record that started the expansion is itself a member and already queued; this test
      // keeps it from being queued a second time.
      const bool was = (Rec(m).ObjectFlags & FlagActive) != 0;
      RecFlags(m) |= FlagActive | FlagGroupExpansion;
      if (!was) Newly(m);
    }
  }

  // The centre and the mean bond length of the marked part. Its atoms are met first by the bonds
  // without the mark (in index order), then by its marked bonds: an atom met by both kinds is a
  // joint with the rest of the drawing.
  void Measure() {
    bonds_.clear();
    for (uint16_t i : marked_)
      if (IsLive(Rec(i)) && Rec(i).Type == ObjBond) bonds_.push_back(i);
    // Marking order depends on the walk. Index order settles which bond meets a joint atom first,
    // and so which other end may stand in for it below.
    std::sort(bonds_.begin(), bonds_.end());
    for (uint16_t b : bonds_)
      for (uint16_t a : {Rec(b).Bond.Atom1, Rec(b).Bond.Atom2}) {
        if (!AtomIndex(a)) continue;
        // AtomScratch runs through four states: 0 when all bonds at the atom are marked, 1 when
        // some live bond is not, then 2 or 3 once the atom has been counted as inner or as joint.
        // An atom shared by several bonds thus enters its sum once.
        uint16_t state = 0;
        for (uint32_t k = all_start_[a]; k < all_start_[a + 1] && !state; ++k)
          if (!(Rec(all_bonds_[k]).ObjectFlags & FlagActive)) state = 1;
        RecWrite(a).Atom.AtomScratch = state;
      }
    double inner[3] = {0, 0, 0}, joint[3] = {0, 0, 0}, length_sum = 0.0;
    uint32_t inner_count = 0, joint_count = 0, bond_count = 0;
    for (uint16_t i : bonds_) {
      ObjectRecord& b = RecWrite(i);
      // Tells the loop in BondLengthScale that this bond's molecule is done.
      b.Bond.Visited = 1;
      const uint16_t ends[2] = {b.Bond.Atom1, b.Bond.Atom2};
      for (int k = 0; k < 2; ++k) {
        const uint16_t a = ends[k], other = ends[1 - k];
        if (!AtomIndex(a)) continue;
        ObjectRecord& atom = RecWrite(a);
        if (atom.Atom.AtomScratch == 0) {
          atom.Atom.AtomScratch = 2;
          ++inner_count;
          inner[0] += atom.Atom.OriginX;
          inner[1] += atom.Atom.OriginY;
          inner[2] += atom.Atom.Z;
        } else if (atom.Atom.AtomScratch == 1) {
          ++joint_count;
          // A joint atom outside the marked part does not move, so the marked bond's other end is
          // used in its place when that is an atom.
          const uint16_t at = (atom.ObjectFlags & FlagActive) || !AtomIndex(other) ? a : other;
          joint[0] += Rec(at).Atom.OriginX;
          joint[1] += Rec(at).Atom.OriginY;
          joint[2] += Rec(at).Atom.Z;
          atom.Atom.AtomScratch = 3;
        }
      }
      if (AtomIndex(ends[0]) && AtomIndex(ends[1]) && Marked(ends[0]) && Marked(ends[1])) {
        length_sum += AtomDistance(ends[0], ends[1]);
        ++bond_count;
      }
    }
    centre_[0] = centre_[1] = centre_[2] = 0.0f;
    // Joints take precedence: with a single marked joint the centre is that atom, which therefore
    // stays put while the rest grows or shrinks around it.
    if (joint_count) {
      for (int k = 0; k < 3; ++k) centre_[k] = (float)(joint[k] / joint_count);
    } else if (inner_count) {
      for (int k = 0; k < 3; ++k) centre_[k] = (float)(inner[k] / inner_count);
    }
    // Target over mean: lengths 10 and 14 with target 30 give a mean of 12 and a factor of 2.5.
    // With no measurable bond the factor is 1 and sizes stay.
    factor_ = bond_count == 0 || length_sum == 0.0 ? 1.0f : (float)(target_ / (length_sum / bond_count));
  }

  void Apply() {
    const float* c = centre_;
    const float factor = factor_;
    const bool labels_scale = SystemParameters.Atom_like_Text != 0;
    // Distances from the centre are multiplied: with centre 4 and factor 2.5, x = 10 goes to 4 +
    // 2.5 * 6 = 19.
    auto scale = [&](float& x, float& y) {
      x = c[0] + factor * (x - c[0]);
      y = c[1] + factor * (y - c[1]);
    };
    for (uint16_t i : marked_) {
      const ObjectRecord& found = Rec(i);
      if (!Active(found) || found.Type == ObjFileObject) continue;
      change_->Alter(i, [&](ObjectRecord& r) {
        // An atom's matrix shapes its label, so it follows the Atom_like_Text setting; other types
        // are resized either way.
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
            // The scale lambda covers the plane only, so the atom's depth is scaled here by the
            // same rule.
            r.Atom.Z = c[2] + factor * (r.Atom.Z - c[2]);
            break;
          default:
            break;
        }
        // The origin is reached through Line whatever the type, which relies on all types accepted
        // by HasOrigin keeping it at the same place in the record.
        if (HasOrigin(r.Type)) scale(r.Line.OriginX, r.Line.OriginY);
      });
    }
  }

  float target_;
  RecordsChange* change_;
  float centre_[3] = {0, 0, 0};
  float factor_ = 1.0f;
  std::vector<uint16_t> selected_head_, selected_next_, circles_head_, circles_next_, all_bonds_;
  std::vector<uint32_t> all_start_;
  std::vector<std::vector<uint16_t>> groups_;
  // queue_ holds what the walk still has to expand; marked_ also takes the circles added
  // afterwards, so a circle found that way does not pull in its group.
  std::vector<uint16_t> marked_, queue_, bonds_;
};

}  // namespace

// Returns 0 before touching any record when the bond or the target is unusable, 1 once the
// selected molecules have been gone through.
static int BondLengthScale(uint16_t bond, RecordsChange* change) {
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
  // Scale reads an active mark as already reached, so leftover marks would cut a molecule short.
  MarksClear();
  MoleculeScaler scaler(target, change);
  // Visited is only ever set, so the next molecule's start lies after the last one's.
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& r = Rec(i);
    if (!IsLive(r) || r.Type != ObjBond || !(r.ObjectFlags & FlagSelected) || r.Bond.Visited) continue;
    scaler.Scale((uint16_t)i);
    RecWrite(i).Bond.Visited = 1;
  }
  BondsRecomputeSet(1);
  return 1;
}

int BondLengthNormalize(uint16_t bond) {
  // Only the atoms and objects of the scaled molecules take new numbers: only they are kept, and
  // each is tallied while the scaler has it at hand.
  RecordsChange change(RecordsChange::Tallied);
  // The result is returned only if the change holds; otherwise the scaling counts as refused and
  // the caller gets 0, as for an unusable target.
  const int scaled = BondLengthScale(bond, &change);
  if (change.Holds()) return scaled;
  // (The records were kept with the marks of the walk.)
  MarksClear();
  CoordinatesRefused();
  return 0;
}

void BondAlign(uint16_t bond, uint16_t vertical, const float point[2]) {
  if (bond < 1 || bond > ObjectBuffer.Count || Rec(bond).Type != ObjBond) return;
  const uint16_t a1 = Rec(bond).Bond.Atom1, a2 = Rec(bond).Bond.Atom2;
  if (!AtomIndex(a1) || !AtomIndex(a2)) return;
  const ObjectRecord& p1 = Rec(a1);
  const ObjectRecord& p2 = Rec(a2);
  // Alpha is the bond's angle negated and brought into one positive turn, so turning by alpha
  // itself would lay the bond along +x.
  float alpha = (float)-SafeAtan2(p2.Atom.OriginY - p1.Atom.OriginY, p2.Atom.OriginX - p1.Atom.OriginX);
  if (alpha < 0.0f) alpha += FullTurn;
  float theta;
  if (!vertical) {
    // The nearest horizontal is chosen, so the turn stays within a right angle. A bond with dx =
    // dy = 1 has alpha 315 degrees and turns by -45; for vertical it turns by 315 - 270 = 45.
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
  // The pivot is copied out because its own record is turned with the rest; rounding there must
  // not shift the centre between steps.
  const float px = Rec(pivot).Atom.OriginX, py = Rec(pivot).Atom.OriginY;
  // A turn whose result would not be finite is taken back at its end.
  RecordsChange change(RecordsChange::Whole);
  OpsActiveObjectsDraw(DrawErase, 0);
  // The divisor is 15 degrees in radians. A turn of 10 degrees would give 0 steps and is raised to
  // 3, which also keeps the divisions below away from zero.
  int steps = (int)(std::fabs(theta) / 0.261799414952596);
  if (steps < 3) steps = 3;
  const float s = std::sin(theta / steps), c = std::cos(theta / steps);
  const bool labels_turn = SystemParameters.Atom_like_Text != 0;
  // Both offsets are taken before x is overwritten, since the new y needs the old x.
  auto turn = [&](float& x, float& y, float cx, float cy) {
    const float ox = x - cx, oy = y - cy;
    x = cx + c * ox - s * oy;
    y = cy + s * ox + c * oy;
  };
  // The records themselves are turned a little further at each step, so the steps add up to theta
  // and the last one leaves the final position.
  for (int k = 0; k < steps; ++k) {
    for (int i = 1; i <= ObjectBuffer.Count; ++i) {
      if (!Active(Rec(i))) continue;
      ObjectRecord& r = change.Alter((uint16_t)i);
      if (r.Type != ObjFileObject && r.Type != ObjBezierArrow && (r.Type != ObjAtom || labels_turn)) {
        // The matrix is turned as two vectors about zero, since it carries direction and size but
        // no position.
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
    // Drawing the same frame again in XOR removes it; this must happen before the next step moves
    // the records.
    OpsActiveObjectsDraw(DrawXor, 0);
  }
  // Asked before the final drawing, so that the screen shows the state that stays, whether turned
  // or taken back.
  const bool held = change.Holds();
  BondsRecomputeSet(1);
  OpsActiveObjectsDraw(DrawNormal, 0);
  if (!held) CoordinatesRefused();
}
