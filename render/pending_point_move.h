// Stand-in for the state of the point-move tool that the bond junctions read, until the tool
// provides it.
#pragma once
#include <cstdint>

// 1 while the point-move tool drags a whole fragment rather than one point.
extern uint16_t PointMoveFragmentDrag;
