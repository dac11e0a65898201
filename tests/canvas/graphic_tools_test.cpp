// The graphic tools driven by mouse messages to the canvas: line chains, arrows and frames, full
// circles and arcs that keep their side, Bezier curves by drag and by right clicks, texts through
// the text editor dialog, anchor points, restarting and abandoning an open object, and the tools'
// prompts in the string table.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include "canvas/graphic_tools.h"
#include "core/own_button_ids.h"
#include "canvas/end_modes.h"
#include "core/tool_state.h"
#include "model/geometry.h"
#include "model/object_buffer.h"
#include "files/drawing_stream.h"
#include "files/snapshots.h"
#include "core/messages.h"
#include "core/prompt_ids.h"
#include "tests/canvas/draw_tool_fixture.h"

namespace {

class GraphicToolTest : public DrawToolTest {
 protected:
  void ExpectLine(int i, uint8_t type, float x, float y, float length, float angle) {
    const ObjectRecord& r = Rec(i);
    ASSERT_EQ(type, r.Type) << "record " << i;
    EXPECT_NEAR(x, r.Line.OriginX, 1e-4f);
    EXPECT_NEAR(y, r.Line.OriginY, 1e-4f);
    EXPECT_NEAR(length, r.Line.Length, 1e-4f);
    EXPECT_NEAR(std::cos(angle), r.Matrix[0], 1e-5f);
    EXPECT_NEAR(std::sin(angle), r.Matrix[1], 1e-5f);
    EXPECT_NEAR(-std::sin(angle), r.Matrix[2], 1e-5f);
    EXPECT_NEAR(std::cos(angle), r.Matrix[3], 1e-5f);
  }
};

TEST_F(GraphicToolTest, RightClicksDrawALineChainUntilALeftPressStartsANewOne) {
  Tool(ObjLine);
  Click(10, 10);
  EXPECT_EQ(0, ObjectBuffer.Count);
  EXPECT_EQ(1, ToolState.Constructing);
  MoveMm(20, 10);
  EXPECT_EQ(PromptLineRubber, PromptShown);
  Right(30, 10);
  Right(30, 30);
  ASSERT_EQ(2, ObjectBuffer.Count);
  ExpectLine(1, ObjLine, 10, 10, 20, 0);
  ExpectLine(2, ObjLine, 30, 10, 20, RightAngle);
  EXPECT_EQ(1, ToolState.Constructing);
  // The next rubber line hangs on the end of the last one.
  EXPECT_NEAR(30, Rec(3).Line.OriginX, 1e-4f);
  EXPECT_NEAR(30, Rec(3).Line.OriginY, 1e-4f);
  // A right click on the origin of the open line makes none.
  Right(30, 30);
  EXPECT_EQ(2, ObjectBuffer.Count);
  // A left press starts a new chain where it is.
  Click(50, 50);
  Right(50, 60);
  ASSERT_EQ(3, ObjectBuffer.Count);
  ExpectLine(3, ObjLine, 50, 50, 10, RightAngle);
  // Esc and every command abandon the open line.
  EndPendingModes(PendingAll);
  EXPECT_EQ(0, ToolState.Constructing);
  EXPECT_EQ(3, ObjectBuffer.Count);
}

TEST_F(GraphicToolTest, ArrowsAndFramesEndWithTheirFirstCompletion) {
  Tool(ObjArrow);
  Drag(10, 40, 40, 10);
  ASSERT_EQ(1, ObjectBuffer.Count);
  ExpectLine(1, ObjArrow, 10, 40, std::sqrt(1800.0f), -ModelPi / 4);
  EXPECT_EQ(0, ToolState.Constructing);
  Tool(ObjFrame);
  Drag(60, 50, 40, 20);
  ASSERT_EQ(2, ObjectBuffer.Count);
  EXPECT_EQ(ObjFrame, Rec(2).Type);
  EXPECT_FLOAT_EQ(60, Rec(2).Frame.OriginX);
  EXPECT_FLOAT_EQ(-20, Rec(2).Frame.FrameWidth);
  EXPECT_FLOAT_EQ(-30, Rec(2).Frame.FrameHeight);
  EXPECT_EQ(1.0f, Rec(2).Matrix[0]);
  EXPECT_EQ(0, ToolState.Constructing);
  // A right click on the first corner gives a frame of size 0 x 0.
  Click(70, 70);
  Right(70, 70);
  ASSERT_EQ(3, ObjectBuffer.Count);
  EXPECT_EQ(0.0f, Rec(3).Frame.FrameWidth);
  EXPECT_EQ(0.0f, Rec(3).Frame.FrameHeight);
}

TEST_F(GraphicToolTest, ACircleDragGivesAFullCircle) {
  Tool(ObjCircle);
  Press(50, 50);
  EXPECT_EQ(PromptCircleRadius, PromptShown);
  Move(P(50), P(62), MK_LBUTTON);
  Release(50, 62);
  ASSERT_EQ(1, ObjectBuffer.Count);
  const CircleBody& c = Rec(1).Circle;
  EXPECT_FLOAT_EQ(50, c.OriginX);
  EXPECT_FLOAT_EQ(12, c.Radius);
  EXPECT_EQ(c.StartAngle, c.EndAngle);
  EXPECT_EQ(AngleToUnits(RightAngle) & 0xFFFF, (uint16_t)c.StartAngle);
  EXPECT_EQ(0, c.Direction);
  EXPECT_EQ(3, c.Step);
  EXPECT_EQ(1.0f, Rec(1).Matrix[0]);
  EXPECT_EQ(1.0f, Rec(1).Matrix[3]);
  EXPECT_EQ(0, ToolState.Constructing);
}

class ArcTest : public GraphicToolTest {
 protected:
  // An arc started at angle 0 whose end then follows the angles.
  uint8_t ArcAfter(std::initializer_list<float> angles) {
    Tool(ObjArcArrow);
    Click(50, 50);
    Right(60, 50);
    EXPECT_EQ(3, ToolState.ConstructionStep);
    EXPECT_EQ(PromptArcEnd, PromptShown);
    for (float a : angles) Send(WM_MOUSEMOVE, P(50 + 10 * std::cos(a)), P(50 + 10 * std::sin(a)));
    return Rec(ToolState.ConstructionIndex).Circle.Direction;
  }
};

TEST_F(ArcTest, AnArcKeepsItsSideWhileThePointerPassesTheStartAngle) {
  // Across the half turn the side stays as the pointer first moved.
  EXPECT_EQ(1, ArcAfter({0.3f, 2.0f, 3.5f, 5.0f}));
  EndPendingModes(PendingConstruction);
  EXPECT_EQ(2, ArcAfter({4.0f}));
  EndPendingModes(PendingConstruction);
  // Back over the start angle the arc turns to the other side, and stays there past the half turn.
  EXPECT_EQ(2, ArcAfter({0.3f, -0.3f, -2.0f, -3.5f}));
  EndPendingModes(PendingConstruction);
  EXPECT_EQ(1, ArcAfter({4.0f, 6.0f, 0.3f, 2.0f, 3.5f}));
  const int count = ObjectBuffer.Count;
  Right(50, 60);
  ASSERT_EQ(count + 1, ObjectBuffer.Count);
  const ArcArrowBody& a = Rec(ObjectBuffer.Count).ArcArrow;
  EXPECT_EQ(ObjArcArrow, Rec(ObjectBuffer.Count).Type);
  EXPECT_EQ(0, a.StartAngle);
  EXPECT_EQ((int16_t)AngleToUnits(RightAngle), a.EndAngle);
  EXPECT_EQ(1, a.Direction);
  EXPECT_FLOAT_EQ(10, a.Radius);
  EXPECT_EQ(0, ToolState.Constructing);
}

TEST_F(GraphicToolTest, ALeftPressRestartsAnOpenArcAtItsPoint) {
  Tool(ObjCircle);
  Click(50, 50);
  Right(60, 50);
  ASSERT_EQ(3, ToolState.ConstructionStep);
  Click(20, 20);
  EXPECT_EQ(2, ToolState.ConstructionStep);
  EXPECT_FLOAT_EQ(20, Rec(ToolState.ConstructionIndex).Circle.OriginX);
  Right(20, 25);
  Right(25, 20);
  ASSERT_EQ(1, ObjectBuffer.Count);
  EXPECT_FLOAT_EQ(20, Rec(1).Circle.OriginX);
  EXPECT_FLOAT_EQ(5, Rec(1).Circle.Radius);
  // A right click on the centre itself does nothing.
  Click(80, 80);
  Right(80, 80);
  EXPECT_EQ(2, ToolState.ConstructionStep);
  EXPECT_EQ(1, ObjectBuffer.Count);
}

TEST_F(GraphicToolTest, ABezierDragGivesAnSCurveAndSwitchesThePointMoveModeOn) {
  Tool(ObjBezier);
  Press(10, 10);
  EXPECT_EQ(PromptBezierEnd, PromptShown);
  Move(P(30), P(20), MK_LBUTTON);
  Release(30, 20);
  ASSERT_EQ(1, ObjectBuffer.Count);
  const BezierBody& b = Rec(1).Bezier;
  EXPECT_EQ(4, b.PointsPlaced);
  const float want_x[4] = {10, 30, 10 + 0.4f * 10, 30 - 0.4f * 10};
  const float want_y[4] = {10, 20, 10 - 0.4f * 20, 20 + 0.4f * 20};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(want_x[k], b.PointX[k], 1e-4f) << "point " << k + 1;
    EXPECT_NEAR(want_y[k], b.PointY[k], 1e-4f) << "point " << k + 1;
  }
  EXPECT_EQ(0, ToolState.Constructing);
  EXPECT_EQ(1, ToolState.PointMoveMode) << "the point-move button was clicked";
}

