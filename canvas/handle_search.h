// HitCh, the handle search: the handle (hot spot) of an object that lies under the pointer, by
// distance in device pixels so that the catch area has one size on the screen at every zoom.
// Handle numbers by type: line and arrow ends 1-2, frame corners 1-4, circle centre 1 and arc
// ends 2-3, Bezier points 1-4 (1 and 2 the ends of the curve), label reference point 1, anchor 1.
// The buffers must be locked; the search changes nothing in the drawing.
#pragma once
#include <cstdint>

struct View;

enum HitFilter : int32_t { HitFilterNone = 0, HitFilterSelected = 1, HitFilterActive = 2 };

// pointer: packed client pixels (x low word, y high word, both unsigned). world receives the
// handle's (x, y, z) in mm, written only when a handle is found; z is 0 but for an atom and the
// centre of an aromatic circle. index and handle receive the object and its handle number (0
// when none). single: 0 searches all objects, else only that one. include: only objects whose
// selected bit (1) or active mark (2) is set; exclude: pass those over; skip: an index to pass
// over. restriction: 0 any handle, else only that handle number of circles, arcs and Bezier
// objects. Returns the type of the object found, 0 for none.
uint16_t HitCh(uint32_t pointer, float world[3], const View* view, uint16_t* index, uint8_t* handle,
               uint16_t single, int32_t include, uint16_t skip, int32_t exclude, int32_t restriction);

// The canvas's search at a world point through CanvasView: fills HitIndex, HitHandle and HitType
// of ToolState, writes the handle's position into point and returns HitType. leave_out is an
// object not to find; stale_bits searches as if no object's region bits were up to date (for a
// point that grid snapping or AutoChem moved away from the pointer).
uint16_t HitCh(float point[3], uint16_t leave_out, int stale_bits);
