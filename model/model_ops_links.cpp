// Calls from the whole-buffer operations into the renderer, the canvas and the file code.
#include "model/model_ops_links.h"
#include "core/tool_state.h"
#include "model/object_buffer.h"

// All hooks start out null. The functions below test theirs on each call, so the model operations
// also run with no renderer, canvas or file code attached.
ModelDrawHooks ModelDrawLinks = {};
ModelToolHooks ModelToolLinks = {};
ModelDocumentHooks ModelDocumentLinks = {};
ModelFeedbackHooks ModelFeedbackLinks = {};

void OpsDrawObject(HDC dc, int index, const View* view, int mode) {
  if (ModelDrawLinks.DrawObject) ModelDrawLinks.DrawObject(dc, index, view, mode);
}

// A result of 0 can also mean that no hook is set.
uint16_t OpsDirtySet(uint16_t state) {
  return ModelDocumentLinks.DirtySet ? ModelDocumentLinks.DirtySet(state) : 0;
}

void OpsProgressStep(int k) {
  if (ModelFeedbackLinks.ProgressStep) ModelFeedbackLinks.ProgressStep(k);
}

void OpsDocumentUntitled() {
  if (ModelDocumentLinks.DocumentUntitled) ModelDocumentLinks.DocumentUntitled();
}

void OpsViewReset(View* view) {
  if (ModelDrawLinks.ViewReset) ModelDrawLinks.ViewReset(view);
}

// Without a hook this still has an effect: it clears the preview switch itself.
void OpsDrawingShown(View* view) {
  if (ModelDrawLinks.DrawingShown) ModelDrawLinks.DrawingShown(view);
  else ToolState.PreviewSwitch = 0;
}

// The fallback is -1 here, not 0, and face is left unwritten.
int OpsFontFace(int index, FontFaceRecord* face) {
  return ModelDrawLinks.FontFace ? ModelDrawLinks.FontFace(index, face) : -1;
}

// Without a hook size is not written, so it means nothing after a result of 0.
int OpsDrawingWrite(int target, int selected_only, int write, uint32_t* size) {
  return ModelDocumentLinks.DrawingWrite ? ModelDocumentLinks.DrawingWrite(target, selected_only, write, size) : 0;
}

int OpsDrawingRead(int base_index, int text_base, View* view, int source) {
  return ModelDocumentLinks.DrawingRead ? ModelDocumentLinks.DrawingRead(base_index, text_base, view, source) : 0;
}

void OpsActiveObjectsDraw(int first_mode, int second_mode) {
  if (ModelToolLinks.ActiveObjectsDraw) ModelToolLinks.ActiveObjectsDraw(first_mode, second_mode);
}

void OpsExtents(uint16_t selected_only, uint16_t active_only, float box[4]) {
  if (ModelToolLinks.Extents) {
    ModelToolLinks.Extents(selected_only, active_only, box);
    return;
  }
  // The box starts inverted so that the first point sets all four sides. If no object qualifies it
  // stays inverted (99999 to -99999), which is how a caller can recognise an empty result.
  box[0] = box[1] = 99999.0f;
  box[2] = box[3] = -99999.0f;
  auto add = [&](float x, float y) {
    if (x < box[0]) box[0] = x;
    if (y < box[1]) box[1] = y;
    if (x > box[2]) box[2] = x;
    if (y > box[3]) box[3] = y;
  };
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& r = Rec(i);
    // Bonds refer to their ends by atom index, so the atoms supply the extent; a selected bond
    // between unselected atoms adds nothing.
    if (!IsLive(r) || r.Type == ObjBond || r.Type == ObjMarker) continue;
    if (selected_only && !(r.ObjectFlags & FlagSelected)) continue;
    if (active_only && !(r.ObjectFlags & FlagActive)) continue;
    // A Bezier curve stays within the hull of its control points, so adding all four encloses it.
    // Other types add just their origin, not their full size.
    if (r.Type == ObjBezier || r.Type == ObjBezierArrow)
      for (int k = 0; k < 4; ++k) add(r.Bezier.PointX[k], r.Bezier.PointY[k]);
    else
      add(r.Line.OriginX, r.Line.OriginY);
  }
}
