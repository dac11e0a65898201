// Rings drawn with the chemistry tool through canvas messages: free, atom-started and fused rings
// with their atoms, bonds and aromatic circles, the plane of a fused ring, Keep_PolyMode, a buffer
// without room, the hand-over to the join mode, the dotted preview in a DIB, and first sides
// without length.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "canvas/atom_bond_tool.h"
#include "core/messages.h"
#include "canvas/end_modes.h"
#include "canvas/ring_tool.h"
#include "canvas/join_molecules.h"
#include "core/tool_state.h"
#include "model/geometry.h"
#include "core/memory.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/screen_colors.h"
#include "tests/canvas/draw_tool_fixture.h"
#include "tests/support/molecule_builder.h"

namespace {

// Draws rings through simulated mouse messages and checks the records they leave in the object
// buffer. The fixture puts a recorder in place of the join tracker, so a test can see which
// placement was asked for and in which tool state. Tests that start from existing molecules build
// them record by record, call BondTool again so that construction begins behind them, set a ring
// size and only then send the mouse input. Tool state, object buffer and recorded calls are shared
// globals, so the fixture resets the join-related ones before each test.
struct JoinCall {
  int Draw, Code;
  LPARAM Lparam;
  bool HasPoint;
  float Point[3];
  uint16_t Atom;
  // Both are copied from ToolState during the call, because the ring tool changes them around it;
  // read after the drag they would show only the final state.
  int32_t JoinMode, Compass;
};
std::vector<JoinCall> JoinCalls;

// Has the signature of the join tracker but moves nothing, so atom positions checked afterwards
// are those the ring tool itself produced. The point may be null; HasPoint then stays false and
// Point stays zero.
void JoinRecord(int draw, int code, LPARAM lparam, float point[3], View*, const RECT*, uint16_t atom) {
  JoinCall c = {draw, code, lparam, point != nullptr, {0, 0, 0}, atom, ToolState.JoinMode, ToolState.CompassType};
  if (point) std::copy(point, point + 3, c.Point);
  JoinCalls.push_back(c);
}

class RingTest : public DrawToolTest {
 protected:
  void SetUp() override {
    DrawToolTest::SetUp();
    JoinCalls.clear();
    RingJoinTrack = JoinRecord;
    JoinAtoms = {0, 0, 0, 0};
    RingJoinPlacing = 0;
    LastStartAtom = 0;
    BondTool();
  }
  void TearDown() override {
    // The hook is global, so the real tracker has to go back in for tests outside this fixture.
    RingJoinTrack = TrackJoinMolecules;
    // Lifts the simulated allocation failures before the base class cleans up.
    MemFaultLinks = {};
    DrawToolTest::TearDown();
  }
  // The chemistry tool after molecules were built record by record.
  void BondTool() {
    // Records are 1-based and construction writes at this index, so it must be one past the last
    // record. Molecules added directly do not move it, hence the second BondTool call in tests
    // that build some.
    ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
    ToolState.CurrentBondType = BondSingle;
    Tool(11);
  }
  void Arm(int n) {
    ToolState.RingSize = ToolState.RingSizeChosen = (uint16_t)n;
    ToolState.RingButton = 2;
  }
  float Distance(int a, int b) {
    const float dx = Rec(a).Atom.OriginX - Rec(b).Atom.OriginX, dy = Rec(a).Atom.OriginY - Rec(b).Atom.OriginY;
    return std::sqrt(dx * dx + dy * dy);
  }
  // Every bond of the drawing runs between atoms that far apart; returns the bonds.
  int BondsAllOfLength(float length) {
    // The count is returned so that one call checks both number and length; with no bonds the
    // length check alone would pass unnoticed.
    int n = 0;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) {
      if (Rec(i).Type != ObjBond) continue;
      ++n;
      EXPECT_NEAR(length, Distance(Rec(i).Bond.Atom1, Rec(i).Bond.Atom2), 1e-3f) << "bond " << i;
    }
    return n;
  }
};

