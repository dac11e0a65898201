// The selection transforms' common frame and the move through canvas messages: the moving set,
// the redraw passes and XOR feedback in the screen DIB, the drag, the click-then-press, the right
// press, the fixed-reference move onto an atom in depth, the reference marker and the warning
// about duplicates.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>
#include "canvas/extents.h"
#include "canvas/end_modes.h"
#include "canvas/transforms.h"
#include "core/messages.h"
#include "core/tool_state.h"
#include "core/prompt_ids.h"
#include "model/object_buffer.h"
#include "model/object_record.h"
#include "model/parameter_sets.h"
#include "render/view.h"
#include "tests/canvas/draw_tool_fixture.h"
#include "tests/support/molecule_builder.h"

namespace {

// Moves, turns, scales and mirrors a selection, partly through mouse messages to the canvas and
// partly by calling TrackMove, TrackRotate, TrackZoom and TrackMirror with points in millimetres.
// A mode number in ToolState carries the progress: presses set the centre or reference points,
// later messages change the records, and the mode is 0 once the transform has ended. The derived
// fixtures share the small drawing built here, and the expected numbers are worked out from its
// coordinates. Selected atoms move, and a bond goes along when at least one of its atoms does.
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
    // bond23 is left unselected and bond_b is selected without its atoms. This gives one bond that
    // moves although it has no flag, and one that stays although it has.
    for (int i : {a1, a2, bond12, bond_b}) RecFlags(i) |= FlagSelected;
    ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
  }
  void TearDown() override {
    // ToolState outlives the test, so a transform left running, for example by a failed assertion,
    // is ended while the canvas still exists.
    EndPendingModes(PendingAll);
    DrawToolTest::TearDown();
  }
  // The steps of the move commands' entry that concern the canvas.
  void Enter(uint16_t start, const float* reference = nullptr) {
    TrackMove(0, WM_LBUTTONDOWN, nullptr, &CanvasView);
    ToolState.MoveMode = start;
    ToolState.SelectionDrawnSolid = 1;
    ToolState.TransformChanged = 0;
    // The redraw runs while the mode still has its start value; raising the mode afterwards makes
    // it wait for the reference. A reference passed in is then given as a press and release, so a
    // start of 11 becomes 12 and then 13.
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
  // Records are numbered from 1, so 0 and Count + 1 lie just outside the range and must give
  // false.
  EXPECT_FALSE(MovingSet(0));
  EXPECT_FALSE(MovingSet(ObjectBuffer.Count + 1));
  RecWrite(a2).DeletionGeneration = 1;
  EXPECT_FALSE(MovingSet(a2));
}

TEST_F(TransformTest, DragMovesByReleaseMinusPressAndEnds) {
  Enter(1);
  EXPECT_EQ(2, ToolState.MoveMode);
  // The offset is 55 - 45 = 10 across and 45 - 50 = -5 down, which takes a1 from 40, 40 to 50, 35.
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
  // 70.4 mm falls on pixel 282, which is 70.5 mm, so the offset is really 25.5 mm or 1.004 inch
  // and two decimals hide the difference. The canvas has y down, so going from 50 to 45 is shown
  // as a positive 0.197 inch, rounded to 0.20.
  Move(P(70.4f), P(45), MK_LBUTTON);
  char x[32], y[32];
  GetWindowTextA(NumInputFields[0], x, sizeof x);
  GetWindowTextA(NumInputFields[1], y, sizeof y);
  EXPECT_STREQ("1.00", x);   // 25.4 mm
  EXPECT_STREQ("0.20", y);   // 5 mm upward
  Release(70.4f, 45);
  DestroyWindow(parent);
  // DestroyWindow took both fields along with their parent, so the global handles are cleared
  // before another test can write to them.
  NumInputFields[0] = NumInputFields[1] = nullptr;
}

