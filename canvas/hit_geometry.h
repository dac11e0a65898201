// Small tests that the hit tests share: a point in a box with tolerance, a polyline against a
// rectangle, and the distance of two device points within a square catch area. The segment
// clipping they build on is in canvas_geometry.h, the rubber rectangle in rubber_rect.h.
#pragma once
#include <cstdint>

// 1 when (x, y) lies in box {x0, y0, x1, y1} (corners in either order) widened by tolerance on
// every side; the borders belong to the box.
uint16_t PointInBox(float x, float y, const float* box, float tolerance);

// 1 when some segment of the polyline touches rect {x0, y0, x1, y1} (x0 <= x1, y0 <= y1): two
// points make one open segment, three or more a closed polygon (last point back to the first).
// With frame_object not 0 the points are in that record's own frame and are first placed in the
// world through its matrix and origin. The buffers must be locked for a frame object.
uint16_t PolylineHitTest(const float* points, int32_t n, uint16_t frame_object, const float* rect);

// Pixel (x, y) against the packed pointer position p (x low word, y high word, both unsigned):
// 0 when it lies outside the square of half size r around p (the square's border is inside),
// else the Euclidean distance truncated, at least 1.
uint16_t PointNearPoint(int32_t x, int32_t y, uint32_t p, int32_t r);
