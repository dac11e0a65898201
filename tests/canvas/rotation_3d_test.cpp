// The 3D rotation modes through canvas messages with keys held through the key-state seam: the z
// rotation following the pointer with its angle in the info line, the 15-degree snapping, the
// axis locks, free turns keeping every distance, the end of the mode, the release; the rotation
// about a bond with Shift; and the redraw of the marked objects in its mode pairs.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include "canvas/active_objects.h"
#include "canvas/rotation_3d.h"
#include "core/app_state.h"
#include "core/own_button_ids.h"
#include "core/prompt_ids.h"
#include "files/document_state.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/object_renderer.h"
#include "tests/canvas/draw_tool_fixture.h"
#include "tests/support/molecule_builder.h"

namespace {

struct ValueShown {
  float Value;
  std::string Unit;
  uint16_t Show;
};
std::vector<ValueShown> Values;
OwnButtonHooks LinksBefore;

// Button 30 as the shell acts on it: a z mode that a right press left at 3 only ends.
void ModeButton(int n) {
  ToolStateRecord& t = ToolState;
  if (n == ShortcutRotate3D) {
    if (t.RotateZMode) {
      const bool only_end = t.RotateZMode == 3;
      t.RotateZMode = 0;
      if (only_end) return;
    }
    t.Rotate3DMode = t.Rotate3DMode ? 0 : 1;
  } else if (LinksBefore.ClickSend) {
    LinksBefore.ClickSend(n);
  }
}

constexpr float Pi = 3.14159265f;

class RotationTest : public DrawToolTest {
 protected:
  void SetUp() override {
    DrawToolTest::SetUp();
    LinksBefore = OwnButtonLinks;
    OwnButtonLinks.ClickSend = ModeButton;
    Values.clear();
    InfoLineLinks.Value = [](float v, const char* unit, const char*, uint16_t show) {
      Values.push_back({v, unit, show});
    };
    AppState.MainWindow = Main;
    ShowWindow(Main, SW_SHOWNA);
    FDirtySet(0);
    RotationDrag = RotationDragRecord{};
  }
  void TearDown() override {
    for (int k : {(int)VK_LBUTTON, (int)VK_RBUTTON, (int)VK_SHIFT, (int)'X', (int)'Y', (int)'Z'}) UiFakeKey(k, false);
    InfoLineLinks.Value = nullptr;
    OwnButtonLinks = LinksBefore;
    AppState.MainWindow = nullptr;
    DrawToolTest::TearDown();
  }
  void Down(float x, float y, bool right = false) {
    MoveMm(x, y);
    UiFakeKey(right ? VK_RBUTTON : VK_LBUTTON, true);
    Send(right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, P(x), P(y), right ? MK_RBUTTON : MK_LBUTTON);
    CursorMoved(right ? MK_RBUTTON : MK_LBUTTON);
  }
  void Drag(float x, float y, bool right = false) { Move(P(x), P(y), right ? MK_RBUTTON : MK_LBUTTON); }
  void DragPx(int x, int y) { Move(x, y, MK_LBUTTON); }
  void Up(float x, float y, bool right = false) {
    UiFakeKey(right ? VK_RBUTTON : VK_LBUTTON, false);
    Send(right ? WM_RBUTTONUP : WM_LBUTTONUP, P(x), P(y));
  }
  static float Dist(int a, int b) {
    const ObjectRecord& p = Rec(a);
    const ObjectRecord& q = Rec(b);
    const float dx = p.Atom.OriginX - q.Atom.OriginX, dy = p.Atom.OriginY - q.Atom.OriginY, dz = p.Atom.Z - q.Atom.Z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  static int Marked() {
    int n = 0;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) n += (Rec(i).ObjectFlags & FlagActive) != 0;
    return n;
  }
  // The page angle (counter-clockwise, degrees) of atom a about (cx, cy).
  static float PageAngle(int a, float cx, float cy) {
    return std::atan2(-(Rec(a).Atom.OriginY - cy), Rec(a).Atom.OriginX - cx) * 180.0f / Pi;
  }
};

TEST_F(RotationTest, AngleSnapEntersZonesHoldsAndStaysInTheSameZone) {
  RotationHotSpot = 1.5f;
  RotationSkips = 4;
  const float d = RotationDegree;
  struct Step {
    float from, to;      // degrees
    int result;
    float shown;         // degrees after the call
  } steps[] = {
      {0, 0.6f, 1, 0},        // the first move near 0 snaps to 0
      {0, 2, 0, 2}, {0, 3, 0, 3}, {0, 4, 0, 4}, {0, 5, 0, 5},   // held for RotationSkips moves
      {0, 1, 1, 1},           // still in the zone of 0: not snapped again
      {5, 6, 1, 6},           // no snap angle in range
      {13, 14, 1, 15},        // entering the zone of 15
      {-10, -14, 1, -15},     // and downward
      {14, 31, 1, 15},        // the lowest of the angles swept wins
  };
  RotationDrag.HoldCount = 0;
  RotationDrag.LastSnap = 99999.0f;
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.from << " -> " << s.to);
    if (s.from == 13 || s.from == 14) RotationDrag.HoldCount = 0;
    if (s.from == -10) RotationDrag.HoldCount = 0;
    float angle = s.to * d;
    EXPECT_EQ(s.result, AngleSnap(s.from * d, &angle));
    EXPECT_NEAR(s.shown, angle / d, 0.01);
  }
}

