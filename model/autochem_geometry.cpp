// Ideal geometries laid onto an atom's bonds, for the spatial AutoChem compass.
#include "model/autochem_geometry.h"
#include <cmath>
#include "model/geometry.h"
#include "model/object_buffer.h"
#include "model/record_finite.h"
#include "model/fragments.h"

namespace {

// The table is indexed by compass type, planar to octahedral; the inverting type is worked out
// from the bonds alone and has no row.
struct Geometry {
  int Count;
  float Directions[6][3];
};

// Unit directions in the ideal frame: the first n stand for the existing bonds.
const Geometry Geometries[5] = {
    {2, {{-1, 0, 0}, {1, 0, 0}}},
    {2, {{-1, 0, 0}, {1, 0, 0}}},
    {3, {{-1, 0, 0}, {0.5f, 0.86603f, 0}, {0.5f, -0.86603f, 0}}},
    {4, {{-1, 0, 0}, {0.33333f, -0.94281f, 0}, {0.33333f, 0.4714f, 0.8165f}, {0.33333f, 0.4714f, -0.8165f}}},
    {6, {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, -1}, {1, 0, 0}}},
};

}  // namespace

// An ideal frame is fitted to the atom by three points (centre, mean bond direction, a point
// fixing the plane), and the directions not taken by existing bonds become the candidates. They
// are turned about the mean axis last, so the torsion acts on the inverted bonds as well.
void NewAtomPlace3D(float x, float y, float z, uint16_t atom, int type, float length, float torsion, int* count,
                    float out[][3]) {
  *count = 0;
  // The test is written as !(length > 0) so that NaN fails it too; the count is already 0 by then.
  if (type < CompassPlanar || type > CompassInverting || !std::isfinite(length) || !(length > 0)) return;
  if (!std::isfinite(torsion)) torsion = 0;
  const float p[3] = {x, y, z};
  uint16_t neighbours[AutoChemPlacesMax];
  int n = 0;
  if (atom) AtomNeighboursList(atom, &n, neighbours, AutoChemPlacesMax, 0);

  float a[3] = {x - 1, y, z};
  float u[AutoChemPlacesMax][3];
  if (n > 0) {
    float sum[3] = {0, 0, 0};
    for (int i = 0; i < n; ++i) {
      float q[3];
      AtomCoordsGet(neighbours[i], q);
      VectorDirection(p, q, u[i]);
      for (int k = 0; k < 3; ++k) sum[k] += u[i][k];
    }
    for (int k = 0; k < 3; ++k) a[k] = p[k] + sum[k] / n;
  }

  if (type == CompassInverting) {
    if (n == 0) {
      out[0][0] = x + length;
      out[0][1] = y;
      out[0][2] = z;
      *count = 1;
    } else {
      for (int i = 0; i < n; ++i)
        for (int k = 0; k < 3; ++k) out[i][k] = p[k] - length * u[i][k];
      *count = n;
    }
  } else {
    const Geometry* g = &Geometries[type];
    int used = n;
    // A geometry with no free place left, such as trigonal on an atom with three bonds, falls back
    // to one candidate opposite the mean of the bonds.
    if (g->Count <= n || type == CompassPlanar) {
      g = &Geometries[CompassLinear];
      used = 1;
    }
    // The mean of the taken directions is matched to a. Tetrahedral with two bonds gives
    // (-0.33333, -0.4714, 0) and leaves two candidates.
    float m[3] = {0, 0, 0};
    for (int i = 0; i < used; ++i)
      for (int k = 0; k < 3; ++k) m[k] += g->Directions[i][k] / used;
    const float o[3] = {0, 0, 0}, r[3] = {-1, 1, 0};
    // The plane point: the second shell along the one bond, else the first neighbour.
    float q[3] = {0, 1, 0};
    if (used == 1 && n > 0) {
      // One place more than the maximum, since the list can contain the atom itself, which is
      // skipped.
      uint16_t further[AutoChemPlacesMax + 1];
      int m_count = 0;
      AtomNeighboursList(neighbours[0], &m_count, further, AutoChemPlacesMax + 1, 0);
      for (int i = 0; i < m_count; ++i)
        if (further[i] != atom) {
          AtomCoordsGet(further[i], q);
          break;
        }
    } else if (used >= 2) {
      AtomCoordsGet(neighbours[0], q);
    }
    for (int i = used; i < g->Count; ++i) {
      float* c = out[*count];
      for (int k = 0; k < 3; ++k) c[k] = length * g->Directions[i][k];
      PointFrameMap(c, p, a, q, o, m, r);
      ++*count;
    }
  }

  float d[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
  const float dl = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  // Bonds that cancel, such as two opposite ones, put a on p; the axis then stays zero instead of
  // being divided by zero.
  if (dl != 0)
    for (float& v : d) v /= dl;
  for (int i = 0; i < *count; ++i) RotatePoint3D(out[i], p, d[0], d[1], d[2], torsion);
}

void ActiveAtomsFrameMap(RecordsChange& change, const float p[3], const float a[3], const float q[3],
                         const float o[3], const float m[3], const float r[3]) {
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& seen = Rec(i);
    if (!IsLive(seen) || seen.Type != ObjAtom || !(seen.ObjectFlags & FlagActive)) continue;
    float point[3];
    // The position is read and mapped before Alter, so records that are not marked live atoms
    // never enter the change.
    AtomCoordsGet((uint16_t)i, point);
    PointFrameMap(point, p, a, q, o, m, r);
    ObjectRecord& rec = change.Alter((uint16_t)i);
    AtomCoordsSet(rec, point[0], point[1], point[2]);
    rec.ObjectFlags |= RegionBitsMask;
  }
}
