// The handle search: catch area, ties, anchors, labels, Bezier and arc handles, filters, the cell
// pre-test and the radius that shrinks to a fine grid.
#include <gtest/gtest.h>
#include "model/canvas_geometry.h"
#include "canvas/handle_search.h"
#include "canvas/pointer_dispatch.h"
#include "core/tool_state.h"
#include "model/parameter_sets.h"
#include "render/labels.h"
#include "render/view.h"
#include "core/app_state.h"
#include "core/gdi_objects.h"
#include "tests/canvas/canvas_fixture.h"
#include "tests/support/molecule_builder.h"

namespace {

// Puts x in the low 16 bits and y in the high 16, so pixel (100, 100) becomes 0x00640064. The
// casts through uint16_t keep the sign bits of a negative x out of the y half.
uint32_t Packed(int x, int y) { return ((uint32_t)(uint16_t)y << 16) | (uint16_t)x; }

// The fixture works at 4 pixels per millimetre, so world point (25, 25) is pixel (100, 100) and
// the 16 pixel radius covers 4 mm. The distances in the tests are chosen from these numbers.
class HandleSearchTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    Calibrate(4.0f);
    // The offsets below are written for this radius; a fatal failure here keeps the test body from
    // running with wrong numbers.
    ASSERT_EQ(16, HotSpotRadius);
  }
  // The view must be recomputed after the calibration is written, since Px and Py go through it.
  // Setting the watermark to 0 takes the cell pre-test out of play until a test raises it.
  void Calibrate(float ppm) {
    ColorParameters.X_Calibration = ColorParameters.Y_Calibration = ppm;
    ViewSetup(nullptr, &CanvasView, ViewReset);
    ViewSetup(nullptr, &CanvasView, ViewRecompute);
    RegionBitsValidTo = 0;
  }
  int Px(float x) { return ViewDeviceX(&CanvasView, x); }
  int Py(float y) { return ViewDeviceY(&CanvasView, y); }
  struct Hit {
    uint16_t type, index;
    uint8_t handle;
    float world[3];
  };
  Hit Find(int x, int y, uint16_t single = 0, int include = 0, uint16_t skip = 0, int exclude = 0,
           int restriction = 0) {
    // Index 0 means no hit, as records count from 1. The position starts at -1 so that a test can
    // tell whether the search wrote to it.
    Hit h = {0, 0, 0, {-1, -1, -1}};
    h.type = HitCh(Packed(x, y), h.world, &CanvasView, &h.index, &h.handle, single, include, skip, exclude,
                   restriction);
    return h;
  }
  int Anchor(float x, float y) { return Add(ObjAnchor, x, y); }
};

TEST_F(HandleSearchTest, CatchAreaIsTheDiscOfTheRadiusCutByItsSquare) {
  AddLine(25, 25, 10);   // handle 1 at pixel (100, 100)
  struct Case {
    int dx, dy;
    bool found;
  } cases[] = {
      {0, 0, true},     // distance 1, not 0
      {16, 0, true},  {0, -16, true}, {17, 0, false},
      {12, 12, true},   // 16.97 truncates to the radius
      {13, 12, false},  // 17.69
      {16, 16, false},  // the corner of the square lies beyond the disc
  };
  // The line's other end is at pixel 140, at least 23 pixels from each pointer position tried, so
  // only handle 1 can be caught.
  for (const Case& c : cases) {
    Hit h = Find(100 + c.dx, 100 + c.dy);
    EXPECT_EQ(c.found ? 1 : 0, h.index) << c.dx << "," << c.dy;
    EXPECT_EQ(c.found ? ObjLine : 0, h.type) << c.dx << "," << c.dy;
    if (!c.found) {
      EXPECT_EQ(-1, h.world[0]) << "the position is only written on a hit";
    }
  }
}

