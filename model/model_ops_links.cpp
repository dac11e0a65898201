// Calls from the whole-buffer operations into the renderer, the canvas, the shell and the file code.
#include "core/gdi_objects.h"
#include "model/model_ops_links.h"
#include "core/tool_state.h"
#include "model/record_init.h"
#include "core/cursors.h"
#include "core/messages.h"

ModelOpsHooks ModelOpsLinks = {};

void OpsDrawObject(HDC dc, int index, const View* view, int mode) {
  if (ModelOpsLinks.DrawObject) ModelOpsLinks.DrawObject(dc, index, view, mode);
}

HDC OpsCanvasDc() { return ModelOpsLinks.CanvasDc ? ModelOpsLinks.CanvasDc() : ShellGdiObjects.CanvasDC; }

uint16_t OpsDirtySet(uint16_t state) {
  return ModelOpsLinks.DirtySet ? ModelOpsLinks.DirtySet(state) : 0;
}

void OpsObjectParamsSet(int index, int mode) {
  if (ModelOpsLinks.ObjectParamsSet) ModelOpsLinks.ObjectParamsSet(index, mode);
  else ObjectParamsSet((uint16_t)index, (uint16_t)mode);
}

void OpsProgressStep(int k) {
  if (ModelOpsLinks.ProgressStep) ModelOpsLinks.ProgressStep(k);
}

HCURSOR OpsCursorWait() { return ModelOpsLinks.CursorWait ? ModelOpsLinks.CursorWait() : CursorSwitch(WaitCursor); }

void OpsCursorRestore(HCURSOR previous) {
  if (ModelOpsLinks.CursorRestore) ModelOpsLinks.CursorRestore(previous);
  else CursorSwitch(previous);
}

bool OpsConstructing() {
  return ModelOpsLinks.Constructing ? ModelOpsLinks.Constructing() : ToolState.Constructing != 0;
}

bool OpsPointMoveOn() {
  return ModelOpsLinks.PointMoveOn ? ModelOpsLinks.PointMoveOn() : ToolState.PointMoveMode != 0;
}

void OpsConstructionIndexSet(int index) {
  if (ModelOpsLinks.ConstructionIndexSet) ModelOpsLinks.ConstructionIndexSet(index);
  else ToolState.ConstructionIndex = (uint16_t)index;
}

void OpsMovingImageForget() {
  if (ModelOpsLinks.MovingImageForget) ModelOpsLinks.MovingImageForget();
}

void OpsDocumentUntitled() {
  if (ModelOpsLinks.DocumentUntitled) ModelOpsLinks.DocumentUntitled();
}

void OpsCheckpointReset() {
  if (ModelOpsLinks.CheckpointReset) ModelOpsLinks.CheckpointReset();
  else ToolState.ConstructionCheckpoint = 0;
}

void OpsViewReset(View* view) {
  if (ModelOpsLinks.ViewReset) ModelOpsLinks.ViewReset(view);
}

void OpsDrawingShown(View* view) {
  if (ModelOpsLinks.DrawingShown) ModelOpsLinks.DrawingShown(view);
  else ToolState.PreviewSwitch = 0;
}

int OpsFontFace(int index, FontFaceRecord* face) {
  return ModelOpsLinks.FontFace ? ModelOpsLinks.FontFace(index, face) : -1;
}

void OpsSignalBeep(int kind) {
  if (ModelOpsLinks.SignalBeep) ModelOpsLinks.SignalBeep(kind);
  else InfoLineSignal(kind);
}

int OpsDrawingWrite(int target, int selected_only, int write, uint32_t* size) {
  return ModelOpsLinks.DrawingWrite ? ModelOpsLinks.DrawingWrite(target, selected_only, write, size) : 0;
}

int OpsDrawingRead(int base_index, int text_base, View* view, int source) {
  return ModelOpsLinks.DrawingRead ? ModelOpsLinks.DrawingRead(base_index, text_base, view, source) : 0;
}
