// Active marks over fragments, groups and the sides of a bond.
#include "model/fragments.h"
#include <vector>
#include "model/object_buffer.h"

namespace {

bool InRange(int i) { return i > 0 && i <= ObjectBuffer.Count; }
bool Marked(int i) { return InRange(i) && (Rec(i).ObjectFlags & FlagActive); }
bool Selected(int i) { return InRange(i) && (Rec(i).ObjectFlags & FlagSelected); }
bool ChemistryType(uint8_t type) { return type == ObjAtom || type == ObjBond || type == ObjAromaticCircle; }
bool GroupTaken(const ObjectRecord& r, uint16_t options) {
  return (options & FragmentGroupsAllTypes) || ChemistryType(r.Type);
}

// The members of every group by number, gathered once per fragment search so that pulling in
// many groups costs one walk of the buffer, not one per group.
struct GroupMembers {
  std::vector<std::vector<uint16_t>> ByGroup;
  const std::vector<uint16_t>& Of(uint8_t group) {
    if (ByGroup.empty()) {
      ByGroup.resize(256);
      for (int i = 1; i <= ObjectBuffer.Count; ++i)
        if (Rec(i).Group) ByGroup[Rec(i).Group].push_back((uint16_t)i);
    }
    return ByGroup[group];
  }
};

// GroupMembersMark with every record it newly marks handed to newly.
template <typename F>
uint16_t GroupPull(uint16_t object, uint16_t options, GroupMembers* members, F newly) {
  if (!InRange(object)) return 0;
  const ObjectRecord& o = Rec(object);
  if (!IsLive(o) || !GroupTaken(o, options)) return 0;
  if (o.Group == 0 || (o.ObjectFlags & FlagGroupExpansion)) return 0;
  const uint8_t group = o.Group;
  auto take = [&](int i) {
    const ObjectRecord& r = Rec(i);
    if (r.Group != group || !GroupTaken(r, options)) return;
    const bool was = (r.ObjectFlags & FlagActive) != 0;
    RecFlags(i) |= FlagActive | FlagGroupExpansion;
    if (!was) newly((uint16_t)i);
  };
  if (members) {
    for (uint16_t i : members->Of(group)) take(i);
  } else {
    for (int i = 1; i <= ObjectBuffer.Count; ++i) take(i);
  }
  return 1;
}

}  // namespace

void MarksClear() {
  for (int i = 1; i <= ObjectBuffer.Count; ++i)
    RecFlags(i) &= (uint16_t)~(FlagActive | FlagGroupExpansion);
}

void ScratchFlagsClear(int kind) {
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    ObjectRecord& r = RecWrite(i);
    if (!IsLive(r)) continue;
    if (kind == ObjAtom && r.Type == ObjAtom) r.Atom.AtomScratch = 0;
    if (kind == ObjBond && r.Type == ObjBond) r.Bond.Visited = 0;
  }
}

int AtomNeighboursList(uint16_t atom, int* count, uint16_t* list, int room, int flags) {
  int found = 0;
  *count = 0;
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& r = Rec(i);
    if (!IsLive(r) || r.Type != ObjBond) continue;
    if (r.Bond.BondType == BondInvisible && !(flags & NeighboursWithInvisible)) continue;
    uint16_t other;
    if (r.Bond.Atom1 == atom)
      other = r.Bond.Atom2 == atom ? r.Bond.Atom1 : r.Bond.Atom2;
    else if (r.Bond.Atom2 == atom)
      other = r.Bond.Atom1;
    else
      continue;
    if (other == 0) continue;
    if ((flags & NeighboursMarkedOnly) && !Marked(other)) continue;
    if ((flags & NeighboursUnmarkedOnly) && Marked(other)) continue;
    if (*count < room) list[(*count)++] = (flags & NeighboursAsBonds) ? (uint16_t)i : other;
    ++found;
  }
  return found;
}

uint16_t GroupMembersMark(uint16_t object, uint16_t options) {
  return GroupPull(object, options, nullptr, [](uint16_t) {});
}

