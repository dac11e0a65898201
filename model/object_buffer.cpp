// The object and text buffers: locking, growth and shrinking (with a swap through a temporary file
// when memory is too fragmented for two blocks), labels, record copies and bond queries.
#include "model/object_buffer.h"
#include <cstdio>
#include <cstring>
#include <algorithm>
#include "core/memory.h"
#include "model/label_box_cache.h"
#include "core/app_state.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/seams.h"
#include "core/string_ids.h"

ObjectBufferState ObjectBuffer = {};
TextBufferState TextBuffer = {};
uint16_t BuffersLocked = 0;
UndoSlotHooks UndoSlotLinks = {};

static const UINT MovableZeroed = GMEM_MOVEABLE | GMEM_ZEROINIT;

// The records the object block holds, asked of the platform once a block: every record an import
// adds asks twice, and each answer takes the platform's heap lock. Only this file replaces the
// block; a freed block is forgotten, since a new one may come back under the same handle.
static HGLOBAL SizedBlock = nullptr;
static uint32_t SizedRecords = 0;

static void ObjectBlockFree(HGLOBAL block) {
  GlobalFree(block);
  SizedBlock = nullptr;
}

// The same for the text block, which is resized in place (through MemReAlloc alone) and freed
// only here: its size stays known until the next resize anywhere.
static HGLOBAL TextSizedBlock = nullptr;
static SIZE_T TextSizedBytes = 0;
static unsigned TextSizedAt = 0;

static SIZE_T TextBlockSize() {
  if (TextBuffer.Handle != TextSizedBlock || MemReAllocCount() != TextSizedAt) {
    TextSizedBytes = GlobalSize(TextBuffer.Handle);
    TextSizedBlock = TextBuffer.Handle;
    TextSizedAt = MemReAllocCount();
  }
  return TextSizedBytes;
}

int BuffersCreate() {
  ObjectBuffer = ObjectBufferState{};
  SizedBlock = TextSizedBlock = nullptr;
  TextBuffer = TextBufferState{};
  BuffersLocked = 0;
  ObjectBuffer.Handle = MemAlloc(MovableZeroed, ObjBufInitialRecords * sizeof(ObjectRecord));
  if (!ObjectBuffer.Handle) {
    MsgBoxId(GetFocus(), TitleStringId, MsgGraphicMemory);
    return 0;
  }
  TextBuffer.Handle = MemAlloc(MovableZeroed, TextBufInitialBytes);
  if (!TextBuffer.Handle) {
    MsgBoxId(GetFocus(), TitleStringId, MsgTextMemory);
    return 0;
  }
  return 1;
}

void BuffersFree() {
  BuffersUnlock();
  if (ObjectBuffer.Handle) ObjectBlockFree(ObjectBuffer.Handle);
  if (TextBuffer.Handle) GlobalFree(TextBuffer.Handle);
  TextSizedBlock = nullptr;
  ObjectBuffer = ObjectBufferState{};
  TextBuffer = TextBufferState{};
}

int BuffersLock() {
  if (BuffersLocked) return 1;
  LabelBoxCacheEmpty();   // labels may have changed or moved since the last lock
  ObjectBuffer.Records = ObjectBuffer.Handle ? (ObjectRecord*)MemLock(ObjectBuffer.Handle) : nullptr;
  TextBuffer.Text = TextBuffer.Handle ? (char*)MemLock(TextBuffer.Handle) : nullptr;
  if (!ObjectBuffer.Records || !TextBuffer.Text) {
    if (ObjectBuffer.Records) MemUnlockAll(ObjectBuffer.Handle);
    if (TextBuffer.Text) MemUnlockAll(TextBuffer.Handle);
    ObjectBuffer.Records = nullptr;
    TextBuffer.Text = nullptr;
    BuffersLocked = 0;
    MsgBoxId(GetFocus(), TitleStringId, MsgMemoryLockFailed);
    return 0;
  }
  BuffersLocked = 1;
  if (BetaTestMode) BusyLetterShow(1);
  return 1;
}

int BuffersUnlock() {
  if (!BuffersLocked) return 1;
  MemUnlockAll(ObjectBuffer.Handle);
  MemUnlockAll(TextBuffer.Handle);
  if (BetaTestMode) BusyLetterShow(-1);
  BuffersLocked = 0;
  return 1;
}

// Locks the buffers for a call that needs the pointers; they stay locked for the caller.
static bool BuffersNeed() { return BuffersLocked || BuffersLock(); }

