// The three snapshot slots.
#include "model/snapshots.h"
#include "model/memory.h"

// Slot numbers 4, 6 and 7 map onto this array, and both other functions go through that lookup.
static SnapshotSlot Slots[3];

SnapshotSlot* SnapshotSlotGet(int slot) {
  switch (slot) {
    case 4: return &Slots[0];
    case 6: return &Slots[1];
    case 7: return &Slots[2];
    default: return nullptr;
  }
}

bool SnapshotHasData(int slot) {
  SnapshotSlot* s = SnapshotSlotGet(slot);
  return s && s->Valid && s->ByteCount != 0;
}

void SnapshotFree(int slot) {
  SnapshotSlot* s = SnapshotSlotGet(slot);
  // The reset below nulls Block, so a second call returns here.
  if (!s || !s->Block) return;
  MemUnlockAll(s->Block);
  GlobalFree(s->Block);
  *s = SnapshotSlot{};
}
