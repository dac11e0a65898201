// The byte-for-byte copy of the drawing that the replacing flows keep and put back.
#include "model/drawing_copy.h"
#include "core/memory.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "model/deletion.h"
#include "model/label_box_cache.h"
#include "model/object_buffer.h"
#include <cstring>

namespace {

// A block of bytes with its content, or null when memory is short.
HGLOBAL BlockOf(const void* data, size_t bytes) {
  // Zero bytes still ask for one, because a moveable block of size zero cannot be locked and would
  // look like a shortage of memory.
  HGLOBAL block = MemAlloc(GMEM_MOVEABLE, bytes ? bytes : 1);
  if (!block) return nullptr;
  void* into = MemLock(block);
  if (!into) {
    GlobalFree(block);
    return nullptr;
  }
  if (bytes) memcpy(into, data, bytes);
  GlobalUnlock(block);
  return block;
}

bool BlockCopyOut(HGLOBAL block, void* to, size_t bytes) {
  const void* from = MemLock(block);
  if (!from) return false;
  if (bytes) memcpy(to, from, bytes);
  GlobalUnlock(block);
  return true;
}

}  // namespace

int DrawingCopyTake(DrawingCopy* copy) {
  *copy = DrawingCopy{};
  if (!BuffersLocked && !BuffersLock()) return 0;   // BuffersLock has told the user
  // Two more than the count, for the record at index 0 and the slot behind the last: a count of 10
  // copies 12 records, 0 to 11.
  const uint32_t records = ObjectBuffer.Count + 2u;
  if (!ObjectBuffer.Records || !TextBuffer.Text || ObjBufCapacity() < records ||
      GlobalSize(TextBuffer.Handle) < TextBuffer.Used) {
    // Buffers that hold less than their counts claim cannot be copied whole.
    MsgBoxId(GetFocus(), TitleStringId, MsgGraphicMemory);
    return 0;
  }
  copy->Records = BlockOf(ObjectBuffer.Records, records * sizeof(ObjectRecord));
  // Labels are tried only once the records are held, so the one test below covers both failures,
  // and the free releases whichever block exists.
  copy->Labels = copy->Records ? BlockOf(TextBuffer.Text, TextBuffer.Used) : nullptr;
  if (!copy->Labels) {
    DrawingCopyFree(copy);
    MsgBoxId(GetFocus(), TitleStringId, MsgGraphicMemory);
    return 0;
  }
  copy->Count = ObjectBuffer.Count;
  copy->Used = TextBuffer.Used;
  copy->FullMessageShown = TextBuffer.FullMessageShown;
  copy->Groups = GroupTable;
  copy->DeletionCounter = DeletionCounter;
  copy->LatestDeletion = LatestDeletion;
  // Set last, so that the put-back refuses a copy that was not completed.
  copy->Valid = 1;
  return 1;
}

int DrawingCopyPutBack(DrawingCopy* copy) {
  if (!copy->Valid || (!BuffersLocked && !BuffersLock())) return 0;
  const uint32_t records = copy->Count + 2u;
  bool room = ObjBufCapacity() >= records || ObjBufGrow(records + ObjBufSpareRecords);
  if (room && GlobalSize(TextBuffer.Handle) < copy->Used + 1u) {
    // The drawing read meanwhile may have shrunk the label block below the kept labels.
    BuffersUnlock();
    // The block may move when it grows, so it is unlocked first and locked again afterwards to
    // renew the text pointer. When growing fails the old handle stays in use, and the buffers are
    // still locked again before the message.
    HGLOBAL grown = MemReAlloc(TextBuffer.Handle, copy->Used + (SIZE_T)TextBufInitialBytes, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (grown) TextBuffer.Handle = grown;
    room = grown != nullptr;
    if (!BuffersLock()) return 0;
  }
  if (!room || !ObjectBuffer.Records || !TextBuffer.Text) {
    MsgBoxId(GetFocus(), TitleStringId, MsgGraphicMemory);
    return 0;
  }
  if (!BlockCopyOut(copy->Records, ObjectBuffer.Records, records * sizeof(ObjectRecord)) ||
      !BlockCopyOut(copy->Labels, TextBuffer.Text, copy->Used)) {
    MsgBoxId(GetFocus(), TitleStringId, MsgGraphicMemory);
    return 0;
  }
  ObjectBuffer.Count = copy->Count;
  TextBuffer.Used = copy->Used;
  TextBuffer.FullMessageShown = copy->FullMessageShown;
  GroupTable = copy->Groups;
  DeletionCounter = copy->DeletionCounter;
  LatestDeletion = copy->LatestDeletion;
  // Cached label boxes were measured on the drawing just replaced.
  LabelBoxCacheEmpty();
  // This also clears Valid, so a second put-back of the same copy returns 0.
  DrawingCopyFree(copy);
  return 1;
}

// Each handle is tested by itself because a failed take can leave records without labels; the
// reset makes a repeated call harmless.
void DrawingCopyFree(DrawingCopy* copy) {
  if (copy->Records) GlobalFree(copy->Records);
  if (copy->Labels) GlobalFree(copy->Labels);
  *copy = DrawingCopy{};
}