TEST_F(RotationTest, ZRotationFollowsThePointerThroughAFullTurnAndBack) {
  RotationSkips = 0;
  const int a = MolAtom(60, 50), b = MolAtom(50, 50);
  MolBond(a, b);
  ToolState.RotateZMode = 1;
  Down(60, 50);
  ASSERT_EQ(3, Marked());
  EXPECT_FLOAT_EQ(0.005f, Values.back().Value);
  EXPECT_EQ("\xB0   ", Values.back().Unit);
  // Counter-clockwise on the screen around the centre (55, 50), 25 mm out, in 3-degree steps.
  float last = -1, peak = 0;
  bool wrapped = false;
  for (int k = 1; k <= 130; ++k) {
    const float t = k * 3.0f * Pi / 180.0f;
    DragPx(P(55 + 25 * std::cos(t)), P(50 - 25 * std::sin(t)));
    const float v = Values.back().Value;
    if (v < last - 100) wrapped = true;
    if (!wrapped) {
      EXPECT_GE(v, last - 0.01f);
    }
    if (v > peak) peak = v;
    last = v;
    // The shown angle is the molecule's own turn.
    float turned = PageAngle(a, 55, 50);
    EXPECT_NEAR(0.0, std::remainder(turned - (v - 0.005f), 360.0f), 0.05) << k;
  }
  EXPECT_TRUE(wrapped);
  EXPECT_GT(peak, 350.0f);
  EXPECT_LE(last, 30.1f);
  EXPECT_NEAR(PageAngle(a, 55, 50), 390.0f - 360.0f, 15.0f);   // it follows the pointer
  EXPECT_NEAR(10.0f, Dist(a, b), 1e-3);
  Up(55, 50);
  // Clockwise from the start: negative angles from the beginning.
  Values.clear();
  Down(Rec(a).Atom.OriginX, Rec(a).Atom.OriginY);
  const float t0 = std::atan2(-(Rec(a).Atom.OriginY - 50), Rec(a).Atom.OriginX - 55);
  for (int k = 1; k <= 20; ++k) {
    const float t = t0 - k * 3.0f * Pi / 180.0f;
    DragPx(P(55 + 25 * std::cos(t)), P(50 - 25 * std::sin(t)));
  }
  EXPECT_LT(Values.back().Value, -40.0f);
  EXPECT_GT(Values.back().Value, -70.0f);
  Up(55, 50);
}

