// The edit commands sent to the main frame: undo, delete, duplicate, groups, layering, the
// foreground level, the transform modes, text substitution and the Backspace deletion.
#include "tests/shell/frame_fixture.h"
#include "tests/support/molecule_builder.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/tool_state.h"
#include "files/document_state.h"
#include "files/drawing_stream.h"
#include "files/exchange/clipboard.h"
#include "files/snapshots.h"
#include "model/buffer_maintenance.h"
#include "model/groups.h"
#include "model/object_moves.h"
#include "render/view.h"
#include "canvas/extents.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/statistics.h"
#include "shell/edit_commands.h"
#include "tests/support/unkept_change.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

class EditCommandTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ShowWindow(Frame, SW_SHOWNOACTIVATE);
    BuffersLock();
    SnapshotFree(StreamUndo);
  }
  void TearDown() override {
    AlignDialogOpen = 0;
    BuffersUnlock();
    FrameTest::TearDown();
  }
  // Three molecules of a bond each: atoms 1, 2, bond 3; atoms 4, 5, bond 6; atoms 7, 8, bond 9.
  void ThreeBonds() {
    for (int k = 0; k < 3; ++k) {
      int a = MolAtom(10.0f * k, 0.0f), b = MolAtom(10.0f * k + 5.0f, 0.0f);
      MolBond(a, b);
    }
    ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
  }
  void Select(std::initializer_list<int> records) {
    for (int i = 1; i <= ObjectBuffer.Count; ++i) RecFlags(i) &= (uint16_t)~FlagSelected;
    for (int i : records) RecFlags(i) |= FlagSelected;
  }
};

TEST_F(EditCommandTest, UndoReturnsToTheStateBeforeTheCommandWithItsGroups) {
  ThreeBonds();
  Select({1, 2, 3});
  Command(CmdGroupDefine);
  ASSERT_EQ(GroupsCount(), 1);
  FDirtySet(0);
  Select({4, 5, 6, 1, 2, 3});
  Command(CmdDelete);
  EXPECT_EQ(Live(), 3);
  Command(CmdUndo);
  EXPECT_EQ(Live(), 9);
  EXPECT_EQ(Rec(1).Group, Rec(3).Group);
  EXPECT_EQ(GroupsCount(), 1);           // the group table follows the restored records
  EXPECT_NE(DrawingChangedFlag, 0);      // and the drawing is not as saved
  EXPECT_EQ(ToolState.ConstructionIndex, 10);
  EXPECT_FALSE(SnapshotHasData(StreamUndo));
  Command(CmdUndo);                      // nothing kept: nothing happens
  EXPECT_EQ(Live(), 9);

  // With the alignment dialog open the state is kept and a second undo repeats it.
  AlignDialogOpen = 1;
  Select({7, 8, 9});
  Command(CmdDelete);
  Command(CmdUndo);
  EXPECT_EQ(Live(), 9);
  Select({1, 2, 3});
  Command(CmdDelete);   // another undo point replaces the state
  Command(CmdUndo);
  Command(CmdUndo);
  EXPECT_EQ(Live(), 9);
  EXPECT_TRUE(SnapshotHasData(StreamUndo));
}

TEST_F(EditCommandTest, DuplicateCopiesTheSelectionIntoMoveModeAndDissolveUngroups) {
  ThreeBonds();
  Select({1, 2, 3});
  Command(CmdGroupDefine);
  Command(CmdDuplicate);
  EXPECT_EQ(Live(), 12);
  BufferStatistics();
  EXPECT_EQ(ObjectStatistics.Selected, 3);
  EXPECT_TRUE(Rec(10).ObjectFlags & FlagSelected);
  EXPECT_NE(Rec(10).Group, Rec(1).Group);   // the copies form a group of their own
  EXPECT_EQ(ToolState.MoveMode, 2);
  EXPECT_EQ(ToolState.DuplicatePending, 1);
  EXPECT_EQ(ToolState.ModePrompt, 424);

  // An empty selection copies nothing and still enters the move mode.
  ToolState.MoveMode = 0;
  Select({});
  Command(CmdDuplicate);
  EXPECT_EQ(Live(), 12);
  EXPECT_EQ(ToolState.MoveMode, 2);

  ToolState.MoveMode = 0;
  Select({1, 2, 3});
  Command(CmdGroupDissolve);
  EXPECT_EQ(Rec(1).Group, 0);
}

