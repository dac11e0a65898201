// Snapshot slots saved and restored with the view, in replace and append mode, their failures,
// and the saved comment. The native drawing writer and reader are stood in for by a small writer
// and reader of records and labels over the drawing streams, so the slot mechanics (measuring
// pass, block size, slot position and byte count, bases of an append) are what is tested here.
#include <cstring>
#include <vector>
#include "files/document_state.h"
#include "files/drawing_stream.h"
#include "model/buffer_maintenance.h"
#include "core/memory.h"
#include "files/snapshots.h"
#include "tests/model/model_ops_fixture.h"

namespace {

// Fake stream: u16 record count, u16 label bytes, the label bytes, the live records (atom
// references in write order; the selected flag only for slots 4 and 7), then "/e/".
int FakeDrawingWrite(int target, int selected_only, int write, uint32_t* size) {
  std::vector<uint16_t> ordinal(ObjectBuffer.Count + 1, 0);
  std::vector<ObjectRecord> out;
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& r = Rec(i);
    if (!IsLive(r) || (selected_only && !(r.ObjectFlags & FlagSelected))) continue;
    out.push_back(r);
    ordinal[i] = (uint16_t)out.size();
  }
  for (ObjectRecord& r : out) {
    if (r.Type == ObjBond) {
      r.Bond.Atom1 = ordinal[r.Bond.Atom1];
      r.Bond.Atom2 = ordinal[r.Bond.Atom2];
    }
    if (r.Type == ObjAromaticCircle)
      for (int k = 0; k < 7 && r.Aromatic.RingAtoms[k]; ++k) r.Aromatic.RingAtoms[k] = ordinal[r.Aromatic.RingAtoms[k]];
    if (target != StreamUndo && target != StreamKept) r.ObjectFlags &= (uint16_t)~FlagSelected;
  }
  const uint16_t head[2] = {(uint16_t)out.size(), TextBuffer.Used};
  bool ok = StreamWrite(0, head, 4, target, write, size) == 4;
  ok = ok && StreamWrite(0, TextBuffer.Text, head[1], target, write, size) == head[1];
  const int bytes = (int)(out.size() * sizeof(ObjectRecord));
  ok = ok && StreamWrite(0, out.data(), bytes, target, write, size) == bytes;
  return ok && StreamWrite(0, "/e/", 3, target, write, size) == 3;
}

int FakeDrawingRead(int base, int text_base, View*, int source) {
  uint16_t head[2];
  if (StreamRead(0, head, 4, source) != 4) return 0;
  if (!ObjBufEnsure((uint16_t)(base + head[0]), 0) || !TextBufAppend(nullptr, head[1])) return 0;
  if (StreamRead(0, TextBuffer.Text + text_base, head[1], source) != head[1]) return 0;
  const int bytes = head[0] * (int)sizeof(ObjectRecord);
  if (StreamRead(0, &RecWrite(base + 1), bytes, source) != bytes) return 0;
  for (int i = base + 1; i <= base + head[0]; ++i) {
    ObjectRecord& r = RecWrite(i);
    if (IsLabelled(r)) r.Text.LabelOffset = (uint16_t)(r.Text.LabelOffset + text_base);
    if (r.Type == ObjBond) {
      r.Bond.Atom1 = (uint16_t)(r.Bond.Atom1 + base);
      r.Bond.Atom2 = (uint16_t)(r.Bond.Atom2 + base);
    }
    if (r.Type == ObjAromaticCircle)
      for (int k = 0; k < 7 && r.Aromatic.RingAtoms[k]; ++k) r.Aromatic.RingAtoms[k] = (uint16_t)(r.Aromatic.RingAtoms[k] + base);
  }
  char end[3];
  if (StreamRead(0, end, 3, source) != 3 || memcmp(end, "/e/", 3)) return 0;
  ObjectBuffer.Count = (uint16_t)(base + head[0]);
  TextBuffer.Used = (uint16_t)(text_base + head[1]);
  return 1;
}

