// Stand-in for the neighbour-bond list of the aromatic circles and neighbour bonds, which the
// bond junctions read while an atom is dragged, until its module provides it.
#pragma once
#include <cstdint>

// The bonds (types 13 and 14 while an atom is dragged) and aromatic circles to redraw with a
// dragged atom: Entries[0 .. Last], Last -1 when empty.
struct NeighbourBondListRecord {
  uint16_t Entries[16];
  int32_t Last;
};
extern NeighbourBondListRecord NeighbourBondList;
