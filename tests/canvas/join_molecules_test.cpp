// Joining molecules through canvas messages and the compass codes: the states and prompts, the
// orientation along free compass directions with cycling, the torsion about the new bond, the
// second join that closes a ring, drops on empty canvas, the right press, and the degenerate cases.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "canvas/active_objects.h"
#include "canvas/autochem_placement.h"
#include "canvas/join_molecules.h"
#include "core/own_button_ids.h"
#include "core/tool_state.h"
#include "core/prompt_ids.h"
#include "model/autochem_geometry.h"
#include "model/fragments.h"
#include "model/geometry.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/object_renderer.h"
#include "render/view.h"
#include "tests/canvas/draw_tool_fixture.h"
#include "tests/support/molecule_builder.h"

namespace {

// Counts the presses of the join button that reach JoinButton. Ready makes the first one, so a
// test that expects JoinClicks - 1 to be 1 checks that the tool pressed the button once more by
// itself to leave the mode.
int JoinClicks = 0;
// Button 33 as the shortcut bar runs it: entry (or a prepared state switched on) and exit.
void JoinButton(int n) {
  ToolStateRecord& t = ToolState;
  if (n != ShortcutJoin) return;
  ++JoinClicks;
  // The sign of JoinMode chooses the branch: a positive state is switched off, 0 enters at state 1
  // with empty picks, and a negative state is switched on by flipping its sign, so -3 becomes 3
  // and JoinAtoms keeps its picks.
  if (t.JoinMode > 0) {
    // State 99 skips the two drawing calls but is still cleaned up like the other positive states.
    // The drawing comes before MarksClear, while the objects still carry their marks.
    if (t.JoinMode != 99) {
      ActiveObjectsDraw(DrawXor, 0);
      ActiveObjectsDraw(0, DrawNormal);
    }
    JoinAtoms = {};
    MarksClear();
    t.JoinMode = 0;
  } else if (t.JoinMode == 0) {
    JoinAtoms = {};
    t.JoinMode = 1;
  } else {
    t.JoinMode = -t.JoinMode;
  }
}

// Reads three floats from each side, so the data of the vectors returned by At fits directly.
float Dist(const float a[3], const float b[3]) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

}  // namespace

