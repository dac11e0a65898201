// Bond-length scaling of selected molecules (grid spacing, a picked bond, joints to the rest of
// the drawing, each molecule about its own centre, a target of no length refused) and the bond
// alignment's turn, pivot and step count.
#include <gtest/gtest.h>
#include <cmath>
#include <utility>
#include <vector>
#include "core/tool_state.h"
#include "model/bond_length_align.h"
#include "model/model_ops_links.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/record_finite.h"
#include "tests/support/drawing_fixture.h"
#include "tests/support/molecule_builder.h"
#include "tests/support/ui_fakes.h"

namespace {

// Records both arguments of every ActiveObjectsDraw call in order, so a test can check the first
// call, the last one and the number between. It lives outside the fixture because the replacement
// is a lambda stored in a plain function pointer, which cannot capture the fixture.
std::vector<std::pair<int, int>> Drawn;

class BondLengthAlignTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    ParameterSetsInit();
    LooseSettingsInit();
    ToolStateInit();
    Drawn.clear();
    // ModelToolLinks outlives the test, so the link is saved before it is replaced and TearDown
    // puts it back.
    kept_ = ModelToolLinks.ActiveObjectsDraw;
    ModelToolLinks.ActiveObjectsDraw = [](int a, int b) { Drawn.push_back({a, b}); };
  }
  void TearDown() override {
    ModelToolLinks.ActiveObjectsDraw = kept_;
    DrawingTest::TearDown();
  }
  static void Select(std::initializer_list<int> records) {
    for (int i : records) RecFlags(i) |= FlagSelected;
  }
  // Measures in space, not on the page: a bond that runs 5 across and 3 deep has length sqrt(34),
  // about 5.83, and not 5.
  static float Distance(int a, int b) {
    const ObjectRecord& p = Rec(a);
    const ObjectRecord& q = Rec(b);
    return std::sqrt((p.Atom.OriginX - q.Atom.OriginX) * (p.Atom.OriginX - q.Atom.OriginX) +
                     (p.Atom.OriginY - q.Atom.OriginY) * (p.Atom.OriginY - q.Atom.OriginY) +
                     (p.Atom.Z - q.Atom.Z) * (p.Atom.Z - q.Atom.Z));
  }
  // Benzene-like ring of six atoms 10 mm apart about (cx, cy), all selected; returns the atoms.
  static std::vector<int> SelectedRing(float cx, float cy, float bond = 10.0f) {
    auto atoms = MolRingAtoms(6, cx, cy, bond);
    auto bonds = MolRingBonds(atoms, {BondSingle});
    for (int a : atoms) Select({a});
    for (int b : bonds) Select({b});
    return atoms;
  }
  void (*kept_)(int, int) = nullptr;
};

// Bonds of 10 and a target of 8 give the factor 0.8. With Atom_like_Text at 0 only positions
// change. With it at 1 the second scaling, from 8 to 4, also halves the atom's matrix.
TEST_F(BondLengthAlignTest, GridSpacingScalesTheRingAboutItsCentreKeepingLabelSize) {
  auto ring = SelectedRing(50, 50);
  GridParameters.PointDistance[0] = 8.0f;
  SystemParameters.Atom_like_Text = 0;
  const float matrix = Rec(ring[0]).Matrix[0];
  EXPECT_EQ(1, BondLengthNormalize(0));
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(8.0f, Distance(ring[k], ring[(k + 1) % 6]), 1e-4);
  float cx = 0, cy = 0;
  for (int a : ring) cx += Rec(a).Atom.OriginX / 6, cy += Rec(a).Atom.OriginY / 6;
  EXPECT_NEAR(50.0f, cx, 1e-4);
  EXPECT_NEAR(50.0f, cy, 1e-4);
  EXPECT_FLOAT_EQ(matrix, Rec(ring[0]).Matrix[0]);
  SystemParameters.Atom_like_Text = 1;
  GridParameters.PointDistance[0] = 4.0f;
  BondLengthNormalize(0);
  EXPECT_NEAR(matrix * 0.5f, Rec(ring[0]).Matrix[0], 1e-5);
}

