// The selection transforms' common frame and the move through canvas messages: the moving set,
// the redraw passes and XOR feedback in the screen DIB, the drag, the click-then-press, the right
// press, the fixed-reference move onto an atom in depth, the reference marker and the warning
// about duplicates.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>
#include "canvas/canvas_window.h"
#include "canvas/pending_modes.h"
#include "canvas/transforms.h"
#include "core/messages.h"
#include "core/tool_state.h"
#include "model/object_buffer.h"
#include "model/object_record.h"
#include "model/parameter_sets.h"
#include "render/view.h"
#include "tests/canvas/draw_tool_fixture.h"
#include "tests/support/molecule_builder.h"

namespace {

class TransformTest : public DrawToolTest {
 protected:
  void SetUp() override {
    DrawToolTest::SetUp();
    ToolState.DuplicatePending = 0;
    SystemParameters.Unit = UnitMillimetre;
    // A chain a1 - a2 - a3 with a1 and a2 selected, and a selected bond between the two
    // unselected atoms b1 and b2 further down.
    a1 = MolAtom(40, 40);
    a2 = MolAtom(50, 40);
    a3 = MolAtom(60, 40);
    bond12 = MolBond(a1, a2);
    bond23 = MolBond(a2, a3);
    b1 = MolAtom(40, 80);
    b2 = MolAtom(50, 80);
    bond_b = MolBond(b1, b2);
    for (int i : {a1, a2, bond12, bond_b}) Rec(i).ObjectFlags |= FlagSelected;
    ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
  }
  void TearDown() override {
    EndPendingModes(PendingAll);
    DrawToolTest::TearDown();
  }
  // The steps of the move commands' entry that concern the canvas.
  void Enter(uint16_t start, const float* reference = nullptr) {
    TrackMove(0, WM_LBUTTONDOWN, nullptr, &CanvasView);
    ToolState.MoveMode = start;
    ToolState.SelectionDrawnSolid = 1;
    ToolState.TransformChanged = 0;
    SelectionRedraw(5, &CanvasView);
    ++ToolState.MoveMode;
    if (reference) {
      float p[3] = {reference[0], reference[1], reference[2]};
      TrackMove(0, WM_LBUTTONDOWN, p, &CanvasView);
      TrackMove(0, WM_LBUTTONUP, p, &CanvasView);
    }
  }
  float X(int i) { return Rec(i).Atom.OriginX; }
  float Y(int i) { return Rec(i).Atom.OriginY; }
  int a1, a2, a3, bond12, bond23, b1, b2, bond_b;
};

TEST_F(TransformTest, MovingSetTakesBondsAtSelectedAtomsButNotBondsBetweenUnselected) {
  EXPECT_TRUE(MovingSet(a1));
  EXPECT_FALSE(MovingSet(a3));
  EXPECT_TRUE(MovingSet(bond12));
  EXPECT_TRUE(MovingSet(bond23));   // one selected atom: stretched with the set
  EXPECT_FALSE(MovingSet(bond_b));  // selected, but both atoms stay
  EXPECT_FALSE(MovingSet(0));
  EXPECT_FALSE(MovingSet(ObjectBuffer.Count + 1));
  Rec(a2).DeletionGeneration = 1;
  EXPECT_FALSE(MovingSet(a2));
}

TEST_F(TransformTest, DragMovesByReleaseMinusPressAndEnds) {
  Enter(1);
  EXPECT_EQ(2, ToolState.MoveMode);
  Drag(45, 50, 55, 45);
  EXPECT_EQ(0, ToolState.MoveMode);
  EXPECT_FLOAT_EQ(50, X(a1));
  EXPECT_FLOAT_EQ(35, Y(a1));
  EXPECT_FLOAT_EQ(60, X(a2));
  EXPECT_FLOAT_EQ(60, X(a3));   // unselected atom stays, its bond stretches
  EXPECT_FLOAT_EQ(40, X(b1));
  EXPECT_FLOAT_EQ(80, Y(b1));
  EXPECT_EQ(1, ToolState.TransformChanged);
  EXPECT_TRUE(UiFake.Boxes.empty());
}

TEST_F(TransformTest, PanelShowsRunningOffsetsWithYUpInTheUnit) {
  HWND parent = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  for (int i = 0; i < 2; ++i)
    NumInputFields[i] = CreateWindowA("EDIT", "", WS_CHILD, 0, 0, 50, 20, parent, nullptr, nullptr, nullptr);
  SystemParameters.Unit = UnitInch;
  Enter(1);
  Press(45, 50);
  Move(P(70.4f), P(45), MK_LBUTTON);
  char x[32], y[32];
  GetWindowTextA(NumInputFields[0], x, sizeof x);
  GetWindowTextA(NumInputFields[1], y, sizeof y);
  EXPECT_STREQ("1.00", x);   // 25.4 mm
  EXPECT_STREQ("0.20", y);   // 5 mm upward
  Release(70.4f, 45);
  DestroyWindow(parent);
  NumInputFields[0] = NumInputFields[1] = nullptr;
}

TEST_F(TransformTest, ClickThenPressJumpsAndRightPressKeepsTheSteps) {
  Enter(1);
  Click(45, 50);
  EXPECT_EQ(3, ToolState.MoveMode);
  EXPECT_FLOAT_EQ(40, X(a1));
  Press(55, 60);   // the reference point jumps to the press
  EXPECT_FLOAT_EQ(50, X(a1));
  EXPECT_FLOAT_EQ(50, Y(a1));
  Move(P(65), P(60), MK_LBUTTON);
  Release(65, 60);   // a press was counted: the mode stays
  EXPECT_EQ(3, ToolState.MoveMode);
  EXPECT_FLOAT_EQ(60, X(a1));
  Right(90, 90);
  EXPECT_EQ(0, ToolState.MoveMode);
  EXPECT_FLOAT_EQ(60, X(a1));
}

TEST_F(TransformTest, ClickAndRightPressChangeNothing) {
  Enter(1);
  Click(45, 50);
  Right(45, 50);
  EXPECT_EQ(0, ToolState.MoveMode);
  EXPECT_EQ(0, ToolState.TransformChanged);
  EXPECT_FLOAT_EQ(40, X(a1));
}

TEST_F(TransformTest, StepsBelowAMicrometreNanometreAreIgnored) {
  Enter(1);
  float p[3] = {45, 50, 0};
  TrackMove(0, WM_LBUTTONDOWN, p, &CanvasView);
  float q[3] = {45 + 5e-7f, 50, 0};
  EXPECT_EQ(0, TrackMove(0, WM_LBUTTONDOWN, q, &CanvasView));
  EXPECT_EQ(0, TrackMove(0, WM_MOUSEMOVE, q, &CanvasView));
  EXPECT_EQ(0, ToolState.TransformChanged);
  EXPECT_EQ(3, ToolState.MoveMode);
}

TEST_F(TransformTest, FixedMoveCarriesTheCentroidOntoAPressedAtomInDepth) {
  const int target = MolAtom(100, 20, "", 7.5f);
  ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
  float centroid[3] = {45, 40, 0};
  Enter(11, centroid);
  EXPECT_EQ(13, ToolState.MoveMode);
  EXPECT_EQ(425, ToolState.ModePrompt);
  Move(P(70), P(70), MK_LBUTTON);   // drags are ignored
  EXPECT_FLOAT_EQ(40, X(a1));
  Press(100.5f, 20.5f);   // snapped onto the atom
  EXPECT_FLOAT_EQ(95, X(a1));
  EXPECT_FLOAT_EQ(20, Y(a1));
  EXPECT_FLOAT_EQ(7.5f, Rec(a1).Atom.Z);
  EXPECT_FLOAT_EQ(105, X(a2));
  EXPECT_FLOAT_EQ(0, Rec(a3).Atom.Z);
  EXPECT_FLOAT_EQ(100, X(target));
  EXPECT_EQ(13, ToolState.MoveMode);
  // The panel's OK: state 14 applies the offsets in one step and ends.
  ToolState.MoveMode = 14;
  float typed[3] = {centroid[0] + 60, centroid[1], centroid[2]};
  TrackMove(0, WM_LBUTTONDOWN, typed, &CanvasView);
  EXPECT_EQ(0, ToolState.MoveMode);
  EXPECT_FLOAT_EQ(100, X(a1));
}

TEST_F(TransformTest, XorFeedbackTwiceLeavesTheScreenAndRedrawsDrawTheirPasses) {
  Feedback->Fill(RGB(255, 255, 255));
  SelectionRedraw(4, &CanvasView);
  std::vector<uint32_t> normal(Feedback->Bits, Feedback->Bits + 600 * 400);
  ASSERT_GT(Feedback->CountNot(RGB(255, 255, 255)), 0);
  SelectionRedraw(8, &CanvasView);
  EXPECT_NE(0, memcmp(normal.data(), Feedback->Bits, normal.size() * 4));
  SelectionRedraw(8, &CanvasView);
  EXPECT_EQ(0, memcmp(normal.data(), Feedback->Bits, normal.size() * 4));
  // Code 2 draws only what does not move: bond b between the unselected atoms, not the chain.
  Feedback->Fill(RGB(255, 255, 255));
  SelectionRedraw(2, &CanvasView);
  auto ink = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += Feedback->Pixel(x, y) != RGB(255, 255, 255);
    return n;
  };
  EXPECT_GT(ink(P(42), P(78), P(48), P(82)), 0);
  EXPECT_EQ(0, ink(P(42), P(38), P(48), P(42)));
  // Code 1 over the normal picture paints the chain in the erase colour.
  Feedback->Fill(RGB(255, 255, 255));
  SelectionRedraw(4, &CanvasView);
  const COLORREF drawn = Feedback->Pixel(P(45), P(40));
  ASSERT_NE(RGB(255, 255, 255), drawn);
  SelectionRedraw(1, &CanvasView);
  EXPECT_NE(drawn, Feedback->Pixel(P(45), P(40)));
  EXPECT_EQ(drawn, Feedback->Pixel(P(45), P(80)));
  // The paint hands its own context.
  TestDib other(600, 400);
  SelectionRedrawDc(other.Dc, 9, &CanvasView);
  EXPECT_GT(other.CountNot(RGB(255, 255, 255)), 0);
}

