// The redraw of the actively marked objects.
#include "canvas/active_objects.h"
#include <initializer_list>
#include "canvas/canvas_context.h"
#include "model/object_buffer.h"
#include "render/object_renderer.h"
#include "render/view.h"

// Finishes one whole pass over the buffer for the first mode before the second begins, so erasing
// one marked object cannot cut into another already drawn in its new image.
void ActiveObjectsDraw(int first_mode, int second_mode) {
  HDC dc = CanvasFeedbackDc();
  if (!dc || !ObjectBuffer.Records) return;
  for (int mode : {first_mode, second_mode}) {
    if (!mode) continue;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) {
      const ObjectRecord& r = Rec(i);
      if (IsLive(r) && (r.ObjectFlags & FlagActive)) DrawObject(dc, i, &CanvasView, mode);
    }
  }
}
