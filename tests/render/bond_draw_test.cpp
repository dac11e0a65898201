// Tests of the bond renderer: every bond type on the screen and in print, label shortening of the
// ends, the inner line of asymmetric double and aromatic bonds, and bounded stepping.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "model/atom_bond_index.h"
#include "render/bond_draw.h"
#include "render/labels.h"
#include "tests/render/chemistry_fixture.h"

namespace {

class BondDrawTest : public ChemistryTest {
 protected:
  // A horizontal bond of the type from (10, 15) to (50, 15) mm, atom 1 on the left.
  int HorizontalBond(int type, float length = 40) {
    int a = MolAtom(10, 15), b = MolAtom(10 + length, 15);
    return MolBond(a, b, type);
  }
};

// How a row parallel to the bond is covered along the middle 80 % of the bond.
enum Cover { Empty, Broken, Full };

Cover CoverOf(float share) { return share == 0 ? Empty : share > 0.97f ? Full : Broken; }

struct TypeCase {
  int Type;
  // Rows at these offsets (mm, + the side of the inner line: below for a left-to-right bond).
  std::vector<std::pair<float, Cover>> Rows;
};

TEST_F(BondDrawTest, EveryTypeOnTheScreen) {
  const TypeCase cases[] = {
      {BondSingle, {{0, Full}, {0.6f, Empty}, {-0.6f, Empty}}},
      {BondBroken, {{0, Broken}}},
      {BondDouble, {{0, Empty}, {0.6f, Full}, {-0.6f, Full}}},
      {BondAsymDouble, {{0, Full}, {1.2f, Full}, {-1.2f, Empty}, {0.6f, Empty}}},
      {BondTriple, {{0, Full}, {1.0f, Full}, {-1.0f, Full}, {0.5f, Empty}}},
      {BondThick, {{0, Full}, {0.5f, Full}, {-0.5f, Full}, {0.8f, Empty}}},
      {BondWedge, {{0, Full}, {0.5f, Broken}, {-0.5f, Broken}, {0.8f, Empty}}},
      {BondHashedWedge, {{0, Broken}, {0.5f, Broken}, {0.8f, Empty}}},
      {BondThickHashed, {{0, Broken}, {0.4f, Broken}, {0.8f, Empty}}},
      {BondZigzag, {{0, Broken}, {0.4f, Broken}, {-0.4f, Broken}, {0.7f, Empty}}},
      {BondWavy, {{0, Broken}, {0.4f, Broken}, {-0.4f, Broken}, {0.7f, Empty}}},
      {BondAromatic, {{0, Full}, {1.2f, Broken}, {-1.2f, Empty}}},
      {BondInvisible, {{0, Broken}, {0.5f, Empty}}},
      {BondDragAsymDouble, {{0, Empty}, {1.2f, Full}}},
      {BondDragAromatic, {{0, Empty}, {1.2f, Broken}}},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "bond type " << c.Type);
    ObjectBuffer.Count = 0;
    int bond = HorizontalBond(c.Type == BondDragAsymDouble ? BondAsymDouble
                              : c.Type == BondDragAromatic ? BondAromatic
                                                           : c.Type);
    RecWrite(bond).Bond.BondType = (uint8_t)c.Type;
    TestDib dib(480, 240);
    View v = ViewAt(480, 240);
    DrawObject(dib.Dc, bond, &v, DrawNormal);
    for (const auto& row : c.Rows)
      EXPECT_EQ(row.second, CoverOf(RowCover(dib, Px(15 + row.first), Px(14), Px(46))))
          << "row at " << row.first << " mm";
  }
}

// A bond whose ends are round is drawn with a pen of its full width: it covers about as much as
// the same bond with square ends, on paper, in metafiles and in the preview on the screen.
TEST_F(BondDrawTest, RoundEndedBondsOfEveryKindAreAsWideAsSquareEndedOnes) {
  const int types[] = {BondSingle, BondBroken,      BondDouble,      BondAsymDouble, BondTriple,
                       BondThick,  BondWedge,       BondHashedWedge, BondThickHashed, BondZigzag,
                       BondWavy,   BondAromatic};
  const struct {
    const char* Name;
    int Mode, Preview;
  } outputs[] = {{"print", DrawPrint, 0}, {"metafile", DrawMetafile, 0}, {"preview", DrawNormal, 1}};
  for (int type : types)
    for (const auto& out : outputs) {
      SCOPED_TRACE(testing::Message() << "bond type " << type << ", " << out.Name);
      ToolState.PreviewSwitch = (uint16_t)out.Preview;
      int ink[2];
      for (int round = 0; round < 2; ++round) {
        ObjectBuffer.Count = 0;
        const int bond = HorizontalBond(type);
        RecWrite(bond).WidthWord = WidthWordFromWidth(0.5f, round == 0);   // 4 pixels
        TestDib dib(480, 240);
        View v = ViewAt(480, 240);
        DrawObject(dib.Dc, bond, &v, out.Mode);
        ink[round] = dib.CountNot(RGB(255, 255, 255));
      }
      ASSERT_GT(ink[0], 0);
      EXPECT_GT(ink[1], ink[0] * 0.75) << ink[1] << " pixels against " << ink[0] << " with square ends";
      EXPECT_LT(ink[1], ink[0] * 1.4) << ink[1] << " pixels against " << ink[0] << " with square ends";
    }
  ToolState.PreviewSwitch = 0;
}

