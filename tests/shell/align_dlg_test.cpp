// The molecule alignment dialog AUSRICHTEN through its messages in the running frame: a row with
// its gaps, "Zurück" twice, a field out of range, the reference buttons and kept coordinates,
// and what closes it: another change of the document, a select mode, and the pointer over it
// counting as outside the canvas.
#include "tests/shell/frame_fixture.h"
#include "tests/support/molecule_builder.h"
#include <algorithm>
#include <string>
#include "canvas/extents.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/tool_state.h"
#include "files/document_state.h"
#include "files/drawing_stream.h"
#include "files/snapshots.h"
#include "model/molecule_align.h"
#include "model/object_buffer.h"
#include "shell/dialogs/align_dlg.h"

namespace {

class AlignDialogTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ShowWindow(Frame, SW_SHOWNOACTIVATE);
    AlignParameters = AlignParametersDefault;
    BuffersLock();
    for (float x : {80.0f, 0.0f, 40.0f}) {
      const int a = MolAtom(x, x / 4), b = MolAtom(x + 10, x / 4 + 6);
      const int bond = MolBond(a, b);
      for (int i : {a, b, bond}) RecFlags(i) |= FlagSelected;
      mols.push_back(a);
    }
    ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
    BuffersUnlock();
    FDirtySet(0);
    SendMessageA(Frame, WM_COMMAND, CmdAlign, 0);
    dialog = AlignDialogWindow;
  }
  void TearDown() override {
    if (AlignDialogWindow) SendMessageA(AlignDialogWindow, WM_CLOSE, 0, 0);
    AlignDialogOpen = 0;
    FrameTest::TearDown();
  }
  void Press(int id) { SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id)); }
  // The drawn box of the molecule of atom a (its two atoms and their bond).
  static std::vector<float> Box(int a) {
    std::vector<uint16_t> kept;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) {
      kept.push_back(Rec(i).ObjectFlags);
      if (i < a || i > a + 2) RecFlags(i) &= (uint16_t)~FlagSelected;
    }
    ExtentsCompute(1, 0, 0, nullptr, 0);
    for (int i = 1; i <= ObjectBuffer.Count; ++i) RecFlags(i) = kept[i - 1];
    return {DrawingExtents[0], DrawingExtents[1], DrawingExtents[2], DrawingExtents[3]};
  }
  static float X(int i) { return Rec(i).Atom.OriginX; }
  static float Y(int i) { return Rec(i).Atom.OriginY; }
  std::vector<int> mols;   // the first atom of each molecule, in buffer order
  HWND dialog = nullptr;
};

TEST_F(AlignDialogTest, RowWithGapsAndZurueckTwice) {
  ASSERT_TRUE(dialog);
  EXPECT_EQ(1, AlignDialogOpen);
  EXPECT_TRUE(SnapshotHasData(StreamUndo));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, AlignBackButton)));
  Press(AlignHorizontalButton);
  EXPECT_EQ(1, AlignDialogOpen);   // its own change does not close it
  EXPECT_EQ(2, DrawingChangedFlag);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, AlignBackButton)));
  const int left = mols[1], middle = mols[2], right = mols[0];
  EXPECT_FLOAT_EQ(0.0f, X(left));
  BuffersLock();
  const float gap1 = Box(middle)[0] - Box(left)[2], gap2 = Box(right)[0] - Box(middle)[2];
  BuffersUnlock();
  EXPECT_NEAR(10.0f, gap1, 1e-3);   // between the drawn boxes
  EXPECT_NEAR(10.0f, gap2, 1e-3);
  EXPECT_NEAR(Y(left), Y(middle), 1e-4);
  const float aligned = X(right);
  Press(AlignBackButton);
  EXPECT_FLOAT_EQ(80.0f, X(right));
  EXPECT_FLOAT_EQ(10.0f, Y(middle));
  Press(AlignBackButton);
  EXPECT_FLOAT_EQ(aligned, X(right));
  EXPECT_EQ(1, AlignDialogOpen);
}