TEST_F(RotationTest, ReleaseClearsMarksAndMarksTheDocumentChangedOnlyAfterATurn) {
  const int a = MolAtom(60, 50), b = MolAtom(50, 50);
  MolBond(a, b);
  ToolState.RotateZMode = 1;
  Down(60, 50);
  Up(60, 50);
  EXPECT_EQ(0, Marked());
  EXPECT_EQ(0, DrawingChangedFlag);
  EXPECT_EQ(0, Values.back().Show);   // the value pane is cleared
  Down(60, 50);
  for (int k = 1; k <= 12; ++k) Drag(60, 50 - k);
  Up(60, 38);
  EXPECT_EQ(0, Marked());
  EXPECT_EQ(2, DrawingChangedFlag);
  EXPECT_EQ(0, RegionBitsValidTo);
  EXPECT_EQ(ObjectBuffer.Count, BackgroundRedrawIndex);
}

TEST_F(RotationTest, RightPressOnEmptyCanvasEndsEitherMode) {
  MolAtom(60, 50);
  ToolState.RotateZMode = 1;
  Down(150, 90, true);
  Up(150, 90, true);
  EXPECT_EQ(0, ToolState.RotateZMode);
  EXPECT_EQ(0, ToolState.Rotate3DMode);   // the z mode ends without entering the 3D mode
  ToolState.Rotate3DMode = 1;
  Down(10, 10);                           // a left press on empty canvas does nothing
  Up(10, 10);
  EXPECT_EQ(1, ToolState.Rotate3DMode);
  Down(150, 90, true);
  Up(150, 90, true);
  EXPECT_EQ(0, ToolState.Rotate3DMode);
}

class FreeRotationTest : public RotationTest {
 protected:
  void SetUp() override {
    RotationTest::SetUp();
    // A centre atom with four neighbours, one above and one below the drawing plane.
    c = MolAtom(50, 50);
    up = MolAtom(50, 50, "", 5);
    down = MolAtom(50, 50, "", -5);
    left = MolAtom(45, 50);
    right = MolAtom(55, 52);
    for (int n : {up, down, left, right}) MolBond(c, n);
    atoms = {c, up, down, left, right};
    ToolState.Rotate3DMode = 1;
  }
  std::vector<float> Distances() {
    std::vector<float> d;
    for (size_t i = 0; i < atoms.size(); ++i)
      for (size_t j = i + 1; j < atoms.size(); ++j) d.push_back(Dist(atoms[i], atoms[j]));
    return d;
  }
  int c = 0, up = 0, down = 0, left = 0, right = 0;
  std::vector<int> atoms;
};

