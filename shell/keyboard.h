// The main frame's keyboard handler: function keys and their Shift and Ctrl forms become commands,
// letters clicks on shortcut buttons, the block and arrow keys page scrolling of the canvas, and a
// few keys temporary modes that last while the key is held (a ring size for a digit, the
// point-move mode for Ctrl, the delete mode for D, snapping off for F, an axis of rotation for
// X, Y and Z). Two string-table lists can remap key codes first.
#pragma once
#include <windows.h>

struct View;

// Handles WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN and WM_SYSKEYUP of the main frame; lparam and view
// go with every command. 0 when the key was handled, 1 when the platform's default should have it.
int KeyCommand(UINT message, WPARAM wparam, LPARAM lparam, View* view);

// The key after the remapping lists: from and to hold hexadecimal codes, each followed by one
// separator; the code at the position of the first match in from replaces the key. A list that
// ends early (or a code that does not read) ends the search with the key unchanged.
int KeyRemap(int key, const char* from, const char* to);