TEST_F(TransformTest, ClickThenPressJumpsAndRightPressKeepsTheSteps) {
  Enter(1);
  Click(45, 50);
  EXPECT_EQ(3, ToolState.MoveMode);
  EXPECT_FLOAT_EQ(40, X(a1));
  // This press lies 10 mm to the right of and below the reference, which takes a1 to 50, 50. The
  // pressed point is the reference for the next step, so the drag to 65 adds another 10.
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
  // The mean of a1 at 40 and a2 at 50. The fixed move carries this point to the target, whatever
  // part of the selection is nearest to the pointer.
  float centroid[3] = {45, 40, 0};
  Enter(11, centroid);
  EXPECT_EQ(13, ToolState.MoveMode);
  EXPECT_EQ(425, ToolState.ModePrompt);
  Move(P(70), P(70), MK_LBUTTON);   // drags are ignored
  EXPECT_FLOAT_EQ(40, X(a1));
  // The press misses the atom by half a millimetre but takes its exact position, depth included.
  // Measured from the centroid the offset is 55, -20, 7.5, so a1 lands on 95, 20, 7.5.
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
  // The typed offset counts from where the selection started, not from where it is now. a1 stands
  // at 95, and an offset of 60 takes it to 40 + 60 = 100, a step of 5.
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
  // Code 8 draws in XOR, so one pass changes the picture and a second gives the same pixels back.
  SelectionRedraw(8, &CanvasView);
  EXPECT_NE(0, memcmp(normal.data(), Feedback->Bits, normal.size() * 4));
  SelectionRedraw(8, &CanvasView);
  EXPECT_EQ(0, memcmp(normal.data(), Feedback->Bits, normal.size() * 4));
  // Code 2 draws only what does not move: bond b between the unselected atoms, not the chain.
  Feedback->Fill(RGB(255, 255, 255));
  SelectionRedraw(2, &CanvasView);
  // Counts the pixels that are not white, leaving out the right and bottom edges. The rectangles
  // used below cover the middle of bond_b and of bond12 and keep 2 mm away from the atoms'
  // positions.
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
  // Two points create the marker and null points remove it. While it lives it raises Count, so
  // code that keeps a count or a last index across these calls has to allow for it.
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
  // A click and a right press end the move without a step, so duplicates would still lie on their
  // originals: one message box appears and the flag stays 1. The drag in the second half takes a
  // real step, which clears the flag without a warning.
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
  EXPECT_EQ(PromptMoveChooseRef, PromptShown);
  Press(45, 50);
  Move(P(55), P(60), MK_LBUTTON);
  Send(WM_LBUTTONUP, P(55), P(60));
  EXPECT_EQ(field, GetFocus());
  PanelFocusEdit = nullptr;
  DestroyWindow(parent);
}

}  // namespace

