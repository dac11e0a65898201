// The graphic tools of the canvas: line chains, frames, arrows, circles and arcs (with arc arrows),
// Bezier curves (with Bezier arrows), texts and anchor points, built from a left press, XOR rubber
// bands while the pointer moves, and completions by a right click or the release after a drag.
// The pointer dispatch reaches them through the drawing tools' entries (atom_bond_tool.h).
#pragma once
#include <windows.h>
#include <cstdint>

// The sweep of the arc at the previous pointer move (radians), by which an arc keeps its side.
extern float ArcLastSweep;

// Left press with a graphic tool, after the common start steps; point is the snapped press point.
void GraphicToolStart(const float point[3]);
// The record under construction follows the pointer.
void GraphicToolRubberUpdate(const float point[3]);
// Completion (right press or left release after a drag) after the common completion steps.
void GraphicToolComplete(UINT message, const float point[3]);