// Drives a join from start to end. A test builds target and source molecules, calls Ready to enter
// state 1, and uses JoinDrag to pick the source (state 2) and drop it. A drop on a target atom
// leads to state 3, where the compass codes re-orient the source or a press on another source atom
// starts the second join (state 4). The end of that join, a right press or another button click
// brings the mode back to 0.
class JoinTest : public DrawToolTest {
 protected:
  void SetUp() override {
    DrawToolTest::SetUp();
    // Has to be in place before Ready, whose click on the shortcut is expected to arrive in
    // JoinButton and set the mode.
    OwnButtonLinks.ClickSend = JoinButton;
    JoinClicks = 0;
    JoinAtoms = {};
    // The candidate directions depend on this length: with 0 none can be made, which
    // NoFreeDirectionKeepsTheMoleculeAsItLies relies on.
    SystemParameters.AutoDistance = 10.0f;
    SystemParameters.Auto_like_Grid = 0;
    ToolState.AutoChemFlags = 2;
    ToolState.CompassType = CompassTrigonal;
    ToolState.CompassTorsion = 0;
  }
  // The chemistry tool's record under construction behind the molecules built by hand.
  void Ready() {
    // Taken from the current count, so Ready must follow the building of the molecules; for 4
    // records the construction record is number 5.
    ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
    ObjectParamsSet(ToolState.ConstructionIndex, ParamsNewRecord);
    // The button toggles, so this must start from state 0. With a join still running the click
    // would end it and the assertion below would fail. That assertion leaves only Ready, not the
    // calling test.
    ShortcutClick(ShortcutJoin);
    ASSERT_EQ(1, ToolState.JoinMode);
  }
  void Pos(int atom, float out[3]) { AtomCoordsGet((uint16_t)atom, out); }
  // Returns a copy, so a position taken before a message can be compared with the one after it.
  std::vector<float> At(int atom) {
    float p[3];
    Pos(atom, p);
    return {p[0], p[1], p[2]};
  }
  // The vertex v goes in the middle of the argument list; the result is converted from radians to
  // degrees.
  double AngleAt(int a, int v, int b) {
    float p[3], q[3], r[3];
    Pos(a, p);
    Pos(v, q);
    Pos(b, r);
    return Angle3D(p[0], p[1], p[2], q[0], q[1], q[2], r[0], r[1], r[2]) * 180 / 3.14159265;
  }
  // The dihedral angle a-b-c-d in degrees, 0 to 180.
  double Dihedral(int a, int b, int c, int d) {
    // Works on the bond vectors b1, b2 and b3. The cross products b1 x b2 and b2 x b3 are the
    // normals of the planes a-b-c and b-c-d, and the angle between them, taken with the origin as
    // vertex, is the dihedral. The sign is lost: torsions of -90 and 90 both give 90. Three atoms
    // in a line have no plane, so the angle means something only for bent chains.
    float pa[3], pb[3], pc[3], pd[3];
    Pos(a, pa), Pos(b, pb), Pos(c, pc), Pos(d, pd);
    float b1[3], b2[3], b3[3], n1[3], n2[3];
    for (int k = 0; k < 3; ++k) b1[k] = pb[k] - pa[k], b2[k] = pc[k] - pb[k], b3[k] = pd[k] - pc[k];
    VectorCross(&n1[0], &n1[1], &n1[2], b1, b2);
    VectorCross(&n2[0], &n2[1], &n2[2], b2, b3);
    return Angle3D(n1[0], n1[1], n1[2], 0, 0, 0, n2[0], n2[1], n2[2]) * 180 / 3.14159265;
  }
  int Marked() {
    int n = 0;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) n += (Rec(i).ObjectFlags & FlagActive) != 0;
    return n;
  }
  // Drags the source by the atom at (x0, y0) mm and lets it go at (x1, y1).
  void JoinDrag(float x0, float y0, float x1, float y1) {
    // The press must hit the source atom at (x0, y0), otherwise state 2 is not reached. The drag
    // passes the midpoint before the end point, so the molecule has to follow more than one move.
    Press(x0, y0);
    EXPECT_EQ(2, ToolState.JoinMode);
    EXPECT_EQ(PromptJoinBase + 2, PromptShown);
    MoveMm((x0 + x1) / 2, (y0 + y1) / 2);
    Send(WM_MOUSEMOVE, P((x0 + x1) / 2), P((y0 + y1) / 2), MK_LBUTTON);
    Send(WM_MOUSEMOVE, P(x1), P(y1), MK_LBUTTON);
    Release(x1, y1);
  }
};