TEST_F(BondDrawTest, WedgeWidensFromAtomOneToAtomTwo) {
  int bond = HorizontalBond(BondWedge);
  TestDib dib(480, 240);
  View v = ViewAt(480, 240);
  DrawObject(dib.Dc, bond, &v, DrawPrint);
  auto height = [&](float x) {
    int n = 0;
    for (int y = 0; y < 240; ++y) n += dib.Pixel(Px(x), y) != RGB(255, 255, 255);
    return n;
  };
  EXPECT_LT(height(12), height(30));
  EXPECT_LT(height(30), height(48));
  EXPECT_NEAR(height(48), 1.2f * Ppm * 38 / 40, 2);
}

TEST_F(BondDrawTest, HatchStrokesAndZigzagPeaksFollowTheirSpacing) {
  // 5 mm bonds with Hatch and Wave length 1 mm: six strokes, five peaks (three on the side of n);
  // 0.4 mm still gets two peaks.
  struct Case {
    int Type;
    float Length;
    int Mode;
    int Strokes;        // runs along the bond line
    int PeaksNSide, PeaksOther;
  } cases[] = {
      {BondHashedWedge, 5, DrawNormal, 6, 0, 0},
      {BondThickHashed, 5, DrawNormal, 6, 0, 0},
      {BondZigzag, 5, DrawNormal, 0, 3, 2},
      {BondZigzag, 0.4f, DrawNormal, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.Type << " length " << c.Length);
    ObjectBuffer.Count = 0;
    int bond = HorizontalBond(c.Type, c.Length);
    TestDib dib(480, 240);
    View v = ViewAt(480, 240);
    DrawObject(dib.Dc, bond, &v, c.Mode);
    if (c.Strokes) {
      EXPECT_EQ(c.Strokes, Runs(dib, Px(15)));   // the first stroke is a dot
    } else {
      // The rows through the peaks, half the width of 1 mm to either side.
      EXPECT_EQ(c.PeaksNSide, Runs(dib, Px(15.5f)));
      EXPECT_EQ(c.PeaksOther, Runs(dib, Px(14.5f)));
    }
  }
}

TEST_F(BondDrawTest, PrintedHashedWedgeLeavesOutTheStrokeAtABranchingAtom) {
  for (bool branch : {false, true}) {
    ObjectBuffer.Count = 0;
    int bond = HorizontalBond(BondHashedWedge, 5);
    if (branch) MolBond(Rec(bond).Bond.Atom2, MolAtom(17, 20));
    TestDib dib(480, 240);
    View v = ViewAt(480, 240);
    DrawObject(dib.Dc, bond, &v, DrawPrint);
    // Strokes are 1 mm apart; the bond line crosses each once.
    EXPECT_EQ(branch ? 5 : 6, Runs(dib, Px(15))) << branch;
  }
}

TEST_F(BondDrawTest, WavyBondIsAZigzagInXorFeedbackOnly) {
  auto draw = [&](int type, int mode) {
    ObjectBuffer.Count = 0;
    int bond = HorizontalBond(type, 10);
    TestDib dib(480, 240);
    View v = ViewAt(480, 240);
    DrawObject(dib.Dc, bond, &v, mode);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 480; ++x) pixels.push_back(dib.Pixel(x, y) != RGB(255, 255, 255));
    return pixels;
  };
  EXPECT_EQ(draw(BondZigzag, DrawXor), draw(BondWavy, DrawXor));
  EXPECT_NE(draw(BondZigzag, DrawNormal), draw(BondWavy, DrawNormal));
}

TEST_F(BondDrawTest, InvisibleBondIsShownOnTheScreenOnly) {
  int bond = HorizontalBond(BondInvisible);
  for (int mode : {DrawPrint, DrawMetafile, DrawNormal}) {
    TestDib dib(480, 240);
    View v = ViewAt(480, 240);
    DrawObject(dib.Dc, bond, &v, mode);
    EXPECT_EQ(mode == DrawNormal, dib.CountNot(RGB(255, 255, 255)) > 0) << mode;
  }
}

