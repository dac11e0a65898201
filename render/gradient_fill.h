// FillGradientRect: a device rectangle filled top to bottom with a vertical colour gradient, drawn
// as horizontal bands of solid colour through BackgroundFill, so the background fill mode decides
// whether a band is filled plainly or limited to a region.
#pragma once
#include <windows.h>

// rect: the device rectangle the gradient spans. steps is passed by some callers and not read.
// clip: when given, the bands take their left and right edges from it and bands wholly above or
// below it are not drawn. region: handed to BackgroundFill. Equal colours give one solid fill of
// clip (or rect). Leaves the stock null pen selected; creates and deletes its own pens and brushes.
void FillGradientRect(HDC hdc, const RECT* rect, COLORREF top, COLORREF bottom, int steps, const RECT* clip,
                      HRGN region);

// How many bands FillGradientRect draws over rect (drawn or not): at most 255, never more than the
// rectangle's rows, at least 2 for different colours; 1 for equal colours.
int GradientBandCount(const RECT* rect, COLORREF top, COLORREF bottom);
