// Atom-to-bond index: one compressed list per atom index, built in two passes over the buffer.
#include "model/atom_bond_index.h"
#include "model/object_buffer.h"

static int HoldCount;
static std::vector<uint32_t> FirstOf;   // atom a's bonds are Bonds[FirstOf[a] .. FirstOf[a + 1])
static std::vector<uint16_t> Bonds;

static bool IsLiveBondRecord(const ObjectRecord& r) { return r.Type == ObjBond && r.DeletionGeneration == 0; }

static void IndexBuild() {
  const int n = ObjectBuffer.Count;
  FirstOf.assign((size_t)n + 2, 0);
  auto counted = [n](int atom) { return atom > 0 && atom <= n; };
  for (int i = 1; i <= n; ++i) {
    const ObjectRecord& r = Rec(i);
    if (!IsLiveBondRecord(r)) continue;
    if (counted(r.Bond.Atom1)) ++FirstOf[r.Bond.Atom1 + 1];
    if (r.Bond.Atom2 != r.Bond.Atom1 && counted(r.Bond.Atom2)) ++FirstOf[r.Bond.Atom2 + 1];
  }
  for (int a = 1; a <= n + 1; ++a) FirstOf[a] += FirstOf[a - 1];
  Bonds.assign(FirstOf[n + 1], 0);
  std::vector<uint32_t> next(FirstOf.begin(), FirstOf.end() - 1);
  for (int i = 1; i <= n; ++i) {   // in index order, so every list comes out sorted
    const ObjectRecord& r = Rec(i);
    if (!IsLiveBondRecord(r)) continue;
    if (counted(r.Bond.Atom1)) Bonds[next[r.Bond.Atom1]++] = (uint16_t)i;
    if (r.Bond.Atom2 != r.Bond.Atom1 && counted(r.Bond.Atom2)) Bonds[next[r.Bond.Atom2]++] = (uint16_t)i;
  }
}

void AtomBondIndexHold() {
  if (HoldCount++ == 0) IndexBuild();
}

void AtomBondIndexRelease() {
  if (HoldCount == 0) return;
  if (--HoldCount == 0) {
    FirstOf.clear();
    Bonds.clear();
  }
}

bool AtomBondIndexHeld() { return HoldCount > 0; }

int AtomBondsCollect(int atom, std::vector<uint16_t>& out) {
  out.clear();
  if (atom <= 0) return 0;
  if (HoldCount > 0) {
    if ((size_t)atom + 1 < FirstOf.size())
      out.assign(Bonds.begin() + FirstOf[atom], Bonds.begin() + FirstOf[atom + 1]);
    return (int)out.size();
  }
  uint16_t it = 0;
  for (;;) {   // the iterator, not the returned atom, tells the end: a bond may lack its second atom
    AtomNextBond(atom, &it);
    if (it == 0) break;
    out.push_back(it);
  }
  return (int)out.size();
}
