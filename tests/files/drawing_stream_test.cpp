// Drawing streams: files, the memory block and the snapshot slots, with the measuring pass.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "files/drawing_stream.h"
#include "core/memory.h"
#include "files/snapshots.h"
#include "tests/files/temp_folder.h"
#include "tests/support/ui_fakes.h"

namespace {

class DrawingStreams : public UiTest {
 protected:
  void TearDown() override {
    StreamBlockUnlock();
    for (int slot : {4, 6, 7}) SnapshotFree(slot);
    MemFaultLinks = MemFaultHooks{};
  }
};

// Stands in for the drawing writer: a magic, some sections of varying size and the end tag.
bool WriteDrawing(HFILE file, int code, int write, uint32_t* size) {
  std::string parts[] = {std::string("#!6x\0", 5), "/C/Kommentar", std::string(300, 'o'), "/e/"};
  for (auto& part : parts)
    if (StreamWrite(file, part.data(), (int)part.size(), code, write, size) != (int)part.size()) return false;
  return true;
}
const uint32_t DrawingBytes = 5 + 12 + 300 + 3;

TEST_F(DrawingStreams, FilesReadAndWriteThroughTheHandle) {
  TempFolder folder;
  std::string name = folder.File("z.qvz");
  OFSTRUCT record;
  for (int code : {StreamFileChosen, StreamFileKnown}) {
    HFILE file = OpenFile(name.c_str(), &record, OF_CREATE | OF_WRITE);
    ASSERT_NE(HFILE_ERROR, file);
    uint32_t size = 0;
    EXPECT_TRUE(WriteDrawing(file, code, 1, &size));
    EXPECT_EQ(DrawingBytes, size);
    _lclose(file);
    EXPECT_EQ(DrawingBytes, TempFolder::Read(name).size());
  }
  for (int code : {StreamFileChosen, StreamFileHandle}) {
    HFILE file = OpenFile(name.c_str(), &record, OF_READ);
    char buffer[400];
    EXPECT_EQ(300, StreamRead(file, buffer, 300, code));
    EXPECT_EQ(0, memcmp(buffer, "#!6x\0/C/", 8));
    EXPECT_EQ((int)DrawingBytes - 300, StreamRead(file, buffer, 300, code));   // the file ends first
    _lclose(file);
  }
  uint32_t size = 0;
  char byte = 0;
  EXPECT_EQ(-1, StreamWrite(0, &byte, 1, StreamFileHandle, 1, &size));   // read-only code
  EXPECT_EQ(-1, StreamRead(0, &byte, 1, StreamFileKnown));                // write-only code
  EXPECT_EQ(-1, StreamRead(0, &byte, 1, 9));
}

TEST_F(DrawingStreams, MeasuringPassGivesTheWrittenSize) {
  for (int code : {StreamMemory, StreamUndo, StreamLibrary, StreamKept}) {
    uint32_t measured = 0;
    ASSERT_TRUE(WriteDrawing(0, code, 0, &measured));   // nothing is touched while measuring
    ASSERT_EQ(DrawingBytes, measured);
    HGLOBAL block = DrawingBlockAlloc(measured);
    ASSERT_NE(nullptr, block);
    ASSERT_GE(GlobalSize(block), measured + 16);
    uint32_t written = 0;
    SnapshotSlot* slot = SnapshotSlotGet(code);
    if (code == StreamMemory) {
      ASSERT_EQ(1, StreamBlockLock(block));
    } else {
      slot->Block = block;
      slot->Valid = 1;
      slot->ByteCount = 0;
      slot->Position = (uint8_t*)GlobalLock(block);
    }
    ASSERT_TRUE(WriteDrawing(0, code, 1, &written));
    EXPECT_EQ(measured, written);
    const uint8_t* data = code == StreamMemory ? StreamPointer - written : slot->Position;
    if (code != StreamMemory) {
      EXPECT_EQ(measured, slot->ByteCount) << code;
    }
    EXPECT_EQ(0, memcmp(data + measured - 3, "/e/", 3)) << code;
    for (int i = 0; i < 16; ++i) EXPECT_EQ(0, data[measured + i]) << code;
    if (code == StreamMemory) {
      StreamBlockUnlock();
      GlobalFree(block);
    } else {
      GlobalUnlock(block);
    }
  }
}

TEST_F(DrawingStreams, MemoryReadsStopAtTheEndOfTheBlock) {
  // A block of another maker: nothing says how long the drawing in it is but the block itself.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 10);
  char* p = (char*)GlobalLock(block);
  memcpy(p, "0123456789", 10);
  GlobalUnlock(block);
  size_t size = GlobalSize(block);
  ASSERT_EQ(1, StreamBlockLock(block));
  char buffer[32];
  EXPECT_EQ(8, StreamRead(0, buffer, 8, StreamMemory));
  EXPECT_EQ((int)size - 8, StreamRead(0, buffer, 8, StreamMemory));
  EXPECT_EQ(0, StreamRead(0, buffer, 8, StreamMemory));
  StreamBlockUnlock();
  EXPECT_EQ(0, StreamRead(0, buffer, 8, StreamMemory));   // no block locked: nothing to read

  // Writing into a block that is too short stops at its end as well.
  ASSERT_EQ(1, StreamBlockLock(block));
  uint32_t counted = 0;
  EXPECT_EQ((int)size, StreamWrite(0, "abcdefghijklmnopqrstuvwxyz", 26, StreamMemory, 1, &counted));
  EXPECT_EQ(26u, counted);
  StreamBlockUnlock();

  // A slot is read from its position up to the end of its block; re-locking reads it again.
  SnapshotSlot* slot = SnapshotSlotGet(StreamKept);
  slot->Block = block;
  slot->Valid = 1;
  for (int pass = 0; pass < 2; ++pass) {
    slot->Position = (uint8_t*)GlobalLock(block);
    EXPECT_EQ(4, StreamRead(0, buffer, 4, StreamKept));
    EXPECT_EQ(0, memcmp(buffer, "abcd", 4));
    EXPECT_EQ((int)size - 4, StreamRead(0, buffer, 30, StreamKept));
    GlobalUnlock(block);
  }
  SnapshotFree(StreamKept);
}

TEST_F(DrawingStreams, BlockAllocationFailureReportsMemory) {
  MemFaultLinks.Alloc = [](SIZE_T) { return false; };
  EXPECT_EQ(nullptr, DrawingBlockAlloc(100));
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ("Nicht gen\xFCgend Speicher f\xFCr Grafikpuffer", UiFake.Boxes[0].Text);
}

}  // namespace
