// Segment clipping to a rectangle and the conversion of world points into an object's frame.
#include <gtest/gtest.h>
#include <cstring>
#include "model/canvas_geometry.h"
#include "model/object_buffer.h"

namespace {

// The result is 0 when nothing lies inside, 2 when the second end was moved to the border and 1
// when it stayed, even if the first end was clipped. The corner case passes y = 0 at x = 13,
// beyond the box.
TEST(CanvasGeometryTest, LineClipKeepsTheInsidePartInItsDirection) {
  const float box[4] = {0, 0, 10, 10};
  struct Case {
    const char* what;
    float in[4];
    int result;
    float out[4];
  } cases[] = {
      {"inside", {1, 2, 3, 4}, 1, {1, 2, 3, 4}},
      {"on the border", {0, 0, 10, 0}, 1, {0, 0, 10, 0}},
      {"second end clipped", {5, 5, 15, 5}, 2, {5, 5, 10, 5}},
      {"first end clipped", {-5, 5, 5, 5}, 1, {0, 5, 5, 5}},
      {"both ends clipped, kept in order", {12, 12, -2, -2}, 2, {10, 10, 0, 0}},
      {"outside on one side", {-5, -1, 20, -1}, 0, {}},
      {"outside past a corner", {8, -5, 15, 2}, 0, {}},
      {"vertical", {3, -4, 3, 14}, 2, {3, 0, 3, 10}},
  };
  for (const Case& c : cases) {
    float out[4] = {};
    ASSERT_EQ(c.result, LineClip(c.in, out, box)) << c.what;
    // A result of 0 has no expected points, so the output is then not compared.
    for (int k = 0; c.result && k < 4; ++k) EXPECT_NEAR(c.out[k], out[k], 1e-4) << c.what << " " << k;
  }
}

TEST(CanvasGeometryTest, PointToObjectFrameInvertsThePlacement) {
  ASSERT_EQ(1, BuffersCreate());
  ASSERT_EQ(1, BuffersLock());
  ObjectRecord& r = RecWrite(1);
  std::memset(&r, 0, sizeof r);
  r.Line.OriginX = 10;
  r.Line.OriginY = 20;
  r.Matrix[0] = r.Matrix[3] = 1;
  float x, y;
  PointToObjectFrame(1, 13, 24, &x, &y);
  EXPECT_FLOAT_EQ(3, x);
  EXPECT_FLOAT_EQ(4, y);
  // A text turned by 90 degrees with height factor 2: matrix (0, 2, -2, 0).
  r.Matrix[0] = 0;
  // The offset from the origin is (0, 2), which this matrix makes from the local point (1, 0).
  // Reading the matrix transposed would give -1 for x, so the case fixes the order of its
  // elements.
  r.Matrix[1] = 2;
  r.Matrix[2] = -2;
  r.Matrix[3] = 0;
  PointToObjectFrame(1, 10, 22, &x, &y);
  EXPECT_FLOAT_EQ(1, x);
  EXPECT_FLOAT_EQ(0, y);
  BuffersUnlock();
  BuffersFree();
}

}  // namespace
