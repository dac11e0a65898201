// Circles, arcs, circle arrows, Bezier curves and arrows, anchors, the reference marker and the
// ring preview circle. The view maps 1 mm to 4 pixels; circles sit at (50, 50) mm = (200, 200) px.
#include <gtest/gtest.h>
#include <cmath>
#include "core/tool_state.h"
#include "core/memory.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/circles_curves.h"
#include "render/object_renderer.h"
#include "tests/render/draw_support.h"
#include "core/gdi_objects.h"
#include "tests/support/dib.h"

namespace {

const int16_t Quarter = 7854;   // pi/2 in 0.0002 rad

class CirclesCurvesTest : public DrawTest {
 protected:
  int Circle(float radius, int16_t start, int16_t end, uint8_t direction = 2, uint16_t dash = 0,
             uint8_t fill = ColorInvisible, uint8_t type = ObjCircle, uint8_t color = 0) {
    int i = Add(type, 50, 50, 10, color);
    CircleBody& b = R(i).Circle;
    b.Radius = radius;
    b.StartAngle = start;
    b.EndAngle = end;
    b.Direction = direction;
    b.DashWord = dash;
    b.Step = 3;
    if (type == ObjCircle) b.FillColor = fill;
    return i;
  }
  int ArcArrow(int head_type, uint8_t direction, int16_t start = Quarter) {
    int i = Circle(20, start, 0, direction, 0, 0, ObjArcArrow);
    R(i).ArcArrow.HeadType = (uint8_t)head_type;
    R(i).ArcArrow.HeadWidth = 3;
    R(i).ArcArrow.HeadLength = 4;
    return i;
  }
  // Points 1..4 as the record numbers them; the curve runs from point 2 to point 1.
  int Bezier(const float (&p)[4][2], int placed = 4, uint8_t type = ObjBezier, uint16_t dash = 0) {
    int i = Add(type);
    BezierBody& b = R(i).Bezier;
    for (int k = 0; k < 4; ++k) {
      b.PointX[k] = p[k][0];
      b.PointY[k] = p[k][1];
    }
    b.PointsPlaced = (uint8_t)placed;
    b.DashWord = dash;
    if (type == ObjBezier) b.FillColor = ColorInvisible;
    return i;
  }
  // A straight curve from (10, 50) to (90, 50) mm with its control points at the thirds, so that
  // equal parameter steps are equal lengths.
  int StraightBezier(uint8_t type, uint16_t dash = 0) {
    return Bezier({{90, 50}, {10, 50}, {190.0f / 3, 50}, {110.0f / 3, 50}}, 4, type, dash);
  }
};

int Segments(const std::vector<GdiCall>& calls) { return StrokeCount(calls, 2); }
int Handles(const std::vector<GdiCall>& calls) { return StrokeCount(calls, 5); }
bool InkNear(const TestDib& dib, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (dib.Pixel(x + dx, y + dy) != RGB(255, 255, 255)) return true;
  return false;
}

TEST_F(CirclesCurvesTest, CirclesAreTracedWithTheirSegmentCounts) {
  const uint16_t dashed = DashWordMake(2, 1), dotted = DashWordMake(2, 2), dash_dot = DashWordMake(2, 3);
  struct Case {
    const char* what;
    int mode;
    int16_t start, end;
    uint8_t direction;
    uint16_t dash;
    int traced, drawn;
  } cases[] = {
      {"solid full circle", DrawNormal, 0, 0, 2, 0, 60, 60},
      {"equal limits are full in direction 1 too", DrawNormal, Quarter, Quarter, 1, 0, 60, 60},
      {"XOR rubber band", DrawXorTransform, 0, 0, 2, 0, 24, 24},
      {"quarter arc: 15, odd", DrawNormal, Quarter, 0, 2, 0, 15, 15},
      {"the other three quarters", DrawNormal, Quarter, 0, 1, 0, 45, 45},
      {"dashed R 10 at 2 mm: 32 periods of 3", DrawNormal, 0, 0, 2, dashed, 96, 48},
      {"dashes are solid in feedback", DrawXorTransform, 0, 0, 2, dashed, 24, 24},
      {"dotted: one dot a period", DrawNormal, 0, 0, 2, dotted, 96, 32},
      {"dash-dot: dashes and a dot in each gap", DrawNormal, 0, 0, 2, dash_dot, 96, 64},
  };
  for (const Case& c : cases) {
    ObjectBuffer.Count = 0;
    int i = Circle(10, c.start, c.end, c.direction, c.dash);
    EXPECT_EQ(c.traced, CircleTraceFor(i, c.mode).Segments) << c.what;
    EXPECT_EQ(c.drawn, Segments(Calls(i, c.mode))) << c.what;
  }
}

TEST_F(CirclesCurvesTest, BrokenCircleWithoutSpacingDrawsSolid) {
  // Drawing files can carry a broken line type with a spacing of 0.
  for (uint16_t dash : {0x4000, 0x8000, 0xC000}) {
    ObjectBuffer.Count = 0;
    int i = Circle(10, 0, 0, 2, (uint16_t)dash);
    EXPECT_EQ(0, CircleTraceFor(i, DrawNormal).LineType);
    EXPECT_EQ(60, Segments(Calls(i, DrawNormal))) << dash;
    EXPECT_EQ(60, Segments(Calls(i, DrawPrint))) << dash;
  }
  // Periods are bounded whatever the radius.
  ObjectBuffer.Count = 0;
  int huge = Circle(1e30f, 0, 0, 2, DashWordMake(0.01f, 1));
  EXPECT_LE(CircleTraceFor(huge, DrawNormal).Segments, 20001);
}

TEST_F(CirclesCurvesTest, RecordStillAtItsCentreDrawsNothing) {
  for (int mode : {DrawNormal, DrawXor, DrawPrint}) {
    ObjectBuffer.Count = 0;
    int i = Circle(10, 0, 0);
    R(i).Circle.Step = 1;
    EXPECT_EQ(0, (int)Strokes(Calls(i, mode)).size()) << mode;
    R(i).Circle.Step = 2;
    EXPECT_EQ(mode == DrawXor ? 1 : 0, Handles(Calls(i, mode))) << mode;   // the centre's handle
  }
}

TEST_F(CirclesCurvesTest, DirectionsDrawComplementaryArcs) {
  // Limits 0 and pi/2: direction 2 runs through pi/4, direction 1 the long way through pi.
  struct Case {
    uint8_t direction;
    bool at_45, at_180;
  } cases[] = {{2, true, false}, {1, false, true}};
  for (const Case& c : cases) {
    ObjectBuffer.Count = 0;
    int i = Circle(20, Quarter, 0, c.direction);
    TestDib dib(400, 400);
    DrawObject(dib.Dc, i, &Map, DrawNormal);
    EXPECT_EQ(c.at_45, InkNear(dib, 200 + 57, 200 + 57)) << int(c.direction);
    EXPECT_EQ(c.at_180, InkNear(dib, 120, 200)) << int(c.direction);
    EXPECT_TRUE(InkNear(dib, 280, 200));   // both end at the limits
    EXPECT_TRUE(InkNear(dib, 200, 280));
  }
}

TEST_F(CirclesCurvesTest, PrintedFillsArePiesAndDisks) {
  const COLORREF grey = RGB(0x7F, 0x7F, 0x7F), white = RGB(255, 255, 255);
  struct Case {
    int16_t start;
    uint8_t color;
    COLORREF in_arc, opposite;   // (57, 57) and (43, 43) mm
    bool outline;
  } cases[] = {
      {Quarter, 0, grey, white, true},           // a pie through the centre
      {0, 0, grey, grey, true},                  // a disk
      {Quarter, ColorInvisible, grey, white, false},   // invisible: the fill alone
  };
  for (const Case& c : cases) {
    ObjectBuffer.Count = 0;
    int i = Circle(20, c.start, 0, 2, 0, 3, ObjCircle, c.color);
    TestDib dib(400, 400);
    DrawObject(dib.Dc, i, &Map, DrawPrint);
    EXPECT_EQ(c.in_arc, dib.Pixel(228, 228));
    EXPECT_EQ(c.opposite, dib.Pixel(172, 172));
    auto calls = Calls(i, DrawPrint);
    ASSERT_EQ(1u, Polygons(calls).size());
    EXPECT_EQ(c.start ? 17u : 61u, Polygons(calls)[0].size());   // 15 segments and the centre; 60
    EXPECT_EQ(c.outline, Segments(calls) > 0);
  }
}

TEST_F(CirclesCurvesTest, FillWithoutMemoryDrawsNothing) {
  MemFaultLinks.Alloc = [](SIZE_T) { return false; };
  int circle = Circle(20, 0, 0, 2, 0, 3);
  int curve = Bezier({{90, 50}, {10, 50}, {90, 10}, {10, 10}});
  R(curve).Bezier.FillColor = 3;
  auto a = Calls(circle, DrawPrint), b = Calls(curve, DrawPrint);
  MemFaultLinks = {};
  EXPECT_EQ(0u, Strokes(a).size() + Polygons(a).size());
  EXPECT_EQ(0u, Strokes(b).size() + Polygons(b).size());
  EXPECT_EQ(1u, Polygons(Calls(curve, DrawPrint)).size());
}

TEST_F(CirclesCurvesTest, CircleArrowHeadsKeepTheirSide) {
  struct Case {
    int head_type;
    uint8_t direction;
    int style;
  } cases[] = {{0, 2, 0}, {1, 1, 1}, {3, 2, 6}, {5, 2, 8}, {6, 2, 3}, {8, 2, 5}, {4, 1, 4}, {7, 1, 7}};
  for (const Case& c : cases) {
    ObjectBuffer.Count = 0;
    int i = ArcArrow(c.head_type, c.direction);
    Calls(i, DrawNormal);
    const ObjectRecord& head = Rec(ObjectBuffer.Count + 2);
    EXPECT_EQ(ObjArrow, head.Type);
    EXPECT_EQ(c.style, head.Arrow.HeadStyle) << c.head_type << " " << int(c.direction);
  }
}

TEST_F(CirclesCurvesTest, CircleArrowsDrawTheHeadWithoutAShaft) {
  // A quarter of radius 20 mm from (70, 50) mm: 15 segments of 2.09 mm. Head length 4 mm.
  struct Case {
    int head_type, strokes, polygons;
    float start_gap;   // px between the tip and the start of the first segment
  } cases[] = {
      {0, 15 + 2, 0, 0},      // open head: two barbs, the curve reaches the tip
      {1, 15, 1, 7.2f},       // filled: the curve starts 0.75 x 0.6 x 4 mm from the tip
      {2, 15, 1, 4.32f},      // notched: 0.75 x 0.36 x 4 mm
  };
  for (const Case& c : cases) {
    ObjectBuffer.Count = 0;
    auto calls = Calls(ArcArrow(c.head_type, 2), DrawNormal);
    EXPECT_EQ(15, Segments(calls)) << c.head_type;
    EXPECT_EQ(c.strokes, (int)Strokes(calls).size()) << c.head_type;
    EXPECT_EQ(c.polygons, (int)Polygons(calls).size()) << c.head_type;
    POINT s = Strokes(calls)[0][0];
    EXPECT_NEAR(c.start_gap, std::hypot(s.x - 280.0, s.y - 200.0), 1.0) << c.head_type;
  }
  // An arc shorter than the head length gets no head.
  ObjectBuffer.Count = 0;
  RecWrite(3).Type = ObjEmpty;
  auto calls = Calls(ArcArrow(1, 2, 50), DrawNormal);
  EXPECT_EQ(ObjEmpty, Rec(3).Type);
  EXPECT_EQ(0u, Polygons(calls).size());
}

TEST_F(CirclesCurvesTest, BezierRunsFromPoint2ThroughItsControlsToPoint1) {
  int i = Bezier({{90, 50}, {10, 50}, {90, 10}, {10, 10}});
  PointMm mid = BezierPoint(i, 0.5f);
  EXPECT_NEAR(50, mid.X, 1e-4);
  EXPECT_NEAR(20, mid.Y, 1e-4);
  auto strokes = Strokes(Calls(i, DrawNormal));
  ASSERT_EQ(100u, strokes.size());
  EXPECT_EQ(40, strokes.front()[0].x);
  EXPECT_EQ(200, strokes.front()[0].y);
  EXPECT_EQ(360, strokes.back()[1].x);
  EXPECT_EQ(200, strokes.back()[1].y);
  EXPECT_EQ(200, strokes[49][1].x);   // t = 0.5
  EXPECT_EQ(80, strokes[49][1].y);
}

TEST_F(CirclesCurvesTest, BezierConstructionShowsWhatIsPlaced) {
  struct Case {
    const char* what;
    int placed, mode, point_move;
    bool on_top;   // point 2 on point 1
    int handles, segments;
  } cases[] = {
      {"complete", 4, DrawNormal, 0, false, 0, 100},
      {"incomplete curves stay off the drawing", 3, DrawNormal, 0, false, 0, 0},
      {"rubber band of three points", 3, DrawXor, 0, false, 2, 10},
      {"rubber band of two points", 2, DrawXor, 0, false, 2, 10},
      {"second point still on the first", 2, DrawXor, 0, true, 0, 0},
      {"point moves: all handles and both tangents", 4, DrawXor, 1, false, 4, 10 + 2},
      {"transform feedback", 4, DrawXorTransform, 0, false, 0, 10},
  };
  for (const Case& c : cases) {
    ToolState.PointMoveMode = (uint16_t)c.point_move;
    ObjectBuffer.Count = 0;
    float p2x = c.on_top ? 90.05f : 10;
    int i = Bezier({{90, 50}, {p2x, 50}, {60, 10}, {10, 10}}, c.placed);
    GdiRecording rec;
    ShellGdiObjects.CanvasDC = rec.Dc;
    DrawObject(rec.Dc, i, &Map, c.mode);
    ShellGdiObjects.CanvasDC = nullptr;
    auto calls = rec.Stop();
    EXPECT_EQ(c.handles, Handles(calls)) << c.what;
    EXPECT_EQ(c.segments, Segments(calls)) << c.what;
    if (c.placed == 3 && c.segments) {   // point 4 follows point 3
      EXPECT_EQ(60, R(i).Bezier.PointX[3]) << c.what;
      EXPECT_EQ(10, R(i).Bezier.PointY[3]) << c.what;
    }
  }
}

TEST_F(CirclesCurvesTest, BezierArrowHeadsCoverTheStartOfFilledHeads) {
  struct Case {
    int head_type, first_x, polygons;
  } cases[] = {
      {0, 40, 0},   // open: the line reaches point 2
      {1, 47, 1},   // filled: 0.45 x head length = 1.8 mm from point 2
      {2, 44, 1},   // notched: 0.75 x 0.36 x 4 = 1.08 mm
  };
  for (const Case& c : cases) {
    ObjectBuffer.Count = 0;
    int i = StraightBezier(ObjBezierArrow);
    R(i).BezierArrow.ArrowHeadWord = ArrowHeadWordMake(c.head_type + 24, 3, 4);
    ASSERT_EQ(c.head_type, ArrowHeadType(R(i).BezierArrow.ArrowHeadWord));
    auto calls = Calls(i, DrawNormal);
    EXPECT_EQ(c.first_x, Strokes(calls)[0][0].x) << c.head_type;
    EXPECT_EQ(c.polygons, (int)Polygons(calls).size()) << c.head_type;
    const ObjectRecord& head = Rec(ObjectBuffer.Count + 2);
    EXPECT_EQ(c.head_type, head.Arrow.HeadStyle);
    // The head's frame points from its base to point 2, which lies at x = its length.
    EXPECT_NEAR(10, head.Arrow.OriginX + head.Matrix[0] * head.Arrow.Length, 1e-3);
  }
}

TEST_F(CirclesCurvesTest, BrokenBezierAlternatesItsPhases) {
  // Dashes and gaps of 4 mm from x = 10 mm; y = 50 mm is pixel row 200.
  struct Case {
    int type;
    int on[2], off[2];   // pixel columns with ink within 2 px, and blank ones
  } cases[] = {
      {1, {48, 82}, {64, 96}},   // dashes around 12 and 20.5 mm, gaps around 16 and 24 mm
      {2, {56, 56}, {48, 64}},   // dots only where the phases change, the first at 14 mm
      {3, {48, 65}, {60, 70}},   // a dot half way through each gap, near 16 mm
  };
  for (const Case& c : cases) {
    ObjectBuffer.Count = 0;
    int i = StraightBezier(ObjBezier, DashWordMake(4, c.type));
    TestDib dib(400, 400);
    DrawObject(dib.Dc, i, &Map, DrawNormal);
    for (int x : c.on) {
      bool ink = false;
      for (int dx = -2; dx <= 2; ++dx) ink |= dib.Pixel(x + dx, 200) != RGB(255, 255, 255);
      EXPECT_TRUE(ink) << c.type << " at " << x;
    }
    for (int x : c.off) EXPECT_EQ(RGB(255, 255, 255), dib.Pixel(x, 200)) << c.type << " at " << x;
    // Feedback draws the same curve solid: ten thin lines.
    EXPECT_EQ(10u, Strokes(Calls(i, DrawXorTransform)).size()) << c.type;
  }
}

TEST_F(CirclesCurvesTest, AnchorsAreCrossesOnTheScreenOnly) {
  int i = Add(ObjAnchor, 25, 25);
  auto strokes = Strokes(Calls(i, DrawNormal));
  ASSERT_EQ(2u, strokes.size());
  // Half size 0.6 pixel: each line crosses the point's pixel (100, 100).
  EXPECT_EQ(99, strokes[0][0].x);
  EXPECT_EQ(101, strokes[0][1].x);
  EXPECT_EQ(101, strokes[1][0].y);
  EXPECT_EQ(99, strokes[1][1].y);
  EXPECT_EQ(0u, Strokes(Calls(i, DrawPrint)).size());
}

TEST_F(CirclesCurvesTest, ReferenceMarkerGuidesCrossTheVisibleArea) {
  struct Case {
    uint16_t kind, flag;
    std::vector<std::vector<POINT>> lines;
  } cases[] = {
      {7, 0, {}},
      {1, 1, {{{0, 120}, {400, 120}}}},
      {2, 1, {{{100, 0}, {100, 400}}}},
      {4, 1, {{{0, 20}, {380, 400}}}},   // y = x + 5 mm, clipped to the view in its own direction
  };
  for (const Case& c : cases) {
    ObjectBuffer.Count = 0;
    int i = Add(ObjMarker);
    MarkerBody& m = R(i).Marker;
    m.P1X = 25;
    m.P1Y = 30;
    m.P2X = 75;
    m.P2Y = 80;
    m.MarkerKind = c.kind;
    m.MarkerFlag = c.flag;
    auto calls = Calls(i, DrawNormal);
    auto strokes = Strokes(calls);
    ASSERT_EQ(c.lines.size(), strokes.size()) << c.kind;
    for (size_t k = 0; k < strokes.size(); ++k)
      for (size_t j = 0; j < 2; ++j) {
        EXPECT_EQ(c.lines[k][j].x, strokes[k][j].x) << c.kind;
        EXPECT_EQ(c.lines[k][j].y, strokes[k][j].y) << c.kind;
      }
    if (c.flag) {   // a dotted pen in the faintest grid shade
      bool dotted = false;
      for (const GdiCall& g : calls)
        dotted |= g.Type == EMR_CREATEPEN && g.Pen.lopnStyle == PS_DOT && g.Pen.lopnColor == RGB(128, 128, 255);
      EXPECT_TRUE(dotted) << c.kind;
    }
  }
}

TEST_F(CirclesCurvesTest, RingPreviewCircleHasFewSegments) {
  struct Case {
    float r;
    int segments;
  };
  // The preview's closed polyline, one stroke of segments + 1 points.
  auto check = [](const Case& c, const char* what) {
    GdiRecording rec;
    ShellGdiObjects.CanvasDC = rec.Dc;
    DrawCircleApprox({50, 50}, c.r);
    ShellGdiObjects.CanvasDC = nullptr;
    auto strokes = Strokes(rec.Stop());
    ASSERT_EQ(1u, strokes.size()) << what << c.r;
    EXPECT_EQ(c.segments + 1, (int)strokes[0].size()) << what << c.r;
    EXPECT_EQ(strokes[0].front().x, strokes[0].back().x) << what << c.r;   // closed
    EXPECT_EQ(strokes[0].front().y, strokes[0].back().y) << what << c.r;
  };
  // 4 px per mm at calibration 4: the count is floor(r x 2 pi / 3).
  ColorParameters.X_Calibration = 4;
  CanvasView = Map;
  for (const Case& c : {Case{1.0f, 6}, Case{1.5f, 3}, Case{9.6f, 20}, Case{10.1f, 15}}) check(c, "r ");
  // A calibration of 0 stands for the display's figures, as the view took them: here 4 px per mm
  // at zoom 2, so the count is floor(8 r x 2 pi / 4 / 3).
  ColorParameters.X_Calibration = 0;
  CanvasView.Zoom = 2;
  CanvasView.PixelsPerMmX = CanvasView.PixelsPerMmY = 8;
  CanvasView.MmPerPixelX = CanvasView.MmPerPixelY = 0.125f;
  for (const Case& c : {Case{1.0f, 4}, Case{2.0f, 8}, Case{5.0f, 20}}) check(c, "calibration 0, r ");
  ColorParameters.X_Calibration = ColorParametersDefault.X_Calibration;
}

TEST_F(CirclesCurvesTest, NoGdiObjectOutlivesACurve) {
  const uint16_t square = WidthWordFromWidth(1.0f, true);
  int filled = Circle(20, Quarter, 0, 2, 0, 30);
  int dashed = Circle(20, Quarter, 0, 1, DashWordMake(2, 1));
  int arrow = ArcArrow(1, 2);
  int curve = Bezier({{90, 50}, {10, 50}, {90, 10}, {10, 10}});
  R(curve).Bezier.FillColor = 40;
  int curve_arrow = StraightBezier(ObjBezierArrow, DashWordMake(3, 3));
  R(curve_arrow).BezierArrow.ArrowHeadWord = ArrowHeadWordMake(24 + 2, 3, 4);
  int anchor = Add(ObjAnchor, 20, 20);
  int marker = Add(ObjMarker);
  R(marker).Marker = {25, 30, 75, 80, 7, 1};
  for (int i : {filled, dashed, arrow, curve, curve_arrow}) R(i).WidthWord = square;
  TestDib dib(400, 400);
  ShellGdiObjects.CanvasDC = dib.Dc;
  ToolState.PointMoveMode = 1;
  CanvasView = Map;
  int objects = GdiObjectCount();
  for (int preview = 0; preview < 2; ++preview) {
    ToolState.PreviewSwitch = (uint16_t)preview;
    for (int mode = 1; mode <= 19; ++mode)
      for (int index : {filled, dashed, arrow, curve, curve_arrow, anchor, marker}) {
        DrawObject(dib.Dc, index, &Map, mode);
        ASSERT_EQ(objects, GdiObjectCount()) << "mode " << mode << " record " << index << " preview " << preview;
        EXPECT_EQ(GetStockObject(BLACK_PEN), GetCurrentObject(dib.Dc, OBJ_PEN));
      }
  }
  ShellGdiObjects.CanvasDC = nullptr;
  EXPECT_GT(dib.CountNot(RGB(255, 255, 255)), 0);
}

}  // namespace
