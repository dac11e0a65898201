// Deletion into sixteen cycling generations and undelete: a deleted record keeps its content and
// the number of the generation it was deleted in, so the last deletions can be undone one by one;
// a generation is purged when its number comes round again. Deletion cascades from atoms to their
// bonds, to unlabelled atoms left without bonds and to aromatic circles that lost an atom.
#pragma once
#include <cstdint>

struct View;

enum { DeletionGenerations = 16 };
enum { DeleteSelected = 3, DeleteAll = 4 };   // ObjectsDelete modes (any mode but 3 deletes all)

extern uint8_t DeletionCounter;   // the current generation 1..16
extern uint8_t LatestDeletion;    // the generation of the latest deletion

// The counter back to 1 (start-up, a new drawing, an undo).
void DeletionCounterReset();
// Deletes records first..last (0 = 1 and 0 = the count) into a new generation: mode 3 only the
// selected ones, any other mode every live one. With draw 1 each is first erased on the canvas.
void ObjectsDelete(int first_index, int last_index, const View* view, int draw, int mode);
// Revives the current generation and steps the counter back; returns the first revived index or 0.
// With draw 1 each revived object is drawn.
int ObjectsUndelete(const View* view, int draw);