// Alles selektieren and Duplizieren of atoms with 20-byte labels, the first 700 in bonded pairs:
// the copies come with all their labels or not at all. 1,600 atoms need 33,600 bytes more, more
// than the text buffer holds: one message, nothing added, no move mode. 1,500 atoms need 31,500
// bytes, which it holds past the limit of single labels, as a paste of them would: every copy
// keeps its label, so no bonded copy turns into a carbon and none vanishes at the next save as
// an unlabelled lone atom.
TEST_F(EditCommandTest, DuplicateCopiesEveryLabelOrNothingWithOneMessage) {
  struct Case { int Atoms; bool Fits; } cases[] = {{1600, false}, {1500, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Atoms);
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    ToolState.MoveMode = 0;
    ToolState.DuplicatePending = 0;
    for (int i = 0; i < c.Atoms; ++i) {
      char label[24];
      snprintf(label, sizeof label, "NH_4^+%014d", i);
      const int a = MolAtom(5.0f * (i % 40), 5.0f * (i / 40), label);
      if (i % 2 && i < 700) MolBond(a - 1, a);
    }
    ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
    const int count = ObjectBuffer.Count;
    const std::string labels(TextBuffer.Text, TextBuffer.Used);
    UiFake.Boxes.clear();
    Command(CmdSelectAll);
    Command(CmdDuplicate);
    if (!c.Fits) {
      ASSERT_EQ(UiFake.Boxes.size(), 1u);
      EXPECT_EQ(UiFake.Boxes[0].Text, "Kein Platz im Textpuffer!");
      EXPECT_EQ(ObjectBuffer.Count, count);
      EXPECT_EQ(std::string(TextBuffer.Text, TextBuffer.Used), labels);
      EXPECT_EQ(ToolState.MoveMode, 0);
      EXPECT_EQ(ToolState.DuplicatePending, 0);
      continue;
    }
    EXPECT_TRUE(UiFake.Boxes.empty());
    ASSERT_EQ(ObjectBuffer.Count, 2 * count);
    EXPECT_EQ(ToolState.MoveMode, 2);
    for (int i = 1; i <= count; ++i) {
      ASSERT_EQ(Rec(count + i).Type, Rec(i).Type) << i;
      if (Rec(i).Type == ObjAtom) {
        ASSERT_STREQ(RecLabel(Rec(count + i)), RecLabel(Rec(i))) << i;
      }
    }
    EXPECT_EQ(ObjBufCompact(5), 0);   // as saving compacts: no copy is an unlabelled lone atom
  }
}

TEST_F(EditCommandTest, TransformModesStartWithTheirValueButtonAndPrompt) {
  ThreeBonds();
  Select({1, 2, 3});
  struct Case { uint16_t Id; uint16_t* Mode; uint16_t Value; int32_t Prompt; } cases[] = {
      {CmdMove, &ToolState.MoveMode, 2, 424},        {CmdRotate, &ToolState.RotateMode, 2, 444},
      {CmdZoom, &ToolState.ZoomMode, 2, 435},        {CmdZoomRotate, &ToolState.RotateMode, 12, 435},
      {CmdStretchHorizontal, &ToolState.ZoomMode, 12, 435}, {CmdStretchVertical, &ToolState.ZoomMode, 22, 435},
      {CmdMirror, &ToolState.MirrorMode, 1, 450},    {CmdCentreCentroid, &ToolState.MoveMode, 13, 425},
  };
  for (const Case& c : cases) {
    SnapshotFree(StreamUndo);
    ToolStateInit();
    Command(c.Id);
    EXPECT_EQ(*c.Mode, c.Value) << c.Id;
    EXPECT_EQ(ToolState.ModePrompt, c.Prompt) << c.Id;
    EXPECT_TRUE(SnapshotHasData(StreamUndo)) << c.Id;
    EXPECT_EQ(ToolState.SelectionDrawnSolid, 1) << c.Id;
  }
  // Centring with nothing selected does nothing.
  ToolStateInit();
  Select({});
  Command(CmdCentreFrame);
  EXPECT_EQ(ToolState.MoveMode, 0);
}

