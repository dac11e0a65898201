// Molecule alignment.
#include "model/molecule_align.h"
#include "core/app_state.h"
#include "model/fragments.h"
#include "model/model_ops_links.h"
#include "model/object_buffer.h"
#include "model/record_finite.h"
#include "model/object_moves.h"
#include <vector>

const AlignParameterSet AlignParametersDefault = {10.0f, 20.0f, 0, 2, 2, 0, 0, 0};
AlignParameterSet AlignParameters = AlignParametersDefault;
uint16_t AlignOrder[AlignMoleculesMax + 1] = {};
float AlignOffsets[AlignMoleculesMax + 1][2] = {};
uint16_t AlignCount = 0;

namespace {

enum : uint16_t { NumberBits = 0x0FFF };
enum { FragmentWholeGroups = FragmentWithGroups | FragmentGroupsAllTypes };

uint16_t Number(const ObjectRecord& r) { return r.ObjectFlags & NumberBits; }
void NumberSet(ObjectRecord& r, uint16_t n) { r.ObjectFlags = (uint16_t)((r.ObjectFlags & ~NumberBits) | n); }

// The records the last alignment moved, each with its molecule: Zurück moves back exactly these,
// whatever the selection is by then.
struct AlignMove {
  uint16_t Record, Molecule;
};
std::vector<AlignMove> AlignMoved;

// Moves each listed record by its molecule's offset times sign; bonds follow their atoms.
void MoleculesMove(RecordsChange& change, const std::vector<AlignMove>& moves, float sign) {
  for (const AlignMove& m : moves) {
    ObjectRecord& r = change.Alter(m.Record);
    RecordMove(r, sign * AlignOffsets[m.Molecule][0], sign * AlignOffsets[m.Molecule][1]);
  }
}

// Whether every record the last alignment moved is still a live record of the drawing.
bool MovedStillThere() {
  for (const AlignMove& m : AlignMoved)
    if (m.Record < 1 || m.Record > ObjectBuffer.Count || !IsLive(Rec(m.Record))) return false;
  return true;
}

void Forget() {
  AlignCount = 0;
  AlignMoved.clear();
}

float Pick(int code, float lo, float hi) {
  if (code == 2) return (lo + hi) / 2.0f;
  if (code == 3) return hi;
  return lo;
}

}  // namespace

static int MoleculesAlign(RecordsChange& change);

// The undo of the last alignment moves its records back by their offsets, and turns the offsets
// round so that the next undo lines them up again.
static int AlignBack() {
  if (AlignCount == 0 || AlignMoved.empty()) return 0;
  if (!MovedStillThere()) {
    Forget();
    return 0;
  }
  if (!RecordsChangeGuarded([](RecordsChange& change) { MoleculesMove(change, AlignMoved, -1.0f); })) return 0;
  for (int k = 1; k <= AlignCount && k <= AlignMoleculesMax; ++k) {
    const uint16_t m = AlignOrder[k];
    AlignOffsets[m][0] = -AlignOffsets[m][0];
    AlignOffsets[m][1] = -AlignOffsets[m][1];
  }
  RegionBitsValidTo = 0;
  return AlignCount;
}

int AlignMolecules(int mode) {
  if (mode == 0) return AlignBack();
  int found = 0;
  if (RecordsChangeGuarded([&](RecordsChange& change) { found = MoleculesAlign(change); })) return found;
  Forget();   // taken back: there is nothing to move back
  return 0;
}

static int MoleculesAlign(RecordsChange& change) {
  Forget();
  const int n_records = ObjectBuffer.Count;
  // The numbers of every live object are cleared first: an unselected object whose region bits
  // happen to read as a molecule number would otherwise move with it.
  for (int i = 1; i <= n_records; ++i)
    if (IsLive(Rec(i))) NumberSet(change.Alter((uint16_t)i), 0);
  static float boxes[AlignMoleculesMax + 1][4];
  int n = 0;
  for (;;) {
    uint16_t start = 0;
    for (int i = 1; i <= n_records && !start; ++i) {
      const ObjectRecord& r = Rec(i);
      if (IsLive(r) && (r.ObjectFlags & FlagSelected) && Number(r) == 0 && r.Type != ObjMarker) start = (uint16_t)i;
    }
    if (!start || n + 1 > AlignMoleculesMax) break;
    FragmentMark(start, FragmentWholeGroups, 1, 1);
    ++n;
    AlignOrder[n] = (uint16_t)n;
    OpsExtents(1, 1, boxes[n]);
    bool numbered = false;
    for (int i = 1; i <= n_records; ++i) {
      const ObjectRecord& r = Rec(i);
      if (IsLive(r) && (r.ObjectFlags & FlagSelected) && (r.ObjectFlags & FlagActive)) {
        NumberSet(change.Alter((uint16_t)i), (uint16_t)n);
        numbered = true;
      }
    }
    if (!numbered) NumberSet(change.Alter(start), (uint16_t)n);   // never found again
  }
  MarksClear();
  std::vector<char> moving((size_t)n + 1, 0);
  if (n >= 1) {
    AlignCount = (uint16_t)n;
    const AlignParameterSet& p = AlignParameters;
    const bool column = p.AlignDirection == 1;
    // Ascending by the leading edge; molecules with equal edges keep their buffer order.
    const int key = column ? 1 : 0;
    for (int i = 2; i <= n; ++i) {
      const uint16_t m = AlignOrder[i];
      int j = i - 1;
      for (; j >= 1 && boxes[AlignOrder[j]][key] > boxes[m][key]; --j) AlignOrder[j + 1] = AlignOrder[j];
      AlignOrder[j + 1] = m;
    }
    int cx = p.AlignColumn, cy = p.AlignRow;
    if (p.AlignMode == 0) {
      if (column) cy = 1;
      else cx = 1;
    }
    if (p.AlignKeepX) cx = 0;
    if (p.AlignKeepY) cy = 0;
    const float* b1 = boxes[AlignOrder[1]];
    float x = Pick(cx, b1[0], b1[2]), y = Pick(cy, b1[1], b1[3]);
    AlignOffsets[AlignOrder[1]][0] = AlignOffsets[AlignOrder[1]][1] = 0.0f;
    for (int k = 2; k <= n; ++k) {
      const uint16_t m = AlignOrder[k], prev = AlignOrder[k - 1];
      const float* bp = boxes[prev];
      const float* bm = boxes[m];
      const float advance = p.AlignMode == 0 ? (column ? bp[3] - bp[1] : bp[2] - bp[0]) + p.AlignDistance
                                             : p.AlignGridStep;
      if (column) y += advance;
      else x += advance;
      const float dx = cx == 0 ? 0.0f : x - Pick(cx, bm[0], bm[2]);
      const float dy = cy == 0 ? 0.0f : y - Pick(cy, bm[1], bm[3]);
      AlignOffsets[m][0] = dx;
      AlignOffsets[m][1] = dy;
      moving[m] = 1;
    }
  }
  for (int i = 1; i <= n_records; ++i) {
    const ObjectRecord& r = Rec(i);
    const uint16_t m = Number(r);
    if (IsLive(r) && m < moving.size() && moving[m]) AlignMoved.push_back(AlignMove{(uint16_t)i, m});
  }
  MoleculesMove(change, AlignMoved, 1.0f);
  RegionBitsValidTo = 0;
  return n;
}