TEST_F(RingTest, AFreeSixRingHasEqualSidesBelowItsFirstSideAndClosesOnItsFirstAtom) {
  ToolState.AromaticCircleOption = 1;
  Arm(6);
  Drag(20, 20, 30, 20);
  // Six atoms, six bonds and one circle: the start atom is record 1, the second atom 2 with its
  // bond in 3, then pairs up to 10 and 11, the closing bond in 12 and the circle in 13.
  ASSERT_EQ(13, ObjectBuffer.Count);
  EXPECT_EQ(6, Count(ObjAtom));
  EXPECT_EQ(6, BondsAllOfLength(10));
  // First side A-W, then atom and bond by turns; the closing bond runs from the last atom to A.
  const int ring[6] = {1, 2, 4, 6, 8, 10};
  for (int k = 0; k < 6; ++k) {
    ASSERT_EQ(ObjAtom, Rec(ring[k]).Type);
    // The side runs from (20, 20) to (30, 20), so (-dy, dx) is (0, 10) and the ring grows towards
    // larger y.
    EXPECT_GE(Rec(ring[k]).Atom.OriginY, 20 - 1e-4f) << "the ring lies on the (-dy, dx) side";
    EXPECT_EQ(1, Rec(ring[k]).Atom.AromaticFlag);
  }
  // Record 6 is the fourth ring atom, on the far side. The centre is 5 / tan 30° = 8.66 mm from a
  // side, so the far side lies at 20 + 17.32 = 37.32.
  EXPECT_NEAR(20 + 2 * 5 / std::tan(ModelPi / 6), Rec(6).Atom.OriginY, 1e-3f);
  EXPECT_EQ(10, Rec(12).Bond.Atom1);
  EXPECT_EQ(1, Rec(12).Bond.Atom2);
  ASSERT_EQ(ObjAromaticCircle, Rec(13).Type);
  // The atoms are listed in ring order and a zero ends the list.
  const uint16_t want[7] = {1, 2, 4, 6, 8, 10, 0};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(want[k], Rec(13).Aromatic.RingAtoms[k]);
  EXPECT_EQ(3, Rec(13).Aromatic.Step);
  EXPECT_NEAR(20 + 5 / std::tan(ModelPi / 6), Rec(13).Aromatic.OriginY, 1e-3f);
  EXPECT_EQ(0, ToolState.RingSize);
  EXPECT_EQ(-1, ToolState.RingButton);
  EXPECT_EQ(0, ToolState.Constructing);
  EXPECT_EQ(11, ToolState.CurrentTool);
  EXPECT_TRUE(JoinCalls.empty()) << "a free ring stays where it was drawn";
}

TEST_F(RingTest, AfterARightClickTheChainGoesOnFromTheRingsFirstAtom) {
  Arm(5);
  Click(20, 20);
  Right(30, 20);
  ASSERT_EQ(10, ObjectBuffer.Count);
  EXPECT_EQ(5, Count(ObjAtom));
  EXPECT_EQ(5, BondsAllOfLength(10));
  EXPECT_EQ(1, ToolState.Constructing);
  // The next rubber bond starts at the ring's first atom, not at the end of the drawn side.
  EXPECT_EQ(1, Rec(ToolState.ConstructionIndex).Bond.Atom1);
  Right(20, 5);
  // The ring size was used up by the first ring, so this click adds just one atom and one bond to
  // the ten records.
  EXPECT_EQ(12, ObjectBuffer.Count) << "a plain bond now";
}

TEST_F(RingTest, AnEightRingHeldByItsDigitGetsNoAromaticCircle) {
  ToolState.AromaticCircleOption = 1;
  // Only the held size is set here; no ring button is armed.
  ToolState.RingSizeHeld = 8;
  Drag(20, 20, 30, 20);
  EXPECT_EQ(8, Count(ObjAtom));
  EXPECT_EQ(8, BondsAllOfLength(10));
  EXPECT_EQ(0, Count(ObjAromaticCircle));
}

