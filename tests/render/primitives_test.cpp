// The drawing primitives: lines by pen kind and dash pattern, polygons, mitre joins, the line
// intersections, background fills and handle squares, drawn into memory DIBs.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "core/gdi_objects.h"
#include "core/tool_state.h"
#include "model/parameter_sets.h"
#include "render/primitives.h"
#include "tests/render/render_fixture.h"
#include "tests/support/dib.h"

namespace {

// Each test draws into a small white bitmap through a view of known scale and then reads pixels
// back, so the expected numbers are millimetres times pixels per millimetre. The fixture selects
// the stock black pen and brush, which makes drawn pixels differ from White and gives the tests a
// known state to find again after a call. Several tests also set globals that the drawing code
// reads, such as the output clip, the background fill mode and the canvas context, and put them
// back before they end. The line intersection test is pure arithmetic and draws nothing.
const COLORREF White = RGB(255, 255, 255), Black = RGB(0, 0, 0);
// First and last drawn pixel of each unbroken stretch along a row or column, both inclusive, so
// {16, 24} is nine pixels.
typedef std::vector<std::pair<int, int>> Runs;

// Googletest builds a new fixture for each test, so every test starts with its own bitmap. Stock
// objects need no deletion, and the tests on restored context state compare against these same
// handles.
class Primitives : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    SelectObject(dib.Dc, GetStockObject(BLACK_PEN));
    SelectObject(dib.Dc, GetStockObject(BLACK_BRUSH));
  }
  TestDib dib{200, 100};
};

// At 1 px/mm the line from x = 10 to 20 covers pixels 10 to 19 when the end is left out, as GDI's
// LineTo does, and 10 to 20 when it is set. The zero-length cases show the same difference: one
// pixel against none.
TEST_F(Primitives, ThinLineSetsItsEndPixelAndPenLineDoesNot) {
  View v = ViewOf(1, 200, 100);
  int line = AddLine(0, 0, 0);
  struct Case { int kind; SegmentMm s; int pixels; bool end_set; } cases[] = {
      {PenKindPen, {10, 10, 20, 10}, 10, false},
      {PenKindThin, {10, 10, 20, 10}, 11, true},
      {PenKindThin, {20, 10, 20, 10}, 1, true},   // zero length: the end pixel alone
      {PenKindPen, {20, 10, 20, 10}, 0, false},
  };
  for (const Case& c : cases) {
    dib.Fill(White);
    ThickLineDrawPlain(dib.Dc, line, c.s, &v, c.kind, 0);
    EXPECT_EQ(dib.CountNot(White), c.pixels) << c.kind;
    EXPECT_EQ(dib.Pixel(20, 10) == Black, c.end_set) << c.kind;
  }
}

TEST_F(Primitives, SquareEndedLineIsAQuadrilateralOfTheLineWidth) {
  View v = ViewOf(4, 200, 100);
  // Widths are in hundredths of a millimetre: 200 is 2 mm, or 8 pixels at this scale, 4 to each
  // side of row 20. With scale 0 the width is divided by Faktor, so Faktor 2 leaves 2 pixels to
  // each side, rows 18 to 22. A width of 10 comes to 0.4 pixels and falls back to a single row.
  struct Case { const char* what; uint16_t width; float faktor; int16_t scale; float len; Runs column; } cases[] = {
      // 2 mm at 4 px/mm: rows 16..24 about y = 20 (5 mm), flat ends at x = 20 and 60.
      {"2 mm", 200, 1, 1, 10, {{16, 24}}},
      {"divided by Faktor 2 while widths keep their size", 200, 2, 0, 10, {{18, 22}}},
      {"grown with Faktor when widths scale", 200, 2, 1, 10, {{16, 24}}},
      {"a Faktor of 0 counts as 1", 200, 0, 0, 10, {{16, 24}}},
      {"0.1 mm is below a pixel: a thin line", 10, 1, 1, 10, {{20, 20}}},
      {"zero length draws nothing", 200, 1, 1, 0, {}},
  };
  for (const Case& c : cases) {
    dib.Fill(White);
    PrintParameters.Faktor = c.faktor;
    PrintParameters.ScaleLineWidths = c.scale;
    int line = AddLine(0, 0, 0, c.width | 0x8000);
    ThickLineDrawPlain(dib.Dc, line, SegmentMm{5, 5, 5 + c.len, 5}, &v, PenKindQuad, 0);
    Runs column;
    // Column 40 is the middle of the line, well away from both ends. Each drawn row is first noted
    // as a run of its own, and the next loop joins neighbouring rows, so a gap across the width
    // would show up as a second run.
    for (int y = 0; y < dib.Height; ++y)
      if (dib.Pixel(40, y) != White) column.push_back({y, y});
    Runs merged;
    for (auto& r : column)
      if (!merged.empty() && merged.back().second == r.first - 1) {
        merged.back().second = r.first;
      } else {
        merged.push_back(r);
      }
    if (c.len == 0) {
      EXPECT_EQ(dib.CountNot(White), 0) << c.what;
    } else {
      EXPECT_EQ(merged, c.column) << c.what;
    }
    // The line runs from pixel 20 to 60. Ends extended by half the width would colour the pixels
    // two further out.
    if (c.width == 200 && c.len > 0) {
      EXPECT_EQ(dib.Pixel(18, 20), White) << c.what << ": flat start";
      EXPECT_EQ(dib.Pixel(62, 20), White) << c.what << ": flat end";
    }
  }
}

