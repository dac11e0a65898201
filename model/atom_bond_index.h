// The bonds that meet at each atom, for the chemistry searches and the bond renderer, which must
// not walk the whole object buffer once per atom. Without a hold, AtomBondsCollect walks the
// buffer as AtomNextBond does; while a hold is active it answers from an index built at the first
// hold. Hold it only around work that adds, deletes, retypes or re-points no bond (drawing a
// whole drawing, settling inner lines); the index is not kept up to date.
#pragma once
#include <cstdint>
#include <vector>

void AtomBondIndexHold();
void AtomBondIndexRelease();
bool AtomBondIndexHeld();

// The live bonds at the atom in increasing index, each once (a bond with both ends on the atom
// too), as AtomNextBond walks them; out is cleared first. Returns their number.
int AtomBondsCollect(int atom, std::vector<uint16_t>& out);

// Holds the index for the lifetime of the object.
struct AtomBondIndexScope {
  AtomBondIndexScope() { AtomBondIndexHold(); }
  ~AtomBondIndexScope() { AtomBondIndexRelease(); }
  AtomBondIndexScope(const AtomBondIndexScope&) = delete;
  AtomBondIndexScope& operator=(const AtomBondIndexScope&) = delete;
};
