// Lines, frames and arrows: dash rules, printed fills, mitred corners, the fifteen head styles,
// half heads, broad shafts, square-ended joins, zero lengths and point-move handles. The view maps
// 1 mm to 4 pixels; arrows run from (10, 50) mm = (40, 200) px to the right.
#include <gtest/gtest.h>
#include "core/tool_state.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/lines_arrows.h"
#include "render/object_renderer.h"
#include "tests/render/draw_support.h"
#include "tests/support/dib.h"

namespace {

const uint16_t Thin = 10;                  // 0.1 mm: one pixel on screen and in print
const uint16_t SquareMm = 0x8000 | 100;    // 1 mm with square ends: 4 px quadrilaterals in print

class LinesArrowsTest : public DrawTest {
 protected:
  int Arrow(int style, float head_width = 6, float shaft = 2, uint16_t width_word = Thin, float length = 40) {
    int i = Add(ObjArrow, 10, 50, width_word);
    ArrowBody& a = R(i).Arrow;
    a.Length = length;
    a.HeadStyle = (uint8_t)style;
    a.HeadWidth = head_width;
    a.HeadLength = 8;
    a.ShaftWidth = shaft;
    return i;
  }
  int Frame(uint16_t width_word, uint8_t color, uint8_t fill) {
    int i = Add(ObjFrame, 10, 10, width_word, color);
    R(i).Frame.FrameWidth = 30;
    R(i).Frame.FrameHeight = 20;
    R(i).Frame.FillColor = fill;
    return i;
  }
};

// Handle squares and all other strokes.
int HandleCount(const std::vector<GdiCall>& calls) { return StrokeCount(calls, 5); }
int LineCount(const std::vector<GdiCall>& calls) { return (int)Strokes(calls).size() - HandleCount(calls); }

TEST_F(LinesArrowsTest, SpacingWithTheSolidLineTypeDrawsSolid) {
  // The primitives draw nothing for a dash word of the solid type with spacing bits.
  int line = Add(ObjLine, 10, 50);
  R(line).Line.Length = 40;
  R(line).Line.DashWord = 400;
  for (int mode : {DrawNormal, DrawXor, DrawPrint}) EXPECT_EQ(1, LineCount(Calls(line, mode))) << mode;
}

TEST_F(LinesArrowsTest, PrintedFramesFillUnderTheirOutline) {
  const COLORREF grey = RGB(0x7F, 0x7F, 0x7F), salmon = RGB(0xFF, 0xCF, 0xBF), shadow = RGB(0, 0, 200);
  const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
  struct Case {
    uint8_t color, fill;
    int colored;
    COLORREF inside, edge;   // (25, 20) mm and just above the top side
  } cases[] = {
      {0, ColorInvisible, 1, white, black},
      {0, 3, 1, grey, black},
      {0, 20, 0, shadow, shadow},            // not coloured: fill and outline in the shadow colour
      {ColorInvisible, 20, 1, salmon, white},   // an invisible frame prints its fill only
  };
  for (const Case& c : cases) {
    PrintParameters.Colored = (int16_t)c.colored;
    PrintParameters.ShadowColor = shadow;
    ObjectBuffer.Count = 0;
    int frame = Frame(50, c.color, c.fill);
    TestDib dib(400, 400);
    DrawObject(dib.Dc, frame, &Map, DrawPrint);
    EXPECT_EQ(c.inside, dib.Pixel(100, 80)) << int(c.fill);
    EXPECT_EQ(c.edge, dib.Pixel(100, 39)) << int(c.fill);
  }
  // The screen never fills.
  ObjectBuffer.Count = 0;
  int frame = Frame(50, 0, 3);
  TestDib dib(400, 400);
  DrawObject(dib.Dc, frame, &Map, DrawNormal);
  EXPECT_EQ(white, dib.Pixel(100, 80));
}

TEST_F(LinesArrowsTest, SquareEndedFramesGetMitredCornersInPrintOnly) {
  struct Case {
    int mode, preview;
    COLORREF corner;   // the outer corner pixel at (9.6, 9.6) mm
  } cases[] = {
      {DrawPrint, 0, RGB(0, 0, 0)},
      {DrawMetafile, 0, RGB(0, 0, 0)},
      {DrawNormal, 1, RGB(255, 255, 255)},   // full render below mode 11: flat ends leave the corner open
  };
  for (const Case& c : cases) {
    ToolState.PreviewSwitch = (uint16_t)c.preview;
    ObjectBuffer.Count = 0;
    int frame = Frame(SquareMm, 0, ColorInvisible);
    TestDib dib(400, 400);
    DrawObject(dib.Dc, frame, &Map, c.mode);
    EXPECT_EQ(c.corner, dib.Pixel(38, 38)) << c.mode;
    EXPECT_EQ(RGB(0, 0, 0), dib.Pixel(100, 39)) << c.mode;
  }
  // Stored rounding values take no part: the corners stay sharp.
  ToolState.PreviewSwitch = 0;
  ObjectBuffer.Count = 0;
  int plain = Frame(SquareMm, 0, ColorInvisible);
  int rounded = Frame(SquareMm, 0, ColorInvisible);
  R(rounded).Frame.FrameSpare = 5;
  R(rounded).Frame.FrameSpareValue = 3;
  auto a = Polygons(Calls(plain, DrawPrint)), b = Polygons(Calls(rounded, DrawPrint));
  ASSERT_EQ(8u, a.size());   // four sides and four mitres
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].size(), b[i].size());
}

