// The side of the inner line of asymmetric double and aromatic bonds (types 3 and 11). Each such
// bond keeps two reference atoms (InnerRef1 at its Atom1 end, InnerRef2 at its Atom2 end): the
// neighbours along a ring through the bond, else its ends' single other neighbours. The renderer
// draws the inner line to the right of Atom1 -> Atom2 as seen on the page; InsideBondSide swaps
// the bond's atoms whenever the reference has come to lie on the other side.
#pragma once
#include <cstdint>

// Settles the references of every live bond of type 3 or 11 (activeOnly: only those with the
// active mark) by BondRingSearch, failing that by InsideBondNeighbours. Returns how many bonds got
// a non-zero answer from either.
uint16_t InsideBondsCount(uint16_t activeOnly);
// References from the direct neighbours of the two ends; returns how many ends had exactly one
// other neighbour (0 with both references 0 when an end has more than one).
uint16_t InsideBondNeighbours(uint16_t bond);
// Breadth-first search from both ends for a ring through the bond, four levels deep. 0 when none
// is found (references 0); otherwise the size figure of the closure, with the references set to
// the ring neighbours of Atom1 and Atom2. Leaves its marks in the AtomScratch of the atoms and the
// Visited of the bonds it reached.
uint16_t BondRingSearch(uint16_t bond);
// InsideBondSide on every live bond of type 3 or 11 (filtered as above); 1 when any was reversed.
uint16_t InsideBondsUpdate(uint16_t activeOnly);
// 1 when it exchanged the bond's atoms (and references) to bring the tested reference onto the
// right-hand side of Atom1 -> Atom2 on the page, else 0.
uint16_t InsideBondSide(uint16_t bond);