TEST_F(HandleSearchTest, HandlesOfEachTypeSitWhereTheirRecordsSay) {
  const int line = AddLine(10, 10, 20);
  // The first two matrix entries are the direction in which the length runs: (10, 10) + 20 * (0,
  // 1) gives the end (10, 30).
  RecWrite(line).Matrix[0] = 0;   // turned to point down: end at (10, 30)
  RecWrite(line).Matrix[1] = 1;
  RecWrite(line).Matrix[2] = -1;
  RecWrite(line).Matrix[3] = 0;
  // The frame's handles run from the origin along the height first, then across the width: (50,
  // 10), (50, 20), (70, 20), (70, 10).
  const int frame = Add(ObjFrame, 50, 10);
  RecWrite(frame).Frame.FrameWidth = 20;
  RecWrite(frame).Frame.FrameHeight = 10;
  const int arc = Add(ObjCircle, 100, 50);
  RecWrite(arc).Circle.Radius = 10;
  RecWrite(arc).Circle.Step = 3;
  RecWrite(arc).Circle.StartAngle = (int16_t)AngleToUnits(1.5707963f);   // (100, 60): y grows downward
  RecWrite(arc).Circle.EndAngle = (int16_t)AngleToUnits(-1.5707963f);    // negative: taken + 2 pi -> (100, 40)
  struct Case {
    float x, y;
    int index, handle;
  } cases[] = {
      {10, 10, line, 1}, {10, 30, line, 2},  {50, 10, frame, 1},  {50, 20, frame, 2}, {70, 20, frame, 3},
      {70, 10, frame, 4}, {100, 50, arc, 1}, {100, 60, arc, 2}, {100, 40, arc, 3},
  };
  for (const Case& c : cases) {
    Hit h = Find(Px(c.x), Py(c.y));
    EXPECT_EQ(c.index, h.index) << c.x << "," << c.y;
    EXPECT_EQ(c.handle, h.handle) << c.x << "," << c.y;
    EXPECT_NEAR(c.x, h.world[0], 0.01f);
    EXPECT_NEAR(c.y, h.world[1], 0.01f);
  }
  // The restriction names one arc end and rules out the centre.
  EXPECT_EQ(0, Find(Px(100), Py(50), 0, 0, 0, 0, 2).index);
  EXPECT_EQ(3, Find(Px(100), Py(40), 0, 0, 0, 0, 3).handle);
  // The pointer is on end 3, but only end 2 is allowed, and that lies 20 mm or 80 pixels away.
  EXPECT_EQ(0, Find(Px(100), Py(40), 0, 0, 0, 0, 2).index);
  // An arc whose construction is not complete offers only its centre.
  RecWrite(arc).Circle.Step = 2;
  // This pixel gave handle 2 while Step was 3. The centre is 40 pixels off, out of reach, so
  // nothing is found.
  EXPECT_EQ(0, Find(Px(100), Py(60)).index);
  EXPECT_EQ(1, Find(Px(100), Py(50)).handle);
}

TEST_F(HandleSearchTest, TiesGoToTheLowerIndexAndTheLowerHandle) {
  AddLine(25, 25, 10);
  AddLine(35, 25, 10);   // starts where the first ends
  // Record 1 offers this point as handle 2 and record 2 as handle 1, so the order of records
  // decides before the handle number.
  Hit h = Find(Px(35), Py(25));
  EXPECT_EQ(1, h.index);
  EXPECT_EQ(2, h.handle);
  // A line of length 0: both ends coincide, handle 1 wins.
  const int dot = AddLine(60, 60, 0);
  h = Find(Px(60), Py(60));
  EXPECT_EQ(dot, h.index);
  EXPECT_EQ(1, h.handle);
}

TEST_F(HandleSearchTest, AnAnchorBeatsNearerHandlesAndReachesTwiceTheRadius) {
  const int atom = MolAtom(25, 25);
  // The Z of 3 shows whose position was written: the anchor reports 0, the atom 3.
  RecWrite(atom).Atom.Z = 3;
  const int far_anchor = Anchor(25 + 7.5f, 25);   // 30 pixels away
  Hit h = Find(100, 100);
  EXPECT_EQ(ObjAnchor, h.type);
  EXPECT_EQ(far_anchor, h.index);
  EXPECT_EQ(0.0f, h.world[2]);
  const int near_anchor = Anchor(25, 25 - 2.5f);   // 10 pixels away
  // Between two anchors in reach the nearer wins, 10 pixels against 30, although its index is
  // higher.
  EXPECT_EQ(near_anchor, Find(100, 100).index);
  // Emptying the type takes both anchors out of the search without moving the other records, so
  // the atom's index still holds.
  RecWrite(far_anchor).Type = RecWrite(near_anchor).Type = ObjEmpty;
  Anchor(25 + 8.25f, 25);   // 33 pixels: beyond twice the radius
  h = Find(100, 100);
  EXPECT_EQ(atom, h.index);
  EXPECT_EQ(3.0f, h.world[2]);
}

