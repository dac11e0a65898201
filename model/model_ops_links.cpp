// Calls from the whole-buffer operations into the renderer, the canvas, the shell and the file code.
#include "model/model_ops_links.h"
#include "shell/app_state.h"

ModelOpsHooks ModelOpsLinks = {};

void OpsDrawObject(HDC dc, int index, const View* view, int mode) {
  if (ModelOpsLinks.DrawObject) ModelOpsLinks.DrawObject(dc, index, view, mode);
}

HDC OpsCanvasDc() { return ModelOpsLinks.CanvasDc ? ModelOpsLinks.CanvasDc() : nullptr; }

uint16_t OpsDirtySet(uint16_t state) {
  return ModelOpsLinks.DirtySet ? ModelOpsLinks.DirtySet(state) : AppState.Dirty;
}

void OpsObjectParamsSet(int index, int mode) {
  if (ModelOpsLinks.ObjectParamsSet) ModelOpsLinks.ObjectParamsSet(index, mode);
}

void OpsProgressStep(int k) {
  if (ModelOpsLinks.ProgressStep) ModelOpsLinks.ProgressStep(k);
}

HCURSOR OpsCursorWait() { return ModelOpsLinks.CursorWait ? ModelOpsLinks.CursorWait() : nullptr; }

void OpsCursorRestore(HCURSOR previous) {
  if (ModelOpsLinks.CursorRestore) ModelOpsLinks.CursorRestore(previous);
}

bool OpsConstructing() { return ModelOpsLinks.Constructing && ModelOpsLinks.Constructing(); }

bool OpsPointMoveOn() { return ModelOpsLinks.PointMoveOn && ModelOpsLinks.PointMoveOn(); }

void OpsConstructionIndexSet(int index) {
  if (ModelOpsLinks.ConstructionIndexSet) ModelOpsLinks.ConstructionIndexSet(index);
}

void OpsMovingImageForget() {
  if (ModelOpsLinks.MovingImageForget) ModelOpsLinks.MovingImageForget();
}

void OpsDocumentUntitled() {
  if (ModelOpsLinks.DocumentUntitled) ModelOpsLinks.DocumentUntitled();
  else AppState.DocumentName[0] = 0;
}

void OpsCheckpointReset() {
  if (ModelOpsLinks.CheckpointReset) ModelOpsLinks.CheckpointReset();
}

void OpsViewReset(View* view) {
  if (ModelOpsLinks.ViewReset) ModelOpsLinks.ViewReset(view);
}

void OpsDrawingShown(View* view) {
  if (ModelOpsLinks.DrawingShown) ModelOpsLinks.DrawingShown(view);
}
