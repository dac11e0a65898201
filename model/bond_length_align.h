// Resizing and turning whole molecules about their own geometry: every selected molecule scaled
// so that its mean bond length becomes a target length, and a molecule turned, in a short
// animation, until a picked bond lies horizontal or vertical on the page. The callers save the
// undo snapshot first and mark the document changed afterwards. The buffers must be locked.
#pragma once
#include <cstdint>

// Scales each selected molecule (its selected, bond-connected part with whole groups) about its
// joint atoms, else its centre, so that its mean bond length becomes the target: the current
// grid's point spacing for bond 0, else the spatial length of that bond. A target that is not a
// positive length (a bond of no length, a grid spacing of 0) is refused: 0 and nothing changes;
// otherwise 1.
int BondLengthNormalize(uint16_t bond);

// Turns the bond's whole molecule (with its groups, graphics included) about the bond end nearer
// to point (x, y) until the bond is vertical (vertical non-zero) or horizontal, in steps of at
// most 15 degrees shown as XOR frames 40 ms apart; a bond already so aligned turns by a half turn.
void BondAlign(uint16_t bond, uint16_t vertical, const float point[2]);
