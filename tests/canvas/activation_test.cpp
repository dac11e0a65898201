// ActivateByMouse's pass order and operations, ActivateInBox.
#include <gtest/gtest.h>
#include <algorithm>
#include "canvas/activation.h"
#include "model/parameter_sets.h"
#include "model/selection.h"
#include "render/view.h"
#include "tests/canvas/canvas_fixture.h"
#include "tests/support/molecule_builder.h"

namespace {

// Checks which object a click or a box picks and whether its selected flag changes. HitRect is the
// shared input: Click fills it around a point before calling ActivateByMouse, while the box test
// writes it directly before ActivateInBox. A click returns the object's index, counted from 1, or
// 0 for no hit; a box returns how many objects it changed. SetUp fixes the calibration before the
// view is reset and recomputed, so that the millimetre coordinates fall on a known scale.
class ActivationTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    ColorParameters.X_Calibration = ColorParameters.Y_Calibration = 4.0f;
    ViewSetup(nullptr, &CanvasView, ViewReset);
    ViewSetup(nullptr, &CanvasView, ViewRecompute);
  }
  uint16_t Click(float x, float y, uint16_t op = ActivateNone, uint16_t atoms_bonds = 0, uint8_t type = 0) {
    const float p[2] = {x, y};
    HitRectSet(p, HitTolerance);
    return ActivateByMouse(Feedback->Dc, op, 0, atoms_bonds, type);
  }
  static bool Selected(int i) { return (Rec(i).ObjectFlags & FlagSelected) != 0; }
};

TEST_F(ActivationTest, HitRectIsTheToleranceSquareAroundThePoint) {
  const float p[2] = {10, 20};
  HitRectSet(p, 0.5f);
  EXPECT_FLOAT_EQ(9.5f, HitRect[0]);
  EXPECT_FLOAT_EQ(19.5f, HitRect[1]);
  EXPECT_FLOAT_EQ(10.5f, HitRect[2]);
  EXPECT_FLOAT_EQ(20.5f, HitRect[3]);
  EXPECT_FLOAT_EQ(CellMargin, HitTolerance);
}

TEST_F(ActivationTest, AnchorsComeFirstAndBondsLast) {
  const int line = AddLine(10, 10, 20);
  const int anchor = Add(ObjAnchor, 15, 10);
  EXPECT_EQ(anchor, Click(15, 10)) << "the anchor wins over a line of lower index";
  const int a1 = MolAtom(20, 0), a2 = MolAtom(20, 30);
  const int bond = MolBond(a1, a2);   // crosses the line at (20, 10)
  EXPECT_EQ(line, Click(20, 10)) << "a bond only when nothing else is there";
  EXPECT_EQ(bond, Click(20, 10, ActivateNone, 0, ObjBond));
  // Ten units below the crossing the line is out of reach, so the bond is found without a type or
  // an atoms-and-bonds filter.
  EXPECT_EQ(bond, Click(20, 20));
  EXPECT_EQ(bond, Click(20, 10, ActivateNone, 1)) << "atoms and bonds only";
  EXPECT_EQ(0, Click(60, 60));
  for (int i = 1; i <= ObjectBuffer.Count; ++i) EXPECT_FALSE(Selected(i)) << "operation 0 changes nothing";
}

TEST_F(ActivationTest, ASelectingClickTakesTheFirstObjectItChanges) {
  const int first = AddLine(10, 10, 20), second = AddLine(10, 10, 20);
  // Two identical lines lie under the click, and the lower one is already selected. Selecting it
  // would change nothing, so the search must pass on to the second; the deselecting click later
  // finds both changeable and takes the first.
  RecFlags(first) |= FlagSelected;
  EXPECT_EQ(second, Click(20, 10, ActivateObject));
  EXPECT_TRUE(Selected(second));
  EXPECT_EQ(0, Click(20, 10, ActivateObject)) << "both selected already";
  EXPECT_EQ(first, Click(20, 10, DeactivateObject));
  EXPECT_FALSE(Selected(first));
}

TEST_F(ActivationTest, BoxesActivateEveryObjectTheyTouch) {
  const int line = AddLine(10, 10, 20), frame = Add(ObjFrame, 40, 40);
  RecWrite(frame).Frame.FrameWidth = RecWrite(frame).Frame.FrameHeight = 10;
  // This line starts at (100, 90), far outside the box from 5 to 45, so the count of 2 also proves
  // that objects beyond the box are left alone.
  AddLine(100, 90, 10);
  const float box[4] = {5, 5, 45, 45};
  std::copy(box, box + 4, HitRect);
  EXPECT_EQ(2, ActivateInBox(Feedback->Dc, ActivateObject, 0));
  EXPECT_TRUE(Selected(line));
  EXPECT_TRUE(Selected(frame));
  EXPECT_EQ(0, ActivateInBox(Feedback->Dc, ActivateObject, 0)) << "nothing changes a second time";
  const float empty[4] = {60, 60, 70, 70};
  std::copy(empty, empty + 4, HitRect);
  EXPECT_EQ(0, ActivateInBox(Feedback->Dc, ActivateObject, 0));
}

}  // namespace
