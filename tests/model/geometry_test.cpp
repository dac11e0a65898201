// Angles, rotations, vectors and the atom position accessors.
#include <gtest/gtest.h>
#include <cmath>
#include "model/geometry.h"
#include "model/object_buffer.h"
#include "tests/support/drawing_fixture.h"

namespace {

TEST(Geometry, AnglesAtAVertex) {
  struct Row {
    float p1[3], v[3], p2[3];
    double expected;
  } rows[] = {
      {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, 1.5707963267948966},
      {{0, 0, 0}, {0, 0, 0}, {0, 1, 0}, 0.0},                      // a leg without length
      {{2, 0, 0}, {1, 0, 0}, {0, 0, 0}, (double)3.141593f},        // opposite: the model's pi
      {{5, 5, 5}, {1, 1, 1}, {3, 3, 3}, 0.0},
      {{1, 0, 1}, {0, 0, 0}, {0, 0, 1}, 0.7853981633974483},
  };
  // In the last row the legs (1, 0, 1) and (0, 0, 1) have a cosine of 1/√2, which gives a quarter
  // of pi.
  for (const Row& r : rows)
    EXPECT_DOUBLE_EQ(r.expected, Angle3D(r.p1[0], r.p1[1], r.p1[2], r.v[0], r.v[1], r.v[2], r.p2[0], r.p2[1], r.p2[2]));
  // Opposite legs give the float constant widened to double, which is not the same number as the
  // library's pi. Exact comparison keeps the two apart.
  EXPECT_EQ((double)ModelPi, Angle3D(-1, 0, 0, 0, 0, 0, 1, 0, 0));
  EXPECT_NE(std::acos(-1.0), Angle3D(-1, 0, 0, 0, 0, 0, 1, 0, 0));

  EXPECT_EQ(0.0, SafeAtan2(0.0f, 0.0f));
  EXPECT_EQ(std::atan2(0.0, -1.0), SafeAtan2(0.0f, -1.0f)) << "the library's pi";
  // Directions 3 and -3 rad from the vertex: 6 rad, not reduced.
  EXPECT_NEAR(6.0, Angle2D(std::cos(3.0f), std::sin(3.0f), 0, 0, std::cos(-3.0f), std::sin(-3.0f)), 1e-6);
  // The angle is the first direction minus the second: 0 minus a quarter turn is negative.
  EXPECT_NEAR(-1.5707963, Angle2D(1, 0, 0, 0, 0, 1), 1e-7) << "page y taken as it is";
}

TEST(Geometry, DegreesAndRecordUnits) {
  // One full turn is taken off: 7 - 6.283186 = 0.716814 rad, or 41.07 degrees. Exactly one turn
  // stays 360, and a negative angle keeps its sign.
  EXPECT_NEAR(41.07, AngleToDegrees(7.0f), 0.005);
  EXPECT_DOUBLE_EQ(360.0, AngleToDegrees(FullTurn));
  EXPECT_NEAR(-41.07, AngleToDegrees(-7.0f), 0.005);
  EXPECT_DOUBLE_EQ(90.0, AngleToDegrees(RightAngle));
  struct Row {
    float radians;
    int32_t units;
  } rows[] = {{3.141593f, 15708}, {6.283186f, 31416}, {-0.00029f, 0}, {0.00011f, 1}, {7.0f, 35000}};
  // A unit is 1/5000 rad, rounded by adding a half and cutting off: 0.00011 gives 0.55 and becomes
  // 1, while -0.00029 gives -1.45 and becomes 0. 7 rad gives 35000, more than a signed 16-bit
  // value holds.
  for (const Row& r : rows) EXPECT_EQ(r.units, AngleToUnits(r.radians)) << r.radians;
  EXPECT_FLOAT_EQ(6.2832f, AngleFromUnits(31416));
  // Read as a signed 16-bit value, 0xFFFF is -1, one unit below zero.
  EXPECT_FLOAT_EQ(-0.0002f, AngleFromUnits((int16_t)0xFFFF));
}

TEST(Geometry, RotatePointAboutAnAxis) {
  const float centre[3] = {1, 1, 0};
  struct Row {
    float axis[3], angle, start[3], expected[3];
  } rows[] = {
      {{0, 0, 1}, RightAngle, {2, 1, 0}, {1, 2, 0}},        // +x toward +y: clockwise on the page
      {{0, 0, 0}, RightAngle, {2, 1, 5}, {2, 1, 5}},        // no axis: unchanged
      {{1, 0, 0}, RightAngle, {1, 2, 0}, {1, 1, 1}},
      {{0, 0, 2}, RightAngle, {2, 1, 0}, {1, 3, 0}},        // non-unit axis: the radius doubles
  };
  for (const Row& r : rows) {
    float p[3] = {r.start[0], r.start[1], r.start[2]};
    // The point is rewritten in place. In the first row the offset from the centre, (1, 0), turns
    // to (0, 1) and gives (1, 2). The axis is not normalised, so with length 2 the same offset
    // ends at (0, 2) and gives (1, 3).
    RotatePoint3D(p, centre, r.axis[0], r.axis[1], r.axis[2], r.angle);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(r.expected[i], p[i], 1e-6) << i;
  }
}

TEST(Geometry, Vectors) {
  const float a[3] = {1, 0, 0}, b[3] = {0, 1, 0};
  float x, y, z;
  // x cross y is +z, so the product is right-handed; swapping a and b would turn the sign.
  VectorCross(&x, &y, &z, a, b);
  EXPECT_EQ(0.0f, x);
  EXPECT_EQ(0.0f, y);
  EXPECT_EQ(1.0f, z);
  float p[3] = {1, 2, 3};
  VectorAdd(p, 1, -2, 0.5f);
  EXPECT_EQ(2.0f, p[0]);
  EXPECT_EQ(0.0f, p[1]);
  EXPECT_EQ(3.5f, p[2]);

  struct Row {
    float p1[3], p2[3], expected[3];
  } rows[] = {
      {{0, 0, 0}, {3, 4, 0}, {0.6f, 0.8f, 0}},
      {{0, 0, 0}, {0.000001f, 0, 0}, {0.000001f, 0, 0}},   // too short: the raw difference
      {{2, 2, 2}, {2, 2, 2}, {0, 0, 0}},
  };
  for (const Row& r : rows) {
    float out[3];
    // The first row divides by the length 5. Below a small length the difference is returned
    // undivided, so two equal points give zeros and not a division by zero.
    VectorDirection(r.p1, r.p2, out);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(r.expected[i], out[i]);
  }
}

class AtomCoords : public DrawingTest {};

TEST_F(AtomCoords, AtomsAndAromaticCirclesKeepTheirOwnDepth) {
  RecWrite(1) = ObjectRecord{};
  RecWrite(1).Type = ObjAtom;
  RecWrite(2) = ObjectRecord{};
  RecWrite(2).Type = ObjAromaticCircle;
  // Set before the coordinates, so that a depth written through the atom's layout would show up as
  // a changed size.
  RecWrite(2).Aromatic.SizePercent = 70;
  AtomCoordsSet(RecWrite(1), 1, 2, 3);
  AtomCoordsSet(RecWrite(2), 4, 5, 6);
  EXPECT_EQ(3.0f, Rec(1).Atom.Z);
  EXPECT_EQ(6.0f, Rec(2).Aromatic.Z);
  EXPECT_EQ(70, Rec(2).Aromatic.SizePercent) << "the circle's atom-depth bytes are not its own";
  float out[3];
  AtomCoordsGet(2, out);
  EXPECT_EQ(4.0f, out[0]);
  EXPECT_EQ(5.0f, out[1]);
  EXPECT_EQ(6.0f, out[2]);
  AtomCoordsGet(1, out);
  EXPECT_EQ(3.0f, out[2]);
}

}  // namespace

