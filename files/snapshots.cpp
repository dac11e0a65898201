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
#include "model/parameter_sets.h"
#include "core/message_ids.h"
#include "core/messages.h"

static SnapshotSlot Slots[3];
// Counts what fills the undo slot (saves and states put back), so that a held undo point knows
// whether the slot still holds its own save.
static uint32_t UndoFills = 0;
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
  if (slot == 4) ++UndoFills;
  SnapshotFree(slot);
  *s = *taken;
  *taken = SnapshotSlot{};
}

void SnapshotLetGo(SnapshotSlot* taken) {
  SlotBlockFree(taken);
  *taken = SnapshotSlot{};
}

// ---- held undo points ---------------------------------------------------------------------------

namespace {

// The drawing as it stands into the empty slot s, without compaction: false when it cannot be
// measured, given a block or written. Quiet, a block that cannot be had says nothing (a held undo
// point that cannot compare keeps the undo state it saved).
bool SlotWrite(int slot, SnapshotSlot* s, bool quiet) {
  uint32_t measured = 0;
  if (!OpsDrawingWrite(slot, 0, 0, &measured)) return false;
  HGLOBAL block = nullptr;
  if (!quiet) block = DrawingBlockAlloc(measured);   // message 933 itself when memory is short
  else if (measured <= 0xFFFFFFFFu - 16) block = MemAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, measured + 16);
  if (!block) return false;
  uint8_t* base = (uint8_t*)MemLock(block);
  if (!base) {
    GlobalFree(block);
    if (!quiet) MsgBoxId(GetFocus(), TitleStringId, MsgGraphicMemory);
    return false;
  }
  s->Block = block;
  s->Position = base;
  s->ByteCount = 0;
  uint32_t written = 0;
  if (!OpsDrawingWrite(slot, 0, 1, &written)) {
    SnapshotFree(slot);
    return false;
  }
  s->Valid = 1;
  MemUnlockAll(block);
  s->Position = nullptr;
  return true;
}

// The drawing as it stands into the empty slot, without compaction (which would renumber the
// objects) and without a message: false when it cannot be written.
bool SlotWriteQuiet(int slot) {
  SnapshotSlot* s = SnapshotSlotGet(slot);
  return s && !s->Block && SlotWrite(slot, s, true);
}

// The parts of a drawing stream that Undo takes back: the comment section, and the labels and
// objects to the end. Between them lie the time stamp, the face list and the parameter sets. A
// stream of another layout is taken whole.
struct UndoParts {
  const uint8_t* Comment;
  uint32_t CommentBytes;
  const uint8_t* Rest;
  uint32_t RestBytes;
};
UndoParts UndoPartsOf(const uint8_t* bytes, uint32_t n) {
  UndoParts whole = {bytes, n, nullptr, 0};
  auto u16 = [&](uint32_t at) { return (uint32_t)bytes[at] | (uint32_t)bytes[at + 1] << 8; };
  auto tag = [&](uint32_t at, char letter) {
    return at + 5 <= n && bytes[at] == '/' && bytes[at + 1] == (uint8_t)letter && bytes[at + 2] == '/';
  };
  if (n < 10 || memcmp(bytes, "#!6x", 5) != 0 || !tag(5, 'c')) return whole;
  uint32_t at = 10 + u16(8);
  const uint32_t comment_end = at;
  if (!tag(at, 'T')) return whole;
  at += 3 + 4;
  if (!tag(at, 'f')) return whole;
  at += 5 + u16(at + 3) * (uint32_t)sizeof(FontFaceRecord);
  for (char letter : {'F', 'B', 'G', 'D'}) {
    if (!tag(at, letter)) return whole;
    at += 5 + u16(at + 3);
  }
  if (!tag(at, 't')) return whole;
  return {bytes + 5, comment_end - 5, bytes + at, n - at};
}

bool UndoPartsSame(const SnapshotSlot& a, const SnapshotSlot& b) {
  const uint8_t* x = a.Block ? (const uint8_t*)MemLock(a.Block) : nullptr;
  const uint8_t* y = b.Block ? (const uint8_t*)MemLock(b.Block) : nullptr;
  bool same = false;
  if (x && y) {
    const UndoParts p = UndoPartsOf(x, a.ByteCount), q = UndoPartsOf(y, b.ByteCount);
    same = p.CommentBytes == q.CommentBytes && p.RestBytes == q.RestBytes &&
           memcmp(p.Comment, q.Comment, p.CommentBytes) == 0 && (!p.RestBytes || memcmp(p.Rest, q.Rest, p.RestBytes) == 0);
  }
  if (x) MemUnlockAll(a.Block);
  if (y) MemUnlockAll(b.Block);
  return same;
}

HeldUndo ModeUndo = {};

}  // namespace

void UndoPointTentative(HeldUndo* held) {
  UndoPointSettle(held);
  held->Before = SnapshotTakeOut(StreamUndo);
  held->Held = 1;
  held->GaveBack = 0;
  held->Taken = SnapshotSave(StreamUndo) ? UndoFills : 0;
}

void UndoPointSettle(HeldUndo* held) {
  held->GaveBack = 0;
  if (!held->Held) return;
  held->Held = 0;
  SnapshotSlot* s = SnapshotSlotGet(StreamUndo);
  const bool own = held->Taken && held->Taken == UndoFills && s->Valid && s->ByteCount;
  held->Taken = 0;
  if (!own) {
    // Replaced or freed meanwhile (or never saved): what the slot holds stays.
    SnapshotLetGo(&held->Before);
    return;
  }
  SnapshotSlot taken = SnapshotTakeOut(StreamUndo);
  const bool same = SlotWriteQuiet(StreamUndo) && UndoPartsSame(taken, *s);
  SnapshotFree(StreamUndo);
  held->GaveBack = same ? 1 : 0;
  if (same) {
    SnapshotLetGo(&taken);
    SnapshotPutBack(StreamUndo, &held->Before);
  } else {
    SnapshotPutBack(StreamUndo, &taken);
    SnapshotLetGo(&held->Before);
  }
}

void ModeUndoBegin() { UndoPointTentative(&ModeUndo); }
void ModeUndoEnd() { UndoPointSettle(&ModeUndo); }
bool ModeUndoGaveBack() { return ModeUndo.GaveBack != 0; }

int SnapshotSave(int slot) {
  SnapshotSlot* s = SnapshotSlotGet(slot);
  if (!s) return 0;
  ObjBufCompact(CompactLooseAtoms | CompactEmpty);
  SnapshotFree(slot);
  if (slot == 4) ++UndoFills;
  if (!SlotWrite(slot, s, false)) return 0;
  s->SavedView = CanvasView;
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
