// The spatial AutoChem geometries: candidate counts per compass type and number of bonds, bond
// lengths and angles of the candidates, the torsion about the bonds' axis, the inverting type,
// atoms with seven bonds, a free point, the frame map and the marked atoms moved by it.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <vector>
#include "model/autochem_geometry.h"
#include "model/geometry.h"
#include "model/object_buffer.h"
#include "tests/support/drawing_fixture.h"
#include "tests/support/molecule_builder.h"
#include "tests/support/unkept_change.h"

namespace {

// Checks where NewAtomPlace3D puts candidates for a new atom around an existing atom or a free
// point, and how frames carry points along. Star builds an atom with a chosen number of bonds,
// Place asks for the candidates, and the tests compare their number, distance and angles with the
// ideal shape. Neighbours gathers the indices that Star creates, so a test that calls Star
// repeatedly has to clear it and the buffers in between.
constexpr float L = 8.0f;

// Count starts at -1 so that a call that never sets it differs from one that places nothing, which
// gives 0.
struct Places {
  int Count = -1;
  float P[AutoChemPlacesMax][3];
};

Places Place(uint16_t atom, int type, float torsion = 0, float length = L) {
  Places p;
  float c[3] = {0, 0, 0};
  // Atom 0 stands for no atom; there is no record to read and the origin is used.
  if (atom) AtomCoordsGet(atom, c);
  NewAtomPlace3D(c[0], c[1], c[2], atom, type, length, torsion, &p.Count, p.P);
  return p;
}

// The angle in degrees with c as its vertex, which is why c is passed as the middle point.
double AngleAt(const float c[3], const float a[3], const float b[3]) {
  return Angle3D(a[0], a[1], a[2], c[0], c[1], c[2], b[0], b[1], b[2]) * 180.0 / 3.14159265358979;
}

float Distance(const float a[3], const float b[3]) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

class AutoChemGeometry : public DrawingTest {
 protected:
  // An atom at (20, 20) with n bonds to neighbours in the plane at 10 mm; the first neighbour has
  // one further neighbour of its own, so that the plane point is defined.
  uint16_t Star(int n) {
    const int centre = MolAtom(20, 20);
    // Radians. The first three directions are nearly, but not exactly, 120 degrees apart; the
    // others fall between them.
    const float angles[7] = {0, 2.1f, 4.2f, 1.0f, 3.1f, 5.2f, 0.5f};
    for (int k = 0; k < n; ++k) {
      const int a = MolAtom(20 + 10 * std::cos(angles[k]), 20 + 10 * std::sin(angles[k]));
      MolBond(centre, a);
      // The further atom lies off the line from the centre through the first neighbour. On that
      // line it would not define a plane.
      if (k == 0) MolBond(a, MolAtom(35, 25));
      Neighbours.push_back(a);
    }
    return (uint16_t)centre;
  }
  std::vector<int> Neighbours;
};

// Types with a fixed shape offer the corners the bonds leave free: an octahedral atom with five
// bonds has 6 - 5 = 1. Once the corners are used up, one candidate remains. The inverting type
// gives one per bond, at most six, and one for an atom without bonds. Unknown types give none.
TEST_F(AutoChemGeometry, CandidateCountsByTypeAndBonds) {
  struct Row {
    int type, bonds, count;
  } rows[] = {
      {CompassPlanar, 0, 1}, {CompassPlanar, 2, 1},
      {CompassLinear, 0, 2}, {CompassLinear, 1, 1}, {CompassLinear, 2, 1},
      {CompassTrigonal, 0, 3}, {CompassTrigonal, 1, 2}, {CompassTrigonal, 2, 1}, {CompassTrigonal, 3, 1},
      {CompassTetrahedral, 0, 4}, {CompassTetrahedral, 1, 3}, {CompassTetrahedral, 3, 1}, {CompassTetrahedral, 4, 1},
      {CompassOctahedral, 0, 6}, {CompassOctahedral, 1, 5}, {CompassOctahedral, 5, 1}, {CompassOctahedral, 6, 1},
      {CompassInverting, 0, 1}, {CompassInverting, 1, 1}, {CompassInverting, 4, 4},
      {CompassOctahedral, 7, 1}, {CompassInverting, 7, 6},   // only the first six bonds count
      {6, 0, 0}, {-1, 0, 0},
  };
  for (const Row& r : rows) {
    // Each row gets an empty drawing, so no bonds or neighbours of the row before are counted.
    BuffersUnlock();
    BuffersFree();
    ASSERT_EQ(1, BuffersCreate());
    ASSERT_EQ(1, BuffersLock());
    Neighbours.clear();
    const uint16_t c = Star(r.bonds);
    const Places p = Place(c, r.type);
    ASSERT_EQ(r.count, p.Count) << "type " << r.type << " with " << r.bonds << " bonds";
    float centre[3];
    AtomCoordsGet(c, centre);
    for (int i = 0; i < p.Count; ++i) EXPECT_NEAR(L, Distance(centre, p.P[i]), 1e-3) << "type " << r.type;
  }
}

TEST_F(AutoChemGeometry, ALoneAtomGetsTheIdealShapeStartingToPlusX) {
  const uint16_t c = (uint16_t)MolAtom(10, 10, "", 2);
  const Places t = Place(c, CompassTetrahedral);
  ASSERT_EQ(4, t.Count);
  // The first candidate lies along +x at the bond length: 10 + 8 = 18, with y and z as in the
  // atom.
  EXPECT_NEAR(18, t.P[0][0], 1e-4);
  EXPECT_NEAR(10, t.P[0][1], 1e-4);
  EXPECT_NEAR(2, t.P[0][2], 1e-4);
  const float centre[3] = {10, 10, 2};
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) EXPECT_NEAR(109.47, AngleAt(centre, t.P[i], t.P[j]), 0.05);
  // A free point (atom 0) is an atom without bonds.
  Places free;
  // Passes the same coordinates directly with no atom, so the candidates must match those of the
  // lone atom.
  NewAtomPlace3D(10, 10, 2, 0, CompassTetrahedral, L, 0, &free.Count, free.P);
  ASSERT_EQ(4, free.Count);
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(t.P[i][k], free.P[i][k]);
  const Places inv = Place(c, CompassInverting);
  ASSERT_EQ(1, inv.Count);
  EXPECT_FLOAT_EQ(18, inv.P[0][0]);
}

