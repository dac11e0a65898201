// Moving, turning and averaging objects of every type.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include "model/geometry.h"
#include "model/object_buffer.h"
#include "model/object_moves.h"
#include "model/parameter_sets.h"
#include "tests/support/drawing_fixture.h"
#include "tests/support/unkept_change.h"

namespace {

// Builds records at known places in the object buffer, moves, turns or averages them, and compares
// the resulting coordinates with values worked out by hand. Add appends a record and returns its
// index; setting ObjectBuffer.Count to 0 starts over, so the next record is number 1 again. X and
// Y then read back the first coordinate pair, whichever body the type uses. The Atom_like_Text
// setting is shared with the code under test, so SetUp clears it and TearDown restores the default
// set.
class ObjectMoves : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    SystemParameters.Atom_like_Text = 0;
  }
  void TearDown() override {
    DrawingTest::TearDown();
    SystemParameters = SystemParametersDefault;
  }
  // Appends a record of the type at origin (or first Bezier point) (x, y) with an identity matrix.
  int Add(uint8_t type, float x = 1, float y = 2) {
    int i = ++ObjectBuffer.Count;
    ObjectRecord& r = RecWrite(i);
    // Tests that reset the count reuse the same slot; without clearing it, flags, a deletion mark
    // or body bytes of the previous record would carry over.
    std::memset(&r, 0, sizeof r);
    r.Type = type;
    r.Matrix[0] = r.Matrix[3] = 1.0f;
    if (type == ObjBezier || type == ObjBezierArrow) {
      // The four points lie 1 mm apart on one horizontal line: with x = 1 they are at 1, 2, 3 and
      // 4, so the last one shows whether the whole curve moved.
      for (int k = 0; k < 4; ++k) r.Bezier.PointX[k] = x + k, r.Bezier.PointY[k] = y;
    } else if (type == ObjBond) {
      r.Bond.StartX = x, r.Bond.StartY = y;
    } else if (type == ObjMarker) {
      r.Marker.P1X = x, r.Marker.P1Y = y;
    } else {
      r.Line.OriginX = x, r.Line.OriginY = y;
    }
    return i;
  }
  // The first coordinate pair of the body, whatever it means for the type.
  static bool Curve(int i) { return Rec(i).Type == ObjBezier || Rec(i).Type == ObjBezierArrow; }
  static float X(int i) { return Curve(i) ? Rec(i).Bezier.PointX[0] : Rec(i).Line.OriginX; }
  // PointX starts where OriginX does, but all four x values come before the first y, so a curve's
  // y cannot be read through the line body.
  static float Y(int i) { return Curve(i) ? Rec(i).Bezier.PointY[0] : Rec(i).Line.OriginY; }
};

