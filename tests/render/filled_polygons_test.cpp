// Gradient bands, grown polygons, halo bands and the outlines of bonds and labels.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <set>
#include "model/parameter_sets.h"
#include "render/filled_polygons.h"
#include "render/font_table.h"
#include "render/gradient_fill.h"
#include "render/labels.h"
#include "render/object_renderer.h"
#include "render/outline_regions.h"
#include "render/output_passes.h"
#include "render/primitives.h"
#include "tests/render/draw_support.h"
#include "tests/support/dib.h"

namespace {

class FilledShapes : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    BackgroundFillMode = 0;
    // The label fonts a test makes stay in the font cache: counted with the cache empty.
    FontCacheFree();
    gdi_ = GdiObjectCount();
  }
  void TearDown() override {
    BackgroundFillMode = 0;
    FontCacheFree();
    EXPECT_EQ(gdi_, GdiObjectCount()) << "GDI objects left behind";
    DrawTest::TearDown();
  }
  static void Background(int type, int top, int bottom) {
    PrintParameters.Backgroundtyp = (int16_t)type;
    PrintParameters.BackgroundColors[0] = (int16_t)top;
    PrintParameters.BackgroundColors[1] = (int16_t)bottom;
  }
  int gdi_ = 0;
};

// Distinct colours down column x between rows y0 and y1.
int ColoursInColumn(const TestDib& dib, int x, int y0, int y1) {
  std::set<COLORREF> seen;
  for (int y = y0; y <= y1; ++y) seen.insert(dib.Pixel(x, y));
  return (int)seen.size();
}

TEST_F(FilledShapes, GradientBandsFollowTheLargestChannelStepAndTheRows) {
  struct Case {
    int height;
    COLORREF top, bottom;
    int bands;
  } cases[] = {
      {1000, RGB(0, 0, 0), RGB(255, 0, 0), 255},
      {100, RGB(0, 0, 0), RGB(255, 0, 0), 100},
      {100, RGB(10, 10, 10), RGB(10, 11, 10), 2},
      {1, RGB(0, 0, 0), RGB(255, 0, 0), 2},
      {100, RGB(9, 9, 9), RGB(9, 9, 9), 1},
  };
  for (const Case& c : cases) {
    RECT r = {0, 0, 10, c.height};
    EXPECT_EQ(c.bands, GradientBandCount(&r, c.top, c.bottom)) << c.height;
  }
  // Drawn: black to red over 101 rows shows 100 colours, top and bottom exact.
  TestDib dib(20, 120);
  RECT r = {0, 0, 9, 100};
  FillGradientRect(dib.Dc, &r, RGB(0, 0, 0), RGB(255, 0, 0), 8, nullptr, nullptr);
  EXPECT_EQ(100, ColoursInColumn(dib, 5, 0, 100));
  EXPECT_EQ(RGB(0, 0, 0), dib.Pixel(5, 0));
  EXPECT_EQ(RGB(255, 0, 0), dib.Pixel(5, 100));
  EXPECT_EQ(RGB(255, 255, 255), dib.Pixel(11, 50)) << "the bands end one past the right edge";
}

TEST_F(FilledShapes, GradientClipRectangleLimitsBandsAndEqualColoursFillOnce) {
  TestDib dib(40, 120);
  RECT r = {0, 0, 29, 99}, clip = {10, 33, 19, 66};
  FillGradientRect(dib.Dc, &r, RGB(0, 0, 0), RGB(0, 0, 255), 8, &clip, nullptr);
  EXPECT_EQ(RGB(255, 255, 255), dib.Pixel(15, 20)) << "bands wholly above the clip are not drawn";
  EXPECT_EQ(RGB(255, 255, 255), dib.Pixel(15, 80));
  EXPECT_EQ(RGB(255, 255, 255), dib.Pixel(5, 50)) << "bands take their edges from the clip";
  EXPECT_NE(RGB(255, 255, 255), dib.Pixel(10, 50));
  EXPECT_NE(RGB(255, 255, 255), dib.Pixel(19, 50));
  EXPECT_EQ(RGB(255, 255, 255), dib.Pixel(20, 50));
  // The colour at a row is the page gradient's there, whatever the clip.
  EXPECT_NEAR(50 * 255 / 99, GetBValue(dib.Pixel(15, 50)), 3);

  GdiRecording rec;
  FillGradientRect(rec.Dc, &r, RGB(1, 2, 3), RGB(1, 2, 3), 8, nullptr, nullptr);
  auto calls = rec.Stop();
  EXPECT_EQ(1, CallCount(calls, EMR_CREATEBRUSHINDIRECT));
}

