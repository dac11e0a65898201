// Ring search and inner-line side of asymmetric double and aromatic bonds.
//
// The ring search labels atoms level by level from both ends of the bond and takes the bonds in
// index order within each level, as a scan over the whole buffer would; it only ever looks at the
// bonds of atoms already labelled, so one search costs the size of its neighbourhood, not of the
// drawing.
#include "model/ring_search.h"
#include <optional>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <unordered_map>
#include <vector>
#include "model/atom_bond_index.h"
#include "model/geometry.h"
#include "model/object_buffer.h"

static bool IsInnerLineBond(const ObjectRecord& r) {
  return r.Type == ObjBond && r.DeletionGeneration == 0 &&
         (r.Bond.BondType == BondAsymDouble || r.Bond.BondType == BondAromatic);
}

// The atoms bonded to atom through visible bonds, in bond index order (a bond with both ends on
// the atom names the atom itself).
static void NeighbourAtoms(int atom, std::vector<uint16_t>& out) {
  static std::vector<uint16_t> bonds;
  AtomBondsCollect(atom, bonds);
  out.clear();
  for (uint16_t b : bonds) {
    const BondBody& body = Rec(b).Bond;
    if (body.BondType == BondInvisible) continue;
    uint16_t other = body.Atom1 == atom ? body.Atom2 : body.Atom1;
    if (other) out.push_back(other);
  }
}

uint16_t InsideBondNeighbours(uint16_t bond) {
  BondBody& b = RecWrite(bond).Bond;
  b.InnerRef1 = b.InnerRef2 = 0;
  std::vector<uint16_t> list;
  uint16_t result = 0;
  NeighbourAtoms(b.Atom1, list);
  if (list.size() == 1) {
    b.InnerRef1 = b.Atom1;
  } else if (list.size() == 2) {
    b.InnerRef1 = list[0] == b.Atom2 ? list[1] : list[0];
    ++result;
  } else {
    return 0;
  }
  NeighbourAtoms(b.Atom2, list);
  if (list.size() == 1) {
    b.InnerRef2 = b.Atom2;
  } else if (list.size() == 2) {
    b.InnerRef2 = list[0] == b.Atom1 ? list[1] : list[0];
    ++result;
  } else {
    b.InnerRef1 = 0;
    return 0;
  }
  return result;
}

namespace {
struct AtomLabel {
  int Side;    // signed: + from Atom1's side, - from Atom2's; magnitude 1 + successors
  int Level;
};
int Sign(int v) { return v < 0 ? -1 : 1; }
void Grow(int& side) { side += Sign(side); }
void Shrink(int& side) { side -= Sign(side); }
}  // namespace

uint16_t BondRingSearch(uint16_t bond) {
  BondBody& searched = RecWrite(bond).Bond;
  searched.InnerRef1 = searched.InnerRef2 = 0;
  const uint16_t a1 = searched.Atom1, a2 = searched.Atom2;
  if (a1 == 0 || a2 == 0) return 0;
  AtomBondIndexScope index;   // one search may visit the same atoms' bonds several times

  std::unordered_map<uint16_t, AtomLabel> labels;
  std::unordered_map<uint16_t, uint16_t> visited;   // bonds reached, with their Visited value
  std::vector<uint16_t> atomBonds;
  auto label = [&](uint16_t atom) -> AtomLabel* {
    auto it = labels.find(atom);
    return it == labels.end() ? nullptr : &it->second;
  };
  auto visitedOf = [&](uint16_t b) -> uint16_t {
    auto it = visited.find(b);
    return it == visited.end() ? 0 : it->second;
  };

  visited[bond] = 1;
  labels[a1] = {+1, 0};
  labels[a2] = {-1, 0};
  int result = 0;
  for (int r = 1; r <= 4 && result == 0; ++r) {
    // Candidates: the unvisited bonds of every labelled atom; an atom labelled during this level
    // adds its bonds that the scan has not passed yet.
    std::set<uint16_t> candidates;
    auto addBondsOf = [&](uint16_t atom, uint16_t after) {
      AtomBondsCollect(atom, atomBonds);
      for (uint16_t b : atomBonds)
        if (b > after && visitedOf(b) == 0) candidates.insert(b);
    };
    for (const auto& entry : labels) addBondsOf(entry.first, 0);
    while (!candidates.empty()) {
      const uint16_t b = *candidates.begin();
      candidates.erase(candidates.begin());
      if (visitedOf(b) != 0) continue;
      const BondBody& body = Rec(b).Bond;
      const uint16_t p = body.Atom1, q = body.Atom2;
      if (p == 0 || q == 0) continue;
      AtomLabel* lp = label(p);
      AtomLabel* lq = label(q);
      if (!lp || !lq) {
        if ((lp && lp->Level >= r) || (lq && lq->Level >= r)) continue;
        const uint16_t to = lp ? q : p;
        AtomLabel* lf = lp ? lp : lq;
        Grow(lf->Side);
        labels[to] = {Sign(lf->Side), r};
        visited[b] = (uint16_t)(r + 1);
        addBondsOf(to, b);
      } else if (Sign(lp->Side) != Sign(lq->Side)) {
        Grow(lp->Side);
        Grow(lq->Side);
        visited[b] = (uint16_t)(r + 1);
        result = std::abs(lq->Side) + std::abs(lp->Side) + 1;
        break;
      }
    }
  }

  if (result != 0) {
    // Prune dead branches leaf by leaf; what keeps a mark is the ring through the bond.
    std::vector<uint16_t> order;
    for (const auto& entry : visited) order.push_back(entry.first);
    std::sort(order.begin(), order.end());
    for (bool changed = true; changed;) {
      changed = false;
      for (uint16_t b : order) {
        uint16_t& v = visited[b];
        if (v == 0) continue;
        const BondBody& body = Rec(b).Bond;
        AtomLabel* lp = label(body.Atom1);
        AtomLabel* lq = label(body.Atom2);
        if (!lp || !lq) continue;
        if (std::abs(lp->Side) == 1) {
          Shrink(lq->Side);
          v = 0;
          changed = true;
        }
        if (std::abs(lq->Side) == 1) {
          Shrink(lp->Side);
          v = 0;
          changed = true;
        }
      }
    }
    int found = 0;
    for (uint16_t b : order) {
      if (visited[b] != 2) continue;
      const BondBody& body = Rec(b).Bond;
      bool hit = false;
      if (body.Atom1 == a1 || body.Atom2 == a1) {
        searched.InnerRef1 = body.Atom1 == a1 ? body.Atom2 : body.Atom1;
        hit = true;
      }
      if (body.Atom1 == a2 || body.Atom2 == a2) {
        searched.InnerRef2 = body.Atom1 == a2 ? body.Atom2 : body.Atom1;
        hit = true;
      }
      if (hit && ++found == 2) break;
    }
  }

  // The marks stay in the records for whoever looks at them next (who clears them first).
  for (const auto& entry : labels) {
    ObjectRecord& atom = RecWrite(entry.first);
    if (atom.Type != ObjAtom) continue;
    atom.Atom.AtomScratch = (uint16_t)(((uint8_t)(int8_t)entry.second.Side) | (entry.second.Level << 8));
  }
  for (const auto& entry : visited) RecWrite(entry.first).Bond.Visited = entry.second;
  return (uint16_t)result;
}

