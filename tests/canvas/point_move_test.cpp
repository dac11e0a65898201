// The point-move mode through canvas messages: whole molecules and groups dragged and dropped on
// handles and the grid in three dimensions, single points of every object type, the let-go and
// the end of the mode, the keyboard's press, micro mode, label editing through the text editor,
// and the screen after a drag.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "canvas/active_objects.h"
#include "canvas/canvas_window.h"
#include "canvas/point_move.h"
#include "core/app_state.h"
#include "core/gdi_objects.h"
#include "core/messages.h"
#include "core/own_button_ids.h"
#include "core/tool_state.h"
#include "files/document_state.h"
#include "model/aromatic_circles.h"
#include "model/geometry.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/object_record.h"
#include "render/object_renderer.h"
#include "render/screen_colors.h"
#include "render/view.h"
#include "tests/canvas/draw_tool_fixture.h"
#include "tests/support/molecule_builder.h"

namespace {

std::vector<int> Released;
void ButtonRecord(int n) { Released.push_back(n); }
OwnButtonHooks LinksBefore;
void ButtonAction(int n) {
  if (n == ShortcutPointMove) PointMoveButtonAction();
  else if (LinksBefore.ClickSend) LinksBefore.ClickSend(n);
}

class PointMoveTest : public DrawToolTest {
 protected:
  void SetUp() override {
    DrawToolTest::SetUp();
    Released.clear();
    LinksBefore = OwnButtonLinks;
    OwnButtonLinks.ClickSend = ButtonAction;
    OwnButtonLinks.Release = ButtonRecord;
    PointMoveObject = 0;
    PointMoveDragging = 0;
    PointMoveKind = 1;
    NeighbourBondList.Last = -1;
    // Changes are recorded while the main window shows.
    AppState.MainWindow = Main;
    ShowWindow(Main, SW_SHOWNA);
    FDirtySet(0);
  }
  void TearDown() override {
    if (ToolState.PointMoveMode) EndPendingModes(PendingEditModes);
    UiFakeKey(VK_SHIFT, false);
    OwnButtonLinks = LinksBefore;
    AppState.MainWindow = nullptr;
    DrawToolTest::TearDown();
  }
  // The mode switched on by its button, with the construction index it will restore.
  void ModeOn() {
    ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
    ToolState.ConstructionStep = 1;
    ShortcutClick(ShortcutPointMove);
    ASSERT_EQ(1, ToolState.PointMoveMode);
  }
  void Shift(bool down) { UiFakeKey(VK_SHIFT, down); }
  // A press with Shift (points) or without (whole objects), then the drag and the release.
  void PressAt(float x, float y, bool shift) {
    Shift(shift);
    const WPARAM keys = MK_LBUTTON | (shift ? MK_SHIFT : 0);
    Move(P(x), P(y), shift ? MK_SHIFT : 0);
    Send(WM_LBUTTONDOWN, P(x), P(y), keys);
    CursorMoved(keys);
  }
  void DragTo(float x, float y, bool shift) {
    Move(P(x), P(y), MK_LBUTTON | (shift ? MK_SHIFT : 0));
  }
  void ReleaseAt(float x, float y, bool shift) {
    Send(WM_LBUTTONUP, P(x), P(y), shift ? MK_SHIFT : 0);
    CursorMoved(shift ? MK_SHIFT : 0);
    Shift(false);
  }
  void Gesture(float x0, float y0, float x1, float y1, bool shift) {
    PressAt(x0, y0, shift);
    DragTo((x0 + x1) / 2, (y0 + y1) / 2, shift);
    DragTo(x1, y1, shift);
    ReleaseAt(x1, y1, shift);
  }
  void RightAt(float x, float y) {
    Send(WM_RBUTTONDOWN, P(x), P(y), MK_RBUTTON);
    Send(WM_RBUTTONUP, P(x), P(y));
  }
  static float X(int i) { return Rec(i).Atom.OriginX; }
  static float Y(int i) { return Rec(i).Atom.OriginY; }
  static float Z(int i) { return Rec(i).Atom.Z; }
  static bool Active(int i) { return (Rec(i).ObjectFlags & FlagActive) != 0; }
  // The drawing painted on the canvas's background.
  void DrawAll() {
    Feedback->Fill(RealizedColors.BackgroundColor);
    for (int i = 1; i <= ObjectBuffer.Count; ++i) DrawObject(ShellGdiObjects.CanvasDC, i, &CanvasView, DrawNormal);
  }
  // Pixels other than the background in the square of half side h (mm) about (x, y).
  int Ink(float x, float y, float h = 1.0f) {
    int n = 0;
    for (int py = P(y - h); py <= P(y + h); ++py)
      for (int px = P(x - h); px <= P(x + h); ++px) n += Feedback->Pixel(px, py) != RealizedColors.BackgroundColor;
    return n;
  }
};

// A three-atom chain from (20, 20) to (40, 20) and a lone atom at (80, 60).
struct Scene {
  int A1, A2, A3, B1, B2, Lone;
};
Scene SceneAdd() {
  Scene s;
  s.A1 = MolAtom(20, 20);
  s.A2 = MolAtom(30, 20);
  s.A3 = MolAtom(40, 20);
  s.B1 = MolBond(s.A1, s.A2);
  s.B2 = MolBond(s.A2, s.A3);
  s.Lone = MolAtom(80, 60, "N");
  return s;
}

TEST_F(PointMoveTest, APressMarksTheMoleculeAndItsGroupsAndGrabsTheAtom) {
  const Scene s = SceneAdd();
  const int framed = Add(ObjFrame, 100, 10);
  RecWrite(framed).Frame.FrameWidth = RecWrite(framed).Frame.FrameHeight = 5;
  RecWrite(framed).Group = RecWrite(s.A3).Group = 7;
  const int line = AddLine(5, 80, 10);
  ModeOn();
  // A press 0.5 mm beside the atom, within the catch radius.
  PressAt(30.5f, 20.25f, false);
  EXPECT_EQ(0, PointMoveKind);
  EXPECT_EQ(s.A2, PointMoveObject);
  EXPECT_EQ(1, PointMoveDragging);
  for (int i : {s.A1, s.A2, s.A3, s.B1, s.B2, framed}) EXPECT_TRUE(Active(i)) << i;
  EXPECT_FALSE(Active(s.Lone));
  EXPECT_FALSE(Active(line));
  EXPECT_FLOAT_EQ(30, PointMoveLast[0]);
  EXPECT_FLOAT_EQ(20, PointMoveLast[1]);
  EXPECT_EQ((uint32_t)MAKELPARAM(P(30), P(20)), LastPointerPos);   // the cursor went onto the atom
  EXPECT_EQ(PromptPointMoveDrag, PromptShown);
  // The drag moves everything marked by the pointer's way; the drop lands the atom on the lone one.
  DragTo(60, 50, false);
  EXPECT_EQ(PromptPointMoveDrag, PromptShown);
  EXPECT_FLOAT_EQ(60, X(s.A2));
  EXPECT_FLOAT_EQ(50, Y(s.A2));
  ReleaseAt(79.6f, 60.3f, false);
  EXPECT_FLOAT_EQ(80, X(s.A2));
  EXPECT_FLOAT_EQ(60, Y(s.A2));
  EXPECT_FLOAT_EQ(70, X(s.A1));
  EXPECT_FLOAT_EQ(90, X(s.A3));
  EXPECT_FLOAT_EQ(150, Rec(framed).Frame.OriginX);
  EXPECT_FLOAT_EQ(50, Rec(framed).Frame.OriginY);
  EXPECT_FLOAT_EQ(5, Rec(line).Line.OriginX);
  EXPECT_FLOAT_EQ(80, X(s.Lone));
  for (int i = 1; i <= ObjectBuffer.Count; ++i) EXPECT_FALSE(Active(i)) << i;
  EXPECT_EQ(0, PointMoveObject);
  EXPECT_EQ(0, PointMoveDragging);
  EXPECT_EQ(0, RegionBitsValidTo);
  EXPECT_EQ(ObjectBuffer.Count, BackgroundRedrawIndex);
  EXPECT_EQ(1, ToolState.PointMoveMode);
  EXPECT_EQ(PromptPointMoveObjects, PromptShown);
}

TEST_F(PointMoveTest, WholeObjectsMoveInThreeDimensions) {
  // Grabbed at an atom of depth 5 and dropped freely, the molecule moves by -5 in z.
  const int a = MolAtom(20, 20, "", 5.0f), b = MolAtom(30, 20, "", 1.0f);
  MolBond(a, b);
  const int target = MolAtom(70, 60, "O", 2.0f);
  ModeOn();
  Gesture(20, 20, 50, 40, false);
  EXPECT_FLOAT_EQ(50, X(a));
  EXPECT_FLOAT_EQ(0, Z(a));
  EXPECT_FLOAT_EQ(-4, Z(b));
  // Dropped onto an atom, the grabbed atom takes that atom's depth.
  Gesture(50, 40, 70.3f, 60.2f, false);
  EXPECT_FLOAT_EQ(70, X(a));
  EXPECT_FLOAT_EQ(60, Y(a));
  EXPECT_FLOAT_EQ(2, Z(a));
  EXPECT_FLOAT_EQ(-2, Z(b));
  EXPECT_FLOAT_EQ(2, Z(target));
}

TEST_F(PointMoveTest, TheFragmentsOwnHandlesAreNoTargetsButTheGridIs) {
  const Scene s = SceneAdd();
  ModeOn();
  // Released 0.4 mm from where the chain's own third atom lies at the release: no snap.
  PressAt(20, 20, false);
  DragTo(25, 20, false);
  ReleaseAt(29.75f, 20, false);
  EXPECT_FLOAT_EQ(29.75f, X(s.A1));
  // On the grid the drop snaps to the nearest grid point, with its z.
  ToolState.GridShown = 1;
  GridParameters.PointDistance[0] = 5.0f;
  GridParameters.X0Position[0] = GridParameters.Y0Position[0] = 0;
  GridParameters.Typ[0] = 0;
  GridParameters.Direction[0] = 0;
  ToolState.CurrentGrid = 0;
  Gesture(X(s.A1), 20, 51.2f, 33.9f, false);
  EXPECT_NEAR(50, X(s.A1), 1e-3);
  EXPECT_NEAR(35, Y(s.A1), 1e-3);
}

TEST_F(PointMoveTest, MicroModeDropsOnlyOnTheGrid) {
  const Scene s = SceneAdd();
  ToolState.MicroMode = 1;
  ModeOn();
  PressAt(30.5f, 20.25f, false);
  EXPECT_FLOAT_EQ(30.5f, PointMoveLast[0]);   // no grab of the atom's handle
  DragTo(60, 50, false);
  ReleaseAt(79.5f, 60.25f, false);
  EXPECT_FLOAT_EQ(79, X(s.A2));   // the lone atom at (80, 60) is no target
  EXPECT_FLOAT_EQ(60, Y(s.A2));
}

TEST_F(PointMoveTest, ARightPressDuringTheDragDropsAndTheModeGoesOn) {
  const Scene s = SceneAdd();
  ModeOn();
  PressAt(20, 20, false);
  DragTo(25, 30, false);
  RightAt(27, 33);
  EXPECT_FLOAT_EQ(25, X(s.A1));
  EXPECT_FLOAT_EQ(30, Y(s.A1));
  EXPECT_EQ(1, ToolState.PointMoveMode);
  EXPECT_EQ(0, PointMoveObject);
  EXPECT_EQ(0, PointMoveDragging);
  for (int i = 1; i <= ObjectBuffer.Count; ++i) EXPECT_FALSE(Active(i));
  EXPECT_TRUE(Released.empty());
  // A press on nothing does nothing.
  PressAt(150, 90, false);
  EXPECT_EQ(0, PointMoveObject);
  EXPECT_FLOAT_EQ(25, X(s.A1));
}

TEST_F(PointMoveTest, AfterTheDragTheScreenShowsTheMoleculeOnlyAtItsNewPlace) {
  const Scene s = SceneAdd();
  DrawAll();
  ASSERT_GT(Ink(25, 20), 0);
  ModeOn();
  PressAt(20, 20, false);
  for (int k = 1; k <= 5; ++k) DragTo(20 + 6.0f * k, 20 + 8.0f * k, false);
  ReleaseAt(50, 60, false);
  EXPECT_EQ(0, Ink(25, 20));
  EXPECT_EQ(0, Ink(35, 20));
  EXPECT_EQ(0, Ink(38, 44));   // a place the XOR image passed
  EXPECT_GT(Ink(55, 60), 0);
  EXPECT_GT(Ink(65, 60), 0);
  EXPECT_FLOAT_EQ(50, X(s.A1));
  Feedback->SaveBmp(ArtefactPath("point_move_drag.bmp"));
}

// Points: the object under a Shift press and its handle, the point's way and what became of it.
TEST_F(PointMoveTest, LineAndArrowEndsKeepTheOtherEnd) {
  for (uint8_t type : {ObjLine, ObjArrow}) {
    const int i = Add(type, 20, 20);
    RecWrite(i).Line.Length = 20;   // along x to (40, 20)
    ModeOn();
    Gesture(40, 20, 40, 40, true);   // end 2 to (40, 40)
    EXPECT_FLOAT_EQ(20, Rec(i).Line.OriginX);
    EXPECT_NEAR(20 * std::sqrt(2.0f), Rec(i).Line.Length, 1e-3);
    EXPECT_NEAR(std::sqrt(0.5f), Rec(i).Matrix[0], 1e-5);
    EXPECT_NEAR(std::sqrt(0.5f), Rec(i).Matrix[1], 1e-5);
    EXPECT_NEAR(-std::sqrt(0.5f), Rec(i).Matrix[2], 1e-5);
    EXPECT_NEAR(std::sqrt(0.5f), Rec(i).Matrix[3], 1e-5);
    // The line stays picked; its start moves next and the end stays at (40, 40).
    EXPECT_EQ(i, PointMoveObject);
    Gesture(20, 20, 40, 10, true);
    EXPECT_FLOAT_EQ(40, Rec(i).Line.OriginX);
    EXPECT_FLOAT_EQ(10, Rec(i).Line.OriginY);
    EXPECT_NEAR(30, Rec(i).Line.Length, 1e-3);
    EXPECT_NEAR(0, Rec(i).Matrix[0], 1e-5);
    EXPECT_NEAR(1, Rec(i).Matrix[1], 1e-5);
    RightAt(100, 90);
    EXPECT_EQ(0, ToolState.PointMoveMode);
    RecWrite(i).Type = ObjEmpty;
  }
}

// A line whose axis has no length (as a foreign file may hold one) keeps a finite length.
TEST_F(PointMoveTest, ALineWithoutAxisKeepsItsLength) {
  const int i = Add(ObjLine, 20, 20);
  RecWrite(i).Line.Length = 5;
  std::fill(RecWrite(i).Matrix, RecWrite(i).Matrix + 4, 0.0f);
  ModeOn();
  Gesture(20, 20, 30, 30, true);
  EXPECT_FLOAT_EQ(30, Rec(i).Line.OriginX);
  EXPECT_FLOAT_EQ(5, Rec(i).Line.Length);
  for (float m : Rec(i).Matrix) EXPECT_TRUE(std::isfinite(m));
}

TEST_F(PointMoveTest, AFrameCornerDraggedPastTheOppositeOneGivesNegativeSides) {
  struct Case {
    float X, Y;   // the corner
    float Ox, Oy, W, H;
  };
  // Corners of the frame at (20, 20) of 20 x 10 moved by (+30, +15): 1 origin, 2 (0, h), 3 (w, h), 4 (w, 0).
  const Case cases[] = {
      {20, 20, 50, 35, -10, -5},
      {20, 30, 50, 20, -10, 25},
      {40, 30, 20, 20, 50, 25},
      {40, 20, 20, 35, 50, -5},
  };
  for (const Case& c : cases) {
    const int i = Add(ObjFrame, 20, 20);
    RecWrite(i).Frame.FrameWidth = 20;
    RecWrite(i).Frame.FrameHeight = 10;
    ModeOn();
    Gesture(c.X, c.Y, c.X + 30, c.Y + 15, true);
    EXPECT_FLOAT_EQ(c.Ox, Rec(i).Frame.OriginX) << c.X << "," << c.Y;
    EXPECT_FLOAT_EQ(c.Oy, Rec(i).Frame.OriginY) << c.X << "," << c.Y;
    EXPECT_FLOAT_EQ(c.W, Rec(i).Frame.FrameWidth) << c.X << "," << c.Y;
    EXPECT_FLOAT_EQ(c.H, Rec(i).Frame.FrameHeight) << c.X << "," << c.Y;
    EXPECT_EQ(PromptPointMoveDrag, PromptShown);
    RightAt(100, 90);
    RecWrite(i).Type = ObjEmpty;
  }
}

int CircleAdd(float x, float y, float r, float a1, float a2, uint8_t type = ObjCircle) {
  const int i = TestRecordAppend(type);
  RecFlags(i) = NewObjectFlags;
  RecWrite(i).Circle.OriginX = x;
  RecWrite(i).Circle.OriginY = y;
  RecWrite(i).Circle.Radius = r;
  RecWrite(i).Circle.StartAngle = (int16_t)AngleToUnits(a1);
  RecWrite(i).Circle.EndAngle = (int16_t)AngleToUnits(a2);
  RecWrite(i).Circle.Step = 3;
  ToolState.ConstructionIndex = (uint16_t)(i + 1);
  return i;
}

TEST_F(PointMoveTest, ACircleCentreKeepsTheEndsAndArcEndsSnapOnlyWithinTheArc) {
  // A full circle's centre moves along its start direction and the circle still passes its start.
  const int full = CircleAdd(40, 40, 10, 0, 0);
  ModeOn();
  Gesture(40, 40, 44, 47, true);
  EXPECT_NEAR(44, Rec(full).Circle.OriginX, 1e-3);
  EXPECT_NEAR(40, Rec(full).Circle.OriginY, 1e-3);
  EXPECT_NEAR(6, Rec(full).Circle.Radius, 1e-3);
  RightAt(150, 90);
  RecWrite(full).Type = ObjEmpty;
  // A quarter arc from angle 0 to pi/2 (y downward): ends at (70, 40) and (60, 50).
  const int arc = CircleAdd(60, 40, 10, 0, 1.5707963f);
  ModeOn();
  Gesture(70, 40, 67, 33, true);   // the start end turns to -45 degrees
  EXPECT_NEAR(-0.7853982f, AngleFromUnits(Rec(arc).Circle.StartAngle), 1e-3);
  EXPECT_FLOAT_EQ(10, Rec(arc).Circle.Radius);
  // Released near the other end of the same arc, the end lands on it.
  const float sx = 60 + 10 * std::cos(-0.7853982f), sy = 40 + 10 * std::sin(-0.7853982f);
  Gesture(sx, sy, 60.4f, 49.7f, true);
  EXPECT_EQ(Rec(arc).Circle.EndAngle, Rec(arc).Circle.StartAngle);
  RightAt(150, 90);
  RecWrite(arc).Type = ObjEmpty;
  // An arc arrow's end snaps to other objects' handles instead.
  const int arrow = CircleAdd(60, 40, 10, 0, 1.5707963f, ObjArcArrow);
  const int anchor = Add(ObjAnchor, 66, 33);
  ModeOn();
  Gesture(70, 40, 65.7f, 33.4f, true);
  EXPECT_NEAR(SafeAtan2(-7, 6), AngleFromUnits(Rec(arrow).ArcArrow.StartAngle), 1e-3);
  (void)anchor;
}

TEST_F(PointMoveTest, AllFourBezierPointsMoveAndPointOneSnapsToPointTwo) {
  const int i = TestRecordAppend(ObjBezier);
  RecFlags(i) = NewObjectFlags;
  const float xs[4] = {20, 60, 30, 50}, ys[4] = {50, 50, 30, 30};
  std::memcpy(RecWrite(i).Bezier.PointX, xs, sizeof xs);
  std::memcpy(RecWrite(i).Bezier.PointY, ys, sizeof ys);
  RecWrite(i).Bezier.PointsPlaced = 4;
  ToolState.ConstructionIndex = (uint16_t)(i + 1);
  ModeOn();
  for (int k = 0; k < 4; ++k) {
    Gesture(Rec(i).Bezier.PointX[k], Rec(i).Bezier.PointY[k], xs[k] + 3, ys[k] + 7, true);
    EXPECT_FLOAT_EQ(xs[k] + 3, Rec(i).Bezier.PointX[k]) << k;
    EXPECT_FLOAT_EQ(ys[k] + 7, Rec(i).Bezier.PointY[k]) << k;
  }
  Gesture(23, 57, 63.3f, 56.8f, true);
  EXPECT_FLOAT_EQ(63, Rec(i).Bezier.PointX[0]);
  EXPECT_FLOAT_EQ(57, Rec(i).Bezier.PointY[0]);
}

TEST_F(PointMoveTest, AnAtomFollowsKeepsItsDepthAndIsLetGoAtOnce) {
  const std::vector<int> ring = MolRingAtoms(6, 50, 50, 10);
  const std::vector<int> bonds = MolRingBonds(ring, {BondAsymDouble, BondSingle});
  const int circle = MolAromaticCircle(ring);
  RecWrite(ring[0]).Atom.Z = 3;
  ModeOn();
  PressAt(60, 50, true);
  EXPECT_EQ(ring[0], PointMoveObject);
  EXPECT_EQ(2, ToolState.PointMoveMode);
  EXPECT_EQ(1, ToolState.ConstructionStep);
  EXPECT_EQ(PromptPointMoveDragPoint, PromptShown);
  EXPECT_EQ(BondDragAsymDouble, Rec(bonds[4]).Bond.BondType);
  EXPECT_EQ(circle, NeighbourBondList.Entries[NeighbourBondList.Last]);
  EXPECT_TRUE(Active(bonds[0]) && Active(bonds[5]) && Active(ring[0]));
  DragTo(65, 52, true);
  EXPECT_FLOAT_EQ(65, X(ring[0]));
  ReleaseAt(68, 55, true);
  EXPECT_FLOAT_EQ(68, X(ring[0]));
  EXPECT_FLOAT_EQ(55, Y(ring[0]));
  EXPECT_FLOAT_EQ(3, Z(ring[0]));
  EXPECT_EQ(0, PointMoveObject);
  EXPECT_EQ(-1, NeighbourBondList.Last);
  EXPECT_EQ(BondAsymDouble, Rec(bonds[4]).Bond.BondType);
  for (int i = 1; i <= ObjectBuffer.Count; ++i) EXPECT_FALSE(Active(i));
  EXPECT_EQ(1, ToolState.PointMoveMode);
}

TEST_F(PointMoveTest, TextsAnchorsAndAromaticCircles) {
  const int text = MolRecordAdd(ObjText);
  RecWrite(text).Text.OriginX = 20;
  RecWrite(text).Text.OriginY = 20;
  RecWrite(text).Text.LabelOffset = TextBuffer.Used;
  TextBufAppend("Hallo", 0);
  const int anchor = Add(ObjAnchor, 60, 60);
  ModeOn();
  PressAt(20.3f, 19.8f, true);
  EXPECT_EQ(text, PointMoveObject);
  EXPECT_EQ(RegionBitsMask, Rec(text).ObjectFlags & RegionBitsMask);
  ReleaseAt(30, 25, true);
  EXPECT_FLOAT_EQ(30, Rec(text).Text.OriginX);
  EXPECT_FLOAT_EQ(25, Rec(text).Text.OriginY);
  EXPECT_EQ(0, PointMoveObject);
  Gesture(60, 60, 62, 64, true);
  EXPECT_FLOAT_EQ(62, Rec(anchor).Anchor.OriginX);
  EXPECT_FLOAT_EQ(64, Rec(anchor).Anchor.OriginY);
  // An aromatic circle is picked and its centre grabbed, but nothing of it moves.
  const std::vector<int> ring = MolRingAtoms(6, 100, 50, 10);
  MolRingBonds(ring, {BondSingle});
  const int circle = MolAromaticCircle(ring);
  RecWrite(circle).Aromatic.OriginX = 100;
  RecWrite(circle).Aromatic.OriginY = 50;
  RecWrite(circle).Matrix[0] = RecWrite(circle).Matrix[3] = 6;
  const ObjectRecord before = Rec(circle);
  PressAt(100, 50, true);
  EXPECT_EQ(circle, PointMoveObject);
  EXPECT_EQ(1, ToolState.ConstructionStep);
  DragTo(104, 55, true);
  ReleaseAt(104, 55, true);
  EXPECT_FLOAT_EQ(before.Aromatic.OriginX, Rec(circle).Aromatic.OriginX);
  EXPECT_FLOAT_EQ(before.Aromatic.OriginY, Rec(circle).Aromatic.OriginY);
  EXPECT_EQ(circle, PointMoveObject);
}

TEST_F(PointMoveTest, ABondPicksNothingAndAnotherObjectIsPickedInOnePress) {
  const Scene s = SceneAdd();
  const int frame = Add(ObjFrame, 100, 20);
  RecWrite(frame).Frame.FrameWidth = 20;
  RecWrite(frame).Frame.FrameHeight = 10;
  const int line = AddLine(20, 70, 30);
  ModeOn();
  PressAt(25, 20, true);
  EXPECT_EQ(0, PointMoveObject);
  EXPECT_EQ(PromptPointMovePoints, PromptShown);
  ReleaseAt(25, 20, true);
  // The frame picked away from its corners stays picked in XOR; a press on the line lets it go and
  // picks the line with the same press, starting the drag of its end.
  PressAt(110, 20, true);
  EXPECT_EQ(frame, PointMoveObject);
  EXPECT_EQ(0, ToolState.ConstructionStep);
  ReleaseAt(110, 20, true);
  PressAt(50, 70, true);
  EXPECT_EQ(line, PointMoveObject);
  EXPECT_EQ(2, ToolState.ConstructionStep);
  EXPECT_EQ(2, ToolState.PointMoveMode);
  DragTo(50, 80, true);
  ReleaseAt(50, 80, true);
  EXPECT_NEAR(std::hypot(30.0f, 10.0f), Rec(line).Line.Length, 1e-3);
  EXPECT_FLOAT_EQ(100, Rec(frame).Frame.OriginX);
  (void)s;
}

TEST_F(PointMoveTest, TheKeyboardsPressLetsGoAndARightPressEndsTheModeInOnePress) {
  const int line = AddLine(20, 70, 30);
  const uint16_t saved = (uint16_t)(ObjectBuffer.Count + 1);
  ModeOn();
  EXPECT_EQ(0, ToolState.ConstructionIndex);
  PressAt(35, 70, true);
  ASSERT_EQ(line, PointMoveObject);
  float nowhere[3] = {-99999.0f, -99999.0f, 0};
  TrackMovePoint(WM_LBUTTONDOWN, nowhere, LastPointerPos, MK_SHIFT, 0);
  EXPECT_EQ(0, PointMoveObject);
  EXPECT_EQ(2, ToolState.PointMoveMode);
  EXPECT_EQ(ObjectBuffer.Count, BackgroundRedrawIndex);
  // Picked again with its end being dragged, a right press lets go and ends the mode.
  PressAt(50, 70, true);
  ASSERT_EQ(line, PointMoveObject);
  ASSERT_EQ(2, ToolState.ConstructionStep);
  DragTo(50, 75, true);
  FDirtySet(0);
  RegionBitsValidTo = 5;
  RightAt(50, 75);
  EXPECT_EQ(0, ToolState.PointMoveMode);
  EXPECT_EQ(0, PointMoveObject);
  EXPECT_EQ(saved, ToolState.ConstructionIndex);
  EXPECT_EQ(1, ToolState.ConstructionStep);
  EXPECT_EQ(0, ToolState.Constructing);
  EXPECT_EQ(0, RegionBitsValidTo);
  EXPECT_EQ(std::vector<int>{ShortcutPointMove}, Released);
  EXPECT_EQ(1, FDirtySet(1));
}

// The end of the mode marks the drawing changed when the mode moved something, and only then.
TEST_F(PointMoveTest, TheEndMarksTheDrawingChangedOnlyWhenSomethingMoved) {
  struct Case {
    const char* Name;
    float X0, Y0, X1, Y1;   // the press and the release (mm); a negative x: no press
    bool Shift, Changed;
  };
  const Case cases[] = {
      {"no press", -1, 0, 0, 0, false, false},
      {"press on empty paper", 60, 35, 60, 35, false, false},
      {"press on empty paper with Shift", 60, 35, 64, 38, true, false},
      {"press with Shift on a bond, which picks nothing", 25, 20, 28, 26, true, false},
      {"molecule dragged", 20, 20, 26, 30, false, true},
      {"atom dragged", 80, 60, 86, 66, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    const Scene s = SceneAdd();
    ModeOn();
    FDirtySet(0);
    if (c.X0 >= 0) Gesture(c.X0, c.Y0, c.X1, c.Y1, c.Shift);
    EXPECT_EQ(c.Changed, X(s.A1) != 20 || X(s.Lone) != 80);
    ShortcutClick(ShortcutPointMove);
    ASSERT_EQ(0, ToolState.PointMoveMode);
    EXPECT_EQ(c.Changed ? 1 : 0, FDirtySet(0));
  }
}

TEST_F(PointMoveTest, TheButtonEndsTheModeWithWhateverIsPicked) {
  const Scene s = SceneAdd();
  ModeOn();
  PressAt(20, 20, false);
  DragTo(24, 24, false);
  ShortcutClick(ShortcutPointMove);
  EXPECT_EQ(0, ToolState.PointMoveMode);
  EXPECT_EQ(0, PointMoveObject);
  for (int i = 1; i <= ObjectBuffer.Count; ++i) EXPECT_FALSE(Active(i));
  EXPECT_FLOAT_EQ(24, X(s.A1));
}

// The text editor answered by a canned runner: the new text, or Cancel.
std::string EditorAnswer;
INT_PTR EditorAnswerResult = IDOK;
uint16_t EditorSawObject = 0;
INT_PTR Editor(LPCSTR name, HWND, DLGPROC, LPARAM) {
  EXPECT_STREQ("TEXTEDIT", name);
  EditorSawObject = PointMoveObject;
  if (EditorAnswerResult == IDOK) std::strcpy(TextScratch, EditorAnswer.c_str());
  return EditorAnswerResult;
}

class TextEditTest : public PointMoveTest {
 protected:
  void SetUp() override {
    PointMoveTest::SetUp();
    UiFake.DialogDriver = Editor;
    EditorAnswerResult = IDOK;
    EditorSawObject = 0;
  }
  int TextAdd(float x, float y, const char* label) {
    const int i = MolRecordAdd(ObjText);
    RecWrite(i).Text.OriginX = x;
    RecWrite(i).Text.OriginY = y;
    RecWrite(i).Text.LabelOffset = TextBuffer.Used;
    TextBufAppend(label, 0);
    return i;
  }
  static std::string Label(int i) { return TextBuffer.Text + Rec(i).Text.LabelOffset; }
  // The canvas's one-click edit: Shift and a click with no mode on.
  void EditAt(float x, float y) {
    PressAt(x, y, true);
    ReleaseAt(x, y, true);
  }
};

TEST_F(TextEditTest, ANewLabelReplacesTheOldOneAndLaterLabelsMoveDown) {
  const int first = TextAdd(20, 20, "alt"), atom = MolAtom(60, 40, "OH"), later = TextAdd(80, 80, "danach");
  EditorAnswer = "neu und länger";
  EditAt(20, 20);
  EXPECT_EQ(first, EditorSawObject);
  EXPECT_EQ("neu und länger", Label(first));
  EXPECT_EQ("OH", Label(atom));
  EXPECT_EQ("danach", Label(later));
  EXPECT_EQ(0u, Rec(atom).Atom.LabelOffset);
  EXPECT_EQ(0, ToolState.PointMoveMode);
  EXPECT_EQ(0, PointMoveObject);
  EXPECT_EQ(1, FDirtySet(1));
  // An atom's label too; its bonds stay.
  const int other = MolAtom(70, 40);
  const int bond = MolBond(atom, other);
  EditorAnswer = "NH2";
  EditAt(60, 40);
  EXPECT_EQ("NH2", Label(atom));
  EXPECT_EQ(ObjBond, Rec(bond).Type);
  EXPECT_EQ("danach", Label(later));
}

TEST_F(TextEditTest, AnEmptiedTextGoesAnEmptiedAtomLabelStaysAndCancelChangesNothing) {
  const int text = TextAdd(20, 20, "weg"), atom = MolAtom(60, 40, "Cl"), later = TextAdd(80, 80, "bleibt");
  EditorAnswer = "";
  EditAt(20, 20);
  EXPECT_EQ(ObjEmpty, Rec(text).Type);
  EXPECT_EQ(ObjText, Rec(text).DeletionGeneration);
  EXPECT_EQ("bleibt", Label(later));
  EXPECT_EQ("Cl", Label(atom));
  EditAt(60, 40);
  EXPECT_EQ(ObjAtom, Rec(atom).Type);
  EXPECT_EQ("", Label(atom));
  const uint16_t used = TextBuffer.Used;
  EditorAnswerResult = IDCANCEL;
  FDirtySet(0);
  EditAt(80, 80);
  EXPECT_EQ("bleibt", Label(later));
  EXPECT_EQ(used, TextBuffer.Used);
  EXPECT_FLOAT_EQ(80, Rec(later).Text.OriginX);
  // The mode that the edit switched on and off moved nothing: the drawing stays unchanged.
  EXPECT_EQ(0, ToolState.PointMoveMode);
  EXPECT_EQ(0, FDirtySet(0));
}

TEST_F(TextEditTest, AFullTextBufferGivesAnEmptyLabelAndOneMessage) {
  const int text = TextAdd(20, 20, "kurz");
  const int second = TextAdd(60, 20, "auch");
  // Fill the buffer past its limit with one long label.
  std::string fill(TextBufLimit + 10 - TextBuffer.Used - 1, 'x');
  TextAdd(90, 90, fill.c_str());
  EditorAnswer = std::string(200, 'y');
  EditAt(20, 20);
  EXPECT_EQ("", Label(text));
  EditAt(60, 20);
  EXPECT_EQ("", Label(second));
  int shown = 0;
  for (const ShownBox& b : UiFake.Boxes) shown += b.Text == "Kein Platz im Textpuffer!";
  EXPECT_EQ(1, shown);
}

// A scripted session: a molecule dragged onto an atom of another, an atom of a benzene ring
// moved, a frame corner pulled past its opposite corner and a label edited by Shift and a click;
// the canvas is then painted and saved as a picture for a person to look at.
TEST_F(TextEditTest, AScriptedSessionLeavesThePictureOfItsChanges) {
  const int ethyl1 = MolAtom(20, 80), ethyl2 = MolAtom(28, 76, "OH");
  MolBond(ethyl1, ethyl2);
  const std::vector<int> ring = MolRingAtoms(6, 60, 50, 10);
  MolRingBonds(ring, {BondAsymDouble, BondSingle});
  const int frame = Add(ObjFrame, 100, 20);
  RecWrite(frame).Frame.FrameWidth = 30;
  RecWrite(frame).Frame.FrameHeight = 20;
  const int label = TextAdd(110, 80, "Benzol");
  DrawAll();
  ModeOn();
  // The ethanol's carbon onto the ring's atom at angle 180 degrees (50, 50).
  Gesture(20, 80, 50.25f, 50.25f, false);
  EXPECT_FLOAT_EQ(50, X(ethyl1));
  EXPECT_FLOAT_EQ(50, Y(ethyl1));
  // The ring's first atom 5 mm further out.
  Gesture(70, 50, 75, 50, true);
  EXPECT_FLOAT_EQ(75, X(ring[0]));
  // The frame's third corner past the first.
  Gesture(130, 40, 90, 10, true);
  EXPECT_FLOAT_EQ(-10, Rec(frame).Frame.FrameWidth);
  EXPECT_FLOAT_EQ(-10, Rec(frame).Frame.FrameHeight);
  RightAt(150, 95);
  EXPECT_EQ(0, ToolState.PointMoveMode);
  EditorAnswer = "Benzolring";
  EditAt(110, 80);
  EXPECT_EQ("Benzolring", Label(label));
  Feedback->Fill(RealizedColors.BackgroundColor);
  CanvasDrawingPaint(Canvas, Feedback->Dc);
  EXPECT_GT(Feedback->CountNot(RealizedColors.BackgroundColor), 500);
  EXPECT_TRUE(Feedback->SaveBmp(ArtefactPath("canvas_point_move_session.bmp")));
}

TEST(PointMovePrompts, TheModesTextsAreInTheStringTable) {
  char buffer[256];
  EXPECT_STREQ("Verschieben:  LM: Objekt/Molekül/Gruppe auswählen,  RM: Modus beenden", StringLoad(410, buffer));
  EXPECT_STREQ("Verschieben:  LM: Atom/End-/Kontrollpunkt auswählen,  RM: Modus beenden", StringLoad(411, buffer));
  EXPECT_STREQ("Verschieben:  LM: ziehen und an neuer Position loslassen", StringLoad(412, buffer));
  EXPECT_STREQ("Verschieben:  LM: ziehen und an neuer Position loslassen", StringLoad(413, buffer));
  EXPECT_STREQ("Text editieren", StringLoad(1051, buffer));
}

}  // namespace
