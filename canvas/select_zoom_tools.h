// The select modes and the two view tools of the canvas: SelectToolMouse (click selection by
// object, group, molecule, colour, line width, font size or atom symbol, and box selection) and
// ZoomToolMouse (the magnifier, one zoom by 3 per activation, and the zoom box), which the
// pointer dispatch hands the tools' button and move messages to.
#pragma once
#include <windows.h>
#include <cstdint>
#include "render/view.h"
#include "core/prompt_ids.h"

// The view before the last change by a view tool (zoom box, magnifier, whole drawing, normal
// view); the right button of the view buttons swaps it with the canvas view.
extern View PreviousView;

// Tool 16/17 magnifier, 20 zoom box; pos is the packed client pixel position, point the world
// point in mm (x, y, z).
void ZoomToolMouse(int tool, UINT message, uint32_t pos, float point[3], View* view, const RECT* client);
// The select modes' button and move messages.
void SelectToolMouse(UINT message, uint32_t pos, float point[3], View* view, const RECT* client);

// The pointer input's steps of these modes: a move shows the mode's cursor first; a left press
// in the zoom box or a select mode starts a drag only past the box threshold (24 pixels).
void ZoomToolPointerMove(int tool, uint32_t pos, float point[3], View* view, const RECT* client);
void ZoomToolPress(int tool, uint32_t pos, float point[3], View* view, const RECT* client);
void SelectToolPointerMove(uint32_t pos, float point[3], View* view, const RECT* client);
void SelectToolPress(uint32_t pos, float point[3], View* view, const RECT* client);
// The pointer left the canvas: the select box and the zoom box on the screen are taken off.
void ViewBoxesLeave();