namespace {

// The rigid motion of a case: a turn about the axis through the origin, then a shift.
struct Motion {
  float Axis[3];
  float Angle;
  float Shift[3];
  // The turn comes before the shift. The other way round, the shift would be turned as well and
  // the motion would be a different one.
  void Apply(const float in[3], float out[3]) const {
    const float origin[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) out[k] = in[k];
    // RotatePoint3D stretches the radius by the length of the axis, so an axis such as (1, 2, 3),
    // of length about 3.74, has to be brought to length 1 for the motion to stay rigid.
    const float l = std::sqrt(Axis[0] * Axis[0] + Axis[1] * Axis[1] + Axis[2] * Axis[2]);
    if (l > 0) RotatePoint3D(out, origin, Axis[0] / l, Axis[1] / l, Axis[2] / l, Angle);
    for (int k = 0; k < 3; ++k) out[k] += Shift[k];
  }
};

TEST(Geometry, PointFrameMapCarriesTheIdealFrameOntoTheRealOne) {
  // Three points not on one line fix the ideal frame. Their moved images form the real frame, and
  // the map has to carry other points along by the same motion.
  const float o[3] = {1, 1, 0}, m[3] = {2, 1.5f, 0.5f}, r[3] = {0.5f, 2, -0.2f};
  const Motion motions[] = {
      {{0, 0, 1}, 0, {0, 0, 0}},             // the frames coincide
      {{0, 0, 1}, 0, {5, -3, 2}},            // a shift alone
      {{0, 0, 1}, 1.0f, {2, 0, 0}},          // a turn in the drawing plane
      {{1, 2, 3}, 0.7f, {-1, 4, 0.5f}},      // a turn about a slanted axis
      {{1, 0, 0}, 1.5707964f, {0, 0, 3}},    // the plane of the frame stood upright
  };
  // The middle three are the frame points themselves; the first and last lie outside the frame.
  const float points[][3] = {{3, -1, 2}, {1, 1, 0}, {2, 1.5f, 0.5f}, {0.5f, 2, -0.2f}, {-4, 0.25f, 1}};
  for (const Motion& t : motions) {
    float p[3], a[3], q[3];
    t.Apply(o, p);
    t.Apply(m, a);
    t.Apply(r, q);
    for (const auto& x : points) {
      float want[3], got[3] = {x[0], x[1], x[2]};
      t.Apply(x, want);
      // got goes in as the ideal position and comes back as the mapped one. The real frame is
      // passed first, then the ideal one.
      PointFrameMap(got, p, a, q, o, m, r);
      for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(want[k], got[k], 2e-4f) << "angle " << t.Angle << " point " << x[0] << " axis " << k;
    }
  }
}

}  // namespace
