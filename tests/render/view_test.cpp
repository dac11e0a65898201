// The View on a canvas of 300 x 400 client pixels at 4 pixels per mm (0.25 mm per pixel, exact in
// binary), so every expected value below is exact.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "core/tool_state.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/statistics.h"
#include "render/view.h"
#include "core/app_state.h"
#include "tests/support/drawing_fixture.h"
#include "tests/support/ui_fakes.h"

namespace {

// Checks how the view converts between millimetres and pixels, zooms, scrolls and divides the
// canvas into cells. ViewTest swaps ViewServiceLinks for two counters and a plain extents array,
// so a test can set the drawing's bounds and count the redraws and extents computations a call
// causes. CanvasView is a global computed from the canvas size and the calibration, so SetUp
// finishes both before it calls ViewSetup. ViewServicesTest leaves the service links alone and
// uses a visible canvas, which brings painting and the buffer lock into play.
int redraws;
int extents_calls;
float extents[6];
void RedrawCount(int) { ++redraws; }
void ExtentsCount() { ++extents_calls; }

class ViewTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    saved_services = ViewServiceLinks;
    ViewServiceLinks = {RedrawCount, ExtentsCount, extents};
    redraws = extents_calls = 0;
    // One live object: an empty drawing does not scroll.
    ASSERT_EQ(1, BuffersCreate());
    ASSERT_EQ(1, BuffersLock());
    TestRecordAppend(ObjLine);
    BuffersUnlock();
    ParameterSetsInit();
    ColorParameters.X_Calibration = ColorParameters.Y_Calibration = 4.0f;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ViewTestCanvas";
    RegisterClassA(&wc);
    canvas = CreateWindowA("ViewTestCanvas", "", WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, 0, 300, 400, nullptr,
                           nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, canvas);
    RECT client;
    GetClientRect(canvas, &client);
    // The scroll bars take their room from the client area, so the window grows by what is
    // missing. If the bar is 17 pixels wide, the client is 283 wide, and 600 - 283 = 317 brings it
    // to 300.
    SetWindowPos(canvas, nullptr, 0, 0, 600 - client.right, 800 - client.bottom, SWP_NOZORDER | SWP_NOMOVE);
    GetClientRect(canvas, &client);
    ASSERT_EQ(300, client.right);
    ASSERT_EQ(400, client.bottom);
    ShellWindows.Canvas = canvas;
    ViewSetup(nullptr, &CanvasView, ViewReset);
  }
  void TearDown() override {
    // Cleared before the window goes, so the global does not hold a handle to a destroyed window.
    ShellWindows.Canvas = nullptr;
    DestroyWindow(canvas);
    ViewServiceLinks = saved_services;
    BuffersFree();
    ParameterSetsInit();
    AutoscrollFineStep = 0;
  }
  HWND canvas = nullptr;
  ViewServiceHooks saved_services;
};

TEST_F(ViewTest, WorldToDeviceRoundsHalfUpAndBackIsExact) {
  View v = CanvasView;
  v.ViewOriginX = 10.0f, v.ViewOriginY = -5.0f;
  struct Row {
    float world;
    int device_x;
  } rows[] = {{10.0f, 0}, {10.125f, 1}, {10.124f, 0}, {9.875f, 0}, {9.87f, -1}, {35.0f, 100}};
  // With the origin at 10, 10.125 lies at 0.5 pixels and goes up to 1, while 9.875 lies at -0.5
  // and goes up to 0. Rounding halves away from zero would give -1 there.
  for (const Row& r : rows) EXPECT_EQ(r.device_x, ViewDeviceX(&v, r.world)) << r.world;
  EXPECT_EQ(2, ViewDeviceY(&v, -4.5f));
  EXPECT_EQ(10.25f, ViewWorldX(&v, 1.0f));
  EXPECT_EQ(-4.875f, ViewWorldY(&v, 0.5f)) << "no rounding on the way back";
}