TEST_F(AutoChemGeometry, OneBondTrigonalLiesInThePlaneAndTurnsAboutTheBond) {
  const uint16_t c = Star(1);
  float centre[3], n[3];
  AtomCoordsGet(c, centre);
  AtomCoordsGet((uint16_t)Neighbours[0], n);
  const Places flat = Place(c, CompassTrigonal);
  ASSERT_EQ(2, flat.Count);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(120, AngleAt(centre, n, flat.P[i]), 0.01);
    EXPECT_NEAR(0, flat.P[i][2], 1e-4) << "in the plane of the bond and the next atom";
  }
  EXPECT_NEAR(120, AngleAt(centre, flat.P[0], flat.P[1]), 0.01);
  const float quarter = 1.5707964f;
  const Places turned = Place(c, CompassTrigonal, quarter);
  ASSERT_EQ(2, turned.Count);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(120, AngleAt(centre, n, turned.P[i]), 0.01);
    // A candidate at 120 degrees to the bond lies 8 * sin(60) = 6.9 from the bond's axis, and a
    // quarter turn makes all of that height.
    EXPECT_GT(std::fabs(turned.P[i][2]), 5.0f) << "a quarter turn lifts the candidates out of the plane";
    // The same as turning the flat ones about the axis through the atom away from the bond.
    float q[3] = {flat.P[i][0], flat.P[i][1], flat.P[i][2]};
    float axis[3];
    // The axis points from the neighbour to the atom; the reverse direction would turn the
    // candidates the other way.
    VectorDirection(n, centre, axis);
    RotatePoint3D(q, centre, axis[0], axis[1], axis[2], quarter);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(q[k], turned.P[i][k], 1e-3);
  }
  const Places tetra = Place(c, CompassTetrahedral);
  ASSERT_EQ(3, tetra.Count);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(109.47, AngleAt(centre, n, tetra.P[i]), 0.05);
}

TEST_F(AutoChemGeometry, TooManyBondsFallBackToTheOppositeOfTheirMean) {
  const uint16_t c = Star(3);
  float centre[3], mean[3] = {0, 0, 0};
  AtomCoordsGet(c, centre);
  for (int a : Neighbours) {
    float p[3], u[3];
    AtomCoordsGet((uint16_t)a, p);
    VectorDirection(centre, p, u);
    for (int k = 0; k < 3; ++k) mean[k] += u[k] / 3;
  }
  const Places p = Place(c, CompassTrigonal);
  ASSERT_EQ(1, p.Count);
  const float len = std::sqrt(mean[0] * mean[0] + mean[1] * mean[1] + mean[2] * mean[2]);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(centre[k] - L * mean[k] / len, p.P[0][k], 1e-3);
}

