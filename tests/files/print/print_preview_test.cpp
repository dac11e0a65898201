// The print preview page painted into a memory DIB through a View of a window's size.
#include <gtest/gtest.h>
#include "files/print/print_preview.h"
#include "model/parameter_sets.h"
#include "render/object_renderer.h"
#include "render/view.h"
#include "tests/files/print/print_fixture.h"
#include "tests/support/dib.h"

namespace {

// Paints the preview into a bitmap of the window's size and checks single pixels, colour counts
// and the sheet's rectangle in PreviewPageRect. Each test makes its frames and sets
// PrintParameters first, then paints through a View built from an origin in mm and a scale. The
// sheet is placed around the drawing, in the drawing's own mm, so offsets and Faktor move and
// resize the sheet while the frames stay put.
const int W = 300, H = 320;

class PrintPreview : public PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    DeviceSet(nullptr);   // an A4 sheet of 198 x 285 mm without margins
    // A popup without a border has a client area of exactly W x H. It is never shown, since the
    // painting goes to the bitmap.
    Window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, W, H, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, Window);
  }
  void TearDown() override {
    DestroyWindow(Window);
    PrintTest::TearDown();
  }
  // Pixel = (mm - origin) * ppm. From -10 at 1 pixel per mm, the 300 pixels reach to FarX = 290.
  static View At(float x0, float y0, float ppm) {
    View v = {};
    v.ViewOriginX = x0;
    v.ViewOriginY = y0;
    v.PixelsPerMmX = v.PixelsPerMmY = ppm;
    v.MmPerPixelX = v.MmPerPixelY = 1 / ppm;
    v.FarX = x0 + W / ppm;
    v.FarY = y0 + H / ppm;
    v.Zoom = 1;
    return v;
  }
  void Paint(TestDib& dib, View v) {
    // A marker colour the tests do not otherwise use: pixels that still have it were not painted.
    dib.Fill(RGB(1, 2, 3));
    EXPECT_EQ(1, PrintPreviewDraw(Window, dib.Dc, &v, 1));
  }
  // Pixels inside and outside the rectangle that are neither black nor white.
  static void Coloured(const TestDib& dib, const RECT& r, int* inside, int* outside) {
    *inside = *outside = 0;
    for (int y = 0; y < dib.Height; ++y)
      for (int x = 0; x < dib.Width; ++x) {
        const COLORREF c = dib.Pixel(x, y);
        // Sheet, surround and frame lines are pure white or black here, so what is left over is
        // the grey.
        if (c == RGB(0, 0, 0) || c == RGB(255, 255, 255)) continue;
        const bool in = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        ++*(in ? inside : outside);
      }
  }
  HWND Window = nullptr;
};

TEST_F(PrintPreview, TheSheetSitsAtTheOffsetsAndFaktorScalesIt) {
  Frame(0, 0, 50, 40);
  TestDib dib(W, H);
  // With this view a pixel is its mm plus 10, so the sheet covers pixels 10 to 208 across and 10
  // to 295 down.
  Paint(dib, At(-10, -10, 1));
  EXPECT_FLOAT_EQ(0, PreviewPageRect[0]);
  EXPECT_FLOAT_EQ(198, PreviewPageRect[2]);
  EXPECT_FLOAT_EQ(285, PreviewPageRect[3]);
  EXPECT_EQ(RGB(0, 0, 0), dib.Pixel(5, 5)) << "off the sheet";
  EXPECT_EQ(RGB(0, 0, 0), dib.Pixel(250, 100));
  EXPECT_EQ(RGB(255, 255, 255), dib.Pixel(100, 100)) << "the sheet";
  EXPECT_EQ(RGB(255, 255, 255), dib.Pixel(30, 30)) << "inside the frame";
  EXPECT_EQ(0, dib.Count(RGB(1, 2, 3))) << "the whole window painted";

  PrintParameters.Faktor = 2;
  PrintParameters.XPosition = 2;
  Paint(dib, At(-10, -10, 1));
  // Doubling the drawing halves the sheet in drawing mm: 198 / 2 = 99 and 285 / 2 = 142.5. The
  // frame's middle is at 25, so the centred sheet starts at 25 - 49.5 = -24.5.
  EXPECT_FLOAT_EQ(99, PreviewPageRect[2] - PreviewPageRect[0]);
  EXPECT_FLOAT_EQ(142.5f, PreviewPageRect[3] - PreviewPageRect[1]);
  EXPECT_NEAR(25.0f - 49.5f, PreviewPageRect[0], 1e-4f) << "the drawing centred on the sheet";
}

