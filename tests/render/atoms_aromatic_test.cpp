// Tests of atoms and aromatic circles in the renderer, and a sample drawing of every kind of
// chemistry object saved as a picture for a person to look at.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <vector>
#include "model/ring_search.h"
#include "render/atoms_aromatic.h"
#include "tests/render/chemistry_fixture.h"

namespace {

class AtomsAromaticTest : public ChemistryTest {};

TEST_F(AtomsAromaticTest, BareAtomShowsItsSquareOnlyWhenSelectedOnTheScreen) {
  struct Case {
    bool Selected;
    std::vector<int> Modes;
    bool Square;
  } cases[] = {
      {true, {DrawNormal}, true},
      {false, {DrawNormal}, false},
      {true, {DrawPrint}, false},
      {true, {DrawMetafile}, false},
      {true, {DrawXor}, true},
      {true, {DrawXor, DrawXor}, false},        // the second XOR takes it away again
      {true, {DrawNormal, DrawErase}, false},   // erased in the background colour
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Selected << " " << c.Modes.size() << " " << c.Modes[0]);
    ObjectBuffer.Count = 0;
    int atom = MolAtom(10, 10);
    if (c.Selected) RecFlags(atom) |= FlagSelected;
    const COLORREF paper = RealizedColors.BackgroundColor;
    TestDib dib(160, 160, paper);
    View v = ViewAt(160, 160);
    for (int mode : c.Modes) DrawObject(dib.Dc, atom, &v, mode);
    int close = 0;
    for (int y = Px(10) - 2; y <= Px(10) + 2; ++y)
      for (int x = Px(10) - 2; x <= Px(10) + 2; ++x) close += dib.Pixel(x, y) != paper;
    EXPECT_EQ(c.Square, close > 0);
    EXPECT_EQ(close, dib.CountNot(paper)) << "within 0.6 pixel of the atom";
  }
}

struct CircleCase {
  const char* Name;
  std::vector<float> Xyz;   // ring atoms
  float Major, Minor;       // half-axes of the matrix
  float CentreX, CentreY, CentreZ;
};

TEST_F(AtomsAromaticTest, CircleFollowsItsRingAtoms) {
  const float c30 = std::cos(0.5235988f), s60 = std::sin(1.0471976f);
  std::vector<float> hexagon, tilted, irregular;
  for (int k = 0; k < 6; ++k) {
    float a = 1.0471976f * k, x = 1.5f * std::cos(a), y = 1.5f * std::sin(a);
    hexagon.insert(hexagon.end(), {10 + x, 10 + y, 0});
    // Tilted by 60 degrees about the x axis: y shrinks to half, the rest goes into depth.
    tilted.insert(tilted.end(), {10 + x, 10 + y * 0.5f, y * s60});
    irregular.insert(irregular.end(), {10 + (k == 0 ? 2.0f : 1.0f) * x, 10 + y, 0});
  }
  const float inner = 0.7f * 1.5f * c30;   // 0.909 mm
  // The irregular ring: sized by its first atom alone.
  const float cx = 10 + (2.0f * 1.5f - 1.5f) / 6, d = 10 + 3.0f - cx;
  const CircleCase cases[] = {
      {"hexagon", hexagon, inner, inner, 10, 10, 0},
      {"tilted hexagon", tilted, inner, inner / 2, 10, 10, 0},
      {"irregular", irregular, 0.7f * d * c30, 0.7f * d * c30, cx, 10, 0},
      {"triangle", {0, 0, 0, 3, 0, 0, 1.5f, 2.598f, 0}, 0.7f * 1.732f * 0.5f, 0.7f * 1.732f * 0.5f, 1.5f, 0.866f, 0},
  };
  for (const CircleCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ObjectBuffer.Count = 0;
    std::vector<int> atoms;
    for (size_t k = 0; k < c.Xyz.size(); k += 3) atoms.push_back(MolAtom(c.Xyz[k], c.Xyz[k + 1], "", c.Xyz[k + 2]));
    int circle = MolAromaticCircle(atoms);
    RecWrite(circle).Aromatic.SizePercent = 70;
    UpdateAromaticCircle(circle);
    const ObjectRecord& r = Rec(circle);
    EXPECT_NEAR(c.Major, std::hypot(r.Matrix[0], r.Matrix[1]), 2e-3f);
    EXPECT_NEAR(c.Minor, std::hypot(r.Matrix[2], r.Matrix[3]), 2e-3f);
    EXPECT_NEAR(0, r.Matrix[0] * r.Matrix[2] + r.Matrix[1] * r.Matrix[3], 1e-5f) << "axes at right angles";
    EXPECT_NEAR(c.CentreX, r.Aromatic.OriginX, 1e-3f);
    EXPECT_NEAR(c.CentreY, r.Aromatic.OriginY, 1e-3f);
    EXPECT_NEAR(c.CentreZ, r.Aromatic.Z, 1e-3f);
    EXPECT_EQ(1.0f, r.Aromatic.Radius);
  }
}

