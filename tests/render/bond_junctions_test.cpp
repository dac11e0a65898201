// Tests of the junction outlines of wide bonds and of the environment redraw helpers.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "render/bond_junctions.h"
#include "core/gdi_objects.h"
#include "tests/render/chemistry_fixture.h"

namespace {

constexpr float Deg = 3.1415927f / 180;

class BondJunctionTest : public ChemistryTest {
 protected:
  void SetUp() override {
    ChemistryTest::SetUp();
    PrintParameters.Faktor = 1.0f;
    PrintParameters.ScaleLineWidths = 0;
    Centre = MolAtom(20, 20);
  }
  // An atom 10 mm from the centre atom in the page direction deg (y downward).
  int Around(float deg, const char* label = "") {
    return MolAtom(20 + 10 * std::cos(deg * Deg), 20 + 10 * std::sin(deg * Deg), label);
  }
  static std::vector<PointMm> Outline(int bond) {
    PointMm p[6];
    int n = 0;
    BondJunctionCompute(bond, p, PenKindQuad, &n);
    EXPECT_GE(n, 4);
    EXPECT_LE(n, 6);
    return std::vector<PointMm>(p, p + n);
  }
  static bool HasPoint(const std::vector<PointMm>& outline, PointMm q, float tolerance = 1e-3f) {
    for (const PointMm& p : outline)
      if (std::hypot(p.X - q.X, p.Y - q.Y) < tolerance) return true;
    return false;
  }
  PointMm FromCentre(float deg, float mm) const {
    return {20 + mm * std::cos(deg * Deg), 20 + mm * std::sin(deg * Deg)};
  }
  int Centre = 0;
};

TEST_F(BondJunctionTest, SquareEndedBondsAt120DegreesShareOneMitredCorner) {
  // Line width 0.4 mm: the corner points lie 0.2 / sin 60 = 0.577 line widths from the atom on
  // the bisectors, inside the threshold 0.7 x (0.4 + 0.4).
  int b1 = MolBond(Around(180), Centre), b2 = MolBond(Centre, Around(60));
  for (int bond : {b1, b2}) {
    std::vector<PointMm> outline = Outline(bond);
    EXPECT_TRUE(HasPoint(outline, FromCentre(300, 0.2f / std::sin(60 * Deg)))) << bond;
    EXPECT_TRUE(HasPoint(outline, FromCentre(120, 0.2f / std::sin(60 * Deg)))) << bond;
  }
}

TEST_F(BondJunctionTest, SharpCornerIsCutAtTheThreshold) {
  // 30 degrees: the outer mitre point would lie 0.77 mm out; the open side exceeds 270 degrees,
  // so both outlines are cut at K, 0.7 x (0.4 + 0.4) mm from the atom on the outer bisector.
  int b1 = MolBond(Around(180), Centre), b2 = MolBond(Centre, Around(150));
  PointMm k = FromCentre(345, 0.56f);
  EXPECT_TRUE(HasPoint(Outline(b1), k));
  EXPECT_TRUE(HasPoint(Outline(b2), k));
}

TEST_F(BondJunctionTest, OnlyTheBondsBorderingTheOpenSideAreMitred) {
  int outer1 = MolBond(Around(180), Centre), middle = MolBond(Centre, Around(150)), outer2 = MolBond(Centre, Around(120));
  // The middle bond ends square at the atom: its corners lie the half width across it.
  std::vector<PointMm> m = Outline(middle);
  EXPECT_TRUE(HasPoint(m, FromCentre(150 + 90, 0.2f)));
  EXPECT_TRUE(HasPoint(m, FromCentre(150 - 90, 0.2f)));
  // The outer two meet each other: 60 degrees apart, corner 0.2 / sin 30 = 0.4 mm out.
  EXPECT_TRUE(HasPoint(Outline(outer1), FromCentre(330, 0.4f)));
  EXPECT_TRUE(HasPoint(Outline(outer2), FromCentre(330, 0.4f)));
}

TEST_F(BondJunctionTest, LabelledAtomAndCollinearBondsEndSquare) {
  struct Case {
    const char* Label;
    float Second;   // direction of the second bond
  } cases[] = {{"N", 60}, {"", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    ObjectBuffer.Count = 0;
    Centre = MolAtom(20, 20, c.Label);
    int b1 = MolBond(Around(180), Centre);
    int b2 = MolBond(Centre, Around(c.Second));
    for (int bond : {b1, b2}) {
      // Ends at the stored offsets: zero here, as nothing has been drawn.
      std::vector<PointMm> outline = Outline(bond);
      float dir = bond == b1 ? 180 : c.Second;
      EXPECT_TRUE(HasPoint(outline, FromCentre(dir + 90, 0.2f))) << bond;
      EXPECT_TRUE(HasPoint(outline, FromCentre(dir - 90, 0.2f))) << bond;
    }
  }
}

TEST_F(BondJunctionTest, WedgeJoinsAThickBondBeforeASingleOne) {
  // Around the wedge's wide end: the single bond borders the open side with the wedge, but the
  // wedge looks for wide partners first.
  int wedge = MolBond(Around(180), Centre, BondWedge);
  int single = MolBond(Centre, Around(60));
  int thick = MolBond(Centre, Around(120), BondThick);
  std::vector<PointMm> withBoth = Outline(wedge);
  RecWrite(single).DeletionGeneration = 1;
  std::vector<PointMm> thickOnly = Outline(wedge);
  RecWrite(single).DeletionGeneration = 0;
  RecWrite(thick).DeletionGeneration = 1;
  std::vector<PointMm> singleOnly = Outline(wedge);
  ASSERT_EQ(thickOnly.size(), withBoth.size());
  for (size_t i = 0; i < withBoth.size(); ++i) {
    EXPECT_NEAR(thickOnly[i].X, withBoth[i].X, 1e-5f);
    EXPECT_NEAR(thickOnly[i].Y, withBoth[i].Y, 1e-5f);
  }
  bool differs = singleOnly.size() != withBoth.size();
  for (size_t i = 0; !differs && i < withBoth.size(); ++i)
    differs = std::hypot(singleOnly[i].X - withBoth[i].X, singleOnly[i].Y - withBoth[i].Y) > 1e-3f;
  EXPECT_TRUE(differs);
}

TEST_F(BondJunctionTest, PrintedCornerIsFilled) {
  // 2 mm wide square-ended bonds at 120 degrees: the point 1 mm out on the outer bisector lies
  // beyond both bonds' square ends and is covered only by the mitred corner.
  int b1 = MolBond(Around(180), Centre), b2 = MolBond(Centre, Around(60));
  for (int b : {b1, b2}) RecWrite(b).WidthWord = WidthWordFromWidth(2.0f, true);
  TestDib dib(320, 320);
  View v = ViewAt(320, 320);
  DrawObject(dib.Dc, b1, &v, DrawPrint);
  DrawObject(dib.Dc, b2, &v, DrawPrint);
  PointMm p = FromCentre(300, 1.0f);
  EXPECT_NE(RGB(255, 255, 255), dib.Pixel(Px(p.X), Px(p.Y)));
  PointMm beyond = FromCentre(300, 1.5f);   // the mitre point itself lies 1.15 mm out
  EXPECT_EQ(RGB(255, 255, 255), dib.Pixel(Px(beyond.X), Px(beyond.Y)));
}

// Environment redraw: which records get drawn shows in their recompute mark, which every
// drawing in a feedback mode sets.
class EnvironmentRedrawTest : public ChemistryTest {
 protected:
  void SetUp() override {
    ChemistryTest::SetUp();
    Atom = MolAtom(20, 20);
    Own = MolBond(Atom, MolAtom(30, 20));
    Far = MolBond(MolAtom(40, 20), MolAtom(50, 20));
    Listed = MolBond(MolAtom(40, 30), MolAtom(50, 30));
    Text = MolRecordAdd(ObjText);
    for (int i = 1; i <= ObjectBuffer.Count; ++i)
      if (Rec(i).Type == ObjBond) RecWrite(i).Bond.Recompute = 0;
  }
  std::vector<int> Drawn() const {
    std::vector<int> drawn;
    for (int b : {Own, Far, Listed})
      if (Rec(b).Bond.Recompute) drawn.push_back(b);
    return drawn;
  }
  int Atom = 0, Own = 0, Far = 0, Listed = 0, Text = 0;
};

TEST_F(EnvironmentRedrawTest, BondsOfAnAtomAndTheNeighbourList) {
  TestDib dib(480, 320);
  View v = ViewAt(480, 320);
  NeighbourBondList.Entries[0] = (uint16_t)Listed;
  NeighbourBondList.Last = 0;
  DrawBonds(1, dib.Dc, Atom, &v, DrawXor);
  EXPECT_EQ((std::vector<int>{Own, Listed}), Drawn());
  RecWrite(Own).Bond.Recompute = RecWrite(Listed).Bond.Recompute = 0;
  DrawBonds(1, dib.Dc, Text, &v, DrawXor);
  EXPECT_TRUE(Drawn().empty()) << "not an atom: nothing";
}

TEST_F(EnvironmentRedrawTest, DrawEnvAddsTheAtomsBondsInPointMoveModeOnly) {
  TestDib dib(480, 320);
  View v = ViewAt(480, 320);
  NeighbourBondList.Entries[0] = (uint16_t)Listed;
  NeighbourBondList.Last = 0;
  struct Case {
    int PointMove;
    bool OnAtom;
    std::vector<int> Expected;
  } cases[] = {{0, true, {Listed}}, {1, true, {Own, Listed}}, {1, false, {Listed}}};
  for (const Case& c : cases) {
    for (int b : {Own, Far, Listed}) RecWrite(b).Bond.Recompute = 0;
    ToolState.PointMoveMode = (uint16_t)c.PointMove;
    DrawEnv(2, dib.Dc, c.OnAtom ? Atom : Text, &v, DrawXor);
    EXPECT_EQ(c.Expected, Drawn()) << c.PointMove << c.OnAtom;
  }
  NeighbourBondList.Last = -1;
  for (int b : {Own, Far, Listed}) RecWrite(b).Bond.Recompute = 0;
  DrawEnv(2, dib.Dc, Text, &v, DrawXor);
  EXPECT_TRUE(Drawn().empty()) << "a text with an empty list draws only itself";
}

TEST_F(EnvironmentRedrawTest, DraggedFragmentRedrawsTheActiveObjectsButTheAtom) {
  TestDib dib(480, 320);
  View v = ViewAt(480, 320);
  ShellGdiObjects.CanvasDC = dib.Dc;
  ToolState.PointMoveMode = 1;
  PointMoveDragging = 1;
  RecFlags(Far) |= FlagActive;
  RecFlags(Listed) |= FlagActive;
  RecWrite(Listed).DeletionGeneration = 1;   // deleted records are left alone
  DrawBonds(3, nullptr, Atom, &v, DrawXor);
  EXPECT_EQ(std::vector<int>{Far}, Drawn());
  RecWrite(Far).Bond.Recompute = 0;
  DrawActiveExcept(4, dib.Dc, Far, &v, DrawXor);
  EXPECT_TRUE(Drawn().empty());
  ShellGdiObjects.CanvasDC = nullptr;
}

}  // namespace
