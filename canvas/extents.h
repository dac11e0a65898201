// The drawing extents: the bounding box in world mm and the z range of all, the selected or the
// actively marked objects, built from the points of each object's drawn outline (arrow heads by
// style, label boxes, sampled arcs and curves, bond outlines by kind), widened by half the line
// width and mitred at square corners when a print parameter set is given. The view's scroll
// ranges, depth cueing, printing, export and the selection transforms read DrawingExtents right
// after the computation. Called with the buffers locked.
#pragma once
#include <cstdint>

struct PrintParameterSet;

// x min, y min, x max, y max, z min, z max (mm, y downward). A minimum above its maximum marks an
// empty result (no record qualified).
extern float DrawingExtents[6];

// selected_only / active_only filter on the selected flag and the active mark; label_allowance
// measures labels over the full cells of raised and lowered characters and adds a third of their
// height below; print (may be null) brings in line widths, square ends and the shadow and
// highlight shifts; first is the first record looked at (0 = 1).
void ExtentsCompute(uint16_t selected_only, uint16_t active_only, uint16_t label_allowance,
                    const PrintParameterSet* print, uint16_t first);
// Widens the extents to the points (x, y pairs; local to record index through its matrix and
// origin when local is set), each grown by half the width on every side. Points that are not
// finite numbers are left out.
void ExtentsAddPoints(const float* points, int32_t count, uint16_t index, uint16_t local, float width);
// Adds the outline of the record's thick line turning at corner b (coming from a, going on to c),
// mitred while the mitre stays within limit half widths, bevelled beyond.
void ExtentsAddCorner(uint16_t index, const float* a, const float* b, const float* c, uint16_t local, float limit);

// The computation the view and printing are served with: no filters, labels with allowance, the
// current print parameter set, the result in DrawingExtents. For printing only the selected
// records when selected_only is set, with x min, y min, x max, y max also copied to extents.
void ExtentsForView();
void ExtentsForPrint(uint16_t selected_only, float extents[4]);
