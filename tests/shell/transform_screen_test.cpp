// The selection transforms on the canvas of a main frame, entered by their commands and driven by
// mouse messages: afterwards the canvas shows, pixel for pixel, what a fresh repaint shows, and the
// tool palette, out of use while the transform was open, takes the tools again.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/gdi_objects.h"
#include "core/own_button_ids.h"
#include "core/tool_state.h"
#include "model/object_buffer.h"
#include "model/record_finite.h"
#include "model/parameter_sets.h"
#include "render/primitives.h"
#include "render/view.h"
#include "shell/gdi_resources.h"
#include "shell/info_line.h"
#include "tests/shell/frame_fixture.h"
#include "tests/shell/pane_pixels.h"
#include "tests/support/dib.h"
#include "tests/support/molecule_builder.h"
#include "tests/support/value_kept.h"

namespace {

class TransformScreen : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    SplashCountdown = 0;
    AppActive = 1;
    ShowWindow(Frame, SW_SHOWNA);
    ASSERT_EQ(1, BuffersLock());
    ObjectBuffer.Count = 0;
    ViewSetup(nullptr, &CanvasView, ViewReset);
    ViewSetup(nullptr, &CanvasView, ViewRecompute);
    Canvas = ShellWindows.Canvas;
    ASSERT_NE(nullptr, Canvas);
    GetClientRect(Canvas, &Client);
    // A coloured background: erasing in the wrong colour or not at all shows.
    ColorParameters.DrawBackground = RGB(40, 90, 150);
    ResourcesUpdate(ResourcesRecreate, ResourceBrushes | ResourcePens);
  }
  void TearDown() override {
    BuffersUnlock();
    FrameTest::TearDown();
  }
  // The program's activation, which SetUp sets, goes back whatever the outcome.
  const ValueKept<uint16_t> active_kept_{AppActive};
  float X(float dx) const { return CanvasView.ViewOriginX + dx; }
  float Y(float dy) const { return CanvasView.ViewOriginY + dy; }
  // A ring with a labelled substituent and a text, selected, and a line across the ring that is
  // not: the steps erase the selection and repair the line.
  void Drawing() {
    std::vector<int> ring = MolRingAtoms(6, X(40), Y(30), 8);
    MolRingBonds(ring, {BondAsymDouble, BondSingle});
    const int n = MolAtom(X(56), Y(30), "N");
    MolBond(ring[0], n);
    const int text = MolRecordAdd(ObjText);
    RecWrite(text).Text.OriginX = X(30), RecWrite(text).Text.OriginY = Y(50);
    RecWrite(text).Text.LabelOffset = TextBuffer.Used;
    TextBufAppend("Chinolin", 0);
    const int line = MolRecordAdd(ObjLine);
    RecWrite(line).Line.OriginX = X(25), RecWrite(line).Line.OriginY = Y(28), RecWrite(line).Line.Length = 30;
    ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
    for (int i = 1; i < line; ++i) RecFlags(i) |= FlagSelected;
  }

 public:   // the mouse steps, for the table of transforms
  POINT Px(float dx, float dy) const { return WorldToDevice(&CanvasView, X(dx), Y(dy)); }
  void Mouse(UINT message, float dx, float dy, WPARAM keys = 0) {
    const POINT p = Px(dx, dy);
    BuffersUnlock();
    SendMessageA(Canvas, message, keys, MAKELPARAM(p.x, p.y));
    BuffersLock();
  }
  void Command(uint16_t id) {
    BuffersUnlock();
    SendMessageA(Frame, WM_COMMAND, id, 0);
    BuffersLock();
  }
  void Click(float dx, float dy) {
    Mouse(WM_MOUSEMOVE, dx, dy);
    Mouse(WM_LBUTTONDOWN, dx, dy, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, dx, dy);
  }
  void Drag(float x0, float y0, float x1, float y1) {
    Mouse(WM_MOUSEMOVE, x0, y0);
    Mouse(WM_LBUTTONDOWN, x0, y0, MK_LBUTTON);
    for (int k = 1; k <= 4; ++k) Mouse(WM_MOUSEMOVE, x0 + (x1 - x0) * k / 4, y0 + (y1 - y0) * k / 4, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, x1, y1);
  }

 protected:
  // The canvas's pixels after every pending paint.
  void Shot(TestDib* dib) {
    BuffersUnlock();
    UpdateWindow(Canvas);
    BuffersLock();
    HDC dc = GetDC(Canvas);
    BitBlt(dib->Dc, 0, 0, Client.right, Client.bottom, dc, 0, 0, SRCCOPY);
    ReleaseDC(Canvas, dc);
  }
  // Pixels that differ between the canvas as the transform left it and a fresh repaint.
  int Ghosts(const char* name) {
    TestDib left(Client.right, Client.bottom), fresh(Client.right, Client.bottom);
    Shot(&left);
    RegionBitsValidTo = 0;
    InvalidateRect(Canvas, nullptr, TRUE);
    Shot(&fresh);
    const int differ = left.Differing(fresh);
    if (differ) left.SaveBmp(ArtefactPath(std::string("transform_ghosts_") + name + ".bmp"));
    return differ;
  }
  // An info line pane's text as the user sees it: its inner area, one pixel in from the frame.
  static std::vector<COLORREF> PaneText(int index) { return PanePixels(InfoPanes[index]); }
  static int Ink(const std::vector<COLORREF>& text) { return (int)std::count(text.begin(), text.end(), RGB(0, 0, 0)); }
  // The info line drawn afresh, its panes empty.
  static void InfoLineRepaint() {
    RedrawWindow(ShellWindows.InfoLine, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
  HWND Canvas = nullptr;
  RECT Client = {};
};

TEST_F(TransformScreen, EveryTransformByMouseLeavesTheCanvasAsAFreshRepaint) {
  struct Case {
    const char* Name;
    uint16_t Command;
    void (*Mouse)(TransformScreen*);
  } cases[] = {
      {"move", CmdMove, [](TransformScreen* t) { t->Drag(40, 30, 60, 40); }},
      {"zoom", CmdZoom, [](TransformScreen* t) { t->Click(40, 30), t->Drag(50, 30, 60, 30); }},
      {"stretch", CmdStretchHorizontal, [](TransformScreen* t) { t->Click(40, 30), t->Drag(50, 30, 44, 30); }},
      {"vertical_stretch", CmdStretchVertical, [](TransformScreen* t) { t->Click(40, 30), t->Drag(40, 40, 40, 48); }},
      {"rotation", CmdRotate, [](TransformScreen* t) { t->Click(40, 30), t->Drag(50, 30, 40, 40); }},
      {"point_mirror", CmdMirror, [](TransformScreen* t) { t->Mouse(WM_RBUTTONDOWN, 40, 30); }},
      {"axis_mirror", CmdMirror, [](TransformScreen* t) { t->Click(60, 10), t->Mouse(WM_RBUTTONDOWN, 60, 60); }},
  };
  // Twice: the first transform of the session, then each after the others.
  for (int round = 0; round < 2; ++round)
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.Name << ", round " << round);
      ObjectBuffer.Count = 0;
      Drawing();
      InvalidateRect(Canvas, nullptr, TRUE);
      ASSERT_EQ(0, Ghosts("before"));
      const float before = Rec(1).Atom.OriginX + Rec(1).Atom.OriginY;
      Command(c.Command);
      EXPECT_FALSE(IsWindowEnabled(ShellWindows.ChemistryPalette)) << "no tool while a transform is open";
      c.Mouse(this);
      EXPECT_EQ(0, ToolState.MoveMode | ToolState.ZoomMode | ToolState.RotateMode | ToolState.MirrorMode);
      EXPECT_TRUE(IsWindowEnabled(ShellWindows.ChemistryPalette)) << "the tools again";
      EXPECT_NE(before, Rec(1).Atom.OriginX + Rec(1).Atom.OriginY) << "the drawing changed";
      EXPECT_EQ(0, Ghosts(c.Name));
    }
}