// Locks the buffers again after a block was replaced, so the published pointers are fresh.
static void BuffersRelock() {
  MemUnlockAll(ObjectBuffer.Handle);
  MemUnlockAll(TextBuffer.Handle);
  BuffersLocked = 0;
  BuffersLock();
}

uint32_t ObjBufCapacity() {
  if (!ObjectBuffer.Handle) return 0;
  if (ObjectBuffer.Handle != SizedBlock) {
    SizedRecords = (uint32_t)(GlobalSize(ObjectBuffer.Handle) / sizeof(ObjectRecord));
    SizedBlock = ObjectBuffer.Handle;
  }
  return SizedRecords;
}

// Records 0 .. count + 1: what growing and swapping must keep.
static uint32_t KeptRecords() { return (uint32_t)ObjectBuffer.Count + 2; }

int ObjBufGrow(uint32_t records) {
  if (!BuffersNeed()) return 0;
  HGLOBAL block = MemAlloc(MovableZeroed, records * sizeof(ObjectRecord));
  if (!block) return 0;
  ObjectRecord* fresh = (ObjectRecord*)MemLock(block);
  if (!fresh) {
    GlobalFree(block);
    return 0;
  }
  uint32_t keep = std::min({KeptRecords(), records, ObjBufCapacity()});
  memcpy(fresh, ObjectBuffer.Records, keep * sizeof(ObjectRecord));
  MemUnlockAll(ObjectBuffer.Handle);
  ObjectBlockFree(ObjectBuffer.Handle);
  ObjectBuffer.Handle = block;
  BuffersRelock();
  return 1;
}

// A swap that could not read its records back: the temporary file is closed and kept, and
// message 933 names it, so that the records are not lost with the block.
static void SwapFileKept(HANDLE file, const char* name) {
  CloseHandle(file);
  char text[400], kept[StringLimit + 1];
  if (!StringLoad(MsgGraphicMemory, text)) text[0] = 0;
  if (!StringLoad(ObjectsKeptStringId, kept)) kept[0] = 0;
  snprintf(text + strlen(text), sizeof text - strlen(text), "\n%s%s", kept, name);
  MsgBoxText(GetFocus(), TitleStringId, text);
}

// Writes the kept records to a temporary file, frees the block and reads them back into a new one.
static int ObjBufSwap(uint32_t wanted) {
  char name[MAX_PATH];
  HANDLE file = TempFileCreate("qvz", name);
  if (file == INVALID_HANDLE_VALUE) return 0;
  const DWORD bytes = KeptRecords() * sizeof(ObjectRecord);
  if (TempFileWrite(file, ObjectBuffer.Records, bytes) != bytes) {
    TempFileRemove(file, name);
    LowMemFreeUndo();
    return ObjBufGrow(wanted) ? 7 : 0;
  }
  const uint32_t old_capacity = ObjBufCapacity();
  BuffersUnlock();
  ObjectBlockFree(ObjectBuffer.Handle);
  ObjectBuffer.Handle = nullptr;
  HGLOBAL block = MemAlloc(MovableZeroed, wanted * sizeof(ObjectRecord));
  if (!block) {
    LowMemFreeUndo();
    block = MemAlloc(MovableZeroed, wanted * sizeof(ObjectRecord));
  }
  if (!block) block = MemAlloc(MovableZeroed, (KeptRecords() + 1) * sizeof(ObjectRecord));
  // The records exist only in the file now: the block just freed is the last resort, so that a
  // failure leaves the drawing as it was.
  if (!block) block = MemAlloc(MovableZeroed, old_capacity * sizeof(ObjectRecord));
  if (!block) {
    // Nothing could be had: the records live in the file alone, which stays for the user.
    ObjectBuffer.Records = nullptr;
    ObjectBuffer.Count = 0;
    SwapFileKept(file, name);
    return 0;
  }
  ObjectBuffer.Handle = block;
  // The file goes only once every record is back; until then it is the drawing. What could not
  // be read back is not left in memory as empty records posing as the drawing: the count keeps
  // only the records that came back whole.
  DWORD got = 0;
  if (BuffersLock()) {
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    got = TempFileRead(file, ObjectBuffer.Records, bytes);
  } else {
    ObjectBuffer.Records = nullptr;   // the pointer of the freed block must not be used
  }
  if (got != bytes) {
    const uint32_t whole = got / sizeof(ObjectRecord);   // records 0 .. whole - 1
    ObjectBuffer.Count = (uint16_t)std::min<uint32_t>(ObjectBuffer.Count, whole ? whole - 1 : 0);
    if (ObjectBuffer.Records) ObjectBuffer.Records[ObjectBuffer.Count + 1] = ObjectRecord{};
    SwapFileKept(file, name);
    return 0;
  }
  TempFileRemove(file, name);
  if (ObjBufCapacity() >= wanted) return 6;
  MsgBoxId(GetFocus(), TitleStringId, MsgGraphicMemory);
  return 0;
}