TEST_F(AtomsAromaticTest, TiltedRingDrawsAnEllipse) {
  // A hexagon of circumradius 5 mm, flat and tilted by 60 degrees about the x axis: the ellipse
  // keeps its width and shows half its height.
  for (float tilt : {0.0f, 1.0471976f}) {
    ObjectBuffer.Count = 0;
    std::vector<int> atoms;
    for (int k = 0; k < 6; ++k) {
      float a = 1.0471976f * k, y = 5 * std::sin(a);
      atoms.push_back(MolAtom(20 + 5 * std::cos(a), 20 + y * std::cos(tilt), "", y * std::sin(tilt)));
    }
    int circle = MolAromaticCircle(atoms);
    TestDib dib(320, 320);
    View v = ViewAt(320, 320);
    DrawObject(dib.Dc, circle, &v, DrawNormal);
    int x0 = 320, x1 = -1, y0 = 320, y1 = -1;
    for (int y = 0; y < 320; ++y)
      for (int x = 0; x < 320; ++x)
        if (dib.Pixel(x, y) != RGB(255, 255, 255)) {
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    const float major = 0.7f * 5 * std::cos(0.5235988f) * Ppm;   // half-axis in pixels
    EXPECT_NEAR(2 * major, x1 - x0, 3) << tilt;
    EXPECT_NEAR(2 * major * std::cos(tilt), y1 - y0, 3) << tilt;
  }
}

TEST_F(AtomsAromaticTest, CircleIsRecomputedEvenWhenItDrawsNothing) {
  std::vector<int> atoms = MolRingAtoms(6, 20, 20, 1.5f);
  int circle = MolAromaticCircle(atoms);
  RecWrite(circle).Color = ColorInvisible;
  RecWrite(circle).Aromatic.OriginX = 99;
  TestDib dib(160, 160);
  View v = ViewAt(160, 160);
  DrawObject(dib.Dc, circle, &v, DrawPrint);
  EXPECT_NEAR(20, Rec(circle).Aromatic.OriginX, 1e-4f);
}

TEST_F(AtomsAromaticTest, DegenerateRingsStayFinite) {
  // All atoms on one point (in space too), and a circle that lists no atoms at all.
  std::vector<int> atoms = {MolAtom(5, 5, "", 0), MolAtom(5, 5, "", 1), MolAtom(5, 5, "", 2)};
  int circle = MolAromaticCircle(atoms);
  UpdateAromaticCircle(circle);
  for (float m : Rec(circle).Matrix) EXPECT_TRUE(std::isfinite(m));
  int empty = MolAromaticCircle({});
  RecWrite(empty).Aromatic.OriginX = 7;
  RecWrite(empty).Matrix[0] = 3;
  UpdateAromaticCircle(empty);
  EXPECT_EQ(7, Rec(empty).Aromatic.OriginX);
  EXPECT_EQ(3, Rec(empty).Matrix[0]);
}

// A circle whose ring names a record that is no atom of the drawing (a damaged record: a text, a
// number past the last record) keeps the shape it has when it is drawn, and reads nothing past
// the drawing.
TEST_F(AtomsAromaticTest, ACircleWhoseRingNamesNoAtomKeepsItsShape) {
  std::vector<int> atoms = MolRingAtoms(6, 20, 20, 1.5f);
  const int text = MolRecordAdd(ObjText);
  for (int named : {text, ObjectBuffer.Count + 5}) {
    SCOPED_TRACE(named);
    std::vector<int> ring = atoms;
    ring[3] = named;
    const int circle = MolAromaticCircle(ring);
    RecWrite(circle).Aromatic.OriginX = 99;
    RecWrite(circle).Matrix[0] = 3;
    TestDib dib(160, 160);
    View v = ViewAt(160, 160);
    DrawObject(dib.Dc, circle, &v, DrawNormal);
    EXPECT_EQ(99, Rec(circle).Aromatic.OriginX);
    EXPECT_EQ(3, Rec(circle).Matrix[0]);
  }
}

// The sample drawing: benzene with three labelled substituents, naphthalene with aromatic
// circles, and a row of every bond type, drawn as on the screen (top) and as printed (bottom).
TEST_F(AtomsAromaticTest, SampleDrawingPicture) {
  std::vector<int> benzene = MolRingAtoms(6, 14, 16, 5, -1.5707963f);
  MolRingBonds(benzene, {BondAsymDouble, BondSingle});
  const char* labels[] = {"CH_3", "NH_2", "O^-"};
  for (int k = 0; k < 3; ++k) {
    float a = -1.5707963f + 2.0943951f * k;
    MolBond(benzene[2 * k], MolAtom(14 + 10 * std::cos(a), 16 + 10 * std::sin(a), labels[k]));
  }
  const float h = 5 * std::cos(0.5235988f);
  std::vector<int> left = MolRingAtoms(6, 44, 16, 5, 0.5235988f);
  MolRingBonds(left, {BondAsymDouble, BondSingle});
  int b90 = MolAtom(44 + 2 * h, 21), b30 = MolAtom(44 + 3 * h, 18.5f), b330 = MolAtom(44 + 3 * h, 13.5f),
      b270 = MolAtom(44 + 2 * h, 11);
  std::vector<int> right = {left[0], b90, b30, b330, b270, left[5]};
  MolBond(left[0], b90);
  MolBond(b90, b30);
  MolBond(b30, b330, BondAromatic);
  MolBond(b330, b270);
  MolBond(b270, left[5]);
  MolAromaticCircle(left);
  MolAromaticCircle(right);
  MolBond(b30, MolAtom(44 + 3 * h + 8, 18.5f), BondWedge);
  MolBond(b330, MolAtom(44 + 3 * h + 8, 13.5f), BondHashedWedge);
  for (int type = 0; type <= BondInvisible; ++type) {
    int a = MolAtom(5 + 7.5f * type, 30), b = MolAtom(8 + 7.5f * type, 38);
    MolBond(a, b, type);
    if (type == 0) RecFlags(a) |= FlagSelected;   // shows its square on the screen
  }
  InsideBondsCount(0);
  InsideBondsUpdate(0);

  TestDib dib(880, 640);
  for (int half = 0; half < 2; ++half) {
    View v = ViewAt(880, 640, 0, half ? -40.0f : 0.0f);
    for (int i = 1; i <= ObjectBuffer.Count; ++i) DrawObject(dib.Dc, i, &v, half ? DrawPrint : DrawNormal);
  }
  EXPECT_GT(dib.CountNot(RGB(255, 255, 255)), 5000);
  EXPECT_TRUE(dib.SaveBmp(ArtefactPath("chemistry_sample.bmp")));
}

}  // namespace