TEST_F(EditCommandTest, BackAndFrontKeepTheSelectionsOrderAndTheBondsFollow) {
  ThreeBonds();
  Select({3, 5});   // the first bond and an atom of the second
  Command(CmdToBack);
  // The selected records first in their order, then the others in theirs.
  EXPECT_EQ(Rec(1).Type, ObjBond);
  EXPECT_EQ(Rec(2).Type, ObjAtom);
  EXPECT_NEAR(Rec(2).Atom.OriginX, 15.0f, 1e-4f);   // was atom 5
  EXPECT_EQ(Rec(1).Bond.Atom1, 3);                   // atoms 1 and 2 now at 3 and 4
  EXPECT_EQ(Rec(1).Bond.Atom2, 4);
  EXPECT_EQ(Rec(6).Bond.Atom1, 5);                   // the second bond: atom 4 now at 5,
  EXPECT_EQ(Rec(6).Bond.Atom2, 2);                   // and the moved atom
  Command(CmdToFront);
  EXPECT_EQ(Rec(8).Type, ObjBond);
  EXPECT_NEAR(Rec(9).Atom.OriginX, 15.0f, 1e-4f);
  EXPECT_EQ(Rec(8).Bond.Atom1, 1);
  EXPECT_EQ(Rec(8).Bond.Atom2, 2);
}

TEST_F(EditCommandTest, ForegroundLevelComesFromTheHiddenSpacing) {
  ThreeBonds();
  Select({3});
  GraphicParameters.HiddenSpacing = 0.25f;
  Command(CmdForegroundOn);
  EXPECT_EQ(Rec(3).ForegroundLevel, 3);
  EXPECT_EQ(Rec(6).ForegroundLevel, 0);
  Command(CmdForegroundOff);
  EXPECT_EQ(Rec(3).ForegroundLevel, 0);
}

TEST_F(EditCommandTest, TexteErsetzenLeavesEveryLabelReadable) {
  const int a = MolAtom(0, 0, "OH"), b = MolAtom(5, 0, "CH3"), c = MolAtom(10, 0, "NH2");
  ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
  Select({a});
  const uint16_t used = TextBuffer.Used;
  Command(CmdSubstituteTexts);
  EXPECT_STREQ(RecLabel(Rec(a)), "OH");
  EXPECT_STREQ(RecLabel(Rec(b)), "CH3");
  EXPECT_STREQ(RecLabel(Rec(c)), "NH2");
  EXPECT_EQ(TextBuffer.Used, used);
  EXPECT_GT(Rec(a).Text.LabelOffset, Rec(c).Text.LabelOffset);   // the new label is at the end
}

TEST_F(EditCommandTest, BackspaceRemovesWhatWasDrawnSinceTheCheckpointOnce) {
  ThreeBonds();
  ToolState.ConstructionCheckpoint = 7;
  Command(CmdDeleteSinceCheckpoint);
  EXPECT_EQ(Live(), 6);
  EXPECT_EQ(ToolState.ConstructionCheckpoint, ToolState.ConstructionIndex);
  Command(CmdDeleteSinceCheckpoint);
  EXPECT_EQ(Live(), 6);
}

TEST_F(EditCommandTest, PlacedObjectsLandFivePixelsInsideTheResetViewBeforeItFits) {
  ThreeBonds();
  ObjectsMove(Unkept(), 0, 0, 300.0f, 200.0f, MoveFilterAll);
  View reset = CanvasView;
  HDC dc = GetDC(ShellWindows.Canvas);
  ViewSetup(dc, &reset, ViewReset);
  ReleaseDC(ShellWindows.Canvas, dc);
  FDirtySet(0);
  Command(CmdPlaceNewObjects);
  // The drawn outline's top-left corner; the x scale serves both axes.
  ExtentsCompute(0, 0, 1, &PrintParameters, 0);
  EXPECT_NEAR(DrawingExtents[0], reset.ViewOriginX + 5 * reset.MmPerPixelX, 0.01f);
  EXPECT_NEAR(DrawingExtents[1], reset.ViewOriginY + 5 * reset.MmPerPixelX, 0.01f);
  EXPECT_NE(DrawingChangedFlag, 0);
}

