// Activate: every selection operation on one drawing, and the redraw of what changed.
#include <set>
#include <vector>
#include "model/selection.h"
#include "core/app_state.h"
#include "core/cursors.h"
#include "core/tool_state.h"
#include "tests/model/model_ops_fixture.h"

namespace {

// Activate is run on a small drawing with a known selection, and the tests compare its return
// value, the number of objects whose selection changed, with the selection left behind. The
// operation number picks the rule, and the reference names the record that some rules compare with
// or start from. A nonzero last argument also redraws what changed; the fixture collects those
// calls in Ops.Draws in the order made. The tables name records by number, so they depend on the
// order in which Build adds them.
class Selection : public ModelOpsTest {
 protected:
  // 1 line, 2 frame, 3 arrow, 4..6 texts, 7..9 atoms, 10 bond, 11 circle, 12 Bezier curve,
  // 13 deleted line, 14 anchor, 15 arc arrow, 16 Bezier arrow. Selected: 1, 7, 12 (and 13).
  void Build() {
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    const int line = LineAdd(true);
    RecWrite(line).Color = 3;
    RecWrite(line).WidthWord = 40;
    RecWrite(line).Group = 1;
    const int frame = Add(ObjFrame);
    RecWrite(frame).Color = 3;
    RecWrite(frame).WidthWord = 0x8000 | 40;   // square ends do not count
    RecWrite(frame).Group = 1;
    RecWrite(Add(ObjArrow)).ForegroundLevel = 2;
    // Sizes 3.5 and 3.6 count as the same label size, 3.9 does not; the expected sets of operation
    // 350 rest on this.
    Sized(TextAdd("A"), 3.5f);
    Sized(TextAdd("B"), 3.6f);
    Sized(TextAdd("C"), 3.9f);
    Sized(AtomAdd("", true), 3.5f);
    Sized(AtomAdd(""), 3.5f);
    Sized(AtomAdd("N"), 3.5f);
    BondAdd(7, 8);
    Add(ObjCircle, FlagActive);
    Add(ObjBezier, FlagActive | FlagSelected);
    const int gone = LineAdd(true);
    RecWrite(gone).DeletionGeneration = 4;
    // The deleted line shares colour and group with records 1 and 2, so a match that ignored
    // deletion would change it too.
    RecWrite(gone).Color = 3;
    RecWrite(gone).Group = 1;
    Add(ObjAnchor);
    Add(ObjArcArrow);
    Add(ObjBezierArrow);
  }
  static void Sized(int i, float h) {
    RecWrite(i).Matrix[0] = RecWrite(i).Matrix[3] = h;
  }
  static std::set<int> SelectedSet() {
    std::set<int> s;
    for (int i = 1; i <= ObjectBuffer.Count; ++i)
      if (IsLive(Rec(i)) && Selected(i)) s.insert(i);
    return s;
  }
};

struct ActivateCase {
  uint16_t Operation;
  uint16_t Reference;
  uint16_t Changed;
  std::set<int> After;
};

// Each case starts from a newly built drawing, so no selection carries over. The count covers only
// real changes: selecting everything reports 12, as 3 of the 15 live objects were selected
// already.
TEST_F(Selection, EveryOperationOnOneDrawing) {
  const std::set<int> start = {1, 7, 12};
  const std::set<int> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16};
  const ActivateCase cases[] = {
      {0, 0, 0, start},
      {308, 0, 1, {1, 3, 7, 12}},
      {323, 0, 12, all},
      {361, 10, 5, {1, 7, 10, 11, 12, 14, 15, 16}},
      {366, 2, 1, {1, 2, 7, 12}},
      {366, 13, 0, start},
      {338, 0, 3, {}},
      {367, 1, 1, {7, 12}},
      {339, 0, 15, {2, 3, 4, 5, 6, 8, 9, 10, 11, 14, 15, 16}},
      {340, 0, 0, start},
      {341, 0, 3, {}},
      {342, 1, 1, {1, 2, 7, 12}},
      {342, 3, 0, start},
      {342, 0, 0, start},
      {343, 2, 1, {7, 12}},
      {344, 0, 1, {1, 7, 11, 12}},
      {345, 0, 1, {1, 7}},
      {346, 2, 1, {1, 2, 7, 12}},
      {347, 1, 1, {7, 12}},
      {348, 1, 1, {1, 2, 7, 12}},
      {349, 2, 1, {7, 12}},
      {350, 4, 4, {1, 4, 5, 7, 8, 9, 12}},
      {351, 7, 1, {1, 12}},
      {350, 10, 0, start},
      {352, 8, 1, {1, 7, 8, 12}},
      {353, 7, 1, {1, 12}},
      {352, 4, 0, start},
  };
  for (const ActivateCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "operation " << c.Operation << " reference " << c.Reference);
    Build();
    EXPECT_EQ(c.Changed, Activate(nullptr, nullptr, c.Reference, c.Operation, 0));
    EXPECT_EQ(c.After, SelectedSet());
    EXPECT_EQ(FlagSelected, Rec(13).ObjectFlags);   // the deleted line is never touched
    // These two operations select or deselect the records marked FlagActive, here 11 and 12, and
    // use up the mark.
    if (c.Operation == 344 || c.Operation == 345) {
      EXPECT_EQ(0, Rec(11).ObjectFlags & FlagActive);
      EXPECT_EQ(0, Rec(12).ObjectFlags & FlagActive);
    }
  }
  EXPECT_TRUE(Ops.Draws.empty());
}

