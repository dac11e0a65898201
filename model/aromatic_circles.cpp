// Aromatic circles put into selected rings, and the neighbour bonds of a dragged atom.
#include "model/aromatic_circles.h"
#include <cmath>
#include "core/gdi_objects.h"
#include "core/app_state.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/tool_state.h"
#include "model/model_ops_links.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/record_finite.h"
#include "model/record_init.h"

// Collects the bonds and circles to redraw with a dragged atom, and builds an aromatic circle
// record from the selected atoms. NeighbourBondsMark works in pairs: the call with on changes bond
// types in the drawing itself, and only the later call without it, working from the shared list,
// changes them back. AromaticCircleInsert checks the selection and existing circles before it
// touches the buffer, and undoes its record if the coordinates are refused.
NeighbourBondListRecord NeighbourBondList = {{}, -1};

namespace {

// ListRoom must match the size of Entries in NeighbourBondListRecord.
enum { ListRoom = 16, RingAtomsMax = 7 };

bool Listed(uint16_t index) {
  for (int i = 0; i <= NeighbourBondList.Last; ++i)
    if (NeighbourBondList.Entries[i] == index) return true;
  return false;
}

bool ListFull() { return NeighbourBondList.Last + 1 >= ListRoom; }

void ListAdd(uint16_t index) { NeighbourBondList.Entries[++NeighbourBondList.Last] = index; }

// Ring atoms are packed at the front and a 0 ends them, unless all seven places are taken.
int RingAtomCount(const ObjectRecord& r) {
  int m = 0;
  while (m < RingAtomsMax && r.Aromatic.RingAtoms[m]) ++m;
  return m;
}

bool LiveCircle(const ObjectRecord& r) { return IsLive(r) && r.Type == ObjAromaticCircle; }

}  // namespace

void NeighbourBondsMark(uint16_t atom, uint16_t on) {
  NeighbourBondListRecord& list = NeighbourBondList;
  if (!on) {
    for (int i = 0; i <= list.Last && i < ListRoom; ++i) {
      ObjectRecord& r = RecWrite(list.Entries[i]);
      // Listed circles were not changed, so they need no restoring.
      if (r.Type != ObjBond) continue;
      r.Bond.BondType = r.Bond.BondType == BondDragAromatic ? BondAromatic : BondAsymDouble;
    }
    list.Last = -1;
    return;
  }
  uint16_t own = 0;
  // AtomNextBond returns the atom at the far end and puts the bond's index into own; 0 there ends
  // the walk.
  for (int k = AtomNextBond(atom, &own); own; k = AtomNextBond(atom, &own)) {
    uint16_t other = 0;
    for (int end = AtomNextBond(k, &other); other; end = AtomNextBond(k, &other)) {
      // This bond leads back to the dragged atom, so it is one of its own bonds and not a
      // neighbour.
      if (end == atom) continue;
      ObjectRecord& b = RecWrite(other);
      if (b.Bond.BondType != BondAsymDouble && b.Bond.BondType != BondAromatic) continue;
      // A bond that finds no place must keep its type, because only listed bonds are restored
      // later.
      if (Listed(other) || ListFull()) continue;
      ListAdd(other);
      b.Bond.BondType = b.Bond.BondType == BondAsymDouble ? BondDragAsymDouble : BondDragAromatic;
    }
  }
  for (int i = 1; i <= ObjectBuffer.Count && !ListFull(); ++i) {
    const ObjectRecord& r = Rec(i);
    if (!LiveCircle(r)) continue;
    const int m = RingAtomCount(r);
    for (int k = 0; k < m; ++k)
      if (r.Aromatic.RingAtoms[k] == atom) {
        ListAdd((uint16_t)i);
        break;
      }
  }
}

