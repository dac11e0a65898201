// Merging atoms that lie on one another: bonds moved and de-duplicated, labels kept or taken
// over, label sizes of the marked atoms, aromatic circles, refused merges, compaction afterwards,
// and the nearer end of a bond.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "model/atom_merge.h"
#include "model/buffer_maintenance.h"
#include "model/object_buffer.h"
#include "tests/support/drawing_fixture.h"
#include "tests/support/molecule_builder.h"
#include "tests/support/unkept_change.h"

namespace {

// Checks how AtomsMerge folds its second atom into the first, across bonds, labels, label sizes
// and ring lists. The tests build records, keep their indices, merge, and read the same indices
// again. This works because a merge only marks records as deleted; they keep their places until
// ObjBufCompact removes them, after which indices must not be reused.
class AtomMerge : public DrawingTest {
 protected:
  bool Live(int i) { return IsLive(Rec(i)); }
  std::string Label(int i) { return RecLabel(Rec(i)); }
};

// After the merge a-b would join a to itself and b-c would repeat a-c, so both go. The bond d-b
// has b as its second end, and only that end is rewritten, giving d-a.
TEST_F(AtomMerge, TheJoiningBondGoesAndBsBondsMoveToA) {
  const int a = MolAtom(0, 0), b = MolAtom(0, 0), c = MolAtom(10, 0), d = MolAtom(0, 10);
  const int ab = MolBond(a, b), ac = MolBond(a, c), bc = MolBond(b, c), bd = MolBond(d, b);
  AtomsMerge(Unkept(), (uint16_t)a, (uint16_t)b);
  EXPECT_FALSE(Live(ab));
  // The deleted record keeps its former type in this field.
  EXPECT_EQ(ObjBond, Rec(ab).DeletionGeneration);
  EXPECT_FALSE(Live(b));
  EXPECT_TRUE(Live(ac));
  EXPECT_FALSE(Live(bc)) << "b-c would double a-c";
  ASSERT_TRUE(Live(bd));
  EXPECT_EQ(d, Rec(bd).Bond.Atom1);
  EXPECT_EQ(a, Rec(bd).Bond.Atom2);
  EXPECT_EQ(1, Rec(ac).Bond.Recompute);
}

TEST_F(AtomMerge, AnUnlabelledATakesBsLabelElseKeepsItsOwn) {
  const int a = MolAtom(0, 0), b = MolAtom(0, 0, "NH2"), c = MolAtom(5, 0, "Cl");
  AtomsMerge(Unkept(), (uint16_t)a, (uint16_t)b);
  EXPECT_EQ("NH2", Label(a));
  EXPECT_EQ("Cl", Label(c));
  const int e = MolAtom(0, 0, "OH"), f = MolAtom(0, 0, "Br");
  AtomsMerge(Unkept(), (uint16_t)e, (uint16_t)f);
  EXPECT_EQ("OH", Label(e));
  EXPECT_EQ("Cl", Label(c));
  // Searches the whole used text, not just the labels of live atoms, so a discarded label that
  // stayed behind would be found.
  EXPECT_EQ(std::string::npos, std::string(TextBuffer.Text, TextBuffer.Used).find("Br"));
}

TEST_F(AtomMerge, ACompactionAfterwardsKeepsEveryLabel) {
  // b's label is deleted or taken over: the emptied b must not take another record's label with it.
  for (bool a_labelled : {false, true}) {
    // New buffers make the second pass start with no records and no text from the first.
    BuffersUnlock();
    BuffersFree();
    ASSERT_EQ(1, BuffersCreate());
    ASSERT_EQ(1, BuffersLock());
    const int a = MolAtom(0, 0, a_labelled ? "S" : ""), b = MolAtom(0, 0, "O");
    const int c = MolAtom(5, 0, "Cl"), d = MolAtom(9, 0, "F");
    MolBond(a, c);
    MolBond(b, d);
    AtomsMerge(Unkept(), (uint16_t)a, (uint16_t)b);
    // Compaction drops b and the deleted records, so the remaining labels are collected by walking
    // the buffer, not by the old indices.
    ObjBufCompact(CompactEmpty | CompactDeleted);
    std::string labels;
    for (int i = 1; i <= ObjectBuffer.Count; ++i)
      if (Rec(i).Type == ObjAtom) labels += Label(i) + ",";
    EXPECT_EQ(a_labelled ? "S,Cl,F," : "O,Cl,F,", labels);
  }
}

TEST_F(AtomMerge, TwoAtomsOnTheSharedEmptyStringKeepIt) {
  const int c = MolAtom(5, 0, "Cl");
  const int a = MolAtom(0, 0), b = MolAtom(0, 0);
  // Both atoms now point at one empty string, so discarding b's label must not take away the text
  // that a still uses.
  RecWrite(b).Atom.LabelOffset = RecWrite(a).Atom.LabelOffset;
  AtomsMerge(Unkept(), (uint16_t)a, (uint16_t)b);
  EXPECT_EQ("", Label(a));
  EXPECT_EQ("Cl", Label(c));
}

// Each matrix row is scaled by b's row length over a's. Row one gives 3 / 2 = 1.5, turning m's (1,
// 1) into (1.5, 1.5); row two gives 2 / 1 = 2, turning its 1 into 2. The marked a grows from 2 to
// 3, while u is unmarked and stays.
TEST_F(AtomMerge, MarkedAtomsTakeTheSizeOfBsLabel) {
  const int a = MolAtom(0, 0), b = MolAtom(0, 0), m = MolAtom(5, 5), u = MolAtom(9, 9);
  RecWrite(a).Matrix[0] = 2, RecWrite(a).Matrix[1] = 0, RecWrite(a).Matrix[2] = 0, RecWrite(a).Matrix[3] = 1;
  RecWrite(b).Matrix[0] = 0, RecWrite(b).Matrix[1] = 3, RecWrite(b).Matrix[2] = 2, RecWrite(b).Matrix[3] = 0;
  RecWrite(m).Matrix[0] = 1, RecWrite(m).Matrix[1] = 1, RecWrite(m).Matrix[2] = 0, RecWrite(m).Matrix[3] = 1;
  RecWrite(u).Matrix[0] = 1, RecWrite(u).Matrix[3] = 1;
  RecFlags(m) = FlagActive;
  RecFlags(a) = FlagActive;
  AtomsMerge(Unkept(), (uint16_t)a, (uint16_t)b);
  EXPECT_FLOAT_EQ(1.5f, Rec(m).Matrix[0]);
  EXPECT_FLOAT_EQ(1.5f, Rec(m).Matrix[1]);
  EXPECT_FLOAT_EQ(2.0f, Rec(m).Matrix[3]);
  EXPECT_FLOAT_EQ(3.0f, Rec(a).Matrix[0]);
  EXPECT_FLOAT_EQ(1.0f, Rec(u).Matrix[0]);
  // A label frame without size gives no infinite factor.
  const int z = MolAtom(0, 0), w = MolAtom(0, 0);
  RecWrite(z).Matrix[0] = RecWrite(z).Matrix[1] = RecWrite(z).Matrix[2] = RecWrite(z).Matrix[3] = 0;
  AtomsMerge(Unkept(), (uint16_t)z, (uint16_t)w);
  // m is still marked, so a factor divided by z's zero size would show up here.
  EXPECT_FLOAT_EQ(1.5f, Rec(m).Matrix[0]);
}

// The new atom takes over b's slot; the following entries do not move and the list still ends with
// 0 after six atoms.
TEST_F(AtomMerge, AromaticCirclesListAInBsPlace) {
  const std::vector<int> ring = MolRingAtoms(6, 20, 20, 8);
  MolRingBonds(ring, {BondSingle});
  const int circle = MolAromaticCircle(ring);
  const int a = MolAtom(Rec(ring[2]).Atom.OriginX, Rec(ring[2]).Atom.OriginY);
  AtomsMerge(Unkept(), (uint16_t)a, (uint16_t)ring[2]);
  EXPECT_EQ(a, Rec(circle).Aromatic.RingAtoms[2]);
  EXPECT_EQ(ring[3], Rec(circle).Aromatic.RingAtoms[3]);
  EXPECT_EQ(0, Rec(circle).Aromatic.RingAtoms[6]);
}

// The pairs are an atom with itself, an atom with a line, index 0 on either side, and an index
// beyond the last record.
TEST_F(AtomMerge, RefusedMergesChangeNothing) {
  const int a = MolAtom(0, 0), b = MolAtom(0, 0), bond = MolBond(a, b);
  const int line = TestRecordAppend(ObjLine);
  const ObjectRecord before = Rec(bond);
  for (auto pair : {std::pair<int, int>{a, a}, {a, line}, {0, b}, {a, 0}, {a, 999}}) {
    AtomsMerge(Unkept(), (uint16_t)pair.first, (uint16_t)pair.second);
    EXPECT_TRUE(Live(a) && Live(b) && Live(bond) && Live(line));
  }
  EXPECT_EQ(0, std::memcmp(&before, &Rec(bond), sizeof before));
}

// From (2, 5) the squared distances in the plane are 4 + 25 = 29 to a and 64 + 25 = 89 to b, so a
// is nearer.
TEST_F(AtomMerge, NearestEndOfABond) {
  const int a = MolAtom(0, 0), b = MolAtom(10, 0), bond = MolBond(a, b);
  EXPECT_EQ(a, BondNearestEnd((uint16_t)bond, 2, 5, 99));
  EXPECT_EQ(b, BondNearestEnd((uint16_t)bond, 10, 0, 0));
  EXPECT_EQ(b, BondNearestEnd((uint16_t)bond, 5, 3, 0)) << "halfway: Atom2";
}

}  // namespace
