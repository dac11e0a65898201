// The settling of a held undo point: a command that changed nothing Undo brings back (the comment,
// the labels, the objects and their selection) gives the undo of the command before back, and
// any change of those keeps its own undo, wherever in the drawing the change lies and whatever
// it does to the drawing's length. The skipped sections (the time stamp, the face list and the
// parameter sets) are no change.
#include "tests/shell/frame_fixture.h"
#include "tests/support/molecule_builder.h"
#include <functional>
#include <string>
#include <vector>
#include "core/tool_state.h"
#include "files/document_state.h"
#include "files/drawing_file.h"
#include "files/drawing_stream.h"
#include "files/snapshots.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"

namespace {

class UndoSettleTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    BuffersLock();
  }
  void TearDown() override {
    CommentBufferSet("");
    SnapshotFree(StreamUndo);
    BuffersUnlock();
    FrameTest::TearDown();
  }
};

struct SettleRow {
  const char* Name;
  std::function<void()> Change;   // between the held point and its settling
  bool Same;                      // the undo of the command before comes back
};

TEST_F(UndoSettleTest, AnyChangeOfTheCommentLabelsOrObjectsKeepsItsOwnUndo) {
  const SettleRow rows[] = {
      {"nothing", [] {}, true},
      {"the drawing's clock", [] { DrawingClock = [] { return 123456789u; }; }, true},
      {"a bond parameter", [] { BondParameters.Double += 0.5f; }, true},
      {"the first record's first byte", [] { RecWrite(1).ForegroundLevel ^= 1; }, false},
      {"the last record's selection", [] { RecFlags(ObjectBuffer.Count) ^= FlagSelected; }, false},
      {"the last record's last coordinate", [] { RecWrite(ObjectBuffer.Count).Atom.Z += 1; }, false},
      {"the last record taken away", [] { --ObjectBuffer.Count; }, false},
      // (The writer writes no record beyond the reach: the comparison ends there, short of the
      // end.)
      {"the last record beyond the reach", [] { RecWrite(ObjectBuffer.Count).Atom.OriginX = 3e38f; }, false},
      {"a record added", [] { MolAtom(5, 5, "O"); }, false},
      {"the last label a letter shorter", [] { TextBuffer.Text[TextBuffer.Used - 2] = 0; --TextBuffer.Used; }, false},
      {"the comment, one letter", [] { CommentBufferSet("Kommentar eins"); }, false},
      {"the comment, longer", [] { CommentBufferSet("Kommentar eins und mehr"); }, false},
      {"the comment, shorter", [] { CommentBufferSet("Komm"); }, false},
  };
  const BondParameterSet bond_kept = BondParameters;
  uint32_t (*const clock_kept)() = DrawingClock;
  for (const SettleRow& row : rows) {
    SCOPED_TRACE(row.Name);
    BondParameters = bond_kept;
    DrawingClock = clock_kept;
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    MolBond(MolAtom(1, 1, "C"), MolAtom(9, 1, "Cl"));
    MolAtom(5, 9, "Br");
    ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
    CommentBufferSet("Kommentar zwei");
    // The undo of the command before: a save of its own.
    ASSERT_TRUE(SnapshotSave(StreamUndo));
    const SnapshotSlot before = *SnapshotSlotGet(StreamUndo);
    HeldUndo held = {};
    UndoPointTentative(&held);
    row.Change();
    UndoPointSettle(&held);
    EXPECT_EQ(held.GaveBack != 0, row.Same);
    EXPECT_EQ(SnapshotSlotGet(StreamUndo)->Block == before.Block, row.Same);
    SnapshotFree(StreamUndo);
  }
  BondParameters = bond_kept;
  DrawingClock = clock_kept;
}

}  // namespace