TEST_F(ViewTest, ResetSetsScalesFiguresAndCells) {
  GridParameters.X0Position[1] = 3.0f;
  GridParameters.Y0Position[0] = 4.0f;
  CanvasView.ViewOriginX = 7.0f;
  CanvasView.Zoom = 3.0f;
  ViewSetup(nullptr, &CanvasView, ViewReset);
  // A reference, so the checks after the second ViewSetup see the recomputed values.
  const View& v = CanvasView;
  EXPECT_EQ(0.0f, v.ViewOriginX);
  EXPECT_EQ(1.0f, v.Zoom);
  EXPECT_EQ(0.0f, GridParameters.X0Position[1]);
  EXPECT_EQ(0.0f, GridParameters.Y0Position[0]);
  EXPECT_EQ(4.0f, v.PixelsPerMmX);
  EXPECT_EQ(0.25f, v.MmPerPixelY);
  EXPECT_EQ(75.0f, v.FarX);
  EXPECT_EQ(100.0f, v.FarY);
  EXPECT_EQ(37.5f, v.CentreX);
  EXPECT_EQ(100.0f, v.ClientHeightMm);
  EXPECT_EQ(16, HotSpotRadius);
  EXPECT_EQ(8, CellOverlap);
  // The overlap of 8 pixels at 4 pixels per mm. After the y calibration changes to 8 it is 8 / 8 =
  // 1 mm.
  EXPECT_EQ(2.0f, CellMargin);
  const int16_t ticks[5] = {12, 4, 6, 10, 14};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(ticks[k], RulerTickLengths[k]) << k;
  // Left, top, right and bottom in mm. Cells are 25 mm square, so this one spans 50 to 75 across
  // and 25 to 50 down before it is widened.
  const float cell[4] = {48, 23, 77, 52};   // row 1, column 2, widened by 2 mm
  for (int k = 0; k < 4; ++k) EXPECT_EQ(cell[k], v.Cells[1][2][k]) << k;

  // A plain recomputation keeps origin and zoom and follows the calibration.
  CanvasView.ViewOriginY = 10.0f;
  ColorParameters.Y_Calibration = 8.0f;
  ViewSetup(nullptr, &CanvasView, ViewRecompute);
  // The origin of 10 plus 400 pixels / 8 pixels per mm = 50.
  EXPECT_EQ(60.0f, v.FarY);
  EXPECT_EQ(1.0f, CellMargin) << "the y scale serves both axes";
  EXPECT_EQ(16, HotSpotRadius) << "figures change only on a reset";
}

TEST_F(ViewTest, ZeroCalibrationTakesTheDisplaysFiguresOnce) {
  HDC screen = GetDC(nullptr);
  int res = GetDeviceCaps(screen, HORZRES), size = GetDeviceCaps(screen, HORZSIZE);
  // A display that reports no size in mm is judged by its pixels per inch instead, at 25.4 mm to
  // the inch.
  float expected = size > 0 ? (float)res / size : GetDeviceCaps(screen, LOGPIXELSX) / 25.4f;
  ColorParameters.X_Calibration = 0.0f;
  ViewSetup(screen, &CanvasView, ViewReset);
  ReleaseDC(nullptr, screen);
  EXPECT_TRUE(std::isfinite(ColorParameters.X_Calibration));
  EXPECT_FLOAT_EQ(expected, ColorParameters.X_Calibration);
  EXPECT_EQ(4.0f, ColorParameters.Y_Calibration) << "a set calibration stays";
  // No DC is passed this time: the first reset has stored the figure in ColorParameters, so the
  // display is not needed again.
  ViewSetup(nullptr, &CanvasView, ViewReset);
  EXPECT_FLOAT_EQ(expected, CanvasView.PixelsPerMmX) << "kept for later resets";
  ColorParameters.Y_Calibration = 0.0f;
  ViewSetup(nullptr, &CanvasView, ViewRecompute);
  EXPECT_TRUE(std::isfinite(CanvasView.MmPerPixelY)) << "never a division by an unset calibration";
}

