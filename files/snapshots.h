// Snapshots: whole drawings kept in memory in drawing-file form together with a copy of the View.
// Slot 4 holds the undo state, slot 6 hands a library drawing over to the user's drawing, slot 7
// keeps the user's drawing while a library or template is shown. The drawing writer and reader
// treat the slot numbers as drawing stream codes. Also here: the second copy of the drawing comment.
#pragma once
#include <windows.h>
#include <cstdint>
#include "render/view.h"

struct SnapshotSlot {
  HGLOBAL Block;       // movable, zero-filled, shareable; 16 bytes more than the writer measured
  uint8_t* Position;   // read and write position while the writer or reader runs
  uint32_t ByteCount;  // bytes written; non-zero when the slot has content
  uint16_t Valid;      // 1 while the block is allocated
  View SavedView;      // the canvas's view when the snapshot was taken
};

// The slot with that number (4, 6 or 7), or null for any other number.
SnapshotSlot* SnapshotSlotGet(int slot);
bool SnapshotHasData(int slot);
// Frees the slot's memory and marks it empty; nothing happens when it is empty already.
void SnapshotFree(int slot);
// Stores the whole drawing (after compaction with flags 5) and the canvas's view in the slot;
// 1 on success, 0 otherwise (message 933 when memory is short, the slot then empty).
int SnapshotSave(int slot);
// Reads the slot back: with append 0 into an emptied drawing, with append 1 after the objects and
// labels present. With restore_view 1 the saved view replaces the canvas's view. Returns the
// reader's result (1 or 0), 0 for an empty or invalid slot. The slot stays valid.
int SnapshotRestore(int slot, int restore_view, int append);

// A command that must take its undo point before it knows whether it changes anything (a paste
// before the clipboard has been read) takes the slot's content out first (the slot is then
// empty), and afterwards either puts it back byte for byte, dropping what the slot holds by
// then, or lets it go.
SnapshotSlot SnapshotTakeOut(int slot);
void SnapshotPutBack(int slot, SnapshotSlot* taken);
void SnapshotLetGo(SnapshotSlot* taken);

// The saved comment: created empty at start-up, freed at exit with the slots.
int SnapshotsCreate();
void SnapshotsFree();
extern HGLOBAL SavedComment;
// Copies the comment buffer into the saved comment, and back.
void CommentSave();
void CommentRestore();