int ObjBufEnsure(uint16_t n, int may_shrink) {
  const int64_t capacity = ObjBufCapacity();
  const int64_t spare = capacity - n;
  if (spare > 200) {
    if (!may_shrink) return 1;
    if (n <= 400) return 2;
    if (capacity < (int64_t)n + 800) return 3;
  }
  const uint32_t wanted = (uint32_t)n + ObjBufSpareRecords;
  if (ObjBufGrow(wanted)) return 4;
  if (ObjBufGrow(wanted)) return 5;
  if (!BuffersNeed()) return 0;
  return ObjBufSwap(wanted);
}

int ObjBufRoomFor(uint32_t k) {
  const uint32_t wanted = (uint32_t)ObjectBuffer.Count + k;
  if (k > ObjBufMaxRequest || wanted > ObjBufMaxRequest) {
    MsgBoxId(GetFocus(), TitleStringId, MsgGraphicMemory);
    return 0;
  }
  return ObjBufEnsure((uint16_t)wanted, 0) ? 1 : 0;
}

void LowMemFreeUndo() {
  if (!UndoSlotLinks.Held || !UndoSlotLinks.Held()) return;
  char text[100];
  StringLoad(MsgMemoryClipboardFree, text);
  if (BoxRun(ShellWindows.Canvas, text, "", MB_YESNO | MB_ICONEXCLAMATION) == IDYES && UndoSlotLinks.Free)
    UndoSlotLinks.Free();
}

void ObjectCopy(int source, int target) {
  if (source == target) return;
  memcpy(&ObjectBuffer.Records[target], &ObjectBuffer.Records[source], sizeof(ObjectRecord));
}

// A failed append: message 923 once. With an empty string of its own the offset the caller
// recorded (the used size) names an empty string inside the used text.
static int TextBufAppendFailed(bool own_empty) {
  if (!TextBuffer.FullMessageShown) TextBufFullSay();
  const SIZE_T size = GlobalSize(TextBuffer.Handle);
  if (own_empty && TextBuffer.Used < size) {
    TextBuffer.Text[TextBuffer.Used] = 0;
    // The last byte of the block stays the shared empty string of all further failures.
    if (TextBuffer.Used + 1u < size) TextBuffer.Used++;
  }
  return 0;
}

