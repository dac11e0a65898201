// The shortcut bar along the top edge right of the palettes: its 35 owner-drawn buttons, placed
// from one table and wrapped into as many rows as the bar's width needs.
#pragma once
#include <windows.h>
#include <cstdint>
#include "core/own_button_ids.h"
#include "shell/palettes.h"

// The bar's table: n >= 0 a button; -1..-999 a gap of that percentage of a button's width (-997
// one step back, -998 to the right edge); -1000 - k a row break unless k buttons still fit; 999 ends.
extern const int32_t ShortcutBarLayout[];

// The places of the shortcut buttons for a bar of width pixels and buttons of w x h (the bitmap
// "S_mi" plus 5 each). Buttons without an entry (8, 9, 19) get no place: their Id is 0. Returns the
// number of rows, at least 1; last_row_y (may be null) receives the top of the last row.
int ShortcutBarPlaces(int width, int w, int h, ButtonPlace places[ShortcutButtonCount], int* last_row_y);

// Places the buttons for the width (moving them when move is non-zero) and returns the number of
// rows. The compass keeps its distance from the bar when the bar gains or loses rows.
int HorzShCutLayout(HWND bar, int width, int move);
// The last row's top as the previous layout left it; -1 before the first.
extern int ShortcutLastRowY;

LRESULT CALLBACK HorzShCutWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
