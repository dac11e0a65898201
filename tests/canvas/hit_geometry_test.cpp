// The shared geometry of the hit tests: boxes, outcodes, polylines, pixel distances and the XOR
// rubber rectangle.
#include <gtest/gtest.h>
#include <cstring>
#include "model/canvas_geometry.h"
#include "canvas/hit_geometry.h"
#include "render/rubber_rect.h"
#include "render/view.h"
#include "tests/support/dib.h"
#include "tests/support/drawing_fixture.h"

namespace {

uint32_t Packed(int x, int y) { return ((uint32_t)(uint16_t)y << 16) | (uint16_t)x; }

TEST(GeometryTestsTest, PointInBoxTakesCornersInEitherOrderAndItsBorder) {
  const float box[4] = {1, 2, 5, 8}, swapped[4] = {5, 8, 1, 2};
  struct Case {
    float x, y, tolerance;
    uint16_t inside;
  } cases[] = {
      {1, 2, 0, 1},       {5, 8, 0, 1},     {3, 5, 0, 1},   {0.99f, 5, 0, 0}, {3, 8.01f, 0, 0},
      {0.5f, 8.5f, 0.5f, 1}, {0.4f, 5, 0.5f, 0}, {6, 5, 0.5f, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.inside, PointInBox(c.x, c.y, box, c.tolerance)) << c.x << "," << c.y << " t " << c.tolerance;
    EXPECT_EQ(c.inside, PointInBox(c.x, c.y, swapped, c.tolerance)) << c.x << "," << c.y << " swapped";
  }
}

TEST(GeometryTestsTest, ClipOutcodeAddsOneBitPerAxis) {
  const float rect[4] = {0, 0, 10, 10};
  struct Case {
    float x, y;
    uint16_t code;
  } cases[] = {{5, 5, 0}, {0, 10, 0}, {-1, -1, 10}, {11, 11, 5}, {5, 11, 1}, {5, -1, 2}, {11, 5, 4}, {-1, 5, 8}};
  for (const Case& c : cases) EXPECT_EQ(c.code, ClipOutcode(c.x, c.y, rect)) << c.x << "," << c.y;
}

TEST(GeometryTestsTest, PointNearPointIsZeroOutsideTheSquareAndAtLeastOneInside) {
  const uint32_t p = Packed(100, 50);
  struct Case {
    int x, y, r;
    uint16_t d;
  } cases[] = {
      {100, 50, 5, 1},   // the same point
      {105, 50, 5, 5},   // on the square's border straight out: r
      {106, 50, 5, 0},
      {100, 44, 5, 0},
      {103, 54, 5, 5},   // 3-4-5
      {105, 55, 5, 7},   // the corner: truncated 7.07, beyond a catch radius of 5
      {95, 45, 5, 7},
      {101, 51, 5, 1},   // 1.41 truncates to 1
  };
  for (const Case& c : cases) EXPECT_EQ(c.d, PointNearPoint(c.x, c.y, p, c.r)) << c.x << "," << c.y;
}

class PolylineTest : public DrawingTest {};

TEST_F(PolylineTest, TwoPointsAreOneOpenSegmentMorePointsAClosedPolygon) {
  const float rect[4] = {4, 4, 6, 6};
  // The open pair misses the box; the closing side of the triangle crosses it.
  const float open_pair[4] = {0, 0, 10, 0};
  const float hook[6] = {0, 0, 10, 0, 10, 10};         // closing side (10,10)->(0,0) crosses
  const float around[8] = {0, 0, 10, 0, 10, 10, 0, 10};  // encloses the box but touches none
  EXPECT_EQ(0, PolylineHitTest(open_pair, 2, 0, rect));
  EXPECT_EQ(1, PolylineHitTest(hook, 3, 0, rect));
  EXPECT_EQ(0, PolylineHitTest(hook, 2, 0, rect));
  EXPECT_EQ(0, PolylineHitTest(around, 4, 0, rect));
  EXPECT_EQ(0, PolylineHitTest(hook, 1, 0, rect));
}

TEST_F(PolylineTest, FrameObjectPlacesLocalPointsInTheWorld) {
  ObjectRecord& r = RecWrite(1);
  std::memset(&r, 0, sizeof r);
  r.Type = ObjText;
  r.Text.OriginX = 20;
  r.Text.OriginY = 30;
  // Turned by 90 degrees with factor 2: local (1, 0) lies at world (20, 32).
  r.Matrix[1] = 2;
  r.Matrix[2] = -2;
  ObjectBuffer.Count = 1;
  const float segment[4] = {1, -1, 1, 1};   // world (22, 32) .. (18, 32)
  const float at_world[4] = {19.5f, 31.5f, 20.5f, 32.5f}, at_local[4] = {0.5f, -1.5f, 1.5f, 1.5f};
  EXPECT_EQ(1, PolylineHitTest(segment, 2, 1, at_world));
  EXPECT_EQ(0, PolylineHitTest(segment, 2, 1, at_local));
  EXPECT_EQ(1, PolylineHitTest(segment, 2, 0, at_local));
}

TEST(GeometryTestsTest, RubberRectangleDrawnTwiceInXorLeavesTheDibAsItWas) {
  TestDib dib(120, 90, RGB(255, 255, 255));
  // Some picture under the rectangle, so that XOR has something to restore.
  HBRUSH brush = CreateSolidBrush(RGB(30, 120, 200));
  RECT block = {20, 20, 70, 60};
  FillRect(dib.Dc, &block, brush);
  DeleteObject(brush);
  const std::vector<uint32_t> before = dib.Pixels();
  View view = {};
  view.PixelsPerMmX = view.PixelsPerMmY = 4;
  view.MmPerPixelX = view.MmPerPixelY = 0.25f;
  view.ViewOriginX = -2;
  view.ViewOriginY = -1;
  const float rect[4] = {1.1f, 2.2f, 20.6f, 15.4f};
  const int old_rop = GetROP2(dib.Dc), old_mode = GetBkMode(dib.Dc);
  RubberRectDraw(dib.Dc, rect, &view, RGB(255, 255, 255), PS_DOT, R2_XORPEN);
  EXPECT_GT(dib.Differing(before), 100);
  // The corner (1.1, 2.2) lies at pixel floor((1.1 + 2) * 4 + 0.5) = 12, floor(3.2 * 4 + 0.5) = 13.
  EXPECT_NE(before[13 * dib.Width + 12], dib.Bits[13 * dib.Width + 12]);
  RubberRectDraw(dib.Dc, rect, &view, RGB(255, 255, 255), PS_DOT, R2_XORPEN);
  EXPECT_EQ(0, dib.Differing(before));
  EXPECT_EQ(old_rop, GetROP2(dib.Dc));
  EXPECT_EQ(old_mode, GetBkMode(dib.Dc));
}

}  // namespace
