// The canvas's services for the drawing model.
#include "canvas/canvas_links.h"
#include "canvas/active_objects.h"
#include "canvas/extents.h"
#include "model/model_ops_links.h"

// Points the drawing model's hooks at the canvas; the extents adapter overwrites the shared
// DrawingExtents and copies out only x and y bounds, not z.
static void LinkExtents(uint16_t selected_only, uint16_t active_only, float box[4]) {
  ExtentsCompute(selected_only, active_only, 0, nullptr, 0);
  for (int i = 0; i < 4; ++i) box[i] = DrawingExtents[i];
}

void CanvasLinksInstall() {
  ModelToolLinks.ActiveObjectsDraw = ActiveObjectsDraw;
  ModelToolLinks.Extents = LinkExtents;
}
