// The canvas's paint and the printed output of the same drawing through the same View put their
// ink in the same places where the two do not differ on purpose (no widths beyond a pixel, no
// halos, shadows or highlights, no screen-only marks).
#include <gtest/gtest.h>
#include "canvas/canvas_window.h"
#include "model/parameter_sets.h"
#include "render/object_renderer.h"
#include "render/output_passes.h"
#include "render/screen_colors.h"
#include "render/view.h"
#include "tests/canvas/canvas_fixture.h"
#include "tests/support/molecule_builder.h"

namespace {

class CanvasPrintAgreement : public CanvasTest {};

// Pixels of a that differ from its background and have no such pixel of b within a pixel.
int InkWithoutPartner(const TestDib& a, COLORREF a_ground, const TestDib& b, COLORREF b_ground) {
  int missing = 0;
  for (int y = 0; y < a.Height; ++y)
    for (int x = 0; x < a.Width; ++x) {
      if (a.Pixel(x, y) == a_ground) continue;
      bool found = false;
      for (int dy = -1; dy <= 1 && !found; ++dy)
        for (int dx = -1; dx <= 1 && !found; ++dx) {
          const COLORREF c = b.Pixel(x + dx, y + dy);
          found = c != CLR_INVALID && c != b_ground;
        }
      missing += !found;
    }
  return missing;
}

TEST_F(CanvasPrintAgreement, ScreenPaintAndPrintAgreeInInk) {
  GraphicParameters.LineWidth = 0.1f;
  AddLine(10, 10, 40, 0.1f);
  const int circle = Add(ObjCircle, 80, 30);
  RecWrite(circle).Circle.Radius = 12;
  RecWrite(circle).Circle.Step = 3;
  RecWrite(circle).WidthWord = 10;
  RecWrite(circle).Circle.FillColor = ColorInvisible;   // fills are printed only
  std::vector<int> ring = MolRingAtoms(6, 40, 60, 8);
  for (int b : MolRingBonds(ring, {BondSingle, BondDouble})) RecWrite(b).WidthWord = 10;
  const int n = MolAtom(60, 60, "NH");
  RecWrite(MolBond(ring[0], n)).WidthWord = 10;
  PrintParameters.Shadow = PrintParameters.Highlight = 0;
  const COLORREF ground = RealizedColors.BackgroundColor;
  TestDib screen(600, 400, ground), print(600, 400, RGB(255, 255, 255));
  CanvasDrawingPaint(Canvas, screen.Dc);
  const RECT out = {0, 0, 599, 399};
  OutputPassLinks = {};
  DrawAllObjects(print.Dc, &CanvasView, &out, DrawPrint);
  screen.SaveBmp(ArtefactPath("canvas_print_screen.bmp"));
  print.SaveBmp(ArtefactPath("canvas_print_print.bmp"));
  EXPECT_GT(print.CountNot(RGB(255, 255, 255)), 500);
  EXPECT_EQ(0, InkWithoutPartner(screen, ground, print, RGB(255, 255, 255)));
  EXPECT_EQ(0, InkWithoutPartner(print, RGB(255, 255, 255), screen, ground));
}

}  // namespace
