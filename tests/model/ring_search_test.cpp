// Tests of the ring search and of the side of the inner line of asymmetric double bonds.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "model/object_buffer.h"
#include "model/ring_search.h"
#include "tests/support/drawing_fixture.h"
#include "tests/support/molecule_builder.h"

namespace {

struct Centre {
  float X, Y;
};

class RingSearchTest : public DrawingTest {
 protected:
  // Positive when the point lies to the right of Atom1 -> Atom2 on the page (y downward), the side
  // on which the renderer draws the inner line.
  static float RightSide(int bond, float x, float y) {
    const BondBody& b = Rec(bond).Bond;
    const TextBody& p = Rec(b.Atom1).Atom;
    const TextBody& q = Rec(b.Atom2).Atom;
    float dx = q.OriginX - p.OriginX, dy = q.OriginY - p.OriginY;
    float mx = (p.OriginX + q.OriginX) / 2, my = (p.OriginY + q.OriginY) / 2;
    return -dy * (x - mx) + dx * (y - my);
  }
  static bool InsideOne(int bond, const std::vector<Centre>& centres) {
    for (const Centre& c : centres)
      if (RightSide(bond, c.X, c.Y) > 0) return true;
    return false;
  }
  static void Settle() {
    InsideBondsCount(0);
    InsideBondsUpdate(0);
  }
  // Mirrors every atom about the x axis, as a half turn about it in space does on the page.
  static void MirrorAll() {
    for (int i = 1; i <= ObjectBuffer.Count; ++i)
      if (Rec(i).Type == ObjAtom) RecWrite(i).Atom.OriginY = -RecWrite(i).Atom.OriginY;
  }
};

struct RingCase {
  const char* Name;
  int Size;
  bool Clockwise;
  float Start;
};

TEST_F(RingSearchTest, InnerLinesOfSingleRingsLieInside) {
  const RingCase cases[] = {
      {"benzene clockwise", 6, true, 0.0f},
      {"benzene counter-clockwise", 6, false, 0.3f},
      {"cyclopropene", 3, true, 1.0f},
      {"cyclopentadiene", 5, false, 0.0f},
      {"cyclooctatetraene", 8, true, 0.2f},
  };
  for (const RingCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ObjectBuffer.Count = 0;
    std::vector<int> atoms = MolRingAtoms(c.Size, 20, 20, 5, c.Start, c.Clockwise);
    std::vector<int> bonds = MolRingBonds(atoms, {BondAsymDouble, BondSingle});
    Settle();
    for (int pass = 0; pass < 2; ++pass) {
      for (size_t k = 0; k < bonds.size(); k += 2) {
        const BondBody& b = Rec(bonds[k]).Bond;
        // The references are the ring neighbours of the two ends.
        EXPECT_NE(0, b.InnerRef1);
        EXPECT_NE(0, b.InnerRef2);
        EXPECT_TRUE(InsideOne(bonds[k], {{20, pass ? -20.0f : 20.0f}})) << "bond " << k << " pass " << pass;
      }
      EXPECT_EQ(0, InsideBondsUpdate(0)) << "a settled ring stays as it is";
      MirrorAll();
      if (pass == 0) {
        EXPECT_EQ(1, InsideBondsUpdate(0));
      }
    }
  }
}

TEST_F(RingSearchTest, ThreeRingBondTakesTheThirdAtomAtBothEnds) {
  std::vector<int> atoms = MolRingAtoms(3, 10, 10, 3);
  std::vector<int> bonds = MolRingBonds(atoms, {BondAsymDouble, BondSingle, BondSingle});
  EXPECT_NE(0, BondRingSearch((uint16_t)bonds[0]));
  EXPECT_EQ(atoms[2], Rec(bonds[0]).Bond.InnerRef1);
  EXPECT_EQ(atoms[2], Rec(bonds[0]).Bond.InnerRef2);
}

TEST_F(RingSearchTest, FusedRingsKeepInnerLinesInsideARing) {
  // Naphthalene: two hexagons sharing a vertical edge; every bond an asymmetric double bond, so
  // the shared one too.
  const float r = 5, h = r * std::cos(0.5235988f);
  const Centre left = {20, 20}, right = {20 + 2 * h, 20};
  std::vector<int> a = MolRingAtoms(6, left.X, left.Y, r, 0.5235988f, true);   // 30, 90, ... 330 degrees
  std::vector<int> bonds = MolRingBonds(a, {BondAsymDouble});
  // Right ring: a[0] (30 deg) and a[5] (330 deg) are its atoms at 150 and 210 degrees.
  int b90 = MolAtom(right.X, right.Y + r), b30 = MolAtom(right.X + h, right.Y + r / 2);
  int b330 = MolAtom(right.X + h, right.Y - r / 2), b270 = MolAtom(right.X, right.Y - r);
  for (auto ends : {std::pair<int, int>{a[0], b90}, {b90, b30}, {b30, b330}, {b330, b270}, {b270, a[5]}})
    bonds.push_back(MolBond(ends.first, ends.second, BondAsymDouble));
  Settle();
  for (size_t k = 0; k < bonds.size(); ++k) {
    bool shared = k == 5;   // a[5] - a[0]
    bool inLeft = k < 6;
    std::vector<Centre> rings = shared ? std::vector<Centre>{left, right}
                                       : std::vector<Centre>{inLeft ? left : right};
    EXPECT_TRUE(InsideOne(bonds[k], rings)) << "bond " << k;
  }
  EXPECT_EQ(0, InsideBondsUpdate(0));
}

TEST_F(RingSearchTest, RingsBeyondFourLevelsFallBackToNeighbours) {
  std::vector<int> atoms = MolRingAtoms(11, 30, 30, 10);
  std::vector<int> bonds = MolRingBonds(atoms, {BondAsymDouble, BondSingle});
  EXPECT_EQ(0, BondRingSearch((uint16_t)bonds[0]));
  EXPECT_EQ(0, Rec(bonds[0]).Bond.InnerRef1);
  // Every end has one further neighbour, so the neighbours stand in for the ring.
  EXPECT_EQ(2, InsideBondNeighbours((uint16_t)bonds[0]));
  EXPECT_EQ(atoms[10], Rec(bonds[0]).Bond.InnerRef1);
  EXPECT_EQ(atoms[2], Rec(bonds[0]).Bond.InnerRef2);
}

TEST_F(RingSearchTest, LoneDoubleBondPointsUpOrRight) {
  // Atom 2's offset from atom 1 (page y downward) and whether it ends up as Atom2.
  struct Case {
    float Dx, Dy;
    bool KeepsOrder;
  } cases[] = {{0, -3, true}, {0, 3, false}, {3, 0, true}, {-3, 0, false}, {2, -1, true}, {-2, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Dx << "," << c.Dy);
    ObjectBuffer.Count = 0;
    int p = MolAtom(10, 10), q = MolAtom(10 + c.Dx, 10 + c.Dy);
    int b = MolBond(p, q, BondAsymDouble);
    EXPECT_EQ(0, InsideBondsCount(0)) << "a lone bond is not counted";
    EXPECT_EQ(p, Rec(b).Bond.InnerRef1);
    EXPECT_EQ(q, Rec(b).Bond.InnerRef2);
    EXPECT_EQ(c.KeepsOrder ? 0 : 1, InsideBondsUpdate(0));
    EXPECT_EQ(c.KeepsOrder ? q : p, Rec(b).Bond.Atom2);
    EXPECT_EQ(0, InsideBondsUpdate(0));
  }
}

TEST_F(RingSearchTest, ReferenceBeyondTheCountTurnsNothing) {
  // A stale reference names the scratch record after the last one; on either side it is no atom.
  for (float y : {5.0f, 15.0f}) {
    ObjectBuffer.Count = 0;
    int p = MolAtom(10, 10), q = MolAtom(15, 10);
    int b = MolBond(p, q, BondAsymDouble);
    const int stale = ObjectBuffer.Count + 2;
    RecWrite(stale) = RecWrite(p);
    RecWrite(stale).Atom.OriginX = 15;
    RecWrite(stale).Atom.OriginY = y;
    RecWrite(b).Bond.InnerRef1 = (uint16_t)p;
    RecWrite(b).Bond.InnerRef2 = (uint16_t)stale;
    EXPECT_EQ(0, InsideBondsUpdate(0)) << y;
    EXPECT_EQ(p, Rec(b).Bond.Atom1);
  }
}

TEST_F(RingSearchTest, ChainBondTurnsTowardsItsOneNeighbour) {
  // Atom1 has one other neighbour (x), Atom2 none: the angle is taken at Atom1.
  for (float side : {-1.0f, 1.0f}) {
    ObjectBuffer.Count = 0;
    int x = MolAtom(5, 10 + 3 * side), p = MolAtom(10, 10), q = MolAtom(15, 10);
    MolBond(x, p);
    int b = MolBond(p, q, BondAsymDouble);
    Settle();
    EXPECT_GT(RightSide(b, 5, 10 + 3 * side), 0) << side;
    EXPECT_EQ(0, InsideBondsUpdate(0));
  }
}

TEST_F(RingSearchTest, CrowdedChainBondGetsNoReferences) {
  int p = MolAtom(10, 10), q = MolAtom(15, 12);
  int b = MolBond(p, q, BondAsymDouble);
  for (int k = 0; k < 2; ++k) {
    MolBond(p, MolAtom(8, 6 + 8 * k));
    MolBond(q, MolAtom(18, 8 + 8 * k));
  }
  EXPECT_EQ(0, InsideBondsCount(0));
  EXPECT_EQ(0, Rec(b).Bond.InnerRef1);
  EXPECT_EQ(0, Rec(b).Bond.InnerRef2);
  RecWrite(q).Atom.OriginY = 2;   // whichever way it turns, it is never reversed
  EXPECT_EQ(0, InsideBondsUpdate(0));
}

TEST_F(RingSearchTest, ActiveOnlyLeavesUnmarkedBondsAlone) {
  int p = MolAtom(10, 10), q = MolAtom(10, 14);   // q below p: would be reversed
  int b = MolBond(p, q, BondAsymDouble);
  int p2 = MolAtom(20, 10), q2 = MolAtom(20, 14);
  int b2 = MolBond(p2, q2, BondAromatic);
  RecFlags(b2) |= FlagActive;
  InsideBondsCount(1);
  EXPECT_EQ(0, Rec(b).Bond.InnerRef1);
  EXPECT_EQ(1, InsideBondsUpdate(1));
  EXPECT_EQ(p, Rec(b).Bond.Atom1);
  EXPECT_EQ(q2, Rec(b2).Bond.Atom1);
}

TEST_F(RingSearchTest, InvisibleBondsAreNoNeighbours) {
  int x = MolAtom(5, 13), p = MolAtom(10, 10), q = MolAtom(15, 10);
  MolBond(x, p, BondInvisible);
  int b = MolBond(p, q, BondAsymDouble);
  InsideBondNeighbours((uint16_t)b);
  EXPECT_EQ(p, Rec(b).Bond.InnerRef1);
}

}  // namespace
