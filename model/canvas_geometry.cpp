// Object frame conversion and segment clipping.
#include "model/canvas_geometry.h"
#include <cmath>
#include <utility>
#include "model/object_buffer.h"

void PointToObjectFrame(uint16_t index, float x, float y, float* local_x, float* local_y) {
  const ObjectRecord& r = Rec(index);
  const float* m = r.Matrix;
  // Every body with a frame begins with its origin.
  float dx = x - r.Line.OriginX, dy = y - r.Line.OriginY;
  float det = m[0] * m[3] - m[1] * m[2];
  *local_x = (m[3] * dx - m[2] * dy) / det;
  *local_y = (m[0] * dy - m[1] * dx) / det;
}

uint16_t ClipOutcode(float x, float y, const float* rect) {
  uint16_t code = 0;
  if (y > rect[3])
    code |= 1;
  else if (y < rect[1])
    code |= 2;
  if (x > rect[2])
    code |= 4;
  else if (x < rect[0])
    code |= 8;
  return code;
}

// Keeps a divisor away from zero with its sign (zero counts as negative).
static float Divisor(float d) {
  if (std::fabs(d) < 0.000001f) return d > 0 ? 0.000001f : -0.000001f;
  return d;
}

uint16_t LineClip(const float* in, float* out, const float* rect) {
  float x1 = in[0], y1 = in[1], x2 = in[2], y2 = in[3];
  uint16_t c1 = ClipOutcode(x1, y1, rect), c2 = ClipOutcode(x2, y2, rect);
  uint16_t result = 1;
  // Each pass moves the outer first end onto one edge, so a few passes reach the box or prove the
  // segment outside; the bound only guards against values (NaN) that would never settle.
  for (int pass = 0; c1 | c2; ++pass) {
    if ((c1 & c2) || pass == 16) return 0;
    if (c1 == 0) {
      std::swap(x1, x2);
      std::swap(y1, y2);
      std::swap(c1, c2);
      result = 2;
    }
    if (c1 & 1) {
      x1 += (x2 - x1) * (rect[3] - y1) / Divisor(y2 - y1);
      y1 = rect[3];
    } else if (c1 & 2) {
      x1 += (x2 - x1) * (rect[1] - y1) / Divisor(y2 - y1);
      y1 = rect[1];
    } else if (c1 & 4) {
      y1 += (y2 - y1) * (rect[2] - x1) / Divisor(x2 - x1);
      x1 = rect[2];
    } else {
      y1 += (y2 - y1) * (rect[0] - x1) / Divisor(x2 - x1);
      x1 = rect[0];
    }
    c1 = ClipOutcode(x1, y1, rect);
  }
  if (result == 2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  out[0] = x1;
  out[1] = y1;
  out[2] = x2;
  out[3] = y2;
  return result;
}

uint16_t ArrowHeadScratch(const ObjectRecord& owner, float base_x, float base_y, float ux, float uy, uint8_t style,
                          float head_width, float head_length, uint16_t dash) {
  const uint32_t slot = (uint32_t)ObjectBuffer.Count + 2;
  if (slot >= ObjBufCapacity() || slot > 0xFFFF) return 0;
  const float* m = owner.Matrix;
  ObjectRecord& a = RecWrite((int)slot);
  a = ObjectRecord{};
  a.Type = ObjArrow;
  a.Color = owner.Color;
  a.WidthWord = owner.WidthWord;
  a.Matrix[0] = m[0] * ux + m[2] * uy;
  a.Matrix[1] = m[1] * ux + m[3] * uy;
  a.Matrix[2] = m[0] * -uy + m[2] * ux;
  a.Matrix[3] = m[1] * -uy + m[3] * ux;
  a.Arrow.OriginX = base_x;
  a.Arrow.OriginY = base_y;
  a.Arrow.HeadStyle = style;
  a.Arrow.HeadWidth = head_width;
  a.Arrow.HeadLength = head_length;
  a.Arrow.DashWord = dash;
  return (uint16_t)slot;
}

uint8_t ArcArrowHeadStyle(const ObjectRecord& r) {
  const uint8_t style = r.ArcArrow.HeadType;
  if (r.ArcArrow.Direction == 1) return style;
  if (style >= 3 && style <= 5) return (uint8_t)(style + 3);
  if (style >= 6 && style <= 8) return (uint8_t)(style - 3);
  return style;
}
