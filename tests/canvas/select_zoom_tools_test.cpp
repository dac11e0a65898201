// The select modes and the view tools driven by mouse messages to the canvas window: selected
// flags, marks, the View, and the XOR outlines in the canvas's screen context.
#include <gtest/gtest.h>
#include <cstring>
#include "canvas/activation.h"
#include "canvas/canvas_window.h"
#include "canvas/pointer_dispatch.h"
#include "canvas/screen_regions.h"
#include "canvas/select_zoom_tools.h"
#include "core/messages.h"
#include "core/tool_state.h"
#include "model/parameter_sets.h"
#include "render/view.h"
#include "tests/canvas/canvas_fixture.h"
#include "tests/support/molecule_builder.h"

namespace {

// Drives the select modes and view tools with mouse messages and reads the results back from
// global state: record flags, CanvasView, ToolState and the pixels of the Feedback bitmap. The
// fixture sets the scale to 4 pixels per millimetre on a 600 x 400 window, so positions in
// millimetres become message coordinates by a fixed factor. A test adds records, sets a mode in
// ToolState by hand and then sends a click or a drag, in that order. The hint tests at the end
// reuse the fixture and swap a hook of the info line to record hint ids.
class SelectToolTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    ColorParameters.X_Calibration = ColorParameters.Y_Calibration = 4.0f;   // pixel = 4 x mm
    ViewSetup(nullptr, &CanvasView, ViewReset);
    ViewSetup(nullptr, &CanvasView, ViewRecompute);
    RegionBitsValidTo = 0;
  }
  // Adding a half before the cut rounds to the nearest pixel for positions of zero or more: 70.4
  // mm gives 281.6 and so pixel 282.
  static int P(float mm) { return (int)(mm * 4 + 0.5f); }
  // The record under construction lies after the drawing, as the canvas keeps it.
  void Ready() { ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1); }
  // Moves to the point first, then presses with the button flag and releases without it, as
  // Windows reports a click. Ready runs first because records added since the last click have
  // moved the end of the drawing.
  void Click(float x, float y, bool left = true) {
    Ready();
    Send(WM_MOUSEMOVE, P(x), P(y));
    if (left) {
      Send(WM_LBUTTONDOWN, P(x), P(y), MK_LBUTTON);
      Send(WM_LBUTTONUP, P(x), P(y));
    } else {
      Send(WM_RBUTTONDOWN, P(x), P(y), MK_RBUTTON);
      Send(WM_RBUTTONUP, P(x), P(y));
    }
  }
  // A left drag in pixels, released at the end point.
  void DragPx(int x0, int y0, int x1, int y1) {
    Ready();
    Send(WM_MOUSEMOVE, x0, y0);
    Send(WM_LBUTTONDOWN, x0, y0, MK_LBUTTON);
    Send(WM_MOUSEMOVE, (x0 + x1) / 2, (y0 + y1) / 2, MK_LBUTTON);
    Send(WM_MOUSEMOVE, x1, y1, MK_LBUTTON);
    Send(WM_LBUTTONUP, x1, y1);
  }
  static bool Selected(int i) { return (Rec(i).ObjectFlags & FlagSelected) != 0; }
  static int SelectedCount() {
    int n = 0;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) n += Selected(i);
    return n;
  }
  // Builds a row of n atoms 10 mm apart and returns the indexes in the order they were added: the
  // first atom, then an atom and its bond for each step. Four atoms give seven indexes.
  std::vector<int> Chain(float x, float y, int n) {
    std::vector<int> all;
    int prev = MolAtom(x, y);
    all.push_back(prev);
    for (int k = 1; k < n; ++k) {
      int a = MolAtom(x + 10.0f * k, y);
      all.push_back(a);
      all.push_back(MolBond(prev, a));
      prev = a;
    }
    return all;
  }
};

TEST_F(SelectToolTest, ObjectKindSelectsTheFirstObjectTheClickChanges) {
  ToolState.SelectMode = 301;
  // Both lines lie in the same place, so the choice between them rests on their order and their
  // flags.
  const int first = AddLine(10, 10, 20), second = AddLine(10, 10, 20);
  Click(20, 10);
  EXPECT_TRUE(Selected(first));
  EXPECT_FALSE(Selected(second));
  Click(20, 10);
  EXPECT_TRUE(Selected(second)) << "the first is selected already";
  Click(20, 10, false);
  EXPECT_FALSE(Selected(first));
  EXPECT_TRUE(Selected(second));
  EXPECT_EQ(301, ToolState.SelectMode) << "the mode stays on";
}