TEST_F(ObjectMoves, MovesEveryTypeAsItsTableSays) {
  struct Row {
    uint8_t type;
    bool moves_2d, moves_3d;
  } rows[] = {
      {ObjLine, true, true},       {ObjFrame, true, true},        {ObjArrow, true, true},
      {ObjText, true, true},       {ObjCircle, true, true},       {ObjBezier, true, true},
      {ObjFileObject, false, false}, {ObjAnchor, true, true},     {ObjArcArrow, true, true},
      {ObjBezierArrow, true, true}, {ObjBond, false, false},      {ObjAtom, true, true},
      {ObjPlainBond, false, false}, {ObjAromaticCircle, true, true}, {ObjMarker, false, false},
  };
  for (const Row& row : rows) {
    ObjectBuffer.Count = 0;
    int i = Add(row.type);
    RecWrite(i).Atom.Z = 5.0f;   // atoms' depth; for others just bytes of the body
    RecWrite(i).Aromatic.Z = 5.0f;
    // Both depths are read back after both writes, because the bodies share storage and one write
    // may change the other's bytes.
    float z_before_atom = Rec(i).Atom.Z, z_before_circle = Rec(i).Aromatic.Z;
    // A range of 0, 0 covers the whole buffer here, unlike in the 3D move.
    ObjectsMove(Unkept(), 0, 0, 10, 20, MoveFilterAll);
    EXPECT_EQ(row.moves_2d ? 11.0f : 1.0f, X(i)) << (int)row.type;
    EXPECT_EQ(row.moves_2d ? 22.0f : 2.0f, Y(i)) << (int)row.type;
    if (Curve(i)) {
      EXPECT_EQ(14.0f, Rec(i).Bezier.PointX[3]);
    }
    if (row.type == ObjBond) {
      // The bond's own start point is not shifted; the move only marks it to be recomputed from
      // its atoms.
      EXPECT_EQ(1, Rec(i).Bond.Recompute);
    }

    // Cleared so that a mark found after the 3D move could only come from that move.
    if (row.type == ObjBond) RecWrite(i).Bond.Recompute = 0;
    const float delta[3] = {1, 1, 3};
    ObjectsMove3D(Unkept(), 1, 1, delta, MoveFilterAll);
    EXPECT_EQ(row.moves_3d ? 12.0f : 1.0f, X(i)) << (int)row.type;
    if (row.type == ObjAtom) {
      EXPECT_EQ(z_before_atom + 3, Rec(i).Atom.Z);
    } else if (row.type == ObjAromaticCircle) {
      EXPECT_EQ(z_before_circle, Rec(i).Aromatic.Z) << "a circle keeps its depth";
    } else if (row.type == ObjBond) {
      EXPECT_EQ(0, Rec(i).Bond.Recompute) << "3D moves leave bonds alone";
    }
  }
}

TEST_F(ObjectMoves, FiltersRangesAndDeletedRecords) {
  // The indices are a = 1, b = 2, bond = 3, deleted = 4 and active = 5; the ranges below depend on
  // this order.
  int a = Add(ObjAtom), b = Add(ObjAtom), bond = Add(ObjBond), deleted = Add(ObjLine), active = Add(ObjText);
  RecWrite(bond).Bond.Atom1 = (uint16_t)a, RecWrite(bond).Bond.Atom2 = (uint16_t)b;
  RecFlags(bond) = FlagSelected;
  RecWrite(deleted).DeletionGeneration = 1;
  RecFlags(deleted) = FlagSelected;
  RecFlags(active) = FlagActive;

  ObjectsMove(Unkept(), 0, 0, 5, 5, MoveFilterSelected);
  EXPECT_EQ(1.0f, X(a)) << "a selected bond leaves its unselected atoms";
  EXPECT_EQ(1, Rec(bond).Bond.Recompute);
  EXPECT_EQ(1.0f, X(deleted));
  EXPECT_EQ(1.0f, X(active));

  ObjectsMove(Unkept(), 0, 0, 5, 5, MoveFilterActive);
  EXPECT_EQ(6.0f, X(active));
  EXPECT_EQ(1.0f, X(a));

  // A last index of 0 means up to the end of the buffer: starting at 2, b goes from 1 to 2 while
  // record 1 is left out.
  ObjectsMove(Unkept(), 2, 0, 1, 0, MoveFilterAll);
  EXPECT_EQ(1.0f, X(a)) << "before the range";
  EXPECT_EQ(2.0f, X(b));
  EXPECT_EQ(1.0f, X(deleted)) << "deleted records keep their place";

  // 3D moves take first and last as given: 0 is record 0, not the first record.
  RecWrite(0) = RecWrite(deleted);
  // Record 0 is now a live line at x = 1, so it would stay at 1 if the move began at the first
  // counted record.
  RecWrite(0).DeletionGeneration = 0;
  const float delta[3] = {1, 0, 0};
  ObjectsMove3D(Unkept(), 0, 1, delta, MoveFilterAll);
  EXPECT_EQ(2.0f, X(0));
  EXPECT_EQ(2.0f, X(a));
  // The 2 is left from the earlier move of b; a range running past record 1 would give 3.
  EXPECT_EQ(2.0f, X(b)) << "after the range";
}

