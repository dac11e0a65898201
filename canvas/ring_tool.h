// Rings drawn with the chemistry tool: while a ring size is armed the bond drawn from the start
// atom becomes the first side of a regular ring, which the completion builds at once (fused onto
// the bond it is drawn along, with an aromatic circle inside rings of fewer than eight atoms); a
// dotted XOR polygon previews it while the pointer moves. A ring hung on an atom, or fused with
// AutoAngle on, is then handed to the join mode for placement.
#pragma once
#include <windows.h>
#include <cstdint>

struct View;

// Draws the preview of the ring for the bond under construction into the canvas's screen context
// in XOR; a second call with the same state erases it. Nothing without a ring size or an end yet.
void PolygonPreviewDraw();

// The ring part of the chemistry tool's completion, after the end point was snapped and checked:
// point is the end of the first side (mm).
void RingBuild(UINT message, const float point[3]);

// 1 while a ring hung on an atom of the drawing is being placed through the join mode; every left
// press on the canvas and the join mode's cancel clear it.
extern uint16_t RingJoinPlacing;

// The join mode's entry the ring placement calls (TrackJoinMolecules); tests put a recorder in.
extern void (*RingJoinTrack)(int draw, int code, LPARAM lparam, float point[3], View* view, const RECT* client,
                             uint16_t atom);