TEST_F(RingTest, KeepPolyModeKeepsTheRingSizeArmed) {
  SystemParameters.Keep_PolyMode = 1;
  Arm(6);
  Click(20, 20);
  Right(30, 20);
  EXPECT_EQ(6, ToolState.RingSize);
  EXPECT_EQ(2, ToolState.RingButton);
  EXPECT_EQ(0, ToolState.Constructing) << "an armed ring size ends the construction";
  // Draws a second ring without arming again, which works only if the size survived the first one.
  Drag(60, 20, 70, 20);
  EXPECT_EQ(12, Count(ObjAtom));
  EXPECT_EQ(12, Count(ObjBond));
}

TEST_F(RingTest, ARingDrawnAlongABondIsFusedOntoItAndTheBondKeepsItsType) {
  const int a = MolAtom(20, 20), e = MolAtom(30, 20, "", 0.5f);
  // Built from the far atom to the start atom on purpose, so that the check on Atom1 and Atom2
  // shows the ends being swapped.
  const int fused = MolBond(e, a, BondDouble);
  BondTool();
  Arm(6);
  Drag(20, 20, 30, 20);
  EXPECT_EQ(6, Count(ObjAtom)) << "n - 2 new atoms";
  EXPECT_EQ(6, BondsAllOfLength(10)) << "n - 1 new bonds";
  EXPECT_EQ(BondDouble, Rec(fused).Bond.BondType);
  EXPECT_EQ(a, Rec(fused).Bond.Atom1) << "the fused bond runs from the start atom now";
  EXPECT_EQ(e, Rec(fused).Bond.Atom2);
  // AutoAngle off: the far atom was off the plane, which is said once; the ring lies in A's plane.
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ("3D-Ringannellierung ohne Autochem", UiFake.Boxes[0].Text);
  for (int i = 1; i <= ObjectBuffer.Count; ++i)
    if (Rec(i).Type == ObjAtom) {
      EXPECT_EQ(0.0f, Rec(i).Atom.Z) << "atom " << i;
    }
  EXPECT_EQ(2, RingAttachKind);
  EXPECT_TRUE(JoinCalls.empty());
  EXPECT_EQ(0, ToolState.JoinMode);
}

TEST_F(RingTest, ARingToAnUnbondedAtomBondsItFirstAndIsFusedOntoThatBond) {
  MolAtom(20, 20);
  MolAtom(30, 20);
  BondTool();
  Arm(6);
  Drag(20, 20, 30, 20);
  EXPECT_EQ(6, Count(ObjAtom));
  // The new bond between the two atoms serves as the first side, and five more close the ring.
  EXPECT_EQ(6, BondsAllOfLength(10));
  EXPECT_TRUE(UiFake.Boxes.empty());
}

TEST_F(RingTest, ARingHungOnAnAtomIsPlacedThroughTheJoinModeWithTheTrigonalCompass) {
  MolAtom(20, 20);
  BondTool();
  Arm(6);
  Drag(20, 20, 30, 20);
  ASSERT_EQ(6, Count(ObjAtom)) << "n - 1 new atoms on the existing one";
  EXPECT_EQ(6, BondsAllOfLength(10));
  for (int i = 1; i <= ObjectBuffer.Count; ++i)
    if (Rec(i).Type == ObjAtom || Rec(i).Type == ObjBond) {
      // The existing atom is marked too, not just the new ones.
      EXPECT_TRUE(Rec(i).ObjectFlags & FlagActive) << i;
    }
  EXPECT_EQ(1, JoinAtoms.source1);
  EXPECT_EQ(1, JoinAtoms.target1);
  ASSERT_EQ(1u, JoinCalls.size());
  EXPECT_EQ(1, JoinCalls[0].Draw);
  EXPECT_EQ(3, JoinCalls[0].Code);
  EXPECT_EQ(1, JoinCalls[0].Atom);
  // The recorder saw -2 while the state afterwards is 2, which proves the order of click and
  // placement. Likewise compass type 2 holds only during the call and is back to 0 afterwards.
  EXPECT_EQ(-2, JoinCalls[0].JoinMode) << "the join button is clicked after the placement";
  EXPECT_EQ(2, JoinCalls[0].Compass);
  EXPECT_EQ(2, ToolState.JoinMode);
  EXPECT_EQ(0, ToolState.CompassType);
  EXPECT_EQ(1, RingJoinPlacing);
}

