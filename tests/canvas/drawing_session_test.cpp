// A scripted drawing session on the canvas: on a shown hexagonal grid with the ruler, mouse
// messages draw naphthalene (a six-ring and one fused onto its side, both with aromatic circles),
// a reaction arrow, a frame and a text; the records are checked and the canvas is saved as a
// picture for a person to look at.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include "canvas/canvas_window.h"
#include "core/own_button_ids.h"
#include "canvas/grid_ruler.h"
#include "canvas/end_modes.h"
#include "core/tool_state.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/screen_colors.h"
#include "core/gdi_objects.h"
#include "core/messages.h"
#include "tests/canvas/draw_tool_fixture.h"

namespace {

INT_PTR TextAnswer(LPCSTR, HWND, DLGPROC, LPARAM) {
  std::strcpy(TextScratch, "Naphthalin");
  return IDOK;
}

class DrawingSessionTest : public DrawToolTest {
 protected:
  void SetUp() override {
    DrawToolTest::SetUp();
    const COLORREF colors[3] = {RealizedColors.BackgroundColor, RealizedColors.DialogColor, RGB(0, 128, 0)};
    for (int i = 0; i < 3; ++i) ShellGdiObjects.RulerPens[i] = CreatePen(PS_SOLID, 1, colors[i]);
    RealizedColors.GridColor = RGB(0, 0, 255);
  }
  void TearDown() override {
    for (HPEN& pen : ShellGdiObjects.RulerPens) {
      DeleteObject(pen);
      pen = nullptr;
    }
    UiFake.DialogDriver = nullptr;
    DrawToolTest::TearDown();
  }
  void ExpectAtomAt(int i, float x, float y) {
    ASSERT_EQ(ObjAtom, Rec(i).Type) << i;
    EXPECT_NEAR(x, Rec(i).Atom.OriginX, 1e-3f) << i;
    EXPECT_NEAR(y, Rec(i).Atom.OriginY, 1e-3f) << i;
  }
};

TEST_F(DrawingSessionTest, NaphthaleneAReactionArrowAFrameAndATextOnAHexagonalGrid) {
  // Rows 8.660254 mm apart, odd rows shifted by 5 mm: a ring of side 10 has its atoms on points.
  GridParameters.Typ[0] = 1;
  GridParameters.X0Position[0] = 30;
  GridParameters.Y0Position[0] = 20;
  GridParameters.PointDistance[0] = 10;
  GridParameters.Direction[0] = GridParameters.DirectionOffset[0] = 0;
  ToolState.GridShown = 1;
  ToolState.RulerShown = 1;
  ToolState.AromaticCircleOption = 1;
  const float r = 8.660254f;

  Tool(11);
  ToolState.RingSize = ToolState.RingSizeChosen = 6;
  Drag(29, 21, 41, 19);   // snapped to (30, 20) and (40, 20)
  ASSERT_EQ(13, ObjectBuffer.Count);
  // The second ring is drawn along the first one's right side, from its lower to its upper atom.
  ToolState.RingSize = 6;
  Drag(45, 20 + r, 40, 20);
  EXPECT_EQ(10, Count(ObjAtom));
  EXPECT_EQ(11, Count(ObjBond));
  EXPECT_EQ(2, Count(ObjAromaticCircle));
  ExpectAtomAt(1, 30, 20);
  ExpectAtomAt(2, 40, 20);
  ExpectAtomAt(4, 45, 20 + r);
  ExpectAtomAt(6, 40, 20 + 2 * r);
  ExpectAtomAt(8, 30, 20 + 2 * r);
  ExpectAtomAt(10, 25, 20 + r);
  // The fused ring lies on the far side of the shared bond, about (50, 20).
  ExpectAtomAt(14, 45, 20 - r);
  ExpectAtomAt(16, 55, 20 - r);
  ExpectAtomAt(18, 60, 20);
  ExpectAtomAt(20, 55, 20 + r);
  // Every atom lies on a grid point.
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    if (Rec(i).Type != ObjAtom) continue;
    float p[3] = {Rec(i).Atom.OriginX, Rec(i).Atom.OriginY, 0};
    GridSnap(p);
    EXPECT_NEAR(p[0], Rec(i).Atom.OriginX, 1e-3f) << i;
    EXPECT_NEAR(p[1], Rec(i).Atom.OriginY, 1e-3f) << i;
  }
  const uint16_t second[7] = {4, 2, 14, 16, 18, 20, 0};
  ASSERT_EQ(ObjAromaticCircle, Rec(ObjectBuffer.Count).Type);
  for (int k = 0; k < 7; ++k) EXPECT_EQ(second[k], Rec(ObjectBuffer.Count).Aromatic.RingAtoms[k]) << k;

