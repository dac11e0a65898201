// Circles and arcs, circle arrows and aromatic circles, Bezier curves and Bezier arrows, anchors
// and the temporary reference marker: the drawing procedures DrawObject runs for them
// (DrawCircleObject, DrawArcArrowObject, DrawBezierObject, DrawBezierArrowObject, DrawAnchorObject,
// DrawMarkerObject). Curves are chains of short straight segments; the heads of
// the arrows are drawn by the arrow procedure on a temporary arrow record.
#pragma once
#include "render/primitives.h"

struct ObjectDrawContext;

// The drawing procedures of these types; with_fill 0 draws a circle's outline only.
void DrawCircleObject(ObjectDrawContext& c, int with_fill);
void DrawBezierObject(ObjectDrawContext& c);
void DrawAnchorObject(ObjectDrawContext& c);
void DrawArcArrowObject(ObjectDrawContext& c);
void DrawBezierArrowObject(ObjectDrawContext& c);
void DrawMarkerObject(ObjectDrawContext& c);

// Segment count and angles of a circle, arc, circle arrow or aromatic circle record as traced in
// a drawing mode. The trace starts at angle End and turns by Sweep (negative the other way
// round), so it ends at the start angle; Points is the number of points per dash period.
struct CircleTrace {
  float End, Start, Sweep;     // rad
  int Full;                    // equal limits: the whole circle
  int Segments;
  int PeriodPoints;            // broken lines: segments per dash or gap; 1 for solid lines
  int LineType;                // 0 solid (also when the record's spacing is 0), 1 dashed, 2 dotted, 3 dash-dot
};
CircleTrace CircleTraceFor(int index, int mode);

// The point of a Bezier record at parameter t (0 = point 2, 1 = point 1), world millimetres: the
// cubic whose control polygon is point 2, point 4, point 3, point 1.
PointMm BezierPoint(int index, float t);

// A small polygonal circle of r mm about centre on the canvas's own device context through the
// canvas View, with the pen and raster operation that context holds (the ring preview).
void DrawCircleApprox(PointMm centre, float r);
// Builds the temporary arrow of a circle or Bezier arrow's head in the scratch slot count + 2: the
// curve's colour, width and matrix turned so that the local x axis points along d (in the curve's
// frame), from origin (world mm) at the head base towards the tip.
struct ObjectRecord;
ObjectRecord& HeadRecordBuild(int curve, PointMm origin, PointMm d, int style, float head_width, float head_length,
                              uint16_t dash_word);
