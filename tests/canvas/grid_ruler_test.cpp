// The grid and the ruler: snapping on square, hexagonal and turned grids, grids a settings file may
// hold that cannot work, the grid points and the ruler's ticks as pixels of the canvas's screen
// context, and both grid tools driven by canvas messages.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "canvas/grid_ruler.h"
#include "core/messages.h"
#include "core/own_button_ids.h"
#include "core/tool_state.h"
#include "model/parameter_sets.h"
#include "render/screen_colors.h"
#include "render/view.h"
#include "core/gdi_objects.h"
#include "core/prompt_ids.h"
#include "tests/canvas/draw_tool_fixture.h"

namespace {

constexpr COLORREF White = RGB(255, 255, 255);
constexpr double Deg30 = 0.523598829905192;

class GridTest : public DrawToolTest {
 protected:
  void SetUp() override {
    DrawToolTest::SetUp();
    // The window's white is the background; grid and ruler in colours of their own.
    RealizedColors.BackgroundColor = White;
    RealizedColors.GridColor = RGB(0, 0, 255);
    RealizedColors.RulerColor = RGB(0, 128, 0);
    const COLORREF colors[3] = {RealizedColors.BackgroundColor, RealizedColors.DialogColor, RealizedColors.RulerColor};
    for (int i = 0; i < 3; ++i) ShellGdiObjects.RulerPens[i] = CreatePen(PS_SOLID, 1, colors[i]);
    Grid(0, 0, 0, 10, 0);
    BigGridPoints = 0;
    GridParamsChanged = 0;   // the tools' tests tell whether they mark the grid changed
  }
  void TearDown() override {
    for (HPEN& pen : ShellGdiObjects.RulerPens) {
      DeleteObject(pen);
      pen = nullptr;
    }
    DrawToolTest::TearDown();
  }
  // Grid 0 with type, origin, spacing and direction; the extra angle as the type wants it.
  static void Grid(int type, float x0, float y0, float spacing, double direction, float z0 = 0) {
    GridParameters.Typ[0] = (int16_t)type;
    GridParameters.X0Position[0] = x0;
    GridParameters.Y0Position[0] = y0;
    GridParameters.ZOrigin[0] = z0;
    GridParameters.PointDistance[0] = spacing;
    GridParameters.Direction[0] = direction;
    GridParameters.DirectionOffset[0] = type == 2 ? Deg30 : 0.0;
    ToolState.CurrentGrid = 0;
  }
};

TEST_F(GridTest, PointsSnapToTheNearestRowAndThenTheNearestPointOfIt) {
  struct Case {
    int type;
    float x0, y0, spacing;
    double direction;
    float x, y, want_x, want_y;
  } cases[] = {
      {0, 0, 0, 5, 0, 7.4f, 12.6f, 5, 15},
      {0, 0, 0, 5, 0, 2.5f, 2.5f, 5, 5},   // halves round upward
      {1, 0, 0, 10, 0, 5, 8.66f, 5, 8.660254f},
      {1, 0, 0, 10, 0, 0.2f, 17.5f, 0, 17.320508f},
      {1, 0, 0, 10, 0, 14, 10, 15, 8.660254f},      // odd row shifted by half the spacing
      {2, 0, 0, 10, 0, 8, 6, 8.660254f, 5},          // corner up: rows turned by 30 degrees
      {0, 10, 10, 5, 1.5707963267948966, 13, 21, 15, 20},   // rows along +y
      {0, 1, 1, 2, 0.7853981633974483, 2.5f, 2.3f, 1 + 1.4142135f, 1 + 1.4142135f},
  };
  for (const Case& c : cases) {
    Grid(c.type, c.x0, c.y0, c.spacing, c.direction, 1.5f);
    float p[3] = {c.x, c.y, 0};
    EXPECT_EQ(1, GridSnap(p)) << c.x << "," << c.y;
    EXPECT_NEAR(c.want_x, p[0], 2e-5f) << "type " << c.type << " at " << c.x << "," << c.y;
    EXPECT_NEAR(c.want_y, p[1], 2e-5f) << "type " << c.type << " at " << c.x << "," << c.y;
    EXPECT_EQ(1.5f, p[2]);
  }
  // Outside the view (0..150 x 0..100 mm) the point is snapped all the same; the result says so.
  Grid(1, 0, 0, 10, 0);
  float p[3] = {4, -9, 0};
  EXPECT_EQ(0, GridSnap(p));
  EXPECT_NEAR(5, p[0], 1e-5f);
  EXPECT_NEAR(-8.660254f, p[1], 1e-5f);
  float beyond[3] = {201, 50, 0};
  EXPECT_EQ(0, GridSnap(beyond));
  EXPECT_FLOAT_EQ(200, beyond[0]);
}

TEST_F(GridTest, AGridFromASettingsFileThatCannotWorkNeitherSnapsNorDraws) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    float x0, spacing;
    double direction;
  } dead[] = {{0, 0, 0}, {0, -5, 0}, {0, nan, 0}, {0, inf, 0}, {0, 10, (double)nan}, {nan, 10, 0}};
  ToolState.GridShown = 1;
  for (const Case& c : dead) {
    Grid(0, c.x0, 0, c.spacing, c.direction);
    float p[3] = {7.4f, 12.6f, 3};
    EXPECT_EQ(0, GridSnap(p)) << c.spacing;
    EXPECT_EQ(7.4f, p[0]);
    EXPECT_EQ(12.6f, p[1]);
    EXPECT_EQ(3.0f, p[2]);
    EXPECT_EQ(0, GridPointsDraw(1, 0));
    RulerDraw(&CanvasView, 1);
  }
  EXPECT_GT(Feedback->CountNot(White), 0) << "the ruler still draws, and every call came back";
  // Huge and tiny spacings give finite points and draw at most a few points.
  for (float spacing : {1e30f, 3e38f, 1e-30f}) {
    Grid(1, 20, 20, spacing, 0);
    float p[3] = {33, 44, 0};
    GridSnap(p);
    EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1])) << spacing;
    Feedback->Fill(White);
    GridPointsDraw(1, 0);
    EXPECT_LE(Feedback->CountNot(White), 8) << spacing;
  }
  // An origin far beyond the view is out of reach of the drawing.
  Grid(0, 1e20f, 0, 10, 0);
  EXPECT_EQ(0, GridPointsDraw(1, 0));
}