// The same transforms of a selection that reaches far out: two atoms 10 mm inside the reach of a
// drawing, which a zoom or a stretch by two or by one and a half, a turn of some 50 degrees or a
// mirror at an axis beside them would put past it. Each such step is refused: the one range message, every atom where it was, the mode ended
// by its gesture as always, and the canvas as a fresh repaint shows it.
TEST_F(TransformScreen, ATransformWhoseResultWouldNotBeFiniteIsRefusedWithOneMessage) {
  struct Case {
    const char* Name;
    uint16_t Command;
    void (*Mouse)(TransformScreen*);
  } cases[] = {
      {"zoom", CmdZoom, [](TransformScreen* t) { t->Click(40, 30), t->Drag(50, 30, 60, 30); }},
      {"stretch", CmdStretchHorizontal, [](TransformScreen* t) { t->Click(40, 30), t->Drag(50, 30, 60, 30); }},
      {"vertical_stretch", CmdStretchVertical, [](TransformScreen* t) { t->Click(40, 30), t->Drag(40, 40, 40, 60); }},
      {"rotation", CmdRotate,
       [](TransformScreen* t) {
         t->Click(40, 30);
         t->Mouse(WM_MOUSEMOVE, 50, 30);
         t->Mouse(WM_LBUTTONDOWN, 50, 30, MK_LBUTTON);
         t->Mouse(WM_MOUSEMOVE, 50, 30, MK_LBUTTON);   // (a first move where the press was)
         t->Mouse(WM_MOUSEMOVE, 45, 36, MK_LBUTTON);   // some 50 degrees at once
         t->Mouse(WM_LBUTTONUP, 45, 36);
       }},
      {"axis_mirror", CmdMirror, [](TransformScreen* t) { t->Click(60, 10), t->Mouse(WM_RBUTTONDOWN, 60, 60); }},
  };
  struct Place {
    float X, Y, Z, M[4];
  };
  auto places = [] {
    std::vector<Place> p;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) {
      const ObjectRecord& r = Rec(i);
      if (r.Type == ObjAtom) p.push_back({r.Atom.OriginX, r.Atom.OriginY, r.Atom.Z, {r.Matrix[0], r.Matrix[1], r.Matrix[2], r.Matrix[3]}});
    }
    return p;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ObjectBuffer.Count = 0;
    Drawing();
    const float edge = DrawingReach - 10;
    for (float x : {edge, -edge}) RecFlags(MolAtom(x, edge, "C")) |= FlagSelected;
    ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
    InvalidateRect(Canvas, nullptr, TRUE);
    ASSERT_EQ(0, Ghosts("far_before"));
    const std::vector<Place> before = places();
    UiFake.Boxes.clear();
    Command(c.Command);
    c.Mouse(this);
    EXPECT_EQ(0, ToolState.MoveMode | ToolState.ZoomMode | ToolState.RotateMode | ToolState.MirrorMode);
    ASSERT_EQ(UiFake.Boxes.size(), 1u);
    EXPECT_EQ(UiFake.Boxes[0].Text.rfind("Wert liegt au\xdf" "erhalb zul\xe4ssiger Grenzen: ", 0), 0u)
        << UiFake.Boxes[0].Text;
    const std::vector<Place> after = places();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(0, memcmp(after.data(), before.data(), after.size() * sizeof(Place)));
    EXPECT_EQ(0, Ghosts((std::string("far_") + c.Name).c_str()));
  }
}

