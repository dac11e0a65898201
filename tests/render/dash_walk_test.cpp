// The walker of broken lines: clipping to what the output shows, the cap on what it draws, and
// broken lines, circles and curves of damaged size that still draw in bounded time.
#include <gtest/gtest.h>
#include <chrono>
#include <cmath>
#include <vector>
#include "model/object_buffer.h"
#include "model/object_record.h"
#include "render/dash_walk.h"
#include "render/object_renderer.h"
#include "render/primitives.h"
#include "tests/render/draw_support.h"
#include "tests/render/render_fixture.h"
#include "tests/support/dib.h"

namespace {

const COLORREF White = RGB(255, 255, 255);
typedef std::vector<std::pair<int, int>> Runs;

struct Recorder : DashSink {
  std::vector<std::pair<PointMm, PointMm>> Pieces;
  std::vector<int> Flags;   // dash_start + 2 dash_end
  std::vector<PointMm> Dots;
  void Piece(PointMm a, PointMm b, int s, int e) override {
    Pieces.push_back({a, b});
    Flags.push_back((s ? 1 : 0) + (e ? 2 : 0));
  }
  void Dot(PointMm at, PointMm) override { Dots.push_back(at); }
};

double Seconds(const std::function<void()>& work) {
  auto t0 = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

class DashWalkTest : public RenderTest {};

TEST_F(DashWalkTest, ClippedWalkDrawsOnlyTheVisibleUnitsAtTheirPlaces) {
  // A chain of 100 mm in two segments, unit 2 mm, seen through x 9..31 mm.
  PointMm chain[3] = {{0, 0}, {50, 0}, {100, 0}};
  double clip[4] = {9, -1, 31, 1};
  Recorder all, seen;
  DashWalk(chain, 3, nullptr, {1, 2.0, 0, 1, 1}, nullptr, all);
  DashWalk(chain, 3, nullptr, {1, 2.0, 0, 1, 1}, clip, seen);
  EXPECT_EQ(25u, all.Pieces.size());
  // Dashes 8..10 (cut at 9), 12..14, ..., 28..30: six, the first without its own start.
  ASSERT_EQ(6u, seen.Pieces.size());
  EXPECT_FLOAT_EQ(9, seen.Pieces[0].first.X);
  EXPECT_FLOAT_EQ(10, seen.Pieces[0].second.X);
  EXPECT_EQ(2, seen.Flags[0]);
  EXPECT_FLOAT_EQ(28, seen.Pieces[5].first.X);
  EXPECT_EQ(3, seen.Flags[5]);
}

TEST_F(DashWalkTest, DotsFallOnTheirUnitsOnceAndGapDotsOnlyBetweenDashes) {
  PointMm chain[3] = {{0, 0}, {4, 0}, {10, 0}};
  struct Case { const char* what; DashPattern p; std::vector<float> dots; } cases[] = {
      {"dotted with both ends", {2, 2.0, 0, 1, 1}, {0, 2, 4, 6, 8, 10}},
      {"dotted without the ends (closed shapes)", {2, 2.0, 0, 1, 0}, {0, 2, 4, 6, 8}},
      {"dotted from a cut start", {2, 2.0, 1, 0, 0}, {1, 3, 5, 7, 9}},
      {"dash-dot: gaps 2..4 and 6..8 carry dots, the last gap runs out", {3, 2.0, 0, 1, 1}, {3, 7}},
  };
  for (const Case& c : cases) {
    Recorder r;
    DashWalk(chain, 3, nullptr, c.p, nullptr, r);
    std::vector<float> got;
    for (PointMm d : r.Dots) got.push_back(d.X);
    EXPECT_EQ(c.dots, got) << c.what;
  }
}

TEST_F(DashWalkTest, PatternFinerThanTheCapDrawsTheVisiblePartUnbroken) {
  PointMm chain[2] = {{0, 0}, {1000, 0}};
  double clip[4] = {-1, -1, 500, 1};
  Recorder r;
  int drawn = DashWalk(chain, 2, nullptr, {1, 0.01, 0, 1, 1}, clip, r);
  ASSERT_EQ(1, drawn);
  EXPECT_FLOAT_EQ(0, r.Pieces[0].first.X);
  EXPECT_FLOAT_EQ(500, r.Pieces[0].second.X);
  // Within the cap the pattern is walked.
  Recorder fine;
  double narrow[4] = {-1, -1, 100, 1};
  EXPECT_EQ(5000, DashWalk(chain, 2, nullptr, {1, 0.01, 0, 1, 1}, narrow, fine));
}

TEST_F(DashWalkTest, HugeDashedLineDrawsItsVisibleDashesInBoundedTime) {
  // 10,000 km through the middle of a 200 x 100 pixel view at 1 px/mm, dashes of about 3 mm.
  View v = ViewOf(1, 200, 100);
  TestDib dib(200, 100);
  SelectObject(dib.Dc, GetStockObject(BLACK_PEN));
  int line = AddLine(0, 0, 0);
  double spent = Seconds([&] {
    DrawThickLine(dib.Dc, line, SegmentMm{-5e9f, 50, 5e9f, 50}, &v, PenKindPen, 0, DashWordMake(3, 1));
  });
  EXPECT_LT(spent, 1.0);
  Runs runs = RunsInRow(dib, 50, White);
  EXPECT_GE(runs.size(), 30u);
  EXPECT_LE(runs.size(), 35u);
  for (size_t i = 1; i + 1 < runs.size(); ++i) EXPECT_NEAR(3, runs[i].second - runs[i].first + 1, 1) << i;
  EXPECT_EQ(dib.CountNot(White), dib.Count(RGB(0, 0, 0)));
}

TEST_F(DashWalkTest, HugeBrokenCirclesAndCurvesDrawInBoundedTime) {
  View v = ViewOf(4, 400, 400);
  TestDib dib(400, 400);
  SelectObject(dib.Dc, GetStockObject(BLACK_PEN));
  // A circle through the view whose radius is 10,000 km, dotted at the finest spacing.
  int circle = Add(ObjCircle);
  ObjectRecord& c = RecWrite(circle);
  c.Circle.OriginX = 50;
  c.Circle.OriginY = 50 + 1e10f;
  c.Circle.Radius = 1e10f;
  c.Circle.Step = 3;
  c.Circle.FillColor = ColorInvisible;
  c.Circle.DashWord = DashWordMake(0.01f, 2);
  // A curve of 10,000 km whose middle crosses the view.
  int curve = Add(ObjBezier);
  BezierBody& b = RecWrite(curve).Bezier;
  const float x[4] = {5e9f, -5e9f, 5e9f / 3, -5e9f / 3};
  for (int k = 0; k < 4; ++k) {
    b.PointX[k] = x[k];
    b.PointY[k] = 50;
  }
  b.PointsPlaced = 4;
  b.FillColor = ColorInvisible;
  b.DashWord = DashWordMake(0.01f, 1);
  for (int i : {circle, curve}) {
    double spent = Seconds([&] { DrawObject(dib.Dc, i, &v, DrawNormal); });
    EXPECT_LT(spent, 1.0) << i;
  }
}

TEST_F(DashWalkTest, MetafilesKeepEveryDashWhateverTheirReferenceScreen) {
  // A metafile is not clipped to the screen it was made for: a line of 2,000 mm at 10 px per mm
  // reaches 20,000 units, far beyond any reference display, and keeps all its 333 dashes.
  View v = ViewOf(10, 200, 100);
  int line = AddLine(0, 0, 0);
  GdiRecording rec;
  SelectObject(rec.Dc, GetStockObject(BLACK_PEN));
  DrawThickLine(rec.Dc, line, SegmentMm{0, 5, 2000, 5}, &v, PenKindPen, 0, DashWordMake(3, 1));
  EXPECT_EQ(334, (int)Strokes(rec.Stop()).size());   // count 667: dashes at the even pieces
}

}  // namespace