TEST_F(GridTest, GridPointsArePixelsWithACrossAtTheOrigin) {
  Grid(0, 20, 20, 10, 0);   // every 40 pixels, origin at pixel (80, 80)
  const COLORREF grid = RealizedColors.GridColor;
  ASSERT_NE(White, grid);
  EXPECT_EQ(1, GridPointsDraw(1, 0));
  // 15 columns by 10 rows in the 600 x 400 window; the origin's cross has 8 pixels, no centre.
  EXPECT_EQ(149 + 8, Feedback->CountNot(White));
  for (int d : {-2, -1, 1, 2}) {
    EXPECT_EQ(grid, Feedback->Pixel(80 + d, 80));
    EXPECT_EQ(grid, Feedback->Pixel(80, 80 + d));
  }
  EXPECT_EQ(White, Feedback->Pixel(80, 80));
  EXPECT_EQ(grid, Feedback->Pixel(120, 120));
  EXPECT_EQ(White, Feedback->Pixel(119, 120));
  // Erased in the background colour.
  EXPECT_EQ(1, GridPointsDraw(0, 0));
  EXPECT_EQ(0, Feedback->CountNot(White));
  // Big points: 2 x 2 blocks whose bottom-right pixel is the lattice point.
  BigGridPoints = 1;
  GridPointsDraw(1, 0);
  // Blocks of column 0 and row 0 stick out of the window; those of the points just beyond its
  // right and bottom edges (pixel 600 and 400) reach into it.
  EXPECT_EQ(149 * 4 + 8 - (2 * 10 + 2 * 15 - 1) + (19 + 29 + 1), Feedback->CountNot(White));
  EXPECT_EQ(grid, Feedback->Pixel(119, 119));
  EXPECT_EQ(grid, Feedback->Pixel(120, 119));
  EXPECT_EQ(grid, Feedback->Pixel(119, 120));
  GridPointsDraw(0, 0);
  BigGridPoints = 0;
  // A hexagonal grid shifts its odd rows by half the spacing.
  Grid(1, 20, 20, 10, 0);
  GridPointsDraw(1, 0);
  EXPECT_EQ(grid, Feedback->Pixel(100, 115));
  EXPECT_EQ(White, Feedback->Pixel(80, 115));
}

