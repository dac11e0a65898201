// Atoms and aromatic circles in the object renderer. A labelled atom is drawn as its label; an
// unlabelled one (a carbon at a bond corner) only as a small square while it is selected on the
// screen. An aromatic circle is derived from its ring atoms every time it is drawn: the circle of
// a flat ring, or the ellipse of a ring tilted in space, inside the ring.
#pragma once

struct ObjectDrawContext;

void DrawAtomObject(ObjectDrawContext& c);
void DrawAromaticCircleObject(ObjectDrawContext& c);
// Recomputes the circle's centre, depth, radius and matrix from its ring atoms and SizePercent,
// as a guarded change of the one record; a shape that would lie past the drawing's reach is not
// taken (the circle keeps the one it had).
void UpdateAromaticCircle(int index);