static int TextAppend(const char* text, int n, bool own_empty) {
  if (!BuffersNeed()) return 0;
  const uint32_t length = text ? (uint32_t)strlen(text) : (uint32_t)std::max(n, 0);
  const uint32_t used = TextBuffer.Used;
  // A string takes its zero byte as well; room asked for is the bytes asked for.
  if (!TextBufFits(used, length + (text ? 1 : 0))) return TextBufAppendFailed(own_empty);
  const SIZE_T size = TextBlockSize();
  // The block keeps 4000 to 9000 bytes of slack. Resized to the middle of that range, it lasts
  // for 2500 bytes of labels; resized to its lower end, the next label would resize it again,
  // and every label of an import would move the whole text. The text never passes 64 KB, nor
  // does the middle's block.
  if (size < length + used + 4000 || size > length + used + 9000) {
    MemUnlockAll(TextBuffer.Handle);
    const SIZE_T wanted = std::min<SIZE_T>(length + used + 6500, std::max<SIZE_T>(length + used + 4000, 0x10000));
    HGLOBAL block = MemReAlloc(TextBuffer.Handle, wanted, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (block) TextBuffer.Handle = block;
    TextBuffer.Text = (char*)MemLock(TextBuffer.Handle);
    if (!TextBuffer.Text) {
      BuffersLocked = 0;
      BuffersLock();
      if (!BuffersLocked) return 0;
    }
    if (!block) return TextBufAppendFailed(own_empty);
  }
  if (text) {
    memcpy(TextBuffer.Text + used, text, length + 1);
    TextBuffer.Used = (uint16_t)(used + length + 1);
  }
  TextBuffer.FullMessageShown = 0;
  return 1;
}

bool TextBufFits(uint32_t used, uint32_t bytes) { return used < TextBufLimit && used + bytes <= 0xFFFF; }

void TextBufFullSay() {
  MsgBoxId(ShellWindows.Canvas, TitleStringId, MsgTextBufferFull);
  TextBuffer.FullMessageShown = 1;
}

int TextBufAppend(const char* text, int n) { return TextAppend(text, n, true); }

// An empty string inside the used text: the last string when it is empty already (so the labels
// that do not fit one full buffer share one byte), else one zero byte after the used text, else
// any empty string of the text. The used size itself only when there is none at all.
static uint16_t EmptyLabel() {
  const uint32_t used = TextBuffer.Used;
  const char* text = TextBuffer.Text;
  if (used && !text[used - 1] && (used == 1 || !text[used - 2])) return (uint16_t)(used - 1);
  if (used + 1u < GlobalSize(TextBuffer.Handle) && used + 1u <= 0xFFFF) {
    TextBuffer.Text[used] = 0;
    TextBuffer.Used = (uint16_t)(used + 1);
    return (uint16_t)used;
  }
  for (uint32_t p = used; p-- > 0;)
    if (!text[p] && (p == 0 || !text[p - 1])) return (uint16_t)p;
  return (uint16_t)used;
}

int TextBufLabelSet(int record, const char* text) {
  if (!BuffersNeed()) return 0;
  const uint16_t at = TextBuffer.Used;
  if (TextAppend(text, 0, false)) {
    RecWrite(record).Text.LabelOffset = at;
    return 1;
  }
  if (BuffersLocked) RecWrite(record).Text.LabelOffset = EmptyLabel();
  return 0;
}

bool OwnsLabel(const ObjectRecord& r) {
  return IsLabelled(r) ||
         (r.Type == ObjEmpty && (r.DeletionGeneration == ObjText || r.DeletionGeneration == ObjAtom));
}

int TextBufDelete(int record) {
  if (!BuffersNeed()) return 0;
  ObjectRecord& victim = RecWrite(record);
  if (!IsLabelled(victim)) return 0;
  const uint32_t used = TextBuffer.Used;
  const uint32_t offset = victim.Text.LabelOffset;
  if (offset >= used) return 0;
  // A string that another record names too (the empty label of those that did not fit) stays.
  bool shared = false;
  for (int i = 1; i <= ObjectBuffer.Count && !shared; ++i)
    shared = i != record && OwnsLabel(Rec(i)) && Rec(i).Text.LabelOffset == offset;
  const uint32_t removed = shared ? 0 : (uint32_t)strnlen(TextBuffer.Text + offset, used - offset - 1) + 1;
  memmove(TextBuffer.Text + offset, TextBuffer.Text + offset + removed, used - offset - removed);
  // Clear the vacated tail so that any stale offset there reads an empty label.
  memset(TextBuffer.Text + used - removed, 0, removed);
  TextBuffer.Used = (uint16_t)(used - removed);
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    ObjectRecord& r = RecWrite(i);
    if (OwnsLabel(r) && r.Text.LabelOffset > offset) r.Text.LabelOffset = (uint16_t)(r.Text.LabelOffset - removed);
    if (r.Type == ObjBond && (r.Bond.Atom1 == record || r.Bond.Atom2 == record)) r.Bond.Recompute = 1;
  }
  const SIZE_T shrunk = (SIZE_T)TextBuffer.Used + 2000;
  if (shrunk > 8000 && shrunk < GlobalSize(TextBuffer.Handle)) MemReAlloc(TextBuffer.Handle, shrunk, 0);
  return (int)removed;
}

static bool IsLiveBond(const ObjectRecord& r) { return r.Type == ObjBond && r.DeletionGeneration == 0; }

int IsBond(int atom_a, int atom_b) {
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& r = Rec(i);
    if (!IsLiveBond(r)) continue;
    if ((r.Bond.Atom1 == atom_a && r.Bond.Atom2 == atom_b) || (r.Bond.Atom1 == atom_b && r.Bond.Atom2 == atom_a))
      return i;
  }
  return 0;
}

int AtomNextBond(int atom, uint16_t* iterator) {
  for (int i = *iterator + 1; i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& r = Rec(i);
    if (!IsLiveBond(r)) continue;
    if (r.Bond.Atom1 == atom) {
      *iterator = (uint16_t)i;
      return r.Bond.Atom2;
    }
    if (r.Bond.Atom2 == atom) {
      *iterator = (uint16_t)i;
      return r.Bond.Atom1;
    }
  }
  *iterator = 0;
  return 0;
}

void BondsRecomputeSet(uint16_t value) {
  for (int i = 1; i <= ObjectBuffer.Count; ++i)
    if (Rec(i).Type == ObjBond) RecWrite(i).Bond.Recompute = value;
}
