// Geometry on world points, vectors and angles.
#include "model/geometry.h"
#include <cmath>
#include "model/object_buffer.h"

// Divides the dot product of the legs by the root of the product of their squared lengths. The
// cut-off applies to that product, so two legs of 0.03 each (0.0009 * 0.0009 = 0.00000081) already
// count as having no angle and give 0.
double Angle3D(float p1x, float p1y, float p1z, float vx, float vy, float vz, float p2x, float p2y, float p2z) {
  double ax = (double)p1x - vx, ay = (double)p1y - vy, az = (double)p1z - vz;
  double bx = (double)p2x - vx, by = (double)p2y - vy, bz = (double)p2z - vz;
  double q = (ax * ax + ay * ay + az * az) * (bx * bx + by * by + bz * bz);
  if (q < 0.000001f) return 0.0;
  double c = (ax * bx + ay * by + az * bz) / std::sqrt(q);
  // Rounding can push c slightly beyond -1 or 1, where acos has no result. Angles within about
  // 0.0014 rad of straight or zero therefore snap to pi or 0.
  if (c < -0.999999) return ModelPi;
  if (c > 0.999999) return 0.0;
  return std::acos(c);
}

double SafeAtan2(float y, float x) {
  // The comparison also catches negative zeros, for which atan2 can return pi instead of 0.
  if (y == 0.0f && x == 0.0f) return 0.0;
  return std::atan2((double)y, (double)x);
}

double Angle2D(float p1x, float p1y, float vx, float vy, float p2x, float p2y) {
  // Nothing is reduced here: directions of 170 and -170 degrees give 340, not -20, so a caller
  // wanting the turn between the legs must reduce it.
  return SafeAtan2(p1y - vy, p1x - vx) - SafeAtan2(p2y - vy, p2x - vx);
}

void RotatePoint3D(float point[3], const float centre[3], float ax, float ay, float az, float angle) {
  if (ax == 0.0f && ay == 0.0f && az == 0.0f) return;
  float s = std::sin(angle), c = std::cos(angle), t = 1.0f - c;
  // Rotation matrix for a unit axis; another axis length would distort the point as well as turn
  // it. Check with axis (0, 0, 1) and a quarter turn: the offset (1, 0, 0) becomes (0, 1, 0).
  float m[3][3] = {
      {ax * ax + (1.0f - ax * ax) * c, t * ax * ay - az * s, t * ax * az + ay * s},
      {t * ax * ay + az * s, ay * ay + (1.0f - ay * ay) * c, t * ay * az - ax * s},
      {t * ax * az - ay * s, t * ay * az + ax * s, az * az + (1.0f - az * az) * c},
  };
  // The offset is copied first because each row needs all three old coordinates while the loop
  // overwrites point.
  float d[3] = {point[0] - centre[0], point[1] - centre[1], point[2] - centre[2]};
  for (int i = 0; i < 3; ++i) point[i] = centre[i] + (m[i][0] * d[0] + m[i][1] * d[1] + m[i][2] * d[2]);
}

double AngleToDegrees(float radians) {
  while (radians > FullTurn) radians -= FullTurn;
  while (radians < -FullTurn) radians += FullTurn;
  // The sign survives the reduction: 7.0 rad is brought to 0.716814 and gives about 41.07, -7.0
  // gives about -41.07.
  return (double)radians * 360.0 / (double)FullTurn;
}

// The outputs must not overlap a or b, since out_x is stored before a[0] and b[0] are read for the
// other two components.
void VectorCross(float* out_x, float* out_y, float* out_z, const float a[3], const float b[3]) {
  *out_x = a[1] * b[2] - a[2] * b[1];
  *out_y = a[2] * b[0] - a[0] * b[2];
  *out_z = a[0] * b[1] - a[1] * b[0];
}

void VectorAdd(float point[3], float dx, float dy, float dz) {
  point[0] += dx;
  point[1] += dy;
  point[2] += dz;
}

void VectorDirection(const float p1[3], const float p2[3], float out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = p2[i] - p1[i];
  double length = std::sqrt((double)out[0] * out[0] + (double)out[1] * out[1] + (double)out[2] * out[2]);
  // Below this length the raw difference stays in out, so coinciding points yield a zero vector,
  // not a unit one.
  if (length > 0.00001)
    for (int i = 0; i < 3; ++i) out[i] = (float)(out[i] / length);
}

void AtomCoordsGet(uint16_t index, float out[3]) {
  const ObjectRecord& r = Rec(index);
  // Origins are read through the Atom view for circles too; only the depth depends on the type.
  out[0] = r.Atom.OriginX;
  out[1] = r.Atom.OriginY;
  // The circle keeps its depth at another place than an atom.
  out[2] = r.Type == ObjAromaticCircle ? r.Aromatic.Z : r.Atom.Z;
}

