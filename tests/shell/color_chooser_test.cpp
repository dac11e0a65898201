// The colour chooser: its grid, picks by kind and button, drags, and the colour samples.
#include <gtest/gtest.h>
#include <algorithm>
#include "model/object_buffer.h"
#include "render/object_renderer.h"
#include "shell/dialogs/color_chooser.h"
#include "shell/dialogs/parameter_dialogs.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/dib.h"

namespace {

// A chooser with a client area of 240 x 400 (margin 12, cells 31 wide, rows about 13.5 high, the
// grey row twice that) over an opener with the two colour samples.
class ChooserTest : public ShellTest {
 protected:
  HWND Opener = nullptr, Chooser = nullptr;
  bool ClassWasThere = false;
  void SetUp() override {
    ShellTest::SetUp();
    // A class this test registers goes again after it: start-up registers the program's classes
    // itself and refuses one that is there already.
    WNDCLASSA wc;
    ClassWasThere = GetClassInfoA(GetModuleHandleA(nullptr), "QorvantaFarbWClass", &wc) != 0;
    ASSERT_TRUE(ColorChooserClassEnsure());
    Opener = TestWindowCreate(300, 100, 200, 100);
    CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 10, 10, 30, 20, Opener, (HMENU)(INT_PTR)GpColorSample, nullptr,
                  nullptr);
    CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 50, 10, 30, 20, Opener, (HMENU)(INT_PTR)GpFillSample, nullptr,
                  nullptr);
    Chooser = CreateWindowExA(0, "QorvantaFarbWClass", "", WS_POPUP | WS_VISIBLE, 0, 0, 240, 400, Opener, nullptr,
                              nullptr, nullptr);
    ASSERT_TRUE(Chooser);
    SetWindowLongPtrA(Chooser, ChooserOpenerWord, (LONG_PTR)Opener);
    Kind(ChooserLineColor);
    GraphicParamsWork = GraphicParameters;
  }
  void TearDown() override {
    DestroyWindow(Opener);
    if (!ClassWasThere) UnregisterClassA("QorvantaFarbWClass", GetModuleHandleA(nullptr));
    PrintBackgroundColorsWork = nullptr;
    ShellTest::TearDown();
  }
  void Kind(uint16_t kind) { SetWindowLongA(Chooser, ChooserKindWord, kind); }
  void Press(UINT message, int x, int y, WPARAM keys) { SendMessageA(Chooser, message, keys, MAKELPARAM(x, y)); }
};

TEST_F(ChooserTest, HitTestFindsCellsMarginsAndTheInvisibleRow) {
  struct Row {
    uint16_t Kind;
    int X, Y;
    int Color;
  } rows[] = {
      {ChooserLineColor, 0, 0, 0},       // the margin belongs to the first row and column
      {ChooserLineColor, 5, 30, 0},      // the grey row is twice as high
      {ChooserLineColor, 43, 20, 0},     // a right edge still belongs to its cell
      {ChooserLineColor, 44, 20, 1},
      {ChooserLineColor, 229, 20, 6},
      {ChooserLineColor, 231, 20, 254},  // right of the grid
      {ChooserLineColor, 20, 45, 7},
      {ChooserLineColor, 200, 357, 174},
      {ChooserLineColor, 20, 375, 177},  // the invisible cell, three cells wide
      {ChooserLineColor, 100, 375, 177},
      {ChooserLineColor, 110, 375, 254},
      {ChooserLineColor, 20, 395, 254},  // below the last row
      {ChooserFillColor, 20, 375, 177},
      {ChooserBackground, 20, 375, 254}, // the print background has no invisible row
      {ChooserBackground, 200, 357, 174},
  };
  HDC dc = GetDC(Chooser);
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.Kind << " at " << row.X << "," << row.Y);
    EXPECT_EQ(row.Color, ColorGridPaint(dc, Chooser, MAKELPARAM(row.X, row.Y), row.Kind, GridHitTest, 0));
    EXPECT_EQ(row.Color, ChooserLastHit);
  }
  ReleaseDC(Chooser, dc);
}