TEST_F(LinesArrowsTest, EveryHeadStyleHasItsShaftAndHead) {
  // H = 8, W = 6, S = 2 mm. x: tip 200, L - H/2 184, L - 0.6 H 181, L - H 168,
  // L - H S / (W + S) 192; y: axis 200, +S/2 204.
  struct Case {
    int style, strokes, polygons;
    POINT first_end;   // where the first stroke ends
    int last_polygon_points;
  } cases[] = {
      {0, 3, 0, {200, 200}, 0}, {1, 1, 1, {184, 200}, 3}, {2, 1, 1, {181, 200}, 4},
      {3, 2, 0, {200, 200}, 0}, {4, 1, 1, {184, 200}, 3}, {5, 1, 1, {181, 200}, 3},
      {6, 2, 0, {200, 200}, 0}, {7, 1, 1, {184, 200}, 3}, {8, 1, 1, {181, 200}, 3},
      {9, 4, 0, {40, 204}, 0},     // the +S/2 line runs back to the tail
      {10, 4, 0, {192, 204}, 0},   // the double shaft ends on the head's edges
      {11, 4, 0, {168, 204}, 0},   // ... at the head's base
      {12, 7, 0, {168, 204}, 0},   // outlined block: base, tail and the base-to-corner lines
      {13, 0, 2, {0, 0}, 3},       // filled block: shaft rectangle and head
      {14, 4, 0, {168, 200}, 0},   // outlined triangle
  };
  for (const Case& c : cases) {
    ObjectBuffer.Count = 0;
    auto calls = Calls(Arrow(c.style), DrawNormal);
    auto strokes = Strokes(calls);
    auto polygons = Polygons(calls);
    EXPECT_EQ(c.strokes, (int)strokes.size()) << c.style;
    ASSERT_EQ(c.polygons, (int)polygons.size()) << c.style;
    if (c.strokes) {
      EXPECT_EQ(c.first_end.x, strokes[0][1].x) << c.style;
      EXPECT_EQ(c.first_end.y, strokes[0][1].y) << c.style;
    }
    if (c.polygons) {
      EXPECT_EQ(c.last_polygon_points, (int)polygons.back().size()) << c.style;
    }
  }
}

