// The point-move mode (shortcut button 6): existing objects changed with the mouse. A left press
// without Shift picks the molecule or group under the pointer and drags it whole, dropping it
// onto a handle of another object or a grid point; with Shift one point moves: an atom (its bonds
// follow), a text or anchor, a line or arrow end, a frame corner, a circle's centre or arc end, a
// Bezier point. A double-click message on a text or an atom label opens the text editor for it.
#pragma once
#include <windows.h>
#include <cstdint>
#include "core/prompt_ids.h"

// The object the point-move mode has picked, 0 when none; a left release goes to the mode only
// while it is set (whole objects are dropped there, also when no single point is dragged).
extern uint16_t PointMoveObject;

// Kind of the current press: 1 points (press with Shift), 0 whole objects. Every left press of
// the mode sets it; the canvas sets it to 1 before its one-click edit; the handle search reads it.
extern uint16_t PointMoveKind;
// Where the dragged whole objects were last placed (mm, x y z).
extern float PointMoveLast[3];
// ConstructionIndex when the mode began, restored when it ends.
extern uint16_t PointMoveSavedIndex;

// The mode's button and move messages; point is the world point in mm (x, y, z), pos the packed
// client pixel position.
void TrackMovePoint(UINT message, float point[3], uint32_t pos, uint32_t keys, uint16_t ending);

// Moves handle ConstructionStep of PointMoveObject to the point's x and y (kind 1); kind 0 only
// sets the object's 12 region bits, which every call sets. The pointer is not read.
void ObjectPointMove(const float point[3], uint32_t pointer, uint16_t kind);

// The point-move button's action: switches the mode on (ConstructionIndex kept and set to 0 with
// ConstructionStep, the move cursor, the undo snapshot of the drawing, which replaces the undo
// state of the command before only when the mode changes something), or, when on, ends it with
// the other edit modes.
void PointMoveButtonAction();
