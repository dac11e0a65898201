// Tests of the neighbour bonds of a dragged atom and of putting an aromatic circle into a ring of
// selected atoms.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>
#include "core/memory.h"
#include "core/tool_state.h"
#include "model/aromatic_circles.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "tests/support/drawing_fixture.h"
#include "tests/support/molecule_builder.h"

namespace {

class NeighbourBondsTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    NeighbourBondList.Last = -1;
  }
  void TearDown() override {
    NeighbourBondList.Last = -1;
    DrawingTest::TearDown();
  }
  std::vector<uint16_t> Listed() {
    return std::vector<uint16_t>(NeighbourBondList.Entries, NeighbourBondList.Entries + NeighbourBondList.Last + 1);
  }
};

// Benzene drawn with asymmetric double bonds from atom 0 to 1, 2 to 3 and 4 to 5, and its circle.
struct Benzene {
  std::vector<int> Atoms, Bonds;
  int Circle;
};
Benzene BenzeneAdd() {
  Benzene b;
  b.Atoms = MolRingAtoms(6, 50, 50, 10);
  b.Bonds = MolRingBonds(b.Atoms, {BondAsymDouble, BondSingle});
  b.Circle = MolAromaticCircle(b.Atoms);
  return b;
}

TEST_F(NeighbourBondsTest, OnlyTheSecondShellIsRetypedAndTheCircleListed) {
  const Benzene b = BenzeneAdd();
  // Atom 0 carries bonds 0 (asymmetric) and 5; its neighbours 1 and 5 carry bonds 1 and 4, of
  // which 4 is asymmetric. Bond 2 touches neither neighbour.
  NeighbourBondsMark((uint16_t)b.Atoms[0], 1);
  EXPECT_EQ((std::vector<uint16_t>{(uint16_t)b.Bonds[4], (uint16_t)b.Circle}), Listed());
  EXPECT_EQ(BondDragAsymDouble, Rec(b.Bonds[4]).Bond.BondType);
  EXPECT_EQ(BondAsymDouble, Rec(b.Bonds[0]).Bond.BondType);
  EXPECT_EQ(BondAsymDouble, Rec(b.Bonds[2]).Bond.BondType);
  NeighbourBondsMark((uint16_t)b.Atoms[0], 0);
  EXPECT_EQ(-1, NeighbourBondList.Last);
  EXPECT_EQ(BondAsymDouble, Rec(b.Bonds[4]).Bond.BondType);
  EXPECT_EQ(ObjAromaticCircle, Rec(b.Circle).Type);
}

TEST_F(NeighbourBondsTest, AromaticBondsTakeTheirDragFormAndComeBack) {
  const std::vector<int> atoms = MolRingAtoms(6, 50, 50, 10);
  const std::vector<int> bonds = MolRingBonds(atoms, {BondAromatic});
  NeighbourBondsMark((uint16_t)atoms[2], 1);
  // Atom 2's neighbours 1 and 3 carry bonds 0 and 3 besides the atom's own 1 and 2.
  EXPECT_EQ((std::vector<uint16_t>{(uint16_t)bonds[0], (uint16_t)bonds[3]}), Listed());
  EXPECT_EQ(BondDragAromatic, Rec(bonds[0]).Bond.BondType);
  EXPECT_EQ(BondAromatic, Rec(bonds[1]).Bond.BondType);
  NeighbourBondsMark((uint16_t)atoms[2], 0);
  for (int b : bonds) EXPECT_EQ(BondAromatic, Rec(b).Bond.BondType);
  // A restore with an empty list changes nothing.
  NeighbourBondsMark((uint16_t)atoms[2], 0);
  for (int b : bonds) EXPECT_EQ(BondAromatic, Rec(b).Bond.BondType);
}

