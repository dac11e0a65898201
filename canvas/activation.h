// The hit rectangle and the two routines that apply a selection operation to the objects that
// touch it: ActivateByMouse for the one object under the pointer (anchor points first, then the
// other objects in index order, bonds last) and ActivateInBox for every object in a box. The
// caller sets HitRect first and holds the buffers locked.
#pragma once
#include <windows.h>
#include <cstdint>

// mm, x0 <= x1 and y0 <= y1 whenever it is tested. The select tool also keeps its box here.
extern float HitRect[4];

// HitRect := (x - t, y - t, x + t, y + t); callers pass HitTolerance.
void HitRectSet(const float point[2], float tolerance);

// The first object touching HitRect (passes: anchor points; every type but bonds; bonds) for
// which Activate with the operation changes something, or any touching one with operation 0.
// atoms_bonds_only and only_type restrict the types looked at. Objects known by their region
// bits to lie off the screen are passed over, except in the point-move mode. 0 when none.
uint16_t ActivateByMouse(HDC dc, uint16_t operation, uint16_t redraw, uint16_t atoms_bonds_only, uint8_t only_type);
// Activate on every live object touching HitRect; returns how many changed.
uint16_t ActivateInBox(HDC dc, uint16_t operation, uint16_t redraw);
