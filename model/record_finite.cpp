// The finite-number check of one record and the guard of the commands that change records.
#include "model/record_finite.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/string_ids.h"
#include "model/object_buffer.h"
#include <cmath>
#include <emmintrin.h>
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

// Whether no four bytes of the record, wherever they start, could be a float of magnitude 512 or
// more (or one that is not finite): such a float has a biased exponent of 136 or more, so the low
// seven bits of its last byte are 68 or more. A record of such small numbers alone lies within the
// reach (its coordinates, sizes, matrix and the spans of matrix times size all do), so a cheap look
// at the whole record, sixteen bytes at a time, settles most records; only one where a byte shows
// the pattern (a large or damaged number, or other fields that happen to look like one) needs
// RecordFinite.
bool NoLargeNumber(const ObjectRecord& r) {
  static_assert(sizeof r == 64, "four runs of sixteen bytes cover a record's last bytes of floats");
  const uint8_t* bytes = (const uint8_t*)&r;
  const __m128i low7 = _mm_set1_epi8(0x7F), below = _mm_set1_epi8(67);
  __m128i seen = _mm_setzero_si128();
  // The bytes 3 to 63, which can be the last byte of a float: runs starting at 3, 19, 35 and 48.
  for (int at : {3, 19, 35, 48}) {
    const __m128i run = _mm_and_si128(_mm_loadu_si128((const __m128i*)(bytes + at)), low7);
    seen = _mm_or_si128(seen, _mm_cmpgt_epi8(run, below));
  }
  return _mm_movemask_epi8(seen) == 0;
}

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

namespace {
// The room of the last keep, for the next: fresh memory costs a page fault a page. (Made once and
// never destroyed: a keep that outlives the module's statics hands its room on at exit too.)
struct Spare {
  std::vector<ObjectRecord> Records;
  std::vector<uint16_t> Numbers;
};
Spare& Spares() {
  static Spare* spare = new Spare;
  return *spare;
}
}  // namespace

bool RecordFiniteQuick(const ObjectRecord& r) { return NoLargeNumber(r) || RecordFinite(r); }

bool RecordsInReach(int first) {
  for (int i = std::max(first, 1); i <= ObjectBuffer.Count; ++i)
    if (!RecordFinite(Rec(i))) return false;
  return true;
}

void RecordsKeep(RecordsKept* kept) {
  kept->Some = false;
  kept->Numbers.clear();
  kept->Count = ObjectBuffer.Count;
  if (kept->Records.capacity() < Spares().Records.capacity()) kept->Records.swap(Spares().Records);
  if (kept->Count) kept->Records.assign(&Rec(1), &Rec(1) + kept->Count);
  else kept->Records.clear();
}

void RecordsKeepSome(RecordsKept* kept) {
  kept->Some = true;
  kept->Checked = kept->Refused = false;
  if (kept->Records.capacity() < Spares().Records.capacity()) kept->Records.swap(Spares().Records);
  if (kept->Numbers.capacity() < Spares().Numbers.capacity()) kept->Numbers.swap(Spares().Numbers);
  kept->Numbers.clear();
  kept->Records.clear();
  kept->Count = ObjectBuffer.Count;
}

RecordsKept::~RecordsKept() {
  if (Records.capacity() > Spares().Records.capacity()) Records.swap(Spares().Records);
  if (Numbers.capacity() > Spares().Numbers.capacity()) Numbers.swap(Spares().Numbers);
}

void RecordKeep(RecordsKept* kept, uint16_t index) {
  if (!kept->Some || index < 1 || index > kept->Count) return;
  kept->Numbers.push_back(index);
  kept->Records.push_back(Rec(index));
}

void RecordsKeepSomeChecked(RecordsKept* kept) {
  RecordsKeepSome(kept);
  kept->Checked = true;
}

// (The kept copy is read only for a record that may not be finite.)
static bool AlteredFinite(const ObjectRecord& r, const ObjectRecord& before) {
  return NoLargeNumber(r) || memcmp(&r, &before, sizeof r) == 0 || RecordFinite(r);
}

void RecordAlteredCheck(RecordsKept* kept) {
  if (kept->Numbers.empty()) return;
  if (!AlteredFinite(Rec(kept->Numbers.back()), kept->Records.back())) kept->Refused = true;
}

bool RecordsChangeHolds(const RecordsKept& kept) {
  bool holds = true;
  if (kept.Some) {
    holds = !kept.Refused;
    for (size_t k = 0; k < kept.Numbers.size() && holds && !kept.Checked; ++k) {
      const uint16_t i = kept.Numbers[k];
      if (i > ObjectBuffer.Count) continue;
      if (!AlteredFinite(Rec(i), kept.Records[k])) holds = false;
    }
    for (int i = kept.Count + 1; i <= ObjectBuffer.Count && holds; ++i) holds = RecordFiniteQuick(Rec(i));
    if (holds) return true;
    ObjectBuffer.Count = kept.Count;
    // Backwards, so that a record kept twice ends as it was first kept.
    for (size_t k = kept.Numbers.size(); k-- > 0;) Rec(kept.Numbers[k]) = kept.Records[k];
    return false;
  }
  for (int i = 1; i <= ObjectBuffer.Count && holds; ++i) {
    const ObjectRecord& r = Rec(i);
    if (NoLargeNumber(r)) continue;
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