// The pair e1-e2 hangs on the ring by a bond that is not selected. Scaling it about its own middle
// would move e1 and change that bond, so e1 is the fixed point and only e2 moves.
TEST_F(BondLengthAlignTest, JointAtomToTheUnselectedRestStaysAsTheCentre) {
  auto ring = MolRingAtoms(6, 50, 50, 10);
  MolRingBonds(ring, {BondSingle});
  const int e1 = MolAtom(70, 50), e2 = MolAtom(75, 50, "", 3);
  MolBond(ring[0], e1);   // unselected: joins the group to the ring
  const int b = MolBond(e1, e2);
  Select({e1, e2, b});
  const float ring_x = Rec(ring[3]).Atom.OriginX;
  const int picked_a = MolAtom(0, 0), picked_b = MolAtom(12, 0);
  const int picked = MolBond(picked_a, picked_b);
  // A record number other than 0 makes that bond's length the target, here 12, in place of the
  // grid spacing. The pair is sqrt(34) long, so the factor is about 2.06 and the depth of e2 goes
  // from 3 to about 6.17.
  ASSERT_EQ(1, BondLengthNormalize((uint16_t)picked));
  EXPECT_FLOAT_EQ(70.0f, Rec(e1).Atom.OriginX);
  EXPECT_NEAR(12.0f, Distance(e1, e2), 1e-4);
  EXPECT_FLOAT_EQ(ring_x, Rec(ring[3]).Atom.OriginX);
  EXPECT_NEAR(3.0f * 12.0f / std::sqrt(34.0f), Rec(e2).Atom.Z, 1e-4);   // the depth scales too
}

// The small ring needs the factor 2 and the large one 0.5, so one factor or one centre for the
// whole selection would fail here.
TEST_F(BondLengthAlignTest, EachSelectedMoleculeReachesTheTargetAboutItsOwnCentre) {
  auto small = SelectedRing(30, 30, 5.0f);
  auto large = SelectedRing(100, 30, 20.0f);
  GridParameters.PointDistance[0] = 10.0f;
  ASSERT_EQ(1, BondLengthNormalize(0));
  EXPECT_NEAR(10.0f, Distance(small[0], small[1]), 1e-4);
  EXPECT_NEAR(10.0f, Distance(large[0], large[1]), 1e-4);
  float sx = 0, lx = 0;
  for (int k = 0; k < 6; ++k) sx += Rec(small[k]).Atom.OriginX / 6, lx += Rec(large[k]).Atom.OriginX / 6;
  EXPECT_NEAR(30.0f, sx, 1e-3);
  EXPECT_NEAR(100.0f, lx, 1e-3);
}

TEST_F(BondLengthAlignTest, TargetOfNoLengthOrSelectionWithoutBondsChangesNothing) {
  auto ring = SelectedRing(50, 50);
  const float x = Rec(ring[1]).Atom.OriginX;
  GridParameters.PointDistance[0] = 0.0f;   // as a settings file may say
  EXPECT_EQ(0, BondLengthNormalize(0));
  EXPECT_FLOAT_EQ(x, Rec(ring[1]).Atom.OriginX);
  // Both ends lie on the same point, so the picked bond gives a target of length 0.
  const int a = MolAtom(5, 5), b = MolAtom(5, 5);
  const int zero = MolBond(a, b);
  EXPECT_EQ(0, BondLengthNormalize((uint16_t)zero));
  EXPECT_FLOAT_EQ(x, Rec(ring[1]).Atom.OriginX);
  // Only atoms selected: nothing to measure, nothing moves.
  for (int i = 1; i <= ObjectBuffer.Count; ++i) RecFlags(i) &= (uint16_t)~FlagSelected;
  Select({ring[0], ring[1]});
  GridParameters.PointDistance[0] = 3.0f;
  // The result is 1 although nothing moves: a selection without bonds is no refusal, unlike a
  // target of no length.
  EXPECT_EQ(1, BondLengthNormalize(0));
  EXPECT_FLOAT_EQ(x, Rec(ring[1]).Atom.OriginX);
}

