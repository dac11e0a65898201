// The view buttons of the shortcut bar: the magnifiers, the whole drawing, the normal view and the
// zoom box; their right button goes back to the view before (the whole drawing's in the print
// preview to the view at the preview's start).
#pragma once
#include <cstdint>
#include "render/view.h"

// The canvas view when the print preview was switched on (or off by the cancel button); in the
// preview the right button of the whole-drawing button swaps it with the canvas view.
extern View PreviewEntryView;
// The print preview shows its whole page (read by the hint of the whole-drawing button); a left
// click on any shortcut button clears it.
extern uint16_t PreviewPageShown;

// Button actions, index the button's.
void MagnifierClick(int index);
void WholeDrawingClick(int index);
void NormalViewClick(int index);
void ZoomBoxClick(int index);
void ViewBackClick(int index);
// The right button let go of on a magnifier or the zoom box.
void ViewToolRightUp(int index);
