// Duplicating the selection, reordering, compaction by its flags and clearing the drawing.
#include <string>
#include <vector>
#include "model/buffer_maintenance.h"
#include "core/memory.h"
#include "core/app_state.h"
#include "core/tool_state.h"
#include "model/parameter_sets.h"
#include "tests/model/model_ops_fixture.h"

namespace {

class Maintenance : public ModelOpsTest {
 protected:
  void TearDown() override {
    MemFaultLinks = {};
    ModelOpsTest::TearDown();
  }
  // The label of the atom at the given end of bond b.
  std::string EndLabel(int b, int end) const {
    const int a = end == 1 ? Rec(b).Bond.Atom1 : Rec(b).Bond.Atom2;
    EXPECT_EQ(ObjAtom, Rec(a).Type);
    return LabelOf(a);
  }
};

TEST_F(Maintenance, DuplicateCopiesSharedAtomsOnce) {
  // The bonds come before their atoms, so the atoms are copied as bond ends first.
  const int b1 = BondAdd(4, 5, true), b2 = BondAdd(5, 6, true);
  const int half = BondAdd(6, 7, true);   // atom 7 is not selected: no copy of this bond
  AtomAdd("O", true);
  AtomAdd("", true);
  AtomAdd("N", true);
  AtomAdd("Cl", false);
  const int text = TextAdd("Titel", true);
  const int unselected = LineAdd(false);
  RecWrite(ObjectBuffer.Count + 1).Type = ObjArrow;   // the object under construction
  RecWrite(ObjectBuffer.Count + 1).Arrow.Length = 7.5f;
  ASSERT_EQ(1, SelectionDuplicate());
  // 2 bonds + 3 atoms + text copied after the 9 originals.
  ASSERT_EQ(15, ObjectBuffer.Count);
  EXPECT_EQ(ObjBond, Rec(10).Type);
  EXPECT_EQ(11, Rec(10).Bond.Atom1);
  EXPECT_EQ(12, Rec(10).Bond.Atom2);
  EXPECT_EQ(ObjBond, Rec(13).Type);
  EXPECT_EQ(12, Rec(13).Bond.Atom1);   // the shared atom's one copy
  EXPECT_EQ(14, Rec(13).Bond.Atom2);
  EXPECT_EQ(1, Rec(10).Bond.Recompute);
  EXPECT_EQ("O", EndLabel(10, 1));
  EXPECT_EQ("N", EndLabel(13, 2));
  EXPECT_EQ("Titel", LabelOf(15));
  EXPECT_NE(Rec(text).Text.LabelOffset, Rec(15).Text.LabelOffset);
  EXPECT_EQ(4, Rec(b1).Bond.Atom1);   // originals untouched
  EXPECT_EQ(6, Rec(b2).Bond.Atom2);
  EXPECT_EQ(7, Rec(half).Bond.Atom2);
  EXPECT_FALSE(Selected(unselected));
  for (int i = 10; i <= 15; ++i) EXPECT_TRUE(Selected(i)) << i;
  EXPECT_EQ(ObjArrow, Rec(16).Type);
  EXPECT_EQ(7.5f, Rec(16).Arrow.Length);
  EXPECT_EQ(16, ToolState.ConstructionIndex);
  EXPECT_EQ(std::vector<uint16_t>{1}, Ops.Dirty);
}

TEST_F(Maintenance, DuplicateCopiesRingsOnlyWithEveryRingAtom) {
  const int a = AtomAdd("", true), b = AtomAdd("", true), c = AtomAdd("", true);
  RingAdd({a, b, c}, true);
  ASSERT_EQ(1, SelectionDuplicate());
  ASSERT_EQ(8, ObjectBuffer.Count);
  EXPECT_EQ(ObjAromaticCircle, Rec(8).Type);
  EXPECT_EQ(5, Rec(8).Aromatic.RingAtoms[0]);
  EXPECT_EQ(6, Rec(8).Aromatic.RingAtoms[1]);
  EXPECT_EQ(7, Rec(8).Aromatic.RingAtoms[2]);
  EXPECT_EQ(0, Rec(8).Aromatic.RingAtoms[3]);
  RecFlags(c) = 0;
  ObjectBuffer.Count = 4;
  ASSERT_EQ(1, SelectionDuplicate());
  EXPECT_EQ(6, ObjectBuffer.Count);   // the two selected atoms, no circle
  EXPECT_EQ(ObjAtom, Rec(6).Type);
}

TEST_F(Maintenance, DuplicateWithoutRoomAddsNothing) {
  for (int i = 0; i < 320; ++i) LineAdd(true);
  MemFaultLinks.Alloc = [](SIZE_T) { return false; };
  MemFaultLinks.TempOpen = []() { return false; };
  EXPECT_EQ(0, SelectionDuplicate());
  EXPECT_EQ(320, ObjectBuffer.Count);
  EXPECT_TRUE(Ops.Dirty.empty());
}

// The copies' labels are had as one block, as a paste of the selection has them: they may pass
// the limit of appended labels when the block starts below it, and when they do not fit nothing
// is copied and message 923 comes once, even after an earlier append had shown it.
TEST_F(Maintenance, DuplicateCopiesEveryLabelOrNothing) {
  struct Case { uint16_t UsedBefore; bool Fits; } cases[] = {
      {TextBufLimit - 5000, true},    // 10,000 bytes of copies end past the limit, within 64 KB
      {TextBufLimit - 4000, false},   // they would pass 64 KB
      {TextBufLimit, false},          // the buffer is at its limit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.UsedBefore);
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    Ops.Dirty.clear();
    UiFake.Boxes.clear();
    ASSERT_EQ(1, TextBufAppend(nullptr, c.UsedBefore));
    TextBuffer.Used = (uint16_t)(c.UsedBefore - 10000);
    for (int i = 0; i < 5000; ++i) AtomAdd("N", true);
    ASSERT_EQ(c.UsedBefore, TextBuffer.Used);
    TextBuffer.FullMessageShown = 1;   // an earlier label did not fit
    EXPECT_EQ(c.Fits ? 1 : 0, SelectionDuplicate());
    ASSERT_EQ(c.Fits ? 10000 : 5000, ObjectBuffer.Count);
    EXPECT_EQ(c.Fits ? c.UsedBefore + 10000 : c.UsedBefore, TextBuffer.Used);
    for (int i = 1; i <= ObjectBuffer.Count; ++i) ASSERT_EQ("N", LabelOf(i)) << i;
    if (c.Fits) {
      EXPECT_TRUE(UiFake.Boxes.empty());
      EXPECT_EQ(0, TextBuffer.FullMessageShown);
    } else {
      EXPECT_TRUE(Ops.Dirty.empty());
      ASSERT_EQ(1u, UiFake.Boxes.size());
      EXPECT_EQ("Kein Platz im Textpuffer!", UiFake.Boxes[0].Text);
    }
  }
}

TEST_F(Maintenance, DuplicateBeyondTheRecordLimitAddsNothingAndSaysSo) {
  for (int i = 0; i < 3; ++i) LineAdd(true);
  ASSERT_EQ(1, ObjBufGrow(65300));
  // 65,133 records, three of them selected: the copies would pass 65,135.
  ObjectBuffer.Count = 65133;
  RecWrite(65134) = ObjectRecord{};
  EXPECT_EQ(0, SelectionDuplicate());
  EXPECT_EQ(65133, ObjectBuffer.Count);
  EXPECT_TRUE(Ops.Dirty.empty());
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ("Nicht genügend Speicher für Grafikpuffer", UiFake.Boxes[0].Text);
}

TEST_F(Maintenance, ReorderRenumbersEveryReference) {
  struct Case {
    int Direction;
    int K;
    std::vector<int> Refs;       // bond 1, bond 2, ring after the move
    std::vector<int> Order;      // old index now at 1..count
  } cases[] = {
      {ReorderToBack, 3, {1, 2, 3, 1, 2, 3}, {3, 1, 2, 4, 5, 6, 7}},
      {ReorderToFront, 2, {1, 7, 2, 1, 7, 2}, {1, 3, 4, 5, 6, 7, 2}},
      {ReorderToFront, 7, {1, 2, 3, 1, 2, 3}, {1, 2, 3, 4, 5, 6, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Direction << " " << c.K);
    ObjectBuffer.Count = 0;
    for (int i = 0; i < 3; ++i) RecWrite(AtomAdd("")).Atom.OriginX = (float)(i + 1);
    BondAdd(1, 2);
    const int gone = BondAdd(2, 3);
    RecWrite(gone).DeletionGeneration = 5;   // deleted bonds are renumbered too
    RingAdd({1, 2, 3});
    LineAdd();
    for (int i = 1; i <= 7; ++i) RecWrite(i).Matrix[0] = (float)i;   // the old index
    ObjectReorder(c.Direction, c.K);
    std::vector<int> order, refs;
    for (int i = 1; i <= 7; ++i) order.push_back((int)Rec(i).Matrix[0]);
    EXPECT_EQ(c.Order, order);
    for (int i = 1; i <= 7; ++i) {
      const ObjectRecord& r = Rec(i);
      if (r.Type == ObjBond) {
        refs.push_back((int)Rec(r.Bond.Atom1).Atom.OriginX);
        refs.push_back((int)Rec(r.Bond.Atom2).Atom.OriginX);
      }
      if (r.Type == ObjAromaticCircle)
        for (int k = 0; k < 3; ++k) refs.push_back((int)Rec(r.Aromatic.RingAtoms[k]).Atom.OriginX);
    }
    // Every reference still names the same atom.
    EXPECT_EQ((std::vector<int>{1, 2, 2, 3, 1, 2, 3}), refs);
  }
}

// 1 deleted line, 2 purged text (label "weg"), 3 lone unlabelled atom, 4 atom "O", 5 atom,
// 6 bond 4-5, 7 deleted text "alt", 8 text "bleibt", 9 live line.
class Compaction : public Maintenance {
 protected:
  void Build() {
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    RecWrite(LineAdd()).DeletionGeneration = 3;
    const int purged = TextAdd("weg");
    RecWrite(purged).Type = ObjEmpty;
    RecWrite(purged).DeletionGeneration = ObjText;
    AtomAdd("");
    AtomAdd("O");
    AtomAdd("");
    BondAdd(4, 5);
    RecWrite(TextAdd("alt")).DeletionGeneration = 7;
    TextAdd("bleibt");
    LineAdd();
    for (int i = 1; i <= 9; ++i) RecWrite(i).Matrix[0] = (float)i;
  }
  std::vector<int> Survivors() const {
    std::vector<int> v;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) v.push_back((int)Rec(i).Matrix[0]);
    return v;
  }
};

TEST_F(Compaction, EachFlagCombination) {
  struct Case {
    int Flags;
    int Removed;
    std::vector<int> Kept;
  } cases[] = {
      {0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {1, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}},   // the lone atom only becomes empty
      {4, 1, {1, 3, 4, 5, 6, 7, 8, 9}},
      {5, 2, {1, 4, 5, 6, 7, 8, 9}},
      {8, 3, {3, 4, 5, 6, 8, 9}},            // the purged record's generation byte is not 0
      {12, 3, {3, 4, 5, 6, 8, 9}},
      {13, 4, {4, 5, 6, 8, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Flags);
    Build();
    // The slot under construction, which a compaction that removes records initialises anew in
    // mode 2 (the colour of the graphic parameters).
    ASSERT_NE(0, ObjBufEnsure((uint16_t)(ObjectBuffer.Count + 3), 0));
    RecWrite(ObjectBuffer.Count + 1).Color = (uint8_t)(GraphicParameters.ColorNumber + 1);
    ToolState.ConstructionIndex = 0;
    EXPECT_EQ(c.Removed, ObjBufCompact(c.Flags));
    EXPECT_EQ(c.Kept, Survivors());
    if (c.Flags == 1) {
      EXPECT_EQ(ObjEmpty, Rec(3).Type);
    }
    for (int i = 1; i <= ObjectBuffer.Count; ++i) {
      const ObjectRecord& r = Rec(i);
      if (r.Type == ObjBond) {
        EXPECT_EQ("O", LabelOf(r.Bond.Atom1));
        EXPECT_EQ(5, (int)Rec(r.Bond.Atom2).Matrix[0]);
      }
      if (r.Type == ObjText) {
        EXPECT_EQ(r.DeletionGeneration ? "alt" : "bleibt", LabelOf(i));
      }
    }
    if (c.Flags & 12) {
      EXPECT_EQ(GraphicParameters.ColorNumber, Rec(ObjectBuffer.Count + 1).Color);
      EXPECT_EQ(ObjectBuffer.Count + 1, ToolState.ConstructionIndex);
    }
  }
  // With everything removable gone only "O", "" and "bleibt" remain in the text buffer.
  EXPECT_EQ(2 + 1 + 7, TextBuffer.Used);
}

TEST_F(Compaction, NothingHappensWhileConstructingOrMovingPoints) {
  for (uint16_t* mode : {&ToolState.Constructing, &ToolState.PointMoveMode}) {
    Build();
    *mode = 1;
    EXPECT_EQ(0, ObjBufCompact(13));
    EXPECT_EQ(9, ObjectBuffer.Count);
    EXPECT_EQ(ObjAtom, Rec(3).Type);
    *mode = 0;
  }
}

TEST_F(Compaction, LargeRemovalsStepTheProgressCounter) {
  for (int i = 0; i < 201; ++i) RecWrite(TextAdd("x")).DeletionGeneration = 2;
  TextAdd("y");
  EXPECT_EQ(201, ObjBufCompact(13));
  ASSERT_EQ(203u, Ops.Progress.size());
  EXPECT_EQ(0, Ops.Progress.front());
  EXPECT_EQ(1, Ops.Progress[1]);
  EXPECT_EQ(0, Ops.Progress.back());
  EXPECT_EQ("y", LabelOf(1));
  EXPECT_EQ(2, TextBuffer.Used);
}

TEST_F(Maintenance, ClearKeepsTheDocumentUnlessMode2) {
  for (int mode : {4, 2}) {
    SCOPED_TRACE(mode);
    Ops = OpsRecorder{};
    const int a = LineAdd(true), b = LineAdd(true);
    GroupCreate();
    ObjectsDelete(a, a, nullptr, 0, DeleteAll);
    TextAdd("Text");
    RegionBitsValidTo = BackgroundRedrawIndex = 3;
    ToolState.ConstructionCheckpoint = 3;
    ToolState.ConstructionIndex = 0;
    (void)b;
    DrawingClear(nullptr, mode);
    EXPECT_EQ(0, ToolState.ConstructionCheckpoint);
    EXPECT_EQ(0, ObjectBuffer.Count);
    EXPECT_EQ(0, TextBuffer.Used);
    EXPECT_EQ(1, ToolState.ConstructionIndex);
    EXPECT_EQ(0, RegionBitsValidTo);
    EXPECT_EQ(0, BackgroundRedrawIndex);
    EXPECT_EQ(1, Ops.ViewResets);
    EXPECT_EQ(1, Ops.Shown);
    EXPECT_EQ(0, Ops.Dirty.back());
    EXPECT_EQ(mode == 2 ? 1 : 0, Ops.Untitled);
    EXPECT_EQ(mode == 2 ? 0 : 1, GroupTable.Count);
    EXPECT_EQ(mode == 2 ? 1 : 2, DeletionCounter);
  }
}

}  // namespace
