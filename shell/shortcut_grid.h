// The grid buttons of the shortcut bar: the two grids shown and hidden (right button: their
// settings), the three grid types, finer and coarser spacing, and the grid position and
// orientation tools with their way back to the grid before them.
#pragma once
#include <cstdint>

// How the grid buttons draw and erase the grid points (GridPointsDraw; tests watch the pairs).
extern uint16_t (*ShortcutGridDraw)(uint16_t draw, int feedback);

// The button of the current grid (1 or 2).
int CurrentGridButton();

// Button actions, index the button's.
void GridShowClick(int index);
void GridSettingsClick(int index);
void GridTypeClick(int index);
void GridTypeRightClick(int index);
void GridFinerClick(int index);
void GridCoarserClick(int index);
void GridPositionClick(int index);
void GridOrientationClick(int index);
void GridPreviousClick(int index);
// The right button let go of on the position or orientation button.
void GridToolRightUp(int index);