TEST_F(Primitives, LocalPointsGoThroughTheRecordFrame) {
  View v = ViewOf(1, 200, 100);
  int line = AddLine(100, 20, 0);
  // The first matrix pair is the page direction of local x, here (0, 1). With the last argument 1
  // the points are local to the record, so (0, 0) to (30, 0) becomes (100, 20) to (100, 50): 31
  // pixels with the end pixel set.
  RecWrite(line).Matrix[0] = 0; RecWrite(line).Matrix[1] = 1; RecWrite(line).Matrix[2] = -1; RecWrite(line).Matrix[3] = 0;
  ThickLineDrawPlain(dib.Dc, line, SegmentMm{0, 0, 30, 0}, &v, PenKindThin, 1);
  EXPECT_EQ(RunsInRow(dib, 35, White), (Runs{{100, 100}}));   // local x runs down the page
  EXPECT_EQ(dib.CountNot(White), 31);
}

TEST_F(Primitives, PatternsByLineType) {
  View v = ViewOf(10, 200, 100);
  // The line type sits in the top two bits and the spacing, in hundredths of a millimetre, in the
  // 14 bits below: 3 mm of type 1 gives 0x4000 + 300.
  auto dash = [](float spacing, int type) { return (uint16_t)((type << 14) | (int)std::lround(spacing * 100)); };
  // A 10 mm line from x = 5 mm (pixel 50 to 150) at y = 5 mm.
  struct Case { const char* what; uint16_t dash; int kind; uint16_t width; Runs runs; } cases[] = {
      {"dashed 3 mm: count 3, dashes of 3.33 mm at both ends", dash(3, 1), PenKindPen, 0, {{50, 82}, {117, 149}}},
      {"dashed 2.5 mm: count 4 made 5, three dashes of 2 mm", dash(2.5f, 1), PenKindPen, 0,
       {{50, 69}, {90, 109}, {130, 149}}},
      {"dotted: count 3 gives 4 dots including both ends", dash(3, 2), PenKindPen, 0,
       {{50, 50}, {83, 83}, {117, 117}, {150, 150}}},
      {"dotted squares of the line width centred on the dots", dash(3, 2), PenKindQuad, 0x8000 | 100,
       {{45, 55}, {78, 88}, {112, 122}, {145, 155}}},
      {"dash-dot: dashes with a dot between", dash(2.5f, 3), PenKindPen, 0,
       {{50, 69}, {80, 80}, {90, 109}, {120, 120}, {130, 149}}},
      {"type bits 0 draw nothing", dash(3, 0), PenKindPen, 0, {}},
  };
  for (const Case& c : cases) {
    dib.Fill(White);
    int line = AddLine(0, 0, 0, c.width);
    DrawThickLine(dib.Dc, line, SegmentMm{5, 5, 15, 5}, &v, c.kind, 0, c.dash);
    Runs got = RunsInRow(dib, 50, White);
    // This must stop the test on a mismatch, because the loop below indexes the expected runs by
    // the number found.
    ASSERT_EQ(got.size(), c.runs.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      // Fitted marks end between pixels, such as 83.3 and 116.7, so one pixel of rounding is
      // allowed.
      EXPECT_NEAR(got[i].first, c.runs[i].first, 1) << c.what << " run " << i;
      EXPECT_NEAR(got[i].second, c.runs[i].second, 1) << c.what << " run " << i;
    }
  }
}

TEST_F(Primitives, DashWordWithoutSpacingDrawsSolid) {
  View v = ViewOf(10, 200, 100);
  int line = AddLine(0, 0, 0);
  // Type 1 with spacing 0 has no length to divide by and draws a full line, unlike type 0, which
  // draws nothing. Pixel 150 stays white because the pen kind leaves out its end.
  DrawThickLine(dib.Dc, line, SegmentMm{5, 5, 15, 5}, &v, PenKindPen, 0, 1 << 14);
  EXPECT_EQ(RunsInRow(dib, 50, White), (Runs{{50, 149}}));
}

