// The pointer input: routes by mode flags, the world point through the View, axis locks, drag
// thresholds, capture, swallowed clicks, and deleting and undeleting through the canvas.
#include "canvas/pointer_dispatch.h"
#include "core/app_state.h"
#include "core/messages.h"
#include "canvas/point_move.h"
#include "core/tool_state.h"
#include "model/parameter_sets.h"
#include "render/view.h"
#include "tests/canvas/canvas_fixture.h"

namespace {

// One row of the mode table. The `set` lambda captures nothing, so it converts to a plain function
// pointer, and it writes its flag into a ToolState that the test has just reset. The three routes
// are the expected answers for a move with the left button held, a press without shift, and a
// completion.
struct FlagRow {
  const char* name;
  void (*set)();
  CanvasRoute move, press, completion;
};

// One mode at a time: where each message kind goes.
const FlagRow ModeRows[] = {
    {"magnifier", [] { ToolState.MagnifierMode = 1; }, RouteMagnifier, RouteMagnifier, RouteMagnifier},
    {"zoom box", [] { ToolState.ZoomBoxMode = 1; }, RouteZoomBox, RouteZoomBox, RouteZoomBox},
    {"template chooser", [] { ToolState.TemplateChooserMode = 1; }, RoutePrompt, RouteTemplatePick, RouteTemplateLeave},
    {"template placed", [] { ToolState.TemplatePlaced = 1; }, RoutePrompt, RouteTemplatePlace, RouteTemplateAgain},
    {"rotate z", [] { ToolState.RotateZMode = 1; }, RouteRotate, RouteRotate, RouteRotate},
    {"rotate 3d", [] { ToolState.Rotate3DMode = 1; }, RouteRotate, RouteRotate, RouteRotate},
    {"preview", [] { ToolState.PreviewSwitch = 1; }, RoutePrompt, RoutePreview, RoutePreviewEnd},
    {"bond align", [] { ToolState.BondMode = 1; }, RouteBondAlignPrompt, RouteBondAlign, RouteBondAlign},
    {"bond length", [] { ToolState.BondMode = 2; }, RoutePrompt, RouteBondLength, RouteToolComplete},
    {"plane", [] { ToolState.PlaneMode = 1; }, RoutePlane, RoutePlane, RoutePlaneEnd},
    {"select", [] { ToolState.SelectMode = 301; }, RouteSelect, RouteSelect, RouteSelect},
    {"grid position", [] { ToolState.GridPositionMode = 1; }, RouteGridPosition, RouteGridPosition, RouteToolComplete},
    {"grid orientation", [] { ToolState.GridOrientationMode = 1; }, RouteGridOrientation, RouteGridOrientation,
     RouteGridOrientation},
    {"show parameters", [] { ToolState.ShowParMode = 1; }, RouteShowParPrompt, RouteShowPar, RouteShowParEnd},
    {"point move", [] { ToolState.PointMoveMode = 1; }, RoutePointMove, RoutePointMove, RoutePointMove},
    {"delete", [] { ToolState.DeleteMode = 1; }, RouteDeletePrompt, RouteDelete, RouteUndelete},
    {"construction", [] { ToolState.Constructing = 1; }, RouteRubberBand, RouteToolStart, RouteToolComplete},
    {"move dragging", [] { ToolState.MoveMode = 13; }, RouteTrackMove, RouteTrackMove, RouteTrackMove},
    {"zoom dragging", [] { ToolState.ZoomMode = 15; }, RouteTrackZoom, RouteTrackZoom, RouteTrackZoom},
    {"rotate dragging", [] { ToolState.RotateMode = 5; }, RouteTrackRotate, RouteTrackRotate, RouteTrackRotate},
    {"mirror", [] { ToolState.MirrorMode = 1; }, RoutePrompt, RouteTrackMirror, RouteTrackMirror},
    {"join", [] { ToolState.JoinMode = 2; }, RouteTrackJoin, RouteTrackJoin, RouteTrackJoin},
    {"no mode", [] {}, RoutePrompt, RouteToolStart, RouteToolComplete},
};

// ToolStateInit runs before each row, because a flag left over from the previous row could win the
// routing and hide the mode under test. The last call leaves a clean state for the tests that
// follow.
TEST(PointerRouteTest, EachModeHasOneHandlerPerMessageKind) {
  for (const FlagRow& row : ModeRows) {
    ToolStateInit();
    row.set();
    // The button counts as held here because the transform drags depend on it: with MoveMode 13 a
    // move gives RouteTrackMove when the button is down but RoutePrompt when it is up.
    EXPECT_EQ(row.move, MoveRoute(true)) << row.name;
    EXPECT_EQ(row.press, PressRoute(false)) << row.name;
    EXPECT_EQ(row.completion, CompletionRoute()) << row.name;
  }
  ToolStateInit();
}

// Rows where more than the bare mode flag decides the route. Moves and presses have separate
// priorities: with Constructing and MoveMode 13 both set, the move goes to the rubber band while
// the press goes to the transform. The button matters only to MoveRoute and shift only to
// PressRoute, so each row gives both.
TEST(PointerRouteTest, OrderDecidesBetweenModes) {
  struct Row {
    const char* name;
    void (*set)();
    bool left_down, shift;
    CanvasRoute move, press;
  } rows[] = {
      {"magnifier before select", [] { ToolState.MagnifierMode = ToolState.SelectMode = 1; }, true, false,
       RouteMagnifier, RouteMagnifier},
      {"rubber band before a transform drag", [] { ToolState.Constructing = 1, ToolState.MoveMode = 13; }, true,
       false, RouteRubberBand, RouteTrackMove},
      {"transform drag needs the button", [] { ToolState.MoveMode = 13; }, false, false, RoutePrompt, RouteTrackMove},
      {"move not yet dragging", [] { ToolState.MoveMode = 1; }, true, false, RoutePrompt, RouteTrackMove},
      {"shift edits a point", [] {}, false, true, RoutePrompt, RoutePointEdit},
      {"shift in a rotation rotates", [] { ToolState.Rotate3DMode = 1; }, false, true, RouteRotate, RouteRotate},
      {"point move before shift", [] { ToolState.PointMoveMode = 1; }, false, true, RoutePointMove, RoutePointMove},
  };
  for (const Row& row : rows) {
    ToolStateInit();
    row.set();
    EXPECT_EQ(row.move, MoveRoute(row.left_down)) << row.name;
    EXPECT_EQ(row.press, PressRoute(row.shift)) << row.name;
  }
  ToolStateInit();
}

// In point move mode the release completes the action whenever PointMoveObject is nonzero. The
// rows with 7 picked expect the same answer for Constructing 0 and 1, so that flag must not change
// the result.
TEST(PointerRouteTest, PointMoveGetsTheReleaseWhileSomethingIsPicked) {
  const struct {
    const char* name;
    uint16_t picked, constructing;
    bool completes;
  } rows[] = {
      {"nothing picked", 0, 0, false},
      {"whole objects dragged", 7, 0, true},
      {"a point dragged", 7, 1, true},
  };
  for (const auto& row : rows) {
    ToolStateInit();
    ToolState.PointMoveMode = 1;
    PointMoveObject = row.picked;
    ToolState.Constructing = row.constructing;
    EXPECT_EQ(row.completes, ReleaseCompletes()) << row.name;
  }
  // PointMoveObject is a variable of its own beside ToolState, so it is set back to zero by hand.
  PointMoveObject = 0;
  ToolStateInit();
}

class PointerTest : public CanvasTest {
 protected:
  // Converts world millimetres to device pixels with the current view, so a test can aim at an
  // object by its model coordinates whatever the zoom.
  int Px(float mm) { return ViewDeviceX(&CanvasView, mm); }
  int Py(float mm) { return ViewDeviceY(&CanvasView, mm); }
};

// Sends real window messages instead of calling the route functions, and reads the result from
// RoutesSeen. A message with nothing to do still counts: the release in grid orientation mode must
// record one entry, RouteNone.
TEST_F(PointerTest, EveryMessageTakesExactlyOneRoute) {
  const struct {
    void (*set)();
    UINT message;
    CanvasRoute route;
  } rows[] = {
      {[] { ToolState.SelectMode = 309; }, WM_LBUTTONDOWN, RouteSelect},
      {[] { ToolState.SelectMode = 309; }, WM_LBUTTONUP, RouteSelect},
      {[] { ToolState.PreviewSwitch = 1; }, WM_LBUTTONDOWN, RoutePreview},
      {[] { ToolState.PreviewSwitch = 1; }, WM_RBUTTONDOWN, RoutePreviewEnd},
      {[] { ToolState.MagnifierMode = 2; }, WM_MOUSEMOVE, RouteMagnifier},
      {[] { ToolState.Rotate3DMode = 1; }, WM_RBUTTONUP, RouteRotate},
      {[] { ToolState.GridOrientationMode = 1; }, WM_LBUTTONUP, RouteNone},
      {[] {}, WM_LBUTTONDOWN, RouteToolStart},
  };
  Send(WM_MOUSEMOVE, 200, 200);
  for (const auto& row : rows) {
    ToolStateInit();
    // States that the pointer is inside after each reset, so the press and release rows do not
    // depend on an earlier move.
    ToolState.PointerOutside = 0;
    row.set();
    RoutesSeen.clear();
    Send(row.message, 200, 200);
    // An assertion rather than an expectation, since the next line indexes the first entry and
    // must not run on an empty list.
    ASSERT_EQ(1u, RoutesSeen.size()) << row.message;
    EXPECT_EQ(row.route, RoutesSeen[0].Route) << row.message;
  }
}

TEST_F(PointerTest, PreviewEndsOnRightClickOnly) {
  ToolState.PreviewSwitch = 1;
  Send(WM_LBUTTONDOWN, 100, 100);
  Send(WM_LBUTTONUP, 100, 100);
  EXPECT_EQ(1, ToolState.PreviewSwitch);
  Send(WM_RBUTTONDOWN, 100, 100);
  EXPECT_EQ(0, ToolState.PreviewSwitch);
}

TEST_F(PointerTest, PointerInWorldMillimetresThroughTheView) {
  CanvasView.ViewOriginX = 12.5f;
  CanvasView.ViewOriginY = -4.0f;
  CanvasView.Zoom = 3.0f;
  // The expected values read MmPerPixelX and MmPerPixelY after this call instead of using fixed
  // numbers, so they follow the scale in force at zoom 3. The two origins differ, which would
  // expose swapped axes.
  ViewSetup(nullptr, &CanvasView, ViewRecompute);
  ToolState.WorldPoint[2] = 7.0f;
  Send(WM_MOUSEMOVE, 150, 90);
  EXPECT_NEAR(12.5f + 150 * CanvasView.MmPerPixelX, ToolState.WorldPoint[0], 1e-4);
  EXPECT_NEAR(-4.0f + 90 * CanvasView.MmPerPixelY, ToolState.WorldPoint[1], 1e-4);
  EXPECT_EQ(7.0f, ToolState.WorldPoint[2]);   // a move leaves z alone
  // The last position is kept in device pixels, packed with x in the low word and y in the high
  // word: 90 * 65536 + 150 = 5898390.
  EXPECT_EQ(MAKELONG(150, 90), (LONG)LastPointerPos);
}

TEST_F(PointerTest, AxisLocksKeepOnePixelCoordinate) {
  const struct {
    int key;
    int x, y;   // expected pixel after moving from (100, 100) to (160, 130)
  } rows[] = {{'V', 100, 130}, {'H', 160, 100}, {0, 160, 130}};
  for (const auto& row : rows) {
    // Moves back to the common start with no key held, because the previous row ended at another
    // pixel. A lock holds the coordinate of this earlier position: V keeps x at 100 while y goes
    // on to 130, and H keeps y at 100 while x goes on to 160.
    Send(WM_MOUSEMOVE, 100, 100);
    if (row.key) UiFakeKey(row.key, true);
    Send(WM_MOUSEMOVE, 160, 130);
    if (row.key) UiFakeKey(row.key, false);
    EXPECT_NEAR(ViewWorldX(&CanvasView, (float)row.x), ToolState.WorldPoint[0], 1e-4) << (char)row.key;
    EXPECT_NEAR(ViewWorldY(&CanvasView, (float)row.y), ToolState.WorldPoint[1], 1e-4) << (char)row.key;
  }
}

// The rows bracket each threshold from both sides. Without a select mode, 12 pixels is still a
// click and 13 is a drag; in select mode 309, 20 is still a click and 25 is a drag. The release
// clears Dragged in either case.
TEST_F(PointerTest, DragThresholdByMode) {
  const struct {
    uint16_t select;
    int distance;
    uint16_t dragged;
  } rows[] = {{0, 12, 0}, {0, 13, 1}, {309, 20, 0}, {309, 25, 1}};
  for (const auto& row : rows) {
    ToolStateInit();
    ToolState.SelectMode = row.select;
    Send(WM_MOUSEMOVE, 100, 100);
    Send(WM_LBUTTONDOWN, 100, 100, MK_LBUTTON);
    Send(WM_MOUSEMOVE, 100 + row.distance, 100, MK_LBUTTON);
    EXPECT_EQ(row.dragged, ToolState.Dragged) << row.select << " " << row.distance;
    Send(WM_LBUTTONUP, 100 + row.distance, 100);
    EXPECT_EQ(0, ToolState.Dragged);
  }
}

// The 5 pixels of travel stay below the drag threshold, so the release takes RouteNone and adds no
// object. Construction stays open, and its start point comes from the press at x = 100, not from
// the release at 105.
TEST_F(PointerTest, ClickWithoutMovingOnlySetsTheStartPoint) {
  ToolState.CurrentTool = ObjLine;
  Send(WM_MOUSEMOVE, 100, 100);
  Send(WM_LBUTTONDOWN, 100, 100, MK_LBUTTON);
  Send(WM_LBUTTONUP, 105, 100);
  EXPECT_EQ(1, ToolState.Constructing);
  EXPECT_EQ(0, ObjectBuffer.Count);
  EXPECT_NEAR(ViewWorldX(&CanvasView, 100), ToolState.DragStart[0], 1e-4);
  EXPECT_EQ(RouteNone, RoutesSeen.back().Route);
}

// The two lines take records 1 and 2, so index 3 is where the template's objects would begin. The
// checkpoint starts at 1 so that its change to 3 on placing is visible.
TEST_F(PointerTest, PlacingATemplateMarksTheFirstNewObjectAsTheLastAction) {
  AddLine(10, 10, 20);
  AddLine(40, 40, 20);
  ToolState.TemplatePlaced = 1;
  ToolState.ConstructionIndex = 3;
  ToolState.ConstructionCheckpoint = 1;
  Send(WM_MOUSEMOVE, 300, 200);
  Send(WM_LBUTTONDOWN, 300, 200);
  EXPECT_EQ(RouteTemplatePlace, RoutesSeen.back().Route);
  EXPECT_EQ(3, ToolState.ConstructionCheckpoint);
}

// Delete mode gives the right press a route of its own, so an empty RoutesSeen shows that the
// press was dropped before routing, not even logged as RouteNone. The flag works once: the
// identical second press gets through.
TEST_F(PointerTest, SwallowedClickDoesNothingAndIsUsedUp) {
  ToolState.DeleteMode = 1;
  ToolState.SwallowNextClick = 1;
  RoutesSeen.clear();
  Send(WM_RBUTTONDOWN, 100, 100);
  EXPECT_TRUE(RoutesSeen.empty());
  EXPECT_EQ(0, ToolState.SwallowNextClick);
  Send(WM_RBUTTONDOWN, 100, 100);
  EXPECT_EQ(1u, RoutesSeen.size());
}

// Capture is what lets the window receive moves beyond its edge, such as x = -5, and so notice
// that the pointer has left. It must then let go, or other windows would get no mouse input.
TEST_F(PointerTest, CaptureIsReleasedWhenThePointerLeaves) {
  Send(WM_MOUSEMOVE, 100, 100);
  EXPECT_EQ(Canvas, GetCapture());
  EXPECT_EQ(0, ToolState.PointerOutside);
  Send(WM_MOUSEMOVE, -5, 450);
  EXPECT_NE(Canvas, GetCapture());
  EXPECT_EQ(1, ToolState.PointerOutside);
}

// DeletionGeneration is zero for a live record and nonzero for a deleted one, so undeleting means
// setting it back to zero. With Beep on, the signal count tells real changes from presses without
// effect: one after the delete, two after the undelete, and still two after the second right
// press.
TEST_F(PointerTest, DeleteAndUndeleteThroughTheCanvas) {
  SystemParameters.Beep = 1;
  AddLine(10, 10, 20);
  AddLine(40, 40, 20);
  ToolState.DeleteMode = 1;
  Send(WM_MOUSEMOVE, Px(40), Py(40));
  Send(WM_LBUTTONDOWN, Px(40), Py(40));
  EXPECT_EQ(0, Rec(1).DeletionGeneration);
  EXPECT_NE(0, Rec(2).DeletionGeneration);
  EXPECT_EQ(1u, UiFake.Beeps.size());
  Send(WM_RBUTTONDOWN, Px(40), Py(40));
  EXPECT_EQ(0, Rec(2).DeletionGeneration);
  EXPECT_EQ(2u, UiFake.Beeps.size());
  // Nothing left to bring back: no change, no signal.
  Send(WM_RBUTTONDOWN, Px(40), Py(40));
  EXPECT_TRUE(IsLive(Rec(1)) && IsLive(Rec(2)));
  EXPECT_EQ(2u, UiFake.Beeps.size());
  // A press on empty canvas deletes nothing.
  Send(WM_LBUTTONDOWN, Px(100), Py(80));
  EXPECT_TRUE(IsLive(Rec(1)) && IsLive(Rec(2)));
}

// While AppActive is zero even the move leaves no route. With no mode set, the left press would
// otherwise go to RouteToolStart, so Constructing is checked as well.
TEST_F(PointerTest, InactiveProgramIgnoresPresses) {
  AppActive = 0;
  RoutesSeen.clear();
  Send(WM_MOUSEMOVE, 100, 100);
  Send(WM_LBUTTONDOWN, 100, 100);
  Send(WM_RBUTTONDOWN, 100, 100);
  EXPECT_TRUE(RoutesSeen.empty());
  EXPECT_EQ(0, ToolState.Constructing);
}

}  // namespace