float Angle(PointMm v) { return std::atan2(v.Y, v.X); }

TEST_F(FilledShapes, InflateMovesCornersAlongBisectors) {
  // y grows downward; this corner order grows with a positive distance.
  PointMm t[3] = {{0, 0}, {0, 10}, {8, 4}};
  const PointMm before[3] = {t[0], t[1], t[2]};
  InflatePolygon(t, 3, 0.2f);
  for (int i = 0; i < 3; ++i) {
    const PointMm p = before[i], a = before[(i + 2) % 3], b = before[(i + 1) % 3];
    const PointMm u = {a.X - p.X, a.Y - p.Y}, v = {b.X - p.X, b.Y - p.Y};
    float half = std::fabs(Angle(u) - Angle(v));
    if (half > 3.14159265f) half = 6.2831853f - half;
    half /= 2;
    const PointMm moved = {t[i].X - p.X, t[i].Y - p.Y};
    EXPECT_NEAR(0.2f / std::sin(half), std::hypot(moved.X, moved.Y), 1e-3) << i;
    // Along the bisector, away from the inside.
    const float lu = std::hypot(u.X, u.Y), lv = std::hypot(v.X, v.Y);
    const PointMm bis = {u.X / lu + v.X / lv, u.Y / lu + v.Y / lv};
    EXPECT_NEAR(0, moved.X * bis.Y - moved.Y * bis.X, 1e-3) << i;
    EXPECT_LT(moved.X * bis.X + moved.Y * bis.Y, 0) << i;
  }
  // A point between two edges on one line moves sideways with them.
  PointMm q[4] = {{0, 0}, {0, 5}, {0, 10}, {6, 5}};
  InflatePolygon(q, 4, 0.5f);
  EXPECT_NEAR(-0.5f, q[1].X, 1e-4);
  EXPECT_NEAR(5.0f, q[1].Y, 1e-4);
}

TEST_F(FilledShapes, InflateLeavesDegeneratePolygonsAndStopsAtAShortEdge) {
  PointMm same[3] = {{1, 1}, {1, 5}, {4, 3}};
  PointMm p[3] = {same[0], same[1], same[2]};
  InflatePolygon(p, 3, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(same[i].X, p[i].X);
  PointMm first_short[3] = {{1, 1}, {1, 1}, {4, 3}};
  InflatePolygon(first_short, 3, 1);
  EXPECT_EQ(1, first_short[0].X);
  EXPECT_EQ(4, first_short[2].X);
  // The edge from point 2 to point 3 has no length: point 2 is reached first and the work
  // stops there, point 1 keeps its place.
  PointMm later_short[4] = {{0, 0}, {0, 10}, {10, 10}, {10, 10}};
  InflatePolygon(later_short, 4, 1);
  EXPECT_EQ(0, later_short[1].X);
  EXPECT_EQ(10, later_short[1].Y);
  EXPECT_EQ(10, later_short[2].X);
}

TEST_F(FilledShapes, ThickLineBandsAreSquareCappedFlushWithANegativePartAndNothingWhenEmpty) {
  Background(0, 0, 0);
  RECT extent = {0, 0, 399, 399};
  auto polygon_of = [&](float a, SegmentMm s) {
    GdiRecording rec;
    FillThickLine(rec.Dc, s, 0, &Map, a, 0.25f, &extent);
    return Polygons(rec.Stop());
  };
  auto both = polygon_of(0.25f, {10, 10, 20, 10});
  ASSERT_EQ(1u, both.size());
  // r = 0.25 + 0.25 mm at 4 pixels per mm: 2 pixels each way and beyond each end.
  const std::vector<POINT> want = {{38, 42}, {38, 38}, {82, 38}, {82, 42}};
  ASSERT_EQ(4u, both[0].size());
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(want[i].x, both[0][i].x) << i;
    EXPECT_EQ(want[i].y, both[0][i].y) << i;
  }
  auto flush = polygon_of(-0.25f, {10, 10, 20, 10});
  ASSERT_EQ(1u, flush.size());
  EXPECT_EQ(80, flush[0][2].x);
  EXPECT_EQ(80, flush[0][3].x);
  EXPECT_EQ(38, flush[0][0].x);
  EXPECT_TRUE(polygon_of(0.25f, {10, 10, 10, 10}).empty());
}

