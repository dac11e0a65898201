// Depth scaling and the foreground sorting of crossing bonds.
#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include <vector>
#include "core/tool_state.h"
#include "model/effects_3d.h"
#include "model/geometry.h"
#include "model/model_ops_links.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "tests/support/drawing_fixture.h"
#include "tests/support/molecule_builder.h"

namespace {

// The three effect switches start at 0 and the feedback hooks start empty, so a test turns on just
// the part it checks. The hooks must be saved before they are cleared, since TearDown hands the
// saved copy back to whatever runs next.
class Effects3D : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    ParameterSetsInit();
    ToolStateInit();
    feedback_ = ModelFeedbackLinks;
    ModelFeedbackLinks = {};
    ImportExportParameters.Persp_SS = ImportExportParameters.Persp_BG = ImportExportParameters.Persp_BP = 0;
    // Percentages in pairs, far end first: 50 halves a size at the smallest Z and 200 doubles it
    // at the largest. Depths in between are interpolated, so the middle of the range gives 125.
    const int16_t pct[8] = {50, 200, 50, 200, 50, 200, 0, 0};
    for (int k = 0; k < 8; ++k) ImportExportParameters.Persp_Werte[k] = pct[k];
    ImportExportParameters.Persp_H = 1;
    GraphicParameters.HiddenSpacing = 0.3f;
  }
  void TearDown() override {
    ModelFeedbackLinks = feedback_;
    DrawingTest::TearDown();
  }
  ModelFeedbackHooks feedback_ = {};
  static void SelectAll() {
    for (int i = 1; i <= ObjectBuffer.Count; ++i) RecFlags(i) |= FlagSelected;
  }
  // The low 15 bits hold the width in hundredths of a millimetre. The top bit is the square-end
  // flag and has to be masked off before the value is read as a size.
  static float Width(int bond) { return (Rec(bond).WidthWord & 0x7FFF) * 0.01f; }
};

TEST_F(Effects3D, DepthScaleGivesFarNearAndHalfwayAndOnlyTheResetWithinATenth) {
  // Two atoms at depth 0 and two at 10 give one bond at the far end, one at the near end and one
  // running between them with a mean depth of 5.
  const int a = MolAtom(0, 0, "", 0), b = MolAtom(10, 0, "", 0), c = MolAtom(0, 10, "", 10), d = MolAtom(10, 10, "", 10);
  const int far_bond = MolBond(a, b), near_bond = MolBond(c, d), half_bond = MolBond(a, d);
  SelectAll();
  ImportExportParameters.Persp_SS = 1;
  ImportExportParameters.Persp_BP = 1;
  // The reset alone first: a range of 0.05 mm.
  RecWrite(c).Atom.Z = RecWrite(d).Atom.Z = 0.05f;
  // An odd starting width: without the reset the bond would still read 9.99 afterwards.
  RecWrite(far_bond).WidthWord = 999;
  Effects3DDepthScale(1);
  // The sizes after the reset are the base for the second call, which has to start from the
  // parameter set again and not from what the first call left.
  const float w = Width(far_bond), bw = Rec(far_bond).Bond.BondWidth1;
  EXPECT_NE(999 * 0.01f, w);
  EXPECT_EQ(w, Width(near_bond)) << "reset to the current set, not scaled";
  RecWrite(c).Atom.Z = RecWrite(d).Atom.Z = 10;
  Effects3DDepthScale(1);
  // Widths are stored in whole hundredths, so the tolerance just over 0.01 allows for rounding.
  // The slanted bond gets 1.25, halfway between 0.5 and 2.0.
  EXPECT_NEAR(w * 0.5f, Width(far_bond), 0.011f);
  EXPECT_NEAR(w * 2.0f, Width(near_bond), 0.011f);
  EXPECT_NEAR(w * 1.25f, Width(half_bond), 0.011f);
  EXPECT_NEAR(bw * 2.0f, Rec(near_bond).Bond.BondWidth1, 1e-4);
  EXPECT_EQ(1, Rec(half_bond).Bond.Recompute);
}

TEST_F(Effects3D, DepthScaleKeepsWidthsInFifteenBitsAndSkipsLabelAxesOfNoLength) {
  const int a = MolAtom(0, 0, "C", 0), b = MolAtom(10, 0, "N", 10);
  const int bond = MolBond(a, b);
  SelectAll();
  ImportExportParameters.Persp_SS = 1;
  ImportExportParameters.Persp_BG = 1;
  // 32000 percent at both ends makes the factor 320 at either depth. 5 mm becomes 1600 mm, or
  // 160000 hundredths, against a limit of 32767.
  ImportExportParameters.Persp_Werte[0] = ImportExportParameters.Persp_Werte[1] = 32000;
  GraphicParameters.LineWidth = 5;   // 5 mm at 320 times: far past 15 bits of 1/100 mm
  // An axis of no length has no direction to scale along, and dividing by its length would give no
  // usable number. It has to stay zero while the other axis of the same label is still scaled.
  RecWrite(a).Matrix[0] = RecWrite(a).Matrix[1] = 0;
  RecWrite(bond).WidthWord |= 0x8000;
  Effects3DDepthScale(1);
  EXPECT_EQ(0xFFFF, Rec(bond).WidthWord) << "clamped below the square-end bit, which stays";
  EXPECT_EQ(0, Rec(a).Matrix[0]);
  EXPECT_EQ(0, Rec(a).Matrix[1]);
  // Atom a is at the far end, so its second axis is half the font height; b is at the near end, so
  // its first axis is twice the font width.
  EXPECT_NEAR(FontParameters.Height[0] * 0.5f, std::hypot(Rec(a).Matrix[2], Rec(a).Matrix[3]), 1e-4);
  EXPECT_NEAR(FontParameters.Width[0] * 2.0f, std::hypot(Rec(b).Matrix[0], Rec(b).Matrix[1]), 1e-4);
}