TEST_F(GridTest, CloseOrInterruptedGridsAreNotDrawnButStillSnap) {
  Grid(0, 0, 0, 0.975f, 0);   // 3.9 pixels
  EXPECT_EQ(0, GridPointsDraw(1, 0));
  EXPECT_EQ(0, Feedback->CountNot(White));
  float p[3] = {2.1f, 2.1f, 0};
  EXPECT_EQ(1, GridSnap(p));
  EXPECT_FLOAT_EQ(0.975f * 2, p[0]);
  Grid(0, 0, 0, 10, 0);
  UiFakeKey(VK_ESCAPE, true);
  EXPECT_EQ(0, GridPointsDraw(1, 0));
  EXPECT_EQ(0, Feedback->CountNot(White));
  UiFakeKey(VK_ESCAPE, false);
  // The transform feedback goes off before and comes back after.
  ToolState.MoveMode = 1;
  ToolState.SelectionDrawnSolid = 1;
  EXPECT_EQ(1, GridPointsDraw(0, GridFeedbackOff));
  EXPECT_EQ(0, ToolState.SelectionDrawnSolid);
  ToolState.MoveMode = 0;
}

TEST_F(GridTest, RulerTicksInMillimetresAndInchesLineUpWithTheGridOrigin) {
  const COLORREF ruler = RealizedColors.RulerColor;
  ASSERT_NE(White, ruler);
  ASSERT_EQ(12, RulerTickLengths[0]);
  ASSERT_EQ(4, RulerTickLengths[1]);
  ASSERT_EQ(6, RulerTickLengths[2]);
  ASSERT_EQ(10, RulerTickLengths[3]);
  // The tick length in pixels at column x of the bottom ruler.
  auto tick = [&](int x) {
    int n = 0;
    while (n < 20 && Feedback->Pixel(x, 399 - n) == ruler) ++n;
    return n;
  };
  RulerDraw(&CanvasView, 1);
  EXPECT_EQ(4, tick(4));
  EXPECT_EQ(0, tick(6));
  EXPECT_EQ(6, tick(20));
  EXPECT_EQ(10, tick(40));
  EXPECT_EQ(4, tick(596));
  // The left ruler counts from the bottom edge upwards: tick 2 eight pixels up, tick 10 forty.
  EXPECT_EQ(ruler, Feedback->Pixel(3, 392));
  EXPECT_EQ(White, Feedback->Pixel(4, 392));
  EXPECT_EQ(ruler, Feedback->Pixel(9, 360));
  EXPECT_EQ(White, Feedback->Pixel(10, 360));
  RulerDraw(&CanvasView, 0);
  EXPECT_EQ(0, Feedback->CountNot(White));
  // With the grid shown every tenth tick falls on the grid origin's column (7 mm: pixel 28, 68...).
  ToolState.GridShown = 1;
  Grid(0, 7, 0, 10, 0);
  RulerDraw(&CanvasView, 1);
  EXPECT_EQ(10, tick(68));
  EXPECT_EQ(10, tick(108));
  EXPECT_EQ(6, tick(88));
  EXPECT_EQ(4, tick(72));
  RulerDraw(&CanvasView, 0);
  // Tenths of an inch: every 10.16 pixels.
  ToolState.GridShown = 0;
  SystemParameters.Unit = UnitInch;
  RulerDraw(&CanvasView, 1);
  EXPECT_EQ(4, tick(10));
  EXPECT_EQ(6, tick(51));
  EXPECT_EQ(10, tick(102));
  RulerDraw(&CanvasView, 0);
  SystemParameters.Unit = UnitMillimetre;
  // Under 1.5 pixels per millimetre there is no ruler.
  View coarse = CanvasView;
  coarse.PixelsPerMmX = 1.4f;
  RulerDraw(&coarse, 1);
  EXPECT_EQ(0, Feedback->CountNot(White));
}

