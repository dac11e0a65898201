// The select modes and the two view tools of the canvas: SelectToolMouse (click selection by
// object, group, molecule, colour, line width, font size or atom symbol, and box selection) and
// ZoomToolMouse (the magnifier, one zoom by 3 per activation, and the zoom box). Both are declared
// with the other mode handlers in tool_handlers.h.
#pragma once
#include <windows.h>
#include <cstdint>
#include "render/view.h"

// The view before the last change by a view tool (zoom box, magnifier, whole drawing, normal
// view); the right button of the view buttons swaps it with the canvas view.
extern View PreviousView;

// Select hints and zoom hints of the string table.
enum {
  PromptBoxSelectStart = 400, PromptBoxSelectDrag = 401, PromptBoxDeselectStart = 402, PromptBoxDeselectDrag = 403,
  PromptSelectObject = 405, PromptSelectGroup = 406, PromptSelectByParameter = 407, PromptSelectMolecule = 408,
  PromptMagnifierOut = 200, PromptMagnifierIn = 201, PromptZoomBoxStart = 202, PromptZoomBoxDrag = 203,
};
