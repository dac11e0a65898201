// The tool state's start values, the mode predicates and EndPendingModes by mask and state.
#include <cstring>
#include "canvas/activation.h"
#include "core/messages.h"
#include "canvas/end_modes.h"
#include "core/tool_state.h"
#include "model/object_buffer.h"
#include "tests/canvas/canvas_fixture.h"

namespace {

// Checks the shared ToolState record from three sides: the values ToolStateInit gives it, the
// predicates that read it, and EndPendingModes, which closes modes by a bit mask. The table tests
// initialise the record, set modes, call and compare for each row, so one row can't affect the
// next. The later tests also need the canvas, because ending a mode may draw in the screen context
// and an abandoned construction may remove records from the object buffer.
TEST(ToolStateTest, StartValues) {
  // Neither is a start value, so the expectations can't hold merely because the record was
  // untouched.
  ToolState.CurrentTool = 5;
  ToolState.JoinMode = 3;
  ToolStateInit();
  const ToolStateRecord& t = ToolState;
  EXPECT_EQ(11, t.CurrentTool);
  EXPECT_EQ(-1, t.RingButton);
  EXPECT_EQ(1, t.ConstructionIndex);
  EXPECT_EQ(1, t.ConstructionStep);
  EXPECT_EQ(1, t.PointerOutside);
  EXPECT_FLOAT_EQ(12.0f, t.DragThreshold);
  EXPECT_EQ(0, t.CurrentAtomText[0]);
  EXPECT_EQ(0, t.JoinMode);
  EXPECT_FALSE(IsEditModeActive() || IsTransformModeActive() || IsViewModeActive());
}

TEST(ToolStateTest, ModePredicates) {
  struct Row {
    const char* name;
    void (*set)();
    // Plane, join and select belong to none of the three groups, so code that must know about them
    // has to read their own fields.
    bool edit, transform, view;
  } rows[] = {
      {"point move", [] { ToolState.PointMoveMode = 1; }, true, false, false},
      {"rotate z", [] { ToolState.RotateZMode = 1; }, true, false, false},
      {"rotate 3d", [] { ToolState.Rotate3DMode = 2; }, true, false, false},
      {"bond length", [] { ToolState.BondMode = 2; }, true, false, false},
      {"plane", [] { ToolState.PlaneMode = 1; }, false, false, false},
      {"join", [] { ToolState.JoinMode = 2; }, false, false, false},
      {"move", [] { ToolState.MoveMode = 13; }, false, true, false},
      {"zoom", [] { ToolState.ZoomMode = 21; }, false, true, false},
      {"rotate", [] { ToolState.RotateMode = 11; }, false, true, false},
      {"mirror", [] { ToolState.MirrorMode = 3; }, false, true, false},
      {"grid position", [] { ToolState.GridPositionMode = 1; }, false, false, true},
      {"grid orientation", [] { ToolState.GridOrientationMode = 1; }, false, false, true},
      {"magnifier", [] { ToolState.MagnifierMode = 2; }, false, false, true},
      {"zoom box", [] { ToolState.ZoomBoxMode = 1; }, false, false, true},
      {"select", [] { ToolState.SelectMode = 309; }, false, false, false},
  };
  for (const Row& row : rows) {
    ToolStateInit();
    row.set();
    EXPECT_EQ(row.edit, IsEditModeActive()) << row.name;
    EXPECT_EQ(row.transform, IsTransformModeActive()) << row.name;
    EXPECT_EQ(row.view, IsViewModeActive()) << row.name;
  }
  // ToolState is global and this test has no fixture to reset it, so the last row's mode is ended
  // here.
  ToolStateInit();
}

class PendingModesTest : public CanvasTest {};

// Every mode with its sub-states, and the construction open with its rubber band on the screen.
void AllPending() {
  // The values set here are all above zero, so a sum of 0 in the tables below means that each
  // added field was cleared. GridOrientationStarted matters too: without a first point PendingAll
  // leaves the orientation mode on.
  ToolStateRecord& t = ToolState;
  t.SelectMode = 309;
  t.SelectBoxStarted = t.SelectBoxDrawn = 1;
  t.MagnifierMode = 2;
  t.ZoomBoxMode = t.ZoomBoxStarted = t.ZoomBoxDrawn = 1;
  t.GridPositionMode = 1;
  t.GridOrientationMode = 1;
  t.GridOrientationStarted = 1;
  t.BondMode = 1;
  t.Rotate3DMode = t.RotateZMode = 1;
  t.PlaneMode = 2;
  t.MoveMode = 13;
  t.ZoomMode = 1;
  t.RotateMode = 11;
  t.MirrorMode = 2;
  t.JoinMode = 3;
  t.SelectionDrawnSolid = 1;
  t.ShowParMode = 1;
  t.Constructing = t.RubberDrawn = 1;
  t.ConstructionStep = 3;
}

// Each row closes one group and also reads a mode or flag outside it that must survive, which
// catches a bit that reaches too far. JoinMode is ended by two different bits, PendingEditModes
// and PendingTransforms.
TEST_F(PendingModesTest, EachBitClosesItsModesOnly) {
  struct Row {
    uint32_t mask;
    void (*expect)(const ToolStateRecord& t);
  } rows[] = {
      {PendingSelect, [](const ToolStateRecord& t) {
         EXPECT_EQ(0, t.SelectMode + t.SelectBoxStarted + t.SelectBoxDrawn);
         EXPECT_EQ(2, t.MagnifierMode);
       }},
      {PendingViewTools, [](const ToolStateRecord& t) {
         EXPECT_EQ(0, t.MagnifierMode + t.ZoomBoxMode + t.ZoomBoxStarted + t.ZoomBoxDrawn);
         EXPECT_EQ(309, t.SelectMode);
       }},
      {PendingGridTools, [](const ToolStateRecord& t) {
         EXPECT_EQ(0, t.GridPositionMode + t.GridOrientationMode + t.GridOrientationStarted);
         EXPECT_EQ(1, t.BondMode);
       }},
      {PendingEditModes, [](const ToolStateRecord& t) {
         EXPECT_EQ(0, t.BondMode + t.Rotate3DMode + t.RotateZMode + t.PlaneMode);
         EXPECT_EQ(0, t.JoinMode);
         EXPECT_EQ(13, t.MoveMode);
       }},
      {PendingTransforms, [](const ToolStateRecord& t) {
         EXPECT_EQ(0, t.MoveMode + t.ZoomMode + t.RotateMode + t.MirrorMode + t.SelectionDrawnSolid);
         EXPECT_EQ(0, t.JoinMode);   // a transform ends the join mode too
         EXPECT_EQ(2, t.PlaneMode);
       }},
      {PendingParamDisplay, [](const ToolStateRecord& t) {
         EXPECT_EQ(0, t.ShowParMode);
         EXPECT_EQ(1, t.Constructing);
       }},
      {PendingRubberBand, [](const ToolStateRecord& t) {
         EXPECT_EQ(0, t.RubberDrawn);
         EXPECT_EQ(1, t.Constructing);
       }},
      {PendingConstruction, [](const ToolStateRecord& t) {
         EXPECT_EQ(0, t.Constructing);
         // The step goes back from 3 to 1 so that the next construction begins at its start; the
         // rubber band has its own bit and stays.
         EXPECT_EQ(1, t.ConstructionStep);
         EXPECT_EQ(1, t.RubberDrawn);
       }},
  };
  AddLine(10, 10, 20);
  for (const Row& row : rows) {
    ToolStateInit();
    // Record 1 is the line added above, so the record under construction is number 2;
    // ToolStateInit has just put the index back to 1.
    ToolState.ConstructionIndex = 2;
    AllPending();
    EndPendingModes(row.mask);
    SCOPED_TRACE(row.mask);
    row.expect(ToolState);
  }
}

TEST_F(PendingModesTest, MaskZeroChangesNothing) {
  AllPending();
  ToolStateRecord before = ToolState;
  EndPendingModes(0);
  // Comparing the whole record covers the fields that the tables above don't name.
  EXPECT_EQ(0, memcmp(&before, &ToolState, sizeof before));
}

// Holds cases where the outcome depends on more than the mask. SelectionDrawnSolid, for example,
// is cleared along with a running transform in the test above, but the last row shows that it is
// kept when no transform is on.
TEST_F(PendingModesTest, EverythingEndsButWhatBelongsToOthers) {
  struct Row {
    const char* name;
    void (*set)();
    uint32_t mask;
    void (*expect)(const ToolStateRecord& t);
  } rows[] = {
      {"orientation without first point survives",
       [] { ToolState.GridOrientationMode = 1; }, PendingAll,
       [](const ToolStateRecord& t) { EXPECT_EQ(1, t.GridOrientationMode); }},
      {"bond length ends", [] { ToolState.BondMode = 2; }, PendingAll,
       [](const ToolStateRecord& t) { EXPECT_EQ(0, t.BondMode); }},
      {"template modes survive", [] { ToolState.TemplateChooserMode = ToolState.TemplatePlaced = 1; }, PendingAll,
       [](const ToolStateRecord& t) { EXPECT_EQ(2, t.TemplateChooserMode + t.TemplatePlaced); }},
      {"point move keeps its construction", [] {
         // The construction belongs to the point move, so PendingConstructions alone leaves all
         // three at 1, which gives the sum of 3. The next row adds PendingEditModes: the point
         // move ends first and its construction can then end as well.
         ToolState.PointMoveMode = 1;
         ToolState.Constructing = ToolState.RubberDrawn = 1;
       }, PendingConstructions,
       [](const ToolStateRecord& t) { EXPECT_EQ(3, t.PointMoveMode + t.Constructing + t.RubberDrawn); }},
      {"point move ended first, then its construction", [] {
         ToolState.PointMoveMode = 2;
         ToolState.Constructing = ToolState.RubberDrawn = 1;
       }, PendingConstructions | PendingEditModes,
       [](const ToolStateRecord& t) { EXPECT_EQ(0, t.PointMoveMode + t.Constructing + t.RubberDrawn); }},
      {"everything", AllPending, PendingAll, [](const ToolStateRecord& t) {
         EXPECT_FALSE(IsEditModeActive() || IsTransformModeActive() || IsViewModeActive());
         EXPECT_EQ(0, t.SelectMode + t.ShowParMode + t.PlaneMode + t.JoinMode + t.Constructing + t.RubberDrawn);
       }},
      {"no transform: solid flag kept", [] { ToolState.SelectionDrawnSolid = 1; }, PendingTransforms,
       [](const ToolStateRecord& t) { EXPECT_EQ(1, t.SelectionDrawnSolid); }},
  };
  AddLine(10, 10, 20);
  for (const Row& row : rows) {
    ToolStateInit();
    ToolState.ConstructionIndex = 2;
    row.set();
    EndPendingModes(row.mask);
    SCOPED_TRACE(row.name);
    row.expect(ToolState);
  }
}

TEST_F(PendingModesTest, RubberBandAndSelectionBoxAreTakenOffTheScreen) {
  int line = AddLine(10, 10, 30);
  ToolState.ConstructionIndex = (uint16_t)line;   // a record on the screen in XOR
  ToolState.RubberDrawn = 1;
  ToolState.SelectMode = 309;
  ToolState.SelectBoxDrawn = 1;
  HitRect[0] = HitRect[1] = 5;
  HitRect[2] = HitRect[3] = 50;
  Feedback->Fill(RGB(255, 255, 255));
  // What is on the screen: the box and the rubber band, drawn by XOR once.
  EndPendingModes(PendingRubberBand | PendingSelect);
  const int drawn = Feedback->CountNot(RGB(255, 255, 255));
  EXPECT_GT(drawn, 0);
  // The white screen held neither shape, so the first call, drawing in XOR, left both behind and
  // cleared their flags. With the flags set again, the second call draws the same shapes over them
  // and the screen returns to white.
  ToolState.RubberDrawn = ToolState.SelectBoxDrawn = 1;
  ToolState.SelectMode = 309;
  EndPendingModes(PendingRubberBand | PendingSelect);
  EXPECT_EQ(0, Feedback->CountNot(RGB(255, 255, 255)));
}

TEST_F(PendingModesTest, AbandonedConstructionLeavesNoLoneStartAtom) {
  Add(ObjLine, 0, 0);
  int lone = Add(ObjAtom, 20, 20);
  RecWrite(lone).Text.LabelOffset = (uint16_t)TextBuffer.Used;
  TextBufAppend("", 0);
  int labelled = Add(ObjAtom, 30, 30);
  RecWrite(labelled).Text.LabelOffset = (uint16_t)TextBuffer.Used;
  TextBufAppend("O", 0);
  ToolState.Constructing = 1;
  EndPendingModes(PendingConstruction);
  // The lone atom is removed and the labelled one moves from index 3 to 2, with the construction
  // index following at Count + 1. Indexes taken before the call are stale: lone now finds the
  // labelled atom.
  ASSERT_EQ(2, ObjectBuffer.Count);
  EXPECT_EQ(ObjLine, Rec(1).Type);
  EXPECT_EQ(ObjAtom, Rec(2).Type);
  EXPECT_STREQ("O", RecLabel(Rec(2)));
  EXPECT_EQ(3, ToolState.ConstructionIndex);
}

}  // namespace