TEST_F(RingTest, WithACompassTypeTheJoinButtonIsClickedBeforeThePlacement) {
  MolAtom(20, 20);
  BondTool();
  ToolState.CompassType = 3;
  Arm(6);
  Drag(20, 20, 30, 20);
  ASSERT_EQ(1u, JoinCalls.size());
  // Here the mode is already 2 during the call, and the user's compass type 3 is neither replaced
  // nor reset.
  EXPECT_EQ(2, JoinCalls[0].JoinMode);
  EXPECT_EQ(3, JoinCalls[0].Compass);
  EXPECT_EQ(3, ToolState.CompassType);
}

TEST_F(RingTest, AFusedRingWithAutoAngleOnIsPlacedOnItsSecondAtom) {
  const int a = MolAtom(20, 20), e = MolAtom(30, 20, "", 0.5f);
  MolBond(a, e);
  BondTool();
  // Turns AutoAngle on. The far atom is still brought into the plane, from 0.5 to 0, but without
  // the message box.
  ToolState.AutoChemFlags = 2;
  Arm(6);
  Drag(20, 20, 30, 20);
  EXPECT_TRUE(UiFake.Boxes.empty());
  EXPECT_EQ(0.0f, Rec(e).Atom.Z);
  EXPECT_EQ(e, JoinAtoms.source2);
  EXPECT_EQ(e, JoinAtoms.target2);
  EXPECT_EQ(4, ToolState.JoinMode);
  ASSERT_EQ(1u, JoinCalls.size());
  EXPECT_EQ(WM_RBUTTONDOWN, (UINT)JoinCalls[0].Code);
  EXPECT_EQ(e, JoinCalls[0].Atom);
  ASSERT_TRUE(JoinCalls[0].HasPoint);
  // The point handed over is the position of the second atom, where the placement takes hold.
  EXPECT_FLOAT_EQ(30, JoinCalls[0].Point[0]);
  EXPECT_FLOAT_EQ(20, JoinCalls[0].Point[1]);
}

TEST_F(RingTest, WithoutRoomForTheWholeRingNothingIsBuilt) {
  for (int i = 0; i < 290; ++i) MolAtom(1, 1, "C");
  BondTool();
  // Allocation, reallocation and the temporary file are all refused, so the buffer has no way to
  // grow.
  MemFaultLinks.Alloc = [](SIZE_T) { return false; };
  MemFaultLinks.ReAlloc = [](SIZE_T) { return false; };
  MemFaultLinks.TempOpen = []() { return false; };
  Arm(6);
  Click(60, 60);
  // The start atom still fitted, so it is the ring that fails for lack of room.
  ASSERT_EQ(291, ObjectBuffer.Count);
  Right(70, 60);
  EXPECT_EQ(291, ObjectBuffer.Count);
  // Checking the types as well as the count shows that no bond was written over an existing atom.
  for (int i = 1; i <= ObjectBuffer.Count; ++i) ASSERT_EQ(ObjAtom, Rec(i).Type);
}

TEST_F(RingTest, ARingPastTheRecordLimitIsNotBuiltAndSaysSo) {
  // Real slots are needed up to the limit, so that the limit itself and not a failed growth stops
  // the ring.
  ASSERT_TRUE(ObjBufGrow(65135 + ObjBufSpareRecords));
  ObjectBuffer.Count = 65135 - 12;   // empty slots; the start atom and a six-ring's 12 would pass 65,135
  BondTool();
  Arm(6);
  Click(60, 60);
  ASSERT_EQ(65135 - 11, ObjectBuffer.Count);
  // Drops earlier messages so that the single box counted below belongs to the ring. The start
  // atom brought the count to 65,124, and 12 more would make 65,136.
  UiFake.Boxes.clear();
  Right(70, 60);
  EXPECT_EQ(65135 - 11, ObjectBuffer.Count);
  // The index is again one past the last record, as before the attempt.
  EXPECT_EQ(65135 - 10, ToolState.ConstructionIndex);
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ("Nicht genügend Speicher für Grafikpuffer", UiFake.Boxes[0].Text);
}

