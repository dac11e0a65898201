// Stand-in for the point-move tool's fragment flag: no fragment is dragged.
#include "render/pending_point_move.h"

uint16_t PointMoveFragmentDrag = 0;