TEST_F(ViewTest, ZoomToRectangle) {
  // The tighter axis decides, and 5 % is kept free: 75 mm of view over 10 mm is 7.5, times 0.95 is
  // 7.125. For the shrinking row, 75 / 150 * 0.95 = 0.475. With allow at 0 the result is held at
  // the present zoom of 1.
  struct Row {
    const char* what;
    float rect[4];
    int allow, result;
    float zoom;
    size_t boxes;
  } rows[] = {
      {"no width", {1, 1, 1, 20}, 1, 0, 1.0f, 0},
      {"enlarge to fit", {0, 0, 10, 10}, 1, 1, 7.125f, 0},
      {"never beyond the zoom", {0, 0, 10, 10}, 0, 1, 1.0f, 0},
      {"shrink", {0, 0, 150, 100}, 0, 1, 0.475f, 0},
      {"clamped to 200", {0, 0, 0.01f, 0.01f}, 1, 1, 200.0f, 0},
      {"below 0.005", {0, 0, 100000, 100000}, 1, 0, 1.0f, 1},
  };
  for (const Row& row : rows) {
    UiFakesReset();
    // The reset brings zoom and origin back to 1 and 0, so each row starts from the same view and
    // the rejected row can be checked for an unchanged origin.
    ViewSetup(nullptr, &CanvasView, ViewReset);
    View v = CanvasView;
    EXPECT_EQ(row.result, ViewZoomToRect(row.rect, &v, row.allow)) << row.what;
    EXPECT_FLOAT_EQ(row.zoom, v.Zoom) << row.what;
    ASSERT_EQ(row.boxes, UiFake.Boxes.size()) << row.what;
    if (row.boxes) {
      EXPECT_EQ("Ungültiger Vergrößerungsfaktor (>= 200)", UiFake.Boxes[0].Text);
      EXPECT_EQ(0.0f, v.ViewOriginX);
    }
    if (row.result) {
      EXPECT_NEAR((row.rect[0] + row.rect[2]) / 2, v.CentreX, 1e-4) << row.what << ": centred";
      EXPECT_NEAR((row.rect[1] + row.rect[3]) / 2, v.CentreY, 1e-4) << row.what;
      EXPECT_FLOAT_EQ(v.Zoom * 4.0f, v.PixelsPerMmX);
    }
  }
}

TEST_F(ViewTest, ZoomStepLimitsAndCentre) {
  // A step multiplies or divides the zoom by 3 and is refused outside 0.005 to 200. 66.6 reaches
  // 199.8 and passes, 66.7 would reach 200.1, and 0.0149 would fall to about 0.00497.
  struct Row {
    float zoom;
    int in, result;
    float new_zoom;
  } rows[] = {{66.6f, 1, 1, 199.8f}, {66.7f, 1, 0, 66.7f}, {1.0f, 0, 1, 1.0f / 3}, {0.0149f, 0, 0, 0.0149f}};
  for (const Row& row : rows) {
    UiFakesReset();
    redraws = 0;
    View v = CanvasView;
    v.Zoom = row.zoom;
    // The zoom was set by hand, so the scales and far edges have to be brought into line with it
    // before the step.
    ViewSetup(nullptr, &v, ViewRecompute);
    float p[2] = {20.0f, 30.0f};
    EXPECT_EQ(row.result, ViewZoomStep(canvas, &v, p, row.in)) << row.zoom;
    EXPECT_FLOAT_EQ(row.new_zoom, v.Zoom);
    EXPECT_EQ(row.result ? 0u : 1u, UiFake.Boxes.size()) << row.zoom;
    EXPECT_EQ(row.result, redraws);
    if (row.result) {
      EXPECT_NEAR(20.0f, p[0], 1e-3) << "the clicked point is the new centre";
      EXPECT_NEAR(30.0f, p[1], 1e-3);
      // The middle of the 300 x 400 canvas, with y in the high word and x in the low word.
      EXPECT_EQ(((uint32_t)200 << 16) | 150, LastPointerPos);
      EXPECT_EQ(1, IgnoreMoveCount);
    }
  }
}