uint16_t InsideBondsCount(uint16_t activeOnly) {
  // The index is built at the first bond that needs it: a drawing without such bonds costs one walk.
  std::optional<AtomBondIndexScope> index;
  uint16_t count = 0;
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& r = Rec(i);
    if (!IsInnerLineBond(r)) continue;
    if (activeOnly && !(r.ObjectFlags & FlagActive)) continue;
    if (!index) index.emplace();
    uint16_t v = BondRingSearch((uint16_t)i);
    if (v == 0) v = InsideBondNeighbours((uint16_t)i);
    if (v) ++count;
  }
  return count;
}

uint16_t InsideBondSide(uint16_t bond) {
  BondBody& b = RecWrite(bond).Bond;
  if (b.InnerRef1 == 0 || b.InnerRef2 == 0) return 0;
  // Compaction does not renumber the references, and drawing files carry them as stored: one
  // beyond the count names no atom (and may lie beyond the block).
  const int count = ObjectBuffer.Count;
  if (b.InnerRef1 > count || b.InnerRef2 > count || b.Atom1 == 0 || b.Atom1 > count || b.Atom2 == 0 ||
      b.Atom2 > count)
    return 0;
  uint16_t p = b.Atom1, v = b.Atom2, q = b.InnerRef2;
  if (b.InnerRef2 == b.Atom2) {
    if (b.Atom1 == b.Atom2) return 0;
    p = b.InnerRef1;
    v = b.Atom1;
    q = b.Atom2;
  }
  const TextBody& P = Rec(p).Atom;
  const TextBody& V = Rec(v).Atom;
  const TextBody& Q = Rec(q).Atom;
  // Page directions: y flipped so that angles run counter-clockwise on the page. A level line
  // gives -0.0 here, which atan2 tells from +0.0; the lone-bond orientation relies on that.
  float d = (float)SafeAtan2(-(P.OriginY - V.OriginY), P.OriginX - V.OriginX) -
            (float)SafeAtan2(-(Q.OriginY - V.OriginY), Q.OriginX - V.OriginX);
  if (d > FullTurn) d -= FullTurn;
  if (d < -FullTurn) d += FullTurn;
  if (d > ModelPi) d -= FullTurn;
  if (d < -ModelPi) d += FullTurn;
  if (!(d > 0)) return 0;
  std::swap(b.Atom1, b.Atom2);
  std::swap(b.InnerRef1, b.InnerRef2);
  return 1;
}

uint16_t InsideBondsUpdate(uint16_t activeOnly) {
  uint16_t reversed = 0;
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& r = Rec(i);
    if (!IsInnerLineBond(r)) continue;
    if (activeOnly && !(r.ObjectFlags & FlagActive)) continue;
    if (InsideBondSide((uint16_t)i)) reversed = 1;
  }
  return reversed;
}
