// The object and bond touch tests, case by case: graphic types and arrow head styles, labels,
// circles, curves, and every bond kind with its label-clipped ends and inner line.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include "canvas/object_touch.h"
#include "model/parameter_sets.h"
#include "render/bond_draw.h"
#include "model/label_box_cache.h"
#include "render/labels.h"
#include "render/view.h"
#include "tests/canvas/canvas_fixture.h"
#include "tests/support/molecule_builder.h"

namespace {

// Puts objects of known size on the canvas and asks TestElement whether a small square touches
// them, so each expectation is a point in millimetres with a half size. The helpers append a
// record, fill in its geometry and return its index, which At passes on together with the shared
// CanvasView. For bonds the touch test also writes: it stores the clipped end offsets in the
// record and leaves a label box in LabelBoxCache. Tests of those values therefore call At first
// and read the record or the cache afterwards.
class TouchTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    ColorParameters.X_Calibration = ColorParameters.Y_Calibration = 4.0f;
    ViewSetup(nullptr, &CanvasView, ViewReset);
    ViewSetup(nullptr, &CanvasView, ViewRecompute);
  }
  // 1 when the object touches the square of half size r about (x, y).
  int At(int index, float x, float y, float r = 0.2f) {
    const float rect[4] = {x - r, y - r, x + r, y + r};
    return TestElement((uint16_t)index, &CanvasView, rect, 0);
  }
  // The defaults give the arrow whose corner points the style table works with: the head's base is
  // at 10 + 20 - 4 = 26 and its corners lie 3 / 2 = 1.5 to either side. All five fields are
  // written on every call, so a case depends on its style alone.
  int Arrow(int style, float length = 20, float head_length = 4, float head_width = 3, float shaft = 1) {
    int i = Add(ObjArrow, 10, 10);
    ObjectRecord& r = RecWrite(i);
    r.Arrow.Length = length;
    r.Arrow.HeadStyle = (uint8_t)style;
    r.Arrow.HeadLength = head_length;
    r.Arrow.HeadWidth = head_width;
    r.Arrow.ShaftWidth = shaft;
    return i;
  }
  int Label(uint8_t type, float x, float y, const char* text) {
    int i = type == ObjAtom ? MolAtom(x, y, text) : MolRecordAdd(ObjText);
    if (type == ObjText) {
      RecWrite(i).Text.OriginX = x;
      RecWrite(i).Text.OriginY = y;
      // Used is the place where the next text will land, so it has to be stored before the append
      // moves it on.
      RecWrite(i).Text.LabelOffset = TextBuffer.Used;
      TextBufAppend(text, 0);
    }
    return i;
  }
};

TEST_F(TouchTest, GraphicObjectsTouchThroughTheirOutlineOnly) {
  // The line runs from x = 10 to 30 at y = 10. The square about (20, 11) starts at y = 10.8 and
  // misses it.
  const int line = AddLine(10, 10, 20);
  EXPECT_EQ(1, At(line, 20, 10));
  EXPECT_EQ(0, At(line, 20, 11));
  const int frame = Add(ObjFrame, 10, 10);
  RecWrite(frame).Frame.FrameWidth = 20;
  RecWrite(frame).Frame.FrameHeight = 10;
  EXPECT_EQ(1, At(frame, 10, 15));
  EXPECT_EQ(1, At(frame, 30, 20));
  // This square spans 18 to 22 by 13 to 17, clear of the sides at x = 10 and 30 and at y = 10 and
  // 20. A hit would mean that the frame's area counts.
  EXPECT_EQ(0, At(frame, 20, 15, 2)) << "a rectangle inside the frame";
  const int anchor = Add(ObjAnchor, 40, 40);
  EXPECT_EQ(1, At(anchor, 40.1f, 40));
  EXPECT_EQ(0, At(anchor, 41, 40));
  // The same point touched the line above, so only the deletion mark can turn the answer to 0.
  RecWrite(line).DeletionGeneration = 1;
  EXPECT_EQ(0, At(line, 20, 10)) << "deleted";
  // Records count from 1; index 0 stands for no object and must answer 0.
  EXPECT_EQ(0, At(0, 0, 0));
  // A marker is not touched even by a square of half size 5 centred on it.
  const int marker = Add(ObjMarker, 50, 50);
  EXPECT_EQ(0, At(marker, 50, 50, 5));
}

