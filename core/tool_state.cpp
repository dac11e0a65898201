// The canvas tool state, its values at start and the mode predicates.
#include "core/tool_state.h"

// Holds the canvas tool state in one global record; the predicates only read it. The four kind
// flags are stored values, so ToolKindFlagsSet has to run after each change of CurrentTool.
ToolStateRecord ToolState;

// The reset leaves CurrentTool at 11, which agrees with all four kind flags being 0.
void ToolStateInit() { ToolState = ToolStateRecord{}; }

void ToolKindFlagsSet() {
  const uint16_t t = ToolState.CurrentTool;
  ToolState.ToolIsBezier = t == 6 || t == 10;
  ToolState.ToolIsCircle = t == 5 || t == 9 || t == 14;
  ToolState.ToolIsText = t == 4;
  ToolState.ToolIsAnchor = t == 8;
}

bool IsEditModeActive() {
  return ToolState.PointMoveMode || ToolState.RotateZMode || ToolState.Rotate3DMode || ToolState.BondMode;
}

bool IsTransformModeActive() {
  return ToolState.MoveMode || ToolState.ZoomMode || ToolState.RotateMode || ToolState.MirrorMode;
}

bool IsViewModeActive() {
  return ToolState.GridPositionMode || ToolState.MagnifierMode || ToolState.ZoomBoxMode ||
         ToolState.GridOrientationMode;
}

uint32_t LastPointerPos = 0;
uint16_t IgnoreMoveCount = 0;
uint16_t PointMoveDragging = 0;
uint16_t AutoscrollFineStep = 0;