// The joined atom lies at (50, 50) with its neighbour t0 to the left. In the drawing plane, 120
// degrees from that bond leaves (55, 58.66) and (55, 41.34) for s2. They are about 17.3 apart,
// well over the 5 that tells the two directions from each other.
TEST_F(JoinTest, AFirstJoinLaysTheSourceBondAlongEachFreeTrigonalDirectionInTurn) {
  const int t0 = MolAtom(40, 50), t1 = MolAtom(50, 50);
  MolBond(t0, t1);
  const int s1 = MolAtom(80, 80), s2 = MolAtom(90, 80);
  MolBond(s1, s2);
  Ready();
  JoinDrag(80, 80, 50, 50);
  EXPECT_EQ(3, ToolState.JoinMode);
  EXPECT_EQ(PromptJoinBase + 3, PromptShown);
  // The record is emptied but keeps its place, so the indexes of t0, s1 and s2 stay valid for the
  // checks that follow.
  EXPECT_EQ(ObjEmpty, Rec(t1).Type) << "the target atom merged into the source atom";
  EXPECT_EQ(3, Count(ObjAtom));
  EXPECT_EQ(s1, JoinAtoms.source1);
  // After the merge both fields name the surviving atom, since t1 no longer exists as an atom.
  EXPECT_EQ(s1, JoinAtoms.target1);
  EXPECT_NEAR(50, At(s1)[0], 1e-3);
  EXPECT_NEAR(50, At(s1)[1], 1e-3);
  EXPECT_NEAR(120, AngleAt(t0, s1, s2), 0.05) << "the source bond along a free trigonal direction";
  EXPECT_NEAR(10, Dist(At(s1).data(), At(s2).data()), 1e-3);
  const std::vector<float> first = At(s2);
  // The same compass button again: the other free direction, then back to the first.
  TrackJoinMolecules(1, JoinCodeNextDirection, 0, nullptr, &CanvasView, nullptr, 0);
  EXPECT_NEAR(120, AngleAt(t0, s1, s2), 0.05);
  const std::vector<float> second = At(s2);
  EXPECT_GT(Dist(first.data(), second.data()), 5.0f);
  // With two free directions the third one in the cycle is the first again.
  TrackJoinMolecules(1, JoinCodeNextDirection, 0, nullptr, &CanvasView, nullptr, 0);
  EXPECT_LT(Dist(first.data(), At(s2).data()), 1e-3f);
  // Code 0: the first direction; code 2 turns nothing while type and torsion stay.
  TrackJoinMolecules(1, JoinCodeNextDirection, 0, nullptr, &CanvasView, nullptr, 0);
  // Sent from the second direction, so that a return to the first shows that the code acted.
  TrackJoinMolecules(1, JoinCodeFirstDirection, 0, nullptr, &CanvasView, nullptr, 0);
  EXPECT_LT(Dist(first.data(), At(s2).data()), 1e-3f);
  TrackJoinMolecules(1, JoinCodeNextDirection, 0, nullptr, &CanvasView, nullptr, 0);
  // Again sent from the second direction: a restart of the orientation would show as a jump to the
  // first.
  TrackJoinMolecules(1, JoinCodeTorsion, 0, nullptr, &CanvasView, nullptr, 0);
  EXPECT_LT(Dist(second.data(), At(s2).data()), 1e-3f) << "an unchanged torsion does not re-orient";
  EXPECT_EQ(3, ToolState.JoinMode);
  // A right press while waiting for the second atom ends the mode.
  Right(120, 120);
  EXPECT_EQ(0, ToolState.JoinMode);
  EXPECT_EQ(0, Marked());
}

TEST_F(JoinTest, WithoutAutoAngleTheJoinOnlyMergesAndMoves) {
  ToolState.AutoChemFlags = 0;
  ToolState.CompassType = 0;
  const int t0 = MolAtom(40, 50), t1 = MolAtom(50, 50);
  MolBond(t0, t1);
  const int s1 = MolAtom(80, 80), s2 = MolAtom(83, 84);
  MolBond(s1, s2);
  Ready();
  // The drop is slightly off the atom on purpose. The joined atom must end at the target's own 50,
  // 50 and not at the pointer's 50.1, 49.9.
  JoinDrag(80, 80, 50.1f, 49.9f);
  EXPECT_EQ(3, ToolState.JoinMode);
  EXPECT_EQ(ObjEmpty, Rec(t1).Type);
  EXPECT_NEAR(50, At(s1)[0], 1e-4);
  EXPECT_NEAR(50, At(s1)[1], 1e-4);
  // The source offset (3, 4) survives the shift: 50 + 3 and 50 + 4.
  EXPECT_NEAR(53, At(s2)[0], 1e-3) << "moved, not turned";
  EXPECT_NEAR(54, At(s2)[1], 1e-3);
}