TEST_F(NeighbourBondsTest, SixteenEntriesAtMostAndThenNoCircles) {
  const int centre = MolAtom(50, 50);
  std::vector<int> ring;
  int qualifying = 0;
  for (int k = 0; k < 6; ++k) {
    const int n = MolAtom(50 + 10 * std::cos(k * 1.047f), 50 + 10 * std::sin(k * 1.047f));
    ring.push_back(n);
    MolBond(centre, n);
    for (int j = 0; j < 3; ++j) {
      MolBond(n, MolAtom(60 + k, 60 + j), BondAromatic);
      ++qualifying;
    }
  }
  const int circle = MolAromaticCircle({centre, ring[0], ring[1]});
  ASSERT_EQ(18, qualifying);
  NeighbourBondsMark((uint16_t)centre, 1);
  ASSERT_EQ(15, NeighbourBondList.Last);
  int retyped = 0;
  for (int i = 1; i <= ObjectBuffer.Count; ++i) retyped += Rec(i).Type == ObjBond && Rec(i).Bond.BondType == BondDragAromatic;
  EXPECT_EQ(16, retyped);
  for (uint16_t e : Listed()) EXPECT_NE(circle, e);
  NeighbourBondsMark((uint16_t)centre, 0);
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    if (Rec(i).Type == ObjBond) {
      EXPECT_NE(BondDragAromatic, Rec(i).Bond.BondType);
    }
  }
}

class AromaticCircleInsertTest : public DrawingTest {
 protected:
  void TearDown() override {
    MemFaultLinks = {};
    DrawingTest::TearDown();
  }
  static int Selected(int i) {
    RecFlags(i) |= FlagSelected;
    return i;
  }
  static std::string LastBox() { return UiFake.Boxes.empty() ? "" : UiFake.Boxes.back().Text; }
};

TEST_F(AromaticCircleInsertTest, ATriangleGetsItsInnerCircleScaledByTheBondSet) {
  BondParameters.AromCircle = 60.0f;
  // Corners at radius 10 about (50, 40): inner radius 5. Depths 0, 3 and 6 give centre z 3.
  std::vector<int> atoms;
  for (int k = 0; k < 3; ++k) {
    const float a = 2.0943951f * k;
    atoms.push_back(Selected(MolAtom(50 + 10 * std::cos(a), 40 + 10 * std::sin(a), "", 3.0f * k)));
  }
  // Selected objects that are not atoms do not count.
  Selected(TestRecordAppend(ObjLine));
  ToolState.CurrentTool = ObjFrame;
  const uint16_t index_before = ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
  const int count = ObjectBuffer.Count;
  ASSERT_EQ(1, AromaticCircleInsert(nullptr));
  ASSERT_EQ(count + 1, ObjectBuffer.Count);
  const ObjectRecord& c = Rec(ObjectBuffer.Count);
  EXPECT_EQ(ObjAromaticCircle, c.Type);
  EXPECT_NEAR(50, c.Aromatic.OriginX, 1e-4);
  EXPECT_NEAR(40, c.Aromatic.OriginY, 1e-4);
  EXPECT_NEAR(3, c.Aromatic.Z, 1e-5);
  // The corner radius is spatial: the first atom lies 3 mm below the centre.
  const double corner = std::sqrt(100.0 + 9.0), inner = corner * std::cos(3.141593 / 3);
  EXPECT_NEAR(inner * 0.6, c.Matrix[0], 1e-4);
  EXPECT_NEAR(inner * 0.6, c.Matrix[3], 1e-4);
  EXPECT_FLOAT_EQ(1.0f, c.Aromatic.Radius);
  EXPECT_EQ(0, c.Aromatic.StartAngle);
  EXPECT_EQ(0, c.Aromatic.EndAngle);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(atoms[k], c.Aromatic.RingAtoms[k]);
  EXPECT_EQ(0, c.Aromatic.RingAtoms[3]);
  EXPECT_TRUE(c.ObjectFlags & FlagSelected);
  EXPECT_EQ(ObjBond, ToolState.CurrentTool);
  EXPECT_EQ(1, ToolState.ConstructionStep);
  EXPECT_EQ(0, ToolState.Constructing);
  EXPECT_EQ(index_before + 1, ToolState.ConstructionIndex);
  EXPECT_TRUE(UiFake.Boxes.empty());
}

TEST_F(AromaticCircleInsertTest, RingAtomsAreStoredInIndexOrder) {
  const int a = MolAtom(0, 0), b = MolAtom(20, 0), c = MolAtom(10, 10), d = MolAtom(10, -10);
  // Ring order a, c, b, d; selected in any order.
  for (int i : {d, b, a, c}) Selected(i);
  ASSERT_EQ(1, AromaticCircleInsert(nullptr));
  const ObjectRecord& r = Rec(ObjectBuffer.Count);
  EXPECT_EQ((std::vector<int>{a, b, c, d, 0}),
            (std::vector<int>{r.Aromatic.RingAtoms[0], r.Aromatic.RingAtoms[1], r.Aromatic.RingAtoms[2],
                              r.Aromatic.RingAtoms[3], r.Aromatic.RingAtoms[4]}));
  // Inner radius of a square of corner radius 10 (from the first atom).
  EXPECT_NEAR(10 * std::cos(3.141593 / 4) * BondParameters.AromCircle / 100, r.Matrix[0], 1e-4);
}

