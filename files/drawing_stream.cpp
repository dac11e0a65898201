// Dispatch of the drawing reader's and writer's bytes by stream code.
#include "files/drawing_stream.h"
#include "core/memory.h"
#include "files/snapshots.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include <cstring>

uint8_t* StreamPointer = nullptr;
uint8_t* StreamEnd = nullptr;
HGLOBAL StreamBlock = nullptr;

int StreamBlockLock(HGLOBAL block) {
  uint8_t* base = block ? (uint8_t*)MemLock(block) : nullptr;
  if (!base) return 0;
  StreamBlock = block;
  StreamPointer = base;
  StreamEnd = base + GlobalSize(block);
  return 1;
}

void StreamBlockUnlock() {
  if (StreamBlock && StreamPointer) GlobalUnlock(StreamBlock);
  StreamBlock = nullptr;
  StreamPointer = nullptr;
  StreamEnd = nullptr;
}

// Bytes left from at to the end of the slot's block. Clipboard and OLE data can come from any
// process, and a slot's byte count says nothing about reads, so the block's own size is the bound.
static size_t SlotRoom(const SnapshotSlot* slot, const uint8_t* at) {
  if (!slot->Block || !at) return 0;
  uint8_t* base = (uint8_t*)GlobalLock(slot->Block);
  if (!base) return 0;
  size_t size = GlobalSize(slot->Block);
  GlobalUnlock(slot->Block);
  if (at < base || at > base + size) return 0;
  return (size_t)(base + size - at);
}

static size_t MemoryRoom() {
  if (!StreamPointer || !StreamEnd || StreamPointer > StreamEnd) return 0;
  return (size_t)(StreamEnd - StreamPointer);
}

int StreamRead(HFILE file, void* buffer, int n, int code) {
  if (n < 0) return -1;
  switch (code) {
    case StreamFileChosen:
    case StreamFileHandle:
      return (int)_lread(file, buffer, (UINT)n);
    case StreamMemory: {
      size_t take = MemoryRoom() < (size_t)n ? MemoryRoom() : (size_t)n;
      if (take) memcpy(buffer, StreamPointer, take);
      StreamPointer += take;
      return (int)take;
    }
    case StreamUndo:
    case StreamLibrary:
    case StreamKept: {
      SnapshotSlot* slot = SnapshotSlotGet(code);
      size_t room = SlotRoom(slot, slot->Position);
      size_t take = room < (size_t)n ? room : (size_t)n;
      if (take) memcpy(buffer, slot->Position, take);
      slot->Position += take;
      slot->ByteCount += (uint32_t)take;
      return (int)take;
    }
    default:
      return -1;
  }
}

int StreamWrite(HFILE file, const void* buffer, int n, int code, int write, uint32_t* size) {
  if (n < 0) return -1;
  *size += (uint32_t)n;
  if (!write) return n;
  switch (code) {
    case StreamFileChosen:
    case StreamFileKnown:
      return (int)_lwrite(file, (LPCCH)buffer, (UINT)n);
    case StreamMemory: {
      size_t put = MemoryRoom() < (size_t)n ? MemoryRoom() : (size_t)n;
      if (put) memcpy(StreamPointer, buffer, put);
      StreamPointer += put;
      return (int)put;
    }
    case StreamUndo:
    case StreamLibrary:
    case StreamKept: {
      // A slot being saved gathers the bytes itself, and a held undo point compares them.
      if (SnapshotSinkActive(code)) return SnapshotSinkTake(buffer, n);
      // Slots are written at their position plus the bytes written so far.
      SnapshotSlot* slot = SnapshotSlotGet(code);
      uint8_t* at = slot->Position ? slot->Position + slot->ByteCount : nullptr;
      size_t room = SlotRoom(slot, at);
      size_t put = room < (size_t)n ? room : (size_t)n;
      if (put) memcpy(at, buffer, put);
      slot->ByteCount += (uint32_t)put;
      return (int)put;
    }
    default:
      return -1;
  }
}

HGLOBAL DrawingBlockAlloc(uint32_t measured) {
  HGLOBAL block = nullptr;
  if (measured <= 0xFFFFFFFFu - 16) block = MemAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, measured + 16);
  if (!block) MsgBoxId(GetFocus(), TitleStringId, MsgGraphicMemory);
  return block;
}