TEST_F(RingTest, AFirstSideEndingOnTheStartAtomsPointBuildsNothing) {
  // In micro mode the grid snap puts the end back on the start atom's point.
  ToolState.MicroMode = 1;
  ToolState.GridShown = 1;
  // With a spacing of 10 from origin 0, the click at (21, 21) snaps to (20, 20), giving a side of
  // length zero.
  GridParameters.PointDistance[0] = 10;
  GridParameters.X0Position[0] = GridParameters.Y0Position[0] = 0;
  // Size 6 covers a ring and 0 a plain bond. The second pass counts atoms in the whole buffer, so
  // it also relies on the first leaving none.
  for (int ring : {6, 0}) {
    Arm(ring);
    Click(20, 20);
    Right(21, 21);
    EXPECT_EQ(0, ToolState.Constructing) << ring;
    EXPECT_EQ(0, Count(ObjAtom)) << "the lone start atom went too; ring " << ring;
    EXPECT_EQ(0, Count(ObjBond)) << ring;
  }
}

TEST_F(RingTest, ThePreviewIsADottedOpenPolygonThatASecondDrawingErases) {
  Arm(6);
  Click(20, 20);
  ObjectRecord& b = RecWrite(ToolState.ConstructionIndex);
  ASSERT_EQ(ObjBond, b.Type);
  // The end is set by hand instead of by a mouse move, so only the explicit preview calls below
  // draw.
  b.Bond.EndX = 30;
  b.Bond.EndY = 20;
  const COLORREF white = RGB(255, 255, 255);
  Feedback->Fill(white);
  PolygonPreviewDraw();
  const int drawn = Feedback->CountNot(white);
  EXPECT_GT(drawn, 40);
  // The first side is the rubber bond's: nothing on it between its ends.
  for (int x = 84; x < 117; ++x) EXPECT_EQ(white, Feedback->Pixel(x, 80)) << x;
  // The far side (y = 20 + 2 x 8.66 mm) is dotted: drawn and empty pixels take turns.
  int on = 0, off = 0;
  // At 4 pixels per mm the far side at 37.32 mm falls on row 149. The range 84 to 116 keeps clear
  // of the corners at 80 and 120.
  for (int x = 84; x < 117; ++x) (Feedback->Pixel(x, 149) != white ? on : off)++;
  EXPECT_GT(on, 8);
  EXPECT_GT(off, 8);
  // Drawing again restores the background, so preview calls must come in pairs with unchanged ring
  // size, option and end point; otherwise remains stay on the picture.
  PolygonPreviewDraw();
  EXPECT_EQ(0, Feedback->CountNot(white));
  // With the aromatic option a circle shows inside, but not for eight atoms.
  ToolState.AromaticCircleOption = 1;
  PolygonPreviewDraw();
  EXPECT_GT(Feedback->CountNot(white), drawn);
  PolygonPreviewDraw();
  ToolState.RingSize = 8;
  ToolState.AromaticCircleOption = 0;
  PolygonPreviewDraw();
  // Taken with the option off as the reference; the same count with the option on means no circle
  // was added.
  const int eight = Feedback->CountNot(white);
  PolygonPreviewDraw();
  ToolState.AromaticCircleOption = 1;
  PolygonPreviewDraw();
  EXPECT_EQ(eight, Feedback->CountNot(white));
  PolygonPreviewDraw();
  // No ring size or no end yet: nothing.
  ToolState.RingSize = 0;
  PolygonPreviewDraw();
  ToolState.RingSize = 6;
  // An end at (0, 0) counts as not yet set.
  b.Bond.EndX = b.Bond.EndY = 0;
  PolygonPreviewDraw();
  EXPECT_EQ(0, Feedback->CountNot(white));
}

}  // namespace