// The three molecules lined up, the dialog closed; the one of atom 40 deselected, the dialog
// opened again and the two lined up; then Selektieren > Alles selektieren with the dialog still
// open, and Zurück: the molecule that joined the selection after the alignment stays where it
// is (an earlier alignment's offset of it counts for nothing); the one that was lined up goes back.
TEST_F(AlignDialogTest, ZurueckLeavesAMoleculeTheLastAlignmentDidNotMove) {
  Press(AlignHorizontalButton);
  SendMessageA(dialog, WM_CLOSE, 0, 0);
  ASSERT_FALSE(IsWindow(dialog));
  BuffersLock();
  for (int i = mols[2]; i <= mols[2] + 2; ++i) RecFlags(i) &= (uint16_t)~FlagSelected;
  BuffersUnlock();
  SendMessageA(Frame, WM_COMMAND, CmdAlign, 0);
  dialog = AlignDialogWindow;
  ASSERT_TRUE(IsWindow(dialog));
  const float lined_up = X(mols[0]);
  Press(AlignHorizontalButton);
  const float apart = X(mols[2]), moved = X(mols[0]);
  ASSERT_NE(moved, lined_up);
  SendMessageA(Frame, WM_COMMAND, CmdSelectAll, 0);
  ASSERT_TRUE(IsWindow(dialog));
  Press(AlignBackButton);
  EXPECT_FLOAT_EQ(apart, X(mols[2]));
  EXPECT_FLOAT_EQ(lined_up, X(mols[0]));
}

// The first molecule in the drawing left out of the second alignment, which numbers the others
// afresh; then with the whole drawing, or nothing, selected, Zurück moves back exactly what the
// second alignment moved: the molecule it lined up goes back, the one it kept and the one it left
// out stay where they are.
TEST_F(AlignDialogTest, ZurueckMovesBackWhatTheLastAlignmentMovedWhateverIsSelectedNow) {
  for (bool all : {true, false}) {
    SCOPED_TRACE(all ? "everything selected" : "nothing selected");
    if (!IsWindow(dialog)) {
      SendMessageA(Frame, WM_COMMAND, CmdAlign, 0);
      dialog = AlignDialogWindow;
    }
    BuffersLock();
    for (int i = 1; i <= ObjectBuffer.Count; ++i) RecFlags(i) |= FlagSelected;
    BuffersUnlock();
    Press(AlignHorizontalButton);
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    BuffersLock();
    for (int i = mols[0]; i <= mols[0] + 2; ++i) RecFlags(i) &= (uint16_t)~FlagSelected;
    BuffersUnlock();
    SendMessageA(Frame, WM_COMMAND, CmdAlign, 0);
    dialog = AlignDialogWindow;
    ASSERT_TRUE(IsWindow(dialog));
    SetDlgItemTextA(dialog, AlignDistanceField, "30");
    const float kept = X(mols[1]), before = X(mols[2]), left_out = X(mols[0]);
    Press(AlignHorizontalButton);
    ASSERT_FLOAT_EQ(kept, X(mols[1]));
    ASSERT_NE(before, X(mols[2]));
    SendMessageA(Frame, WM_COMMAND, all ? CmdSelectAll : CmdDeselectAll, 0);
    ASSERT_TRUE(IsWindow(dialog));
    Press(AlignBackButton);
    EXPECT_FLOAT_EQ(before, X(mols[2]));
    EXPECT_FLOAT_EQ(kept, X(mols[1]));
    EXPECT_FLOAT_EQ(left_out, X(mols[0]));
    SetDlgItemTextA(dialog, AlignDistanceField, "10");
  }
}

// An alignment that found nothing to line up leaves nothing to move back: Zurück is greyed, and
// the one before it is not moved back.
TEST_F(AlignDialogTest, AnAlignmentOfNothingLeavesNoZurueck) {
  Press(AlignHorizontalButton);
  const float aligned = X(mols[0]);
  BuffersLock();
  for (int i = 1; i <= ObjectBuffer.Count; ++i) RecFlags(i) &= (uint16_t)~FlagSelected;
  BuffersUnlock();
  Press(AlignVerticalButton);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, AlignBackButton)));
  Press(AlignBackButton);
  EXPECT_FLOAT_EQ(aligned, X(mols[0]));
}

