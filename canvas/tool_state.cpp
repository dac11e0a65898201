// The canvas tool state and its values at start.
#include "canvas/tool_state.h"

ToolStateRecord ToolState = {11, 0, 0, 0, 0, 0, 1, 1, 0, 0.0f};

void ToolStateInit() { ToolState = ToolStateRecord{11, 0, 0, 0, 0, 0, 1, 1, 0, 0.0f}; }

uint32_t LastPointerPos = 0;
uint16_t IgnoreMoveCount = 0;
uint16_t AutoscrollFineStep = 0;
