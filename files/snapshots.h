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

// An undo point taken before it is known whether the drawing will change: a dialog that may be
// cancelled or confirmed unchanged, a command that may find nothing to act on, a mode that may be
// left without a change. UndoPointTentative keeps the undo state of the command before aside and
// saves the drawing as it stands as the undo state; UndoPointSettle, once the command or mode is
// over, gives the undo state before back when Undo would bring back the drawing as it now is (its
// objects, labels, selection and comment: the parameter sets, the face list and the time stamp,
// which Undo does not take back, are not compared), and lets it go otherwise. When something else
// has replaced or freed the undo state meanwhile, the held state is let go and the slot left as
// it is. Settling a point that is not held does nothing.
struct HeldUndo {
  SnapshotSlot Before;   // the undo state of the command before
  uint32_t Taken;        // which save of the undo slot this point made, 0 none
  uint16_t Held;
  uint16_t GaveBack;     // the last settling gave the undo state before back
};
void UndoPointTentative(HeldUndo* held);
void UndoPointSettle(HeldUndo* held);
// While a slot is saved or a held undo point settles, the drawing writer's bytes for the slot go to
// the slot's own sink: straight into the block made for the save, or compared with what the undo
// slot holds. SnapshotSinkActive says so for the slot; SnapshotSinkTake takes n bytes and answers
// how many it took: fewer ends the writer's pass (the block full, or bytes that differ from the
// save).
bool SnapshotSinkActive(int slot);
int SnapshotSinkTake(const void* bytes, int n);
// The one held undo point of the canvas modes that change the drawing under the pointer (point
// move, the rotations, plane alignment, joining, the transforms of the selection): each mode begins
// it when it starts (settling one still held first) and ends it when it ends.
void ModeUndoBegin();
void ModeUndoEnd();
// Whether the last end of the modes' undo point found the drawing unchanged and gave the undo
// state before back.
bool ModeUndoGaveBack();

// The saved comment: created empty at start-up, freed at exit with the slots.
int SnapshotsCreate();
void SnapshotsFree();
extern HGLOBAL SavedComment;
// Copies the comment buffer into the saved comment, and back.
void CommentSave();
void CommentRestore();