// Copy, then Paste twice: two copies, each a group of its own, landing inside the view; Cut takes
// the selection away after putting it on the clipboard.
TEST_F(EditCommandTest, CopyPasteTwiceGivesTwoPlacedCopiesAndCutRemoves) {
  ThreeBonds();
  Select({1, 2, 3});
  Command(CmdGroupDefine);
  FDirtySet(1);
  Command(CmdCopy);
  EXPECT_EQ(Live(), 9) << "Copy leaves the drawing as it was";
  EXPECT_NE(0, DrawingChangedFlag) << "and still to be saved";
  EXPECT_TRUE(IsClipboardFormatAvailable(AppState.ClipFormat));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT));
  Command(CmdPaste);
  Command(CmdPaste);
  ASSERT_EQ(Live(), 15);
  EXPECT_NE(Rec(10).Group, 0);
  EXPECT_EQ(Rec(10).Group, Rec(12).Group);
  EXPECT_EQ(Rec(13).Group, Rec(15).Group);
  EXPECT_NE(Rec(10).Group, Rec(13).Group) << "each paste a group of its own";
  EXPECT_NE(Rec(10).Group, Rec(1).Group);
  EXPECT_EQ(ObjBond, Rec(15).Type);
  EXPECT_EQ(13, Rec(15).Bond.Atom1);
  // The last copy lies inside the view.
  ExtentsCompute(1, 0, 1, &PrintParameters, 0);
  EXPECT_GE(DrawingExtents[0], CanvasView.ViewOriginX);
  EXPECT_LE(DrawingExtents[2], CanvasView.FarX);
  EXPECT_GE(DrawingExtents[1], CanvasView.ViewOriginY);
  EXPECT_LE(DrawingExtents[3], CanvasView.FarY);

  Select({4, 5, 6});
  Command(CmdCut);
  EXPECT_EQ(Live(), 12);
  Command(CmdPaste);
  EXPECT_EQ(Live(), 15);

  // A clipboard that refuses the data: Cut tells it and deletes nothing.
  Select({1, 2, 3});
  UiFake.Boxes.clear();
  ClipboardApi.Set = [](UINT, HANDLE) WINAPI -> HANDLE { return nullptr; };
  Command(CmdCut);
  ClipboardApi = ClipboardApiDefault;
  EXPECT_EQ(Live(), 15);
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ("Fehler beim Schreiben auf Clipboard", UiFake.Boxes[0].Text);
  EXPECT_EQ(nullptr, StreamBlock);
}

// Paste of damaged data in the program's own format: the reader's message, and the drawing with
// its selection and its changed state as before.
TEST_F(EditCommandTest, PasteOfDamagedDataLeavesTheDrawingAndItsSelection) {
  ThreeBonds();
  Select({1, 2, 3});
  Command(CmdCopy);
  ASSERT_TRUE(OpenClipboard(nullptr));
  HANDLE data = GetClipboardData(AppState.ClipFormat);
  ASSERT_NE(nullptr, data);
  const std::string whole((const char*)GlobalLock(data), GlobalSize(data));
  GlobalUnlock(data);
  const std::string cut = whole.substr(0, whole.size() / 2);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, cut.size());
  memcpy(GlobalLock(block), cut.data(), cut.size());
  GlobalUnlock(block);
  EmptyClipboard();
  SetClipboardData(AppState.ClipFormat, block);
  CloseClipboard();
  FDirtySet(0);
  // Painted, as the user sees it: the bonds' drawn geometry is part of their records.
  auto painted = [] {
    RedrawWindow(ShellWindows.Canvas, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    BuffersLock();
    return std::string((const char*)&Rec(0), (ObjectBuffer.Count + 2) * sizeof(ObjectRecord));
  };
  const std::string before = painted();
  UiFake.Boxes.clear();
  Command(CmdPaste);
  EXPECT_EQ(1u, UiFake.Boxes.size());
  EXPECT_TRUE(painted() == before);
  EXPECT_EQ(0, DrawingChangedFlag);
}

}  // namespace
