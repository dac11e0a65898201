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

// A slot's block while the writer fills it: the bytes go straight in, bounded by the block's size
// as it was when the block was made (the slot's own block, which nothing else resizes meanwhile).
struct Filling {
  int Slot = 0;   // 0 none
  uint8_t* At = nullptr;
  uint8_t* End = nullptr;
};
Filling Filled;

int Fill(const void* bytes, int n) {
  Filling& f = Filled;
  const size_t room = (size_t)(f.End - f.At), put = room < (size_t)n ? room : (size_t)n;
  if (put) memcpy(f.At, bytes, put);
  f.At += put;
  return (int)put;
}

// The drawing as it stands into the empty slot s: false when it cannot be measured, given a block
// (message 933) or written.
bool SlotWrite(int slot, SnapshotSlot* s) {
  uint32_t measured = 0;
  if (!OpsDrawingWrite(slot, 0, 0, &measured)) return false;
  HGLOBAL block = DrawingBlockAlloc(measured);   // message 933 itself when memory is short
  if (!block) return false;
  uint8_t* base = (uint8_t*)MemLock(block);
  if (!base) {
    GlobalFree(block);
    MsgBoxId(GetFocus(), TitleStringId, MsgGraphicMemory);
    return false;
  }
  s->Block = block;
  Filled = {slot, base, base + GlobalSize(block)};
  uint32_t written = 0;
  const bool whole = OpsDrawingWrite(slot, 0, 1, &written) != 0;   // every byte went in
  Filled = Filling{};
  s->ByteCount = written;
  if (!whole) {
    SnapshotFree(slot);
    return false;
  }
  s->Valid = 1;
  MemUnlockAll(block);
  s->Position = nullptr;
  return true;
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

// The comparison of the drawing as it stands with the undo slot's save, as the writer streams it
// (without compaction, which would renumber the objects): the comment section byte for byte at its
// place, the time stamp, the face list and the parameter sets skipped whatever their length, and
// the labels and objects byte for byte to the end. The stream's sections are followed as its
// bytes pass: each tag's length word says where the next begins.
struct Comparison {
  bool Active = false;
  bool Differs = false;
  const uint8_t* Saved = nullptr;   // the slot's bytes
  UndoParts Parts = {};
  uint32_t At = 0;                  // bytes of the new stream so far
  uint32_t Next = 0;                // where the next section of the skipped part begins
  int Section = 0;                  // 0 comment, 1 time stamp, 2 faces, 3..6 the sets, 7 the rest
  uint32_t RestFrom = 0;            // where the labels begin in the new stream
  uint8_t Head[5] = {};             // the tag and length word of the section being skipped
};
Comparison Compared;

// The next byte of the new stream, at Compared.At.
bool ByteAgrees(uint8_t byte) {
  Comparison& c = Compared;
  const uint32_t at = c.At;
  const uint32_t comment_end = (uint32_t)(c.Parts.Comment - c.Saved) + c.Parts.CommentBytes;
  if (c.Section == 0) {
    // The magic and the comment section, at the same places in both.
    if (at >= comment_end) return false;
    if (c.Saved[at] != byte) return false;
    if (at + 1 == comment_end) {
      c.Section = 1;
      c.Next = comment_end;
    }
    return true;
  }
  if (c.Section < 7) {
    // A skipped section: its tag letter and length word are read as they pass.
    static const char letters[] = {'T', 'f', 'F', 'B', 'G', 'D'};
    const uint32_t into = at - c.Next;
    if (into < 5) c.Head[into] = byte;
    if (into == 2 && (c.Head[0] != '/' || c.Head[1] != (uint8_t)letters[c.Section - 1] || c.Head[2] != '/')) return false;
    uint32_t length = 7;
    if (c.Section > 1) {
      if (into < 4) return true;
      const uint32_t word = (uint32_t)c.Head[3] | (uint32_t)c.Head[4] << 8;
      length = 5 + word * (c.Section == 2 ? (uint32_t)sizeof(FontFaceRecord) : 1u);
    }
    if (into + 1 == length) {
      c.Next += length;
      if (++c.Section == 7) c.RestFrom = c.Next;
    }
    return true;
  }
  return false;   // (the rest is compared in pieces)
}

// The comparing sink of a settling held undo point (see SnapshotSinkTake).
int Compare(const void* bytes, int n) {
  Comparison& c = Compared;
  const uint8_t* p = (const uint8_t*)bytes;
  int i = 0;
  while (i < n && !c.Differs) {
    if (c.Section == 7) {
      // The labels and objects, whole pieces at a time.
      const uint32_t into = c.At - c.RestFrom, piece = (uint32_t)(n - i);
      if (piece > c.Parts.RestBytes - into || memcmp(c.Parts.Rest + into, p + i, piece) != 0) {
        c.Differs = true;
        break;
      }
      c.At += piece;
      return n;
    }
    if (!ByteAgrees(p[i])) c.Differs = true;
    else {
      ++i;
      ++c.At;
    }
  }
  return c.Differs ? i : n;
}

// Whether the drawing as it stands is what Undo would bring back from the slot (its comment,
// labels, objects and selection).
bool UndoSlotSame() {
  SnapshotSlot* s = SnapshotSlotGet(StreamUndo);
  const uint8_t* saved = s->Block ? (const uint8_t*)MemLock(s->Block) : nullptr;
  if (!saved) return false;
  Comparison& c = Compared;
  c = Comparison{};
  c.Saved = saved;
  c.Parts = UndoPartsOf(saved, s->ByteCount);
  bool same = false;
  // A save of another layout is not one the held point made: nothing to compare.
  if (c.Parts.RestBytes && c.Parts.Comment == saved + 5) {
    c.Active = true;
    uint32_t size = 0;
    OpsDrawingWrite(StreamUndo, 0, 1, &size);
    c.Active = false;
    same = !c.Differs && c.Section == 7 && c.At == c.RestFrom + c.Parts.RestBytes;
  }
  c = Comparison{};
  MemUnlockAll(s->Block);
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
  const bool same = UndoSlotSame();
  held->GaveBack = same ? 1 : 0;
  if (same) SnapshotPutBack(StreamUndo, &held->Before);
  else SnapshotLetGo(&held->Before);
}

bool SnapshotSinkActive(int slot) { return (Filled.Slot && slot == Filled.Slot) || (slot == StreamUndo && Compared.Active); }

int SnapshotSinkTake(const void* bytes, int n) { return Filled.Slot ? Fill(bytes, n) : Compare(bytes, n); }

void ModeUndoBegin() { UndoPointTentative(&ModeUndo); }
void ModeUndoEnd() { UndoPointSettle(&ModeUndo); }
bool ModeUndoGaveBack() { return ModeUndo.GaveBack != 0; }

int SnapshotSave(int slot) {
  SnapshotSlot* s = SnapshotSlotGet(slot);
  if (!s) return 0;
  ObjBufCompact(CompactLooseAtoms | CompactEmpty);
  SnapshotFree(slot);
  if (slot == 4) ++UndoFills;
  if (!SlotWrite(slot, s)) return 0;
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