TEST_F(GridTest, ThePositionToolMovesTheGridOriginToTheClick) {
  ToolState.GridPositionMode = 1;
  MoveMm(40, 40);
  EXPECT_EQ(PromptGridPosition, PromptShown);
  Press(33, 44);
  EXPECT_FLOAT_EQ(33, GridParameters.X0Position[0]);
  EXPECT_FLOAT_EQ(44, GridParameters.Y0Position[0]);
  EXPECT_EQ(1, ToolState.GridShown);
  EXPECT_EQ(0, ToolState.GridPositionMode);
  EXPECT_EQ(0, GridParamsChanged);
  EXPECT_EQ(RealizedColors.GridColor, Feedback->Pixel(33 * 4 + 1, 44 * 4)) << "the grid is drawn";
  EXPECT_EQ(0, ObjectBuffer.Count);
}

TEST_F(GridTest, TheOrientationToolSetsOriginSpacingAndDirectionFromTwoPoints) {
  Grid(2, 0, 0, 10, 0);
  GridParamsChanged = 0;
  ToolState.GridOrientationMode = 1;
  MoveMm(40, 40);
  EXPECT_EQ(PromptGridOrientFirst, PromptShown);
  // A right click before the first point does nothing.
  Right(60, 60);
  EXPECT_EQ(1, ToolState.GridOrientationMode);
  EXPECT_EQ(10.0f, GridParameters.PointDistance[0]);
  Click(20, 20);
  EXPECT_EQ(1, ToolState.GridOrientationStarted);
  EXPECT_EQ(PromptGridOrientSecond, PromptShown);
  // Nor does one on the first point itself.
  Right(20, 20);
  EXPECT_EQ(1, ToolState.GridOrientationStarted);
  EXPECT_EQ(0, GridParamsChanged);
  Right(30, 30);
  EXPECT_EQ(0, ToolState.GridOrientationMode);
  EXPECT_EQ(0, ToolState.GridOrientationStarted);
  EXPECT_FLOAT_EQ(20, GridParameters.X0Position[0]);
  EXPECT_FLOAT_EQ(20, GridParameters.Y0Position[0]);
  EXPECT_NEAR(std::sqrt(200.0f), GridParameters.PointDistance[0], 1e-5f);
  EXPECT_NEAR(0.7853981633974483, GridParameters.Direction[0], 1e-6);
  EXPECT_EQ(1, GridParameters.Typ[0]);
  EXPECT_EQ(0.0, GridParameters.DirectionOffset[0]);
  EXPECT_EQ(1, GridParamsChanged);
  EXPECT_EQ(1, ToolState.GridShown);
  // The line drawn is a row of the new grid.
  float p[3] = {30.2f, 29.9f, 0};
  GridSnap(p);
  EXPECT_NEAR(30, p[0], 1e-4f);
  EXPECT_NEAR(30, p[1], 1e-4f);
  EXPECT_EQ(0, ObjectBuffer.Count);
}

}  // namespace
