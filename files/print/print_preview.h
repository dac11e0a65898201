// The print preview page: the sheet as the printer will print it, shown in the canvas.
#pragma once
#include <windows.h>
#include <cstdint>

struct View;

// The printable area of the sheet in drawing mm (left, top, right, bottom) of the last call.
extern float PreviewPageRect[4];
// The unprintable margins of the physical sheet as fractions (left, top, right, bottom).
extern float PreviewMargins[4];

// flag 0: zooms view so that the sheet fills the window. flag 1: paints the sheet and the drawing
// into dc (the window's) through view. Places the drawing by PrintParameters; returns 1.
int PrintPreviewDraw(HWND window, HDC dc, View* view, int flag, int unused = 0);