TEST_F(GraphicToolTest, RightClicksPlaceTheBezierPointsOneByOne) {
  Tool(ObjBezierArrow);
  Click(10, 10);
  MoveMm(40, 10);
  // A horizontal chord: its zero height counts as one millimetre for the default controls.
  EXPECT_NEAR(10 + 0.4f, Rec(ToolState.ConstructionIndex).Bezier.PointX[2], 1e-4f);
  Right(40, 10);
  EXPECT_EQ(PromptBezierBase + 3, PromptShown);
  EXPECT_EQ(3, Rec(ToolState.ConstructionIndex).Bezier.PointsPlaced);
  Right(15, 30);
  EXPECT_EQ(PromptBezierBase + 4, PromptShown);
  // A left press starts the curve anew; Esc abandons it.
  Click(60, 60);
  EXPECT_EQ(2, ToolState.ConstructionStep);
  EXPECT_FLOAT_EQ(60, Rec(ToolState.ConstructionIndex).Bezier.PointX[0]);
  EndPendingModes(PendingConstruction);
  EXPECT_EQ(0, ObjectBuffer.Count);
  Click(10, 10);
  Right(40, 10);
  Right(15, 30);
  Right(35, 5);
  ASSERT_EQ(1, ObjectBuffer.Count);
  const BezierArrowBody& b = Rec(1).BezierArrow;
  EXPECT_EQ(ObjBezierArrow, Rec(1).Type);
  EXPECT_EQ(4, b.PointsPlaced);
  const float want_x[4] = {10, 40, 15, 35}, want_y[4] = {10, 10, 30, 5};
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(want_x[k], b.PointX[k]) << "point " << k + 1;
    EXPECT_FLOAT_EQ(want_y[k], b.PointY[k]) << "point " << k + 1;
  }
  EXPECT_EQ(0, ToolState.PointMoveMode);
  EXPECT_EQ(0, ToolState.Constructing);
}