TEST_F(JoinTest, ADropOnEmptyCanvasOrOnTheSourceItselfWaitsForANewPick) {
  const int t0 = MolAtom(40, 50);
  (void)t0;
  const int s1 = MolAtom(80, 80), s2 = MolAtom(90, 80);
  MolBond(s1, s2);
  Ready();
  JoinDrag(80, 80, 120, 60);
  EXPECT_EQ(1, ToolState.JoinMode);
  EXPECT_EQ(PromptJoinBase + 1, PromptShown);
  // The pointer travels in whole pixels, hence the wide tolerance. s2 keeps its offset of 10 and
  // comes to 130.
  EXPECT_NEAR(120, At(s1)[0], 0.3);
  EXPECT_NEAR(130, At(s2)[0], 0.3);
  EXPECT_NEAR(60, At(s2)[1], 0.3);
  EXPECT_EQ(0, Marked());
  // A drop reported on one of the source's own atoms.
  Press(120, 60);
  ASSERT_EQ(2, ToolState.JoinMode);
  float p[3] = {130, 60, 0};
  // Passes s2 as the atom under the pointer directly, so the case does not depend on what a hit
  // test would find there.
  TrackJoinMolecules(1, WM_LBUTTONUP, 0, p, &CanvasView, nullptr, (uint16_t)s2);
  EXPECT_EQ(1, ToolState.JoinMode);
  EXPECT_EQ(3, Count(ObjAtom)) << "nothing merged";
  // The right press while waiting for the first atom ends the mode.
  Right(10, 10);
  EXPECT_EQ(0, ToolState.JoinMode);
  // One click from Ready and one from the right press.
  EXPECT_EQ(1, JoinClicks - 1);
}

// Seven atoms lose one in each merge: s1 takes the place of t0, then s4 meets t2. That leaves five
// atoms, and the 2 + 3 bonds are all kept, which closes the ring.
TEST_F(JoinTest, ASecondJoinClosesARingEndsTheModeAndCompacts) {
  const int t0 = MolAtom(40, 50), t1 = MolAtom(50, 50), t2 = MolAtom(55, 58.66f);
  MolBond(t0, t1);
  MolBond(t1, t2);
  const int s1 = MolAtom(100, 100), s2 = MolAtom(110, 100), s3 = MolAtom(115, 108.66f), s4 = MolAtom(110, 117.32f);
  MolBond(s1, s2);
  MolBond(s2, s3);
  MolBond(s3, s4);
  Ready();
  JoinDrag(100, 100, 40, 50);
  ASSERT_EQ(3, ToolState.JoinMode);
  // Read only after the first join, because that join has moved and turned the source.
  const std::vector<float> q = At(s4);
  const std::vector<float> target = At(t2);
  // A press on a target atom or on the joined atom is no second pick.
  Press(target[0], target[1]);
  EXPECT_EQ(3, ToolState.JoinMode);
  Press(q[0], q[1]);
  ASSERT_EQ(4, ToolState.JoinMode);
  EXPECT_EQ(PromptJoinBase + 4, PromptShown);
  EXPECT_EQ(s4, JoinAtoms.source2);
  EXPECT_EQ(0.0f, ToolState.CompassTorsion);
  Send(WM_MOUSEMOVE, P((q[0] + target[0]) / 2), P((q[1] + target[1]) / 2), MK_LBUTTON);
  Send(WM_MOUSEMOVE, P(target[0]), P(target[1]), MK_LBUTTON);
  Release(target[0], target[1]);
  EXPECT_EQ(0, ToolState.JoinMode);
  EXPECT_EQ(0, Marked());
  EXPECT_EQ(1, JoinClicks - 1) << "the second join ends the mode through its button";
  // Compacted: five atoms and five bonds, each atom on two of them: a five-membered ring.
  EXPECT_EQ(10, ObjectBuffer.Count);
  EXPECT_EQ(5, Count(ObjAtom));
  EXPECT_EQ(5, Count(ObjBond));
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    if (Rec(i).Type != ObjAtom) continue;
    int n = 0;
    for (int b = 1; b <= ObjectBuffer.Count; ++b)
      n += Rec(b).Type == ObjBond && (Rec(b).Bond.Atom1 == i || Rec(b).Bond.Atom2 == i);
    EXPECT_EQ(2, n) << "atom " << i;
  }
}