TEST_F(HandleSearchTest, LabelsAreCaughtInTheirBoxAndTheLaterLabelWins) {
  const int line = AddLine(0, 0, 1);
  const int first = MolAtom(25, 25, "CH2CH2CH3");
  float box[4];
  MeasureLabel(ShellGdiObjects.CanvasDC, &CanvasView, first, box, 0, 1);
  const float* m = Rec(first).Matrix;
  // Near the right end of the label, well beyond the radius from its reference point.
  const float wx = 25 + m[0] * (box[2] - 0.3f), wy = 25;
  // 6 mm are 24 pixels, more than the radius of 16, so only the box can catch the label here.
  ASSERT_GT(wx - 25, 6.0f) << "the label is long enough to test its box";
  const int second = MolAtom(25.5f, 25, "CH2CH2CH3", 2.5f);
  // The line's end lies exactly under the pointer: distance 1, which a label box ties and takes.
  RecWrite(line).Line.OriginX = ViewWorldX(&CanvasView, (float)Px(wx));
  // The origin is computed back from the whole pixel, not copied from wy, so rounding leaves no
  // gap between the line's end and the pointer.
  RecWrite(line).Line.OriginY = ViewWorldY(&CanvasView, (float)Py(wy));
  Hit h = Find(Px(wx), Py(wy));
  EXPECT_EQ(ObjAtom, h.type);
  EXPECT_EQ(second, h.index);
  EXPECT_EQ(1, h.handle);
  // The hit reports the label's reference point, not the place in the box where the pointer is.
  EXPECT_FLOAT_EQ(25.5f, h.world[0]);
  EXPECT_FLOAT_EQ(25.0f, h.world[1]);
  EXPECT_FLOAT_EQ(2.5f, h.world[2]);
  // Without the later one the first label is found; far outside both nothing.
  RecWrite(second).DeletionGeneration = 1;
  // A record with a deletion generation set stays in the buffer but is no longer found.
  EXPECT_EQ(first, Find(Px(wx), Py(wy)).index);
  EXPECT_EQ(0, Find(Px(wx), Py(40)).index);
}

TEST_F(HandleSearchTest, FinishedCurvesOfferTheirEndsOnlyOutsidePointMove) {
  const int curve = Add(ObjBezier, 0, 0);
  // The four points lie at least 20 mm or 80 pixels apart, so each search can meet only the point
  // under the pointer.
  const float xs[4] = {10, 40, 15, 35}, ys[4] = {10, 10, 30, 30};
  for (int k = 0; k < 4; ++k) {
    RecWrite(curve).Bezier.PointX[k] = xs[k];
    RecWrite(curve).Bezier.PointY[k] = ys[k];
  }
  RecWrite(curve).Bezier.PointsPlaced = 4;
  for (int k = 0; k < 4; ++k) {
    Hit h = Find(Px(xs[k]), Py(ys[k]));
    EXPECT_EQ(k < 2 ? k + 1 : 0, h.handle) << "point " << k + 1;
  }
  ToolState.PointMoveMode = 1;
  for (int k = 0; k < 4; ++k) EXPECT_EQ(k + 1, Find(Px(xs[k]), Py(ys[k])).handle) << "point " << k + 1;
  EXPECT_EQ(0, Find(Px(xs[3]), Py(ys[3]), 0, 0, 0, 0, 3).index) << "restricted to point 3";
}

TEST_F(HandleSearchTest, TheRecordUnderConstructionIsPassedOverButInPointMove) {
  AddLine(25, 25, 10);
  // Records beyond Count are not part of the drawing; with Count at 0, record 1 is the slot just
  // behind it.
  ObjectBuffer.Count = 0;   // the line is now the record under construction
  ToolState.ConstructionIndex = 1;
  ToolState.Constructing = 1;
  EXPECT_EQ(0, Find(100, 100).index);
  ToolState.PointMoveMode = 1;
  ToolState.ConstructionStep = 0;
  EXPECT_EQ(1, Find(100, 100).index);
  ToolState.Constructing = 0;
  EXPECT_EQ(0, Find(100, 100).index) << "beyond the count without a construction";
}