TEST_F(LinesArrowsTest, HalfHeadsAndSingleBarbsStandOnTheirSide) {
  // Line width 0.5 mm: half heads lie flat along the shaft's edge, 0.25 mm (1 px) off the axis.
  struct Case {
    int style;
    float head_width;
    POINT p[3];   // the head polygon, or the head stroke's two ends
  } cases[] = {
      {3, 6, {{200, 200}, {168, 188}}},                // barb on the -y side alone
      {6, 6, {{168, 212}, {200, 200}}},                // barb on the +y side alone
      {4, 6, {{168, 201}, {200, 201}, {168, 188}}},    // flat on the +y edge, barb at -y
      {5, 6, {{181, 201}, {200, 201}, {168, 188}}},
      {7, 6, {{168, 212}, {200, 199}, {168, 199}}},    // flat on the -y edge, barb at +y
      {8, 6, {{168, 212}, {200, 199}, {181, 199}}},
      {11, 3, {{168, 210}, {200, 200}}},               // S = 2, W = 3: half width 2.5 mm
  };
  for (const Case& c : cases) {
    ObjectBuffer.Count = 0;
    auto calls = Calls(Arrow(c.style, c.head_width, 2, 50), DrawNormal);
    auto polygons = Polygons(calls);
    std::vector<POINT> head;
    int n = 3;
    if (polygons.empty()) {
      auto strokes = Strokes(calls);
      size_t shaft = c.style == 11 ? 2 : 1;
      ASSERT_GT(strokes.size(), shaft) << c.style;
      head = strokes[shaft];
      n = 2;
    } else {
      head = polygons[0];
    }
    for (int k = 0; k < n; ++k) {
      EXPECT_EQ(c.p[k].x, head[k].x) << c.style << " point " << k;
      EXPECT_EQ(c.p[k].y, head[k].y) << c.style << " point " << k;
    }
  }
}

TEST_F(LinesArrowsTest, SquareEndedArrowsJoinTheirLines) {
  struct Case {
    int style, polygons;
  } cases[] = {
      {0, 4},    // shaft, two barbs, the join at the tip
      {3, 3},    // shaft, one barb, its join with the shaft
      {6, 3},
      {9, 6},    // two shaft lines, two barbs, a join at each end
      {12, 14},  // two shaft lines, head, tip join, three outline lines, six corner joins
      {14, 7},   // shaft, three head sides, three corner joins
      {1, 2},    // filled heads need no joins
  };
  for (const Case& c : cases) {
    ObjectBuffer.Count = 0;
    EXPECT_EQ(c.polygons, (int)Polygons(Calls(Arrow(c.style, 6, 2, SquareMm), DrawPrint)).size()) << c.style;
  }
}

TEST_F(LinesArrowsTest, FilledPartsShowAsOutlinesInFeedback) {
  for (int style : {1, 2, 4, 13}) {
    ObjectBuffer.Count = 0;
    auto calls = Calls(Arrow(style), DrawXor);
    EXPECT_EQ(0, (int)Polygons(calls).size()) << style;
    auto strokes = Strokes(calls);
    ASSERT_FALSE(strokes.empty());
    // A closed outline: from the last corner through every corner.
    EXPECT_EQ(style == 2 ? 5u : 4u, strokes.back().size()) << style;
  }
}

TEST_F(LinesArrowsTest, PointMoveHandlesMarkTheDraggablePoints) {
  struct Case {
    uint8_t type;
    float length;
    int style, mode, point_move, handles, lines;
  } cases[] = {
      {ObjLine, 40, 0, DrawXor, 1, 2, 1},
      {ObjLine, 40, 0, DrawXor, 0, 0, 1},
      {ObjLine, 40, 0, DrawXorTransform, 1, 0, 1},
      {ObjLine, 0, 0, DrawXor, 1, 2, 1},     // a zero-length line still sets its pixel
      {ObjFrame, 0, 0, DrawXor, 1, 4, 4},
      {ObjArrow, 40, 0, DrawXor, 1, 2, 3},
      {ObjArrow, 0, 0, DrawXor, 1, 2, 0},    // a zero-length arrow shows its handles only
      {ObjArrow, 0, 0, DrawNormal, 0, 0, 0},
      {ObjArrow, 40, 15, DrawXor, 1, 2, 0},  // an unknown head style draws neither shaft nor head
  };
  for (const Case& c : cases) {
    ToolState.PointMoveMode = (uint16_t)c.point_move;
    ObjectBuffer.Count = 0;
    int i = c.type == ObjFrame ? Frame(Thin, 0, ColorInvisible) : c.type == ObjArrow ? Arrow(c.style) : Add(c.type, 10, 50);
    if (c.type == ObjLine) R(i).Line.Length = c.length;
    if (c.type == ObjArrow) R(i).Arrow.Length = c.length;
    auto calls = Calls(i, c.mode);
    EXPECT_EQ(c.handles, HandleCount(calls)) << int(c.type) << " " << c.length << " " << c.mode;
    EXPECT_EQ(c.lines, LineCount(calls)) << int(c.type) << " " << c.length << " " << c.mode;
  }
}

}  // namespace