class Snapshots : public ModelOpsTest {
 protected:
  void SetUp() override {
    ModelOpsTest::SetUp();
    ModelDocumentLinks.DrawingWrite = FakeDrawingWrite;
    ModelDocumentLinks.DrawingRead = FakeDrawingRead;
    CanvasView = View{};
    ASSERT_EQ(1, CommentBufferCreate());
    ASSERT_EQ(1, SnapshotsCreate());
  }
  void TearDown() override {
    MemFaultLinks = {};
    SnapshotsFree();
    CommentBufferFree();
    CanvasView = View{};
    ModelOpsTest::TearDown();
  }
  // A bond between "O" and an unlabelled atom, and a selected text.
  void Molecule() {
    const int o = AtomAdd("O", true), c = AtomAdd("");
    BondAdd(o, c);
    TextAdd("Titel", true);
  }
  void Empty() {
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
  }
  std::string Comment() {
    char text[300];
    CommentBufferGet(text, sizeof text);
    return text;
  }
};

TEST_F(Snapshots, EachSlotRoundTripsTheDrawingAndTheView) {
  for (int slot : {4, 6, 7}) {
    SCOPED_TRACE(slot);
    Empty();
    Molecule();
    LineAdd();
    AtomAdd("");   // lone and unlabelled: compacted away first
    CanvasView.Zoom = 2.5f;
    CanvasView.ViewOriginX = 12;
    ASSERT_EQ(1, SnapshotSave(slot));
    const SnapshotSlot* s = SnapshotSlotGet(slot);
    EXPECT_TRUE(SnapshotHasData(slot));
    EXPECT_EQ(4u + 9 + 5 * 64 + 3, s->ByteCount);   // the lone atom's label went with it
    EXPECT_EQ(s->ByteCount + 16, GlobalSize(s->Block));
    EXPECT_EQ(5, ObjectBuffer.Count);

    Empty();
    CanvasView.Zoom = 1;
    strcpy(CurrentFileKind, "ini");
    ASSERT_EQ(1, SnapshotRestore(slot, 0, 0));
    EXPECT_EQ(1.0f, CanvasView.Zoom);
    EXPECT_STREQ("qvz", CurrentFileKind);
    ASSERT_EQ(5, ObjectBuffer.Count);
    EXPECT_EQ("O", LabelOf(Rec(3).Bond.Atom1));
    EXPECT_EQ(2, Rec(3).Bond.Atom2);
    EXPECT_EQ("Titel", LabelOf(4));
    EXPECT_EQ(slot != 6, Selected(1));   // a library hand-over arrives unselected

    // The slot stays valid and reads again; this time the view comes back too.
    Empty();
    ASSERT_EQ(1, SnapshotRestore(slot, 1, 0));
    EXPECT_EQ(5, ObjectBuffer.Count);
    EXPECT_EQ(2.5f, CanvasView.Zoom);
    EXPECT_EQ(12.0f, CanvasView.ViewOriginX);
  }
}

TEST_F(Snapshots, AppendShiftsReferencesBehindTheDrawingPresent) {
  Molecule();
  ASSERT_EQ(1, SnapshotSave(StreamLibrary));
  Empty();
  TextAdd("Vorher");
  const int a = AtomAdd("N"), b = AtomAdd("");
  BondAdd(a, b);
  const uint16_t used = TextBuffer.Used;
  ASSERT_EQ(1, SnapshotRestore(StreamLibrary, 0, 1));
  ASSERT_EQ(8, ObjectBuffer.Count);
  EXPECT_EQ("Vorher", LabelOf(1));
  EXPECT_EQ(a, Rec(4).Bond.Atom1);
  EXPECT_EQ(5, Rec(7).Bond.Atom1);
  EXPECT_EQ(6, Rec(7).Bond.Atom2);
  EXPECT_EQ("O", LabelOf(5));
  EXPECT_EQ("Titel", LabelOf(8));
  EXPECT_GE(Rec(5).Atom.LabelOffset, used);
}