TEST_F(TransformTest, MarkerIsTheLastRecordWhileItLives) {
  const int count = ObjectBuffer.Count;
  const uint16_t tool = ToolState.CurrentTool;
  float p[3] = {10, 20, 0}, q[3] = {30, 40, 0};
  RefPointMarker(p, q, &CanvasView, 4);
  ASSERT_EQ(count + 1, ObjectBuffer.Count);
  const ObjectRecord& m = Rec(ObjectBuffer.Count);
  EXPECT_EQ(ObjMarker, m.Type);
  EXPECT_FLOAT_EQ(10, m.Marker.P1X);
  EXPECT_FLOAT_EQ(40, m.Marker.P2Y);
  EXPECT_EQ(4, m.Marker.MarkerKind);
  EXPECT_FALSE(MovingSet(ObjectBuffer.Count));
  RefPointMarker(nullptr, nullptr, &CanvasView, 0);
  EXPECT_EQ(count, ObjectBuffer.Count);
  EXPECT_EQ(tool, ToolState.CurrentTool);
  RefPointMarker(nullptr, nullptr, &CanvasView, 0);   // no marker: nothing removed
  EXPECT_EQ(count, ObjectBuffer.Count);
}

TEST_F(TransformTest, DuplicateWarningAfterAnEndWithoutARealStepOnly) {
  ToolState.DuplicatePending = 1;
  Enter(1);
  Click(45, 50);
  Right(45, 50);
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_NE(std::string::npos, UiFake.Boxes[0].Text.find("Originalen"));
  EXPECT_EQ(1, ToolState.DuplicatePending);
  UiFake.Boxes.clear();
  Enter(1);
  Drag(45, 50, 55, 50);
  EXPECT_EQ(0, ToolState.DuplicatePending);
  EXPECT_TRUE(UiFake.Boxes.empty());
}

TEST_F(TransformTest, CanvasShowsThePromptOnMovesAndFocusesTheLastFieldAfterARelease) {
  HWND parent = CreateWindowA("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  HWND field = CreateWindowA("EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, parent, nullptr, nullptr, nullptr);
  PanelFocusEdit = field;
  Enter(1);
  InfoPromptSet(424);
  PromptShown = 0;
  MoveMm(90, 90);
  EXPECT_EQ(424, PromptShown);
  Press(45, 50);
  Move(P(55), P(60), MK_LBUTTON);
  Send(WM_LBUTTONUP, P(55), P(60));
  EXPECT_EQ(field, GetFocus());
  PanelFocusEdit = nullptr;
  DestroyWindow(parent);
}

}  // namespace