// The text editor answers with the text in the shared buffer.
const char* EditorText = nullptr;
INT_PTR EditorAnswer(LPCSTR, HWND, DLGPROC, LPARAM) {
  EXPECT_STREQ("", TextScratch) << "the editor starts empty";
  if (!EditorText) return IDCANCEL;
  std::strcpy(TextScratch, EditorText);
  return IDOK;
}

TEST_F(GraphicToolTest, ATextIsMadeByTheTextEditorUnlessItIsCancelledOrTheBufferIsFull) {
  Tool(ObjText);
  UiFake.DialogDriver = EditorAnswer;
  EditorText = "CH_3COOH";
  Click(20, 30);
  ASSERT_EQ(1, ObjectBuffer.Count);
  ASSERT_EQ(1u, UiFake.Dialogs.size());
  EXPECT_EQ("TEXTEDIT", UiFake.Dialogs[0]);
  EXPECT_EQ(ObjText, Rec(1).Type);
  EXPECT_FLOAT_EQ(20, Rec(1).Text.OriginX);
  EXPECT_FLOAT_EQ(30, Rec(1).Text.OriginY);
  EXPECT_STREQ("CH_3COOH", RecLabel(Rec(1)));
  EXPECT_EQ(0, ToolState.Constructing);
  EXPECT_EQ(Canvas, GetCapture());
  EditorText = nullptr;
  Click(40, 30);
  EXPECT_EQ(1, ObjectBuffer.Count) << "Cancel makes nothing";
  // A full text buffer reports once and makes no text.
  EditorText = "Zu viel";
  TextBuffer.Used = TextBufLimit;
  Click(40, 30);
  EXPECT_EQ(1, ObjectBuffer.Count);
  EXPECT_EQ(1u, UiFake.Boxes.size());
  UiFake.DialogDriver = nullptr;
}