// The spread runs as a search over the bonds at each marked record rather than in whole passes
// over the bonds, which along a chain stored against its direction would mark one bond per pass.
// The marked set is the same: every marked record spreads over its bonds, every marked bond to
// its ends, until nothing new is reached. One walk of the buffer clears the marks, gathers the
// marks already set and the aromatic circles, and links every bond into the lists of its ends.
uint16_t FragmentMark(uint16_t start, uint16_t options, uint16_t clear, uint16_t selected_only) {
  const int n = ObjectBuffer.Count;
  bool startable = InRange(start) && (!selected_only || Selected(start));
  if (startable && Rec(start).Type == ObjAromaticCircle) {
    start = Rec(start).Aromatic.RingAtoms[0];
    startable = InRange(start);
  }
  if (!startable) {
    if (clear == 1) MarksClear();
    return 0;
  }
  auto carries = [&](const ObjectRecord& r) {
    return IsLive(r) && r.Type == ObjBond && (!selected_only || (r.ObjectFlags & FlagSelected));
  };
  // head[a]: the first bond at record a; next[2 b + k]: the bond after b in the list of its end k.
  static std::vector<uint16_t> head, next, queue, circles;
  head.assign((size_t)n + 1, 0);
  next.assign(2 * ((size_t)n + 1), 0);
  queue.clear();
  circles.clear();
  for (int i = 1; i <= n; ++i) {
    const ObjectRecord& r = Rec(i);
    if (clear == 1)
      RecFlags(i) &= (uint16_t)~(FlagActive | FlagGroupExpansion);
    else if (r.ObjectFlags & FlagActive)
      queue.push_back((uint16_t)i);
    if (r.Type == ObjAromaticCircle && r.Aromatic.RingAtoms[0]) circles.push_back((uint16_t)i);
    if (!carries(r)) continue;
    const uint16_t a1 = r.Bond.Atom1, a2 = r.Bond.Atom2;
    if (InRange(a1)) next[2 * i] = head[a1], head[a1] = (uint16_t)i;
    if (InRange(a2) && a2 != a1) next[2 * i + 1] = head[a2], head[a2] = (uint16_t)i;
  }
  uint32_t total = (uint32_t)queue.size();
  GroupMembers members;
  auto newly = [&](uint16_t i) {
    queue.push_back(i);
    ++total;
  };
  auto mark = [&](int i) {
    RecFlags(i) |= FlagActive;
    newly((uint16_t)i);
    if (options & FragmentWithGroups) GroupPull((uint16_t)i, options, &members, newly);
  };
  if (!(Rec(start).ObjectFlags & FlagActive))
    mark(start);
  else if (options & FragmentWithGroups)
    GroupPull(start, options, &members, newly);
  for (size_t q = 0; q < queue.size(); ++q) {
    const uint16_t x = queue[q];
    if (carries(Rec(x))) {
      const BondBody& b = Rec(x).Bond;
      for (uint16_t end : {b.Atom1, b.Atom2})
        if (InRange(end) && !Marked(end) && (!selected_only || Selected(end))) mark(end);
    }
    for (uint16_t b = head[x]; b;) {
      if (!Marked(b)) mark(b);
      b = Rec(b).Bond.Atom1 == x ? next[2 * b] : next[2 * b + 1];
    }
  }
  for (uint16_t c : circles) {
    const ObjectRecord& r = Rec(c);
    bool all = true;
    for (int k = 0; k < 7 && r.Aromatic.RingAtoms[k]; ++k)
      if (!Marked(r.Aromatic.RingAtoms[k])) all = false;
    if (!all) continue;
    RecFlags(c) |= FlagActive;
    ++total;
  }
  return (uint16_t)total;
}

