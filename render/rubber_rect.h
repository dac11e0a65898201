// The canvas's rubber rectangle: the outline of a world rectangle in one raster operation, used
// for selection boxes and the handle squares of the renderer.
#pragma once
#include <windows.h>

struct View;

// The outline of rect {x0, y0, x1, y1} (mm) with a new 1-pixel pen of the style and colour in
// raster operation rop over a transparent background, the four sides from the first corner; the
// DC's pen, raster operation and background mode come back as they were.
void RubberRectDraw(HDC hdc, const float* rect, const View* view, COLORREF color, int pen_style, int rop);