TEST_F(BondLengthAlignTest, AScalingWhoseResultIsNotFiniteIsTakenBackWholeAndToldOnce) {
  // A ring scaled first, then a ring whose group holds a line near the largest float: twice its
  // distance from the centre is no number.
  const auto first = SelectedRing(50, 50);
  // This ring comes later in the buffer than the first, so the failure must also undo a molecule
  // that could be scaled without trouble.
  const auto second = SelectedRing(150, 50);
  const int line = MolRecordAdd(ObjLine);
  RecWrite(line).Matrix[0] = RecWrite(line).Matrix[3] = 1;
  RecWrite(line).Line.OriginX = 3e38f;
  RecWrite(line).Line.OriginY = 50;
  RecWrite(line).Line.Length = 1;
  // The shared group number ties the line to the second ring, so it is scaled with that ring
  // although it is not selected.
  RecWrite(line).Group = RecWrite(second[0]).Group = 7;
  GridParameters.PointDistance[0] = GridParameters.PointDistance[1] = 20.0f;
  struct Place {
    float X, Y, M;
    uint16_t Flags;
  };
  auto places = [] {
    std::vector<Place> p;
    for (int i = 1; i <= ObjectBuffer.Count; ++i)
      p.push_back({Rec(i).Line.OriginX, Rec(i).Line.OriginY, Rec(i).Matrix[0], Rec(i).ObjectFlags});
    return p;
  };
  const std::vector<Place> before = places();
  UiFake.Boxes.clear();
  CoordinatesRefusalRearm();
  EXPECT_EQ(0, BondLengthNormalize(0));
  const std::vector<Place> after = places();
  ASSERT_EQ(before.size(), after.size());
  for (size_t k = 0; k < before.size(); ++k) {
    SCOPED_TRACE(k + 1);
    // Compared exactly, not within a tolerance: scaling back by the inverse factor could leave
    // rounding errors, so the old values themselves must return.
    EXPECT_EQ(before[k].X, after[k].X);
    EXPECT_EQ(before[k].Y, after[k].Y);
    EXPECT_EQ(before[k].M, after[k].M);
    EXPECT_EQ(before[k].Flags, after[k].Flags);
  }
  EXPECT_EQ(1u, UiFake.Boxes.size());
  // Without the line, both rings take the target.
  RecWrite(line).Line.OriginX = 200;
  CoordinatesRefusalRearm();
  EXPECT_EQ(1, BondLengthNormalize(0));
  EXPECT_NEAR(20.0f, Distance(first[0], first[1]), 1e-3);
  EXPECT_NEAR(20.0f, Distance(second[0], second[1]), 1e-3);
  CoordinatesRefusalRearm();
}

// The factor is 5 / 10 = 0.5. The grouped line lies 20 from the ring's centre and ends 10 from it,
// at 60, which also shows that the line does not shift the centre. The second line has no group
// and stays.
TEST_F(BondLengthAlignTest, GroupMembersAndTheAromaticCircleScaleWithTheirMolecule) {
  auto ring = SelectedRing(50, 50);
  const int circle = MolAromaticCircle(ring);
  RecWrite(circle).Aromatic.OriginX = 50;
  RecWrite(circle).Aromatic.OriginY = 50;
  const int line = MolRecordAdd(ObjLine);
  RecWrite(line).Line.OriginX = 70;
  RecWrite(line).Line.OriginY = 50;
  RecWrite(line).Group = RecWrite(ring[0]).Group = 7;   // an unselected graphic grouped with the ring
  const int apart = MolRecordAdd(ObjLine);
  RecWrite(apart).Line.OriginX = 70;
  GridParameters.PointDistance[0] = 5.0f;
  ASSERT_EQ(1, BondLengthNormalize(0));
  EXPECT_NEAR(60.0f, Rec(line).Line.OriginX, 1e-4);   // half as far from the centre
  EXPECT_NEAR(50.0f, Rec(circle).Aromatic.OriginX, 1e-4);
  EXPECT_NEAR(0.5f, Rec(circle).Matrix[0] / 1.0f, 1e-4);
  EXPECT_FLOAT_EQ(70.0f, Rec(apart).Line.OriginX);
  // No record may still carry FlagActive once the scaling is done.
  for (int i = 1; i <= ObjectBuffer.Count; ++i) EXPECT_EQ(0, Rec(i).ObjectFlags & FlagActive);
}

