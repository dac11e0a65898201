// Stand-in for the neighbour list of the fragment operations (see pending_fragments.h).
#include "model/pending_fragments.h"
#include "model/object_buffer.h"

// Scans the whole object buffer on each call, without removing duplicates: two bonds to one atom
// list it twice.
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
    // Records number from 1, so an end of 0 names none.
    if (other == 0) continue;
    // With room 2 and three matches, *count stops at 2 while found reaches 3.
    if (*count < room) list[(*count)++] = (flags & NeighboursAsBonds) ? (uint16_t)i : other;
    ++found;
  }
  return found;
}