TEST_F(PrintPreview, GreyOnlyOffTheSheet) {
  Frame(-20, 0, 50, 40);
  PrintParameters.XPosition = 0;
  PrintParameters.XShift = -10;   // the drawing sticks out 10 mm on the left
  TestDib dib(W, H);
  Paint(dib, At(-30, -10, 1));
  // The frame starts at -20 and is shifted by -10, so the sheet starts at -20 + 10 = -10, which is
  // pixel 20 in a view from -30. Pixels 10 to 20 hold the part that sticks out.
  const RECT printable = {20, 10, 218, 295};
  int inside = 0, outside = 0;
  Coloured(dib, printable, &inside, &outside);
  EXPECT_EQ(0, inside);
  EXPECT_GT(outside, 0);
  // Entirely on the sheet: no grey at all.
  PrintParameters.XShift = 5;
  Paint(dib, At(-30, -10, 1));
  Coloured(dib, printable, &inside, &outside);
  EXPECT_EQ(0, outside);
}

TEST_F(PrintPreview, ZoomedInNeitherSurroundNorSheetIsPainted) {
  Frame(0, 0, 20, 10);
  PrintParameters.Backgroundtyp = 1;
  PrintParameters.BackgroundColors[0] = PrintParameters.BackgroundColors[1] = 60;
  TestDib dib(W, H);
  // At 3 pixels per mm the window shows 50 to 150 mm across and 50 to about 157 mm down, all on
  // the sheet and clear of the frame, so one colour must fill it.
  Paint(dib, At(50, 50, 3));
  EXPECT_EQ(0, dib.Count(RGB(0, 0, 0)));
  EXPECT_EQ(0, dib.Count(RGB(255, 255, 255)));
  EXPECT_EQ(W * H, dib.Count(PaletteColor(60)));
}

TEST_F(PrintPreview, DrawingBackgroundFillsOnlyTheExtents) {
  Frame(0, 0, 50, 40);
  PrintParameters.Backgroundtyp = 2;
  PrintParameters.BackgroundColors[0] = PrintParameters.BackgroundColors[1] = 60;
  TestDib dib(W, H);
  Paint(dib, At(-10, -10, 1));
  // Pixel 30 is 20 mm, inside the 50 x 40 drawing; pixel 100 is 90 mm, on the bare sheet.
  EXPECT_EQ(PaletteColor(60), dib.Pixel(30, 30));
  EXPECT_EQ(RGB(255, 255, 255), dib.Pixel(100, 100));
}

TEST_F(PrintPreview, OnlySelectedLimitsExtentsAndDrawing) {
  Frame(95, 95, 50, 40);
  const int selected = Frame(100, 100, 20, 20);
  RecFlags(selected) |= FlagSelected;
  PrintParameters.SelectedOnly = 1;
  TestDib dib(W, H);
  Paint(dib, At(90, 90, 1));
  EXPECT_FLOAT_EQ(100, PreviewPageRect[0]) << "the sheet starts at the selected frame";
  // This pixel is (130, 135) in mm, on the lower edge of the unselected frame, so it would be
  // black if that frame were drawn. Pixel (10, 20) is (100, 110), on the left edge of the selected
  // one.
  EXPECT_EQ(RGB(255, 255, 255), dib.Pixel(40, 45)) << "the other frame is not drawn";
  EXPECT_EQ(RGB(0, 0, 0), dib.Pixel(10, 20)) << "the selected frame is";
  PrintParameters.SelectedOnly = 0;
}

}  // namespace