TEST_F(JoinTest, ASecondJoinOnEmptyCanvasTurnsAndScalesOnly) {
  const int t1 = MolAtom(50, 50);
  const int s1 = MolAtom(100, 100), s2 = MolAtom(110, 100);
  MolBond(s1, s2);
  Ready();
  JoinDrag(100, 100, 50, 50);
  ASSERT_EQ(3, ToolState.JoinMode);
  (void)t1;
  const std::vector<float> q = At(s2);
  Press(q[0], q[1]);
  ASSERT_EQ(4, ToolState.JoinMode);
  Send(WM_MOUSEMOVE, P(50), P(70), MK_LBUTTON);
  // In state 4 a right press completes the second join at the pointer, here with no atom under it.
  Right(50, 70);
  EXPECT_EQ(0, ToolState.JoinMode);
  EXPECT_EQ(2, Count(ObjAtom)) << "nothing merged";
  // Collects the two remaining atoms by type, as compaction may have renumbered them. Indexes
  // start at 1, so 0 marks an empty slot.
  int a = 0, b = 0;
  for (int i = 1; i <= ObjectBuffer.Count; ++i)
    if (Rec(i).Type == ObjAtom) (a ? b : a) = i;
  // The bond was 10 long and the pointer is 20 from the joined atom at (50, 50), so the source is
  // scaled by 2.
  EXPECT_NEAR(20, Dist(At(a).data(), At(b).data()), 1e-2) << "scaled so that the second atom lies at the pointer";
  EXPECT_NEAR(70, std::max(At(a)[1], At(b)[1]), 1e-2);
}

TEST_F(JoinTest, ADegenerateSecondJoinStillEndsTheModeInOrder) {
  const int t1 = MolAtom(50, 50);
  (void)t1;
  const int s1 = MolAtom(100, 100), s2 = MolAtom(110, 100);
  MolBond(s1, s2);
  Ready();
  JoinDrag(100, 100, 50, 50);
  const std::vector<float> q = At(s2);
  Press(q[0], q[1]);
  ASSERT_EQ(4, ToolState.JoinMode);
  // The pointer on the first joined atom: no direction to turn to.
  float p[3] = {50, 50, 0};
  // Called directly so that the pointer lies exactly on the joined atom. The distance is then 0
  // and gives neither a direction nor a scale.
  TrackJoinMolecules(1, WM_RBUTTONDOWN, 0, p, &CanvasView, nullptr, 0);
  EXPECT_EQ(0, ToolState.JoinMode) << "not left in the transient state";
  EXPECT_EQ(0, Marked());
  EXPECT_EQ(BackgroundRedrawIndex, ObjectBuffer.Count);
  // Looks for the second atom by its old position rather than its index, which compaction may have
  // changed.
  int found = 0;
  for (int i = 1; i <= ObjectBuffer.Count; ++i)
    found += Rec(i).Type == ObjAtom && Dist(q.data(), At(i).data()) < 1e-4f;
  EXPECT_EQ(1, found) << "the molecule lies as it was";
}

TEST_F(JoinTest, NoFreeDirectionKeepsTheMoleculeAsItLies) {
  SystemParameters.AutoDistance = 0.0f;   // no candidate can be made
  const int t0 = MolAtom(40, 50), t1 = MolAtom(50, 50);
  MolBond(t0, t1);
  const int s1 = MolAtom(80, 80), s2 = MolAtom(83, 84);
  MolBond(s1, s2);
  Ready();
  JoinDrag(80, 80, 50, 50);
  EXPECT_EQ(3, ToolState.JoinMode);
  // Asking for another direction when there is none must also leave the offset (3, 4) alone.
  TrackJoinMolecules(1, JoinCodeNextDirection, 0, nullptr, &CanvasView, nullptr, 0);
  EXPECT_NEAR(53, At(s2)[0], 0.3);
  EXPECT_NEAR(54, At(s2)[1], 0.3);
}

