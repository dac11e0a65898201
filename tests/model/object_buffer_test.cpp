// The object and text buffers: growth, the swap file, failures and their messages, labels and
// the bond queries.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "core/memory.h"
#include "model/object_buffer.h"
#include "core/messages.h"
#include "tests/support/ui_fakes.h"

namespace {

// Allocation faults: the next `fail_allocs` allocations fail, or every allocation of more than
// `fail_above` bytes except one of exactly `allow_exact` bytes.
int fail_allocs = 0;
bool lock_fails = false;
bool lock_fails_after_alloc = false;   // the next allocation that succeeds makes every lock fail
SIZE_T fail_above = 0;
SIZE_T allow_exact = 0;
bool AllocFilter(SIZE_T bytes) {
  if (fail_allocs > 0) {
    --fail_allocs;
    return false;
  }
  if (fail_above && bytes > fail_above && bytes != allow_exact) return false;
  if (lock_fails_after_alloc) lock_fails = true;
  return true;
}
bool realloc_fails = false;
bool ReAllocFilter(SIZE_T) { return !realloc_fails; }
bool LockFilter(HGLOBAL) { return !lock_fails; }
bool temp_open_fails = false;
bool TempOpenFilter() { return !temp_open_fails; }
DWORD temp_write_limit = 0xFFFFFFFF;
DWORD TempWriteFilter(DWORD requested) { return requested < temp_write_limit ? requested : temp_write_limit; }
DWORD temp_read_limit = 0xFFFFFFFF;
DWORD TempReadFilter(DWORD requested) { return requested < temp_read_limit ? requested : temp_read_limit; }
// The undo slot that a shortage may free, as the file code keeps it.
bool undo_held = false;

class Buffers : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    fail_allocs = 0;
    fail_above = allow_exact = 0;
    realloc_fails = lock_fails = lock_fails_after_alloc = temp_open_fails = false;
    temp_write_limit = temp_read_limit = 0xFFFFFFFF;
    MemFaultLinks = {AllocFilter, ReAllocFilter, LockFilter, TempOpenFilter, TempWriteFilter};
    TempReadFault = TempReadFilter;
    undo_held = false;
    UndoSlotLinks = {[] { return undo_held; }, [] { undo_held = false; }};
    ASSERT_EQ(1, BuffersCreate());
    ASSERT_EQ(1, BuffersLock());
  }
  void TearDown() override {
    MemFaultLinks = {};
    TempReadFault = nullptr;
    UndoSlotLinks = {};
    BuffersFree();
  }

  // Fills records 1..count (and the object under construction) with recognisable lines.
  void FillLines(int count) {
    for (int i = 0; i <= count + 1; ++i) {
      ObjectRecord& r = RecWrite(i);
      r = ObjectRecord{};
      r.Type = ObjLine;
      r.Line.OriginX = (float)i;
      r.Line.Length = i * 0.5f;
      r.Group = (uint8_t)(i % 251);
    }
    ObjectBuffer.Count = (uint16_t)count;
  }
  void ExpectLinesKept(int count) {
    for (int i = 0; i <= count + 1; ++i) {
      ASSERT_EQ(ObjLine, Rec(i).Type) << i;
      ASSERT_EQ((float)i, Rec(i).Line.OriginX) << i;
      ASSERT_EQ(i * 0.5f, Rec(i).Line.Length) << i;
    }
  }
  int AddAtom(const char* label, float x = 0) {
    int i = ++ObjectBuffer.Count;
    ObjectRecord& r = RecWrite(i);
    r = ObjectRecord{};
    r.Type = ObjAtom;
    r.Atom.OriginX = x;
    r.Atom.LabelOffset = TextBuffer.Used;
    TextBufAppend(label, 0);
    return i;
  }
  int AddBond(int a, int b) {
    int i = ++ObjectBuffer.Count;
    ObjectRecord& r = RecWrite(i);
    r = ObjectRecord{};
    r.Type = ObjBond;
    r.Bond.Atom1 = (uint16_t)a;
    r.Bond.Atom2 = (uint16_t)b;
    return i;
  }
  void GiveUndoSnapshot() { undo_held = true; }
  std::string BoxText(size_t i) const { return i < UiFake.Boxes.size() ? UiFake.Boxes[i].Text : "<none>"; }
};

