// Marks over fragments, groups and the sides of a bond; neighbour lists with the caller's room.
#include <gtest/gtest.h>
#include <vector>
#include "model/fragments.h"
#include "model/parameter_sets.h"
#include "tests/support/drawing_fixture.h"
#include "tests/support/molecule_builder.h"

namespace {

// The tests read the result of a marking call from FlagActive in the records, and compare it with
// the count the call returns. The two can differ, as the split tests show.
class FragmentsTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    ParameterSetsInit();
  }
  static bool Marked(int i) { return (Rec(i).ObjectFlags & FlagActive) != 0; }
  // The list comes out in ascending record order, so expected lists have to be written that way
  // too.
  static std::vector<int> MarkedList() {
    std::vector<int> m;
    for (int i = 1; i <= ObjectBuffer.Count; ++i)
      if (Marked(i)) m.push_back(i);
    return m;
  }
  // A chain of n atoms along x, bonds between neighbours; returns the atoms.
  static std::vector<int> Chain(int n, float y = 0) {
    // Atoms are stored before bonds. In an empty buffer Chain(4) gives atoms 1 to 4 and bonds 5 to
    // 7, and tests below use those numbers directly.
    std::vector<int> atoms;
    for (int k = 0; k < n; ++k) atoms.push_back(MolAtom(10.0f * k, y));
    for (int k = 0; k + 1 < n; ++k) MolBond(atoms[k], atoms[k + 1]);
    return atoms;
  }
};

TEST_F(FragmentsTest, AromaticCircleIsMarkedWithItsRingFromEitherStart) {
  auto ring = MolRingAtoms(6, 50, 50, 10);
  MolRingBonds(ring, {BondSingle});
  const int circle = MolAromaticCircle(ring);
  const int other = MolAtom(200, 200);   // not connected
  // Six atoms, six bonds and the circle make 13. The third argument, 1, drops earlier marks first,
  // and the fourth, 0, ignores the selection.
  EXPECT_EQ(13, FragmentMark((uint16_t)ring[2], 0, 1, 0));
  EXPECT_TRUE(Marked(circle));
  EXPECT_FALSE(Marked(other));
  EXPECT_EQ(13, FragmentMark((uint16_t)circle, 0, 1, 0)) << "the circle stands for its first ring atom";
  EXPECT_EQ(14, FragmentMark((uint16_t)ring[0], 0, 0, 0)) << "a circle marked already counts twice";
}

TEST_F(FragmentsTest, SelectedOnlySpreadsOverTheSelectedBondConnectedPart) {
  auto a = Chain(4);   // atoms 1..4, bonds 5 (1-2), 6 (2-3), 7 (3-4)
  // Atom 4 and bond 6 stay unselected. Atom 3 is selected, but the way to it leads over bond 6, so
  // the spread from atom 1 stops after atom 2 with three marks.
  for (int i : {a[0], a[1], a[2], 5, 7}) RecFlags(i) |= FlagSelected;
  EXPECT_EQ(3, FragmentMark((uint16_t)a[0], 0, 1, 1));
  EXPECT_EQ((std::vector<int>{a[0], a[1], 5}), MarkedList());
  EXPECT_EQ(0, FragmentMark((uint16_t)a[3], 0, 1, 1)) << "the start must be selected";
  // A start that is refused still clears the marks of the call before.
  EXPECT_TRUE(MarkedList().empty());
}

TEST_F(FragmentsTest, GroupsArePulledInByTheOptions) {
  auto a = Chain(2);
  const int loose = MolAtom(100, 100);
  const int line = TestRecordAppend(ObjLine);
  // The start atom a[1] is not in the group itself. The spread reaches a[0] over the bond, and
  // a[0] then brings in the rest of group 7.
  for (int i : {a[0], loose, line}) RecWrite(i).Group = 7;
  // Two chain atoms, their bond and the loose atom make 4; the line is added as the fifth only
  // when all types are asked for.
  EXPECT_EQ(4, FragmentMark((uint16_t)a[1], FragmentWithGroups, 1, 0)) << "atoms and bonds of the group only";
  EXPECT_TRUE(Marked(loose));
  EXPECT_FALSE(Marked(line));
  EXPECT_EQ(5, FragmentMark((uint16_t)a[1], FragmentWithGroups | FragmentGroupsAllTypes, 1, 0));
  EXPECT_TRUE(Marked(line));
  EXPECT_EQ(0, GroupMembersMark((uint16_t)a[0], 0)) << "the group was pulled in already";
  // Clearing the marks also forgets that the group was expanded, so the same call answers 1
  // afterwards.
  MarksClear();
  EXPECT_EQ(1, GroupMembersMark((uint16_t)a[0], 0));
  EXPECT_EQ(0, GroupMembersMark((uint16_t)line, 0)) << "a graphic object needs option 2";
}

