// Stand-in for the neighbour-bond list: empty until its module fills it.
#include "render/pending_neighbour_bonds.h"

NeighbourBondListRecord NeighbourBondList = {{}, -1};
