// Calls from the whole-buffer operations into the renderer, the canvas, the shell and the file code.
#include "shell/gdi_resources.h"
#include "model/model_ops_links.h"
#include "canvas/tool_state.h"
#include "files/document_state.h"
#include "files/drawing_file.h"
#include "files/progress.h"
#include "model/record_init.h"
#include "render/font_table.h"
#include "render/object_renderer.h"
#include "render/view.h"
#include "shell/app_state.h"
#include "shell/caption.h"
#include "shell/cursors.h"

// The info line's signal (its header comes with the info-line panes).
void SignalBeep(int kind);

ModelOpsHooks ModelOpsLinks = {};

void OpsDrawObject(HDC dc, int index, const View* view, int mode) {
  if (ModelOpsLinks.DrawObject) ModelOpsLinks.DrawObject(dc, index, view, mode);
  else if (dc && view) DrawObject(dc, index, view, mode);
}

HDC OpsCanvasDc() { return ModelOpsLinks.CanvasDc ? ModelOpsLinks.CanvasDc() : ShellGdiObjects.CanvasDC; }

uint16_t OpsDirtySet(uint16_t state) {
  return ModelOpsLinks.DirtySet ? ModelOpsLinks.DirtySet(state) : FDirtySet(state);
}

void OpsObjectParamsSet(int index, int mode) {
  if (ModelOpsLinks.ObjectParamsSet) ModelOpsLinks.ObjectParamsSet(index, mode);
  else ObjectParamsSet((uint16_t)index, (uint16_t)mode);
}

void OpsProgressStep(int k) {
  if (ModelOpsLinks.ProgressStep) ModelOpsLinks.ProgressStep(k);
  else ProgressStep(k);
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
  if (ModelOpsLinks.DocumentUntitled) {
    ModelOpsLinks.DocumentUntitled();
    return;
  }
  AppState.DocumentName[0] = 0;
  CaptionSet(ShellWindows.Main, MainCaptionId, "");
  FileHeaderBlock.Comment[0] = 0;
  CommentBufferSet("");
  ToolState.CurrentAtomDepth = 0;
}

void OpsCheckpointReset() {
  if (ModelOpsLinks.CheckpointReset) ModelOpsLinks.CheckpointReset();
  else ToolState.ConstructionCheckpoint = 0;
}

void OpsViewReset(View* view) {
  if (ModelOpsLinks.ViewReset) {
    ModelOpsLinks.ViewReset(view);
    return;
  }
  if (!view) return;
  view->ViewOriginX = view->ViewOriginY = 0;
  ViewSetup(OpsCanvasDc(), view, ViewReset);
}

void OpsDrawingShown(View* view) {
  if (ModelOpsLinks.DrawingShown) {
    ModelOpsLinks.DrawingShown(view);
    return;
  }
  ToolState.PreviewSwitch = 0;
  if (ViewServices.DrawingRedraw) ViewServices.DrawingRedraw(1);
}

int OpsFontFace(int index, FontFaceRecord* face) {
  if (ModelOpsLinks.FontFace) return ModelOpsLinks.FontFace(index, face);
  // An index the table does not hold has no face to give; one it holds must be lockable.
  if (index < 0 || index >= FontCount) return -1;
  return FontTableGet(index, face);
}

void OpsSignalBeep(int kind) {
  if (ModelOpsLinks.SignalBeep) ModelOpsLinks.SignalBeep(kind);
  else SignalBeep(kind);
}

int OpsDrawingWrite(int target, int selected_only, int write, uint32_t* size) {
  return ModelOpsLinks.DrawingWrite ? ModelOpsLinks.DrawingWrite(target, selected_only, write, size)
                                    : FDrawingWrite(target, (uint16_t)selected_only, (uint16_t)write, size);
}

int OpsDrawingRead(int base_index, int text_base, View* view, int source) {
  return ModelOpsLinks.DrawingRead ? ModelOpsLinks.DrawingRead(base_index, text_base, view, source)
                                   : FDrawingRead(HFILE_ERROR, (uint16_t)base_index, (uint16_t)text_base, view, source, 0);
}
