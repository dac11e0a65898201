// Deleting records into generations, purging the generation that comes round again, and undelete.
#include "model/deletion.h"
#include <vector>
#include "core/gdi_objects.h"
#include "model/buffer_maintenance.h"
#include "model/model_ops_links.h"
#include "model/object_buffer.h"

uint8_t DeletionCounter = 1;
uint8_t LatestDeletion = 1;

void DeletionCounterReset() { DeletionCounter = 1; }

static bool LabelEmpty(const ObjectRecord& r) {
  return RecLabel(r)[0] == 0;
}

namespace {

// One deletion pass. The live bonds of every atom are listed once up front (in index order, as
// AtomNextBond walks them) and counted as bonds go, so the cascade costs one pass over the buffer
// instead of a walk per atom.
struct DeletionPass {
  uint8_t Generation;
  int Draw;
  HDC Dc;
  const View* ViewUsed;
  int Count;
  std::vector<uint16_t> LiveBonds;    // by record index
  std::vector<uint32_t> BondsStart;   // CSR offsets into BondsOf, by record index
  std::vector<uint16_t> BondsOf;

  bool Valid(int i) const { return i >= 1 && i <= Count; }

  void ListBonds() {
    LiveBonds.assign(Count + 2, 0);
    for (int i = 1; i <= Count; ++i) {
      const ObjectRecord& r = Rec(i);
      if (r.Type != ObjBond || r.DeletionGeneration) continue;
      if (Valid(r.Bond.Atom1)) LiveBonds[r.Bond.Atom1]++;
      if (Valid(r.Bond.Atom2) && r.Bond.Atom2 != r.Bond.Atom1) LiveBonds[r.Bond.Atom2]++;
    }
    BondsStart.assign(Count + 2, 0);
    for (int i = 1; i <= Count; ++i) BondsStart[i + 1] = BondsStart[i] + LiveBonds[i];
    BondsOf.assign(BondsStart[Count + 1], 0);
    std::vector<uint32_t> fill(BondsStart.begin(), BondsStart.end());
    for (int i = 1; i <= Count; ++i) {
      const ObjectRecord& r = Rec(i);
      if (r.Type != ObjBond || r.DeletionGeneration) continue;
      if (Valid(r.Bond.Atom1)) BondsOf[fill[r.Bond.Atom1]++] = (uint16_t)i;
      if (Valid(r.Bond.Atom2) && r.Bond.Atom2 != r.Bond.Atom1) BondsOf[fill[r.Bond.Atom2]++] = (uint16_t)i;
    }
  }

  void Delete(int i) {
    ObjectRecord& r = RecWrite(i);
    if (Draw) OpsDrawObject(Dc, i, ViewUsed, 1);
    r.DeletionGeneration = Generation;
    if (r.Type == ObjBond) {
      r.Bond.ChainMark = 0;
      if (Valid(r.Bond.Atom1)) LiveBonds[r.Bond.Atom1]--;
      if (Valid(r.Bond.Atom2) && r.Bond.Atom2 != r.Bond.Atom1) LiveBonds[r.Bond.Atom2]--;
    }
  }

  // An unlabelled atom that no live bond holds any more goes with the bond that held it.
  void DeleteIfLoose(int atom) {
    if (!Valid(atom)) return;
    const ObjectRecord& a = Rec(atom);
    if (a.Type == ObjAtom && !a.DeletionGeneration && LabelEmpty(a) && LiveBonds[atom] == 0) Delete(atom);
  }

  void DeleteAtom(int atom) {
    for (uint32_t k = BondsStart[atom]; k < BondsStart[atom + 1]; ++k) {
      const int b = BondsOf[k];
      if (!IsLive(Rec(b))) continue;
      Delete(b);
      const ObjectRecord& bond = Rec(b);
      const int other = bond.Bond.Atom1 == atom ? bond.Bond.Atom2 : bond.Bond.Atom1;
      if (other != atom) DeleteIfLoose(other);
    }
    Delete(atom);
  }

  void DeleteBond(int b) {
    Delete(b);
    DeleteIfLoose(Rec(b).Bond.Atom1);
    DeleteIfLoose(Rec(b).Bond.Atom2);
  }

  bool RingBroken(const ObjectRecord& circle) const {
    for (int k = 0; k < 7 && circle.Aromatic.RingAtoms[k]; ++k) {
      const int a = circle.Aromatic.RingAtoms[k];
      if (!Valid(a) || !IsLive(Rec(a))) return true;
    }
    return false;
  }
};

}  // namespace

void ObjectsDelete(int first_index, int last_index, const View* view, int draw, int mode) {
  const int count = ObjectBuffer.Count;
  const int first = first_index < 1 ? 1 : first_index;
  const int last = (last_index < 1 || last_index > count) ? count : last_index;
  const bool selected_only = mode == DeleteSelected;

  const uint8_t g = DeletionCounter >= DeletionGenerations ? 1 : (uint8_t)(DeletionCounter + 1);
  DeletionCounter = g;
  LatestDeletion = g;

  // What was deleted sixteen deletions ago goes for good: an empty record whose generation byte
  // keeps the type it had, so compaction knows whether it owns a label.
  bool purged = false;
  for (int i = 1; i <= count; ++i) {
    ObjectRecord& r = RecWrite(i);
    if (r.Type == ObjEmpty || r.DeletionGeneration != g) continue;
    r.DeletionGeneration = r.Type;
    r.Type = ObjEmpty;
    r.Group = 0;
    purged = true;
  }

  DeletionPass pass{g, draw, draw ? ShellGdiObjects.CanvasDC : nullptr, view, count, {}, {}, {}};
  pass.ListBonds();
  for (int i = first; i <= last; ++i) {
    const ObjectRecord& r = Rec(i);
    if (!IsLive(r)) continue;
    if (selected_only && !(r.ObjectFlags & FlagSelected)) continue;
    if (r.Type == ObjAtom) pass.DeleteAtom(i);
    else if (r.Type == ObjBond) pass.DeleteBond(i);
    else pass.Delete(i);
  }
  for (int i = 1; i <= count; ++i) {
    const ObjectRecord& r = Rec(i);
    if (r.Type != ObjAromaticCircle || r.DeletionGeneration) continue;
    if (selected_only && !(r.ObjectFlags & FlagSelected)) continue;
    if (pass.RingBroken(r)) pass.Delete(i);
  }

  if (purged) OpsDirtySet(1);
  ObjBufCompact(CompactEmpty);
}

int ObjectsUndelete(const View* view, int draw) {
  const uint8_t g = DeletionCounter;
  HDC dc = draw ? ShellGdiObjects.CanvasDC : nullptr;
  int first = 0;
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    ObjectRecord& r = RecWrite(i);
    if (r.Type == ObjEmpty || r.DeletionGeneration != g) continue;
    r.DeletionGeneration = 0;
    // The objects of the latest deletion come back unselected; older generations keep the
    // selection they had when they were deleted.
    if (g == LatestDeletion) r.ObjectFlags &= (uint16_t)~FlagSelected;
    if (draw) OpsDrawObject(dc, i, view, 2);
    if (!first) first = i;
  }
  if (first) OpsDirtySet(1);
  DeletionCounter = g <= 1 ? (uint8_t)DeletionGenerations : (uint8_t)(g - 1);
  return first;
}