TEST_F(Buffers, EnsureResultCodes) {
  struct Case {
    uint32_t capacity;
    uint16_t n;
    int may_shrink;
    int result;
    uint32_t capacity_after;
  } cases[] = {
      {500, 299, 0, 1, 500},    {500, 299, 1, 2, 500},      // more than 200 spare: nothing to do
      {500, 300, 0, 4, 700},                                // exactly 200 spare: grow to n + 400
      {2000, 450, 1, 4, 850},   {2000, 1300, 1, 3, 2000},   // shrink only with 800 spare
      {2000, 450, 0, 1, 2000},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(1, ObjBufGrow(c.capacity));
    EXPECT_EQ(c.result, ObjBufEnsure(c.n, c.may_shrink)) << c.capacity << " " << c.n << " " << c.may_shrink;
    EXPECT_EQ(c.capacity_after, ObjBufCapacity()) << c.capacity << " " << c.n;
  }
  EXPECT_TRUE(UiFake.Boxes.empty());
}

TEST_F(Buffers, GrowingKeepsRecordsUpToTheObjectUnderConstruction) {
  FillLines(298);
  ASSERT_EQ(4, ObjBufEnsure(300, 0));
  ExpectLinesKept(298);
  EXPECT_EQ(1, BuffersLocked);
  // The second try counts as result 5.
  FillLines(500);
  fail_allocs = 1;
  EXPECT_EQ(5, ObjBufEnsure(600, 0));
  ExpectLinesKept(500);
}

TEST_F(Buffers, SwapThroughTemporaryFileWhenTwoBlocksDoNotFit) {
  FillLines(450);
  fail_allocs = 2;   // both direct attempts fail; after the old block is freed the new one fits
  EXPECT_EQ(6, ObjBufEnsure(460, 0));
  EXPECT_EQ(860u, ObjBufCapacity());
  ExpectLinesKept(450);
  EXPECT_TRUE(UiFake.Boxes.empty());
}

TEST_F(Buffers, SwapFailuresLeaveTheDrawingAsItWas) {
  FillLines(450);
  // The temporary file cannot be opened: no message, nothing changed.
  fail_allocs = 2;
  temp_open_fails = true;
  EXPECT_EQ(0, ObjBufEnsure(460, 0));
  EXPECT_TRUE(UiFake.Boxes.empty());
  ExpectLinesKept(450);
  temp_open_fails = false;

  // Only a block for the old records can be had: message 933, records back in place.
  fail_above = 453 * 64;   // room for count + 3 records, but not for n + 400
  EXPECT_EQ(0, ObjBufEnsure(460, 0));
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ("Nicht genügend Speicher für Grafikpuffer", BoxText(0));
  EXPECT_EQ("Qorvanta_3", UiFake.Boxes[0].Caption);
  ExpectLinesKept(450);
  EXPECT_EQ(453u, ObjBufCapacity());
}

TEST_F(Buffers, SwapFallsBackToTheBlockItFreed) {
  FillLines(450);
  ASSERT_EQ(1, ObjBufGrow(500));
  // Nothing new fits except a block as large as the one the swap gave back.
  fail_above = 64;
  allow_exact = 500 * 64;
  EXPECT_EQ(0, ObjBufEnsure(460, 0));
  EXPECT_EQ(500u, ObjBufCapacity());
  ExpectLinesKept(450);
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ("Nicht genügend Speicher für Grafikpuffer", BoxText(0));
}