TEST_F(TouchTest, ArrowHeadsByStyle) {
  // Arrow from (10, 10), length 20, head length 4, width 3, shaft 1: A = (26, 11.5), tip (30, 10),
  // B = (26, 8.5) in the world.
  struct Case {
    int style;
    float x, y;
    // The expected answer of At for a square of half size 0.1, small enough to tell a head's side
    // from its inside. For example (28, 10.75) is the middle of A-T, while (27.5, 10.5) lies
    // between that side and the axis.
    int touches;
    const char* what;
  } cases[] = {
      {0, 28, 10.75f, 1, "upper side A-T"},
      {0, 28, 9.25f, 1, "lower side T-B"},
      {3, 28, 10.75f, 0, "style 3 has only T-B"},
      {3, 28, 9.25f, 1, "style 3 T-B"},
      {6, 28, 9.25f, 0, "style 6 has only A-T"},
      {1, 27.5f, 10.5f, 0, "inside the closed head"},
      {1, 26, 10, 1, "the base of the closed head"},
      {2, 27.5f, 10.5f, 0, "inside the indented head"},
      {14, 26, 11, 1, "style 14 base A-B"},
      {0, 26, 11, 0, "style 0 has no base"},
      {9, 10, 10.5f, 1, "style 9 upper shaft line"},
      {9, 10, 10, 0, "style 9 between its two shaft lines"},
      {12, 10, 10, 1, "style 12 tail"},
      {13, 20, 10, 0, "inside the closed block shaft"},
      {13, 20, 10.5f, 1, "the block shaft's side"},
  };
  for (const Case& c : cases) {
    ObjectBuffer.Count = 0;
    const int a = Arrow(c.style);
    EXPECT_EQ(c.touches, At(a, c.x, c.y, 0.1f)) << c.what;
  }
  // Without a length the arrow has no direction to draw, so even a square of half size 3 around
  // its origin finds nothing.
  ObjectBuffer.Count = 0;
  const int none = Arrow(0, 0);
  EXPECT_EQ(0, At(none, 10, 10, 3)) << "an arrow of length 0 touches nothing";
}

TEST_F(TouchTest, OneBarbHeadsMoveTheirTipByHalfTheLineWidth) {
  const int left = Arrow(4);
  RecWrite(left).WidthWord = WidthWordFromWidth(2.0f, false);   // the tip moves 1 mm sideways
  EXPECT_EQ(1, At(left, 30, 11, 0.1f));
  EXPECT_EQ(0, At(left, 30, 9, 0.1f));
  ObjectBuffer.Count = 0;
  const int right = Arrow(7);
  RecWrite(right).WidthWord = WidthWordFromWidth(2.0f, false);
  EXPECT_EQ(1, At(right, 30, 9, 0.1f));
  EXPECT_EQ(0, At(right, 30, 11, 0.1f));
}

TEST_F(TouchTest, LabelsTouchByReferencePointCentreAndSides) {
  const int text = Label(ObjText, 50, 50, "Beispieltext");
  float box[4];
  MeasureLabel(Feedback->Dc, &CanvasView, text, box, 0, 1);
  // The box must be clearly larger than the 0.2 mm square below, or the probe at the centre could
  // touch a side and prove nothing.
  ASSERT_GT(box[2] - box[0], 1.0f);
  const float* m = Rec(text).Matrix;
  // The box is measured relative to the label's origin; the matrix's diagonal scales it, and
  // adding the origin gives the place in the drawing.
  const float cx = 50 + m[0] * (box[0] + box[2]) / 2, cy = 50 + m[3] * (box[1] + box[3]) / 2;
  EXPECT_EQ(1, At(text, 50, 50));
  EXPECT_EQ(1, At(text, cx, cy, 0.1f)) << "a small rectangle inside the box, through its centre";
  EXPECT_EQ(1, At(text, 50 + m[0] * box[2], cy, 0.1f)) << "on the right side";
  EXPECT_EQ(0, At(text, 50 + m[0] * box[2] + 1, cy, 0.1f));
  const int plain = Label(ObjAtom, 80, 50, "");
  EXPECT_EQ(1, At(plain, 80, 50, 0.1f));
  EXPECT_EQ(0, At(plain, 80.3f, 50, 0.1f)) << "an empty label has only its position";
}

