// Counting the records, deleting into generations with the chemistry cascade, purging and undelete.
#include <functional>
#include <set>
#include "model/statistics.h"
#include "core/tool_state.h"
#include "tests/model/model_ops_fixture.h"

namespace {

// Checks how drawing records are counted, deleted, purged and brought back. Tests build a small
// drawing with the fixture's add helpers, run the operation on the shared buffers and then compare
// record numbers, counters and the fixture's log of draws and dirty marks. A deletion only stamps
// records with a generation from 1 to 16, so they stay in the buffer and can be restored until the
// cycle returns to that generation and purges them. Expected record numbers follow from the order
// of the add calls, so reordering those calls changes the results.
class Deletion : public ModelOpsTest {
 protected:
  std::set<int> DeletedSet() const {
    std::set<int> s;
    // Records are numbered from 1, so Count itself is the last valid index.
    for (int i = 1; i <= ObjectBuffer.Count; ++i)
      if (Deleted(i)) s.insert(i);
    return s;
  }
};

TEST_F(Deletion, StatisticsCountEveryKind) {
  const int a = AtomAdd("N", true);
  const int c = AtomAdd("", false);
  const int b = BondAdd(a, c, true);
  RecWrite(b).ForegroundLevel = 3;
  TextAdd("Text", false);
  RecWrite(LineAdd(true)).ForegroundLevel = 1;
  Add(ObjBezierArrow);
  RingAdd({a, c}, true);
  // A nonzero generation alone makes a record count as deleted; no deletion runs here, so neither
  // cascade nor counter is involved.
  RecWrite(LineAdd()).DeletionGeneration = 5;
  Add(ObjEmpty);
  GroupTable.Entries[4] = 2;
  GroupTable.Entries[9] = 1;
  BufferStatistics();
  const ObjectStatisticsRecord& s = ObjectStatistics;
  EXPECT_EQ(7, s.Live);
  EXPECT_EQ(1, s.Deleted);
  EXPECT_EQ(1, s.Empty);
  EXPECT_EQ(4, s.Selected);
  EXPECT_EQ(3, s.Unselected);
  // The selected atom and bond; the selected ring is left out.
  EXPECT_EQ(2, s.SelectedChemistry);
  EXPECT_EQ(2, s.GroupsInUse);
  EXPECT_EQ(2, s.Atoms);
  // Both atoms, the unlabelled one included, plus the text. With 1 bond, 2 other graphics and the
  // ring this adds up to the 7 live records.
  EXPECT_EQ(3, s.Labels);
  EXPECT_EQ(1, s.Bonds);
  EXPECT_EQ(1, s.ForegroundBonds);
  EXPECT_EQ(2, s.OtherGraphics);   // the line and the Bezier arrow; the ring counts in no kind
  EXPECT_EQ(2, s.ForegroundObjects);
}

TEST_F(Deletion, GenerationsCycleAndTheSeventeenthPurgesTheFirst) {
  for (int i = 0; i < 17; ++i) LineAdd();
  ObjectsDelete(1, 1, nullptr, 0, DeleteAll);
  EXPECT_EQ(2, Rec(1).DeletionGeneration);
  // Deletion k stamps generation k + 1, so the 15th gives 16 and the 16th wraps round to 1.
  for (int k = 2; k <= 16; ++k) ObjectsDelete(k, k, nullptr, 0, DeleteAll);
  EXPECT_EQ(1, DeletionCounter);
  EXPECT_EQ(1, Rec(16).DeletionGeneration);
  EXPECT_EQ(17, ObjectBuffer.Count);
  EXPECT_TRUE(Ops.Dirty.empty());
  // The counter moves from 1 to 2, the generation of the first line, which must be purged before
  // the number is used again.
  ObjectsDelete(17, 17, nullptr, 0, DeleteAll);
  // The first line is gone for good; the others keep their generations and move down by one.
  ASSERT_EQ(16, ObjectBuffer.Count);
  EXPECT_EQ(3, Rec(1).DeletionGeneration);
  EXPECT_EQ(2, Rec(16).DeletionGeneration);
  EXPECT_EQ(std::vector<uint16_t>{1}, Ops.Dirty);
  // One past the 16 records left.
  EXPECT_EQ(17, ToolState.ConstructionIndex);
}

TEST_F(Deletion, PurgeOfSeveralLabelledAtomsKeepsEverySurvivingLabel) {
  const char* labels[] = {"CH3", "OH", "N", "COOH", "Cl", "NH2", "Br", "SO3H"};
  for (int i = 0; i < 8; ++i) AtomAdd(labels[i], i % 2 == 0);
  TextAdd("Titel", true);
  const uint16_t used = TextBuffer.Used;
  ObjectsDelete(0, 0, nullptr, 0, DeleteSelected);
  // A call that deletes nothing still advances the generation. The first call used generation 2,
  // and the 16th of these reaches 2 again and purges it.
  for (int k = 0; k < 16; ++k) ObjectsDelete(0, 0, nullptr, 0, DeleteSelected);   // nothing selected
  ASSERT_EQ(4, ObjectBuffer.Count);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(labels[2 * i - 1], LabelOf(i)) << i;
  // Text bytes freed by CH3, N, Cl, Br and Titel, each with its terminating zero: 18 in all.
  EXPECT_EQ(used - (4 + 2 + 3 + 3 + 6), TextBuffer.Used);
  for (int o = TextBuffer.Used; o < used; ++o) ASSERT_EQ(0, TextBuffer.Text[o]) << o;
}

struct CascadeCase {
  const char* Name;
  // Builds the drawing and returns the record to delete.
  std::function<int(Deletion&)> Build;
  // Record numbers in build order; the ring case has atoms 1 to 6, bonds 7 to 12 and the circle
  // 13.
  std::set<int> Expected;
};

// Deleting an atom takes its bonds, and an unlabelled atom left without a bond goes too. In the
// chain, deleting atom 2 removes bonds 4 and 5 and the bare atom 1, while Cl stays.
TEST_F(Deletion, CascadesFromAtomsAndBonds) {
  const CascadeCase cases[] = {
      {"bond between two lone unlabelled atoms",
       [](Deletion& t) { int a = t.AtomAdd(""), b = t.AtomAdd(""); return t.BondAdd(a, b); }, {1, 2, 3}},
      {"bond with a labelled atom",
       [](Deletion& t) { int a = t.AtomAdd("O"), b = t.AtomAdd(""); return t.BondAdd(a, b); }, {2, 3}},
      {"bond whose atoms keep other bonds",
       [](Deletion& t) {
         int a = t.AtomAdd(""), b = t.AtomAdd(""), c = t.AtomAdd("");
         int ab = t.BondAdd(a, b);
         t.BondAdd(b, c);
         t.BondAdd(c, a);
         return ab;
       }, {4}},
      {"centre atom of a chain",
       [](Deletion& t) {
         int a = t.AtomAdd(""), b = t.AtomAdd(""), c = t.AtomAdd("Cl");
         t.BondAdd(a, b);
         t.BondAdd(b, c);
         return b;
       }, {1, 2, 4, 5}},
      {"ring atom with its aromatic circle",
       [](Deletion& t) {
         int a[6];
         for (int& x : a) x = t.AtomAdd("");
         for (int k = 0; k < 6; ++k) t.BondAdd(a[k], a[(k + 1) % 6]);
         t.RingAdd({a[0], a[1], a[2], a[3], a[4], a[5]});
         return a[0];
       }, {1, 7, 12, 13}},
      {"a line alone", [](Deletion& t) { t.LineAdd(); return t.LineAdd(); }, {2}},
  };
  for (const CascadeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    const int victim = c.Build(*this);
    ObjectsDelete(victim, victim, nullptr, 0, DeleteAll);
    EXPECT_EQ(c.Expected, DeletedSet());
    for (int i : DeletedSet()) {
      // The cascade must leave no chain mark behind on the bonds it deletes.
      if (Rec(i).Type == ObjBond) {
        EXPECT_EQ(0, Rec(i).Bond.ChainMark) << i;
      }
    }
  }
}

TEST_F(Deletion, SelectedModeSparesTheUnselectedButNotTheirCascade) {
  const int a = AtomAdd("", true), b = AtomAdd("", false);
  BondAdd(a, b, false);
  const int line = LineAdd(false);
  RingAdd({a, b}, false);   // unselected: mode 3 leaves it although its atoms go
  ObjectsDelete(0, 0, nullptr, 0, DeleteSelected);
  // Atom 1 is selected, bond 3 hangs on it, and atom 2 is then bare and unbonded.
  EXPECT_EQ((std::set<int>{1, 2, 3}), DeletedSet());
  EXPECT_FALSE(Deleted(line));
  BufferStatistics();
  EXPECT_EQ(2, ObjectStatistics.Live);
  EXPECT_EQ(3, ObjectStatistics.Deleted);
  EXPECT_EQ(0, ObjectStatistics.Selected);
}

TEST_F(Deletion, DrawErasesEachDeletedObjectAndUndeleteDrawsItAgain) {
  const int a = AtomAdd(""), b = AtomAdd("");
  const int bond = BondAdd(a, b, true);
  // Only the bond is selected; its two unlabelled atoms follow by cascade, hence three draws.
  ObjectsDelete(0, 0, nullptr, 1, DeleteSelected);
  ASSERT_EQ(3u, Ops.Draws.size());
  EXPECT_EQ(bond, Ops.Draws[0].Index);
  for (const DrawCall& d : Ops.Draws) EXPECT_EQ(1, d.Mode);
  Ops.Draws.clear();
  // Returns the lowest restored record, although the bond was the first one erased.
  EXPECT_EQ(a, ObjectsUndelete(nullptr, 1));
  ASSERT_EQ(3u, Ops.Draws.size());
  for (const DrawCall& d : Ops.Draws) {
    EXPECT_EQ(2, d.Mode);
    EXPECT_FALSE(d.Selected);   // drawn as it now is: unselected
  }
}

TEST_F(Deletion, UndeleteStepsBackThroughTheGenerations) {
  const int first = LineAdd(true);
  ObjectsDelete(first, first, nullptr, 0, DeleteAll);     // generation 2, selected when deleted
  const int second = LineAdd(true);
  ObjectsDelete(second, second, nullptr, 0, DeleteAll);   // generation 3
  EXPECT_EQ(second, ObjectsUndelete(nullptr, 0));
  EXPECT_FALSE(Deleted(second));
  EXPECT_FALSE(Selected(second));   // the latest deletion comes back unselected
  EXPECT_TRUE(Deleted(first));
  EXPECT_EQ(first, ObjectsUndelete(nullptr, 0));
  EXPECT_TRUE(Selected(first));     // an older one keeps its stored selection
  EXPECT_EQ(1, DeletionCounter);
  Ops.Dirty.clear();
  // Nothing carries generation 1, so the result is 0 and no record is marked dirty, yet the
  // counter still steps back and wraps from 1 to 16.
  EXPECT_EQ(0, ObjectsUndelete(nullptr, 0));
  EXPECT_EQ(16, DeletionCounter);
  EXPECT_TRUE(Ops.Dirty.empty());
}

}  // namespace