void AtomCoordsSet(ObjectRecord& r, float x, float y, float z) {
  r.Atom.OriginX = x;
  r.Atom.OriginY = y;
  if (r.Type == ObjAromaticCircle)
    r.Aromatic.Z = z;
  else
    r.Atom.Z = z;
}

bool LineIntersectParams(const float a[4], const float b[4], float* x, float* y, float* s, float* t, float* la,
                         float* lb) {
  *x = *y = 0;
  float ax = a[2] - a[0], ay = a[3] - a[1], bx = b[2] - b[0], by = b[3] - b[1];
  *la = std::sqrt(ax * ax + ay * ay);
  *lb = std::sqrt(bx * bx + by * by);
  // On either false return s and t stay unwritten, while la and lb are already set.
  if (*la == 0.0f || *lb == 0.0f) return false;
  // Unit directions make s and t distances rather than fractions, so a crossing lies within both
  // segments when 0 <= s <= la and 0 <= t <= lb.
  float uax = ax / *la, uay = ay / *la, ubx = bx / *lb, uby = by / *lb;
  // For a from (0, 0) to (4, 0) and b from (1, -1) to (1, 2), den is -1, s and t are both 1, and
  // the point is (1, 0).
  float den = ubx * uay - uax * uby;
  if (den == 0.0f) return false;
  *t = ((a[0] - b[0]) * uay + (b[1] - a[1]) * uax) / den;
  *s = ((a[0] - b[0]) * uby + (b[1] - a[1]) * ubx) / den;
  *x = b[0] + *t * ubx;
  *y = b[1] + *t * uby;
  return true;
}

// Works in four moves: shift o onto p, turn about z to the heading of a, tilt to its elevation,
// then roll about the line p-a. Copies of m and r go along because each later angle is measured
// from where the earlier moves left them.
void PointFrameMap(float point[3], const float p[3], const float a[3], const float q[3], const float o[3],
                   const float m[3], const float r[3]) {
  const float eps = 0.00001f;
  const float av[3] = {a[0] - p[0], a[1] - p[1], a[2] - p[2]};
  const float phiA = (float)SafeAtan2(av[1], av[0]);
  const float rhoA = std::sqrt(av[0] * av[0] + av[1] * av[1]);
  const float thetaA = (float)SafeAtan2(av[2], rhoA);
  float h[3] = {0, 0, 0}, e[3] = {0, 0, 0};
  if (rhoA > eps) {
    h[0] = -av[1] / rhoA;
    h[1] = av[0] / rhoA;
  }
  const float alen = std::sqrt(av[0] * av[0] + av[1] * av[1] + av[2] * av[2]);
  if (alen > eps)
    for (int k = 0; k < 3; ++k) e[k] = -av[k] / alen;
  const float qv[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
  float n[3];
  VectorCross(&n[0], &n[1], &n[2], av, qv);
  float mm[3], rr[3];
  for (int k = 0; k < 3; ++k) {
    const float shift = p[k] - o[k];
    point[k] += shift;
    mm[k] = m[k] + shift;
    rr[k] = r[k] + shift;
  }
  const float phiM = (float)SafeAtan2(mm[1] - p[1], mm[0] - p[0]);
  RotatePoint3D(point, p, 0, 0, 1, phiA - phiM);
  RotatePoint3D(mm, p, 0, 0, 1, phiA - phiM);
  RotatePoint3D(rr, p, 0, 0, 1, phiA - phiM);
  const float mv[3] = {mm[0] - p[0], mm[1] - p[1], mm[2] - p[2]};
  const float rhoM = std::sqrt(mv[0] * mv[0] + mv[1] * mv[1]);
  const float thetaM = (float)SafeAtan2(mv[2], rhoM);
  // A positive turn about h lowers the direction toward a, hence the minus sign.
  RotatePoint3D(point, p, h[0], h[1], h[2], -(thetaA - thetaM));
  RotatePoint3D(mm, p, h[0], h[1], h[2], -(thetaA - thetaM));
  RotatePoint3D(rr, p, h[0], h[1], h[2], -(thetaA - thetaM));
  const float m2[3] = {mm[0] - p[0], mm[1] - p[1], mm[2] - p[2]};
  const float r2[3] = {rr[0] - p[0], rr[1] - p[1], rr[2] - p[2]};
  float n2[3];
  VectorCross(&n2[0], &n2[1], &n2[2], m2, r2);
  float beta = (float)Angle3D(n2[0], n2[1], n2[2], 0, 0, 0, n[0], n[1], n[2]);
  const float nlen = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // Angle3D gives no sign, so the side of the target plane on which rr lies decides the way to
  // roll. With p, a and q in line, n is zero, beta is 0 and no roll takes place.
  if (nlen > eps && ((rr[0] * n[0] + rr[1] * n[1] + rr[2] * n[2]) - (p[0] * n[0] + p[1] * n[1] + p[2] * n[2])) / nlen > 0)
    beta = -beta;
  RotatePoint3D(point, p, e[0], e[1], e[2], -beta);
}
