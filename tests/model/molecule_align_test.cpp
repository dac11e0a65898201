// Lining up selected molecules: gaps in distance mode, the grid step and reference point, kept
// coordinates, ties in buffer order, partly selected molecules, the limit of 126 molecules, and
// the undo that a second undo reverses.
#include <gtest/gtest.h>
#include <vector>
#include "core/app_state.h"
#include "model/molecule_align.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "tests/support/drawing_fixture.h"
#include "tests/support/molecule_builder.h"

namespace {

struct Mol {
  int a, b, bond;
};

class MoleculeAlignTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    ParameterSetsInit();
    AlignParameters = AlignParametersDefault;
    AlignCount = 0;
  }
  // Two atoms w mm apart along x and h along y from (x, y), bonded, all selected.
  static Mol Add(float x, float y, float w, float h, bool selected = true) {
    Mol m;
    m.a = MolAtom(x, y);
    m.b = MolAtom(x + w, y + h);
    m.bond = MolBond(m.a, m.b);
    if (selected)
      for (int i : {m.a, m.b, m.bond}) RecFlags(i) |= FlagSelected;
    return m;
  }
  static float X(int i) { return Rec(i).Atom.OriginX; }
  static float Y(int i) { return Rec(i).Atom.OriginY; }
  static float Left(const Mol& m) { return std::min(X(m.a), X(m.b)); }
  static float Right(const Mol& m) { return std::max(X(m.a), X(m.b)); }
  static float MidY(const Mol& m) { return (Y(m.a) + Y(m.b)) / 2; }
};

TEST_F(MoleculeAlignTest, DistanceModeLeavesGapsAndCentresOnTheFirstMolecule) {
  const Mol m2 = Add(80, 10, 5, 20), m1 = Add(0, 0, 10, 10), m3 = Add(40, 50, 20, 4);
  EXPECT_EQ(3, AlignMolecules(1));
  EXPECT_FLOAT_EQ(0.0f, X(m1.a));   // the leftmost does not move
  EXPECT_FLOAT_EQ(0.0f, Y(m1.a));
  EXPECT_NEAR(10.0f, Left(m3) - Right(m1), 1e-4);
  EXPECT_NEAR(10.0f, Left(m2) - Right(m3), 1e-4);
  EXPECT_NEAR(MidY(m1), MidY(m2), 1e-4);
  EXPECT_NEAR(MidY(m1), MidY(m3), 1e-4);
  EXPECT_EQ(0, RegionBitsValidTo);
}

TEST_F(MoleculeAlignTest, GridModeStepsTheChosenReferencePoint) {
  AlignParameters.AlignMode = 1;
  AlignParameters.AlignColumn = 3;
  AlignParameters.AlignRow = 1;
  const Mol m1 = Add(0, 0, 10, 10), m2 = Add(30, 7, 4, 4), m3 = Add(90, -5, 15, 2);
  AlignMolecules(1);
  EXPECT_NEAR(20.0f, Right(m2) - Right(m1), 1e-4);
  EXPECT_NEAR(20.0f, Right(m3) - Right(m2), 1e-4);
  EXPECT_NEAR(0.0f, std::min(Y(m2.a), Y(m2.b)), 1e-4);   // tops on the first's top
  EXPECT_NEAR(0.0f, std::min(Y(m3.a), Y(m3.b)), 1e-4);
}

TEST_F(MoleculeAlignTest, KeptCoordinateDoesNotMoveAndColumnsUseTheTopEdge) {
  AlignParameters.AlignKeepX = 1;
  const Mol m1 = Add(0, 0, 10, 10), m2 = Add(30, 7, 4, 4);
  AlignMolecules(1);
  EXPECT_FLOAT_EQ(30.0f, X(m2.a));
  EXPECT_NEAR(MidY(m1), MidY(m2), 1e-4);
  AlignParameters = AlignParametersDefault;
  AlignParameters.AlignDirection = 1;
  AlignParameters.AlignDistance = -2.0f;   // overlapping by 2 mm
  AlignMolecules(1);
  EXPECT_NEAR(-2.0f, std::min(Y(m2.a), Y(m2.b)) - 10.0f, 1e-4);
  EXPECT_NEAR((X(m1.a) + X(m1.b)) / 2, (X(m2.a) + X(m2.b)) / 2, 1e-4);
}