TEST_F(AlignDialogTest, FieldOutOfRangeReportsAndMovesNothing) {
  const size_t boxes = UiFake.Boxes.size();
  SetDlgItemTextA(dialog, AlignDistanceField, "5000");
  Press(AlignHorizontalButton);
  ASSERT_EQ(boxes + 1, UiFake.Boxes.size());
  EXPECT_NE(std::string::npos, UiFake.Boxes.back().Text.find("Grenzen"));
  EXPECT_FLOAT_EQ(80.0f, X(mols[0]));
  EXPECT_FLOAT_EQ(10.0f, AlignParameters.AlignDistance);
  EXPECT_EQ(0, DrawingChangedFlag);
}

TEST_F(AlignDialogTest, ReferenceButtonsShowOneLabelAndKeptCoordinatesExcludeEachOther) {
  Press(AlignReferenceLast);
  EXPECT_EQ(3, AlignParameters.AlignRow);
  EXPECT_EQ(3, AlignParameters.AlignColumn);
  EXPECT_EQ(BST_INDETERMINATE, (int)IsDlgButtonChecked(dialog, AlignReferenceLast));
  EXPECT_EQ(BST_UNCHECKED, (int)IsDlgButtonChecked(dialog, AlignReferenceFirst + 4));
  for (int k = 0; k < 9; ++k)
    EXPECT_EQ(k == 8, IsWindowVisible(GetDlgItem(dialog, AlignLabelFirst + k)) != 0) << k;
  Press(AlignKeepXBox);
  Press(AlignKeepYBox);
  EXPECT_EQ(0, AlignParameters.AlignKeepX);
  EXPECT_EQ(1, AlignParameters.AlignKeepY);
  Press(AlignGridRadio);
  EXPECT_EQ(1, AlignParameters.AlignMode);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, AlignDistanceField)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, AlignGridField)));
  Press(AlignVerticalButton);   // a column with y kept: only x moves
  EXPECT_FLOAT_EQ(20.0f, Y(mols[0]));
}

TEST_F(AlignDialogTest, OtherChangesAndTheSelectModeCloseIt) {
  FDirtySet(1);
  EXPECT_EQ(0, AlignDialogOpen);
  EXPECT_FALSE(IsWindow(dialog));
  SendMessageA(Frame, WM_COMMAND, CmdAlign, 0);
  dialog = AlignDialogWindow;
  ASSERT_TRUE(IsWindow(dialog));
  ToolState.SelectMode = 301;
  SendMessageA(ShellWindows.Canvas, WM_MOUSEMOVE, 0, MAKELPARAM(300, 200));
  EXPECT_EQ(0, AlignDialogOpen);
  EXPECT_FALSE(IsWindow(dialog));
  ToolState.SelectMode = 0;
  // Destroyed with its owner, the dialog leaves no flag behind.
  SendMessageA(Frame, WM_COMMAND, CmdAlign, 0);
  ASSERT_TRUE(IsWindow(AlignDialogWindow));
  DestroyWindow(AlignDialogWindow);
  EXPECT_EQ(0, AlignDialogOpen);
  EXPECT_EQ(nullptr, AlignDialogWindow);
}

TEST_F(AlignDialogTest, PointerOverTheDialogCountsAsOutsideTheCanvas) {
  RECT r;
  GetWindowRect(dialog, &r);
  POINT at = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ScreenToClient(ShellWindows.Canvas, &at);
  RECT client;
  GetClientRect(ShellWindows.Canvas, &client);
  ASSERT_TRUE(PtInRect(&client, at));
  ToolState.PointerOutside = 0;
  SendMessageA(ShellWindows.Canvas, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
  EXPECT_EQ(1, ToolState.PointerOutside);
  SendMessageA(ShellWindows.Canvas, WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));
  EXPECT_EQ(0, ToolState.PointerOutside);
}

}  // namespace