TEST_F(SelectToolTest, MoleculeKindSelectsOneOfTwoMolecules) {
  ToolState.SelectMode = 303;
  auto a = Chain(10, 20, 4), b = Chain(10, 40, 3);
  // The mark is on the molecule that is not clicked. If the search for connected records relied on
  // old marks, the second chain could be selected as well.
  RecFlags(b[0]) |= FlagActive;   // a mark left by someone else
  Click(25, 20);                         // on a bond of the first molecule
  for (int i : a) EXPECT_TRUE(Selected(i)) << i;
  for (int i : b) EXPECT_FALSE(Selected(i)) << i;
  for (int i = 1; i <= ObjectBuffer.Count; ++i) EXPECT_EQ(0, Rec(i).ObjectFlags & FlagActive) << i;
  Click(10, 20, false);
  EXPECT_EQ(0, SelectedCount());
  RecFlags(b[0]) |= FlagActive;
  Click(100, 90);   // empty space
  EXPECT_EQ(0, Rec(b[0]).ObjectFlags & FlagActive) << "a click on nothing still clears the marks";
}

// The records agree with the clicked atom in different ways: twin in everything compared, text in
// colour, width, size and letter but not in type or group, and ungrouped in neither colour nor
// width. Each select mode must pick out its own share of them.
TEST_F(SelectToolTest, CriterionKindsSelectWhatTheClickedObjectShares) {
  struct Case {
    uint16_t kind;
    const char* what;
  } cases[] = {{302, "group"}, {304, "colour"}, {305, "width"}, {306, "font size"}, {307, "atom symbol"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    ToolState.SelectMode = c.kind;
    // For the group kind a line in no group lies first under the pointer and is passed over.
    const int ungrouped = c.kind == 302 ? AddLine(10, 10, 20) : AddLine(100, 90, 5);
    const int clicked = MolAtom(20, 10, "N");
    const int twin = MolAtom(80, 80, "N");
    const int text = MolRecordAdd(ObjText);
    RecWrite(text).Text.OriginX = RecWrite(text).Text.OriginY = 60;
    // The label begins where the text buffer ends now, so the offset is read before TextBufAppend
    // moves Used on.
    RecWrite(text).Text.LabelOffset = TextBuffer.Used;
    TextBufAppend("N", 0);
    // The copied matrix gives the text the atom's font size, which the font size row depends on.
    std::memcpy(RecWrite(text).Matrix, RecWrite(clicked).Matrix, sizeof RecWrite(text).Matrix);
    for (int i : {ungrouped, clicked, twin, text}) RecWrite(i).Color = 3, RecWrite(i).WidthWord = 50;
    RecWrite(clicked).Group = RecWrite(twin).Group = 5;
    RecWrite(ungrouped).Color = 9;
    RecWrite(ungrouped).WidthWord = 70;
    Click(20, 10);
    EXPECT_TRUE(Selected(clicked));
    EXPECT_TRUE(Selected(twin));
    EXPECT_EQ(c.kind == 304 || c.kind == 305 || c.kind == 306, Selected(text))
        << "the text shares colour, width and size, not the atom's group or symbol";
    EXPECT_FALSE(Selected(ungrouped));
    Click(20, 10, false);
    EXPECT_FALSE(Selected(clicked));
    EXPECT_FALSE(Selected(twin));
  }
}

TEST_F(SelectToolTest, BoxesSelectAFramedArrowDraggedEitherWay) {
  // The frame covers 40 to 70 mm by 30 to 50 mm and the arrow starts inside it, so a box from 35,
  // 25 to 75, 55 goes round both.
  const int frame = Add(ObjFrame, 40, 30);
  RecWrite(frame).Frame.FrameWidth = 30;
  RecWrite(frame).Frame.FrameHeight = 20;
  const int arrow = Add(ObjArrow, 45, 40);
  RecWrite(arrow).Arrow.Length = 20;
  RecWrite(arrow).Arrow.HeadLength = 3;
  RecWrite(arrow).Arrow.HeadWidth = 2;
  const int outside = AddLine(100, 80, 10);
  ToolState.SelectMode = 309;
  DragPx(P(75), P(55), P(35), P(25));   // bottom right to top left
  EXPECT_TRUE(Selected(frame));
  EXPECT_TRUE(Selected(arrow));
  EXPECT_FALSE(Selected(outside));
  EXPECT_EQ(309, ToolState.SelectMode);
  EXPECT_EQ(0, ToolState.SelectBoxStarted);
  ToolState.SelectMode = 324;
  DragPx(P(35), P(25), P(75), P(55));   // and back the other way: deselect
  EXPECT_EQ(0, SelectedCount());
  ToolState.SelectMode = 309;
  DragPx(P(35), P(25), P(75), P(55));
  EXPECT_EQ(2, SelectedCount());
}

// The pointer's last move before the release may fall into the autoscroll margin, where the
// canvas takes it for the autoscroll and the box does not follow; the release point still ends
// the box. The window is 150 x 100 mm, the margin 10 mm.
TEST_F(SelectToolTest, BoxTakesAllItEnclosesFromEveryCornerToEveryEnd) {
  ToolState.SelectMode = 309;
  std::vector<int> inside;
  // The boxes start from pixel 40, 40 and the nearest end is 550, 355. The outermost atoms lie at
  // pixel 480 across and 340 down, so each end in the table encloses all nine records.
  const float ethanes[3][2] = {{20, 85}, {60, 50}, {110, 20}};   // left atoms of three ethanes
  for (const auto& at : ethanes) {
    const int a = MolAtom(at[0], at[1]), b = MolAtom(at[0] + 10, at[1]);
    inside.insert(inside.end(), {a, b, MolBond(a, b)});
  }
  const int outside = AddLine(2, 50, 5);
  const int x0 = P(10), y0 = P(10);
  const struct {
    const char* Where;
    // The margin of 10 mm is 40 pixels, so it begins near pixel 560 across and 360 down; 599 and
    // 399 are the last positions inside the window.
    int X, Y;
  } ends[] = {
      {"inside", 550, 355},          {"bottom margin", 550, 385}, {"last row", 550, 399},
      {"right margin", 580, 355},    {"last column", 599, 355},   {"last pixel", 599, 399},
  };
  for (const auto& end : ends)
    for (int corner = 0; corner < 4; ++corner) {
      SCOPED_TRACE(testing::Message() << end.Where << ", from corner " << corner);
      for (int i = 1; i <= ObjectBuffer.Count; ++i) RecFlags(i) &= (uint16_t)~FlagSelected;
      // A pass that ended in the margin can leave the autoscroll running, and a scroll would shift
      // the view under the next box.
      KillTimer(Canvas, AutoscrollTimerId);
      AutoscrollTimer = 0;
      // Bit 0 puts the start on the right and bit 1 puts it at the bottom, so corner 3 drags from
      // the end position back to 40, 40.
      const bool right = corner & 1, low = corner & 2;
      const int sx = right ? end.X : x0, sy = low ? end.Y : y0;
      DragPx(sx, sy, right ? x0 : end.X, low ? y0 : end.Y);
      for (int i : inside) EXPECT_TRUE(Selected(i)) << "record " << i;
      EXPECT_FALSE(Selected(outside));
      EXPECT_EQ(309, ToolState.SelectMode);
    }
}

TEST_F(SelectToolTest, BoxOutlinesComeOffTheScreenAndABoxEndedOutsideEndsTheMode) {
  ToolState.SelectMode = 309;
  AddLine(100, 80, 10);   // away from the box
  Send(WM_MOUSEMOVE, 100, 100);
  Send(WM_LBUTTONDOWN, 100, 100, MK_LBUTTON);
  Send(WM_MOUSEMOVE, 200, 160, MK_LBUTTON);
  EXPECT_GT(Feedback->CountNot(RGB(255, 255, 255)), 0) << "the dotted outline";
  EXPECT_EQ(1, ToolState.SelectBoxDrawn);
  Send(WM_LBUTTONUP, 700, 500);   // let go of beyond the window
  EXPECT_EQ(0, Feedback->CountNot(RGB(255, 255, 255))) << "drawn twice in XOR: gone";
  EXPECT_EQ(0, ToolState.SelectMode);
  EXPECT_EQ(0, SelectedCount());
  // A box that ends inside: its outline goes too.
  ToolState.SelectMode = 324;
  DragPx(100, 100, 200, 160);
  EXPECT_EQ(0, Feedback->CountNot(RGB(255, 255, 255)));
  EXPECT_EQ(324, ToolState.SelectMode);
  // A right click before any box ends the mode.
  Send(WM_RBUTTONDOWN, 100, 100);
  EXPECT_EQ(0, ToolState.SelectMode);
}

TEST_F(SelectToolTest, MagnifierZoomsOncePerActivation) {
  struct Case {
    uint16_t mode;
    bool left;
    float factor;
  } cases[] = {{1, true, 1 / 3.0f}, {1, false, 3.0f}, {2, true, 3.0f}, {2, false, 1 / 3.0f}};
  for (const Case& c : cases) {
    ViewSetup(nullptr, &CanvasView, ViewReset);
    ViewSetup(nullptr, &CanvasView, ViewRecompute);
    // Set to 1 so that the 0 expected below proves the zoom has reset it.
    RegionBitsValidTo = 1;
    ToolState.MagnifierMode = c.mode;
    Click(75, 50, c.left);
    EXPECT_FLOAT_EQ(c.factor, CanvasView.Zoom) << c.mode << c.left;
    EXPECT_NEAR(75, CanvasView.CentreX, 0.01f);
    EXPECT_EQ(0, ToolState.MagnifierMode);
    EXPECT_EQ(0, RegionBitsValidTo);
  }
  // Three times 100 would be 300, above the limit: the press reports this in a message box, keeps
  // the zoom and still ends the mode.
  CanvasView.Zoom = 100;
  ViewSetup(nullptr, &CanvasView, ViewRecompute);
  ToolState.MagnifierMode = 2;
  Send(WM_MOUSEMOVE, 300, 200);
  Send(WM_LBUTTONDOWN, 300, 200, MK_LBUTTON);
  EXPECT_FLOAT_EQ(100, CanvasView.Zoom) << "beyond 200 is refused";
  ASSERT_FALSE(UiFake.Boxes.empty());
  EXPECT_NE(std::string::npos, UiFake.Boxes.back().Text.find("Vergr"));
  EXPECT_EQ(0, ToolState.MagnifierMode);
}

TEST_F(SelectToolTest, ZoomBoxFillsTheViewAndKeepsTheOneItReplaced) {
  auto ring = MolRingAtoms(6, 50, 37, 6);
  MolRingBonds(ring, {BondSingle, BondDouble});
  const int arrow = Add(ObjArrow, 30, 45);
  RecWrite(arrow).Arrow.Length = 12;
  RecWrite(arrow).Arrow.HeadLength = 2;
  RecWrite(arrow).Arrow.HeadWidth = 1.5f;
  const View before = CanvasView;
  ToolState.ZoomBoxMode = 1;
  // Both modes are on at once. The zoom box takes the drag, and the select mode neither starts a
  // box nor ends.
  ToolState.SelectMode = 309;
  // The box is 50 x 25 mm in a view of 150 x 100 mm, so the width decides: 150 / 50 = 3 is less
  // than 100 / 25 = 4. The limits below leave some room, since a visible width under 60 mm means a
  // zoom above 2.5.
  DragPx(P(25), P(25), P(75), P(50));
  EXPECT_EQ(0, ToolState.ZoomBoxMode);
  EXPECT_FLOAT_EQ(before.Zoom, PreviousView.Zoom);
  EXPECT_FLOAT_EQ(before.ViewOriginX, PreviousView.ViewOriginX);
  EXPECT_GT(CanvasView.Zoom, 2.5f);
  EXPECT_LE(CanvasView.ViewOriginX, 25);
  EXPECT_GE(CanvasView.FarX, 75);
  EXPECT_LE(CanvasView.ViewOriginY, 25);
  EXPECT_GE(CanvasView.FarY, 50);
  EXPECT_LT(CanvasView.FarX - CanvasView.ViewOriginX, 60) << "the box fills the view";
  EXPECT_EQ(0, RegionBitsValidTo);
  EXPECT_EQ(309, ToolState.SelectMode) << "a select mode stays on";
  EXPECT_EQ(0, ToolState.SelectBoxStarted);
  TestDib shot(600, 400);
  CanvasDrawingPaint(Canvas, shot.Dc);
  EXPECT_GT(shot.CountNot(RGB(255, 255, 255)), 500);
  shot.SaveBmp(ArtefactPath("zoom_box_fills_the_view.bmp"));
  // A box of no size leaves the view but ends the mode.
  const View zoomed = CanvasView;
  ToolState.ZoomBoxMode = 1;
  Send(WM_MOUSEMOVE, 300, 200);
  Send(WM_LBUTTONDOWN, 300, 200, MK_LBUTTON);
  // Releasing on the pixel of the press gives a width and height of 0, from which no zoom can be
  // computed.
  Send(WM_LBUTTONUP, 300, 200);
  EXPECT_EQ(0, ToolState.ZoomBoxMode);
  EXPECT_FLOAT_EQ(zoomed.Zoom, CanvasView.Zoom);
  EXPECT_FLOAT_EQ(zoomed.ViewOriginX, CanvasView.ViewOriginX);
}

TEST_F(SelectToolTest, ZoomBoxLetGoOfInTheAutoscrollMarginEndsThere) {
  MolAtom(20, 20);
  MolAtom(135, 95);
  ToolState.ZoomBoxMode = 1;
  // The last move falls into the margin at the bottom, which the canvas takes for the autoscroll.
  DragPx(P(10), P(10), 560, 390);
  KillTimer(Canvas, AutoscrollTimerId);
  AutoscrollTimer = 0;
  EXPECT_EQ(0, ToolState.ZoomBoxMode);
  // The release at pixel 560, 390 is 140, 97.5 mm. Had the box stopped at the halfway move, it
  // would have ended at 75, 53.75 mm and the view would fall well short of these limits.
  EXPECT_GE(CanvasView.FarX, 139.0f);
  EXPECT_GE(CanvasView.FarY, 97.0f);
}

}  // namespace