TEST_F(ChooserTest, PicksFollowKindAndButton) {
  GraphicParamsWork.ColorNumber = 5;
  GraphicParamsWork.FillColor = 177;
  Press(WM_LBUTTONDOWN, 20, 45, MK_LBUTTON);
  EXPECT_EQ(7, GraphicParamsWork.ColorNumber);
  Press(WM_LBUTTONDOWN, 240, 45, MK_LBUTTON);
  EXPECT_EQ(7, GraphicParamsWork.ColorNumber) << "no cell, no change";
  Press(WM_RBUTTONDOWN, 20, 375, MK_RBUTTON);
  EXPECT_EQ(7, GraphicParamsWork.ColorNumber) << "the right button ignores the invisible cell";
  Press(WM_LBUTTONDOWN, 20, 375, MK_LBUTTON);
  EXPECT_EQ(177, GraphicParamsWork.ColorNumber);
  EXPECT_EQ(177, GraphicParamsWork.FillColor) << "the line chooser leaves the fill alone";
  Kind(ChooserFillColor);
  Press(WM_RBUTTONDOWN, 44, 20, MK_RBUTTON);
  EXPECT_EQ(1, GraphicParamsWork.FillColor);
  // A drag with the left button picks every cell passed; the release changes nothing further.
  Kind(ChooserLineColor);
  Press(WM_MOUSEMOVE, 20, 45, MK_LBUTTON);
  EXPECT_EQ(7, GraphicParamsWork.ColorNumber);
  Press(WM_MOUSEMOVE, 50, 45, MK_LBUTTON);
  EXPECT_EQ(8, GraphicParamsWork.ColorNumber);
  Press(WM_MOUSEMOVE, 80, 45, 0);
  Press(WM_LBUTTONUP, 80, 45, 0);
  EXPECT_EQ(8, GraphicParamsWork.ColorNumber);
  Press(WM_MOUSEMOVE, 80, 45, MK_LBUTTON | MK_RBUTTON);
  EXPECT_EQ(8, GraphicParamsWork.ColorNumber) << "both buttons held pick nothing";
  // A double click picks and closes (hides) the chooser.
  Press(WM_LBUTTONDBLCLK, 20, 20, MK_LBUTTON);
  EXPECT_EQ(0, GraphicParamsWork.ColorNumber);
  EXPECT_FALSE(IsWindowVisible(Chooser));
  EXPECT_TRUE(IsWindow(Chooser));
}

TEST_F(ChooserTest, BackgroundPicksKeepTheNeighboursMark) {
  int16_t colors[2] = {10, 20};
  PrintBackgroundColorsWork = colors;
  Kind(ChooserBackground);
  TestDib dib(240, 400);
  // Paint into the picture what the window shows: the grid, then both marks.
  ColorGridPaint(dib.Dc, Chooser, 0, ChooserBackground, GridPaintMarked, 254);
  ColorGridPaint(dib.Dc, Chooser, 0, ChooserBackground, GridPaintMarked, 10);
  ColorGridPaint(dib.Dc, Chooser, 0, ChooserBackground, GridPaintMarked, 11);
  RECT c10, c11;
  ASSERT_TRUE(ColorCellRect(240, 400, ChooserBackground, 10, &c10));
  ASSERT_TRUE(ColorCellRect(240, 400, ChooserBackground, 11, &c11));
  EXPECT_EQ(RGB(255, 255, 255), dib.Pixel(c10.left, c10.top + 5)) << "white outer frame";
  EXPECT_EQ(RGB(0, 0, 0), dib.Pixel(c10.left + 1, c10.top + 5)) << "black inner frame";
  EXPECT_EQ(ColorPalette[10], dib.Pixel((c10.left + c10.right) / 2, c10.top + 5));
  // Unmarking 10 repaints its cell, frame included; the neighbour's mark is drawn again.
  ColorGridPaint(dib.Dc, Chooser, 0, ChooserBackground, GridPaintUnmarked, 10);
  EXPECT_EQ(RGB(0, 0, 0), dib.Pixel(c10.left, c10.top + 5));
  EXPECT_EQ(RGB(0, 0, 0), dib.Pixel(c11.left, c11.top + 5)) << "the shared edge lost the neighbour's mark";
  // The pick does both steps on the window: the left value moves to 12, the right stays 20.
  colors[1] = 11;
  Press(WM_LBUTTONDOWN, (c11.right + 10), c11.top + 5, MK_LBUTTON);
  EXPECT_EQ(12, colors[0]);
  EXPECT_EQ(11, colors[1]);
  Press(WM_RBUTTONDOWN, c10.left + 5, c10.top + 5, MK_RBUTTON);
  EXPECT_EQ(10, colors[1]);
}

