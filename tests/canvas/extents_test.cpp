// Drawing extents by object type, widths, mitres, shifts and filters, and the view's hook.
#include <gtest/gtest.h>
#include <cmath>
#include "canvas/extents.h"
#include "model/parameter_sets.h"
#include "render/object_renderer.h"
#include "render/screen_colors.h"
#include "render/view.h"
#include "tests/canvas/canvas_fixture.h"
#include "tests/support/molecule_builder.h"

namespace {

// Checks the box that ExtentsCompute leaves in the global DrawingExtents, ordered as least x and
// y, greatest x and y, then least and greatest z. Each test adds a few records, computes with or
// without a print set and compares with figures worked out by hand. These contain a margin of 1 mm
// on each side in x and y but none in z. The member print is a copy of the global print set with
// factor 1 and no effects, which a test alters to bring in line widths, shadow or highlight.
class ExtentsTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    print = PrintParameters;
    print.Faktor = 1;
    print.ScaleLineWidths = 0;
    print.Shadow = print.Highlight = 0;
    PrintParameters.Faktor = 1;
    PrintParameters.ScaleLineWidths = 0;
  }
  void Expect(float x0, float y0, float x1, float y1, float z0 = 0, float z1 = 0, const char* what = "") {
    const float want[6] = {x0, y0, x1, y1, z0, z1};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(want[k], DrawingExtents[k], 0.001f) << what << " value " << k;
  }
  int Frame(float w, float h, float width, bool square) {
    const int f = Add(ObjFrame, 0, 0);
    RecWrite(f).Frame.FrameWidth = w;
    RecWrite(f).Frame.FrameHeight = h;
    RecWrite(f).WidthWord = WidthWordFromWidth(width, square);
    return f;
  }
  PrintParameterSet print;
};

TEST_F(ExtentsTest, EmptyDrawingsAndSinglePoints) {
  ExtentsCompute(0, 0, 1, nullptr, 0);
  Expect(0, 0, 0.000001f, 0.000001f);
  Add(ObjAnchor, 10, 20);
  ExtentsCompute(0, 0, 1, &print, 0);
  Expect(9, 19, 11, 21);
  // A first argument of 1 takes selected objects only. With none, the least values stay above the
  // greatest, which is how an empty result can be told from a real box.
  ExtentsCompute(1, 0, 1, nullptr, 0);
  Expect(99998, 99998, -99998, -99998, 0, 0, "nothing selected: an empty result");
  const int arrow = Add(ObjArrow, 50, 50);
  RecWrite(arrow).Arrow.HeadLength = 3;
  RecWrite(arrow).Arrow.HeadWidth = 3;
  ExtentsCompute(0, 0, 1, nullptr, 0);
  Expect(9, 19, 11, 21, 0, 0, "an arrow of length 0 adds nothing");
}

// The line runs from x 10 to 30. Without a print set only the margin counts: 10 - 1 = 9. With one,
// half the width of 2 mm is added: 10 - 1 - 1 = 8. With absolute widths and factor 2 the half
// width doubles: 10 - 1 - 2 = 7.
TEST_F(ExtentsTest, LineWidthsCountWithAPrintSetOnly) {
  AddLine(10, 20, 20, 2.0f);
  ExtentsCompute(0, 0, 1, nullptr, 0);
  Expect(9, 19, 31, 21);
  ExtentsCompute(0, 0, 1, &print, 0);
  Expect(8, 18, 32, 22);
  print.ScaleLineWidths = 1;
  print.Faktor = 2;
  ExtentsCompute(0, 0, 1, &print, 0);
  Expect(7, 17, 33, 23, 0, 0, "absolute widths grow with the factor");
}

TEST_F(ExtentsTest, SquareCornersAreMitred) {
  Frame(10, 10, 2.0f, false);
  ExtentsCompute(0, 0, 1, &print, 0);
  Expect(-2, -2, 12, 12, 0, 0, "round ends");
  // Empties the drawing, as the box would otherwise still cover the frame before.
  ObjectBuffer.Count = 0;
  Frame(10, 10, 2.0f, true);
  ExtentsCompute(0, 0, 1, &print, 0);
  Expect(-2.5f, -2.5f, 12.5f, 12.5f, 0, 0, "square ends");
  ExtentsCompute(0, 0, 1, nullptr, 0);
  Expect(-1, -1, 11, 11, 0, 0, "no print set: no widths, no mitres");
}

TEST_F(ExtentsTest, ArrowTipsAreMitredOrCutOff) {
  // A blunt head (half angle 45 degrees) mitres within 4 half widths; a slim one is cut off.
  struct Case {
    float head_width, head_length;
    float tip_reach;   // how far beyond the tip the box may end, at most
  } cases[] = {{8, 4, 1 * 1.4143f + 0.5f}, {1, 8, 4 * 0.5f + 0.5f}};
  // The line is 1 mm wide, so its half width is 0.5. The slim head has a half angle of atan(0.5 /
  // 8), about 3.6 degrees; its full mitre would reach about 8 mm, or 16 half widths, and so
  // exceeds the limit of 4.
  for (const Case& c : cases) {
    ObjectBuffer.Count = 0;
    const int a = Add(ObjArrow, 0, 50);
    RecWrite(a).Arrow.Length = 20;
    RecWrite(a).Arrow.HeadStyle = 0;
    RecWrite(a).Arrow.HeadWidth = c.head_width;
    RecWrite(a).Arrow.HeadLength = c.head_length;
    RecWrite(a).WidthWord = WidthWordFromWidth(1.0f, true);
    ExtentsCompute(0, 0, 1, &print, 0);
    // Taking off the margin of 1 leaves the reach of the ink. The tip is at x 20, so more than
    // 20.5 means more than half a line width beyond it.
    EXPECT_GT(DrawingExtents[2] - 1, 20.5f);
    EXPECT_LE(DrawingExtents[2] - 1, 20 + c.tip_reach + 0.001f) << c.head_width;
  }
}

