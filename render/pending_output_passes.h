// Stand-in for the state of the output passes that the bond drawing reads, until the output
// passes provide it (pending_output_passes.cpp).
#pragma once

// Places the filled outline of a bond junction starts at during the output passes: 1 in pass 3,
// 2 in pass 4, else 0.
extern int JunctionStartShift;