TEST_F(TouchTest, CirclesArcsAndCurves) {
  const int circle = Add(ObjCircle, 50, 50);
  RecWrite(circle).Circle.Radius = 10;
  EXPECT_EQ(1, At(circle, 60, 50));
  EXPECT_EQ(1, At(circle, 50, 50)) << "the centre";
  EXPECT_EQ(0, At(circle, 55, 50)) << "inside";
  // The 60 points stand 6 degrees (0.105 rad) apart, so 0.1 rad falls between the first two. A
  // chord there runs at most 10 x (1 - cos 3°) = 0.014 mm inside the true circle, well within the
  // square's 0.1.
  EXPECT_EQ(1, At(circle, 50 + 10 * std::cos(0.1f), 50 + 10 * std::sin(0.1f), 0.1f)) << "between two of the 60 points";
  const int arc = Add(ObjCircle, 50, 50);   // from 0 to 90 degrees
  RecWrite(arc).Circle.Radius = 10;
  RecWrite(arc).Circle.StartAngle = (int16_t)AngleToUnits(1.5707963f);
  RecWrite(arc).Circle.EndAngle = 0;
  EXPECT_EQ(1, At(arc, 50 + 7.07f, 50 + 7.07f, 0.2f));
  EXPECT_EQ(0, At(arc, 50 - 7.07f, 50 - 7.07f, 0.2f)) << "the missing three quarters";
  const int curve = Add(ObjBezier, 0, 0);
  ObjectRecord& b = RecWrite(curve);
  // The first two entries are the ends and the last two the control points. At the curve's middle
  // x = (100 + 3 x 80 + 3 x 100 + 80) / 8 = 90 and y = (20 + 0 + 0 + 20) / 8 = 5, the point probed
  // below.
  const float px[4] = {100, 80, 80, 100}, py[4] = {20, 20, 0, 0};   // ends (100, 20) and (80, 20)
  memcpy(b.Bezier.PointX, px, sizeof px);
  memcpy(b.Bezier.PointY, py, sizeof py);
  EXPECT_EQ(0, At(curve, 90, 20, 0.5f)) << "the chord between the ends";
  EXPECT_EQ(1, At(curve, 90, 5, 0.3f)) << "the curve's middle";
  EXPECT_EQ(0, At(curve, 100, 0, 0.3f)) << "a control point";
}

// The quarter arc is 10 x 1.57 = 15.7 mm long, so a head of 3 mm fits and one of 30 mm does not.
// The probe at (60.8, 51.6) is the middle of the outer barb and about 0.9 mm outside the arc, so
// the arc itself cannot answer for the head.
TEST_F(TouchTest, ArcArrowHeadsCountOnlyWhenTheArcIsLongerThanTheHead) {
  const int arrow = Add(ObjArcArrow, 50, 50);
  ObjectRecord& r = RecWrite(arrow);
  r.ArcArrow.Radius = 10;
  r.ArcArrow.StartAngle = (int16_t)AngleToUnits(1.5707963f);
  r.ArcArrow.EndAngle = 0;
  r.ArcArrow.HeadType = 0;
  r.ArcArrow.HeadLength = 3;
  r.ArcArrow.HeadWidth = 4;
  // The tip at angle 0, (60, 50), the arc going on towards (50, 60): the outer barb runs from the
  // tip to about (61.5, 53.2).
  EXPECT_EQ(1, At(arrow, 60.8f, 51.6f, 0.2f));
  EXPECT_EQ(0, At(arrow, 63, 45, 0.4f));
  r.ArcArrow.HeadLength = 30;   // longer than the arc: no base point, no head
  EXPECT_EQ(0, At(arrow, 60.8f, 51.6f, 0.2f));
}

class BondTouchTest : public TouchTest {
 protected:
  int Bond(int type, float x1, float y1, float x2, float y2, const char* l1 = "", const char* l2 = "") {
    const int a = MolAtom(x1, y1, l1), b = MolAtom(x2, y2, l2);
    return MolBond(a, b, type);
  }
};

TEST_F(BondTouchTest, PlainBondsTouchBetweenTheirAtomsAndLeaveZeroOffsets) {
  const int bond = Bond(BondSingle, 10, 10, 30, 10);
  // A stale offset: the touch test recomputes the ends, and since neither atom has a label it must
  // put 0 back into the record.
  RecWrite(bond).Bond.StartX = 3;
  EXPECT_EQ(1, At(bond, 20, 10));
  EXPECT_EQ(0.0f, Rec(bond).Bond.StartX);
  EXPECT_EQ(0, At(bond, 20, 11));
  const int dbl = Bond(BondDouble, 10, 40, 30, 40);
  const float w = Rec(dbl).Bond.BondWidth1;
  // The two lines lie w / 2 to either side of the axis. A square of half size w / 4 on the axis
  // stays between them, and meets the middle line of a triple bond.
  ASSERT_GT(w, 0.2f);
  EXPECT_EQ(0, At(dbl, 20, 40, w / 4)) << "between the two lines";
  EXPECT_EQ(1, At(dbl, 20, 40 + w / 2, 0.05f));
  const int triple = Bond(BondTriple, 10, 60, 30, 60);
  EXPECT_EQ(1, At(triple, 20, 60, w / 4));
}

