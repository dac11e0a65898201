// Point-in-box, polyline and pixel-distance tests of the canvas's hit testing.
#include "canvas/hit_geometry.h"
#include <algorithm>
#include <cmath>
#include "model/canvas_geometry.h"
#include "model/object_buffer.h"

// Ordering the corners first lets the box come in either direction, as after a mirrored drag.
uint16_t PointInBox(float x, float y, const float* box, float tolerance) {
  const float x0 = std::min(box[0], box[2]) - tolerance, x1 = std::max(box[0], box[2]) + tolerance;
  const float y0 = std::min(box[1], box[3]) - tolerance, y1 = std::max(box[1], box[3]) + tolerance;
  return x0 <= x && x <= x1 && y0 <= y && y <= y1 ? 1 : 0;
}

uint16_t PolylineHitTest(const float* points, int32_t n, uint16_t frame_object, const float* rect) {
  if (n < 2) return 0;
  const float* m = nullptr;
  float ox = 0, oy = 0;
  if (frame_object) {
    const ObjectRecord& r = Rec(frame_object);
    m = r.Matrix;
    // Every body with a frame begins with its origin.
    ox = r.Line.OriginX;
    oy = r.Line.OriginY;
  }
  // Gives point i in world coordinates: through the record's matrix and origin for a frame object,
  // unchanged otherwise.
  auto place = [&](int i, float* out) {
    const float lx = points[2 * i], ly = points[2 * i + 1];
    if (!m) {
      out[0] = lx;
      out[1] = ly;
    } else {
      out[0] = m[0] * lx + m[2] * ly + ox;
      out[1] = m[1] * lx + m[3] * ly + oy;
    }
  };
  // Two points have no closing segment, since it would only repeat the first one backwards. From
  // three points on, the modulo below leads the last point back to point 0.
  const int segments = n == 2 ? 1 : n;
  for (int i = 0; i < segments; ++i) {
    float segment[4], clipped[4];
    place(i, segment);
    place((i + 1) % n, segment + 2);
    if (LineClip(segment, clipped, rect)) return 1;
  }
  return 0;
}

uint16_t PointNearPoint(int32_t x, int32_t y, uint32_t p, int32_t r) {
  const int32_t px = (int32_t)(p & 0xFFFF), py = (int32_t)(p >> 16);
  // The catch area is a square, so the result can exceed r: with r = 5, an offset of (5, 5) gives
  // 7.
  if (x < px - r || x > px + r || y < py - r || y > py + r) return 0;
  const double dx = x - px, dy = y - py;
  const int32_t d = (int32_t)std::sqrt(dx * dx + dy * dy);
  // An offset of (3, 4) gives 5; an exact hit gives 1, keeping 0 for a miss.
  return (uint16_t)(d ? d : 1);
}
