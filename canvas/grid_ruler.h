// The drawing grid and the ruler of the canvas: the lattice arithmetic of the current grid (square
// or hexagonal, with origin, spacing and direction), snapping points to it, drawing its points and
// the ruler's ticks into the canvas's screen context, and the two grid tools whose clicks move the
// grid origin or set origin, spacing and direction at once.
#pragma once
#include <windows.h>
#include <cstdint>

struct View;

// Moves point (mm, x y z) to the nearest point of the current grid (nearest row first, then the
// nearest point of that row), gives it the grid's z origin and returns 1 when it lies in the
// canvas View (bounds included), else 0. A grid without a usable spacing, origin or direction
// (0, negative or not finite, as a settings file may hold) leaves the point alone and returns 0.
uint16_t GridSnap(float point[3]);

// Feedback bits of GridPointsDraw: take the transform feedback off first, put it back after.
enum : int { GridFeedbackOff = 1, GridFeedbackOn = 2 };
// Draws the current grid's points in the grid colour (draw != 0) or erases them in the background
// colour, straight into the canvas's screen context. 1 when drawn; 0 when the points would lie
// under 4 pixels apart, the grid is unusable, or Esc stopped the drawing.
uint16_t GridPointsDraw(uint16_t draw, int feedback);

// Draws (draw != 0) or erases the ruler along the bottom and left edges of the canvas for view:
// one tick per millimetre or tenth of an inch, every tenth on the grid origin while the grid shows.
void RulerDraw(const View* view, uint16_t draw);

// The orientation tool's first point (mm), kept between its two clicks.
extern float GridOrientationFirstPoint[3];
// The grid tools' button and move messages: tool 14 moves the origin, 15 sets origin, spacing and
// direction; point is the world point in mm (x, y, z).
void GridToolMouse(int tool, UINT message, float point[3]);
// The pointer input's steps of the grid tools: a move shows the tool's cursor first; the position
// tool's press and the orientation tool's completion take the ruler off while the grid moves.
void GridToolPointerMove(int tool, float point[3]);
void GridToolPress(int tool, float point[3]);
void GridOrientationComplete(UINT message, float point[3]);
