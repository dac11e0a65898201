// Drawing one bond record (type 11) in each of the thirteen bond types and the two temporary
// forms of a dragged atom's neighbourhood: DrawBondObject is the bond branch of DrawObject. Before
// it draws it brings the bond's end offsets up to date, so that a bond ends where it leaves the
// label box of a labelled atom (LabelBoxCache saves measuring one label twice in a row).
#pragma once
#include <windows.h>
#include <cstdint>
#include "render/primitives.h"

struct ObjectDrawContext;
struct View;

void DrawBondObject(ObjectDrawContext& c);

// The end points of the bond as drawn (world mm) after the label shortening. 0 when nothing is
// to be drawn: the shortened bond would point backward (labels overlap; Recompute then keeps
// its value) or is shorter than 1e-6 mm. feedback 1 marks the offsets for recomputation first
// (the feedback modes), normal 1 clears the mark once the ends are settled (the normal modes).
int BondEndsUpdate(HDC hdc, const View* view, int bond, int feedback, int normal, PointMm* s, PointMm* e);

// The inner line of an asymmetric double or aromatic bond (and of their temporary forms) between
// the drawn ends s and e; 0 when it does not fit beside the neighbour bonds.
int BondInnerLine(int bond, PointMm s, PointMm e, SegmentMm* line);

// Hatch spacing and wave length as a safe step (mm): settings files can hold 0, negative or
// absurd values, and every loop that steps along a bond by them must end.
float BondStepLength(float value);
// floor(length / step + 0.5) with the step made safe, at least minimum and at most BondStepsMax.
int BondStepCount(float length, float step, int minimum);
enum { BondStepsMax = 2000 };
constexpr float BondStepMin = 0.05f;   // mm: finer than any printer shows as separate strokes