// Two bonds crossing in the plane at the given depths of their ends.
struct Cross {
  int A, B;
};
Cross Crossing(float z1, float z2, float x0 = 0) {
  // The two diagonals of a 10 by 10 square, meeting at (x0 + 5, 5). One call appends six records:
  // four atoms, then two bonds.
  const int a1 = MolAtom(x0, 0, "", z1), a2 = MolAtom(x0 + 10, 10, "", z1);
  const int b1 = MolAtom(x0, 10, "", z2), b2 = MolAtom(x0 + 10, 0, "", z2);
  // A braced list is evaluated left to right, so A gets the lower record number. The rule for
  // equal depths depends on that order.
  return {MolBond(a1, a2), MolBond(b1, b2)};
}

TEST_F(Effects3D, CrossingsPutTheNearerBondInFrontWithItsAtoms) {
  const Cross equal = Crossing(0, 0);
  // Larger Z is nearer: A at depth 5 covers B at 0 although B is the later record.
  const Cross deeper = Crossing(5, 0, 20);
  // A bond crossing two others: in front of one, behind the other.
  const int m1 = MolAtom(40, 5, "", 2), m2 = MolAtom(80, 5, "", 2);
  // Depth 2 passes over the bond at 0 and under the one at 4. One lost crossing is enough to keep
  // a bond out of the foreground, so the win does not count.
  const int middle = MolBond(m1, m2);
  const int lo1 = MolAtom(50, 0, "", 0), lo2 = MolAtom(50, 10, "", 0);
  const int low = MolBond(lo1, lo2);   // vertical: parametrised along y
  const int hi1 = MolAtom(70, 0, "", 4), hi2 = MolAtom(70, 10, "", 4);
  const int high = MolBond(hi1, hi2);
  // Bonds sharing an atom are never compared, even lying over each other.
  const int s1 = MolAtom(100, 0), s2 = MolAtom(110, 0), s3 = MolAtom(120, 0);
  const int shared1 = MolBond(s1, s3), shared2 = MolBond(s1, s2);
  SelectAll();
  Effects3DCrossings(1);
  const uint8_t level = 4;   // 0.3 mm in tenths, plus one
  EXPECT_EQ(0, Rec(equal.A).ForegroundLevel);
  EXPECT_EQ(level, Rec(equal.B).ForegroundLevel) << "equal depth: the later bond";
  EXPECT_EQ(level, Rec(Rec(equal.B).Bond.Atom1).ForegroundLevel);
  EXPECT_EQ(level, Rec(deeper.A).ForegroundLevel);
  EXPECT_EQ(0, Rec(deeper.B).ForegroundLevel);
  EXPECT_EQ(0, Rec(middle).ForegroundLevel);
  EXPECT_EQ(0, Rec(m1).ForegroundLevel);
  EXPECT_EQ(0, Rec(low).ForegroundLevel);
  EXPECT_EQ(level, Rec(high).ForegroundLevel);
  EXPECT_EQ(0, Rec(shared1).ForegroundLevel);
  EXPECT_EQ(0, Rec(shared2).ForegroundLevel);
  // The search uses Visited as scratch space and has to leave it at 0 on the bonds.
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    if (Rec(i).Type != ObjBond) continue;
    EXPECT_EQ(0, Rec(i).Bond.Visited) << i;
  }
}

TEST_F(Effects3D, SKeyStopsTheCrossingSearch) {
  // Crossings 20 apart do not touch one another, so the records that receive a level show how far
  // the search came before it stopped.
  for (int k = 0; k < 4; ++k) Crossing(0, 0, k * 20.0f);
  SelectAll();
  UiFakeKey('S', true);
  Effects3DCrossings(1);
  // The key is seen before record 8: the first crossing (records 1 to 6) is sorted, nothing after.
  EXPECT_EQ(4, Rec(6).ForegroundLevel);
  for (int i = 7; i <= ObjectBuffer.Count; ++i) EXPECT_EQ(0, Rec(i).ForegroundLevel) << i;
}