TEST_F(HandleSearchTest, SingleObjectFiltersAndTheCellPreTest) {
  // Three lines in the same place tie, so the lowest index that passes the filters wins. In the
  // "no selected" case 1 is skipped and 2 excluded, which leaves 3.
  for (int k = 0; k < 3; ++k) AddLine(25, 25, 10);
  RecFlags(2) |= FlagSelected;
  RecFlags(3) |= FlagActive;
  struct Case {
    const char* what;
    uint16_t single, skip;
    int include, exclude, index;
  } cases[] = {
      {"all", 0, 0, 0, 0, 1},
      {"single", 3, 0, 0, 0, 3},
      {"selected only", 0, 0, HitFilterSelected, 0, 2},
      {"active only", 0, 0, HitFilterActive, 0, 3},
      {"no selected", 0, 1, 0, HitFilterSelected, 3},
      {"skipped", 0, 1, 0, 0, 2},
      {"single but filtered out", 1, 0, HitFilterSelected, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.index, Find(100, 100, c.single, c.include, c.skip, c.exclude).index) << c.what;
  // Objects 1 and 2 have valid bits that miss the pointer's cell.
  RecFlags(1) &= ~RegionBitsMask;
  // The watermark of 2 makes the bits count for records 1 and 2 only; record 3 lies beyond it and
  // is tested by distance.
  RecFlags(2) &= ~RegionBitsMask;
  RegionBitsValidTo = 2;
  EXPECT_EQ(3, Find(100, 100).index);
  EXPECT_EQ(0, Find(100, 100, 1).index) << "the pre-test applies to a single object too";
  ToolState.PointMoveMode = 1;
  EXPECT_EQ(1, Find(100, 100).index) << "point move tests every object";
}

TEST_F(HandleSearchTest, FineGridShrinksTheRadius) {
  Calibrate(3.657f);
  ASSERT_EQ(15, HotSpotRadius);
  AddLine(30, 30, 10);
  const int hx = Px(30), hy = Py(30);
  Flag1 = 1;
  ToolState.GridShown = 1;
  ToolState.CurrentGrid = 0;
  struct Case {
    float spacing;
    int dx;
    bool found;
  } cases[] = {{5, 12, true}, {5, 13, false}, {10, 15, true}, {10, 16, false}};
  // A 5 mm spacing is about 18.3 pixels here and cuts the reach to 12; 10 mm is about 36.6 pixels
  // and leaves the full 15.
  for (const Case& c : cases) {
    GridParameters.PointDistance[0] = c.spacing;
    EXPECT_EQ(c.found, Find(hx + c.dx, hy).index == 1) << c.spacing << " mm, " << c.dx << " px";
  }
  Flag1 = 0;
  GridParameters.PointDistance[0] = 5;
  EXPECT_EQ(1, Find(hx + 15, hy).index) << "without Flag1 the radius stays";
}

TEST_F(HandleSearchTest, CanvasSearchFillsTheToolStateAndCanIgnoreRegionBits) {
  const int atom = MolAtom(25, 25, "", 4);
  AddLine(40, 40, 5);
  RecFlags(atom) &= ~RegionBitsMask;
  // The watermark covers both records, so the cleared bits hide the atom although the pointer is
  // less than a pixel from it.
  RegionBitsValidTo = 5;
  float p[3] = {25.2f, 24.9f, 0};
  EXPECT_EQ(0, HitCh(p, 0, 0));
  EXPECT_EQ(0, ToolState.HitIndex);
  EXPECT_EQ(25.2f, p[0]);
  // With the last argument 1 the same point finds the atom, and p is replaced by its position, Z
  // included.
  EXPECT_EQ(ObjAtom, HitCh(p, 0, 1));
  EXPECT_EQ(5, RegionBitsValidTo) << "the watermark comes back";
  EXPECT_EQ(atom, ToolState.HitIndex);
  EXPECT_EQ(1, ToolState.HitHandle);
  EXPECT_EQ(ObjAtom, ToolState.HitType);
  EXPECT_FLOAT_EQ(25, p[0]);
  EXPECT_FLOAT_EQ(4, p[2]);
  // The line starts 15 mm away on both axes, so with the atom left out nothing else is in reach.
  float q[3] = {25, 25, 0};
  EXPECT_EQ(0, HitCh(q, (uint16_t)atom, 1)) << "left out";
}

TEST_F(HandleSearchTest, EmptyDrawingFindsNothing) {
  Hit h = Find(100, 100);
  EXPECT_EQ(0, h.type);
  EXPECT_EQ(0, h.index);
  EXPECT_EQ(0, h.handle);
  EXPECT_EQ(-1, h.world[0]);
}

}  // namespace
