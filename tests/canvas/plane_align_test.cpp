// The plane alignment through canvas clicks: three atoms of a tilted molecule brought to the first
// one's height with every distance kept, a restart on another molecule, the same atom twice, the
// step counts of the animation and its pauses on the clock.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "canvas/plane_align.h"
#include "canvas/transforms.h"
#include "core/app_state.h"
#include "core/prompt_ids.h"
#include "files/document_state.h"
#include "model/object_buffer.h"
#include "tests/canvas/draw_tool_fixture.h"
#include "tests/support/molecule_builder.h"

namespace {

// Drives the plane alignment by clicking atoms of a tilted chain and checks heights, distances and
// the fake clock. The first click picks the reference atom, the second turns the molecule until
// that atom is at the same height, and the third turns it about the line through both. PlaneMode
// goes from 1 to 2 to 3 with the first two clicks, so the clicks must come in this order. A second
// molecule shows that nothing outside the clicked one moves.
class PlaneAlignTest : public DrawToolTest {
 protected:
  void SetUp() override {
    DrawToolTest::SetUp();
    AppState.MainWindow = Main;
    ShowWindow(Main, SW_SHOWNA);
    FDirtySet(0);
    // A chain tilted against the drawing plane and a second molecule.
    atoms = {MolAtom(40, 40), MolAtom(60, 42, "", 8), MolAtom(52, 62, "", -6), MolAtom(44, 54, "", 3)};
    for (size_t k = 0; k + 1 < atoms.size(); ++k) MolBond(atoms[k], atoms[k + 1]);
    other = MolAtom(100, 80, "", 4);
    MolBond(other, MolAtom(110, 80));
    for (int i = 1; i <= ObjectBuffer.Count; ++i) RecFlags(i) |= NewObjectFlags;   // on every cell
    ToolState.PlaneMode = 1;
    PlaneAlign = PlaneAlignRecord{};
    // The marker comes after the molecules because the tests find the guide line as the buffer's
    // last record; an object added behind it would be read in its place.
    RefPointMarker(nullptr, nullptr, &CanvasView, 4);
    RecWrite(ObjectBuffer.Count).Marker.MarkerFlag = 0;
    ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
  }
  void TearDown() override {
    AppState.MainWindow = nullptr;
    DrawToolTest::TearDown();
  }
  // Reads the position at the moment of the click, so an atom is still hit after an earlier turn
  // has moved it.
  void ClickAtom(int a) { Click(Rec(a).Atom.OriginX, Rec(a).Atom.OriginY); }
  // The distances in space of all pairs, 6 for the four atoms. A turn keeps them, whereas merely
  // setting heights to 0 would shorten them.
  std::vector<float> Distances() {
    std::vector<float> d;
    for (size_t i = 0; i < atoms.size(); ++i)
      for (size_t j = i + 1; j < atoms.size(); ++j) {
        const ObjectRecord& p = Rec(atoms[i]);
        const ObjectRecord& q = Rec(atoms[j]);
        d.push_back(std::sqrt((p.Atom.OriginX - q.Atom.OriginX) * (p.Atom.OriginX - q.Atom.OriginX) +
                              (p.Atom.OriginY - q.Atom.OriginY) * (p.Atom.OriginY - q.Atom.OriginY) +
                              (p.Atom.Z - q.Atom.Z) * (p.Atom.Z - q.Atom.Z)));
      }
    return d;
  }
  std::vector<int> atoms;
  int other = 0;
};

TEST_F(PlaneAlignTest, ThreeClickedAtomsEndAtTheFirstOnesHeight) {
  const auto before = Distances();
  ClickAtom(atoms[0]);
  EXPECT_EQ(2, ToolState.PlaneMode);
  EXPECT_EQ(PromptPlaneNext, PromptShown);
  ClickAtom(atoms[1]);
  EXPECT_EQ(3, ToolState.PlaneMode);
  EXPECT_NEAR(0.0f, Rec(atoms[1]).Atom.Z, 1e-3);
  EXPECT_EQ(1, Rec(ObjectBuffer.Count).Marker.MarkerFlag);   // the guide line along the axis
  ClickAtom(atoms[2]);
  // Atoms 0 and 1 are checked again because the second turn must leave its own axis in place.
  for (int k : {0, 1, 2}) EXPECT_NEAR(0.0f, Rec(atoms[k]).Atom.Z, 1e-3) << k;
  const auto after = Distances();
  for (size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(before[i], after[i], 1e-3);
  EXPECT_EQ(2, DrawingChangedFlag);
  EXPECT_FLOAT_EQ(4.0f, Rec(other).Atom.Z);
}

TEST_F(PlaneAlignTest, AnotherMoleculeRestartsAndTheSameAtomTwiceTurnsNothing) {
  ClickAtom(atoms[0]);
  ClickAtom(atoms[0]);
  EXPECT_EQ(2, ToolState.PlaneMode);
  // An atom and itself give no axis, so the molecule keeps its tilt and the mode still waits for a
  // second atom.
  EXPECT_FLOAT_EQ(8.0f, Rec(atoms[1]).Atom.Z);
  ClickAtom(other);
  EXPECT_EQ(2, ToolState.PlaneMode);
  EXPECT_EQ(other, PlaneAlign.LastAtom);
  // The restart also moves the marking: the first molecule loses its active flag and the new one
  // gets it.
  EXPECT_EQ(0, Rec(atoms[0]).ObjectFlags & FlagActive);
  EXPECT_NE(0, Rec(other).ObjectFlags & FlagActive);
  EXPECT_EQ(0, DrawingChangedFlag);
  Click(200, 10);   // no atom: nothing happens
  EXPECT_EQ(other, PlaneAlign.LastAtom);
}

TEST_F(PlaneAlignTest, StepsShrinkWithTheDrawingAndPauseOnTheClock) {
  const float start[3] = {0, 0, 0}, end[3] = {10, 0, 0};
  const float above[3] = {5, 0, 7};   // straight above the axis
  // The count is 100 x height difference / (distance from the axis x number of records) + 1, cut
  // to a whole number. Here height and distance are both 7, so 20 records give 100 / 20 + 1 = 6
  // and 101 records give 0 + 1 = 1.
  EXPECT_EQ(6, PlaneTurnSteps(above, 0, start, end, 20));
  EXPECT_EQ(2, PlaneTurnSteps(above, 0, start, end, 100));   // straight above: 100 / 100 + 1
  EXPECT_EQ(1, PlaneTurnSteps(above, 0, start, end, 101));
  // The second argument is the height to reach; the point is already at 7, so no step is needed.
  EXPECT_EQ(0, PlaneTurnSteps(above, 7, start, end, 20));
  const float aside[3] = {5, 10, 10};
  EXPECT_EQ(4, PlaneTurnSteps(aside, 0, start, end, 20));   // 100 x 10 / (14.14 x 20) + 1
  EXPECT_EQ(1, PlaneTurnSteps(aside, 0, start, end, 100));
  ClickAtom(atoms[0]);
  const float a0[3] = {40, 40, 0};
  // The first turn's axis passes through atom 0 at right angles to the way to atom 1: that way is
  // (20, 2), the axis (2, -20), and their product 40 - 40 is 0.
  float side[3] = {40 + (42 - 40), 40 + (40 - 60), 0};
  const float p[3] = {60, 42, 8};
  const int n = PlaneTurnSteps(p, 0, side, a0, ObjectBuffer.Count);
  // With a single step there would be no pause, and the clock check below would pass without
  // testing anything.
  ASSERT_GT(n, 1);
  const DWORD t0 = UiFake.Ticks;
  ClickAtom(atoms[1]);
  // The clock advances 3 ticks between steps, so n steps make n - 1 pauses.
  EXPECT_EQ(3u * (n - 1), UiFake.Ticks - t0);
  UiFakeKey(VK_CONTROL, true);   // Ctrl skips the pauses
  const DWORD t1 = UiFake.Ticks;
  ClickAtom(atoms[2]);
  UiFakeKey(VK_CONTROL, false);
  EXPECT_EQ(t1, UiFake.Ticks);
}

}  // namespace
