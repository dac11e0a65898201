// Stand-in for the output passes' junction shift: outside any pass it is 0.
#include "render/pending_output_passes.h"

int JunctionStartShift = 0;