TEST_F(BondDrawTest, ZeroHatchOrWaveLengthStillEnds) {
  // Spacings from a damaged settings file: every type that steps along the bond draws a bounded
  // number of steps.
  for (float spacing : {0.0f, -1.0f, NAN, 1e-30f}) {
    for (int type : {BondHashedWedge, BondThickHashed, BondZigzag, BondWavy}) {
      ObjectBuffer.Count = 0;
      int bond = HorizontalBond(type);
      RecWrite(bond).Bond.BondWidth2 = spacing;
      TestDib dib(480, 240);
      View v = ViewAt(480, 240);
      DrawObject(dib.Dc, bond, &v, DrawNormal);
      EXPECT_GT(dib.CountNot(RGB(255, 255, 255)), 0) << type << " " << spacing;
    }
    EXPECT_EQ(800, BondStepCount(40, spacing, 1));
  }
  EXPECT_EQ(BondStepsMax, BondStepCount(1e9f, 1.0f, 1));
  EXPECT_EQ(2, BondStepCount(0.4f, 1.0f, 2));
}

// Label shortening ------------------------------------------------------------------------------

TEST_F(BondDrawTest, EndsAtUnlabelledAtomsAreTheAtomCentres) {
  int bond = HorizontalBond(BondSingle);
  BondBody& b = RecWrite(bond).Bond;
  for (uint16_t recompute : {0, 1}) {
    b.StartX = b.EndY = 3;
    b.Recompute = recompute;
    PointMm s, e;
    ASSERT_TRUE(BondEndsUpdate(nullptr, &CanvasView, bond, 0, 1, &s, &e));
    EXPECT_EQ(0, b.StartX);
    EXPECT_EQ(0, b.EndY);
    EXPECT_FLOAT_EQ(10, s.X);
    EXPECT_FLOAT_EQ(50, e.X);
  }
}

TEST_F(BondDrawTest, BondLeavesTheLabelBoxAndSlidesAlongIt) {
  int n = MolAtom(20, 20, "NH_2"), c = MolAtom(40, 20);
  int bond = MolBond(n, c);
  TestDib dib(480, 320);
  View v = ViewAt(480, 320);
  float box[4];
  MeasureLabel(dib.Dc, &v, n, box, 1, 0);
  const float* m = Rec(n).Matrix;
  DrawObject(dib.Dc, bond, &v, DrawNormal);
  const BondBody& b = Rec(bond).Bond;
  EXPECT_NEAR(box[2] * m[0], b.StartX, 1e-4f) << "to the right it leaves through the right edge";
  EXPECT_NEAR(0, b.StartY, 1e-4f);
  EXPECT_EQ(0, b.Recompute);
  EXPECT_EQ(n, LabelBoxCache.Atom);

  // Moved without a recompute mark, the stored offset stays; with it, the start slides to the
  // lower edge.
  RecWrite(c).Atom.OriginX = 20;
  RecWrite(c).Atom.OriginY = 40;
  DrawObject(dib.Dc, bond, &v, DrawNormal);
  EXPECT_NEAR(box[2] * m[0], b.StartX, 1e-4f);
  RecWrite(bond).Bond.Recompute = 1;
  DrawObject(dib.Dc, bond, &v, DrawNormal);
  EXPECT_NEAR(0, b.StartX, 1e-4f);
  EXPECT_NEAR(box[3] * m[3], b.StartY, 1e-4f);
}

TEST_F(BondDrawTest, CachedLabelBoxIsUsedForTheSameAtom) {
  int n = MolAtom(20, 20, "O^-"), c = MolAtom(40, 20);
  int bond = MolBond(n, c);
  LabelBoxCache.Atom = (uint16_t)n;
  const float fake[4] = {-2, -1, 2, 1};
  memcpy(LabelBoxCache.Box, fake, sizeof fake);
  PointMm s, e;
  ASSERT_TRUE(BondEndsUpdate(nullptr, &CanvasView, bond, 0, 1, &s, &e));
  EXPECT_NEAR(2 * Rec(n).Matrix[0], Rec(bond).Bond.StartX, 1e-5f);
}

TEST_F(BondDrawTest, OverlappingLabelsDrawNoBond) {
  // One above the other, closer than their boxes: the shortened start lies below the end.
  int top = MolAtom(20, 20, "CH_3"), bottom = MolAtom(20, 20.5f, "CH_3");
  int bond = MolBond(top, bottom);
  TestDib dib(480, 320);
  View v = ViewAt(480, 320);
  DrawObject(dib.Dc, bond, &v, DrawNormal);
  EXPECT_EQ(0, dib.CountNot(RGB(255, 255, 255)));
  EXPECT_EQ(1, Rec(bond).Bond.Recompute) << "kept for the next drawing";
}