TEST_F(Selection, ByTypeSelectsAndDeselectsExactlyThatType) {
  // Records of each type 1..12 in the drawing (the deleted line not counted).
  const std::vector<std::set<int>> of_type = {{}, {1}, {2}, {3}, {4, 5, 6}, {11}, {12}, {}, {14}, {15}, {16}, {10}, {7, 8, 9}};
  for (int type = 1; type <= 12; ++type) {
    SCOPED_TRACE(type);
    Build();
    // Starts from nothing selected so that the count equals the whole set. Otherwise the line,
    // selected by Build, would not count as changed.
    Activate(nullptr, nullptr, 0, ActivateDeselectAll, 0);
    EXPECT_EQ(of_type[type].size(), Activate(nullptr, nullptr, 0, (uint16_t)(310 + type), 0));
    EXPECT_EQ(of_type[type], SelectedSet());
    Activate(nullptr, nullptr, 0, ActivateAll, 0);
    EXPECT_EQ(of_type[type].size(), Activate(nullptr, nullptr, 0, (uint16_t)(325 + type), 0));
    for (int i : of_type[type]) EXPECT_FALSE(Selected(i)) << i;
    EXPECT_EQ(15 - of_type[type].size(), SelectedSet().size());
  }
}

TEST_F(Selection, InvertTwiceAndSavedSelectionRoundTrips) {
  Build();
  EXPECT_EQ(15, Activate(nullptr, nullptr, 0, ActivateInvert, 0));
  EXPECT_EQ(15, Activate(nullptr, nullptr, 0, ActivateInvert, 0));
  EXPECT_EQ((std::set<int>{1, 7, 12}), SelectedSet());
  Activate(nullptr, nullptr, 0, ActivateSaveSelection, 0);
  Activate(nullptr, nullptr, 0, ActivateDeselectAll, 0);
  Activate(nullptr, nullptr, 2, ActivateObject, 0);
  // Loading swaps the current and saved selections: 1, 7 and 12 go on and 2 goes off, four
  // changes. The second load swaps them back.
  EXPECT_EQ(4, Activate(nullptr, nullptr, 0, ActivateLoadSelection, 0));
  EXPECT_EQ((std::set<int>{1, 7, 12}), SelectedSet());
  EXPECT_EQ(4, Activate(nullptr, nullptr, 0, ActivateLoadSelection, 0));
  EXPECT_EQ((std::set<int>{2}), SelectedSet());
}

