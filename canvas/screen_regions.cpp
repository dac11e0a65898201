// RegionBits of one object and the reading rule.
#include "canvas/screen_regions.h"
#include "core/app_state.h"
#include "canvas/object_touch.h"
#include "model/object_buffer.h"
#include "render/view.h"

uint16_t ElementRegions(uint16_t index, const View* view) {
  if (!ObjectBuffer.Records || index == 0 || index >= ObjBufCapacity()) return 0;
  RecFlags(index) &= (uint16_t)~RegionBitsMask;
  const float whole[4] = {view->Cells[0][0][0], view->Cells[0][0][1], view->Cells[3][2][2], view->Cells[3][2][3]};
  if (!TestElement(index, view, whole, 2)) return 0;
  uint16_t bits = 0;
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 3; ++column)
      if (TestElement(index, view, view->Cells[row][column], 2)) bits |= RegionCellMask(row, column);
  // The touch test may have moved records (a scratch head two slots on), never this one.
  RecFlags(index) |= bits;
  return bits;
}

uint16_t RegionCellMask(int row, int column) {
  if (row < 0 || row > 3 || column < 0 || column > 2) return 0;
  return (uint16_t)(1u << (row * 3 + column));
}

bool RegionBitsSkip(uint16_t index, uint16_t mask) {
  return index <= RegionBitsValidTo && !(Rec(index).ObjectFlags & mask);
}
