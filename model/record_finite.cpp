// The finite-number check of one record and the guard of the commands that change records.
#include "model/record_finite.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/string_ids.h"
#include "model/object_buffer.h"
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <windows.h>

namespace {

// The f32 fields of a record by its type, as runs of consecutive fields: its matrix, coordinates
// and sizes. Every later computation with one that is no finite number (the extents, the view,
// the exchange writers' centring, the label fonts) would spread it over the whole drawing.
struct FloatRun {
  uint8_t At;      // offset in ObjectRecord
  uint8_t Count;
};

bool RunsFinite(const ObjectRecord& r, std::initializer_list<FloatRun> runs) {
  const uint8_t* bytes = (const uint8_t*)&r;
  for (const FloatRun& run : runs)
    for (int i = 0; i < run.Count; ++i) {
      float v;
      memcpy(&v, bytes + run.At + 4 * i, 4);
      if (!std::isfinite(v)) return false;
    }
  return true;
}

bool RefusalTold = false;

}  // namespace

#define AT(field) (uint8_t)offsetof(ObjectRecord, field)
bool RecordFinite(const ObjectRecord& r) {
  const FloatRun matrix = {AT(Matrix), 4};
  switch (r.Type) {
    case ObjLine: return RunsFinite(r, {matrix, {AT(Line.OriginX), 3}});
    case ObjFrame: return RunsFinite(r, {matrix, {AT(Frame.OriginX), 4}});
    case ObjArrow: return RunsFinite(r, {matrix, {AT(Arrow.OriginX), 3}, {AT(Arrow.HeadWidth), 3}});
    case ObjText: return RunsFinite(r, {matrix, {AT(Text.OriginX), 2}});
    case ObjAtom: return RunsFinite(r, {matrix, {AT(Atom.OriginX), 2}, {AT(Atom.Z), 1}});
    case ObjCircle: return RunsFinite(r, {matrix, {AT(Circle.OriginX), 3}});
    case ObjBezier: return RunsFinite(r, {matrix, {AT(Bezier.PointX), 8}});
    case ObjAnchor: return RunsFinite(r, {matrix, {AT(Anchor.OriginX), 2}});
    case ObjArcArrow: return RunsFinite(r, {matrix, {AT(ArcArrow.OriginX), 3}, {AT(ArcArrow.HeadWidth), 2}});
    case ObjBezierArrow: return RunsFinite(r, {matrix, {AT(BezierArrow.PointX), 8}});
    case ObjBond: return RunsFinite(r, {{AT(Bond.BondWidth1), 2}});
    case ObjAromaticCircle: return RunsFinite(r, {matrix, {AT(Aromatic.OriginX), 3}, {AT(Aromatic.Z), 1}});
  }
  return true;
}
#undef AT

void RecordsKeep(RecordsKept* kept) {
  kept->Count = ObjectBuffer.Count;
  kept->Records.resize(kept->Count);
  if (kept->Count) memcpy(kept->Records.data(), &Rec(1), (size_t)kept->Count * sizeof(ObjectRecord));
}

bool RecordsChangeHolds(const RecordsKept& kept) {
  bool holds = true;
  for (int i = 1; i <= ObjectBuffer.Count && holds; ++i) {
    const ObjectRecord& r = Rec(i);
    const bool altered = i > kept.Count || memcmp(&r, &kept.Records[(size_t)i - 1], sizeof r) != 0;
    if (altered && !RecordFinite(r)) holds = false;
  }
  if (holds) return true;
  ObjectBuffer.Count = kept.Count;
  if (kept.Count) memcpy(&Rec(1), kept.Records.data(), (size_t)kept.Count * sizeof(ObjectRecord));
  return false;
}

void CoordinatesRefused() {
  if (RefusalTold) return;
  RefusalTold = true;
  MsgBoxRangeFloat(GetFocus(), TitleStringId, MsgValueOutOfRange, -FLT_MAX, FLT_MAX, 0);
}

void CoordinatesRefusalRearm() { RefusalTold = false; }