namespace {

// Gives TrackRotate its points in millimetres without going through the canvas, so rounding to
// pixels stays out of the expected numbers. Start sets the mode exactly as given, without the
// redraw and the raised mode of Enter.
class RotateTest : public TransformTest {
 protected:
  void Start(uint16_t mode) {
    ToolState.RotateMode = mode;
    ToolState.SelectionDrawnSolid = 1;
    ToolState.TransformChanged = 0;
  }
  int Call(UINT message, float x, float y, float z = 0) {
    float p[3] = {x, y, z};
    return TrackRotate(1, message, p, &CanvasView);
  }
};

TEST_F(RotateTest, QuarterTurnByDragAndTheSameTurnTyped) {
  const int line = AddLine(50, 60, 5, 0.7f);
  RecFlags(line) |= FlagSelected;
  RecWrite(line).Line.DashWord = 0x1234;
  const int arrow = TestRecordAppend(ObjBezierArrow);
  RecFlags(arrow) |= FlagSelected;
  for (int k = 0; k < 4; ++k) {
    RecWrite(arrow).BezierArrow.PointX[k] = 50;
    RecWrite(arrow).BezierArrow.PointY[k] = 60.0f + k;
  }
  RecWrite(arrow).BezierArrow.ArrowHeadWord = 0xABCDEF;
  ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
  const uint16_t width = Rec(line).WidthWord;
  for (int typed = 0; typed < 2; ++typed) {
    // The first pass has turned both records, so their positions and the line's matrix are put
    // back before the second.
    RecWrite(line).Line.OriginX = 50;
    RecWrite(line).Line.OriginY = 60;
    RecWrite(line).Matrix[0] = 1, RecWrite(line).Matrix[1] = 0, RecWrite(line).Matrix[2] = 0, RecWrite(line).Matrix[3] = 1;
    for (int k = 0; k < 4; ++k) RecWrite(arrow).BezierArrow.PointX[k] = 50, RecWrite(arrow).BezierArrow.PointY[k] = 60.0f + k;
    Start(1);
    ++ToolState.RotateMode;
    ASSERT_EQ(1, Call(WM_LBUTTONDOWN, 50, 50));   // centre
    EXPECT_EQ(3, ToolState.RotateMode);
    EXPECT_EQ(ObjMarker, Rec(ObjectBuffer.Count).Type);
    if (typed) {
      // In state 6 the point's x carries a typed angle instead of a position, and no reference
      // press is needed.
      ToolState.RotateMode = 6;
      Call(WM_LBUTTONDOWN, -90, 0);   // the panel's 90, negated
    } else {
      Call(WM_LBUTTONDOWN, 50, 60);     // reference
      EXPECT_EQ(5, ToolState.RotateMode);
      Call(WM_MOUSEMOVE, 60, 50);
      Call(WM_LBUTTONUP, 60, 50);
    }
    EXPECT_EQ(0, ToolState.RotateMode) << typed;
    EXPECT_NE(ObjMarker, Rec(ObjectBuffer.Count).Type);
    // Seen from the centre, the reference at 0, 10 goes to the pointer at 10, 0. With y down this
    // is a quarter turn anticlockwise, and dx, dy becomes dy, -dx: the line goes from 50, 60 to
    // 60, 50, and the arrow's last point from 50, 63 to 63, 50.
    EXPECT_NEAR(60, Rec(line).Line.OriginX, 1e-4f) << typed;
    EXPECT_NEAR(50, Rec(line).Line.OriginY, 1e-4f) << typed;
    EXPECT_NEAR(0, Rec(line).Matrix[0], 1e-6f);   // the local x axis now points up (y down)
    EXPECT_NEAR(-1, Rec(line).Matrix[1], 1e-6f);
    EXPECT_EQ(width, Rec(line).WidthWord);
    EXPECT_EQ(0x1234, Rec(line).Line.DashWord);
    EXPECT_NEAR(63, Rec(arrow).BezierArrow.PointX[3], 1e-4f);
    EXPECT_NEAR(50, Rec(arrow).BezierArrow.PointY[3], 1e-4f);
    // The arrow's points are turned themselves, so turning its matrix as well would count the
    // angle twice.
    EXPECT_FLOAT_EQ(1, Rec(arrow).Matrix[0]);     // never turned
    EXPECT_FLOAT_EQ(0, Rec(arrow).Matrix[1]);
    EXPECT_EQ(0xABCDEFu, Rec(arrow).BezierArrow.ArrowHeadWord);
  }
}

TEST_F(RotateTest, PanelShowsTheAngleAndAtomsTurnTheirLabelsOnlyLikeTexts) {
  HWND parent = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  for (int i = 0; i < 2; ++i)
    NumInputFields[i] = CreateWindowA("EDIT", "", WS_CHILD, 0, 0, 50, 20, parent, nullptr, nullptr, nullptr);
  for (int like_text = 0; like_text < 2; ++like_text) {
    SystemParameters.Atom_like_Text = (int16_t)like_text;
    RecWrite(a1).Matrix[0] = 1, RecWrite(a1).Matrix[1] = 0;
    Start(2);
    Call(WM_LBUTTONDOWN, 0, 0);
    char text[32];
    GetWindowTextA(NumInputFields[0], text, sizeof text);
    EXPECT_STREQ("0.00", text);
    Call(WM_LBUTTONDOWN, 0, 10);
    Call(WM_MOUSEMOVE, 10, 0);
    GetWindowTextA(NumInputFields[0], text, sizeof text);
    EXPECT_STREQ("90.00", text);
    // When atoms are treated like texts, the quarter turn makes the first matrix value cos 90 = 0;
    // otherwise the label keeps its direction and the value stays 1.
    EXPECT_NEAR(like_text ? 0.0f : 1.0f, Rec(a1).Matrix[0], 1e-6f);
    Call(WM_RBUTTONDOWN, 10, 0);   // ends, keeping the turn
    EXPECT_EQ(0, ToolState.RotateMode);
  }
  SystemParameters.Atom_like_Text = 0;
  DestroyWindow(parent);
  NumInputFields[0] = NumInputFields[1] = nullptr;
}

TEST_F(RotateTest, ZoomAndRotateHalvesWithAHalfTurnAndScalesDepth) {
  RecWrite(a1).Atom.Z = 4;
  Start(12);
  Call(WM_LBUTTONDOWN, 45, 40, 2);   // centre between a1 and a2, depth 2
  EXPECT_EQ(13, ToolState.RotateMode);
  // At distance 0 from the centre a reference gives neither an angle nor a length to divide by.
  EXPECT_EQ(0, Call(WM_LBUTTONDOWN, 45, 40));   // refused: on the centre
  Call(WM_LBUTTONDOWN, 55, 40);   // reference at distance 10
  // Going from distance 10 to distance 5 on the other side is a factor of 0.5 with a turn of 180
  // degrees. a1, 5 mm left of the centre, ends 2.5 mm right of it at 47.5.
  Call(WM_MOUSEMOVE, 40, 40);     // distance 5, opposite side
  Call(WM_LBUTTONUP, 40, 40);
  EXPECT_EQ(0, ToolState.RotateMode);
  EXPECT_NEAR(47.5f, X(a1), 1e-4f);   // a1 at 40 -> halved and turned about 45
  EXPECT_NEAR(40, Y(a1), 1e-4f);
  EXPECT_NEAR(42.5f, X(a2), 1e-4f);
  EXPECT_NEAR(3, Rec(a1).Atom.Z, 1e-5f);   // 2 + (4 - 2) / 2
  EXPECT_FLOAT_EQ(60, X(a3));
}

TEST_F(RotateTest, CanvasDragTurnsAndReleaseEnds) {
  Start(2);
  Click(45, 50);   // centre
  EXPECT_EQ(3, ToolState.RotateMode);
  // The drag goes from straight above the centre to its right, a quarter turn clockwise on the
  // screen, so dx, dy becomes -dy, dx. a1 at -5, -10 from the centre goes to 10, -5, which is 55,
  // 45.
  Drag(45, 40, 55, 50);   // a1 .. a2 start on the line y = 40 above the centre
  EXPECT_EQ(0, ToolState.RotateMode);
  EXPECT_NEAR(55, X(a1), 1e-3f);
  EXPECT_NEAR(45, Y(a1), 1e-3f);
  EXPECT_EQ(1, ToolState.TransformChanged);
}

}  // namespace

