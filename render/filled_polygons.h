// The shapes of the halos around foreground objects, painted in the page background before the
// objects are drawn on top: FillThickLine (the widened band of a line) and FillObjectPolygon (a
// polygon grown outward) in white, one background colour or the page's two-colour gradient, and
// InflatePolygon, which moves every edge of a closed polygon sideways.
#pragma once
#include <windows.h>
#include "render/primitives.h"

struct View;

// The page background of the print options: top and bottom colour (white and white without a
// background); Gradient when they differ.
struct PageBackground {
  COLORREF Top, Bottom;
  int Gradient;
};
PageBackground PageBackgroundColors();

// The band of segment (in record object's frame when object is not 0, else world mm), widened by
// r = |a| / Faktor + |b| mm on both sides and lengthened by r beyond both ends; a negative a ends
// the band flush at the segment's end. extent: the device rectangle the page gradient spans.
// A gradient band is left selected as the clip region (except into a metafile); a solid band
// leaves the null pen selected.
void FillThickLine(HDC dc, const SegmentMm& segment, int object, const View* view, float a, float b,
                   const RECT* extent);
// The polygon of n points (at most 8; in object's frame when in_object_frame is not 0) grown by
// |d| / Faktor mm and filled like FillThickLine. A gradient polygon leaves no clip region selected.
void FillObjectPolygon(HDC dc, const PointMm* points, int n, int object, int in_object_frame, const View* view,
                       float d, const RECT* extent);
// Moves every edge of the closed polygon sideways by d (outward for the corner orders the halos
// use and d > 0), each point to the meeting point of its two moved edges. Where two neighbouring
// edges are parallel the point moves with the edge that ends at it. Nothing changes for d = 0 or
// a first edge shorter than 1e-6; a later edge that short stops the work there.
void InflatePolygon(PointMm* points, int n, float d);