TEST_F(JoinTest, AnAtomWithManyNeighboursIsJoinedAndItsHiddenBondsComeBack) {
  const int hub = MolAtom(50, 50);
  std::vector<int> spokes;
  for (int k = 0; k < 14; ++k) {
    const float a = 6.2831853f * k / 14;
    spokes.push_back(MolBond(hub, MolAtom(50 + 10 * std::cos(a), 50 + 10 * std::sin(a))));
  }
  // Computing the candidates hides bonds for a while through this same field. Restoring must bring
  // back the former value, 3 here, and not simply clear it.
  RecWrite(spokes[3]).DeletionGeneration = 3;   // deleted before: stays deleted
  std::vector<uint8_t> before;
  for (int i = 1; i <= ObjectBuffer.Count; ++i) before.push_back(Rec(i).DeletionGeneration);
  EXPECT_GT(AtomCandidatesCompute((uint16_t)hub, 10, CompassTetrahedral), 0);
  for (int i = 1; i <= ObjectBuffer.Count; ++i) EXPECT_EQ(before[i - 1], Rec(i).DeletionGeneration) << i;
  const int s1 = MolAtom(100, 100), s2 = MolAtom(110, 100);
  MolBond(s1, s2);
  Ready();
  JoinDrag(100, 100, 50, 50);
  EXPECT_EQ(3, ToolState.JoinMode);
  // Covers only the records that existed before the source was built. The hub is left out because
  // the join merges it into s1.
  for (int i = 1; i <= (int)before.size(); ++i) {
    if (i == hub) continue;
    EXPECT_EQ(before[i - 1], Rec(i).DeletionGeneration) << i;
  }
}

