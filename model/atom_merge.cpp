// Atom merge.
#include "model/atom_merge.h"
#include <cmath>
#include <vector>
#include "model/object_buffer.h"
#include "model/record_finite.h"
#include "model/ring_search.h"

namespace {

bool LiveAtom(uint16_t i) { return i >= 1 && i <= ObjectBuffer.Count && IsLive(Rec(i)) && Rec(i).Type == ObjAtom; }


// Emptied for the next compaction; the generation byte keeps the old type.
void RemoveBond(ObjectRecord& r) {
  r.Type = ObjEmpty;
  r.DeletionGeneration = ObjBond;
}

float Ratio(float num, float den) {
  const float f = num / den;
  return std::isfinite(f) && f > 0 ? f : 1.0f;
}

}  // namespace

void AtomsMerge(RecordsChange& change, uint16_t a, uint16_t b) {
  if (a == b || !LiveAtom(a) || !LiveAtom(b)) return;
  const int count = ObjectBuffer.Count;
  auto other_end = [](const ObjectRecord& r, uint16_t atom) -> uint16_t {
    if (r.Bond.Atom1 == atom) return r.Bond.Atom2;
    if (r.Bond.Atom2 == atom) return r.Bond.Atom1;
    return 0;
  };
  // One walk: the bond between the two goes, every scratch word is cleared, and a's neighbours
  // are collected; then they get scratch 1.
  std::vector<uint16_t> neighbours;
  for (int i = 1; i <= count; ++i) {
    ObjectRecord& r = change.Alter((uint16_t)i);
    if (!IsLive(r)) continue;
    if (r.Type == ObjAtom) {
      r.Atom.AtomScratch = 0;
    } else if (r.Type == ObjBond) {
      const uint16_t other = other_end(r, a);
      if (other == b)
        RemoveBond(r);
      else if (other >= 1 && other <= count)
        neighbours.push_back(other);
    }
  }
  for (uint16_t n : neighbours)
    if (Rec(n).Type == ObjAtom) change.Alter(n).Atom.AtomScratch = 1;

  ObjectRecord& ra = change.Alter(a);
  ObjectRecord& rb = change.Alter(b);
  if (RecLabel(ra)[0] == 0) {
    // Two atoms naming one (empty) string share it: deleting a's would shift b's onto the next label.
    if (ra.Atom.LabelOffset != rb.Atom.LabelOffset) {
      TextBufDelete(a);
      ra.Atom.LabelOffset = rb.Atom.LabelOffset;
    }
  } else {
    TextBufDelete(b);
  }
  const float sx = Ratio(std::hypot(rb.Matrix[0], rb.Matrix[1]), std::hypot(ra.Matrix[0], ra.Matrix[1]));
  const float sy = Ratio(std::hypot(rb.Matrix[2], rb.Matrix[3]), std::hypot(ra.Matrix[2], ra.Matrix[3]));

  // The second walk: b's bonds that would double one of a's go, the marked atoms' label frames
  // take on b's size, and every reference to b becomes a.
  for (int i = 1; i <= count; ++i) {
    ObjectRecord& r = change.Alter((uint16_t)i);
    if (!IsLive(r)) continue;
    if (r.Type == ObjAtom) {
      if (!(r.ObjectFlags & FlagActive)) continue;
      r.Matrix[0] *= sx;
      r.Matrix[1] *= sx;
      r.Matrix[2] *= sy;
      r.Matrix[3] *= sy;
    } else if (r.Type == ObjBond) {
      const uint16_t other = other_end(r, b);
      if (other >= 1 && other <= count && Rec(other).Type == ObjAtom && Rec(other).Atom.AtomScratch == 1) {
        RemoveBond(r);
        continue;
      }
      r.Bond.Recompute = 1;
      if (r.Bond.Atom1 == b) r.Bond.Atom1 = a;
      if (r.Bond.Atom2 == b) r.Bond.Atom2 = a;
    } else if (r.Type == ObjAromaticCircle) {
      for (uint16_t& ring_atom : r.Aromatic.RingAtoms) {
        if (ring_atom == 0) break;
        if (ring_atom == b) ring_atom = a;
      }
    }
  }
  // b's label now belongs to a or is gone: the emptied record must claim none, or a compaction
  // would cut the string its offset names.
  rb.Type = ObjEmpty;
  rb.DeletionGeneration = 0;
  InsideBondsCount(0);
}

uint16_t BondNearestEnd(uint16_t bond, float x, float y, float) {
  const ObjectRecord& r = Rec(bond);
  const ObjectRecord& p = Rec(r.Bond.Atom1);
  const ObjectRecord& q = Rec(r.Bond.Atom2);
  const float d1 = std::hypot(x - p.Atom.OriginX, y - p.Atom.OriginY);
  const float d2 = std::hypot(x - q.Atom.OriginX, y - q.Atom.OriginY);
  return d1 < d2 ? r.Bond.Atom1 : r.Bond.Atom2;
}
