// The handlers that the canvas's pointer input hands its button and move messages to: one per
// mode of ToolState and the drawing tools' start, rubber band, end-point snapping and completion.
// point is the world point in mm (x, y, z), pos the packed client pixel position.
#pragma once
#include <windows.h>
#include <cstdint>

struct View;

// View and select tools: tool 16/17 magnifier, 20 zoom box; grid tool 14 position, 15 orientation.
void ZoomToolMouse(int tool, UINT message, uint32_t pos, float point[3], View* view, const RECT* client);
void SelectToolMouse(UINT message, uint32_t pos, float point[3], View* view, const RECT* client);
void GridToolMouse(int tool, UINT message, float point[3]);
// Edit modes.
void RotateMouseDispatch(UINT message, float point[3]);
void PlaneAlignMode(int step, UINT message, float point[3], View* view);
void TrackMovePoint(UINT message, float point[3], uint32_t pos, uint32_t keys, uint16_t ending);
// The object the point-move mode has picked, 0 when none; a left release goes to the mode only
// while it is set (whole objects are dropped there, also when no single point is dragged).
extern uint16_t PointMoveObject;
// Selection transforms and joining molecules.
#include "canvas/transforms.h"
#include "canvas/join_molecules.h"
// Templates on the canvas.
#include "canvas/template_place.h"
// The drawing tools. Start runs after the common start steps (room for a record, construction
// open, checkpoint); the rubber band updates the record under construction for the pointer;
// the end-point snap and the completion run from the completion dispatch.
void ToolStart(float point[3]);
void ToolRubberUpdate(float point[3]);
void ToolEndPointSnap(UINT message, float point[3]);
void ToolComplete(UINT message, float point[3]);