namespace {

class ZoomTest : public TransformTest {
 protected:
  void Start(uint16_t mode) {
    ToolState.ZoomMode = mode;
    ToolState.SelectionDrawnSolid = 1;
    ToolState.TransformChanged = 0;
  }
  int Call(UINT message, float x, float y, float z = 0) {
    float p[3] = {x, y, z};
    return TrackZoom(1, message, p, &CanvasView);
  }
};

TEST_F(ZoomTest, TableOfCentreReferenceAndPointer) {
  HWND parent = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  NumInputFields[0] = CreateWindowA("EDIT", "", WS_CHILD, 0, 0, 50, 20, parent, nullptr, nullptr, nullptr);
  // Modes 2, 12 and 22 scale in both directions, in x alone and in y alone. The factor is the
  // pointer's distance from the centre over the reference's, signed for a single axis: in mode 12
  // a pointer at 35 gives (35 - 45) / 10 = -1, so a1 goes from 40 to 50.
  struct Case { uint16_t Mode; float Px, Py; const char* Shown; float A1x, A1y; } cases[] = {
      {2, 45, 60, "2.00", 35, 40},     // distance 10 -> 20: doubled about (45, 40)
      {12, 35, 40, "-1.00", 50, 40},   // x stretch across the centre mirrors in x
      {22, 55, 35, "0.50", 40, 40},    // y stretch: a1 lies on the centre's line
      {12, 50, 50, "0.50", 42.5f, 40},
  };
  for (const Case& c : cases) {
    RecWrite(a1).Atom.OriginX = 40, RecWrite(a1).Atom.OriginY = 40;
    Start(c.Mode);
    Call(WM_LBUTTONDOWN, 45, 40);    // centre
    EXPECT_EQ(c.Mode + 1, ToolState.ZoomMode);
    EXPECT_EQ(0, Call(WM_LBUTTONDOWN, 45, 40));   // a reference on the centre is refused
    // The reference must lie off the centre along the axis that is scaled, so the y stretch takes
    // it above the centre and the other modes take it to the right.
    Call(WM_LBUTTONDOWN, c.Mode == 22 ? 45 : 55, c.Mode == 22 ? 30 : 40);   // distance 10
    Call(WM_MOUSEMOVE, c.Px, c.Py);
    Call(WM_LBUTTONUP, c.Px, c.Py);
    EXPECT_EQ(0, ToolState.ZoomMode) << c.Mode;
    char text[32];
    GetWindowTextA(NumInputFields[0], text, sizeof text);
    EXPECT_STREQ(c.Shown, text) << c.Mode;
    EXPECT_NEAR(c.A1x, X(a1), 1e-4f) << c.Mode;
    EXPECT_NEAR(c.A1y, Y(a1), 1e-4f) << c.Mode;
    EXPECT_FLOAT_EQ(60, X(a3));
  }
  DestroyWindow(parent);
  NumInputFields[0] = nullptr;
}

TEST_F(ZoomTest, LabelsAndBondWidthsScaleOnlyLikeTextsAndLineWidthsNever) {
  const int line = AddLine(45, 50, 5, 0.7f);
  RecFlags(line) |= FlagSelected;
  RecWrite(line).Line.DashWord = 0x1234;
  ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
  RecWrite(bond12).Bond.BondWidth1 = 0.5f;
  for (int like_text = 0; like_text < 2; ++like_text) {
    SystemParameters.Atom_like_Text = (int16_t)like_text;
    RecWrite(a1).Matrix[0] = 1;
    RecWrite(line).Matrix[0] = 1;
    RecWrite(bond12).Bond.BondWidth1 = 0.5f;
    const uint16_t width = Rec(line).WidthWord;
    Start(2);
    Call(WM_LBUTTONDOWN, 45, 40);
    ToolState.ZoomMode = 6;   // the panel's typed factor
    Call(WM_LBUTTONDOWN, 3, 0);
    EXPECT_EQ(0, ToolState.ZoomMode);
    // Treated like a text, the atom scales its label by 3 and the bond its width from 0.5 to 1.5;
    // otherwise both keep their size. The line's matrix is scaled in both passes and its width in
    // neither.
    EXPECT_FLOAT_EQ(like_text ? 3.0f : 1.0f, Rec(a1).Matrix[0]);
    EXPECT_FLOAT_EQ(like_text ? 1.5f : 0.5f, Rec(bond12).Bond.BondWidth1);
    EXPECT_FLOAT_EQ(3, Rec(line).Matrix[0]);
    EXPECT_EQ(width, Rec(line).WidthWord);
    EXPECT_EQ(0x1234, Rec(line).Line.DashWord);
  }
  SystemParameters.Atom_like_Text = 0;
}

TEST_F(ZoomTest, TypedFactorIsATotalAndDepthScalesWithTheRangeKept) {
  RecWrite(a1).Atom.Z = 4;
  RecWrite(a3).Atom.Z = -2;
  Start(2);
  Call(WM_LBUTTONDOWN, 45, 40, 0);
  Call(WM_LBUTTONDOWN, 55, 40);
  Send(WM_LBUTTONUP, 0, 0);   // not forwarded: no drag
  Call(WM_LBUTTONDOWN, 60, 40);   // 1.5
  EXPECT_EQ(5, ToolState.ZoomMode);
  EXPECT_NEAR(37.5f, X(a1), 1e-4f);
  EXPECT_NEAR(6, Rec(a1).Atom.Z, 1e-5f);
  // The step has raised a1's depth to 6, yet the extents still hold the 4 from before it. The
  // lower end comes from a3, which counts although it is not selected.
  EXPECT_FLOAT_EQ(-2, DrawingExtents[4]);   // the range before the step
  EXPECT_FLOAT_EQ(4, DrawingExtents[5]);
  ToolState.ZoomMode = 6;
  // The typed 2 is measured from the start of the zoom: 45 - 2 x 5 = 35 for x and 2 x 4 = 8 for
  // the depth. Applied on top of the earlier 1.5 it would make 3.
  Call(WM_LBUTTONDOWN, 2, 0);
  EXPECT_NEAR(35, X(a1), 1e-4f);
  EXPECT_NEAR(8, Rec(a1).Atom.Z, 1e-4f);
  EXPECT_EQ(0, ToolState.ZoomMode);
  // Gives each atom a deletion generation of 1, so the range finds none to measure. Its lower end
  // then stays above its upper end, which tells an empty range from a real one.
  for (int i = 1; i <= ObjectBuffer.Count; ++i) RecWrite(i).DeletionGeneration = Rec(i).Type == ObjAtom;
  AtomZRange(0);
  EXPECT_FLOAT_EQ(99999.0f, DrawingExtents[4]);
  EXPECT_FLOAT_EQ(-99999.0f, DrawingExtents[5]);
}

}  // namespace