TEST_F(Snapshots, SavingAgainKeepsOnlyTheNewState) {
  Molecule();
  ASSERT_EQ(1, SnapshotSave(StreamUndo));
  LineAdd();
  ASSERT_EQ(1, SnapshotSave(StreamUndo));
  Empty();
  ASSERT_EQ(1, SnapshotRestore(StreamUndo, 0, 0));
  EXPECT_EQ(5, ObjectBuffer.Count);
  SnapshotFree(StreamUndo);
  EXPECT_FALSE(SnapshotHasData(StreamUndo));
  EXPECT_EQ(nullptr, SnapshotSlotGet(StreamUndo)->Block);
  SnapshotFree(StreamUndo);   // nothing to free
}

TEST_F(Snapshots, EmptyDrawingAndInvalidSlots) {
  ASSERT_EQ(1, SnapshotSave(StreamKept));
  EXPECT_TRUE(SnapshotHasData(StreamKept));   // the stream's framing alone is content
  Molecule();
  const uint16_t count = ObjectBuffer.Count;
  EXPECT_EQ(0, SnapshotSave(5));
  EXPECT_EQ(0, SnapshotRestore(3, 1, 1));
  EXPECT_EQ(0, SnapshotRestore(StreamUndo, 0, 0));   // empty slot, no message
  EXPECT_EQ(count, ObjectBuffer.Count);
  Empty();
  ASSERT_EQ(1, SnapshotRestore(StreamKept, 0, 0));
  EXPECT_EQ(0, ObjectBuffer.Count);
  EXPECT_TRUE(UiFake.Boxes.empty());
}

TEST_F(Snapshots, FailuresLeaveTheSlotEmpty) {
  Molecule();
  ASSERT_EQ(1, SnapshotSave(StreamUndo));
  MemFaultLinks.Alloc = [](SIZE_T) { return false; };
  EXPECT_EQ(0, SnapshotSave(StreamUndo));   // the old state is freed before the new one is measured
  EXPECT_FALSE(SnapshotHasData(StreamUndo));
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ("Nicht genügend Speicher für Grafikpuffer", UiFake.Boxes[0].Text);
  MemFaultLinks = {};
  static int calls;
  calls = 0;
  ModelDocumentLinks.DrawingWrite = [](int target, int selected_only, int write, uint32_t* size) {
    ++calls;
    return write ? 0 : FakeDrawingWrite(target, selected_only, write, size);
  };
  EXPECT_EQ(0, SnapshotSave(StreamLibrary));
  EXPECT_EQ(2, calls);
  EXPECT_FALSE(SnapshotHasData(StreamLibrary));
  EXPECT_EQ(nullptr, SnapshotSlotGet(StreamLibrary)->Block);
  EXPECT_EQ(1u, UiFake.Boxes.size());   // the writer reports its own errors
}

TEST_F(Snapshots, CommentIsSavedAndRestored) {
  CommentBufferSet("Benzol-Derivate");
  CommentSave();
  CommentBufferSet("etwas anderes");
  CommentRestore();
  EXPECT_EQ("Benzol-Derivate", Comment());
  EXPECT_EQ(15, CommentBuffer.Length);
  // A target that cannot be resized keeps what it had.
  CommentBufferSet("neu");
  MemFaultLinks.ReAlloc = [](SIZE_T) { return false; };
  CommentSave();
  MemFaultLinks = {};
  CommentBufferSet("");
  CommentRestore();
  EXPECT_EQ("Benzol-Derivate", Comment());
}

}  // namespace

// The object buffer, short of memory, offers to free the undo snapshot through the file code's links.
TEST_F(Snapshots, ShortMemoryFreesTheUndoSnapshotOnYes) {
  Molecule();
  ASSERT_EQ(1, SnapshotSave(StreamUndo));
  UiFake.Answers = {IDNO};
  LowMemFreeUndo();
  EXPECT_TRUE(SnapshotHasData(StreamUndo));
  UiFake.Answers = {IDYES};
  LowMemFreeUndo();
  EXPECT_FALSE(SnapshotHasData(StreamUndo));
  EXPECT_EQ(2u, UiFake.Boxes.size());
}