TEST_F(ObjectMoves, PlanarRotationOfEveryType) {
  const float centre[3] = {1, 2, 0};
  struct Row {
    uint8_t type;
    bool turns_origin, turns_matrix;
  } rows[] = {
      {ObjLine, true, true},      {ObjFrame, true, true},         {ObjArrow, true, true},
      {ObjText, true, true},      {ObjCircle, true, true},        {ObjBezier, true, true},
      {ObjFileObject, false, false}, {ObjAnchor, true, true},     {ObjArcArrow, true, true},
      {ObjBezierArrow, true, false}, {ObjBond, false, false},     {ObjAtom, true, false},
      {ObjPlainBond, false, false}, {ObjAromaticCircle, false, false}, {ObjMarker, false, false},
  };
  for (const Row& row : rows) {
    ObjectBuffer.Count = 0;
    int i = Add(row.type, 2, 2);   // one mm to the right of the centre
    // With no axis the turn is planar. The offset from the centre is (1, 0), which a right angle
    // takes to (0, -1), so the point lands on (1, 1).
    ObjectRotate(RecWrite(i), centre, nullptr, RightAngle);
    // A positive angle turns counter-clockwise on the page (y downward): right becomes up.
    EXPECT_NEAR(row.turns_origin ? 1.0f : 2.0f, X(i), 1e-6) << (int)row.type;
    EXPECT_NEAR(row.turns_origin ? 1.0f : 2.0f, Y(i), 1e-6) << (int)row.type;
    // Types that keep their matrix still show the identity values 1 and 0. An ObjBezier turns its
    // matrix, an ObjBezierArrow only its points.
    EXPECT_NEAR(row.turns_matrix ? 0.0f : 1.0f, Rec(i).Matrix[0], 1e-6) << (int)row.type;
    EXPECT_NEAR(row.turns_matrix ? -1.0f : 0.0f, Rec(i).Matrix[1], 1e-6) << (int)row.type;
  }
  ObjectBuffer.Count = 0;
  int bezier = Add(ObjBezierArrow, 2, 2);
  ObjectRotate(RecWrite(bezier), centre, nullptr, RightAngle);
  EXPECT_NEAR(1.0f, Rec(bezier).Bezier.PointX[3], 1e-5);
  // The fourth point starts at (5, 2), 4 mm right of the centre, and so ends 4 mm above it, at (1,
  // -2).
  EXPECT_NEAR(-2.0f, Rec(bezier).Bezier.PointY[3], 1e-5);

  int deleted = Add(ObjLine, 2, 2);
  RecWrite(deleted).DeletionGeneration = 3;
  // The record is handed over directly, with no filter in between, so ObjectRotate itself has to
  // skip deleted records.
  ObjectRotate(RecWrite(deleted), centre, nullptr, RightAngle);
  EXPECT_EQ(2.0f, X(deleted));
}

TEST_F(ObjectMoves, AtomsTurnInSpaceAboutTheGivenAxis) {
  const float centre[3] = {0, 0, 0};
  struct Row {
    const char* what;
    float axis[3];
    int16_t like_text;
    float expected[3];
    float matrix1;
  } rows[] = {
      {"axis straight above: planar", {0, 0, 5}, 1, {0, -1, 0}, -1},
      {"axis straight below: planar", {0, 0, -5}, 0, {0, -1, 0}, 0},
      {"about the y axis", {0, 1, 0}, 1, {0, 0, 1}, 0},          // a spatial turn keeps the matrix
      {"axis shorter than 1e-6", {1e-7f, 0, 0}, 1, {1, 0, 0}, 0},
  };
  for (const Row& row : rows) {
    // A planar turn changes an atom's matrix only when this is set: the first row expects -1 in
    // the matrix, the second 0, although both atoms move alike.
    SystemParameters.Atom_like_Text = row.like_text;
    ObjectBuffer.Count = 0;
    int i = Add(ObjAtom, 1, 0);
    // The axis need not have length 1, and straight up and straight down turn the same way. An
    // axis too short to give a direction leaves the atom where it was.
    ObjectRotate(RecWrite(i), centre, row.axis, RightAngle);
    EXPECT_NEAR(row.expected[0], Rec(i).Atom.OriginX, 1e-6) << row.what;
    EXPECT_NEAR(row.expected[1], Rec(i).Atom.OriginY, 1e-6) << row.what;
    EXPECT_NEAR(row.expected[2], Rec(i).Atom.Z, 1e-6) << row.what;
    EXPECT_NEAR(row.matrix1, Rec(i).Matrix[1], 1e-6) << row.what;
  }
}

