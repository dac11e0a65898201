// AutoChem placement: the plane rules around atoms with 0 to 4 bonds, the mark of a branch and the
// mirror image it offers, ring mode, Shift and the ignore toggle, the length switches, the gate
// and the erase, the forced compute, the spatial compass with the pointer's distance, the join
// mode's fallback, hostile lengths, and bonds drawn by mouse messages that land on candidates.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>
#include "canvas/atom_bond_tool.h"
#include "canvas/autochem_placement.h"
#include "render/screen_colors.h"
#include "tests/canvas/draw_tool_fixture.h"
#include "tests/support/molecule_builder.h"
#include "tests/support/ui_fakes.h"

namespace {

// Multiplying by this turns degrees into radians, dividing by it turns atan2 results back into
// degrees.
constexpr float Deg = 3.1415929f / 180.0f;
const COLORREF Grid = RGB(0, 160, 0), Back = RGB(255, 255, 255);

// Most tests here build a small molecule with Centre, call AutoChemSnap directly with one of its
// operations and then check three things: the result code, the point it wrote back and the global
// candidate list. Marks on the canvas are checked by counting pixels of the grid colour, so the
// fixture gives that colour and the background fixed values.
class AutoChemTest : public DrawToolTest {
 protected:
  void SetUp() override {
    DrawToolTest::SetUp();
    RealizedColors.GridColor = Grid;
    RealizedColors.BackgroundColor = Back;
    // Two shades that are easy to tell apart: the first equals the grid colour, the last is blue.
    // The spatial compass test relies on this to see that a candidate behind the centre is drawn
    // differently.
    RealizedColors.GridShades.Count = 2;
    RealizedColors.GridShades.Colors[0] = Grid;
    RealizedColors.GridShades.Colors[1] = RGB(0, 0, 200);
    Feedback->Fill(Back);
    // The length differs from the 10 mm at which Centre puts the neighbours and from the 20 mm of
    // Snap's pointer, so a point found at 8 mm can only come from the placement.
    SystemParameters.AutoDistance = 8.0f;
    SystemParameters.AutoPhi = 0.7853982f;
    SystemParameters.Auto_like_Grid = 0;
    // Bit 1 switches the fixed length on and bit 2 the fixed angles, so 3 means both. The test of
    // the length switches clears them one at a time.
    ToolState.AutoChemFlags = 3;
    ToolState.CompassType = 0;
    ToolState.CompassTorsion = 0;
    AutoChemSnap(nullptr, 0, AutoChemErase, &CanvasView);
  }
  void TearDown() override {
    // The candidate list is global and outlives the test, so it is emptied before the next one can
    // read it.
    AutoChemCandidates.Count = 0;
    DrawToolTest::TearDown();
  }
  // An atom at (40, 40) with neighbours at 10 mm in the given directions (degrees).
  uint16_t Centre(std::vector<float> degrees) {
    // Record order matters to callers: the centre comes first, then for each direction the
    // neighbour atom followed by its bond. With a single neighbour the bond is therefore record c
    // + 2. Angles run from the positive x axis towards positive y.
    const int c = MolAtom(40, 40);
    for (float d : degrees) MolBond(c, MolAtom(40 + 10 * std::cos(d * Deg), 40 + 10 * std::sin(d * Deg)));
    return (uint16_t)c;
  }
  // The direction in degrees of a point seen from the atom at (40, 40).
  static float DirectionOf(const float p[3]) {
    float a = std::atan2(p[1] - 40, p[0] - 40) / Deg;
    // atan2 gives -180 to 180, so -60 becomes 300. The small tolerance keeps a direction of 0 that
    // rounding made slightly negative, such as -0.005, from turning into nearly 360.
    return a < -0.01f ? a + 360 : a;
  }
  std::vector<float> Listed() {
    std::vector<float> out;
    // Candidates are numbered from 1. Rounding to a tenth of a degree lets the tests compare whole
    // lists exactly, including their order.
    for (int i = 1; i <= AutoChemCandidates.Count; ++i) out.push_back(std::round(DirectionOf(AutoChemCandidates.Points[i]) * 10) / 10);
    return out;
  }
  // Op 0 with the pointer at 20 mm in the direction; returns the result and the placed point.
  int Snap(uint16_t atom, float degrees, float point[3], float distance = 20) {
    // The array is both input and output: it goes in as the pointer's position and comes back as
    // the placed point. When the result is 0 it still holds the pointer.
    point[0] = 40 + distance * std::cos(degrees * Deg);
    point[1] = 40 + distance * std::sin(degrees * Deg);
    point[2] = 0;
    return AutoChemSnap(point, atom, AutoChemSnapPoint, &CanvasView);
  }
};

TEST(AutoChemAngles, AngleDifferenceFoldsOnce) {
  struct Row {
    float a, b, expected;
  } rows[] = {
      {0.5f, 0.2f, 0.3f}, {0.2f, 0.5f, 0.3f}, {0.1f, 6.0f, 6.283186f - 5.9f}, {6.0f, 0.1f, 6.283186f - 5.9f},
      {3.1415929f, 0, 3.1415929f}, {0, 0, 0}, {4.0f, 0, 6.283186f - 4.0f},
      {10.0f, 0, 6.283186f - 10.0f}, // outside [0, 2 pi): folded only once
  };
  // The expected value is the absolute difference, replaced by 2 pi minus itself once it exceeds
  // pi: 0.1 and 6.0 differ by 5.9 and give about 0.383. For 10 and 0 the single fold gives about
  // -3.717, so inputs outside one turn can yield a negative result.
  for (const Row& r : rows) EXPECT_NEAR(r.expected, AngleDifference(r.a, r.b), 1e-5) << r.a << " " << r.b;
}

TEST_F(AutoChemTest, PlaneRulesForZeroToFourBonds) {
  // Seen from (40, 40) this pointer lies at about 5.7 degrees, so the nearest direction is 0 and
  // the point lands 8 mm along x, at (48, 40).
  float p[3] = {50, 41, 0};
  const uint16_t lone = Centre({});
  EXPECT_EQ(1, AutoChemSnap(p, lone, AutoChemSnapPoint, &CanvasView));
  EXPECT_NEAR(48, p[0], 1e-4);
  EXPECT_NEAR(40, p[1], 1e-4);
  EXPECT_EQ(1, AutoChemSnap(nullptr, lone, AutoChemShow, &CanvasView));
  EXPECT_EQ(13, AutoChemCandidates.Count) << "0 and 360 degrees both";

  // Result 2 reports a side branch beside the bisector at an atom with two bonds, 1 an ordinary
  // place. With bonds at 0 and 120, a pointer at 230 is 10 degrees from the bisector 240 but 12.5
  // from the branch 217.5, so the bisector wins. In the last row only 270 is free, so even a
  // pointer at 10 degrees ends there.
  struct Row {
    std::vector<float> bonds;
    float pointer, expected;
    int result;
  } rows[] = {
      {{180}, 80, 90, 1}, {{180}, 20, 0, 1}, {{180}, 320, 300, 1},
      {{0, 120}, 262.5f, 262.5f, 2}, {{0, 120}, 230, 240, 1}, {{0, 120}, 50, 60, 1},
      {{0, 120, 240}, 170, 180, 1}, {{0, 120, 240}, 70, 60, 1},
      {{0, 180, 90}, 10, 270, 1},
  };
  for (const Row& r : rows) {
    // Drops the previous molecule, so each row starts with nothing but its own centre and
    // neighbours.
    ObjectBuffer.Count = 0;
    const uint16_t c = Centre(r.bonds);
    EXPECT_EQ(r.result, Snap(c, r.pointer, p)) << r.bonds.size() << " bonds, pointer " << r.pointer;
    EXPECT_NEAR(r.expected, DirectionOf(p), 0.01) << r.bonds.size() << " bonds, pointer " << r.pointer;
    EXPECT_NEAR(8, std::hypot(p[0] - 40, p[1] - 40), 1e-4);
  }

  ObjectBuffer.Count = 0;
  const uint16_t two = Centre({0, 120});
  EXPECT_EQ(1, AutoChemSnap(nullptr, two, AutoChemCompute, &CanvasView));
  // The bonds at 0 and 120 leave a gap of 240 degrees with its middle at 240 and one of 120 with
  // its middle at 60. The branches lie 22.5 degrees, half of AutoPhi, to either side of 240.
  EXPECT_EQ((std::vector<float>{240, 60, 262.5f, 217.5f}), Listed()) << "the larger gap's bisector first";
  ObjectBuffer.Count = 0;
  EXPECT_EQ(1, AutoChemSnap(nullptr, Centre({0, 120, 240}), AutoChemCompute, &CanvasView));
  // With three bonds the candidates are the directions opposite to them, in bond order: 0 gives
  // 180, 120 gives 300 and 240 gives 60.
  EXPECT_EQ((std::vector<float>{180, 300, 60}), Listed());
  ObjectBuffer.Count = 0;
  EXPECT_EQ(1, AutoChemSnap(nullptr, Centre({0, 180, 90}), AutoChemCompute, &CanvasView));
  EXPECT_EQ((std::vector<float>{270}), Listed()) << "the opposites lying on bonds are dropped";

  ObjectBuffer.Count = 0;
  // The show at the lone atom drew in the grid colour. Clearing the canvas makes the pixel count
  // at the end of the test speak for the atom with four bonds alone.
  Feedback->Fill(Back);
  const uint16_t four = Centre({0, 90, 180, 270});
  p[0] = 50, p[1] = 45;
  EXPECT_EQ(0, AutoChemSnap(p, four, AutoChemSnapPoint, &CanvasView));
  EXPECT_EQ(50, p[0]);
  EXPECT_EQ(0, AutoChemSnap(nullptr, four, AutoChemShow, &CanvasView));
  EXPECT_EQ(0, AutoChemCandidates.Count);
  EXPECT_EQ(0, Feedback->Count(Grid));
}

TEST_F(AutoChemTest, AMarkedBranchOffersItsMirrorImageAtTheNextPlacement) {
  const uint16_t c = Centre({0, 120});
  float p[3];
  ASSERT_EQ(2, Snap(c, 262.5f, p));
  // Builds the branch by hand and marks it, as the mouse test further down gets it from real
  // clicks. The atom now has three bonds, and without the mark the rule for three would list the
  // opposites 180, 300 and 82.5.
  const int branch = MolBond(c, MolAtom(p[0], p[1]));
  RecWrite(branch).Bond.ChainMark = 1;
  EXPECT_EQ(1, AutoChemSnap(nullptr, c, AutoChemCompute, &CanvasView));
  EXPECT_EQ((std::vector<float>{240, 60, 217.5f}), Listed()) << "the marked bond's own direction is dropped";
  // The pointer at 210 is 7.5 degrees from the mirror branch at 217.5 and 30 from the bisector.
  // The result is 1 here, not the 2 that the first branch gave.
  EXPECT_EQ(1, Snap(c, 210, p));
  EXPECT_NEAR(217.5f, DirectionOf(p), 0.01);
  EXPECT_EQ(1, Rec(branch).Bond.ChainMark) << "three bonds with the mark keep it";

  // With another number of bonds the mark is used up by the placement.
  ObjectBuffer.Count = 0;
  const uint16_t one = Centre({180});
  // Record one + 2 is the single bond, because Centre adds the neighbour atom before it.
  RecWrite(one + 2).Bond.ChainMark = 1;
  EXPECT_EQ(1, Snap(one, 80, p));
  EXPECT_EQ(0, Rec(one + 2).Bond.ChainMark);
}

TEST_F(AutoChemTest, RingModeShiftIgnoreAndTheLengthSwitches) {
  const uint16_t c = Centre({180});
  float p[3];
  ToolState.RingSize = 6;
  // For a six-ring the turn is 60 degrees, so the continuation at 0 can go to 60 or 300. The
  // pointer at 200 is 100 degrees from 300 but 140 from 60, which picks 300.
  EXPECT_EQ(1, Snap(c, 200, p));
  EXPECT_NEAR(300, DirectionOf(p), 0.01) << "the continuation turned by 90 - 180 / 6 degrees";
  ToolState.RingSize = 0;

  UiFakeKey(VK_SHIFT, true);
  EXPECT_EQ(1, AutoChemSnap(nullptr, c, AutoChemShow, &CanvasView));
  EXPECT_EQ(13, AutoChemCandidates.Count) << "Shift: the atom counts as bond-free";
  // Released before the next checks, which would otherwise see a bond-free atom because of the key
  // and not because of the toggle.
  UiFakeKey(VK_SHIFT, false);
  // Empties the list, so the 13 candidates counted next must come from the ignore toggle and
  // cannot be left over from the Shift case.
  AutoChemSnap(nullptr, c, AutoChemErase, &CanvasView);
  ToolState.AutoChemIgnoreNeighbours = 1;
  EXPECT_EQ(1, AutoChemSnap(nullptr, c, AutoChemShow, &CanvasView));
  EXPECT_EQ(13, AutoChemCandidates.Count);
  ToolState.AutoChemIgnoreNeighbours = 0;

  ToolState.AutoChemFlags = 2;   // AutoDistance off: the pointer's distance, the table's angle
  EXPECT_EQ(1, Snap(c, 85, p, 13));
  EXPECT_NEAR(13, std::hypot(p[0] - 40, p[1] - 40), 1e-4);
  EXPECT_NEAR(90, DirectionOf(p), 0.01);
  ToolState.AutoChemFlags = 1;   // AutoAngle off: only the length
  EXPECT_EQ(1, Snap(c, 85, p, 13));
  EXPECT_NEAR(8, std::hypot(p[0] - 40, p[1] - 40), 1e-4);
  EXPECT_NEAR(85, DirectionOf(p), 0.01);
  ToolState.AutoChemFlags = 3;
  // The length now comes from the grid's point distance, 5 mm, in place of AutoDistance. GridShown
  // is not set here, since a visible grid would stop the placement altogether.
  SystemParameters.Auto_like_Grid = 1;
  GridParameters.PointDistance[0] = 5;
  EXPECT_EQ(1, Snap(c, 85, p));
  EXPECT_NEAR(5, std::hypot(p[0] - 40, p[1] - 40), 1e-4);
}

TEST_F(AutoChemTest, CandidatesAreDrawnInTheGridColourAndErasedByTheErase) {
  const uint16_t c = Centre({180});
  EXPECT_EQ(1, AutoChemSnap(nullptr, c, AutoChemShow, &CanvasView));
  EXPECT_EQ(6, AutoChemCandidates.Count);
  EXPECT_GT(Feedback->Count(Grid), 6 * 25);
  // This pixel is halfway between the atom at 40 and the candidate at 48, so it shows that the
  // mark covers the way to the candidate and not just its end.
  EXPECT_EQ(Grid, Feedback->Pixel(P(44), P(40))) << "on the straight continuation";
  // Set to 0 first so that the value checked after the erase must have been written by it. The
  // erase sets it to the record count because the objects under the marks need redrawing.
  BackgroundRedrawIndex = 0;
  EXPECT_EQ(6, AutoChemSnap(nullptr, c, AutoChemErase, &CanvasView));
  EXPECT_EQ(0, Feedback->Count(Grid));
  EXPECT_EQ(ObjectBuffer.Count, BackgroundRedrawIndex);
  EXPECT_EQ(0, AutoChemCandidates.Count);
  EXPECT_EQ(0, AutoChemSnap(nullptr, c, AutoChemErase, &CanvasView));
}

TEST_F(AutoChemTest, TheGateStopsPlacementButNeverTheErase) {
  const uint16_t c = Centre({180});
  float p[3] = {50, 45, 0};
  ASSERT_EQ(1, AutoChemSnap(nullptr, c, AutoChemShow, &CanvasView));
  // Each pass sets all three switches, so exactly one condition blocks the placement: flags off,
  // suspended, or grid shown. The marks from the show above stay on the canvas throughout, and the
  // erase after the loop runs with the grid still on.
  for (int gate = 0; gate < 3; ++gate) {
    ToolState.AutoChemFlags = gate == 0 ? 0 : 3;
    ToolState.AutoChemSuspended = gate == 1;
    ToolState.GridShown = gate == 2;
    EXPECT_EQ(0, AutoChemSnap(p, c, AutoChemSnapPoint, &CanvasView)) << gate;
    EXPECT_EQ(50, p[0]);
    EXPECT_EQ(0, AutoChemSnap(nullptr, c, AutoChemShow, &CanvasView)) << gate;
  }
  EXPECT_EQ(6, AutoChemSnap(nullptr, c, AutoChemErase, &CanvasView)) << "the marks go while the grid is on";
  EXPECT_EQ(0, Feedback->Count(Grid));

  // Compute works while off and draws nothing; the erase after it only empties the list.
  ToolState.GridShown = 0;
  ToolState.AutoChemFlags = 0;
  ObjectBuffer.Count = 0;
  const uint16_t two = Centre({0, 120});
  EXPECT_EQ(1, AutoChemSnap(nullptr, two, AutoChemCompute, &CanvasView));
  EXPECT_EQ(4, AutoChemCandidates.Count);
  EXPECT_EQ(0, Feedback->Count(Grid));
  BackgroundRedrawIndex = 0;
  // The result counts erased marks, not list entries: four candidates are listed, but none was
  // drawn, so it is 0 and no redraw is requested.
  EXPECT_EQ(0, AutoChemSnap(nullptr, two, AutoChemErase, &CanvasView));
  EXPECT_EQ(0, AutoChemCandidates.Count);
  EXPECT_EQ(0, BackgroundRedrawIndex);

  // No objects, or a record that is neither bond nor atom.
  ToolState.AutoChemFlags = 3;
  const int line = AddLine(5, 5, 10);
  EXPECT_EQ(0, AutoChemSnap(p, (uint16_t)line, AutoChemSnapPoint, &CanvasView));
  // The old records are still in memory, but with a count of 0 index 1 is no longer a valid
  // object.
  ObjectBuffer.Count = 0;
  EXPECT_EQ(0, AutoChemSnap(p, 1, AutoChemSnapPoint, &CanvasView));
}

TEST_F(AutoChemTest, SpatialCompassTakesTheNearestInThePlane) {
  const uint16_t c = Centre({180});
  ToolState.CompassType = 3;
  EXPECT_EQ(3, AutoChemSnap(nullptr, c, AutoChemShow, &CanvasView));
  EXPECT_EQ(3, AutoChemCandidates.Count);
  EXPECT_GT(Feedback->Count(RGB(0, 0, 200)), 0) << "the candidate behind the centre in the last shade";
  EXPECT_GT(Feedback->Count(Grid), 0);
  AutoChemSnap(nullptr, c, AutoChemErase, &CanvasView);
  float p[3];
  AutoChemSnap(nullptr, c, AutoChemCompute, &CanvasView);
  // A copy, so that the comparison below does not depend on what the following snaps do to the
  // global list.
  std::vector<std::vector<float>> listed;
  for (int i = 1; i <= AutoChemCandidates.Count; ++i)
    listed.push_back({AutoChemCandidates.Points[i][0], AutoChemCandidates.Points[i][1], AutoChemCandidates.Points[i][2]});
  for (const auto& q : listed) {
    // The pointer is put a tenth beyond the candidate's place in the plane and at depth 0, so the
    // snap has to move it and must supply the depth itself.
    p[0] = 40 + (q[0] - 40) * 1.1f, p[1] = 40 + (q[1] - 40) * 1.1f, p[2] = 0;
    EXPECT_EQ(1, AutoChemSnap(p, c, AutoChemSnapPoint, &CanvasView));
    // Two candidates can share a plane position (one above, one below): the first one wins.
    float best = HUGE_VALF;
    std::vector<float> want;
    // Works out the expected winner independently, by distance in the plane only. The strict
    // comparison keeps the earlier candidate on a tie, matching the rule being tested.
    for (const auto& r : listed) {
      const float d = std::hypot(r[0] - 40 - (q[0] - 40) * 1.1f, r[1] - 40 - (q[1] - 40) * 1.1f);
      if (d < best) best = d, want = r;
    }
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(want[k], p[k], 1e-4);
  }
  // AutoDistance off: the pointer's distance in the candidate's direction; on the atom unscaled.
  ToolState.AutoChemFlags = 2;
  const auto& q = listed[0];
  p[0] = 40 + (q[0] - 40) * 2, p[1] = 40 + (q[1] - 40) * 2, p[2] = 0;
  const float pointer = std::hypot(p[0] - 40, p[1] - 40);
  EXPECT_EQ(1, AutoChemSnap(p, c, AutoChemSnapPoint, &CanvasView));
  // The candidate is scaled by the pointer's plane distance over 8. As the candidate itself is 8
  // mm long in space, the placed bond becomes as long in space as the pointer is far away in the
  // plane.
  EXPECT_NEAR(pointer / 8 * std::sqrt((q[0] - 40) * (q[0] - 40) + (q[1] - 40) * (q[1] - 40) + q[2] * q[2]),
              std::sqrt((p[0] - 40) * (p[0] - 40) + (p[1] - 40) * (p[1] - 40) + p[2] * p[2]), 1e-3);
  // With the pointer exactly on the atom the scale would be 0 and the new atom would fall onto the
  // old one, so the unscaled 8 mm is kept.
  p[0] = 40, p[1] = 40, p[2] = 0;
  EXPECT_EQ(1, AutoChemSnap(p, c, AutoChemSnapPoint, &CanvasView));
  EXPECT_NEAR(8, std::sqrt((p[0] - 40) * (p[0] - 40) + (p[1] - 40) * (p[1] - 40) + p[2] * p[2]), 1e-4);
  EXPECT_EQ(4, AutoChemSnap(nullptr, c, AutoChemCompute, &CanvasView));
  // A show after reset turns the torsion back to 0.
  ToolState.CompassTorsion = 1.0f;
  AutoChemSnap(nullptr, c, AutoChemShowReset, &CanvasView);
  EXPECT_EQ(0, ToolState.CompassTorsion);
}

TEST_F(AutoChemTest, JoinModeFallsBackToTheLinearPlacement) {
  uint16_t c = Centre({0, 90, 180, 270});
  // The reference case: without join mode an atom with four bonds gets no candidate.
  EXPECT_EQ(0, AutoChemSnap(nullptr, c, AutoChemCompute, &CanvasView));
  ToolState.JoinMode = 1;
  ObjectBuffer.Count = 0;
  const uint16_t one = Centre({180});
  EXPECT_EQ(4, AutoChemSnap(nullptr, one, AutoChemCompute, &CanvasView)) << "one bond lists nothing in 2D";
  ASSERT_EQ(1, AutoChemCandidates.Count);
  EXPECT_NEAR(48, AutoChemCandidates.Points[1][0], 1e-4) << "the straight continuation";
  ObjectBuffer.Count = 0;
  c = Centre({0, 90, 180, 270});
  // The four bond directions cancel out, so their sum has no direction to continue in. The
  // fallback must still give one finite point at the atom's own depth.
  EXPECT_EQ(4, AutoChemSnap(nullptr, c, AutoChemCompute, &CanvasView));
  ASSERT_EQ(1, AutoChemCandidates.Count);
  EXPECT_EQ(Rec(c).Atom.Z, AutoChemCandidates.Points[1][2]);
  EXPECT_TRUE(std::isfinite(AutoChemCandidates.Points[1][0]));
  ToolState.JoinMode = 0;
}

TEST_F(AutoChemTest, HostileLengthsPlaceNothing) {
  const uint16_t c = Centre({180});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Both the plane and the spatial compass have to reject the bad lengths. NaN is the awkward one,
  // because every ordered comparison with it is false and a plain check for zero or less lets it
  // through.
  for (int type : {0, 3})
    for (float length : {0.0f, -8.0f, nan, std::numeric_limits<float>::infinity()}) {
      ToolState.CompassType = type;
      SystemParameters.AutoDistance = length;
      float p[3] = {50, 45, 0};
      EXPECT_EQ(0, AutoChemSnap(p, c, AutoChemSnapPoint, &CanvasView)) << type << " " << length;
      EXPECT_EQ(50, p[0]);
      EXPECT_EQ(0, AutoChemSnap(nullptr, c, AutoChemShow, &CanvasView));
      // Restores a good length first, so that the grid distance is the only bad value in the
      // second half of the pass.
      SystemParameters.AutoDistance = 8;
      SystemParameters.Auto_like_Grid = 1;
      GridParameters.PointDistance[0] = length;
      EXPECT_EQ(0, AutoChemSnap(p, c, AutoChemSnapPoint, &CanvasView));
      SystemParameters.Auto_like_Grid = 0;
    }
  ToolState.CompassType = 3;
  // Unlike a bad length, a torsion that is not a number does not stop the placement; the point
  // must still come out finite.
  ToolState.CompassTorsion = nan;
  float p[3] = {50, 45, 0};
  EXPECT_EQ(1, AutoChemSnap(p, c, AutoChemSnapPoint, &CanvasView));
  for (float v : p) EXPECT_TRUE(std::isfinite(v));
}

// Loose clicks with the mouse: every end lands on a candidate at the AutoChem length; a branch at an
// atom with two bonds is marked, the next bond starts again from it and takes the mirror image.
TEST_F(AutoChemTest, MouseDrawsAZigZagChainWithABranch) {
  Tool(11);
  // Press and release at the same place set the start atom without a drag. It has no bonds yet,
  // hence the 13 candidates of a lone atom.
  Press(20, 50);
  Release(20, 50);
  EXPECT_EQ(13, AutoChemCandidates.Count);
  EXPECT_GT(Feedback->Count(Grid), 0);
  Right(29, 51);        // 0 degrees: (28, 50)
  // Seen from (28, 50) the pointer is at about 58 degrees and snaps to 60. The new atom lies 4 mm
  // further in x and 8 times sin 60, or 6.9282 mm, further in y.
  Right(33, 58);        // 60 degrees on from the first bond
  Right(42, 57);        // back to 0 degrees: the zig-zag
  ASSERT_EQ(4, Count(ObjAtom));
  ASSERT_EQ(3, Count(ObjBond));
  const float expect[4][2] = {{20, 50}, {28, 50}, {32, 50 + 6.9282f}, {40, 50 + 6.9282f}};
  // Looks the atoms up by position, so the check does not depend on record order and also catches
  // a second atom on the same spot.
  for (int i = 0; i < 4; ++i) {
    int found = 0;
    for (int k = 1; k <= ObjectBuffer.Count; ++k)
      found += Rec(k).Type == ObjAtom && std::fabs(Rec(k).Atom.OriginX - expect[i][0]) < 1e-3f &&
               std::fabs(Rec(k).Atom.OriginY - expect[i][1]) < 1e-3f;
    EXPECT_EQ(1, found) << "atom " << i;
  }
  Press(45, 70);
  Release(45, 70);
  Right(45, 70);        // ends the open chain on its start: nothing built
  // The branch from the second atom (bonds at 180 and 60 degrees): S = 300, branches 322.5, 277.5.
  Press(28, 50);
  Release(28, 50);
  Right(28 + 10 * std::cos(322.5f * Deg), 50 + 10 * std::sin(322.5f * Deg));
  int marked = 0, last_bond = 0;
  for (int k = 1; k <= ObjectBuffer.Count; ++k)
    if (Rec(k).Type == ObjBond) {
      marked += Rec(k).Bond.ChainMark;
      last_bond = k;
    }
  EXPECT_EQ(1, marked);
  EXPECT_EQ(1, Rec(last_bond).Bond.ChainMark);
  // The construction index is the record after the last finished bond. It holds the pending bond,
  // whose Atom1 tells where the next click will draw from.
  EXPECT_EQ(ToolState.ConstructionIndex, last_bond + 1);
  const uint16_t second = Rec(last_bond).Bond.Atom1;
  EXPECT_EQ(second, Rec(ToolState.ConstructionIndex).Bond.Atom1) << "the next bond starts again from the branch atom";
  // The pointer at 270 is 7.5 degrees from the free branch at 277.5 and 30 from the bisector at
  // 300.
  Right(28 + 10 * std::cos(270 * Deg), 50 + 10 * std::sin(270 * Deg));
  const ObjectRecord& mirror = Rec(Rec(ToolState.ConstructionIndex - 1).Bond.Atom2);
  // Adding 360 before the remainder turns atan2's negative angle into the range used here: -82.5
  // becomes 277.5.
  EXPECT_NEAR(277.5f, std::fmod(std::atan2(mirror.Atom.OriginY - 50, mirror.Atom.OriginX - 28) / Deg + 360, 360), 0.01);
  EXPECT_NEAR(8, std::hypot(mirror.Atom.OriginY - 50, mirror.Atom.OriginX - 28), 1e-3);
  // A tetrahedral substituent on the last atom through the compass type.
  ToolState.CompassType = 3;
  // (Out of the plane the bond looks shorter: at 8 mm the end would fall into the start atom's catch
  // area and end there.)
  SystemParameters.AutoDistance = 16;
  // Removes the marks of the plane compass before showing the spatial ones. Both calls pass the
  // pending bond's record instead of an atom.
  AutoChemSnap(nullptr, ToolState.ConstructionIndex, AutoChemErase, &CanvasView);
  EXPECT_EQ(3, AutoChemSnap(nullptr, ToolState.ConstructionIndex, AutoChemShow, &CanvasView));
  // Copied before the click, because finishing the bond replaces the list with the candidates at
  // the new end.
  const float lifted[2] = {AutoChemCandidates.Points[2][0], AutoChemCandidates.Points[2][1]};
  Right(lifted[0] - 1, lifted[1] - 1);
  const ObjectRecord& last = Rec(ToolState.ConstructionIndex - 1);
  const ObjectRecord& from = Rec(last.Bond.Atom1);
  const ObjectRecord& sub = Rec(last.Bond.Atom2);
  // The length must be measured with the depth included, since the substituent leaves the plane
  // and looks shorter than 16 mm on the canvas.
  EXPECT_NEAR(16, std::sqrt((sub.Atom.OriginX - from.Atom.OriginX) * (sub.Atom.OriginX - from.Atom.OriginX) +
                           (sub.Atom.OriginY - from.Atom.OriginY) * (sub.Atom.OriginY - from.Atom.OriginY) +
                           (sub.Atom.Z - from.Atom.Z) * (sub.Atom.Z - from.Atom.Z)), 1e-3);
  ASSERT_EQ(3, AutoChemCandidates.Count) << "the tetrahedral places at the new end";
  EXPECT_GT(std::fabs(sub.Atom.Z), 5.0f) << "out of the plane";
  EXPECT_GT(Feedback->Count(Grid), 0);
  EXPECT_TRUE(Feedback->SaveBmp(ArtefactPath("autochem_chain.bmp")));
  EndPendingModes(PendingAll);
  EXPECT_EQ(0, AutoChemCandidates.Count);
}

}  // namespace