TEST_F(Buffers, SwapThatCannotReadBackKeepsItsFileAndNamesIt) {
  const char* prefix = "Nicht genügend Speicher für Grafikpuffer\nDie Objekte sind gesichert in: ";
  for (int fault = 0; fault < 2; ++fault) {
    SCOPED_TRACE(fault == 0 ? "the temporary file reads back short" : "the new block cannot be locked");
    UiFake.Boxes.clear();
    BuffersFree();
    ASSERT_EQ(1, BuffersCreate());
    ASSERT_EQ(1, BuffersLock());
    FillLines(450);
    fail_allocs = 2;
    if (fault == 0) temp_read_limit = 1000;
    else lock_fails_after_alloc = true;
    EXPECT_EQ(0, ObjBufEnsure(460, 0));
    temp_read_limit = 0xFFFFFFFF;
    lock_fails = lock_fails_after_alloc = false;
    ASSERT_FALSE(UiFake.Boxes.empty());
    const std::string text = UiFake.Boxes.back().Text;
    ASSERT_EQ(0u, text.find(prefix)) << text;
    // Memory keeps what came back whole: 15 records of the 1000 bytes read, or none.
    if (fault == 0) {
      ASSERT_EQ(14, ObjectBuffer.Count);
      for (int i = 1; i <= 14; ++i) ASSERT_EQ((float)i, Rec(i).Line.OriginX) << i;
      EXPECT_EQ(ObjEmpty, Rec(15).Type);
    } else {
      EXPECT_EQ(0, ObjectBuffer.Count);
    }
    // Every record is in the named file.
    const std::string name = text.substr(strlen(prefix));
    HANDLE f = CreateFileA(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, f) << name;
    std::vector<ObjectRecord> kept(452);
    DWORD got = 0;
    ReadFile(f, kept.data(), (DWORD)(kept.size() * sizeof(ObjectRecord)), &got, nullptr);
    CloseHandle(f);
    DeleteFileA(name.c_str());
    ASSERT_EQ(452 * sizeof(ObjectRecord), got);
    for (int i = 0; i <= 451; ++i) ASSERT_EQ((float)i, kept[i].Line.OriginX) << i;
  }
}

TEST_F(Buffers, ShortSwapWriteOffersToFreeTheUndoSnapshot) {
  FillLines(450);
  GiveUndoSnapshot();
  fail_allocs = 2;
  temp_write_limit = 100;
  UiFake.Answers = {IDYES};
  EXPECT_EQ(7, ObjBufEnsure(460, 0));
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ("Speicherproblem! Kann Clipboard gelöscht werden?", BoxText(0));
  EXPECT_EQ("", UiFake.Boxes[0].Caption);
  EXPECT_EQ((UINT)(MB_YESNO | MB_ICONEXCLAMATION), UiFake.Boxes[0].Style);
  EXPECT_FALSE(undo_held);
  ExpectLinesKept(450);

  // Answered No, the snapshot stays; the grow after the short write fails too: result 0.
  GiveUndoSnapshot();
  fail_allocs = 3;
  UiFake.Answers = {IDNO};
  EXPECT_EQ(0, ObjBufEnsure(900, 0));
  EXPECT_TRUE(undo_held);
  ExpectLinesKept(450);
}

TEST_F(Buffers, RoomForKeepsTheCountWithinTheRecordLimit) {
  ASSERT_EQ(1, ObjBufGrow(65300));
  ObjectBuffer.Count = 65130;
  EXPECT_EQ(1, ObjBufRoomFor(5));   // 65,135 records is the last count allowed
  EXPECT_TRUE(UiFake.Boxes.empty());
  for (uint32_t k : {6u, 136u, 70000u}) {
    UiFake.Boxes.clear();
    EXPECT_EQ(0, ObjBufRoomFor(k)) << k;
    ASSERT_EQ(1u, UiFake.Boxes.size()) << k;
    EXPECT_EQ("Nicht genügend Speicher für Grafikpuffer", BoxText(0));
    EXPECT_EQ(65130, ObjectBuffer.Count);
  }
  // Below the limit the room is made as for any growth.
  ObjectBuffer.Count = 10;
  ASSERT_EQ(1, ObjBufGrow(500));
  EXPECT_EQ(1, ObjBufRoomFor(400));
  EXPECT_GE(ObjBufCapacity(), 410u + 200);
}