TEST_F(ChooserTest, SamplesShowTheColourOrTheWindowColourWithAU) {
  GraphicParamsWork.ColorNumber = 33;
  GraphicParamsWork.FillColor = 177;
  DlgSamplePaint(Opener, GpColorSample, 1);
  DlgSamplePaint(Opener, GpFillSample, 1);
  // Read the samples back from the screen.
  HDC dc = GetDC(Opener);
  EXPECT_EQ(ColorPalette[33], GetPixel(dc, 25, 20));
  EXPECT_EQ(RGB(0, 0, 0), GetPixel(dc, 10, 10)) << "black frame";
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), GetPixel(dc, 51, 28));
  int dark = 0;
  for (int y = 15; y < 29; ++y)
    for (int x = 60; x < 75; ++x) dark += GetPixel(dc, x, y) == RGB(0, 0, 0);
  EXPECT_GT(dark, 5) << "the letter u";
  ReleaseDC(Opener, dc);
}

TEST(PagePreview, ShowsPaperPrintableAreaAndTheDrawingAndTellsWhetherItFits) {
  PagePreviewInput in = {};
  in.PageWidth = 200;
  in.PageHeight = 300;
  in.Outside[0] = in.Outside[1] = in.Outside[2] = in.Outside[3] = 0.1f;
  in.XShift = 20;
  in.YShift = 30;
  in.Faktor = 1;
  float extents[4] = {0, 0, 100, 150};
  std::copy(extents, extents + 4, in.Extents);
  TestDib dib(100, 150, RGB(10, 200, 10));
  RECT client = {0, 0, 100, 150};
  uint16_t fits = 7;
  PagePreviewPaint(dib.Dc, client, in, 1, &fits);
  EXPECT_EQ(1, fits);
  EXPECT_EQ(RGB(10, 200, 10), dib.Pixel(3, 3)) << "the paper outside the printable area is left";
  EXPECT_EQ(RGB(0, 0, 0), dib.Pixel(10, 50)) << "printable area framed";
  EXPECT_EQ(RGB(255, 255, 255), dib.Pixel(12, 17));
  // The drawing: 80 x 120 pixels for 200 x 300 units, from (10 + 8, 15 + 12), 40 x 60 big.
  EXPECT_EQ(RGB(0, 0, 0), dib.Pixel(18, 40));
  EXPECT_EQ(RGB(128, 128, 128), dib.Pixel(30, 50));
  in.Faktor = 3;   // now it runs over the printable area
  PagePreviewPaint(dib.Dc, client, in, 1, &fits);
  EXPECT_EQ(0, fits);
  EXPECT_EQ(RGB(0, 0, 0), dib.Pixel(10, 100)) << "the drawing is clipped to the printable area";
  in.NoObjects = 1;
  fits = 7;
  dib.Fill(RGB(10, 200, 10));
  PagePreviewPaint(dib.Dc, client, in, 1, &fits);
  EXPECT_EQ(7, fits) << "nothing to print leaves the flag";
  EXPECT_EQ(RGB(255, 255, 255), dib.Pixel(30, 50)) << "only paper";
}

}  // namespace