TEST_F(FilledShapes, DeviceCoordinatesOfDamagedValuesStayInARangeGdiFillsQuickly) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(-(int)DeviceCoordinateLimit, WorldToDevice(&Map, nan, 0).x);
  EXPECT_EQ((int)DeviceCoordinateLimit, WorldToDevice(&Map, 1e30f, 0).x);
  EXPECT_EQ(-(int)DeviceCoordinateLimit, WorldToDevice(&Map, 0, -1e30f).y);
  EXPECT_EQ(400, WorldToDevice(&Map, 100, 0).x);
}

TEST_F(FilledShapes, BackgroundKindsWhiteSolidGradientAndTheMetafileBox) {
  RECT extent = {0, 0, 199, 199};
  View v = ViewOf(4, 200, 200);
  // Without a background the halo is white even on a grey page.
  Background(0, 10, 20);
  EXPECT_FALSE(PageBackgroundColors().Gradient);
  EXPECT_EQ(RGB(255, 255, 255), PageBackgroundColors().Top);
  Background(1, 30, 30);
  {
    TestDib dib(200, 200, RGB(0, 0, 0));
    FillThickLine(dib.Dc, {10, 10, 40, 10}, 0, &v, 1, 0, &extent);
    EXPECT_EQ(ColorPalette[30], dib.Pixel(100, 40));
  }
  // A gradient halo shows the page's colour at its rows, clipped to the band.
  Background(1, 0, 6);
  {
    TestDib dib(200, 200, RGB(255, 0, 0));
    FillThickLine(dib.Dc, {5, 5, 45, 45}, 0, &v, 1, 0, &extent);
    SelectClipRgn(dib.Dc, nullptr);
    const COLORREF mid = dib.Pixel(100, 100);
    EXPECT_NEAR(128, GetRValue(mid), 3);
    EXPECT_EQ(RGB(255, 0, 0), dib.Pixel(40, 160)) << "outside the band, inside its box";
    BackgroundFillMode = 3;
    FillThickLine(dib.Dc, {5, 5, 45, 45}, 0, &v, 1, 0, &extent);
    EXPECT_NE(RGB(255, 0, 0), dib.Pixel(40, 160)) << "a metafile gets the whole box";
  }
  // A gradient polygon leaves no clip region behind.
  {
    TestDib dib(200, 200);
    const PointMm tri[3] = {{10, 10}, {10, 40}, {40, 25}};
    FillObjectPolygon(dib.Dc, tri, 3, 0, 0, &v, 0.5f, &extent);
    HRGN probe = CreateRectRgn(0, 0, 1, 1);
    EXPECT_EQ(0, GetClipRgn(dib.Dc, probe));
    DeleteObject(probe);
    EXPECT_NE(RGB(255, 255, 255), dib.Pixel(60, 100));
    EXPECT_EQ(RGB(255, 255, 255), dib.Pixel(150, 20));
  }
}

// The halo polygons DrawHalo paints for a record, recorded call by call.
class Halos : public FilledShapes {
 protected:
  // A foreground bond of width 0.2 mm and bond width 1 mm.
  int BondOf(int a1, int a2, uint8_t type, uint8_t level) {
    const int b = Add(ObjBond, 0, 0, 20);
    R(b).Bond.Atom1 = (uint16_t)a1;
    R(b).Bond.Atom2 = (uint16_t)a2;
    R(b).Bond.BondType = type;
    R(b).Bond.BondWidth1 = 1.0f;
    R(b).ForegroundLevel = level;
    return b;
  }
  std::vector<std::vector<POINT>> HaloOf(int index) {
    RECT extent = {0, 0, 399, 399};
    GdiRecording rec;
    DrawHalo(rec.Dc, index, &Map, &extent);
    return Polygons(rec.Stop());
  }
};