TEST_F(ViewTest, ScrollByCode) {
  // Extents 0..10 on both axes; half of the visible height is 50 mm, so the range is -50 .. 60.
  extents[0] = extents[1] = 0.0f;
  extents[2] = extents[3] = 10.0f;
  // The range above is that of the view's centre, which lies 50 mm past the origin, so the origin
  // runs from -100 to 10. The bar shows (origin + 100) / 1.1 cut to a whole number: 6.25 gives
  // 96.59, shown as 96. Backwards, a thumb at 37 gives 37 * 1.1 - 100 = -59.3. A line is 1/16 of
  // the visible 100 mm, a fine line a tenth of that, and a page half the height. A thumb position
  // travels in the high word of the request; -1 means the bar is not checked.
  struct Row {
    const char* what;
    uint32_t request;
    uint16_t fine;
    float origin_y;
    int scroll_pos;
  } rows[] = {
      {"line down", 1, 0, 6.25f, 96},
      {"fine line down", 1, 1, 0.625f, 91},
      {"line up", 0, 0, -6.25f, 85},
      {"page down clamps", 3, 0, 10.0f, 100},
      {"page up", 2, 0, -50.0f, 45},
      {"thumb released at 37", (37u << 16) | 4, 0, -59.3f, 37},
      {"thumb refresh", 99, 0, 0.0f, 90},
      {"thumb tracking", (80u << 16) | 5, 0, 0.0f, -1},
  };
  for (const Row& row : rows) {
    ViewSetup(nullptr, &CanvasView, ViewReset);
    // Puts the bar at a value no row expects, so a position left by the row before cannot pass the
    // check.
    SetScrollPos(canvas, SB_VERT, 0, FALSE);
    AutoscrollFineStep = row.fine;
    ViewScroll("V", row.request, 0, 0);
    EXPECT_NEAR(row.origin_y, CanvasView.ViewOriginY, 1e-4) << row.what;
    EXPECT_EQ(0.0f, CanvasView.ViewOriginX) << row.what;
    if (row.scroll_pos >= 0) {
      EXPECT_EQ(row.scroll_pos, GetScrollPos(canvas, SB_VERT)) << row.what;
    }
  }
}

TEST_F(ViewTest, ScrollExtentsRedrawsAndEmptyDrawing) {
  extents[2] = extents[3] = 10.0f;
  ViewScroll("V", 3, 0, 0);
  EXPECT_EQ(0, extents_calls) << "the vertical pass uses the extents of the last computation";
  ViewScroll("H", 3, 0, 0);
  EXPECT_EQ(1, extents_calls) << "the horizontal pass always computes them";
  // The last argument makes the vertical pass compute the extents too.
  ViewScroll("V", 3, 0, 1);
  EXPECT_EQ(2, extents_calls);

  struct Row {
    const char* axes;
    // Scrolling both axes in one call still redraws once, not once per axis.
    int redraws;
  } rows[] = {{"V", 1}, {"H", 1}, {"HV", 1}};
  for (const Row& row : rows) {
    redraws = 0;
    AutoscrollFineStep = 1;
    ViewScroll(row.axes, 2, 1, 1);
    EXPECT_EQ(row.redraws, redraws) << row.axes;
    EXPECT_EQ(0, AutoscrollFineStep) << "a call with redraw ends the fine steps";
  }

  ASSERT_EQ(1, BuffersLock());
  ObjectBuffer.Count = 0;
  BuffersUnlock();
  extents_calls = redraws = 0;
  // The calls above have moved the origin, so the check compares with its present value and not
  // with 0.
  float origin = CanvasView.ViewOriginY;
  ViewScroll("HV", 3, 1, 1);
  EXPECT_EQ(origin, CanvasView.ViewOriginY);
  EXPECT_EQ(0, extents_calls + redraws) << "an empty drawing does not scroll";
}

