// The three snapshot slots, saving and restoring them through the drawing writer and reader, and
// the saved copy of the drawing comment.
#include "files/snapshots.h"
#include <cstring>
#include <initializer_list>
#include "files/document_state.h"
#include "files/drawing_stream.h"
#include "model/buffer_maintenance.h"
#include "core/memory.h"
#include "model/model_ops_links.h"
#include "model/object_buffer.h"
#include "core/message_ids.h"
#include "core/messages.h"

static SnapshotSlot Slots[3];
HGLOBAL SavedComment = nullptr;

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

// Frees the slot's block; the saved view stays.
static void SlotBlockFree(SnapshotSlot* s) {
  if (!s->Block) return;
  MemUnlockAll(s->Block);
  GlobalFree(s->Block);
  s->Block = nullptr;
  s->Position = nullptr;
  s->ByteCount = 0;
  s->Valid = 0;
}

void SnapshotFree(int slot) {
  if (SnapshotSlot* s = SnapshotSlotGet(slot)) SlotBlockFree(s);
}

SnapshotSlot SnapshotTakeOut(int slot) {
  SnapshotSlot taken = {};
  if (SnapshotSlot* s = SnapshotSlotGet(slot)) {
    taken = *s;
    *s = SnapshotSlot{};
  }
  return taken;
}

void SnapshotPutBack(int slot, SnapshotSlot* taken) {
  SnapshotSlot* s = SnapshotSlotGet(slot);
  if (!s) return SnapshotLetGo(taken);
  SnapshotFree(slot);
  *s = *taken;
  *taken = SnapshotSlot{};
}

void SnapshotLetGo(SnapshotSlot* taken) {
  SlotBlockFree(taken);
  *taken = SnapshotSlot{};
}

int SnapshotSave(int slot) {
  SnapshotSlot* s = SnapshotSlotGet(slot);
  if (!s) return 0;
  ObjBufCompact(CompactLooseAtoms | CompactEmpty);
  SnapshotFree(slot);
  uint32_t measured = 0;
  if (!OpsDrawingWrite(slot, 0, 0, &measured)) return 0;
  HGLOBAL block = DrawingBlockAlloc(measured);   // message 933 itself when memory is short
  if (!block) return 0;
  uint8_t* base = (uint8_t*)MemLock(block);
  if (!base) {
    GlobalFree(block);
    MsgBoxId(GetFocus(), TitleStringId, MsgGraphicMemory);
    return 0;
  }
  s->Block = block;
  s->Position = base;
  s->ByteCount = 0;
  uint32_t written = 0;
  if (!OpsDrawingWrite(slot, 0, 1, &written)) {
    SnapshotFree(slot);
    return 0;
  }
  s->SavedView = CanvasView;
  s->Valid = 1;
  MemUnlockAll(block);
  s->Position = nullptr;
  return 1;
}

int SnapshotRestore(int slot, int restore_view, int append) {
  SnapshotSlot* s = SnapshotSlotGet(slot);
  if (!s || !s->Valid || !s->ByteCount) return 0;
  uint8_t* base = (uint8_t*)MemLock(s->Block);
  if (!base) {
    MsgBoxId(GetFocus(), TitleStringId, MsgGraphicMemory);
    return 0;
  }
  s->Position = base;
  strcpy(CurrentFileKind, "qvz");
  // The stream counts what it reads into the slot's byte count; the slot keeps what was written,
  // so that it can be read again.
  const uint32_t written = s->ByteCount;
  const int result = append ? OpsDrawingRead(ObjectBuffer.Count, TextBuffer.Used, &CanvasView, slot)
                            : OpsDrawingRead(0, 0, &CanvasView, slot);
  s->ByteCount = written;
  if (restore_view) CanvasView = s->SavedView;
  MemUnlockAll(s->Block);
  s->Position = nullptr;
  return result;
}

int SnapshotsCreate() {
  if (!SavedComment) SavedComment = MemAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 2);
  return SavedComment ? 1 : 0;
}

void SnapshotsFree() {
  for (int slot : {4, 6, 7}) SnapshotFree(slot);
  if (SavedComment) GlobalFree(SavedComment);
  SavedComment = nullptr;
}

// Copies the NUL-terminated text of one comment block into another, resized to its length + 2.
// Returns the length copied, or -1 when nothing was copied (the target keeps its text).
static int CommentCopy(HGLOBAL source, HGLOBAL* target) {
  const char* text = source ? (const char*)MemLock(source) : nullptr;
  if (!text) return -1;
  const size_t length = strnlen(text, GlobalSize(source) ? GlobalSize(source) - 1 : 0);
  int copied = -1;
  HGLOBAL resized = *target ? MemReAlloc(*target, length + 2, GMEM_MOVEABLE | GMEM_ZEROINIT)
                            : MemAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, length + 2);
  if (resized) {
    *target = resized;
    if (char* into = (char*)MemLock(resized)) {
      memcpy(into, text, length);
      into[length] = 0;
      GlobalUnlock(resized);
      copied = (int)length;
    }
  }
  GlobalUnlock(source);
  return copied;
}

void CommentSave() { CommentCopy(CommentBuffer.Handle, &SavedComment); }

void CommentRestore() {
  if (!CommentBuffer.Handle) return;
  const int length = CommentCopy(SavedComment, &CommentBuffer.Handle);
  if (length >= 0) CommentBuffer.Length = length;
}