TEST_F(Selection, DeselectedAtomIsErasedSelectedThenRedrawn) {
  Build();
  BackgroundRedrawIndex = 0;
  EXPECT_EQ(3, Activate(nullptr, nullptr, 0, ActivateDeselectAll, 1));
  // Three objects change but four draws follow. Atom 7 is drawn in mode 1 while still selected, to
  // erase its old look, and again in mode 2 once deselected.
  ASSERT_EQ(4u, Ops.Draws.size());
  EXPECT_EQ(1, Ops.Draws[0].Index);
  EXPECT_EQ(2, Ops.Draws[0].Mode);
  EXPECT_EQ(7, Ops.Draws[1].Index);
  EXPECT_EQ(1, Ops.Draws[1].Mode);
  EXPECT_TRUE(Ops.Draws[1].Selected);
  EXPECT_EQ(7, Ops.Draws[2].Index);
  EXPECT_EQ(2, Ops.Draws[2].Mode);
  EXPECT_FALSE(Ops.Draws[2].Selected);
  EXPECT_EQ(12, Ops.Draws[3].Index);
  // The redraw leaves the background index at the last record.
  EXPECT_EQ(ObjectBuffer.Count, BackgroundRedrawIndex);
  Ops.Draws.clear();
  EXPECT_EQ(0, Activate(nullptr, nullptr, 0, ActivateDeselectAll, 1));
  EXPECT_TRUE(Ops.Draws.empty());
}

TEST_F(Selection, OffScreenObjectsWithFreshRegionsAreNotDrawn) {
  Build();
  RecFlags(2) &= (uint16_t)~RegionBitsMask;   // outside every visible cell
  RecFlags(3) &= (uint16_t)~RegionBitsMask;
  // Record 3 has no region bits either, but lies past the valid range, so its bits can't rule it
  // out and it must be drawn.
  RegionBitsValidTo = 2;                              // only 2's regions are current
  Activate(nullptr, nullptr, 0, ActivateAll, 1);
  std::set<int> drawn;
  for (const DrawCall& d : Ops.Draws) drawn.insert(d.Index);
  EXPECT_EQ(0u, drawn.count(2));
  EXPECT_EQ(1u, drawn.count(3));
  Ops.Draws.clear();
  // In this mode record 2 is drawn although its region bits still place it off screen.
  ToolState.PointMoveMode = 1;
  Activate(nullptr, nullptr, 2, DeactivateObject, 1);
  ASSERT_EQ(1u, Ops.Draws.size());
  // RegionBitsValidTo is a global, so it is put back for the tests that follow.
  RegionBitsValidTo = 0;
}

TEST_F(Selection, LongWalksShowTheWaitCursor) {
  const HCURSOR wait = WaitCursor, canvas = CanvasCursor;
  // The two cursors must differ, or the fixture could not tell from a draw whether the wait cursor
  // was showing.
  WaitCursor = LoadCursorA(nullptr, (LPCSTR)IDC_WAIT);
  CanvasCursor = nullptr;
  for (int i = 0; i < 201; ++i) LineAdd();
  EXPECT_EQ(201, Activate(nullptr, nullptr, 0, ActivateAll, 1));
  ASSERT_EQ(201u, Ops.Draws.size());
  for (const DrawCall& d : Ops.Draws) EXPECT_TRUE(d.Waiting) << d.Index;
  EXPECT_NE(WaitCursor, CanvasCursor) << "the cursor before comes back";
  Ops.Draws.clear();
  // The drawing still holds 201 lines, but only one object is handled, so the size of the drawing
  // alone does not bring up the wait cursor.
  Activate(nullptr, nullptr, 5, DeactivateObject, 1);
  ASSERT_EQ(1u, Ops.Draws.size());
  EXPECT_FALSE(Ops.Draws[0].Waiting) << "a short walk keeps the cursor";
  WaitCursor = wait;
  CanvasCursor = canvas;
}

}  // namespace