namespace {

// Bonds are hidden from the search by a deletion generation of 1; each keeps the generation it
// had, so a bond that was deleted before stays deleted.
struct HiddenBond {
  uint16_t Index;
  uint8_t Generation;
};
void Hide(uint16_t bond) { RecWrite(bond).DeletionGeneration = 1; }
void Unhide(const HiddenBond& h) { RecWrite(h.Index).DeletionGeneration = h.Generation; }

// Marks one side by the sizes: the larger part for mode >= 0 (ties to atom 1), the smaller for
// mode < 0 (ties to atom 2).
uint16_t SideChoose(uint16_t atom1, uint16_t atom2, uint16_t size1, uint16_t* out_atom, int mode) {
  const uint16_t size2 = FragmentMark(atom2, 0, 1, 0);
  const bool second = mode >= 0 ? size2 > size1 : size2 <= size1;
  if (second) {
    *out_atom = atom2;
    return size2;
  }
  FragmentMark(atom1, 0, 1, 0);
  *out_atom = atom1;
  return size1;
}

}  // namespace

uint16_t FragmentSplitAtBond(uint16_t bond, uint16_t* out_atom, int mode) {
  if (!InRange(bond) || Rec(bond).Type != ObjBond) return 0;
  const HiddenBond self = {bond, Rec(bond).DeletionGeneration};
  if (mode != 0) Hide(bond);
  const uint16_t a1 = Rec(bond).Bond.Atom1, a2 = Rec(bond).Bond.Atom2;
  uint16_t result = 0;
  const uint16_t size1 = FragmentMark(a1, 0, 1, 0);
  if (!Marked(a2)) {
    result = SideChoose(a1, a2, size1, out_atom, mode);
  } else {
    enum { ListRoom = 12 };
    uint16_t l1[ListRoom], l2[ListRoom];
    int n1 = 0, n2 = 0;
    const int f1 = AtomNeighboursList(a1, &n1, l1, ListRoom, NeighboursWithInvisible | NeighboursAsBonds);
    const int f2 = AtomNeighboursList(a2, &n2, l2, ListRoom, NeighboursWithInvisible | NeighboursAsBonds);
    if (f1 != 2 || f2 != 2) {
      *out_atom = 0;
      result = size1;
    } else {
      HiddenBond listed[4];
      int k = 0;
      for (int i = 0; i < 2; ++i) listed[k++] = {l1[i], Rec(l1[i]).DeletionGeneration};
      for (int i = 0; i < 2; ++i) listed[k++] = {l2[i], Rec(l2[i]).DeletionGeneration};
      auto unhide_all = [&]() {
        for (int i = 3; i >= 0; --i) Unhide(listed[i]);
      };
      auto generation_of = [&](uint16_t b) {
        for (const HiddenBond& h : listed)
          if (h.Index == b) return h;
        return HiddenBond{b, 0};
      };
      for (const HiddenBond& h : listed) Hide(h.Index);
      struct Pair {
        uint16_t X, Y, N;
      } pairs[2];
      int recorded = 0;
      bool decided = false;
      for (int i = 0; i < 2 && !decided; ++i) {
        const uint16_t x = l1[i];
        Unhide(generation_of(x));
        for (int j = 0; j < 2; ++j) {
          const uint16_t y = l2[j];
          Unhide(generation_of(y));
          const uint16_t n = FragmentMark(a1, 0, 1, 0);
          if (!Marked(a2)) {
            Hide(y);
            continue;
          }
          MarksClear();
          if (recorded == 2 || (recorded == 1 && pairs[0].Y == y)) {
            unhide_all();
            result = SideChoose(a1, a2, n, out_atom, mode);
            decided = true;
            break;
          }
          pairs[recorded++] = {x, y, n};
          Hide(y);
          break;
        }
        if (!decided) Hide(x);
      }
      if (!decided) {
        if (recorded < 2) {
          // Nothing to choose between: the sides cannot be told apart, the whole fragment stays.
          unhide_all();
          *out_atom = 0;
          result = FragmentMark(a1, 0, 1, 0);
        } else {
          const bool second = mode >= 0 ? pairs[1].N >= pairs[0].N : pairs[1].N < pairs[0].N;
          const Pair& p = pairs[second ? 1 : 0];
          Unhide(generation_of(p.X));
          Unhide(generation_of(p.Y));
          *out_atom = a1;
          result = FragmentMark(a1, 0, 1, 0);
          unhide_all();
        }
      }
    }
  }
  Unhide(self);
  RecFlags(bond) |= FlagActive;
  return result;
}
