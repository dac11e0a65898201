// Stand-ins for services whose own modules are not in the program yet (see the header).
#include "render/pending_chemistry_services.h"
#include <cmath>
#include "model/geometry.h"
#include "model/object_buffer.h"
#include "core/seams.h"

// Shifts o onto p, turns about the z axis and then about a horizontal axis until the direction to
// m matches that to a, and finally turns about that direction to bring r into the plane of p, a
// and q. Copies of m and r make the same moves as the point, because each later angle is read from
// them.
void PointFrameMap(float point[3], const float p[3], const float a[3], const float q[3], const float o[3],
                   const float m[3], const float r[3]) {
  const float eps = 0.00001f;
  const float av[3] = {a[0] - p[0], a[1] - p[1], a[2] - p[2]};
  const float phiA = (float)SafeAtan2(av[1], av[0]);
  const float rhoA = std::sqrt(av[0] * av[0] + av[1] * av[1]);
  const float thetaA = (float)SafeAtan2(av[2], rhoA);
  float h[3] = {0, 0, 0}, e[3] = {0, 0, 0};
  if (rhoA > eps) {
    // h is horizontal and perpendicular to av: av = (0, 2, 2) gives h = (-1, 0, 0) and an
    // elevation of 45 degrees.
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
  // A right-handed turn about h lowers the direction, hence the minus sign.
  RotatePoint3D(point, p, h[0], h[1], h[2], -(thetaA - thetaM));
  RotatePoint3D(mm, p, h[0], h[1], h[2], -(thetaA - thetaM));
  RotatePoint3D(rr, p, h[0], h[1], h[2], -(thetaA - thetaM));
  const float m2[3] = {mm[0] - p[0], mm[1] - p[1], mm[2] - p[2]};
  const float r2[3] = {rr[0] - p[0], rr[1] - p[1], rr[2] - p[2]};
  float n2[3];
  VectorCross(&n2[0], &n2[1], &n2[2], m2, r2);
  float beta = (float)Angle3D(n2[0], n2[1], n2[2], 0, 0, 0, n[0], n[1], n[2]);
  const float nlen = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // The angle between the normals has no sign, so the side of the plane on which r now lies sets
  // the turning direction.
  if (nlen > eps && ((rr[0] * n[0] + rr[1] * n[1] + rr[2] * n[2]) - (p[0] * n[0] + p[1] * n[1] + p[2] * n[2])) / nlen > 0)
    beta = -beta;
  RotatePoint3D(point, p, e[0], e[1], e[2], -beta);
}

NeighbourBondListRecord NeighbourBondList = {{}, -1};
uint16_t PointMoveFragmentDrag = 0;