TEST_F(FragmentsTest, ALongChainStoredAgainstItsDirectionIsMarkedWhole) {
  // Atoms first, then the bonds from the far end back to the start.
  std::vector<int> atoms;
  for (int k = 0; k < 300; ++k) atoms.push_back(MolAtom(k * 1.0f, 0));
  for (int k = 0; k + 1 < 300; ++k) MolBond(atoms[k], atoms[k + 1]);
  // 300 atoms and 299 bonds: the spread has to follow the chain to its end however many steps that
  // takes.
  EXPECT_EQ(599, FragmentMark((uint16_t)atoms[0], 0, 1, 0));
}

TEST_F(FragmentsTest, SplitOfAChainMarksTheChosenHalf) {
  auto a = Chain(4);
  const uint16_t middle = 6;   // a[1]-a[2]
  uint16_t out = 99;
  // The last argument picks the side and out receives the end atom of the split bond on that side.
  // Both halves are equal here: two atoms and one bond.
  EXPECT_EQ(3, FragmentSplitAtBond(middle, &out, 1));
  EXPECT_EQ(a[1], out);
  EXPECT_EQ((std::vector<int>{a[0], a[1], 5, middle}), MarkedList()) << "the split bond is marked, not counted";
  EXPECT_EQ(3, FragmentSplitAtBond(middle, &out, -1));
  EXPECT_EQ(a[2], out);
  EXPECT_EQ((std::vector<int>{a[2], a[3], middle, 7}), MarkedList());
  // The bond is hidden through its deletion generation while the halves are marked, so it has to
  // be back at 0 afterwards.
  EXPECT_EQ(0, Rec(middle).DeletionGeneration);
  // 99 is a marker value: a refused call must leave the caller's variable alone.
  out = 99;
  EXPECT_EQ(0, FragmentSplitAtBond((uint16_t)a[0], &out, 1)) << "not a bond";
  EXPECT_EQ(99, out);
}

