// Where wide bonds meet: the outline of a bond mitred against its neighbour across the open side
// of each unlabelled end atom (sharp corners cut back, wide open sides bevelled), which the bond
// renderer fills in the full render and the extents take their points from. Also the small
// redraw helpers of the canvas tools: the bonds around an atom, an object with its surroundings,
// the active objects but one.
#pragma once
#include <windows.h>
#include "render/primitives.h"

struct View;

// The side lines of the bond seen from atom (one of its atoms): left and right of the direction
// from that end to the other (left being the side of the renderer's n for a bond read from atom
// 1). Bond types 0, 1, 3, 4, 5, 6 and 11.
void BondEndPoints(int bond, int atom, SegmentMm* left, SegmentMm* right, int pen_kind);
// The outline polygon of the bond (world mm), 4 to 6 points, for the types 0, 3, 4, 11 drawn with
// square ends and the types 5 and 6.
void BondJunctionCompute(int bond, PointMm points[6], int pen_kind, int* count);

// site names the calling place for the diagnostic trace.
void DrawBonds(int site, HDC hdc, int atom, const View* view, int mode);
void DrawEnv(int site, HDC hdc, int index, const View* view, int mode);
void DrawActiveExcept(int site, HDC hdc, int except, const View* view, int mode);