TEST_F(FreeRotationTest, FreeTurnKeepsEveryDistanceAndMovesTheFrontWithThePointer) {
  const auto before = Distances();
  Down(45, 50);
  Drag(45.5f, 50);
  EXPECT_GT(Rec(up).Atom.OriginX, 50.0f);   // the atom in front follows the pointer
  EXPECT_LT(Rec(down).Atom.OriginX, 50.0f);
  for (int k = 1; k <= 10; ++k) Drag(45.5f + k, 50 + 0.7f * k);
  Up(55, 57);
  const auto after = Distances();
  for (size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(before[i], after[i], 1e-3);
  EXPECT_GT(std::fabs(Rec(up).Atom.Z - 5), 1.0f);
}

TEST_F(FreeRotationTest, FactorsStayFiniteWithTheDisplaysOwnCalibration) {
  ColorParameters.X_Calibration = ColorParameters.Y_Calibration = 0.0f;
  ViewSetup(nullptr, &CanvasView, ViewRecompute);
  const float px = CanvasView.PixelsPerMmX;
  ASSERT_GT(px, 0.0f);
  auto pix = [&](float mm) { return (int)std::lround((mm - CanvasView.ViewOriginX) * px); };
  auto piy = [&](float mm) { return (int)std::lround((mm - CanvasView.ViewOriginY) * CanvasView.PixelsPerMmY); };
  Move(pix(45), piy(50));
  UiFakeKey(VK_LBUTTON, true);
  Send(WM_LBUTTONDOWN, pix(45), piy(50), MK_LBUTTON);
  for (int k = 1; k <= 5; ++k) Move(pix(45 + k), piy(50 + k), MK_LBUTTON);
  UiFakeKey(VK_LBUTTON, false);
  Send(WM_LBUTTONUP, pix(50), piy(55));
  for (int a : atoms) {
    EXPECT_TRUE(std::isfinite(Rec(a).Atom.OriginX) && std::isfinite(Rec(a).Atom.OriginY) &&
                std::isfinite(Rec(a).Atom.Z));
  }
  EXPECT_NE(5.0f, Rec(up).Atom.Z);
}

TEST_F(FreeRotationTest, AxisLocksTurnAboutOneAxisAndBothTurnNothing) {
  UiFakeKey('X', true);
  Down(45, 50);
  for (int k = 1; k <= 8; ++k) Drag(45 + k, 50);   // horizontal: no turn about x
  EXPECT_FLOAT_EQ(5.0f, Rec(up).Atom.Z);
  EXPECT_EQ(PromptRotateAboutX, PromptShown);
  for (int k = 1; k <= 20; ++k) Drag(53, 50 + k);   // vertical: about x
  EXPECT_FLOAT_EQ(50.0f, Rec(up).Atom.OriginX);
  EXPECT_GT(std::fabs(Rec(up).Atom.Z - 5), 0.5f);
  EXPECT_NEAR(5.0f, Dist(c, up), 1e-3);
  EXPECT_EQ("\xB0   ", Values.back().Unit);
  Up(53, 70);
  const float z = Rec(up).Atom.Z, y = Rec(up).Atom.OriginY;
  UiFakeKey('Y', true);
  Down(45, 50);
  for (int k = 1; k <= 8; ++k) Drag(45 + k, 50 + k);
  Up(53, 58);
  EXPECT_FLOAT_EQ(z, Rec(up).Atom.Z);
  EXPECT_FLOAT_EQ(y, Rec(up).Atom.OriginY);
}

class BondRotationTest : public RotationTest {
 protected:
  void SetUp() override {
    RotationTest::SetUp();
    // Bond a-b along x; a carries three more atoms (the larger side), b one (the smaller).
    a = MolAtom(40, 50);
    b = MolAtom(50, 50);
    bond = MolBond(a, b);
    for (float y : {44.0f, 56.0f}) big.push_back(MolAtom(35, y));
    big.push_back(MolAtom(32, 50));
    for (int n : big) MolBond(a, n);
    d = MolAtom(55, 55);
    MolBond(b, d);
    ToolState.Rotate3DMode = 1;
    UiFakeKey(VK_SHIFT, true);
  }
  // Moves off the bond line to dy mm above it, after the hold of the first snap at 0.
  void TurnTo(float dy, bool right = false) {
    for (int k = 0; k < 6; ++k) Drag(45, 50 - dy * (k + 1) / 6.0f, right);
  }
  int a = 0, b = 0, bond = 0, d = 0;
  std::vector<int> big;
};

TEST_F(BondRotationTest, LeftTurnsTheSmallerSideAndTheAngleIsAbsolute) {
  Down(45, 50.4f);
  EXPECT_EQ(4, Marked());   // b, d, and the bonds to them
  TurnTo(5);
  EXPECT_FLOAT_EQ(50.0f, Rec(b).Atom.OriginX);   // the axis atom stays
  EXPECT_FLOAT_EQ(0.0f, Rec(b).Atom.Z);
  EXPECT_NE(0.0f, Rec(d).Atom.Z);
  EXPECT_FLOAT_EQ(55.0f, Rec(d).Atom.OriginX);   // about the bond along x
  EXPECT_NEAR(5.0f, std::hypot(Rec(d).Atom.OriginY - 50, Rec(d).Atom.Z), 1e-3);
  EXPECT_FLOAT_EQ(44.0f, Rec(big[0]).Atom.OriginY);
  // Back on the bond line the part is where it started.
  for (int k = 5; k >= 0; --k) Drag(45, 50 - k * 0.8f);
  EXPECT_NEAR(55.0f, Rec(d).Atom.OriginY, 1e-3);
  EXPECT_NEAR(0.0f, Rec(d).Atom.Z, 1e-3);
  EXPECT_NEAR(0.005f, Values.back().Value, 1e-4);
  Up(45, 50);
  EXPECT_EQ(0, Marked());
  EXPECT_EQ(2, DrawingChangedFlag);
}

TEST_F(BondRotationTest, RightTurnsTheLargerSideAndBothButtonsTheWholeFragment) {
  Down(45, 50.4f, true);
  EXPECT_EQ(8, Marked());   // a, its three neighbours and the bonds to them
  TurnTo(5, true);
  EXPECT_NE(0.0f, Rec(big[0]).Atom.Z);
  EXPECT_FLOAT_EQ(0.0f, Rec(d).Atom.Z);
  EXPECT_FLOAT_EQ(40.0f, Rec(a).Atom.OriginX);
  UiFakeKey(VK_LBUTTON, true);
  Send(WM_LBUTTONDOWN, P(45), P(45));
  EXPECT_EQ(11, Marked());   // the whole molecule
  UiFakeKey(VK_LBUTTON, false);
  Send(WM_LBUTTONUP, P(45), P(45));
  EXPECT_EQ(8, Marked());    // the right button stays: the larger side again
  Up(45, 45, true);
  EXPECT_EQ(0, Marked());
}

TEST_F(BondRotationTest, TerminalBondTurnsTheLargerSide) {
  // The bond b-d: its smaller side is d alone.
  Down(52.5f, 52.5f);
  EXPECT_GT(Marked(), 3);
  EXPECT_EQ(0, Rec(d).ObjectFlags & FlagActive);
  Up(52.5f, 52.5f);
}

TEST_F(RotationTest, ActiveObjectsDrawPairsLeaveThePictureAsItWas) {
  auto ring = MolRingAtoms(6, 60, 50, 10);
  MolRingBonds(ring, {BondSingle});
  for (int i = 1; i <= ObjectBuffer.Count; ++i) DrawObject(Feedback->Dc, i, &CanvasView, DrawNormal);
  std::vector<uint32_t> normal(Feedback->Bits, Feedback->Bits + 600 * 400);
  for (int i = 1; i <= ObjectBuffer.Count; ++i) RecFlags(i) |= FlagActive;
  auto same = [&](const std::vector<uint32_t>& p) {
    return std::equal(p.begin(), p.end(), Feedback->Bits);
  };
  ActiveObjectsDraw(1, 7);
  std::vector<uint32_t> feedback(Feedback->Bits, Feedback->Bits + 600 * 400);
  EXPECT_FALSE(same(normal));
  ActiveObjectsDraw(7, 0);
  EXPECT_FALSE(same(feedback));
  ActiveObjectsDraw(7, 0);
  EXPECT_TRUE(same(feedback));
  ActiveObjectsDraw(7, 2);
  EXPECT_TRUE(same(normal));
}

}  // namespace

