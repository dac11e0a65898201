// Operations on the object buffer as a whole: duplicating the selection, moving one object to the
// back or the front of the drawing order, compacting the buffer and clearing the drawing. Every
// one that moves records renumbers the atom references of bonds and aromatic circles. The buffers
// must be locked.
#pragma once
#include <cstdint>

struct View;

// ObjBufCompact flags; callers combine them as 13, 5 or 4.
enum {
  CompactLooseAtoms = 1,   // unlabelled atoms that no bond uses become empty records
  CompactEmpty = 4,        // remove empty records
  CompactDeleted = 8,      // remove deleted records (their undelete ends)
};
enum { ReorderToBack = 0, ReorderToFront = 1 };

// Appends a copy of every live selected object behind the last record (atoms shared by copied
// bonds and rings are copied once), each text and atom with a copy of its label; returns 1, or 0
// with one message and nothing added when the records or their labels do not fit.
int SelectionDuplicate();
// Moves record k to index 1 (direction 0) or to the count (direction 1).
void ObjectReorder(int direction, int k);
// Removes records by the flags and returns how many were removed; 0 while an object is being
// constructed or the point-move mode is on.
int ObjBufCompact(int flags);
// Empties the drawing; mode 2 also starts a new untitled document (groups, deletion counter and
// atom depth reset), any other mode keeps those.
void DrawingClear(View* view, int mode);
