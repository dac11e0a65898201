// A copy of the whole drawing in memory, byte for byte: the records with the scratch record before
// them and the slot under construction behind them, the labels, the group table and the deletion
// generations. The flows that replace or extend the drawing from a file, the clipboard or a
// container take one before they start and put it back when the new drawing cannot be had.
#pragma once
#include <windows.h>
#include <cstdint>
#include "model/groups.h"

struct DrawingCopy {
  HGLOBAL Records;            // records 0 .. Count + 1
  HGLOBAL Labels;             // the Used bytes of the text buffer
  uint16_t Count, Used;
  uint16_t FullMessageShown;  // of the text buffer
  GroupTableRecord Groups;
  uint8_t DeletionCounter, LatestDeletion;
  uint16_t Valid;             // 1 while the copy holds a drawing
};

// Copies the drawing (locking the buffers when they are not). 1; or 0 with the copy empty and the
// user told: message 933 when memory is short or the buffers hold less than their counts claim,
// BuffersLock's message when they cannot be locked.
int DrawingCopyTake(DrawingCopy* copy);
// Makes the drawing the copy again, growing the buffers where the drawing read since then has
// shrunk them, and frees the copy. 1, or 0 (the copy kept, message 933) when the buffers cannot
// hold it again or the copy is empty.
int DrawingCopyPutBack(DrawingCopy* copy);
// Frees the copy; nothing happens to an empty one.
void DrawingCopyFree(DrawingCopy* copy);