int AromaticCircleInsert(const View* view) {
  uint16_t atoms[RingAtomsMax] = {};
  int n = 0;
  double sum[3] = {0, 0, 0};
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& r = Rec(i);
    if (!IsLive(r) || r.Type != ObjAtom || !(r.ObjectFlags & FlagSelected)) continue;
    // Reached with the eighth selected atom; the message comes before anything has been changed.
    if (n == RingAtomsMax) {
      MsgBoxId(ShellWindows.Canvas, TitleStringId, MsgRingSizeInvalid);
      return 0;
    }
    atoms[n++] = (uint16_t)i;
    sum[0] += r.Atom.OriginX;
    sum[1] += r.Atom.OriginY;
    sum[2] += r.Atom.Z;
  }
  if (n < 3) {
    MsgBoxId(ShellWindows.Canvas, TitleStringId, MsgRingSizeInvalid);
    return 0;
  }
  // The same atoms in any order are the same ring.
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& r = Rec(i);
    if (!LiveCircle(r) || RingAtomCount(r) != n) continue;
    int same = 0;
    // Counts equal pairs. With distinct atoms in both rings, n matches mean the same set: 4, 7, 9
    // against 9, 4, 7 gives 3.
    for (int k = 0; k < n; ++k)
      for (int j = 0; j < n; ++j) same += r.Aromatic.RingAtoms[k] == atoms[j];
    if (same == n) {
      MsgBoxId(ShellWindows.Canvas, TitleStringId, MsgRingExists);
      return 0;
    }
  }
  const float c[3] = {(float)(sum[0] / n), (float)(sum[1] / n), (float)(sum[2] / n)};
  const ObjectRecord& first = Rec(atoms[0]);
  const double dx = first.Atom.OriginX - c[0], dy = first.Atom.OriginY - c[1], dz = first.Atom.Z - c[2];
  // The ring is treated as regular and measured by its first atom alone: corner is the distance
  // from centre to atom, side half an edge, inner the distance to an edge's middle. A hexagon with
  // corner 1 has side 0.5 and inner about 0.866. The fmax keeps rounding from passing a negative
  // number to the root.
  const double corner = std::sqrt(dx * dx + dy * dy + dz * dz);
  const double side = std::sin(3.141593 / n) * corner;
  const double inner = std::sqrt(std::fmax(0.0, corner * corner - side * side));
  // Room for the new record (and the one under construction after it) before it is written.
  if (!ObjBufRoomFor(2)) return 0;
  const int index = ObjectBuffer.Count + 1;
  ToolStateRecord& t = ToolState;
  // Kept so that a refused circle can put the tool and step back.
  const uint16_t tool = t.CurrentTool, step = t.ConstructionStep;
  RecWrite(index) = ObjectRecord{};
  t.CurrentTool = ObjAromaticCircle;
  t.ConstructionStep = 3;
  ObjectParamsSet((uint16_t)index, ParamsNewRecord);
  ObjectBuffer.Count = (uint16_t)index;
  ObjectRecord& r = RecWrite(index);
  r.Type = ObjAromaticCircle;
  r.Aromatic.OriginX = c[0];
  r.Aromatic.OriginY = c[1];
  r.Aromatic.Z = c[2];
  r.Aromatic.Radius = 1.0f;
  // Radius stays 1 and the matrix carries the size. With AromCircle at 80, an inner distance of
  // 0.866 gives a scale of about 0.69.
  r.Matrix[0] = r.Matrix[3] = (float)(inner * BondParameters.AromCircle / 100.0);
  r.Aromatic.StartAngle = r.Aromatic.EndAngle = 0;
  r.Aromatic.Direction = 0;
  // The zeros behind the last atom are what RingAtomCount stops at.
  for (int k = 0; k < RingAtomsMax; ++k) r.Aromatic.RingAtoms[k] = k < n ? atoms[k] : 0;
  r.ObjectFlags |= FlagSelected;
  // The circle of a wide ring tilted in space, at a large size, may lie past the drawing's reach:
  // it is refused, and the drawing stays as it was.
  if (!RecordFinite(r)) {
    ObjectBuffer.Count = (uint16_t)(index - 1);
    RecWrite(index) = ObjectRecord{};
    t.CurrentTool = tool;
    t.ConstructionStep = step;
    CoordinatesRefused();
    return 0;
  }
  OpsDrawObject(ShellGdiObjects.CanvasDC, index, view, 2);
  // The new record took one place in the buffer, so the construction index moves up by one.
  t.ConstructionIndex = (uint16_t)(t.ConstructionIndex + 1);
  t.ConstructionStep = 1;
  t.CurrentTool = ObjBond;
  t.Constructing = 0;
  return 1;
}