TEST_F(Buffers, LockFailureReportsMemoryLocking) {
  BuffersUnlock();
  lock_fails = true;
  EXPECT_EQ(0, BuffersLock());
  EXPECT_EQ(0, BuffersLocked);
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ("Fehler bei \"memory locking\"", BoxText(0));
  lock_fails = false;
  EXPECT_EQ(1, BuffersLock());
  EXPECT_EQ(1, BuffersLock());   // already locked
}

TEST_F(Buffers, TextBufferFullShowsItsMessageOnceAndPointsAtEmptyLabels) {
  ASSERT_EQ(1, TextBufAppend(nullptr, 60100));
  memset(TextBuffer.Text, 'x', 60000);
  TextBuffer.Used = 60000;
  EXPECT_EQ(0, TextBufAppend("OH", 0));
  EXPECT_EQ(60001, TextBuffer.Used);
  EXPECT_EQ(0, TextBuffer.Text[60000]);
  EXPECT_EQ(0, TextBufAppend("OH", 0));
  EXPECT_EQ(60002, TextBuffer.Used);
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ("Kein Platz im Textpuffer!", BoxText(0));

  // A successful append re-arms the message.
  TextBuffer.Used = 100;
  EXPECT_EQ(1, TextBufAppend("NH_2", 0));
  EXPECT_STREQ("NH_2", TextBuffer.Text + 100);
  TextBuffer.Used = 60000;
  EXPECT_EQ(0, TextBufAppend("OH", 0));
  EXPECT_EQ(2u, UiFake.Boxes.size());
}

TEST_F(Buffers, FailingAppendsNeverWritePastTheBlock) {
  ASSERT_EQ(1, TextBufAppend(nullptr, 60100));
  const SIZE_T size = GlobalSize(TextBuffer.Handle);
  TextBuffer.Used = (uint16_t)(size - 3);
  memset(TextBuffer.Text + size - 4, 'x', 4);
  for (int i = 0; i < 50; ++i) {
    uint16_t offset = TextBuffer.Used;
    EXPECT_EQ(0, TextBufAppend("CH_3", 0));
    ASSERT_LT(offset, size);
    EXPECT_EQ(0, TextBuffer.Text[offset]) << i;
    ASSERT_LT(TextBuffer.Used, size);
  }
  EXPECT_EQ(size - 1, TextBuffer.Used);
  EXPECT_EQ(size, GlobalSize(TextBuffer.Handle));
}

TEST_F(Buffers, TextBufferResizeFailureStandsInAnEmptyLabel) {
  realloc_fails = true;
  const uint16_t used = TextBuffer.Used;
  std::string long_label(300, 'a');
  EXPECT_EQ(0, TextBufAppend(nullptr, 5000));
  EXPECT_EQ(used + 1, TextBuffer.Used);
  EXPECT_EQ(0, TextBuffer.Text[used]);
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ("Kein Platz im Textpuffer!", BoxText(0));
}

// The block keeps 4000 to 9000 bytes of slack and is resized to the middle of that range, so that
// labels added one after another resize it once every 2500 bytes, not for every label.
TEST_F(Buffers, TextBufferKeepsSlack) {
  EXPECT_EQ(4000u, GlobalSize(TextBuffer.Handle));
  EXPECT_EQ(1, TextBufAppend("C", 0));   // 4000 < 1 + 0 + 4000: grows to L + U + 6500
  EXPECT_EQ(6501u, GlobalSize(TextBuffer.Handle));
  EXPECT_STREQ("C", TextBuffer.Text);
  EXPECT_EQ(2, TextBuffer.Used);
  const unsigned before = MemReAllocCount();
  for (int k = 0; k < 5000; ++k) ASSERT_EQ(1, TextBufAppend("Cl", 0));
  EXPECT_EQ(15002, TextBuffer.Used);
  EXPECT_LE(MemReAllocCount() - before, 7u);   // 15000 bytes: about one resize in 2500
  const SIZE_T size = GlobalSize(TextBuffer.Handle);
  EXPECT_GE(size, TextBuffer.Used + 4000u);
  EXPECT_LE(size, TextBuffer.Used + 9000u);
  for (int k = 1; k <= 5000; ++k) ASSERT_STREQ("Cl", TextBuffer.Text + 2 + 3 * (k - 1));
}