// Without torsion each candidate lies straight across the atom from its neighbour, in the order of
// the bonds. A torsion keeps the distance but lifts the candidate out of the plane z = 0 in which
// the star lies.
TEST_F(AutoChemGeometry, InvertingMirrorsEachBondThroughTheAtomThenTurns) {
  const uint16_t c = Star(2);
  float centre[3];
  AtomCoordsGet(c, centre);
  const Places p = Place(c, CompassInverting);
  ASSERT_EQ(2, p.Count);
  for (int i = 0; i < 2; ++i) {
    float n[3];
    AtomCoordsGet((uint16_t)Neighbours[i], n);
    EXPECT_NEAR(180, AngleAt(centre, n, p.P[i]), 0.01);
  }
  const Places turned = Place(c, CompassInverting, 1.0f);
  ASSERT_EQ(2, turned.Count);
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(L, Distance(centre, turned.P[i]), 1e-3);
  EXPECT_GT(std::fabs(turned.P[0][2]), 1.0f);
}

TEST_F(AutoChemGeometry, InvisibleBondsDoNotCount) {
  const int c = MolAtom(0, 0);
  MolBond(c, MolAtom(10, 0), BondInvisible);
  // The full four corners, as for a lone atom; a counted bond would leave three.
  EXPECT_EQ(4, Place((uint16_t)c, CompassTetrahedral).Count);
}

TEST_F(AutoChemGeometry, LengthsAndAnglesFromADamagedSettingsFilePlaceNothingOrStayFinite) {
  const uint16_t c = Star(1);
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // Zero, negative and non-finite lengths are refused outright, with a count of 0.
  for (float length : {0.0f, -8.0f, nan, inf}) EXPECT_EQ(0, Place(c, CompassTetrahedral, 0, length).Count) << length;
  // Unlike a bad length, a bad torsion does not stop the placing: the three candidates are still
  // given and must have finite coordinates. 1e30 is finite itself but far beyond any useful angle.
  for (float torsion : {nan, inf, -inf, 1e30f}) {
    const Places p = Place(c, CompassTetrahedral, torsion);
    ASSERT_EQ(3, p.Count);
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < 3; ++k) EXPECT_TRUE(std::isfinite(p.P[i][k])) << torsion;
  }
}

// The point lies away from all three frame points, so an error in the origin or in any axis would
// move it.
TEST_F(AutoChemGeometry, FrameMapOfIdenticalFramesLeavesThePoint) {
  const float p[3] = {3, 4, 5}, a[3] = {2, 4.5f, 5}, q[3] = {3, 7, 6};
  float point[3] = {-7, 11, 2.5f};
  PointFrameMap(point, p, a, q, p, a, q);
  EXPECT_NEAR(-7, point[0], 1e-4);
  EXPECT_NEAR(11, point[1], 1e-4);
  EXPECT_NEAR(2.5f, point[2], 1e-4);
}

TEST_F(AutoChemGeometry, MarkedAtomsMoveWithTheFrameAndAreRedrawnEverywhere) {
  const int moved = MolAtom(1, 0);
  const int kept = MolAtom(1, 0);
  const int bond = MolBond(moved, kept);
  RecFlags(moved) = FlagActive;
  RecFlags(bond) = FlagActive;
  // The ideal frame at the origin along -x is carried onto (10, 20, 0) along +y.
  const float o[3] = {0, 0, 0}, m[3] = {-1, 0, 0}, r[3] = {-1, 1, 0};
  const float p[3] = {10, 20, 0}, a[3] = {10, 21, 0}, q[3] = {11, 21, 0};
  ActiveAtomsFrameMap(Unkept(), p, a, q, o, m, r);
  EXPECT_NEAR(10, Rec(moved).Atom.OriginX, 1e-4);
  EXPECT_NEAR(19, Rec(moved).Atom.OriginY, 1e-4);
  // Being moved adds all region bits to the flags, while the mark itself remains.
  EXPECT_EQ(FlagActive | RegionBitsMask, Rec(moved).ObjectFlags);
  EXPECT_EQ(1, Rec(kept).Atom.OriginX);
  EXPECT_EQ(0, Rec(kept).ObjectFlags);
  EXPECT_EQ(FlagActive, Rec(bond).ObjectFlags) << "bonds follow their atoms, they are not moved";
}

}  // namespace