TEST_F(Halos, ShapesByTypeAndHeadStyle) {
  PrintParameters.Backgroundtyp = 0;
  const int line = Add(ObjLine, 10, 10, 20);
  R(line).Line.Length = 20;
  R(line).ForegroundLevel = 1;
  auto l = HaloOf(line);
  ASSERT_EQ(1u, l.size());
  // H2 = the half width 0.1 mm: less than a pixel at 4 pixels per mm.
  ASSERT_EQ(4u, l[0].size());
  EXPECT_EQ(40, l[0][0].x);
  EXPECT_EQ(120, l[0][2].x);

  const int frame = Add(ObjFrame, 10, 10, 20);
  R(frame).Frame.FrameWidth = 10;
  R(frame).Frame.FrameHeight = 5;
  R(frame).ForegroundLevel = 11;   // a millimetre of clearance
  auto f = HaloOf(frame);
  ASSERT_EQ(4u, f.size());
  // The first edge runs from (w, h) to (0, h); H2 = 1.0 + 0.1 mm beyond the corner.
  EXPECT_EQ(84, f[0][0].x);
  EXPECT_EQ(56, f[0][0].y);

  struct ArrowCase {
    int style;
    size_t polygons;
    size_t points_last;   // the head's polygon
  } arrows[] = {{1, 2, 3}, {14, 2, 3}, {9, 3, 4}, {10, 2, 3}, {13, 2, 3}};
  for (const ArrowCase& c : arrows) {
    const int a = Add(ObjArrow, 10, 50, 20);
    R(a).Arrow.Length = 30;
    R(a).Arrow.HeadStyle = (uint8_t)c.style;
    R(a).Arrow.HeadWidth = 4;
    R(a).Arrow.HeadLength = 6;
    R(a).Arrow.ShaftWidth = 2;
    R(a).ForegroundLevel = 3;
    auto h = HaloOf(a);
    ASSERT_EQ(c.polygons, h.size()) << c.style;
    EXPECT_EQ(c.points_last, h.back().size()) << c.style;
  }
  const int no_length = Add(ObjArrow, 10, 50, 20);
  R(no_length).ForegroundLevel = 3;
  EXPECT_TRUE(HaloOf(no_length).empty());
  // Style 1's shaft ends flush at the head base: 24 mm = 96 pixels from the start at 40.
  const int a = Add(ObjArrow, 10, 50, 20);
  R(a).Arrow.Length = 30;
  R(a).Arrow.HeadStyle = 1;
  R(a).Arrow.HeadWidth = 4;
  R(a).Arrow.HeadLength = 6;
  R(a).ForegroundLevel = 3;
  auto h = HaloOf(a);
  EXPECT_EQ(136, h[0][2].x);
  EXPECT_LT(h[0][0].x, 40);

  for (uint8_t type : {ObjFileObject, ObjAnchor, ObjPlainBond, ObjMarker}) {
    const int o = Add(type, 10, 10, 20);
    R(o).ForegroundLevel = 5;
    EXPECT_TRUE(HaloOf(o).empty()) << (int)type;
  }
  EXPECT_TRUE(HaloOf(0).empty());
}

TEST_F(Halos, CirclesAndCurvesAreChainsOfBands) {
  const int circle = Add(ObjCircle, 50, 50, 20);
  R(circle).Circle.Radius = 10;
  R(circle).Circle.Step = 3;
  R(circle).ForegroundLevel = 2;
  EXPECT_NEAR(60, (int)HaloOf(circle).size(), 1) << "a full circle: 60 pieces";
  R(circle).Circle.StartAngle = (int16_t)AngleToUnits(3.1415926f / 2);
  R(circle).Circle.EndAngle = 0;
  EXPECT_EQ(15u, HaloOf(circle).size()) << "a quarter arc";
  R(circle).Circle.Direction = 1;
  EXPECT_NEAR(45, (int)HaloOf(circle).size(), 1) << "the other way round";

  const int bezier = Add(ObjBezier, 0, 0, 20);
  BezierBody& b = R(bezier).Bezier;
  const float px[4] = {50, 10, 30, 40}, py[4] = {50, 10, 10, 50};
  for (int k = 0; k < 4; ++k) b.PointX[k] = px[k], b.PointY[k] = py[k];
  b.PointsPlaced = 4;
  R(bezier).ForegroundLevel = 2;
  // 100 pieces; the last band to the end point has no length left.
  EXPECT_EQ(100u, HaloOf(bezier).size());
}

