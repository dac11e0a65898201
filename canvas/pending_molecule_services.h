// Services that the atom and bond tool calls but whose owners have not built them yet; the
// declarations are the ones their owners will have, pending_molecule_services.cpp holds the
// smallest stand-ins.
#pragma once
#include <cstdint>

struct View;

// Screen regions: computes and stores the RegionBits of the object for the view and returns them.
uint16_t ElementRegions(uint16_t index, const View* view);
