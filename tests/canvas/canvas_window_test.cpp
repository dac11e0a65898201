// The canvas window: the two-pass paint, region bits, the S key, the start-up hooks of the first
// paint, scrolling, resizing and autoscroll at the edges.
#include "canvas/canvas_window.h"
#include "canvas/pointer_dispatch.h"
#include "files/ole/ole_object.h"
#include "core/command_ids.h"
#include "core/tool_state.h"
#include "model/parameter_sets.h"
#include "render/object_renderer.h"
#include "render/screen_colors.h"
#include "render/view.h"
#include "core/app_state.h"
#include "tests/canvas/canvas_fixture.h"

namespace {

// Checks the canvas window by what it paints and what it posts. The paint tests draw the records
// into a memory bitmap and read pixels at positions in millimetres; others make the window itself
// paint, scroll or resize and then look at the View, the fake dialogs or the main window's queue.
// The autoscroll tests drag the pointer into an edge zone, send the timer message by hand and read
// the keys that result.
const COLORREF White = RGB(255, 255, 255);

class CanvasWindowTest : public CanvasTest {
 protected:
  COLORREF PixelAt(TestDib& dib, float x_mm, float y_mm) {
    return dib.Pixel(ViewDeviceX(&CanvasView, x_mm), ViewDeviceY(&CanvasView, y_mm));
  }
  // Paints the drawing into a fresh white DIB.
  void PaintInto(TestDib& dib) {
    // One bitmap serves several paints in a test; without the fill, ink of an earlier paint would
    // be counted again.
    dib.Fill(White);
    CanvasDrawingPaint(Canvas, dib.Dc);
  }
};

// The first line runs from x 10 to 30 at y 20. The second starts at (20, 10) and is given a
// quarter turn by its matrix, so the two cross at (20, 20), where the pixel is read. Three paints
// compare both lines, the selected one alone and the plain one alone.
TEST_F(CanvasWindowTest, SelectedObjectsLieOnTop) {
  // Two crossing lines; the first is selected, so by index it would lie below the second.
  int selected = AddLine(10, 20, 20, 1.0f);
  int plain = Add(ObjLine, 20, 10);
  RecWrite(plain).Line.Length = 20;
  RecWrite(plain).WidthWord = WidthWordFromWidth(1.0f, false);
  RecWrite(plain).Matrix[0] = 0, RecWrite(plain).Matrix[1] = 1, RecWrite(plain).Matrix[2] = -1, RecWrite(plain).Matrix[3] = 0;
  RecFlags(selected) |= FlagSelected;
  RecWrite(plain).Color = 20;
  TestDib dib(600, 400);
  PaintInto(dib);
  const COLORREF both = PixelAt(dib, 20, 20);
  // A non-zero DeletionGeneration keeps the record out of the paint while it stays in the buffer,
  // so it can be brought back by setting 0.
  RecWrite(plain).DeletionGeneration = 1;
  PaintInto(dib);
  const COLORREF selected_alone = PixelAt(dib, 20, 20);
  RecWrite(plain).DeletionGeneration = 0;
  RecWrite(selected).DeletionGeneration = 1;
  PaintInto(dib);
  // The last paint shows the plain line alone. Were its colour equal to the selected line's, the
  // comparison below would prove nothing.
  ASSERT_NE(selected_alone, PixelAt(dib, 20, 20));
  EXPECT_EQ(selected_alone, both);
}

TEST_F(CanvasWindowTest, RegionBitsDecideWhatIsPainted) {
  struct Row {
    const char* name;
    uint16_t fresh;        // objects with valid bits
    uint16_t bits;
    uint16_t point_move;
    bool painted;
  } rows[] = {
      {"valid bits outside the view", 1, 0, 0, false},
      {"stale bits", 0, 0, 0, true},
      {"valid bits in a cell", 1, 0x010, 0, true},
      {"edit mode draws everything", 1, 0, 1, true},
  };
  int line = AddLine(10, 10, 30, 1.0f);
  TestDib dib(600, 400);
  for (const Row& row : rows) {
    // Assigns the whole flag word, so nothing of the row before remains. With RegionBitsValidTo 1
    // the bits of record 1 count and 0 means not in view; with RegionBitsValidTo 0 the same bits
    // are stale and the line is painted.
    RecFlags(line) = row.bits;
    RegionBitsValidTo = row.fresh;
    ToolState.PointMoveMode = row.point_move;
    PaintInto(dib);
    EXPECT_EQ(row.painted, dib.CountNot(White) > 0) << row.name;
  }
}

// The first unselected line (y 10) is still painted and the second (y 30) is not, so the stop
// takes effect after one object. The selected line (y 50) is painted all the same.
TEST_F(CanvasWindowTest, HoldingSStopsTheUnselectedPassOnly) {
  AddLine(10, 10, 20, 1.0f);
  AddLine(10, 30, 20, 1.0f);
  int selected = AddLine(10, 50, 20, 1.0f);
  RecFlags(selected) |= FlagSelected;
  UiFakeKey('S', true);
  TestDib dib(600, 400);
  PaintInto(dib);
  EXPECT_NE(White, PixelAt(dib, 15, 10));
  EXPECT_EQ(White, PixelAt(dib, 15, 30));
  EXPECT_NE(White, PixelAt(dib, 15, 50));
}

TEST_F(CanvasWindowTest, FirstPaintPostsStartupCommandAndShowsSplashOnce) {
  StartupCommandPending = 1;
  OleUpdatePending = 1;
  SplashCountdown = 5;
  for (int k = 0; k < 2; ++k) {
    // UpdateWindow paints at once but does nothing when no region is invalid, so each round has to
    // invalidate first. The second round shows that neither the commands nor the dialog come
    // again.
    InvalidateRect(Canvas, nullptr, FALSE);
    UpdateWindow(Canvas);
  }
  EXPECT_EQ((std::vector<WPARAM>{CmdAutoChemAtStart, CmdPlaceNewObjects}), Posted(WM_COMMAND));
  ASSERT_EQ(1u, UiFake.Dialogs.size());
  EXPECT_EQ("ABOUT", UiFake.Dialogs[0]);
}

TEST_F(CanvasWindowTest, InactiveProgramPaintsTheBackgroundAlone) {
  AddLine(10, 10, 60, 2.0f);
  AddLine(20, 30, 60, 2.0f);
  // Record 2 is the second line; selecting it gives both paint passes something to draw.
  RecFlags(2) |= FlagSelected;
  TestDib shot(600, 400);
  auto capture = [&] {
    InvalidateRect(Canvas, nullptr, FALSE);
    UpdateWindow(Canvas);
    HDC dc = GetDC(Canvas);
    BitBlt(shot.Dc, 0, 0, 600, 400, dc, 0, 0, SRCCOPY);
    ReleaseDC(Canvas, dc);
    return shot.CountNot(RealizedColors.BackgroundColor);
  };
  AppActive = 0;
  EXPECT_EQ(0, capture());
  // The same capture now finds ink, which shows that the 0 above comes from AppActive and not from
  // a failed copy.
  AppActive = 1;
  EXPECT_GT(capture(), 0);
  shot.SaveBmp(ArtefactPath("canvas.bmp"));
}

// The lines reach x 310 and y 300, well beyond the window (600 pixels are about 159 mm at 96 dpi),
// so there is room to scroll both ways. The resize changes the width only, from 600 to 800 pixels.
TEST_F(CanvasWindowTest, ScrollBarsAndResizeRecomputeTheView) {
  AddLine(10, 10, 300, 1.0f);
  AddLine(10, 300, 300, 1.0f);
  const float top = CanvasView.ViewOriginY;
  SendMessageA(Canvas, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_GT(CanvasView.ViewOriginY, top);
  const float left = CanvasView.ViewOriginX;
  SendMessageA(Canvas, WM_HSCROLL, SB_PAGEDOWN, 0);
  EXPECT_GT(CanvasView.ViewOriginX, left);
  const float width = CanvasView.FarX - CanvasView.ViewOriginX;
  SetWindowPos(Canvas, nullptr, 0, 0, 800, 400, SWP_NOZORDER | SWP_NOMOVE);
  EXPECT_GT(CanvasView.FarX - CanvasView.ViewOriginX, width);
}

// A corner has two codes with the same tens, and in these rows its tens are the sum of those of
// its two sides: left 1 and up 2 give 3 for Home, right 4 and down 7 give 11 for Next. Codes that
// fit no side, such as 1 and 21, give no key.
TEST(AutoscrollKeyTest, ZoneCodesToKeys) {
  const std::pair<uint16_t, int> rows[] = {
      {11, VK_LEFT}, {22, VK_UP}, {31, VK_HOME}, {32, VK_HOME}, {43, VK_RIGHT}, {62, VK_PRIOR},
      {63, VK_PRIOR}, {74, VK_DOWN}, {81, VK_END}, {84, VK_END}, {113, VK_NEXT}, {114, VK_NEXT},
      {1, 0}, {21, 0}, {0, 0},
  };
  for (auto& row : rows) EXPECT_EQ(row.second, AutoscrollKey(row.first)) << row.first;
}

class AutoscrollTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    SystemParameters.Auto_ShiftMode = 10;   // mm of edge zone: 37 pixels at 96 dpi
    AddLine(10, 10, 100);
    // The timer handler asks for the button's state itself; MK_LBUTTON in the move message would
    // not be enough.
    UiFakeKey(VK_LBUTTON, true);
  }
  void Drag(int x, int y) { Send(WM_MOUSEMOVE, x, y, MK_LBUTTON); }
  // Needs no waiting: the timer message is sent directly, and Posted looks only at Main's queue,
  // so ticks of the real timer do not get in between.
  std::vector<WPARAM> Tick() {
    SendMessageA(Canvas, WM_TIMER, AutoscrollTimerId, 0);
    return Posted(WM_KEYDOWN);
  }
};