TEST_F(BondTouchTest, LabelClippedEndsAreWrittenBackThroughTheSharedCache) {
  const int bond = Bond(BondSingle, 20, 20, 50, 20, "OH");
  // The square ends at x = 20.5, which is why StartX must come out above 0.5. This call also
  // writes StartX, so it has to come before the read.
  EXPECT_EQ(0, At(bond, 20.3f, 20, 0.2f)) << "the bond starts where it leaves the label";
  const float sx = Rec(bond).Bond.StartX;
  EXPECT_GT(sx, 0.5f);
  EXPECT_EQ(Rec(bond).Bond.Atom1, LabelBoxCache.Atom) << "the box stays cached for the renderer";
  EXPECT_EQ(1, At(bond, 20 + sx + 0.5f, 20, 0.2f));
  // Two labels so close that the clipped ends cross: a rectangle around both atoms touches.
  const int crossed = Bond(BondSingle, 60, 60, 61, 60, "OH", "NH");
  EXPECT_EQ(1, At(crossed, 60.5f, 60, 1.0f));
}

TEST_F(BondTouchTest, HashesAndZigzagsCountLikeTheRenderer) {
  const int wedge = Bond(BondHashedWedge, 10, 10, 20, 10);
  RecWrite(wedge).Bond.BondWidth1 = 2;
  RecWrite(wedge).Bond.BondWidth2 = 1;   // n = 11, hash lines at every 10/11 mm
  EXPECT_EQ(1, At(wedge, 10, 10, 0.01f)) << "the first hash is a point at the start";
  // Hash 5 stands at x = 10 + 50 / 11 = 14.55 and hash 6 at 15.45. The next probe, at x = 15,
  // falls midway between them.
  EXPECT_EQ(1, At(wedge, 10 + 10.0f * 5 / 11, 10.3f, 0.01f));
  EXPECT_EQ(0, At(wedge, 10 + 10.0f * 5.5f / 11, 10.3f, 0.01f)) << "between two hashes";
  for (int type : {BondHashedWedge, BondThickHashed, BondZigzag, BondWavy}) {
    const int b = Bond(type, 10, 30, 40, 30);
    RecWrite(b).Bond.BondWidth2 = 0;   // as a settings file can hold it: the count still ends
    EXPECT_EQ(1, At(b, 25, 30, 0.5f)) << type;
  }
  const int zigzag = Bond(BondZigzag, 10, 50, 12, 50);
  // The peaks stand at a quarter and three quarters of the 2 mm, BondWidth1 / 2 = 0.5 to either
  // side of the axis: (10.5, 50.5) and (11.5, 49.5).
  RecWrite(zigzag).Bond.BondWidth1 = 1;
  RecWrite(zigzag).Bond.BondWidth2 = 5;   // shorter than one wave: still 2 peaks
  EXPECT_EQ(1, At(zigzag, 10.5f, 50.5f, 0.05f));
  EXPECT_EQ(1, At(zigzag, 11.5f, 49.5f, 0.05f));
}

TEST_F(BondTouchTest, InnerLinesAreShortenedAtTheirNeighbours) {
  const int bond = Bond(BondAsymDouble, 10, 10, 30, 10);
  const float w = Rec(bond).Bond.BondWidth1;
  PointMm s = {10, 10}, e = {30, 10};
  SegmentMm inner;
  ASSERT_EQ(1, BondInnerLine(bond, s, e, &inner));
  // The signed offset of the inner line. Its size must be the bond width, but the side is taken
  // from the result and reused by the probes below.
  const float side = inner.Y1 - 10;
  EXPECT_NEAR(w, std::fabs(side), 1e-4f);
  EXPECT_EQ(1, At(bond, 20, 10 + side, w / 4)) << "the inner line's middle";
  EXPECT_EQ(0, At(bond, 10.05f, 10 + side, 0.02f)) << "cut short at the end";
  const int aromatic = Bond(BondSingle, 10, 40, 30, 40);
  // The type is set on the finished record, as a drag does it, rather than passed to the builder.
  RecWrite(aromatic).Bond.BondType = BondDragAromatic;
  RecWrite(aromatic).Bond.BondWidth1 = w;
  EXPECT_EQ(0, At(aromatic, 20, 40, 0.05f)) << "the dragged form has the inner line only";
  // The bond is only as long as its lines are apart, so shortening the inner line leaves nothing
  // of it.
  const int short_one = Bond(BondAsymDouble, 10, 70, 10 + w, 70);
  EXPECT_EQ(0, At(short_one, 10 + w / 2, 70 + side, 0.05f)) << "too short for an inner line";
}

}  // namespace
