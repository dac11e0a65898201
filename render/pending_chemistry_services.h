// Services of the AutoChem geometry, neighbour-bond list, point-move tool and shell that
// the chemistry drawing calls, declared here until their own modules provide them. The stand-ins
// in pending_chemistry_services.cpp give each its documented behaviour in the simplest form.
#pragma once
#include <windows.h>
#include <cstdint>
#include "render/primitives.h"

struct View;

// Moves the point by the rigid motion that carries the ideal frame (o, m, r) onto the real frame
// (p, a, q).
void PointFrameMap(float point[3], const float p[3], const float a[3], const float q[3], const float o[3],
                   const float m[3], const float r[3]);

// The bonds (types 13 and 14 while an atom is dragged) and aromatic circles to redraw with a
// dragged atom: Entries[0 .. Last], Last -1 when empty.
struct NeighbourBondListRecord {
  uint16_t Entries[16];
  int32_t Last;
};
extern NeighbourBondListRecord NeighbourBondList;

// 1 while the point-move tool drags a whole fragment rather than one point.
extern uint16_t PointMoveFragmentDrag;

// The diagnostic switches DrawElement, WaitMode and StepMode, DelayMs and DebugKeyWait.
#include "core/diagnostics.h"
