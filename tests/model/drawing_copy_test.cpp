// The byte-for-byte copy of the drawing: put back over whatever the buffers hold since, also when
// a drawing read meanwhile shrank the label block or grew the record block, and refused without
// harm when memory is short.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "core/memory.h"
#include "model/deletion.h"
#include "model/drawing_copy.h"
#include "model/groups.h"
#include "model/object_buffer.h"
#include "tests/support/drawing_fixture.h"

namespace {

using DrawingCopyTest = DrawingTest;

std::string Bytes() {
  return std::string((const char*)&Rec(0), (ObjectBuffer.Count + 2) * sizeof(ObjectRecord)) +
         std::string(TextBuffer.Text, TextBuffer.Used);
}

TEST_F(DrawingCopyTest, PutBackGivesTheDrawingAsTakenOverWhatCameSince) {
  // Many labels, so that the label block is far larger than what one short label needs.
  for (int i = 0; i < 2000; ++i) {
    const int k = TestRecordAppend(ObjText);
    RecWrite(k).Text.LabelOffset = TextBuffer.Used;
    ASSERT_EQ(1, TextBufAppend(("Beschriftung " + std::to_string(i)).c_str(), 0));
    if (i % 3 == 0) RecFlags(k) |= FlagSelected;
    RecWrite(k).Group = (uint8_t)(i % 7);
  }
  RecWrite(ObjectBuffer.Count + 1).Type = ObjAtom;   // the slot under construction
  GroupTable.Entries[3] = 2;
  DeletionCounter = 5;
  const std::string before = Bytes();
  DrawingCopy copy;
  ASSERT_EQ(1, DrawingCopyTake(&copy));
  // What a failed read leaves: one short label (the block shrinks) and then more records than
  // were there (the block grows).
  ObjectBuffer.Count = 0;
  TextBuffer.Used = 0;
  ASSERT_EQ(1, TextBufAppend("x", 0));
  ASSERT_LT(GlobalSize(TextBuffer.Handle), (SIZE_T)before.size() / 4);
  for (int i = 0; i < 3000; ++i) TestRecordAppend(ObjLine);
  GroupsUpdate(1);
  DeletionCounterReset();
  ASSERT_EQ(1, DrawingCopyPutBack(&copy));
  EXPECT_TRUE(Bytes() == before);
  EXPECT_EQ(2, GroupTable.Entries[3]);
  EXPECT_EQ(5, DeletionCounter);
  EXPECT_FALSE(copy.Valid);
  EXPECT_EQ(0, DrawingCopyPutBack(&copy));   // an empty copy puts nothing back
  EXPECT_TRUE(Bytes() == before);
}

TEST_F(DrawingCopyTest, ShortMemoryIsToldAndKeepsNothing) {
  TestRecordAppend(ObjLine);
  MemFaultLinks.Alloc = [](SIZE_T) { return false; };
  DrawingCopy copy;
  EXPECT_EQ(0, DrawingCopyTake(&copy));
  MemFaultLinks = MemFaultHooks{};
  EXPECT_FALSE(copy.Valid);
  EXPECT_EQ(nullptr, copy.Records);
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ(1, ObjectBuffer.Count);
}

TEST_F(DrawingCopyTest, BuffersThatCannotBeCopiedWholeAreToldAndKeepNothing) {
  TestRecordAppend(ObjLine);
  struct Case {
    const char* What;
    void (*Break)();
    void (*Mend)();
  };
  static uint16_t count = 0;
  const Case cases[] = {
      {"more records counted than the block holds",
       [] {
         count = ObjectBuffer.Count;
         ObjectBuffer.Count = (uint16_t)ObjBufCapacity();
       },
       [] { ObjectBuffer.Count = count; }},
      {"buffers that cannot be locked",
       [] {
         BuffersUnlock();
         MemFaultLinks.Lock = [](HGLOBAL) { return false; };
       },
       [] {
         MemFaultLinks = MemFaultHooks{};
         BuffersLock();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    UiFake.Boxes.clear();
    c.Break();
    DrawingCopy copy;
    const int taken = DrawingCopyTake(&copy);
    c.Mend();
    EXPECT_EQ(0, taken);
    EXPECT_FALSE(copy.Valid);
    EXPECT_EQ(nullptr, copy.Records);
    EXPECT_EQ(1u, UiFake.Boxes.size());
    EXPECT_EQ(1, ObjectBuffer.Count);
  }
}

}  // namespace
