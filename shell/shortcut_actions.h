// What the shortcut buttons do when clicked and let go of: one row per button names its left and
// right click and what each release does; the families of actions are in the shortcut_* files
// (grid, view, print, AutoChem, edit modes). Here also the display switches, the transform
// buttons, the cancel button and the file buttons.
#pragma once

// The click action of shortcut button index (right = 1 for the right button), run by the button
// procedure after its common handling.
void ShortcutButtonAction(int index, int right);
// After a left or right release on shortcut button index: the buttons that spring back.
void ShortcutButtonUp(int index, int right);

// The cancel button's repeated redraw while Ctrl is held: passes numbered from 0 in the info
// line, until the S key is down after a pass. Returns the number of passes drawn.
int RedrawUntilStopped();