// The crossing search over every pair, as the effect is specified.
std::vector<uint8_t> AllPairsLevels() {
  const int n = ObjectBuffer.Count;
  // State per bond: 1 is not beaten yet, 2 is in front somewhere, 0 has lost a crossing. A 0 is
  // final, because a win is recorded only over a nonzero state; the order of the pairs therefore
  // does not affect the result.
  std::vector<uint16_t> visited(n + 1, 0);
  std::vector<int> bonds;
  for (int i = 1; i <= n; ++i)
    if (Rec(i).Type == ObjBond) bonds.push_back(i), visited[i] = 1;
  for (size_t x = 0; x < bonds.size(); ++x)
    for (size_t y = x + 1; y < bonds.size(); ++y) {
      const BondBody &p = Rec(bonds[x]).Bond, &q = Rec(bonds[y]).Bond;
      if (p.Atom1 == q.Atom1 || p.Atom1 == q.Atom2 || p.Atom2 == q.Atom1 || p.Atom2 == q.Atom2) continue;
      const ObjectRecord &p1 = Rec(p.Atom1), &p2 = Rec(p.Atom2), &q1 = Rec(q.Atom1), &q2 = Rec(q.Atom2);
      const float a[4] = {p1.Atom.OriginX, p1.Atom.OriginY, p2.Atom.OriginX, p2.Atom.OriginY};
      const float b[4] = {q1.Atom.OriginX, q1.Atom.OriginY, q2.Atom.OriginX, q2.Atom.OriginY};
      float cx, cy, s, t, la, lb;
      // The lines may meet beyond the ends of the bonds. The crossing counts only if both
      // positions lie within the bond lengths, ends included.
      if (!LineIntersectParams(a, b, &cx, &cy, &s, &t, &la, &lb) || !(0 <= s && s <= la && 0 <= t && t <= lb)) continue;
      // Gives the fraction of the bond at which the crossing lies. It is taken from x unless the
      // bond is vertical, then from y: from (50, 0) to (50, 10) with the crossing at y = 5 it is
      // 0.5. A bond without extent in either direction has no fraction and is skipped.
      auto along = [&](const float* g, float* u) {
        if (std::fabs(g[2] - g[0]) >= 0.000001f) return *u = (cx - g[0]) / (g[2] - g[0]), true;
        if (std::fabs(g[3] - g[1]) >= 0.000001f) return *u = (cy - g[1]) / (g[3] - g[1]), true;
        return false;
      };
      float u, v;
      if (!along(a, &u) || !along(b, &v)) continue;
      // Depths are compared at the crossing itself, not at the ends: a bond from Z 0 to 10 crossed
      // at fraction 0.3 counts as depth 3.
      const float zi = p1.Atom.Z + (p2.Atom.Z - p1.Atom.Z) * u, zj = q1.Atom.Z + (q2.Atom.Z - q1.Atom.Z) * v;
      uint16_t &vi = visited[bonds[x]], &vj = visited[bonds[y]];
      // With equal depths the later bond wins, since x runs before y in record order.
      if (zi <= zj) {
        if (vj) vj = 2;
        vi = 0;
      } else {
        if (vi) vi = 2;
        vj = 0;
      }
    }
  std::vector<uint8_t> level(n + 1, 0);
  // Zeros are not written here, so an atom shared by a front bond and a beaten one still ends at
  // 4.
  for (int i : bonds)
    if (visited[i] == 2) level[i] = level[Rec(i).Bond.Atom1] = level[Rec(i).Bond.Atom2] = 4;
  return level;
}

TEST_F(Effects3D, CrossingsAgreeWithEveryPairOnRandomDrawings) {
  // The fixed seed lets a failing round be repeated with the same build.
  std::mt19937 random(28);
  std::uniform_real_distribution<float> pos(0, 100), depth(-10, 10), len(-15, 15);
  for (int round = 0; round < 3; ++round) {
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    for (int k = 0; k < 400; ++k) {
      const float x = pos(random), y = pos(random);
      // Every tenth bond is vertical, every tenth shares its first atom with the bond before.
      const float x2 = k % 10 == 3 ? x : x + len(random);
      // The last record is the bond before and the one ahead of it is that bond's second atom,
      // which is reused here. The far end is still placed from the new x and y, so such a bond can
      // be much longer than the others.
      const int a = k % 10 == 7 && ObjectBuffer.Count ? ObjectBuffer.Count - 1 : MolAtom(x, y, "", depth(random));
      const int b = MolAtom(x2, y + len(random), "", depth(random));
      MolBond(a, b);
    }
    SelectAll();
    // The reference has to be worked out before the effect runs; it reads the records and changes
    // none.
    const std::vector<uint8_t> want = AllPairsLevels();
    Effects3DCrossings(1);
    int front = 0;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) {
      EXPECT_EQ(want[i], Rec(i).ForegroundLevel) << "round " << round << " record " << i;
      front += want[i] != 0;
    }
    // Guards against an empty agreement: two results without crossings would match as well.
    EXPECT_GT(front, 50);
  }
}

}  // namespace
