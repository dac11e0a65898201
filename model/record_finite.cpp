// The finite-number check of one record and the guard of the commands that change records.
#include "model/record_finite.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/string_ids.h"
#include "model/object_buffer.h"
#include <cmath>
#include <cstddef>
#include <cstring>
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <windows.h>

namespace {

// The f32 fields of a record by its type, as runs of consecutive fields: its coordinates, its
// sizes and its matrix. Every later computation with one that is no finite number or lies beyond
// the reach (the extents, the view, the exchange writers' centring, the label fonts) would spread
// it over the whole drawing.
struct FloatRun {
  uint8_t At;      // offset in ObjectRecord
  uint8_t Count;
};
struct RecordRuns {
  std::initializer_list<FloatRun> Coordinates, Sizes;
  bool Matrix;
};

constexpr float SizeReach = 2 * DrawingReach;

// The largest magnitude of a run's values; NaN when one is no finite number.
float RunsLargest(const ObjectRecord& r, std::initializer_list<FloatRun> runs) {
  const uint8_t* bytes = (const uint8_t*)&r;
  float largest = 0;
  for (const FloatRun& run : runs)
    for (int i = 0; i < run.Count; ++i) {
      float v;
      memcpy(&v, bytes + run.At + 4 * i, 4);
      if (!std::isfinite(v)) return NAN;
      largest = std::max(largest, std::fabs(v));
    }
  return largest;
}

RecordReachState RunsReach(const ObjectRecord& r, const RecordRuns& runs) {
  const float coordinates = RunsLargest(r, runs.Coordinates), sizes = RunsLargest(r, runs.Sizes);
  const float matrix = runs.Matrix ? RunsLargest(r, {{(uint8_t)offsetof(ObjectRecord, Matrix), 4}}) : 0.0f;
  if (std::isnan(coordinates) || std::isnan(sizes) || std::isnan(matrix)) return RecordNotFinite;
  // A record without sizes of its own (texts, atoms) takes its size from the matrix alone.
  const float span = runs.Matrix ? matrix * (runs.Sizes.size() ? sizes : 1.0f) : 0.0f;
  if (coordinates > DrawingReach || sizes > SizeReach || matrix > SizeReach || span > SizeReach)
    return RecordBeyondReach;
  return RecordHeld;
}

bool RefusalTold = false;

}  // namespace

bool PointInReach(float x, float y) { return std::fabs(x) <= DrawingReach && std::fabs(y) <= DrawingReach; }

#define AT(field) (uint8_t)offsetof(ObjectRecord, field)
RecordReachState RecordReach(const ObjectRecord& r) {
  switch (r.Type) {
    case ObjLine: return RunsReach(r, {{{AT(Line.OriginX), 2}}, {{AT(Line.Length), 1}}, true});
    case ObjFrame: return RunsReach(r, {{{AT(Frame.OriginX), 2}}, {{AT(Frame.FrameWidth), 2}}, true});
    case ObjArrow: return RunsReach(r, {{{AT(Arrow.OriginX), 2}}, {{AT(Arrow.Length), 1}, {AT(Arrow.HeadWidth), 3}}, true});
    case ObjText: return RunsReach(r, {{{AT(Text.OriginX), 2}}, {}, true});
    case ObjAtom: return RunsReach(r, {{{AT(Atom.OriginX), 2}, {AT(Atom.Z), 1}}, {}, true});
    case ObjCircle: return RunsReach(r, {{{AT(Circle.OriginX), 2}}, {{AT(Circle.Radius), 1}}, true});
    case ObjBezier: return RunsReach(r, {{{AT(Bezier.PointX), 8}}, {}, true});
    case ObjAnchor: return RunsReach(r, {{{AT(Anchor.OriginX), 2}}, {}, true});
    case ObjArcArrow:
      return RunsReach(r, {{{AT(ArcArrow.OriginX), 2}}, {{AT(ArcArrow.Radius), 1}, {AT(ArcArrow.HeadWidth), 2}}, true});
    case ObjBezierArrow: return RunsReach(r, {{{AT(BezierArrow.PointX), 8}}, {}, true});
    case ObjBond: return RunsReach(r, {{}, {{AT(Bond.BondWidth1), 2}}, false});
    case ObjAromaticCircle:
      return RunsReach(r, {{{AT(Aromatic.OriginX), 2}, {AT(Aromatic.Z), 1}}, {{AT(Aromatic.Radius), 1}}, true});
  }
  return RecordHeld;
}
#undef AT

bool RecordsInReach(int first) {
  for (int i = std::max(first, 1); i <= ObjectBuffer.Count; ++i)
    if (!RecordFinite(Rec(i))) return false;
  return true;
}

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
  // The bounds in whole millimetres, as a user reads them.
  char text[StringLimit + 1], composed[StringLimit + 64];
  StringLoad(MsgValueOutOfRange, text);
  snprintf(composed, sizeof composed, "%s\n (%.0f <-> %.0f) mm", text, -(double)DrawingReach, (double)DrawingReach);
  MsgBoxText(GetFocus(), TitleStringId, composed);
}

void CoordinatesRefusalRearm() { RefusalTold = false; }