TEST_F(Primitives, PolygonsAndPolylinesKeepTheirPointLimits) {
  View v = ViewOf(1, 200, 100);
  PointMm ring[9];
  for (int i = 0; i < 9; ++i) {
    float a = i * 6.283186f / 9;
    ring[i] = {50 + 30 * std::cos(a), 50 + 30 * std::sin(a)};
  }
  // Polygons take up to 8 points and polylines up to 6. One point more draws nothing at all
  // instead of a shortened shape. The centre (50, 50) lies inside the polygon but off the open
  // polyline, so it tells filling from outlining.
  struct Case { bool polygon; int count; bool drawn; } cases[] = {
      {true, 8, true}, {true, 9, false}, {false, 6, true}, {false, 7, false},
  };
  for (const Case& c : cases) {
    dib.Fill(White);
    if (c.polygon) {
      ObjectPolygonDraw(dib.Dc, ring, c.count, 0, &v);
    } else {
      ObjectPolylineDraw(dib.Dc, ring, c.count, 0, &v);
    }
    EXPECT_EQ(dib.CountNot(White) > 0, c.drawn) << c.polygon << " " << c.count;
    if (c.drawn) {
      EXPECT_EQ(dib.Pixel(50, 50) == Black, c.polygon) << "filled only as a polygon";
    }
  }
}

TEST_F(Primitives, PolygonInAFrameAndClippedToTheOutputClip) {
  View v = ViewOf(1, 200, 100);
  int frame = Add(ObjFrame);
  RecWrite(frame).Frame.OriginX = 100;
  RecWrite(frame).Frame.OriginY = 10;
  PointMm square[4] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
  // Given a record, the points are relative to its frame: the square covers x 100 to 140 and y 10
  // to 50 on the page.
  ObjectPolygonDraw(dib.Dc, square, 4, frame, &v);
  EXPECT_EQ(dib.Pixel(120, 30), Black);
  EXPECT_EQ(dib.Pixel(90, 30), White);

  dib.Fill(White);
  OutputClipPolygon[0] = {110, 20}; OutputClipPolygon[1] = {130, 20};
  OutputClipPolygon[2] = {130, 40}; OutputClipPolygon[3] = {110, 40};
  OutputClipOn = 1;
  // One corner inside the clip: the clipped square runs from the clip's top-left corner to it.
  PointMm corner_in[4] = {{0, 0}, {25, 0}, {25, 25}, {0, 25}};
  ObjectPolygonDraw(dib.Dc, corner_in, 4, frame, &v);
  EXPECT_EQ(dib.Pixel(120, 30), Black);
  EXPECT_EQ(dib.Pixel(105, 30), White);
  EXPECT_EQ(dib.Pixel(120, 15), White);
  EXPECT_EQ(dib.Pixel(127, 30), White);
  int before = dib.CountNot(White);
  ObjectPolygonDraw(dib.Dc, square, 4, frame, &v);   // every corner outside: nothing is left
  EXPECT_EQ(dib.CountNot(White), before);
  // The clip is global and would cut the drawing of later tests if left on.
  OutputClipOn = 0;
}

// The farthest drawn pixel from a point.
double Reach(const TestDib& dib, double px, double py) {
  // Stays at -1 when nothing is drawn, which is how the case without a join is recognised.
  double reach = -1;
  for (int y = 0; y < dib.Height; ++y)
    for (int x = 0; x < dib.Width; ++x)
      if (dib.Pixel(x, y) != White) reach = std::fmax(reach, std::hypot(x - px, y - py));
  return reach;
}