TEST_F(Buffers, DeletingALabelShiftsEveryLaterOwnerAndMarksItsBonds) {
  int a = AddAtom("CH_3");
  int b = AddAtom("OH");
  int c = AddAtom("NH_2");
  int d = AddAtom("Cl");
  int bond_ab = AddBond(a, b);
  int bond_cd = AddBond(c, d);
  RecWrite(c).DeletionGeneration = 3;   // deleted, kept for undelete
  RecWrite(d).Type = ObjEmpty;          // purged: the generation byte keeps its type
  RecWrite(d).DeletionGeneration = ObjAtom;
  const uint16_t used = TextBuffer.Used;

  EXPECT_EQ(5, TextBufDelete(a));
  EXPECT_EQ(used - 5, TextBuffer.Used);
  EXPECT_STREQ("OH", TextBuffer.Text + Rec(b).Atom.LabelOffset);
  EXPECT_STREQ("NH_2", TextBuffer.Text + Rec(c).Atom.LabelOffset);
  EXPECT_STREQ("Cl", TextBuffer.Text + Rec(d).Atom.LabelOffset);
  EXPECT_EQ(1, Rec(bond_ab).Bond.Recompute);
  EXPECT_EQ(0, Rec(bond_cd).Bond.Recompute);
  EXPECT_EQ(0, TextBufDelete(bond_ab));   // not a label owner
}

TEST_F(Buffers, LabelsPastTheUsedTextReadAsEmpty) {
  const int a = AddAtom("CH3"), b = AddAtom("Na");
  EXPECT_STREQ("CH3", RecLabel(Rec(a)));
  EXPECT_STREQ("Na", RecLabel(Rec(b)));
  // The text after "CH3" is no longer in use: a record that still points there is damaged.
  TextBuffer.Used = 4;
  EXPECT_STREQ("", RecLabel(Rec(b)));
  RecWrite(b).Atom.LabelOffset = 60000;   // far beyond the block
  EXPECT_STREQ("", RecLabel(Rec(b)));
  EXPECT_STREQ("CH3", RecLabel(Rec(a)));
}

TEST_F(Buffers, BondQueries) {
  int a = AddAtom("");
  int b = AddAtom("");
  int c = AddAtom("");
  int ab = AddBond(a, b);
  int dead = AddBond(a, c);
  RecWrite(dead).DeletionGeneration = 2;
  int ca = AddBond(c, a);
  int bc = AddBond(b, c);
  EXPECT_EQ(ab, IsBond(a, b));
  EXPECT_EQ(ab, IsBond(b, a));
  EXPECT_EQ(ca, IsBond(a, c));   // the deleted bond is never returned
  EXPECT_EQ(0, IsBond(a, a));

  uint16_t it = 0;
  EXPECT_EQ(b, AtomNextBond(a, &it));
  EXPECT_EQ(ab, it);
  EXPECT_EQ(c, AtomNextBond(a, &it));
  EXPECT_EQ(ca, it);
  EXPECT_EQ(0, AtomNextBond(a, &it));
  EXPECT_EQ(0, it);
  (void)bc;

  RecWrite(dead).Bond.Recompute = 0;
  BondsRecomputeSet(1);
  EXPECT_EQ(1, Rec(dead).Bond.Recompute);   // deleted bonds included
  EXPECT_EQ(1, Rec(bc).Bond.Recompute);
}

TEST_F(Buffers, ObjectCopyCopiesTheWholeRecord) {
  int a = AddAtom("Br", 3.5f);
  ObjectCopy(a, 40);
  EXPECT_EQ(0, memcmp(&Rec(a), &Rec(40), sizeof(ObjectRecord)));
  ObjectCopy(40, 40);
  EXPECT_EQ(3.5f, Rec(40).Atom.OriginX);
}

}  // namespace
