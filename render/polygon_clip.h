// Cutting a small filled polygon in device pixels to a rectangle, for the repair step that redraws
// bonds inside another bond's outline. The clipper handles a polygon whose inside part is one run
// of points; other shapes come out approximated (one corner only).
#pragma once
#include <windows.h>

// A clipped polygon has at most the subject's points plus three (entry, exit, one corner); the
// drawing primitives pass at most 8 subject points, so result arrays hold this many.
enum { PolygonClipResultMax = 10 };

// Inside test with the bounds included: left and right from clip points 0 and 1, top and bottom
// from points 0 and 3 (the rectangle is given as (left, top), (right, top), (right, bottom),
// (left, bottom)). Returns 1 inside, 0 outside.
int PointInRect(int x, int y, const POINT* clip);
// Index of the first clip edge (edge k runs from clip point k to point k + 1, the last back to 0)
// that the segment (x1, y1)-(x2, y2) crosses within both, with the crossing rounded to whole
// pixels; clip_count when no edge is crossed.
int EdgeCrossing(int x1, int y1, int x2, int y2, const POINT* clip, int clip_count, POINT* crossing);
// Clips subject (subject_count points) to the clip rectangle. result needs room for
// PolygonClipResultMax points and may be the subject array itself (then it needs that room too).
void PolygonClip(const POINT* clip, const POINT* subject, POINT* result, int clip_count, int subject_count,
                 int* result_count);