TEST_F(Halos, BondHalosByTypeAndNoneForInvisibleOrUnlabelledAtoms) {
  const int a1 = Add(ObjAtom, 20, 20), a2 = Add(ObjAtom, 40, 20);
  R(a1).Atom.LabelOffset = R(a2).Atom.LabelOffset = (uint16_t)TextBuffer.Used;
  TextBufAppend("", 0);
  R(a1).ForegroundLevel = 2;
  EXPECT_TRUE(HaloOf(a1).empty()) << "an atom without a label has no halo";
  struct Case {
    uint8_t type;
    size_t points;   // 0 = no halo
    int half_height; // pixels above and below the bond line at the middle
  } cases[] = {{BondSingle, 4, 1}, {BondDouble, 4, 3}, {BondThick, 4, 3}, {BondWedge, 4, 0},
               {BondAsymDouble, 4, 3}, {BondInvisible, 0, 0}};
  for (const Case& c : cases) {
    const int b = BondOf(a1, a2, c.type, 3);   // 0.2 mm clearance
    auto h = HaloOf(b);
    if (!c.points) {
      EXPECT_TRUE(h.empty()) << (int)c.type;
      continue;
    }
    ASSERT_EQ(1u, h.size()) << (int)c.type;
    EXPECT_EQ(c.points, h[0].size()) << (int)c.type;
    int y0 = 1000, y1 = -1000;
    for (POINT p : h[0]) y0 = std::min<int>(y0, p.y), y1 = std::max<int>(y1, p.y);
    if (c.half_height) {
      EXPECT_EQ(2 * c.half_height, y1 - y0) << (int)c.type;
    }
  }
}