TEST_F(FragmentsTest, SplitOfRingBondsThatCannotBeToldApartKeepsTheWholeFragment) {
  struct Case {
    const char* name;
    bool substituents;
  } cases[] = {{"plain ring", false}, {"a substituent at each end", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Restarting the buffer gives both cases the same record numbers for the ring.
    ObjectBuffer.Count = 0;
    auto ring = MolRingAtoms(6, 50, 50, 10);
    auto bonds = MolRingBonds(ring, {BondSingle});
    if (c.substituents) {
      // Each substituent adds an atom and a bond, which takes the fragment from 12 records to 16.
      MolBond(ring[0], MolAtom(30, 50));
      MolBond(ring[1], MolAtom(70, 30));
    }
    uint16_t out = 99;
    const uint16_t n = FragmentSplitAtBond((uint16_t)bonds[0], &out, 1);
    // With one ring bond hidden, the rest still hangs together, so neither end has a side of its
    // own. An out value of 0 reports that.
    EXPECT_EQ(0, out);
    EXPECT_EQ(c.substituents ? 16 : 12, (int)MarkedList().size());
    EXPECT_EQ(c.substituents ? 15 : 11, n) << "the whole fragment but the hidden bond";
    for (int i = 1; i <= ObjectBuffer.Count; ++i) EXPECT_EQ(0, Rec(i).DeletionGeneration) << i;
  }
}

TEST_F(FragmentsTest, SplitOfAFusedBondMarksOneRing) {
  // Two six-rings sharing the bond a-b; a third ring atom on one side carries a long tail.
  const int a = MolAtom(0, 0), b = MolAtom(0, 10);
  // Adds a path of four atoms and five bonds from a round to b, which closes a six-ring with the
  // shared bond. The sign of dir mirrors it to the other side, and q is returned so that a
  // substituent can be attached.
  auto side = [&](float dir) {
    const int p = MolAtom(dir * 9, -5), q = MolAtom(dir * 18, 0), r = MolAtom(dir * 18, 10), s = MolAtom(dir * 9, 15);
    MolBond(a, p), MolBond(p, q), MolBond(q, r), MolBond(r, s), MolBond(s, b);
    return q;
  };
  const int shared = MolBond(a, b);
  const int q = side(1);
  side(-1);
  MolBond(q, MolAtom(30, 0));   // the right ring's side is larger
  uint16_t out = 0;
  // The right side has one more atom and one more bond. The argument 1 asks for the larger side
  // and -1 for the smaller, while both sides report a, since both contain both ends of the bond.
  const uint16_t larger = FragmentSplitAtBond((uint16_t)shared, &out, 1);
  EXPECT_EQ(a, out);
  const uint16_t smaller = FragmentSplitAtBond((uint16_t)shared, &out, -1);
  EXPECT_EQ(a, out);
  EXPECT_GT(larger, smaller);
  EXPECT_TRUE(Marked(shared));
  for (int i = 1; i <= ObjectBuffer.Count; ++i) EXPECT_EQ(0, Rec(i).DeletionGeneration) << i;
}

TEST_F(FragmentsTest, SplitOfADeletedBondLeavesItDeleted) {
  Chain(3);
  // Record 4 is the first bond, after three atoms. The split must put back the generation it
  // found; resetting it to 0 would revive a deleted bond.
  RecWrite(4).DeletionGeneration = 3;
  uint16_t out = 0;
  FragmentSplitAtBond(4, &out, 1);
  EXPECT_EQ(3, Rec(4).DeletionGeneration);
}

TEST_F(FragmentsTest, NeighbourListsFollowTheFlagsAndTheCallersRoom) {
  const int centre = MolAtom(0, 0), hidden = MolAtom(5, 0);
  const int invisible = MolBond(centre, hidden, BondInvisible);
  uint16_t list[16] = {};
  int count = -1;
  // The return value is the number of neighbours found, while count receives the number written to
  // the list.
  EXPECT_EQ(0, AtomNeighboursList((uint16_t)centre, &count, list, 16, 0));
  EXPECT_EQ(0, count);
  EXPECT_EQ(1, AtomNeighboursList((uint16_t)centre, &count, list, 16, NeighboursWithInvisible));
  EXPECT_EQ(hidden, list[0]);
  AtomNeighboursList((uint16_t)centre, &count, list, 16, NeighboursWithInvisible | NeighboursAsBonds);
  EXPECT_EQ(invisible, list[0]);
  std::vector<int> others;
  // With these 14 visible neighbours the centre has 15 in all, but the invisible one stays out
  // unless its flag is given.
  for (int k = 0; k < 14; ++k) {
    others.push_back(MolAtom(10, (float)k));
    MolBond(centre, others.back());
  }
  RecFlags(others[0]) |= FlagActive;
  EXPECT_EQ(1, AtomNeighboursList((uint16_t)centre, &count, list, 16, NeighboursMarkedOnly));
  EXPECT_EQ(13, AtomNeighboursList((uint16_t)centre, &count, list, 16, NeighboursUnmarkedOnly));
  // One element more than the room announced to the call: the guard value in it shows a write past
  // the end.
  uint16_t small[12 + 1];
  small[12] = 0xBEEF;
  EXPECT_EQ(14, AtomNeighboursList((uint16_t)centre, &count, small, 12, 0)) << "all found";
  EXPECT_EQ(12, count) << "but only the room written";
  EXPECT_EQ(0xBEEF, small[12]);
}

TEST_F(FragmentsTest, ClearingReachesDeletedRecordsAndTheScratchWords) {
  auto a = Chain(2);
  // Record 2 is deleted to tell the two clearing calls apart: MarksClear still reaches it,
  // ScratchFlagsClear passes it over.
  RecWrite(a[1]).DeletionGeneration = 2;
  for (int i = 1; i <= 3; ++i) RecFlags(i) |= FlagActive | FlagGroupExpansion | FlagSelected;
  MarksClear();
  // Of the top four flag bits only the selection may survive, on the deleted atom too.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(FlagSelected, Rec(i).ObjectFlags & 0xF000) << i;
  RecWrite(a[0]).Atom.AtomScratch = 5;
  RecWrite(a[1]).Atom.AtomScratch = 5;
  RecWrite(3).Bond.Visited = 4;
  ScratchFlagsClear(ObjAtom);
  EXPECT_EQ(0, Rec(a[0]).Atom.AtomScratch);
  EXPECT_EQ(5, Rec(a[1]).Atom.AtomScratch) << "deleted atoms keep theirs";
  // Clearing is by type: a pass over atoms leaves the scratch word of the bond.
  EXPECT_EQ(4, Rec(3).Bond.Visited);
  ScratchFlagsClear(ObjBond);
  EXPECT_EQ(0, Rec(3).Bond.Visited);
}

}  // namespace