// The z rotation by its button in the shortcut bar and the mouse: while the drag turns the ring, the
// value pane of the info line shows the angle, a new text at each turn; the release empties it.
TEST_F(TransformScreen, TheZRotationShowsItsAngleInTheInfoLine) {
  Drawing();
  InvalidateRect(Canvas, nullptr, TRUE);
  ASSERT_NE(nullptr, InfoPanes[InfoPaneValue]);
  InfoLineRepaint();
  const std::vector<COLORREF> empty = PaneText(InfoPaneValue);
  ASSERT_EQ(0, Ink(empty));
  ShortcutClick(ShortcutRotateZ);
  ASSERT_EQ(1, ToolState.RotateZMode);
  Mouse(WM_MOUSEMOVE, 48, 30);
  UiFakeKey(VK_LBUTTON, true);
  Mouse(WM_LBUTTONDOWN, 48, 30, MK_LBUTTON);
  const std::vector<COLORREF> start = PaneText(InfoPaneValue);
  EXPECT_GT(Ink(start), 10) << "0.0 degrees";
  Mouse(WM_MOUSEMOVE, 46, 36, MK_LBUTTON);
  Mouse(WM_MOUSEMOVE, 40, 40, MK_LBUTTON);
  const std::vector<COLORREF> turned = PaneText(InfoPaneValue);
  EXPECT_GT(Ink(turned), 10);
  EXPECT_NE(start, turned) << "the angle turned";
  UiFakeKey(VK_LBUTTON, false);
  Mouse(WM_LBUTTONUP, 40, 40);
  EXPECT_EQ(empty, PaneText(InfoPaneValue));
  ShortcutClick(ShortcutRotateZ);
  EXPECT_EQ(0, ToolState.RotateZMode);
}

// The pointer moved over the canvas: the x and y panes of the info line show where it is, anew at
// each move.
TEST_F(TransformScreen, ThePointerOverTheCanvasShowsItsCoordinatesInTheInfoLine) {
  ASSERT_NE(nullptr, InfoPanes[InfoPaneX]);
  InfoLineRepaint();
  ASSERT_EQ(0, Ink(PaneText(InfoPaneX)) + Ink(PaneText(InfoPaneY)));
  Mouse(WM_MOUSEMOVE, 40, 30);
  const std::vector<COLORREF> x = PaneText(InfoPaneX), y = PaneText(InfoPaneY);
  EXPECT_GT(Ink(x), 10);
  EXPECT_GT(Ink(y), 10);
  Mouse(WM_MOUSEMOVE, 70, 55);
  EXPECT_NE(x, PaneText(InfoPaneX));
  EXPECT_NE(y, PaneText(InfoPaneY));
}
}  // namespace