TEST_F(Primitives, MitreJoinsAreCutBeyondTheLimit) {
  View v = ViewOf(1, 200, 100);
  int line = AddLine(0, 0, 0, 1000 | 0x8000);   // 10 mm: half width 5
  const float pi = 3.141593f;
  // The limit counts half widths. The mitre point lies 1 / cos(turn / 2) half widths out: for 90
  // degrees 1.41 x 5 = 7.1 pixels, for 160 degrees 5.76 x 5 = 28.8. The bounds leave about a pixel
  // for rounding.
  struct Case { const char* what; float turn_deg; float limit; double min_reach, max_reach; } cases[] = {
      // A right angle: the mitre point lies 1.41 half widths from the corner, within limit 2.
      {"right angle, limit 2: mitred", 90, 2, 6.5, 7.6},
      {"right angle, limit 1: bevelled", 90, 1, 0, 5.6},
      {"right angle the other way round", -90, 2, 6.5, 7.6},
      // A 20-degree corner: the mitre point is 5.76 half widths out; limit 2 cuts it at 10.
      {"20-degree corner, limit 2: bevelled", 160, 2, 8, 11.5},
      {"20-degree corner, limit 6: mitred", 160, 6, 27.5, 30},
      {"straight on: no join", 0, 2, -1, -1},
  };
  for (const Case& c : cases) {
    dib.Fill(White);
    float a = c.turn_deg * pi / 180;
    PointMm p1 = {60, 50}, p2 = {100, 50}, p3 = {100 + 40 * std::cos(a), 50 + 40 * std::sin(a)};
    ObjectShapeDraw(dib.Dc, line, p1, p2, p3, &v, 0, c.limit);
    double reach = Reach(dib, 100, 50);
    EXPECT_GE(reach, c.min_reach) << c.what;
    EXPECT_LE(reach, c.max_reach) << c.what;
    // The join sits on the outer side of the corner, away from the second line.
    if (reach > 0) {
      // Sums each pixel's offset from the corner along the direction of the second line. A
      // negative total means that the join lies mostly behind the corner.
      double side = 0;
      for (int y = 0; y < dib.Height; ++y)
        for (int x = 0; x < dib.Width; ++x)
          if (dib.Pixel(x, y) != White) side += (y - 50) * std::sin(a) + (x - 100) * std::cos(a);
      EXPECT_LT(side, 0) << c.what;
    }
  }
}

TEST_F(Primitives, LineIntersectionCodes) {
  // In the crossing code 1 means that the point is within a and 2 that it is within b, so 3 is
  // both. The ahead code looks at b's direction from its first point and ignores where b ends: b
  // from (0, 10) to (1, 9) still has (5, 5) ahead. Both codes are 0 when no single point exists.
  struct Case { const char* what; SegmentMm a, b; int crossing, ahead; float x, y; } cases[] = {
      {"crossing segments", {0, 0, 10, 10}, {0, 10, 10, 0}, 3, 1, 5, 5},
      {"point beyond a", {0, 0, 1, 1}, {0, 10, 10, 0}, 2, 1, 5, 5},
      {"point beyond b", {0, 0, 10, 10}, {0, 10, 1, 9}, 1, 1, 5, 5},
      {"ends meeting count as inside", {0, 0, 10, 0}, {10, -5, 10, 5}, 3, 1, 10, 0},
      {"behind b's first point", {0, 0, 10, 0}, {5, 5, 5, 10}, 1, -1, 5, 0},
      {"parallel", {0, 0, 10, 0}, {0, 5, 10, 5}, 0, 0, 0, 0},
      {"zero length", {3, 3, 3, 3}, {0, 10, 10, 0}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // The start values differ from every expected point, so the parallel and zero-length cases
    // also prove that (0, 0) is written.
    PointMm p = {-1, -1}, q = {-1, -1};
    EXPECT_EQ(LineIntersect(c.a, c.b, &p), c.crossing) << c.what;
    EXPECT_EQ(LineIntersectAhead(c.a, c.b, &q), c.ahead) << c.what;
    EXPECT_NEAR(p.X, c.x, 1e-4) << c.what;
    EXPECT_NEAR(p.Y, c.y, 1e-4) << c.what;
    EXPECT_NEAR(q.X, c.x, 1e-4) << c.what;
    EXPECT_NEAR(q.Y, c.y, 1e-4) << c.what;
  }
}

TEST_F(Primitives, BackgroundFillByFillMode) {
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  SelectObject(dib.Dc, red);
  RECT r = {10, 10, 60, 40};
  HRGN region = CreateRectRgn(30, 0, 200, 100);
  // Column 40 lies inside the region and column 20 outside it, so the left part stays white only
  // where the region is used. The red pen shows only in mode 1 without a region; the other cases
  // fill without an outline.
  struct Case { int mode; HRGN region; COLORREF edge, inside, left_part; } cases[] = {
      {0, nullptr, RGB(0, 0, 255), RGB(0, 0, 255), RGB(0, 0, 255)},
      {2, region, RGB(0, 0, 255), RGB(0, 0, 255), RGB(0, 0, 255)},   // regions only count in 1 and 3
      {1, nullptr, RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 0, 255)},
      {3, region, RGB(0, 0, 255), RGB(0, 0, 255), White},
  };
  for (const Case& c : cases) {
    dib.Fill(White);
    BackgroundFillMode = c.mode;
    BackgroundFill(dib.Dc, &r, blue, c.region);
    EXPECT_EQ(dib.Pixel(40, 10), c.edge) << c.mode;
    EXPECT_EQ(dib.Pixel(40, 25), c.inside) << c.mode;
    EXPECT_EQ(dib.Pixel(20, 25), c.left_part) << c.mode;
    EXPECT_EQ(dib.Pixel(70, 25), White) << c.mode;
    EXPECT_EQ(GetCurrentObject(dib.Dc, OBJ_BRUSH), GetStockObject(BLACK_BRUSH));
  }
  // With a region the rectangle reaches one row further down.
  EXPECT_EQ(dib.Pixel(40, 40), RGB(0, 0, 255));
  BackgroundFillMode = 0;
  // The red pen must leave the context before it is deleted, since GDI does not delete a pen that
  // is still selected.
  SelectObject(dib.Dc, GetStockObject(BLACK_PEN));
  DeleteObject(region);
  DeleteObject(blue);
  DeleteObject(red);
}