namespace {

class MirrorTest : public TransformTest {
 protected:
  void Start() {
    ToolState.MirrorMode = 1;
    ToolState.SelectionDrawnSolid = 1;
    ToolState.TransformChanged = 0;
  }
  void Call(UINT message, float x, float y, float z = 0) {
    float p[3] = {x, y, z};
    TrackMirror(0, message, p, &CanvasView);
  }
};

TEST_F(MirrorTest, PointAxisAndPlane) {
  RecWrite(bond12).Bond.BondType = BondAsymDouble;
  RecWrite(bond23).Bond.BondType = BondAromatic;
  RecWrite(bond_b).Bond.BondType = BondAsymDouble;
  RecWrite(a1).Atom.Z = 3;
  // At a point (a right press on the first point is one too).
  for (int on_first = 0; on_first < 2; ++on_first) {
    RecWrite(a1).Atom.OriginX = 40, RecWrite(a1).Atom.OriginY = 40, RecWrite(a1).Atom.Z = 3;
    Start();
    if (on_first) Call(WM_LBUTTONDOWN, 45, 41, 1);
    // A point inverts all three coordinates: x = 2 x 45 - 40 = 50, y = 2 x 41 - 40 = 42 and z = 2
    // x 1 - 3 = -1. A right press that repeats the first point still counts as one point and does
    // not make an axis.
    Call(WM_RBUTTONDOWN, 45, 41, 1);
    EXPECT_EQ(0, ToolState.MirrorMode);
    EXPECT_FLOAT_EQ(50, X(a1)) << on_first;
    EXPECT_FLOAT_EQ(42, Y(a1));
    EXPECT_FLOAT_EQ(-1, Rec(a1).Atom.Z);
    EXPECT_FLOAT_EQ(60, X(a3));
  }
  EXPECT_EQ(1, ToolState.TransformChanged);
  // At the horizontal axis y = 50: y flips, the inner lines stay on the mirrored side.
  Start();
  Call(WM_LBUTTONDOWN, 0, 50);
  EXPECT_EQ(451, ToolState.ModePrompt);
  const float y2 = Y(a2);
  Call(WM_RBUTTONDOWN, 100, 50);
  EXPECT_EQ(0, ToolState.MirrorMode);
  EXPECT_FLOAT_EQ(100 - y2, Y(a2));
  EXPECT_FLOAT_EQ(40, Y(a3));
  // A reflection swaps the two sides of a bond as seen from Atom1 to Atom2, so the ends are
  // exchanged to keep the inner line on the mirrored side.
  EXPECT_EQ(a2, Rec(bond12).Bond.Atom1);
  EXPECT_EQ(a1, Rec(bond12).Bond.Atom2);
  EXPECT_EQ(a3, Rec(bond23).Bond.Atom1);   // one selected atom is enough
  EXPECT_EQ(b1, Rec(bond_b).Bond.Atom1);   // between unselected atoms: untouched
  // At the drawing plane: only the selected atoms' depth changes sign.
  RecWrite(a1).Atom.Z = 3, RecWrite(a3).Atom.Z = 2;
  const float x1 = X(a1), y1 = Y(a1);
  Start();
  Call(WM_LBUTTONDOWN, 0, 0);
  Call(WM_LBUTTONDOWN, 10, 0);
  EXPECT_EQ(3, ToolState.MirrorMode);
  // The three points have depth 0 and don't lie on one line, so they span the drawing plane: z
  // becomes -z while x and y stay.
  Call(WM_RBUTTONDOWN, 0, 10);
  EXPECT_NEAR(-3, Rec(a1).Atom.Z, 1e-5f);
  EXPECT_NEAR(x1, X(a1), 1e-4f);
  EXPECT_NEAR(y1, Y(a1), 1e-4f);
  EXPECT_FLOAT_EQ(2, Rec(a3).Atom.Z);
}

TEST_F(MirrorTest, DegeneratePlanesLeaveTheAtomsAlone) {
  RecWrite(a1).Atom.Z = 3;
  // Each row holds three points of three coordinates that span no plane, so there is no direction
  // to mirror along. The mode ends all the same and a1 keeps its place.
  const float cases[][9] = {
      {0, 0, 0, 10, 0, 0, 20, 0, 0},   // collinear
      {5, 5, 1, 5, 5, 1, 9, 9, 0},     // two points coincide
      {1, 1, 1, 1, 1, 1, 1, 1, 1},
  };
  for (const auto& c : cases) {
    Start();
    Call(WM_LBUTTONDOWN, c[0], c[1], c[2]);
    Call(WM_LBUTTONDOWN, c[3], c[4], c[5]);
    Call(WM_RBUTTONDOWN, c[6], c[7], c[8]);
    EXPECT_EQ(0, ToolState.MirrorMode);
    EXPECT_FLOAT_EQ(40, X(a1));
    EXPECT_FLOAT_EQ(40, Y(a1));
    EXPECT_FLOAT_EQ(3, Rec(a1).Atom.Z);
  }
}

}  // namespace

