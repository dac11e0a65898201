// Lines, frames and arrows (object types 1, 2, 3): the drawing procedures DrawObject runs for them
// (DrawLineObject, DrawFrameObject, DrawArrowObject), among them the fifteen arrow head styles, which also draw the heads of circle and Bezier arrows. Also the small
// rules the curve procedures share with them.
#pragma once
#include <windows.h>
#include <cstdint>
#include "render/object_renderer.h"
#include "render/primitives.h"

// Arrow head styles. Triples 0-2, 3-5, 6-8: both barbs, the barb on the negative y side, on the
// positive y side; each triple open, filled, filled with a notch. 9 equilibrium; 10-14 arrows with
// a broad shaft of width ShaftWidth.
enum ArrowHeadStyle {
  HeadOpen = 0, HeadFilled = 1, HeadNotched = 2,
  HeadLowerOpen = 3, HeadLowerFilled = 4, HeadLowerNotched = 5,
  HeadUpperOpen = 6, HeadUpperFilled = 7, HeadUpperNotched = 8,
  HeadEquilibrium = 9,
  HeadDoubleToEdges = 10,     // double shaft ending on the head's edges
  HeadDoubleToBase = 11,      // double shaft ending at the head's base
  HeadBlockOutline = 12,
  HeadBlockFilled = 13,
  HeadTriangleOutline = 14,
  HeadStyleCount = 15,
};

// The drawing procedures of the three types.
void DrawLineObject(ObjectDrawContext& c);
void DrawFrameObject(ObjectDrawContext& c);
void DrawArrowObject(ObjectDrawContext& c);

// The dash word a line, frame or arrow draws with: solid (0) for the solid line type and while
// plain lines are on (quick display, XOR modes).
uint16_t ObjectDashWord(const ObjectDrawContext& c, uint16_t dash_word);
// Handles for the point-move tool show in XOR feedback (mode 7) only while it is on.
bool PointMoveHandlesShown(const ObjectDrawContext& c);
// A handle square of half size half_mm about a world point, XOR in the drawing colour.
void ObjectHandleDraw(const ObjectDrawContext& c, PointMm p, float half_mm);
// The colour of a printed fill of palette index fill_index: the palette's, or the shadow colour
// when the printout is not coloured.
COLORREF ObjectFillColor(int fill_index);