TEST_F(MoleculeAlignTest, EqualLeadingEdgesKeepTheirBufferOrder) {
  const Mol a = Add(0, 0, 10, 0), b = Add(0, 30, 10, 0), c = Add(0, 60, 10, 0);
  AlignMolecules(1);
  EXPECT_FLOAT_EQ(0.0f, X(a.a));
  EXPECT_NEAR(20.0f, X(b.a), 1e-4);
  EXPECT_NEAR(40.0f, X(c.a), 1e-4);
}

TEST_F(MoleculeAlignTest, PartlySelectedMoleculeMovesOnlyItsSelectedObjects) {
  const Mol m1 = Add(0, 0, 10, 0);
  Mol m2 = Add(50, 0, 10, 0, false);
  RecFlags(m2.a) |= FlagSelected;
  AlignMolecules(1);
  EXPECT_NEAR(20.0f, X(m2.a), 1e-4);
  EXPECT_FLOAT_EQ(60.0f, X(m2.b));   // the bond to it stretches
  (void)m1;
}

TEST_F(MoleculeAlignTest, BeyondTheLimitTheRemainingMoleculesStay) {
  std::vector<int> atoms;
  for (int k = 0; k < 130; ++k) {
    atoms.push_back(MolAtom(1000.0f - k, 5.0f * k));
    RecFlags(atoms.back()) |= FlagSelected;
  }
  EXPECT_EQ(126, AlignMolecules(1));
  for (int k = 126; k < 130; ++k) EXPECT_FLOAT_EQ(5.0f * k, Y(atoms[k]));
  for (int k = 0; k < 126; ++k) EXPECT_NEAR(Y(atoms[125]), Y(atoms[k]), 1e-3);
}

TEST_F(MoleculeAlignTest, UndoTwiceRealignsAndLeavesUnnumberedObjectsAlone) {
  const Mol m1 = Add(0, 0, 10, 10), m2 = Add(50, 30, 10, 10), m3 = Add(100, -20, 10, 10);
  const int stray = MolAtom(500, 500);   // unselected; its region bits read as molecule 2
  AlignMolecules(1);
  const float aligned2 = X(m2.a), aligned3y = Y(m3.a);
  RecFlags(stray) = (uint16_t)((Rec(stray).ObjectFlags & 0xF000) | 2);
  AlignMolecules(0);
  EXPECT_FLOAT_EQ(50.0f, X(m2.a));
  EXPECT_FLOAT_EQ(-20.0f, Y(m3.a));
  EXPECT_FLOAT_EQ(500.0f, X(stray));
  AlignMolecules(0);
  EXPECT_FLOAT_EQ(aligned2, X(m2.a));
  EXPECT_FLOAT_EQ(aligned3y, Y(m3.a));
  EXPECT_FLOAT_EQ(500.0f, X(stray));
  EXPECT_FLOAT_EQ(0.0f, X(m1.a));
}

// An alignment that found nothing leaves nothing to undo: the undo after it moves nothing, not
// the records of the alignment before it.
TEST_F(MoleculeAlignTest, AfterAnAlignmentOfNothingTheUndoMovesNothing) {
  const Mol m1 = Add(0, 0, 10, 10), m2 = Add(50, 30, 10, 10);
  ASSERT_EQ(2, AlignMolecules(1));
  const float aligned = X(m2.a);
  for (int i : {m1.a, m1.b, m1.bond, m2.a, m2.b, m2.bond}) RecFlags(i) &= (uint16_t)~FlagSelected;
  EXPECT_EQ(0, AlignMolecules(1));
  EXPECT_EQ(0, AlignMolecules(0));
  EXPECT_FLOAT_EQ(aligned, X(m2.a));
}

// An alignment taken back because a molecule would land past the drawing's reach leaves nothing
// to undo either: the undo after it moves nothing.
TEST_F(MoleculeAlignTest, AfterARefusedAlignmentTheUndoMovesNothing) {
  const Mol wide = Add(9.0e5f, 0, 9.9e4f, 10), narrow = Add(9.5e5f, 50, 1e4f, 10);
  EXPECT_EQ(0, AlignMolecules(1));
  EXPECT_FLOAT_EQ(9.5e5f, X(narrow.a));
  EXPECT_EQ(0, AlignMolecules(0));
  EXPECT_FLOAT_EQ(9.5e5f, X(narrow.a));
  EXPECT_FLOAT_EQ(9.0e5f, X(wide.a));
}

TEST_F(MoleculeAlignTest, NoSelectionMovesNothing) {
  const Mol m = Add(30, 30, 10, 10, false);
  EXPECT_EQ(0, AlignMolecules(1));
  EXPECT_FLOAT_EQ(30.0f, X(m.a));
  EXPECT_EQ(0, RegionBitsValidTo);
}

}  // namespace
