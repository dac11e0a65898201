// TestElement: whether one drawing object touches a world rectangle, the precise test behind
// clicks, box selection and the screen-region bookkeeping. Outlines are tested as straight
// segments (arcs at 6 degrees, Bezier curves at 101 points); filled areas count only through
// their outline, plus a few characteristic points (circle centres, label reference points, anchor
// points). Bonds are tested between their label-clipped ends by the lines their type draws.
// Called with the buffers locked.
#pragma once
#include <cstdint>

struct View;

// rect {x0, y0, x1, y1} in mm with x0 <= x1 and y0 <= y1. 1 when the object at index (1 to the
// count, or the record under construction after it) touches it; index 0, an empty slot and a
// deleted object give 0. The bond test writes the label-clipped end offsets of the bond back into
// the record (through the label box cache it shares with the renderer), and curved arrows build
// their head as a scratch arrow two slots after the last record.
uint16_t TestElement(uint16_t index, const View* view, const float* rect, int32_t trace_tag);

// The bond branch of TestElement, for a live bond record.
uint16_t BondTouchTest(uint16_t index, const View* view, const float* rect);