TEST_F(AromaticCircleInsertTest, RingSizesOutsideThreeToSevenAreRefused) {
  for (int k = 0; k < 2; ++k) Selected(MolAtom(10.0f * k, 0));
  for (int n : {2, 8}) {
    while (ObjectBuffer.Count < n) Selected(MolAtom(10.0f * ObjectBuffer.Count, 5));
    UiFake.Boxes.clear();
    EXPECT_EQ(0, AromaticCircleInsert(nullptr)) << n;
    EXPECT_EQ(n, ObjectBuffer.Count);
    ASSERT_EQ(1u, UiFake.Boxes.size()) << n;
    EXPECT_EQ("Ungültige Ringgröße (3-7)", LastBox()) << n;
  }
}

TEST_F(AromaticCircleInsertTest, TheSameRingTwiceIsRefusedInAnyOrder) {
  const std::vector<int> atoms = MolRingAtoms(5, 50, 50, 10);
  MolRingBonds(atoms, {BondSingle});
  // A circle already there over the same atoms in another order.
  MolAromaticCircle({atoms[3], atoms[1], atoms[4], atoms[0], atoms[2]});
  for (int a : atoms) Selected(a);
  const int count = ObjectBuffer.Count;
  EXPECT_EQ(0, AromaticCircleInsert(nullptr));
  EXPECT_EQ("Ring existiert bereits", LastBox());
  EXPECT_EQ(count, ObjectBuffer.Count);
  // A circle over four of the five atoms is another ring.
  RecWrite(count).Aromatic.RingAtoms[4] = 0;
  EXPECT_EQ(1, AromaticCircleInsert(nullptr));
  EXPECT_EQ(0, AromaticCircleInsert(nullptr));
  EXPECT_EQ(count + 1, ObjectBuffer.Count);
}

TEST_F(AromaticCircleInsertTest, WithoutRoomNothingIsWrittenPastTheBuffer) {
  for (int k = 0; k < 6; ++k) Selected(MolAtom(50 + 10 * std::cos(k * 1.047f), 50 + 10 * std::sin(k * 1.047f)));
  // Fill the buffer with empty slots up to its last records.
  const uint32_t capacity = ObjBufCapacity();
  for (uint32_t i = ObjectBuffer.Count + 1; i < capacity; ++i) RecWrite((int)i) = ObjectRecord{};
  ObjectBuffer.Count = (uint16_t)(capacity - 2);
  ObjectRecord after;
  std::memcpy(&after, &Rec(ObjectBuffer.Count + 1), sizeof after);
  MemFaultLinks.Alloc = [](SIZE_T) { return false; };
  MemFaultLinks.ReAlloc = [](SIZE_T) { return false; };
  MemFaultLinks.TempOpen = []() { return false; };
  const uint16_t tool = ToolState.CurrentTool = ObjLine;
  EXPECT_EQ(0, AromaticCircleInsert(nullptr));
  EXPECT_EQ(capacity - 2, ObjectBuffer.Count);
  EXPECT_EQ(0, std::memcmp(&after, &Rec(ObjectBuffer.Count + 1), sizeof after));
  EXPECT_EQ(tool, ToolState.CurrentTool);
}

}  // namespace

namespace {

TEST_F(AromaticCircleInsertTest, NearTheLastRecordNumberNothingIsAdded) {
  for (int k = 0; k < 3; ++k) Selected(MolAtom(10.0f * k, 5.0f * (k % 2)));
  ASSERT_TRUE(ObjBufGrow(0xFFFF + ObjBufSpareRecords));
  for (uint32_t i = ObjectBuffer.Count + 1; i < 0xFFFF; ++i) RecWrite((int)i) = ObjectRecord{};
  ObjectBuffer.Count = ObjBufMaxRequest - 1;   // empty slots after the ring
  EXPECT_EQ(0, AromaticCircleInsert(nullptr));
  EXPECT_EQ(ObjBufMaxRequest - 1, ObjectBuffer.Count);
  EXPECT_EQ(ObjEmpty, Rec(ObjBufMaxRequest).Type);
}

}  // namespace
