// Empty handlers for the canvas modes and drawing tools that are not built yet, so that the
// pointer dispatch reaches a named function for every mode.
#include "canvas/tool_handlers.h"
#include "canvas/pending_canvas_services.h"
#include "core/tool_state.h"

void RotateMouseDispatch(UINT, float*) {}
void PlaneAlignMode(int, UINT, float*, View*) {}
