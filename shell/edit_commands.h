// The Edit menu and the internal editing commands: undo, clipboard, the transform modes of the
// selection, layering, effects, text substitution, duplication, deletion, parameters, groups,
// bond lengths and the placement of pasted objects.
#pragma once
#include <cstdint>

struct View;

// Enters the transform mode of command 205..213 (move, rotate, zoom, zoom and rotate, stretch,
// centre on frame or centroid, mirror): undo point, mode value, the transform flags of ToolState,
// shortcut button and prompt (kept as ToolState.ModePrompt).
// 0 when a guard refused (centring with nothing selected or no points).
int TransformModeEnter(uint16_t id, View* view);
// Moves the live selected objects to the front of the drawing order (to_front 0: index 1 on) or
// to its end, keeping their order among themselves and that of the others; atom references
// follow. One pass over the buffer.
void SelectionReorder(int to_front);
