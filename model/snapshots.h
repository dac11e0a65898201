// Whole drawings kept in memory in drawing-file form: slot 4 the undo state, slots 6 and 7 the
// library and template hand-over.
#pragma once
#include <windows.h>
#include <cstdint>

struct SnapshotSlot {
  HGLOBAL Block;
  uint8_t* Position;   // read and write position while the writer or reader runs
  uint32_t ByteCount;  // bytes written; non-zero when the slot has content
  uint16_t Valid;      // 1 while the block is allocated
};

// The slot with that number (4, 6 or 7), or null for any other number.
SnapshotSlot* SnapshotSlotGet(int slot);
bool SnapshotHasData(int slot);
// Frees the slot's memory and marks it empty; nothing happens when it is empty already.
void SnapshotFree(int slot);