TEST_F(ExtentsTest, CirclesLabelsAndTheZRange) {
  const int circle = Add(ObjCircle, 50, 50);
  RecWrite(circle).Circle.Radius = 10;
  RecWrite(circle).Circle.Step = 3;
  ExtentsCompute(0, 0, 1, nullptr, 0);
  Expect(39, 39, 61, 61, 0, 0, "24 steps reach the four axis points");
  RecWrite(circle).Circle.Step = 1;
  ExtentsCompute(0, 0, 1, nullptr, 0);
  // The circle is the only record, so leaving it out gives the inverted box of an empty result.
  EXPECT_GT(DrawingExtents[0], DrawingExtents[2]) << "a circle still being built adds nothing";
  MolAtom(20, 20, "", 5.0f);
  MolAtom(30, 20, "", -3.0f);
  ExtentsCompute(0, 0, 1, nullptr, 0);
  EXPECT_FLOAT_EQ(-3, DrawingExtents[4]);
  EXPECT_FLOAT_EQ(5, DrawingExtents[5]);
  const int text = MolRecordAdd(ObjText);
  RecWrite(text).Text.OriginX = 100;
  RecWrite(text).Text.OriginY = 80;
  // Has to be read before the text is appended, since the label starts where the used part of the
  // buffer ends at this moment.
  RecWrite(text).Text.LabelOffset = TextBuffer.Used;
  TextBufAppend("Text", 0);
  // The third argument switches the label allowance: 0 leaves it out here, and 1 below must give a
  // greater y.
  ExtentsCompute(0, 0, 0, nullptr, 0);
  const float plain = DrawingExtents[3];
  ExtentsCompute(0, 0, 1, nullptr, 0);
  EXPECT_GT(DrawingExtents[2], 101);
  EXPECT_GT(DrawingExtents[3], plain) << "the label allowance adds below";
}

// The anchor alone gives 9, 19, 11, 21. A shift of -2 moves only the least sides, 9 - 2 = 7, and
// the highlight goes the opposite way by 0.6 of the shift, 11 + 1.2 = 12.2. With +2 the sides
// change roles: 9 - 1.2 = 7.8 and 11 + 2 = 13.
TEST_F(ExtentsTest, ShadowAndHighlightWidenTheSidesTheyMoveTo) {
  Add(ObjAnchor, 10, 20);
  print.Shadow = 1;
  print.ShadowShift = -2;
  ExtentsCompute(0, 0, 1, &print, 0);
  Expect(7, 17, 11, 21);
  print.Highlight = 1;
  ExtentsCompute(0, 0, 1, &print, 0);
  Expect(7, 17, 12.2f, 22.2f);
  print.ShadowShift = 2;
  ExtentsCompute(0, 0, 1, &print, 0);
  Expect(7.8f, 17.8f, 13, 23);
}

// BondWidth1 of 2 widens the double bond by 1 mm on both sides, so y runs from 10 - 1 - 1 = 8 to
// 12. The zigzag bond reaches out to the greater y only, 9 to 12, and gives a finite box even with
// BondWidth2 at 0.
TEST_F(ExtentsTest, BondsByKindAndWaveLengthZero) {
  const int a = MolAtom(10, 10), b = MolAtom(30, 10);
  const int bond = MolBond(a, b, BondDouble);
  RecWrite(bond).Bond.BondWidth1 = 2;
  ExtentsCompute(0, 0, 1, nullptr, 0);
  Expect(9, 8, 31, 12);
  RecWrite(bond).Bond.BondType = BondZigzag;
  RecWrite(bond).Bond.BondWidth2 = 0;
  ExtentsCompute(0, 0, 1, nullptr, 0);
  Expect(9, 9, 31, 12);
}

TEST_F(ExtentsTest, TheViewAndDepthCueingReadTheseExtents) {
  // Compares addresses: the View reads this very array, so a new computation reaches it without
  // copying.
  EXPECT_EQ(DrawingExtents, ViewServiceLinks.Extents);
  ASSERT_TRUE(ViewServiceLinks.ExtentsCompute);
  const int near_atom = MolAtom(10, 10, "", 10.0f), far_atom = MolAtom(20, 10, "", 0.0f);
  ViewServiceLinks.ExtentsCompute();
  EXPECT_FLOAT_EQ(0, DrawingExtents[4]);
  EXPECT_FLOAT_EQ(10, DrawingExtents[5]);
  // With a single shade the first and last index would both be 0, and the checks below could not
  // tell near from far.
  ASSERT_GT(RealizedColors.GraphicsShades.Count, 1);
  // The extents must be computed before this, as they give the z range: the atom at z 10 gets the
  // first shade and the one at z 0 the last.
  EXPECT_EQ(0, DepthCueIndex(near_atom, 2));
  EXPECT_EQ(RealizedColors.GraphicsShades.Count - 1, DepthCueIndex(far_atom, 2));
}

}  // namespace
