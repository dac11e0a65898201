// What the shortcut buttons do when clicked (ShortcutButtonAction, ShortcutButtonUp of
// shell/own_buttons.h): the display switches, the grid buttons, the view buttons, the canvas mode
// buttons, printing and the file buttons; and the views and grid copies they keep between clicks.
#pragma once
#include <windows.h>
#include <cstdint>
#include "render/view.h"

// The canvas view when the print preview was switched on (or off by the cancel button); in the
// preview the right button of the whole-drawing button swaps it with the canvas view.
extern View PreviewEntryView;
// Whether the grid was shown when AutoAngle came on; switching AutoAngle off shows it again.
extern uint16_t GridShownBeforeAutoChem;

// How the grid buttons draw and erase the grid points (GridPointsDraw; tests watch the pairs).
extern uint16_t (*ShortcutGridDraw)(uint16_t draw, int feedback);

// The cancel button's repeated redraw while Ctrl is held: passes numbered from 0 in the info
// line, until the S key is down after a pass. Returns the number of passes drawn.
int RedrawUntilStopped();
