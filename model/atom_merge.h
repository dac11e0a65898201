// Merging two atoms that lie on one another (the join mode's last step), and the nearer end of a
// bond to a point.
#pragma once
#include <cstdint>

// Folds atom b into atom a: b's bonds and ring entries move to a, a bond between them and the
// bonds that would duplicate one of a's disappear, a keeps its label or takes b's when its own is
// empty, and the labels of the marked atoms take on the size of b's. Nothing happens unless a and
// b are two different live atoms. The records it alters it takes through the change of the
// caller's step.
class RecordsChange;
void AtomsMerge(RecordsChange& change, uint16_t a, uint16_t b);
// The end atom of the bond nearer to (x, y) in the plane; Atom2 on a tie.
uint16_t BondNearestEnd(uint16_t bond, float x, float y, float z);
