// Counting the records of the drawing by state and kind.
#include "model/statistics.h"
#include "model/groups.h"
#include "model/object_buffer.h"

// Each record is sorted as empty, deleted or live, and only live ones reach the selection and kind
// counters. Totals build up in a local record that replaces the shared one at the end.
ObjectStatisticsRecord ObjectStatistics = {};

// Types counted as other graphics (aromatic circles and markers count in no kind).
static bool IsOtherGraphic(uint8_t type) {
  switch (type) {
    case ObjLine: case ObjFrame: case ObjArrow: case ObjCircle: case ObjBezier: case ObjFileObject:
    case ObjAnchor: case ObjArcArrow: case ObjBezierArrow: case ObjPlainBond:
      return true;
    default:
      return false;
  }
}

void BufferStatistics() {
  ObjectStatisticsRecord s = {};
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& r = Rec(i);
    if (r.Type == ObjEmpty) {
      s.Empty++;
      continue;
    }
    // Deleted records still carry a type, so without this exit they would also count as atoms or
    // bonds.
    if (r.DeletionGeneration != 0) {
      s.Deleted++;
      continue;
    }
    s.Live++;
    const bool selected = (r.ObjectFlags & FlagSelected) != 0;
    if (selected) s.Selected++;
    else s.Unselected++;
    // These tests overlap: a selected foreground bond also raises SelectedChemistry, Bonds,
    // ForegroundBonds and ForegroundObjects.
    if (selected && (r.Type == ObjBond || r.Type == ObjAtom)) s.SelectedChemistry++;
    if (r.Type == ObjAtom) s.Atoms++;
    if (IsLabelled(r)) s.Labels++;
    if (r.Type == ObjBond) {
      s.Bonds++;
      if (r.ForegroundLevel) s.ForegroundBonds++;
    }
    if (IsOtherGraphic(r.Type)) s.OtherGraphics++;
    if (r.ForegroundLevel) s.ForegroundObjects++;
  }
  for (int g = 1; g < 256; ++g)
    if (GroupTable.Entries[g]) s.GroupsInUse++;
  ObjectStatistics = s;
}
