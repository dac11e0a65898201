// The finite-number check of one record and the guard of the commands that change records.
#include "model/record_finite.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/string_ids.h"
#include "model/object_buffer.h"
#include <cfloat>
#include <cmath>
#include <emmintrin.h>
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

// Whether no four bytes of the record, wherever they start, could be a float that is not finite:
// such a float has all eight exponent bits set, the low seven of its last byte and the top bit of
// the byte before. A cheap look at the whole record, sixteen byte pairs at a time; only a record
// where the pattern shows (a number that is not finite, or other fields that happen to look like
// one) needs RecordFinite.
bool NoExponentAllOnes(const ObjectRecord& r) {
  static_assert(sizeof r == 64, "four runs of sixteen byte pairs cover a record");
  const uint8_t* bytes = (const uint8_t*)&r;
  const __m128i low7 = _mm_set1_epi8(0x7F), zero = _mm_setzero_si128();
  __m128i seen = zero;
  // The pairs (p, p + 1) for p from 0 to 62, in runs starting at 0, 16, 32 and 47.
  for (int at : {0, 16, 32, 47}) {
    const __m128i first = _mm_loadu_si128((const __m128i*)(bytes + at));
    const __m128i second = _mm_loadu_si128((const __m128i*)(bytes + at + 1));
    const __m128i tops = _mm_cmplt_epi8(first, zero);
    const __m128i sevens = _mm_cmpeq_epi8(_mm_and_si128(second, low7), low7);
    seen = _mm_or_si128(seen, _mm_and_si128(tops, sevens));
  }
  return _mm_movemask_epi8(seen) == 0;
}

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

bool RecordFiniteQuick(const ObjectRecord& r) { return NoExponentAllOnes(r) || RecordFinite(r); }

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
  return NoExponentAllOnes(r) || memcmp(&r, &before, sizeof r) == 0 || RecordFinite(r);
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
    if (NoExponentAllOnes(r)) continue;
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
