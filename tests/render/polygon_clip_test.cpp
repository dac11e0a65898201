// Clipping device polygons to the output clip rectangle, and the edge crossings it rests on.
#include <gtest/gtest.h>
#include <vector>
#include "render/polygon_clip.h"

namespace {

// The tests share this one rectangle, and its corner order fixes what an edge number means: 0 is
// the top, 1 the right, 2 the bottom and 3 the left side. The inside test and the edge crossing
// are checked by themselves, then whole polygons go through PolygonClip, which returns its point
// count through the last argument. In the table of polygons the results are compared in order, so
// the starting point and the direction count as much as the shape.
const POINT Clip[4] = {{10, 10}, {50, 10}, {50, 40}, {10, 40}};

// Copies the first n points into pairs, since POINT has no equality operator for a vector
// comparison to use.
std::vector<std::pair<long, long>> Pairs(const POINT* p, int n) {
  std::vector<std::pair<long, long>> v;
  for (int i = 0; i < n; ++i) v.push_back({p[i].x, p[i].y});
  return v;
}

TEST(PolygonClip, InsideTestIncludesTheBounds) {
  struct Case { int x, y, inside; } cases[] = {
      {10, 10, 1}, {50, 40, 1}, {30, 10, 1}, {10, 25, 1}, {30, 25, 1},
      {9, 10, 0}, {51, 20, 0}, {30, 41, 0}, {30, 9, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(PointInRect(c.x, c.y, Clip), c.inside) << c.x << "," << c.y;
}

TEST(PolygonClip, EdgeCrossingFindsTheFirstEdgeInEdgeOrder) {
  struct Case { int x1, y1, x2, y2, edge; long cx, cy; } cases[] = {
      {20, 20, 20, 0, 0, 20, 10},    // up through the top
      {40, 30, 60, 30, 1, 50, 30},   // right
      {30, 30, 30, 60, 2, 30, 40},   // bottom
      {20, 20, 0, 20, 3, 10, 20},    // left
      {30, 25, 60, 36, 1, 50, 32},   // 50, 32.33 rounds down
      {20, 20, 60, 0, 0, 40, 10},    // leaves through the top before reaching the right edge's line
      {0, 0, 60, 60, 0, 10, 10},     // through the top-left corner: edge 0 comes first
      {20, 20, 30, 30, 4, 0, 0},     // wholly inside: no edge
  };
  for (const Case& c : cases) {
    POINT p = {};
    int e = EdgeCrossing(c.x1, c.y1, c.x2, c.y2, Clip, 4, &p);
    EXPECT_EQ(e, c.edge) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    // Edge 4, the number of corners passed in, means that no edge was crossed, and the point is
    // then not checked.
    if (e < 4) {
      EXPECT_EQ(std::make_pair((long)p.x, (long)p.y), std::make_pair(c.cx, c.cy));
    }
  }
}

// A polygon with no corner inside is dropped, even when it covers the whole rectangle. When the
// run enters and leaves through different edges, their shared corner closes it: (20, 10) on the
// top and (50, 30) on the right need (50, 10).
TEST(PolygonClip, ClipsOneInsideRun) {
  struct Case {
    const char* what;
    std::vector<POINT> subject;
    std::vector<std::pair<long, long>> expected;
  } cases[] = {
      {"triangle inside stays as it is", {{20, 20}, {40, 20}, {30, 35}}, {{20, 20}, {40, 20}, {30, 35}}},
      {"triangle on the bounds is inside", {{10, 10}, {50, 10}, {50, 40}}, {{10, 10}, {50, 10}, {50, 40}}},
      {"outside triangle is dropped", {{0, 0}, {5, 0}, {0, 5}}, {}},
      {"outside triangle covering the rectangle is dropped", {{-100, -100}, {200, -100}, {30, 200}}, {}},
      {"in through the top, out through the right: the top-right corner closes it",
       {{20, 0}, {20, 20}, {40, 30}, {60, 30}},
       {{20, 10}, {20, 20}, {40, 30}, {50, 30}, {50, 10}}},
      {"in through the right, out through the top: the same corner from the other side",
       {{60, 30}, {40, 30}, {20, 20}, {20, 0}},
       {{50, 30}, {40, 30}, {20, 20}, {20, 10}, {50, 10}}},
      {"in and out through the same edge needs no corner",
       {{20, 0}, {30, 20}, {40, 0}},
       {{25, 10}, {30, 20}, {35, 10}}},
      {"the run starts at the first inside point after the outside ones",
       {{30, 20}, {40, 0}, {20, 0}},
       {{25, 10}, {30, 20}, {35, 10}}},
  };
  for (const Case& c : cases) {
    POINT result[PolygonClipResultMax];
    int n = -1;
    PolygonClip(Clip, c.subject.data(), result, 4, (int)c.subject.size(), &n);
    EXPECT_EQ(Pairs(result, n), c.expected) << c.what;
  }
}

TEST(PolygonClip, ResultMayBeTheSubjectItself) {
  // Clipping can add points, here four in and five out, so an array used for both needs the
  // result's full size.
  POINT p[PolygonClipResultMax] = {{20, 0}, {20, 20}, {40, 30}, {60, 30}};
  int n = 0;
  PolygonClip(Clip, p, p, 4, 4, &n);
  EXPECT_EQ(Pairs(p, n), (std::vector<std::pair<long, long>>{{20, 10}, {20, 20}, {40, 30}, {50, 30}, {50, 10}}));
}

TEST(PolygonClip, EightPointSubjectFitsTheResult) {
  // Seven points inside and one outside: entry, seven points, exit and a corner.
  POINT p[PolygonClipResultMax] = {{30, 0}, {40, 15}, {45, 20}, {45, 30}, {35, 35}, {25, 35}, {15, 30}, {15, 15}};
  int n = 0;
  PolygonClip(Clip, p, p, 4, 8, &n);
  // Entry and exit both lie on the top edge, so no corner is added: 1 + 7 + 1 = 9.
  EXPECT_EQ(n, 9);
  EXPECT_EQ(p[0].y, 10);
  EXPECT_EQ(p[8].y, 10);
}

}  // namespace