TEST_F(Halos, BondOutlinesAndLabelQuad) {
  const int a1 = Add(ObjAtom, 20, 20), a2 = Add(ObjAtom, 40, 20);
  R(a1).Atom.LabelOffset = R(a2).Atom.LabelOffset = (uint16_t)TextBuffer.Used;
  TextBufAppend("", 0);
  struct Case {
    uint8_t type;
    int count;         // corners, 0 = none
    int y_top, y_bottom;
    int x_first;
  } cases[] = {
      // hw 0.1 mm; with the halo of level 2 (0.1 mm) and no shadow: 0.2 mm = 0.8 pixel.
      {BondSingle, 4, 79, 81, 79},
      {BondBroken, 4, 79, 81, 79},
      {BondDouble, 4, 77, 83, 77},
      {BondAsymDouble, 4, 79, 85, 80},
      {BondWedge, 4, 78, 82, 160},
      {BondInvisible, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const int b = BondOf(a1, a2, c.type, 2);
    OutlinePoints.Count = -1;
    HRGN r = BondOutlineRegion(nullptr, b, &Map, 1);
    if (!c.count) {
      EXPECT_EQ(nullptr, r);
      EXPECT_EQ(-1, OutlinePoints.Count) << "left unchanged";
      continue;
    }
    ASSERT_NE(nullptr, r) << (int)c.type;
    DeleteObject(r);
    ASSERT_EQ(c.count, OutlinePoints.Count);
    int y0 = 1000, y1 = -1000;
    for (int k = 0; k < 4; ++k) y0 = std::min<int>(y0, OutlinePoints.Points[k].y), y1 = std::max<int>(y1, OutlinePoints.Points[k].y);
    EXPECT_EQ(c.y_top, y0) << (int)c.type;
    EXPECT_EQ(c.y_bottom, y1) << (int)c.type;
    EXPECT_EQ(c.x_first, OutlinePoints.Points[0].x) << (int)c.type;
    EXPECT_EQ(nullptr, BondOutlineRegion(nullptr, b, &Map, 0)) << "without the halo only the points";
  }
  // The halo widens by the shadow allowance: ShadowShift 0.5 at Faktor 2 without scaled widths.
  PrintParameters.Shadow = 1;
  PrintParameters.ShadowShift = 0.5f;
  PrintParameters.Faktor = 2;
  PrintParameters.ScaleLineWidths = 0;
  EXPECT_FLOAT_EQ(0.25f, HaloShadowShift());
  PrintParameters.Faktor = 0;   // a damaged settings file
  EXPECT_FLOAT_EQ(0.5f, HaloShadowShift());
  PrintParameters.Faktor = -3;
  EXPECT_FLOAT_EQ(0.5f, HaloShadowShift());
}

TEST_F(Halos, LabelQuadGrowsByTheLabelHaloAndTheRepairBoxReachesHalfAMillimetre) {
  const int atom = Add(ObjAtom, 20, 20);
  R(atom).Matrix[0] = 2;
  R(atom).Matrix[3] = 3;
  R(atom).Atom.LabelOffset = (uint16_t)TextBuffer.Used;
  TextBufAppend("N", 0);
  float box[4];
  {
    TestDib warm(10, 10);
    MeasureLabel(warm.Dc, &Map, atom, box, 0, 0);
  }
  ASSERT_LT(box[0], box[2]);
  TestDib dib(480, 400);
  R(atom).ForegroundLevel = 1;   // no halo: the box's corners, unrounded, the first repeated
  ASSERT_EQ(1, AtomLabelQuad(dib.Dc, atom, &Map));
  EXPECT_FLOAT_EQ((20 + 2 * box[0]) * 4, LabelQuad[0].X);
  EXPECT_FLOAT_EQ((20 + 3 * box[3]) * 4, LabelQuad[0].Y);
  EXPECT_FLOAT_EQ(LabelQuad[0].X, LabelQuad[4].X);
  R(atom).ForegroundLevel = 3;   // 0.2 mm each way
  AtomLabelQuad(dib.Dc, atom, &Map);
  EXPECT_NEAR((20 + 2 * box[0] - 0.2f) * 4, LabelQuad[0].X, 1e-3);
  EXPECT_NEAR((20 + 3 * box[3] + 0.2f) * 4, LabelQuad[0].Y, 1e-3);
  EXPECT_NEAR((20 + 2 * box[2] + 0.2f) * 4, LabelQuad[2].X, 1e-3);
  EXPECT_NEAR((20 + 3 * box[1] - 0.2f) * 4, LabelQuad[2].Y, 1e-3);

  // A foreground bond (halo 0.5 + 0.1 mm) and an ordinary bond going down from its end at 8
  // pixels per mm: the sides of the ordinary bond at pixels 319 and 321 cross the halo's long
  // edges at rows 155 and 165; the box reaches 4 pixels beyond.
  const int a1 = Add(ObjAtom, 20, 20), a2 = Add(ObjAtom, 40, 20), a3 = Add(ObjAtom, 40, 35);
  R(a1).Atom.LabelOffset = R(a2).Atom.LabelOffset = R(a3).Atom.LabelOffset = (uint16_t)(TextBuffer.Used - 1);
  const int front = BondOf(a1, a2, BondSingle, 6);
  BondOf(a2, a3, BondSingle, 0);
  View v = ViewOf(8, 480, 400);
  OutputClipRegion = CreateRectRgn(0, 0, 480, 400);
  RedrawBondSurroundings(dib.Dc, &v, &v, front, DrawPrint);
  DeleteObject(OutputClipRegion);
  OutputClipRegion = nullptr;
  EXPECT_EQ(0, OutputClipOn);
  const POINT want[4] = {{315, 151}, {325, 151}, {325, 169}, {315, 169}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(want[k].x, OutputClipPolygon[k].x) << k;
    EXPECT_EQ(want[k].y, OutputClipPolygon[k].y) << k;
  }
  EXPECT_NE(RGB(255, 255, 255), dib.Pixel(320, 200)) << "the neighbour's stroke is drawn again";
}

TEST_F(Halos, WidthsH1AndH2ByLevelShiftAndFactor) {
  struct Case {
    uint8_t level;
    int16_t shadow, highlight, scale;
    float faktor, shift;
    float half;   // mm: the band's half width as painted
  } cases[] = {
      {1, 0, 0, 1, 1, 1, 0.1f},     // as wide as the line
      {11, 0, 0, 1, 1, 1, 1.1f},    // a millimetre of clearance
      {1, 1, 0, 1, 1, 1, 1.1f},     // the shadow's shift
      {1, 1, 1, 1, 1, 1, 0.7f},     // with the highlight 0.6 of it
      {1, 0, 1, 1, 1, 1, 0.7f},
      {1, 1, 0, 0, 2, 1, 0.3f},    // widths not scaled: the shift divided by Faktor, twice
      {11, 0, 0, 1, 2, 1, 1.1f},    // scaled: level and width grow with Faktor, then divided
      {1, 1, 0, 0, 0, 1, 1.1f},     // a Faktor of 0 from a settings file counts as 1
      {1, 1, 0, 0, -4, 1, 1.1f},
  };
  View v = ViewOf(20, 800, 800);
  const RECT extent = {0, 0, 799, 799};
  const int line = Add(ObjLine, 10, 10, 20);
  R(line).Line.Length = 20;
  for (const Case& c : cases) {
    PrintParameters.Shadow = c.shadow;
    PrintParameters.Highlight = c.highlight;
    PrintParameters.ScaleLineWidths = c.scale;
    PrintParameters.Faktor = c.faktor;
    PrintParameters.ShadowShift = c.shift;
    R(line).ForegroundLevel = c.level;
    GdiRecording rec;
    DrawHalo(rec.Dc, line, &v, &extent);
    auto band = Polygons(rec.Stop());
    ASSERT_EQ(1u, band.size());
    EXPECT_EQ((int)std::lround(2 * c.half * 20), band[0][0].y - band[0][1].y) << c.level << " " << c.faktor;
  }
}

}  // namespace