namespace {

// At namespace scope because the hook that fills it is a lambda without captures and cannot reach
// a fixture member.
std::vector<int32_t> HintsShown;

class ToolHintsTest : public SelectToolTest {
 protected:
  void SetUp() override {
    SelectToolTest::SetUp();
    saved = InfoLineLinks;
    InfoLineLinks.Message = [](int32_t id) { HintsShown.push_back(id); };
    HintsShown.clear();
  }
  void TearDown() override {
    InfoLineLinks = saved;
    SelectToolTest::TearDown();
  }
  int32_t LastHint() { return HintsShown.empty() ? 0 : HintsShown.back(); }
  InfoLineHooks saved;
};

TEST_F(ToolHintsTest, EachModeShowsItsHintFromTheStringTable) {
  struct Case {
    uint16_t select, magnifier, zoom_box;
    int32_t before, during;
  } cases[] = {
      {301, 0, 0, 405, 405}, {302, 0, 0, 406, 406}, {303, 0, 0, 408, 408}, {304, 0, 0, 407, 407},
      {307, 0, 0, 407, 407}, {309, 0, 0, 400, 401}, {324, 0, 0, 402, 403}, {0, 1, 0, 200, 200},
      {0, 2, 0, 201, 201},   {0, 0, 1, 202, 203},
  };
  for (const Case& c : cases) {
    // Ends the previous row's mode, but also puts ConstructionIndex back to 1, so the next line
    // sets it to the end of the drawing again.
    ToolStateInit();
    ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
    ToolState.SelectMode = c.select;
    ToolState.MagnifierMode = c.magnifier;
    ToolState.ZoomBoxMode = c.zoom_box;
    Send(WM_MOUSEMOVE, 100, 100);
    EXPECT_EQ(c.before, LastHint()) << c.select << c.magnifier << c.zoom_box;
    // Equal ids belong to the modes that act on a single click. The box modes show a second hint
    // once the first corner is set, such as 400 and then 401.
    if (c.before == c.during) continue;
    Send(WM_LBUTTONDOWN, 100, 100, MK_LBUTTON);
    Send(WM_MOUSEMOVE, 150, 150, MK_LBUTTON);
    EXPECT_EQ(c.during, LastHint());
    Send(WM_LBUTTONUP, 150, 150);
  }
  // The texts, with their help context prefix.
  struct Text {
    UINT id;
    // The first text is split after its last hex escape, because the escape would otherwise take
    // the e that follows as one more digit.
    const char* text;
  } texts[] = {{200, "*0092LM: Bild verkleinern,  RM: vergr\xF6\xDF" "ern"},
               {203, "*0092Sichtbaren Ausschnitt w\xE4hlen:  LM: ziehen und loslassen"},
               {400, "*0044Selektieren:  LM: Eckpunkt der Selektionsbox setzen"},
               {407, "*0049LM: Objekte mit entprechenden Grafikparameter selektieren,  RM: Deselektieren"},
               {408, "*0048LM: Molek\xFCl selektieren,  RM: Molek\xFCl deselektieren"}};
  for (const Text& t : texts) {
    char buffer[256] = {};
    LoadStringA(GetModuleHandleA(nullptr), t.id, buffer, sizeof buffer);
    EXPECT_STREQ(t.text, buffer) << t.id;
  }
  for (UINT id : {201u, 202u, 401u, 402u, 403u, 405u, 406u}) {
    char buffer[256] = {};
    // LoadStringA returns the number of characters copied and 0 for a missing id, so this shows
    // that the remaining hints exist with some length.
    EXPECT_GT(LoadStringA(GetModuleHandleA(nullptr), id, buffer, sizeof buffer), 20) << id;
  }
}

}  // namespace