// The torsion about the new bond with one source neighbour at the joined atom, and the other
// counts of source neighbours, as the dihedral angles they give.
TEST_F(JoinTest, TheOrientationSetsTheDihedralFromTheCompassTorsion) {
  struct Case {
    const char* Name;
    float TorsionDegrees;
    // The compass takes signed angles, while Dihedral returns 0 to 180, so -90 is expected as 90.
    double Dihedral;   // t0-J-N-far
  } cases[] = {{"torsion 0", 0, 0}, {"torsion 60", 60, 60}, {"torsion 180", 180, 180}, {"torsion -90", -90, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ObjectBuffer.Count = 0;
    JoinAtoms = {};
    ToolState.CompassTorsion = c.TorsionDegrees * 3.1415927f / 180;
    const int t0 = MolAtom(40, 50), t1 = MolAtom(50, 50);
    MolBond(t0, t1);
    const int s1 = MolAtom(100, 100), s2 = MolAtom(110, 100), s3 = MolAtom(115, 108.66f);
    MolBond(s1, s2);
    MolBond(s2, s3);
    Ready();
    JoinDrag(100, 100, 50, 50);
    ASSERT_EQ(3, ToolState.JoinMode);
    EXPECT_NEAR(120, AngleAt(t0, s1, s2), 0.1);
    EXPECT_NEAR(c.Dihedral, Dihedral(t0, s1, s2, s3), 0.2);
    // Ends state 3 so that the Ready of the next case starts from 0.
    ShortcutClick(ShortcutJoin);
  }
}

TEST_F(JoinTest, ANewTorsionFromTheCompassTurnsTheSourceAboutTheNewBond) {
  const int t0 = MolAtom(40, 50), t1 = MolAtom(50, 50);
  MolBond(t0, t1);
  const int s1 = MolAtom(100, 100), s2 = MolAtom(110, 100), s3 = MolAtom(115, 108.66f);
  MolBond(s1, s2);
  MolBond(s2, s3);
  Ready();
  JoinDrag(100, 100, 50, 50);
  ASSERT_EQ(3, ToolState.JoinMode);
  EXPECT_NEAR(0, Dihedral(t0, s1, s2, s3), 0.2);
  // Changing the field alone turns nothing; the torsion message that follows applies it.
  ToolState.CompassTorsion = 1.0471976f;   // 60 degrees typed into the compass
  TrackJoinMolecules(0, JoinCodeTorsion, 0, nullptr, &CanvasView, nullptr, 0);
  EXPECT_NEAR(60, Dihedral(t0, s1, s2, s3), 0.2);
  EXPECT_NEAR(120, AngleAt(t0, s1, s2), 0.1);
  ToolState.CompassType = 0;   // the 2D compass: a torsion message turns nothing
  ToolState.CompassTorsion = 0;
  TrackJoinMolecules(0, JoinCodeTorsion, 0, nullptr, &CanvasView, nullptr, 0);
  // The torsion now asks for 0, so a dihedral still at 60 shows that the message was ignored.
  EXPECT_NEAR(60, Dihedral(t0, s1, s2, s3), 0.2);
}

TEST_F(JoinTest, ASecondJoinOntoTheSecondAtomItselfTurnsAndScalesOnly) {
  MolAtom(50, 50);
  const int s1 = MolAtom(100, 100), s2 = MolAtom(110, 100);
  MolBond(s1, s2);
  Ready();
  JoinDrag(100, 100, 50, 50);
  const std::vector<float> q = At(s2);
  Press(q[0], q[1]);
  ASSERT_EQ(4, ToolState.JoinMode);
  float p[3] = {50, 80, 0};
  // Names the dragged atom itself as the hit. Merging it with itself is ruled out, so it only
  // moves to (50, 80): 30 from the joined atom instead of 10, a scale of 3.
  TrackJoinMolecules(1, WM_RBUTTONDOWN, 0, p, &CanvasView, nullptr, JoinAtoms.source2);
  EXPECT_EQ(0, ToolState.JoinMode);
  EXPECT_EQ(2, Count(ObjAtom)) << "nothing merged";
  int found = 0;
  for (int i = 1; i <= ObjectBuffer.Count; ++i)
    found += Rec(i).Type == ObjAtom && Dist(p, At(i).data()) < 1e-3f;
  EXPECT_EQ(1, found) << "the second atom lies at the pointer";
}

TEST_F(JoinTest, SeveralSourceBondsAtTheJoinedAtomPointAwayFromTheTarget) {
  const int t0 = MolAtom(40, 50), t1 = MolAtom(50, 50);
  MolBond(t0, t1);
  const int s1 = MolAtom(100, 100), s2 = MolAtom(110, 100), s3 = MolAtom(95, 108.66f);
  MolBond(s1, s2);
  MolBond(s1, s3);
  Ready();
  JoinDrag(100, 100, 50, 50);
  ASSERT_EQ(3, ToolState.JoinMode);
  EXPECT_NEAR(120, AngleAt(t0, s1, s2), 0.2);
  EXPECT_NEAR(120, AngleAt(t0, s1, s3), 0.2);
  // Opposite heights cancel in the sum; a flat layout, with both at 0, passes as well.
  EXPECT_NEAR(0, At(s2)[2] + At(s3)[2], 0.05) << "the bonds lie symmetric about the drawing plane's trace";
  // A lone source atom: merged and nothing turned.
  ShortcutClick(ShortcutJoin);
  // Built while the mode is off and before Ready, which takes the construction index from the
  // count.
  const int lone = MolAtom(120, 120, "Cl");
  Ready();
  JoinDrag(120, 120, 40, 50);
  EXPECT_EQ(3, ToolState.JoinMode);
  EXPECT_NEAR(40, At(lone)[0], 1e-3);
  EXPECT_EQ(ObjEmpty, Rec(t0).Type);
}

TEST_F(JoinTest, MoleculeDrawDrawsOnlyTheTargetsBonds) {
  const int j = MolAtom(50, 50), t = MolAtom(30, 50), s = MolAtom(70, 50);
  MolBond(j, t);
  const int sb = MolBond(j, s);
  // The active flag tells source from target: s and its bond carry it, j and t do not. The samples
  // at 40 and 60 mm are the midpoints of the two bonds.
  RecFlags(s) |= FlagActive;
  RecFlags(sb) |= FlagActive;
  TestDib dib(600, 400, RGB(255, 255, 255));
  MoleculeDraw(0, dib.Dc, (uint16_t)j, &CanvasView, DrawNormal);
  EXPECT_NE(RGB(255, 255, 255), dib.Pixel(P(40), P(50)));
  EXPECT_EQ(RGB(255, 255, 255), dib.Pixel(P(60), P(50)));
  float out[3];
  const float point[3] = {3, 4, 5}, centre[3] = {1, 1, 1};
  // A factor of -1 mirrors the point through the centre: 1 - (3 - 1) = -1, 1 - (4 - 1) = -2 and 1
  // - (5 - 1) = -3.
  PointScaleAbout(out, point, centre, -1);
  EXPECT_FLOAT_EQ(-1, out[0]);
  EXPECT_FLOAT_EQ(-2, out[1]);
  EXPECT_FLOAT_EQ(-3, out[2]);
}