namespace {

// Every record of the moving set is written by the step, the last one too: two texts selected
// alone (a moving set without bonds, whose last copy is a text), the second of them the last
// record of the drawing, both move with the drag.
TEST_F(TransformTest, ADragMovesTheLastRecordOfTheMovingSetToo) {
  // Takes the fixture's atoms and bonds out of the selection, so that the two texts are all that
  // moves.
  for (int i = 1; i <= ObjectBuffer.Count; ++i) RecFlags(i) &= (uint16_t)~FlagSelected;
  int texts[2];
  for (int k = 0; k < 2; ++k) {
    texts[k] = MolRecordAdd(ObjText);
    RecWrite(texts[k]).Text.OriginX = 70.0f + 10 * k, RecWrite(texts[k]).Text.OriginY = 60;
    RecFlags(texts[k]) |= FlagSelected;
  }
  ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
  // The case depends on the second text being the last record, so this is checked before the drag.
  ASSERT_EQ(texts[1], ObjectBuffer.Count);
  Enter(1);
  Drag(45, 50, 55, 45);
  EXPECT_FLOAT_EQ(40, X(a1)) << "not selected";
  for (int k = 0; k < 2; ++k) {
    EXPECT_FLOAT_EQ(80.0f + 10 * k, Rec(texts[k]).Text.OriginX) << k;
    EXPECT_FLOAT_EQ(55, Rec(texts[k]).Text.OriginY) << k;
  }
}

}  // namespace