TEST_F(AutoscrollTest, DragBegunInAnEdgeZoneScrollsOnlyAfterLeavingIt) {
  Send(WM_MOUSEMOVE, 300, 200);
  Drag(5, 200);
  EXPECT_EQ(AutoscrollTimerId, (int)AutoscrollTimer);
  EXPECT_TRUE(Tick().empty());
  EXPECT_TRUE(Tick().empty());
  // Stopped and cleared by hand, so that the check after the next drag shows a new start.
  KillTimer(Canvas, AutoscrollTimerId);
  AutoscrollTimer = 0;
  Drag(300, 200);
  EXPECT_EQ(0, AutoscrollZone);
  Drag(5, 200);
  EXPECT_EQ(AutoscrollTimerId, (int)AutoscrollTimer);
  EXPECT_EQ((std::vector<WPARAM>{VK_LEFT}), Tick());
  EXPECT_EQ((std::vector<WPARAM>{VK_LEFT}), Tick());
}

TEST_F(AutoscrollTest, DragIntoTheTopLeftCornerScrollsHome) {
  Send(WM_MOUSEMOVE, 300, 200);
  Drag(300, 200);
  Drag(5, 5);
  EXPECT_EQ((std::vector<WPARAM>{VK_HOME}), Tick());
}

// With a calibration of 0 taken literally, the 10 mm zone would be 10 x 0 = 0 pixels wide and x =
// 5 would lie outside it.
TEST_F(AutoscrollTest, StartsWithTheDisplaysCalibration) {
  ColorParameters.X_Calibration = ColorParameters.Y_Calibration = 0.0f;   // the display's own figures
  Send(WM_MOUSEMOVE, 300, 200);
  Drag(300, 200);
  Drag(5, 200);
  EXPECT_EQ(11, AutoscrollZone);
  EXPECT_EQ((std::vector<WPARAM>{VK_LEFT}), Tick());
}

TEST_F(AutoscrollTest, ReleasedButtonStopsTheTimer) {
  Send(WM_MOUSEMOVE, 300, 200);
  Drag(300, 200);
  Drag(5, 200);
  // The button goes up without a message to the canvas, so it is the next tick that has to notice
  // it, stop the timer and post no key. The zones are cleared only by the WM_LBUTTONUP that
  // follows.
  UiFakeKey(VK_LBUTTON, false);
  EXPECT_TRUE(Tick().empty());
  EXPECT_EQ(0u, AutoscrollTimer);
  Send(WM_LBUTTONUP, 5, 200);
  EXPECT_EQ(0, AutoscrollZone + AutoscrollStickyZone);
}

}  // namespace