TEST_F(ObjectMoves, RepeatedAngleUsesTheSameTurn) {
  const float centre[3] = {0, 0, 0};
  int i = Add(ObjAnchor, 1, 0);
  // The angles add up to zero, so the anchor returns to its start. Using the 0.3 turn again for
  // the third call would leave it 0.9 radians away.
  for (float angle : {0.3f, 0.3f, -0.6f}) ObjectRotate(RecWrite(i), centre, nullptr, angle);
  EXPECT_NEAR(1.0f, X(i), 1e-6);
  EXPECT_NEAR(0.0f, Y(i), 1e-6);
}

TEST_F(ObjectMoves, CentroidOfTheDefiningPoints) {
  // The nines show that the result is set to zero even when no point is found.
  float empty[3] = {9, 9, 9};
  EXPECT_EQ(0, ObjectsCentroid(empty, MoveFilterAll));
  EXPECT_EQ(0.0f, empty[0]);
  EXPECT_EQ(0.0f, empty[2]);
  int line = Add(ObjLine, 0, 0);
  RecWrite(line).Line.Length = 10;
  RecFlags(line) = FlagSelected;
  float c[3] = {9, 9, 9};
  // The line's two ends, (0, 0) and (10, 0), count as two points with their mean at x = 5.
  EXPECT_EQ(2, ObjectsCentroid(c, MoveFilterSelected));
  EXPECT_EQ(5.0f, c[0]);
  EXPECT_EQ(0.0f, c[1]);
  EXPECT_EQ(0.0f, c[2]);

  // A frame averages its four corners; anchors, bonds and circles of rings add nothing.
  ObjectBuffer.Count = 0;
  int frame = Add(ObjFrame, 0, 0);
  RecWrite(frame).Frame.FrameWidth = 4, RecWrite(frame).Frame.FrameHeight = 2;
  Add(ObjAnchor, 100, 100);
  Add(ObjBond, 100, 100);
  Add(ObjAromaticCircle, 100, 100);
  Add(ObjMarker, 100, 100);
  // The corners (0, 0), (4, 0), (4, 2) and (0, 2) average to (2, 1); any record at 100 that
  // counted would raise both the count and the mean.
  EXPECT_EQ(4, ObjectsCentroid(c, MoveFilterAll));
  EXPECT_EQ(2.0f, c[0]);
  EXPECT_EQ(1.0f, c[1]);

  // Atoms' depths are divided by the count of all points.
  int atom = Add(ObjAtom, 6, 1);
  RecWrite(atom).Atom.Z = 10;
  int bezier = Add(ObjBezier, 0, 0);   // its first two points (0, 0) and (1, 0)
  int text = Add(ObjText, 3, 3);
  RecWrite(text).DeletionGeneration = 2;
  // Four frame corners, one atom and two curve points make 7; the deleted text would make 8.
  EXPECT_EQ(7, ObjectsCentroid(c, MoveFilterAll));
  EXPECT_FLOAT_EQ((0 + 4 + 4 + 0 + 6 + 0 + 1) / 7.0f, c[0]);
  EXPECT_FLOAT_EQ((0 + 0 + 2 + 2 + 1) / 7.0f, c[1]);
  EXPECT_FLOAT_EQ(10 / 7.0f, c[2]);
  (void)bezier;
}

}  // namespace