// The expected steps fit one for each full 15 degrees of turn, but at least 3: 80 degrees give 5,
// 70 give 4, 10 give 3. A bond that already lies along the axis is turned by 180 degrees, in 12
// steps.
struct AlignCase {
  float degrees;     // direction of atom 1 -> atom 2 on the page, counter-clockwise
  int vertical;
  float expected;    // direction afterwards
  int steps;
};

TEST_F(BondLengthAlignTest, BondAlignTurnsAboutTheNearerEndInSteps) {
  const AlignCase cases[] = {
      {30, 0, 0, 3}, {50, 0, 0, 3}, {100, 0, 180, 5}, {0, 0, 180, 12}, {10, 1, 90, 5}, {200, 1, 270, 4},
      {350, 0, 360, 3},
  };
  for (const AlignCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.degrees << (c.vertical ? " vertical" : " horizontal"));
    // Each case starts from an empty drawing, so atoms of the case before cannot join the
    // molecule.
    ObjectBuffer.Count = 0;
    Drawn.clear();
    const float a = c.degrees * 3.14159265f / 180.0f;
    // The page's y grows downwards while the angles run counter-clockwise, hence the minus before
    // the sine here and before the y difference in atan2 below.
    const int p = MolAtom(40, 40), q = MolAtom(40 + 10 * std::cos(a), 40 - 10 * std::sin(a));
    const int tail = MolAtom(30, 40);
    const int bond = MolBond(p, q);
    MolBond(tail, p);
    const float click[2] = {39, 41};   // nearer atom p
    const DWORD start = UiFake.Ticks;
    BondAlign((uint16_t)bond, (uint16_t)c.vertical, click);
    EXPECT_FLOAT_EQ(40.0f, Rec(p).Atom.OriginX);
    EXPECT_FLOAT_EQ(40.0f, Rec(p).Atom.OriginY);
    float got = std::atan2(-(Rec(q).Atom.OriginY - 40), Rec(q).Atom.OriginX - 40) * 180.0f / 3.14159265f;
    // atan2 gives -90 for 270 degrees, so negative angles are lifted by 360. The margin of half a
    // degree keeps a rounded 0 from becoming 360; the case that expects 360 is lifted separately.
    if (got < -0.5f) got += 360.0f;
    if (c.expected == 360 && got < 1) got += 360.0f;
    EXPECT_NEAR(c.expected, got, 0.01);
    EXPECT_NEAR(10.0f, Distance(tail, p), 1e-4);   // the whole molecule turns rigidly
    int frames = 0;
    // Each step makes two draw calls with the arguments 7 and 0, so 3 steps count 6. The calls
    // that open and close the turn have other first arguments and are not counted.
    for (auto& d : Drawn) frames += d.first == 7 && d.second == 0;
    EXPECT_EQ(2 * c.steps, frames);
    EXPECT_EQ(1, Drawn.front().first);
    EXPECT_EQ(2, Drawn.back().first);
    // Every step waits 40 ticks of the fake clock, so 12 steps take 480.
    EXPECT_EQ(40u * c.steps, UiFake.Ticks - start);
  }
}

TEST_F(BondLengthAlignTest, BondAlignPivotsOnTheEndNearerTheClick) {
  const int p = MolAtom(0, 0), q = MolAtom(10, -10);
  const int bond = MolBond(p, q);
  const float click[2] = {9, -9};
  UiFakeKey(VK_CONTROL, true);   // no pauses
  BondAlign((uint16_t)bond, 0, click);
  EXPECT_FLOAT_EQ(10.0f, Rec(q).Atom.OriginX);
  EXPECT_FLOAT_EQ(-10.0f, Rec(q).Atom.OriginY);
  EXPECT_NEAR(-10.0f, Rec(q).Atom.OriginY, 1e-4);
  // The bond is sqrt(200) long, about 14.14, and q stays at 10, so p comes to rest at about -4.14
  // on the same height as q.
  EXPECT_NEAR(10.0f - std::sqrt(200.0f), Rec(p).Atom.OriginX, 1e-4);
}

}  // namespace