  const int molecule = ObjectBuffer.Count;
  Tool(ObjArrow);
  Drag(85, 20 + r, 115, 20 + r);
  Tool(ObjFrame);
  Drag(16, 6, 76, 50);
  UiFake.DialogDriver = TextAnswer;
  Tool(ObjText);
  Click(125, 20 + r);
  ASSERT_EQ(molecule + 3, ObjectBuffer.Count);
  const ObjectRecord& arrow = Rec(molecule + 1);
  ASSERT_EQ(ObjArrow, arrow.Type);
  EXPECT_FLOAT_EQ(85, arrow.Arrow.OriginX);
  EXPECT_NEAR(20 + r, arrow.Arrow.OriginY, 1e-4f);
  EXPECT_NEAR(30, arrow.Arrow.Length, 1e-4f);
  const ObjectRecord& frame = Rec(molecule + 2);
  ASSERT_EQ(ObjFrame, frame.Type);
  // Corners on grid points: (20, 20 - 2r) in an even row, (75, 20 + 3r) in an odd one.
  EXPECT_FLOAT_EQ(20, frame.Frame.OriginX);
  EXPECT_NEAR(20 - 2 * r, frame.Frame.OriginY, 1e-4f);
  EXPECT_FLOAT_EQ(55, frame.Frame.FrameWidth);
  EXPECT_NEAR(5 * r, frame.Frame.FrameHeight, 1e-3f);
  const ObjectRecord& text = Rec(molecule + 3);
  ASSERT_EQ(ObjText, text.Type);
  EXPECT_FLOAT_EQ(125, text.Text.OriginX);
  EXPECT_STREQ("Naphthalin", RecLabel(text));

  // The canvas as it paints: grid, drawing and ruler.
  Feedback->Fill(RealizedColors.BackgroundColor);
  CanvasDrawingPaint(Canvas, Feedback->Dc);
  EXPECT_GT(Feedback->CountNot(RealizedColors.BackgroundColor), 2000);
  EXPECT_EQ(RGB(0, 128, 0), Feedback->Pixel(0, 360)) << "the ruler";
  EXPECT_TRUE(Feedback->SaveBmp(ArtefactPath("canvas_naphthalene_session.bmp")));
}

}  // namespace

namespace {

// After a gesture and the end of its construction the screen shows just what a repaint shows:
// every rubber band and preview was taken off again.
class FeedbackTest : public DrawToolTest {
 protected:
  void ExpectScreenAsRepainted(const char* gesture) {
    EndPendingModes(PendingAll);
    TestDib repaint(600, 400, RealizedColors.BackgroundColor);
    CanvasDrawingPaint(Canvas, repaint.Dc);
    EXPECT_EQ(0, repaint.Differing(*Feedback)) << gesture;
    EXPECT_GT(repaint.CountNot(RealizedColors.BackgroundColor), 50) << gesture;
  }
  void SetUp() override {
    DrawToolTest::SetUp();
    // A background of its own colour, so that an erase that leaves paper white shows.
    ColorParameters.DrawBackground = RGB(255, 250, 205);
    ScreenPensDelete();
    ScreenColorsRealize(Feedback->Dc);
    ScreenPensCreate();
    ASSERT_NE(RGB(255, 255, 255), RealizedColors.BackgroundColor);
    Feedback->Fill(RealizedColors.BackgroundColor);
  }
};

TEST_F(FeedbackTest, RingsLeaveNoPreviewBehind) {
  ToolState.AromaticCircleOption = 1;
  Tool(11);
  ToolState.RingSize = ToolState.RingSizeChosen = 6;
  Press(20, 20);
  for (int x = 22; x <= 34; x += 3) Move(P((float)x), P(20.0f + (x - 22) / 3.0f), MK_LBUTTON);
  Release(34, 24);
  ToolState.RingSize = 5;
  Click(60, 60);
  MoveMm(70, 62);
  MoveMm(68, 70);
  Right(70, 60);
  MoveMm(80, 80);
  ExpectScreenAsRepainted("rings");
}

TEST_F(FeedbackTest, ArcsCurvesAndLinesLeaveNoRubberBandBehind) {
  Tool(ObjCircle);
  // An arc begun and started anew elsewhere, over a line.
  Tool(ObjLine);
  Click(10, 40);
  Right(70, 40);
  Tool(ObjCircle);
  Click(30, 40);
  MoveMm(35, 40);
  Right(38, 40);
  MoveMm(30, 45);
  Click(40, 40);
  MoveMm(45, 40);
  Right(50, 40);
  MoveMm(40, 50);
  MoveMm(30, 40);
  Right(40, 30);
  Tool(ObjBezier);
  Click(70, 20);
  MoveMm(90, 30);
  Right(100, 30);
  MoveMm(80, 10);
  Right(75, 5);
  MoveMm(95, 45);
  Right(95, 40);
  Tool(ObjLine);
  Click(20, 70);
  MoveMm(30, 75);
  Right(40, 70);
  MoveMm(50, 90);
  Right(60, 80);
  MoveMm(70, 90);
  ExpectScreenAsRepainted("arc, curve and line chain");
}

}  // namespace