TEST_F(BondDrawTest, FeedbackDrawingRecomputesAgainAtTheNextNormalDrawing) {
  int n = MolAtom(20, 20, "CH_3"), c = MolAtom(40, 20);
  int bond = MolBond(n, c, BondAromatic);
  TestDib dib(480, 320);
  View v = ViewAt(480, 320);
  DrawObject(dib.Dc, bond, &v, DrawNormal);
  ASSERT_EQ(0, Rec(bond).Bond.Recompute);
  for (int mode : {DrawXor, DrawErase, DrawNormalTransform, DrawMoving}) {
    DrawObject(dib.Dc, bond, &v, mode);
    EXPECT_EQ(1, Rec(bond).Bond.Recompute) << mode;
    DrawObject(dib.Dc, bond, &v, DrawNormal);
    EXPECT_EQ(0, Rec(bond).Bond.Recompute) << mode;
  }
}

// Inner line -------------------------------------------------------------------------------------

TEST_F(BondDrawTest, InnerLineEndsOnTheBisectorOfItsNeighbours) {
  // A 10 mm bond along x from (20, 20); one neighbour at atom 1 at the given page angle (degrees,
  // y downward, so positive turns towards the inner side). Shortening = 1.2 / tan(alpha / 2).
  struct Case {
    float NeighbourDeg;
    float Shortening;   // mm at atom 1; atom 2 has no neighbour and keeps 1.2 x tan 30
  } cases[] = {
      {120, 1.2f * 0.57735f},   // regular hexagon
      {60, 1.2f / std::tan(0.5235988f)},
      {179.9f, 0.0f},           // straight ahead: runs to the end
      {-120, 1.2f * 0.57735f},  // only on the outer side: the default
  };
  for (bool held : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.NeighbourDeg << (held ? " with the index" : ""));
      ObjectBuffer.Count = 0;
      int a = MolAtom(20, 20), b = MolAtom(30, 20);
      // The neighbour lies along the direction from atom 1 turned by the angle: it sits where
      // the bond from atom 1 would bend to, as in a ring.
      float r = c.NeighbourDeg * 3.1415927f / 180;
      int x = MolAtom(20 + 10 * std::cos(r), 20 + 10 * std::sin(r));
      int bond = MolBond(a, b, BondAsymDouble);
      MolBond(a, x);
      if (held) AtomBondIndexHold();
      SegmentMm line;
      ASSERT_TRUE(BondInnerLine(bond, {20, 20}, {30, 20}, &line));
      if (held) AtomBondIndexRelease();
      EXPECT_NEAR(20 + c.Shortening, line.X1, 0.01f);
      EXPECT_NEAR(30 - 1.2f * 0.57735f, line.X2, 0.01f);
      EXPECT_NEAR(21.2f, line.Y1, 1e-4f);
      EXPECT_NEAR(21.2f, line.Y2, 1e-4f);
    }
  }
}

TEST_F(BondDrawTest, InnerLineTooShortForItsBondIsLeftOut) {
  int a = MolAtom(20, 20), b = MolAtom(21, 20);
  int bond = MolBond(a, b, BondAsymDouble);
  SegmentMm line;
  EXPECT_FALSE(BondInnerLine(bond, {20, 20}, {21, 20}, &line));   // t1 + t2 = 1.39
  TestDib dib(480, 320);
  View v = ViewAt(480, 320);
  DrawObject(dib.Dc, bond, &v, DrawNormal);
  EXPECT_GT(RowCover(dib, Px(20), Px(20), Px(21)), 0.9f) << "the bond line is still drawn";
  EXPECT_EQ(0, Runs(dib, Px(21.2f)));
}

TEST_F(BondDrawTest, InnerLineKeepsAFifthOfTheBond) {
  // Neighbours at 30 degrees on the inner side at both ends shorten each end by 0.45 of the bond;
  // the later end is cut back to 0.8 minus the other's share.
  int a = MolAtom(20, 20), b = MolAtom(30, 20);
  int bond = MolBond(a, b, BondAsymDouble);
  MolBond(a, MolAtom(20 + 5 * std::cos(0.5236f), 20 + 5 * std::sin(0.5236f)));
  MolBond(b, MolAtom(30 - 5 * std::cos(0.5236f), 20 + 5 * std::sin(0.5236f)));
  SegmentMm line;
  ASSERT_TRUE(BondInnerLine(bond, {20, 20}, {30, 20}, &line));
  EXPECT_NEAR(2.0f, line.X2 - line.X1, 0.01f);
}

}  // namespace