TEST_F(GraphicToolTest, AnAnchorIsSetByOnePressButNotOnAnother) {
  Tool(ObjAnchor);
  Click(30, 30);
  ASSERT_EQ(1, ObjectBuffer.Count);
  EXPECT_EQ(ObjAnchor, Rec(1).Type);
  EXPECT_FLOAT_EQ(30, Rec(1).Anchor.OriginX);
  EXPECT_EQ(0, ToolState.Constructing);
  Click(30.5f, 30);
  EXPECT_EQ(1, ObjectBuffer.Count) << "the press snapped to the anchor";
  Click(60, 30);
  EXPECT_EQ(2, ObjectBuffer.Count);
}

TEST_F(GraphicToolTest, ACompletionThatBuildsNothingKeepsTheUndoState) {
  Tool(ObjLine);
  AddLine(5, 5, 10);
  ASSERT_TRUE(SnapshotSave(StreamUndo));
  // Nothing under construction, and a line ended on its own origin.
  Right(50, 50);
  Click(60, 60);
  Right(60, 60);
  EXPECT_TRUE(SnapshotHasData(StreamUndo));
  EXPECT_EQ(1, ObjectBuffer.Count);
  // A line that is made drops it.
  Right(70, 60);
  EXPECT_FALSE(SnapshotHasData(StreamUndo));
  EXPECT_EQ(2, ObjectBuffer.Count);
}

TEST(GraphicToolPrompts, EveryPromptOfTheToolsIsInTheStringTable) {
  const int ids[] = {206, 207, 208, 215, 218, 219, 220, 224, 225, 230, 231, 232, 233, 235, 236, 237, 1051};
  for (int id : ids) {
    char text[100];
    EXPECT_TRUE(StringLoad(id, text)) << id;
    EXPECT_GT(std::strlen(text), 10u) << id;
  }
  char text[100];
  StringLoad(231, text);
  EXPECT_STREQ("LM: Ziehen und loslassen, um Endpunkt der Bezierkurve zu setzen", text);
}

}  // namespace
