// Laying a molecule into a plane parallel to the drawing plane by clicking its atoms: the first
// click chooses the atom and its molecule, every further click turns the molecule about a
// horizontal axis (at constant z) until the clicked atom has the axis's height, in a short
// animation. The second click's axis passes through the first atom, later axes through the last
// two atoms laid into the plane. PlaneAlignMode takes the mode's moves
// and left presses; PlaneMode of ToolState is its step (1 no atom yet, 2 one axis point, 3 two).
#pragma once
#include <windows.h>
#include <cstdint>

struct View;

struct PlaneAlignRecord {
  float AxisEnd[3];     // the last atom laid into the plane: the height every further atom gets
  float AxisStart[3];   // the other axis point, at the same height
  uint16_t LastAtom;    // the atom at AxisEnd
  uint16_t PrevAtom;    // the atom clicked before it
};
extern PlaneAlignRecord PlaneAlign;

// The number of animation steps for turning atom position p to height z about the axis through
// start and end, in a drawing of count objects: 0 for no turn, else at least 1.
int PlaneTurnSteps(const float p[3], float z, const float start[3], const float end[3], int count);

// The mode's moves and left presses at step (PlaneMode); point is the world point in mm (x, y, z).
void PlaneAlignMode(int step, UINT message, float point[3], View* view);