TEST_F(Primitives, QuadFillAndMarkerSquareLeaveTheContextAsTheyFoundIt) {
  View v = ViewOf(2, 200, 100);
  // Taken before the first call and compared at the end, so a pen or brush that either function
  // fails to delete changes the count.
  int objects = GdiObjectCount();
  PointMm quad[4] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}};
  QuadFill(dib.Dc, &v, quad, RGB(0, 128, 0));
  EXPECT_EQ(dib.Pixel(40, 40), RGB(0, 128, 0));
  EXPECT_EQ(dib.Pixel(20, 40), RGB(0, 128, 0)) << "no outline";
  EXPECT_EQ(GetCurrentObject(dib.Dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(dib.Dc, OBJ_BRUSH), GetStockObject(BLACK_BRUSH));

  dib.Fill(White);
  // Gives the context known modes, so that the checks after the marker show that R2_XORPEN and any
  // background mode change were undone.
  SetROP2(dib.Dc, R2_COPYPEN);
  SetBkMode(dib.Dc, OPAQUE);
  MarkerSquareDraw(dib.Dc, &v, PointMm{50, 25}, 2.5f, RGB(255, 0, 0), R2_XORPEN);
  // White XOR red is cyan, on the outline of pixels 95..105 about (100, 50).
  EXPECT_EQ(dib.Pixel(95, 45), RGB(0, 255, 255));
  EXPECT_EQ(dib.Pixel(105, 50), RGB(0, 255, 255));
  // The centre is still white: the marker is an outline and does not use the selected brush to
  // fill.
  EXPECT_EQ(dib.Pixel(100, 50), White);
  MarkerSquareDraw(dib.Dc, &v, PointMm{50, 25}, 2.5f, RGB(255, 0, 0), R2_XORPEN);
  EXPECT_EQ(dib.CountNot(White), 0) << "a second XOR square erases the first";
  EXPECT_EQ(GetROP2(dib.Dc), R2_COPYPEN);
  EXPECT_EQ(GetBkMode(dib.Dc), OPAQUE);
  EXPECT_EQ(GetCurrentObject(dib.Dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GdiObjectCount(), objects);
}

TEST_F(Primitives, CanvasContextSkipsShapesOutsideTheView) {
  View v = ViewOf(1, 200, 100);
  v.ViewOriginX = 100;   // the view shows x 100..300 mm
  v.FarX = 300;
  // Shapes are tested against the view only when the context is the one registered here. The
  // pointer is global and is cleared again because the bitmap ends with the test.
  ShellGdiObjects.CanvasDC = dib.Dc;
  int line = AddLine(0, 0, 0, 0x8000 | 400);
  PointMm left[3] = {{10, 10}, {99, 10}, {50, 50}};
  ObjectPolygonDraw(dib.Dc, left, 3, 0, &v);
  ThickLineDrawPlain(dib.Dc, line, SegmentMm{10, 20, 90, 20}, &v, PenKindQuad, 0);
  ShellGdiObjects.CanvasDC = nullptr;
  EXPECT_EQ(dib.CountNot(White), 0);
  ObjectPolygonDraw(dib.Dc, left, 3, 0, &v);   // on other contexts always drawn (off the DIB here)
  // Only the corner at x = 100 mm reaches the bitmap: less the view origin it falls on pixel
  // column 0, which is checked below.
  PointMm touching[3] = {{10, 10}, {100, 10}, {50, 50}};
  ShellGdiObjects.CanvasDC = dib.Dc;
  ObjectPolygonDraw(dib.Dc, touching, 3, 0, &v);   // one point on the bound is enough
  ShellGdiObjects.CanvasDC = nullptr;
  EXPECT_EQ(dib.Pixel(0, 10), Black);
}

}  // namespace