namespace {

// Buttons 34 and the take-length mode on the canvas: a left click makes the bond under the
// pointer vertical, a right click horizontal; in the take-length mode a click scales the selected
// molecules to the picked bond's length.
TEST_F(RotationTest, BondModesActOnTheBondUnderThePointer) {
  const int a = MolAtom(40, 50), b = MolAtom(50, 45);
  const int bond = MolBond(a, b);
  ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
  ToolState.BondMode = 1;
  Click(45.5f, 47.2f);   // nearer b
  EXPECT_NEAR(Rec(a).Atom.OriginX, Rec(b).Atom.OriginX, 1e-3);
  EXPECT_FLOAT_EQ(50.0f, Rec(b).Atom.OriginX);
  EXPECT_EQ(2, DrawingChangedFlag);
  Right(50, 50);
  EXPECT_NEAR(Rec(a).Atom.OriginY, Rec(b).Atom.OriginY, 1e-3);
  FDirtySet(0);
  ToolState.BondMode = 2;
  const int c = MolAtom(80, 50), d = MolAtom(84, 50);
  const int other = MolBond(c, d);
  for (int i : {c, d, other}) RecFlags(i) |= FlagSelected;
  ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
  Click((Rec(a).Atom.OriginX + Rec(b).Atom.OriginX) / 2, (Rec(a).Atom.OriginY + Rec(b).Atom.OriginY) / 2);
  EXPECT_NEAR(Dist(a, b), Dist(c, d), 1e-3);
  EXPECT_EQ(0, ToolState.BondMode);
  EXPECT_EQ(2, DrawingChangedFlag);
  (void)bond;
}

}  // namespace
