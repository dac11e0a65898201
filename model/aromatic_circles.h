// Aromatic circles and the bonds whose drawing depends on an atom: putting a circle into a ring of
// selected atoms, and the neighbour-bond list that the point-move mode fills while it drags one
// atom (the renderer draws the listed bonds and circles again with the moving bonds). The buffers
// must be locked.
#pragma once
#include <cstdint>

struct View;

// The bonds (types 13 and 14 while an atom is dragged) and aromatic circles to redraw with a
// dragged atom: Entries[0 .. Last], bonds first, Last -1 when empty.
struct NeighbourBondListRecord {
  uint16_t Entries[16];
  int32_t Last;
};
extern NeighbourBondListRecord NeighbourBondList;

// on 1: every asymmetric double (3) or aromatic (11) bond that shares an atom with a bond of the
// atom, but is not one of them, is listed and takes its drag form (13 or 14); then the live
// aromatic circles through the atom are listed; 16 entries at most. on 0: the listed bonds get
// their types back and the list is emptied.
void NeighbourBondsMark(uint16_t atom, uint16_t on);

// A circle into the ring of the 3 to 7 selected atoms: appended after the last record, selected,
// drawn through view, and the tool becomes the bond tool. 1 when added; 0 after message 913 (ring
// size) or 914 (that ring has a circle), after the range message when the circle would lie past
// the drawing's reach (nothing added), or when the buffer has no room for one more record.
int AromaticCircleInsert(const View* view);
