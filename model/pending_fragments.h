// The neighbour list of the fragment operations, declared as its own module will offer it; the
// stand-in in pending_fragments.cpp lists neighbours over live bonds without the flags' filters
// on marks.
#pragma once
#include <cstdint>

enum : int {
  NeighboursWithInvisible = 4,  // include invisible bonds (type 12)
  NeighboursAsBonds = 8,        // list the bonds rather than the atoms at their other ends
};
// The neighbours of the atom over its live bonds in index order (the other end, Atom1 for a bond
// from the atom to itself), or the bonds with NeighboursAsBonds. At most room entries are written
// to list and *count says how many; the result is the number found, which may exceed room.
int AtomNeighboursList(uint16_t atom, int* count, uint16_t* list, int room, int flags);