TEST_F(ViewTest, PixelsToWorldAndCells) {
  CanvasView.ViewOriginX = 1.0f;
  ViewSetup(nullptr, &CanvasView, ViewRecompute);
  float p[3] = {9, 9, 9};
  // y is in the high word and x in the low word: 8 * 0.25 + 1 = 3 across, and 100 * 0.25 = 25
  // down.
  ViewPixelToWorld((100u << 16) | 8, p);
  EXPECT_EQ(3.0f, p[0]);
  EXPECT_EQ(25.0f, p[1]);
  EXPECT_EQ(0.0f, p[2]);
  // 0xFFFF is -1 as a signed 16-bit value, but the word is read as unsigned.
  ViewPixelToWorld(0xFFFF, p);
  EXPECT_EQ(65535 * 0.25f + 1.0f, p[0]) << "a pixel left of the window reads as a large number";

  // Cells are 100 pixels each, counted from the client edge: the origin of 1 mm set above does not
  // shift them. Pixel 300 is past the third column and gives 3, and the far larger 0xFFFF gives 3
  // as well, so the column is capped there.
  struct Row {
    uint32_t x, y;
    int row, column;
  } rows[] = {
      {0, 0, 0, 0}, {0, 99, 0, 0}, {0, 100, 1, 0},     // on the row boundary: the next row
      {99, 0, 0, 0}, {100, 0, 0, 1}, {299, 399, 3, 2},
      {300, 400, 4, 3}, {0xFFFF, 0, 0, 3},
  };
  for (const Row& r : rows) {
    // Starts outside the valid range, so an output that is never written fails the checks.
    int row = -1, column = -1;
    ViewCellFromPixel((r.y << 16) | r.x, &row, &column);
    EXPECT_EQ(r.row, row) << r.x << "," << r.y;
    EXPECT_EQ(r.column, column) << r.x << "," << r.y;
  }
}

// The view's own services on a canvas whose paint leaves the buffers unlocked, as the real
// canvas's paint does.
LRESULT CALLBACK UnlockingPaint(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != WM_PAINT) return DefWindowProcA(window, message, wparam, lparam);
  PAINTSTRUCT ps;
  // BeginPaint marks the window as painted; without it Windows would keep sending WM_PAINT.
  BeginPaint(window, &ps);
  EndPaint(window, &ps);
  BuffersUnlock();
  return 0;
}

class ViewServicesTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    ParameterSetsInit();
    ColorParameters.X_Calibration = ColorParameters.Y_Calibration = 4.0f;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = UnlockingPaint;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ViewServicesCanvas";
    RegisterClassA(&wc);
    // The window has to be visible, since a hidden one gets no WM_PAINT and the unlocking would
    // never happen.
    canvas = CreateWindowA("ViewServicesCanvas", "", WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0, 300,
                           400, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, canvas);
    ShellWindows.Canvas = canvas;
    ViewSetup(nullptr, &CanvasView, ViewReset);
  }
  void TearDown() override {
    ShellWindows.Canvas = nullptr;
    DestroyWindow(canvas);
    ParameterSetsInit();
    DrawingTest::TearDown();
  }
  HWND canvas = nullptr;
};

TEST_F(ViewServicesTest, ZoomAndScrollKeepTheCallersLockAndRecountTheStatistics) {
  // Makes room for both records before the count claims them; records are numbered from 1.
  ASSERT_EQ(1, ObjBufEnsure(2, 0));
  ObjectBuffer.Count = 2;
  RecWrite(1).Type = ObjLine;
  RecWrite(2).Type = ObjLine;
  RecWrite(2).Line.OriginX = 40.0f;
  // A wrong count on purpose: the 2 expected below can then come only from a recount.
  ObjectStatistics.Live = 0;   // left over from before the objects came
  float p[2] = {20.0f, 20.0f};
  ASSERT_EQ(1, ViewZoomStep(canvas, &CanvasView, p, 1));
  EXPECT_EQ(1, BuffersLocked) << "the redraw locks the buffers again after the canvas's paint";
  ViewScroll("V", SB_PAGEDOWN, 1, 1);
  EXPECT_EQ(2, ObjectStatistics.Live);
  EXPECT_EQ(1, BuffersLocked);
}

}  // namespace
