// Hit rectangle, activation by a click and by a box.
#include "canvas/activation.h"
#include "canvas/screen_regions.h"
#include "core/tool_state.h"
#include "canvas/object_touch.h"
#include "model/atom_bond_index.h"
#include "model/object_buffer.h"
#include "model/selection.h"
#include "render/view.h"

float HitRect[4];

void HitRectSet(const float point[2], float t) {
  HitRect[0] = point[0] - t;
  HitRect[1] = point[1] - t;
  HitRect[2] = point[0] + t;
  HitRect[3] = point[1] + t;
}

uint16_t ActivateByMouse(HDC dc, uint16_t operation, uint16_t redraw, uint16_t atoms_bonds_only, uint8_t only_type) {
  // The inner lines of bonds look at the neighbour bonds; the index answers that without a walk
  // of the buffer per bond. Selection operations add and re-point no bond.
  AtomBondIndexScope bonds;
  const bool point_move = ToolState.PointMoveMode != 0;
  for (int pass = 1; pass <= 3; ++pass)
    for (int i = 1; i <= ObjectBuffer.Count; ++i) {
      const ObjectRecord& r = Rec(i);
      if (!IsLive(r)) continue;
      if (pass == 1 && r.Type != ObjAnchor) continue;
      if (pass == 2 && r.Type == ObjBond) continue;
      if (pass == 3 && r.Type != ObjBond) continue;
      if (atoms_bonds_only && r.Type != ObjAtom && r.Type != ObjBond) continue;
      if (only_type && r.Type != only_type) continue;
      if (!point_move && RegionBitsSkip((uint16_t)i, RegionBitsMask)) continue;
      if (!TestElement((uint16_t)i, &CanvasView, HitRect, 1)) continue;
      if (operation == 0 || Activate(dc, &CanvasView, (uint16_t)i, operation, redraw)) return (uint16_t)i;
    }
  return 0;
}

uint16_t ActivateInBox(HDC dc, uint16_t operation, uint16_t redraw) {
  AtomBondIndexScope bonds;
  uint16_t changed = 0;
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    if (!IsLive(Rec(i)) || !TestElement((uint16_t)i, &CanvasView, HitRect, 1)) continue;
    if (Activate(dc, &CanvasView, (uint16_t)i, operation, redraw)) ++changed;
  }
  return changed;
}
