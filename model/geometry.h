// Free functions on points, vectors and angles in world coordinates (mm, y downward, z the depth of
// atoms), and the two accessors of an atom's spatial position. None allocates, fails or keeps state.
// The conversions between radians and the 0.0002 rad units of records are AngleToUnits and
// AngleFromUnits (model/object_record.h).
#pragma once
#include <cstdint>
#include "model/object_record.h"

// The one pi of the drawing model, in single precision, and the angles made from it.
constexpr float ModelPi = 3.141593f;
constexpr float FullTurn = 6.283186f;
constexpr float RightAngle = 1.5707965f;
constexpr float ThreeRightAngles = 4.7123895f;

// Unsigned angle at vertex v between p1 and p2, 0 to pi; 0 when either leg has no length.
double Angle3D(float p1x, float p1y, float p1z, float vx, float vy, float vz, float p2x, float p2y, float p2z);
// Direction of p1 minus direction of p2 as seen from v, unreduced (-2 pi to 2 pi), page y as it is.
double Angle2D(float p1x, float p1y, float vx, float vy, float p2x, float p2y);
// atan2(y, x), and 0 when both are exactly 0.
double SafeAtan2(float y, float x);
// Turns the point about the axis (ax, ay, az) through the centre. The axis should be a unit vector;
// it is not normalised. A zero axis leaves the point. Axis (0, 0, 1) turns +x toward +y.
void RotatePoint3D(float point[3], const float centre[3], float ax, float ay, float az, float angle);
// Degrees, after reducing by whole turns into -360 .. 360.
double AngleToDegrees(float radians);

void VectorCross(float* out_x, float* out_y, float* out_z, const float a[3], const float b[3]);
void VectorAdd(float point[3], float dx, float dy, float dz);
// p2 - p1, divided by its length when that exceeds 0.00001.
void VectorDirection(const float p1[3], const float p2[3], float out[3]);

// Origin and depth of an atom (of an aromatic circle: its centre and its own depth). No checks.
void AtomCoordsGet(uint16_t index, float out[3]);
// The same written into the record, as the step's change handed it out.
void AtomCoordsSet(ObjectRecord& r, float x, float y, float z);

// Where the lines through segments a and b (x1, y1, x2, y2 each) meet: false, with the point
// (0, 0), for a zero-length segment or parallel lines; else the point (x, y), its signed distances
// s along a and t along b from their first points, and the segments' lengths la and lb.
bool LineIntersectParams(const float a[4], const float b[4], float* x, float* y, float* s, float* t, float* la,
                         float* lb);
// Moves the point by the rigid motion that carries the ideal frame (o, m, r) onto the real frame
// (p, a, q): o onto p, the direction o-m onto p-a, and the plane of o, m, r onto that of p, a, q.
void PointFrameMap(float point[3], const float p[3], const float a[3], const float q[3], const float o[3],
                   const float m[3], const float r[3]);
