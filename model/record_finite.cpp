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

// Whether the record lies within the reach, after a cheap look at all its bytes at once that
// settles it for every record whose numbers are all small (below 512 in magnitude, as those of
// most drawings are): for the records a change added, which nobody kept.
static bool RecordFiniteQuick(const ObjectRecord& r) { return NoLargeNumber(r) || RecordFinite(r); }

bool RecordsInReach(int first) {
  for (int i = std::max(first, 1); i <= ObjectBuffer.Count; ++i)
    if (!RecordFinite(Rec(i))) return false;
  return true;
}

RecordsChange::RecordsChange(Kind kind) : kind_(kind), count_(ObjectBuffer.Count) {
  if (records_.capacity() < Spares().Records.capacity()) records_.swap(Spares().Records);
  records_.clear();
  if (kind == Whole) {
    if (count_) records_.assign(&Rec(1), &Rec(1) + count_);
    return;
  }
  if (numbers_.capacity() < Spares().Numbers.capacity()) numbers_.swap(Spares().Numbers);
  numbers_.clear();
  if (kind == Staged) {
    records_.reserve((size_t)count_ + 2);
    staged_slot_.assign((size_t)count_ + 2, 0);
  }
}

RecordsChange& RecordsChange::operator=(RecordsChange&& other) noexcept {
  kind_ = other.kind_;
  count_ = other.count_;
  tally_next_ = other.tally_next_;
  tally_coordinates_ = other.tally_coordinates_;
  tally_sizes_ = other.tally_sizes_;
  records_.swap(other.records_);
  numbers_.swap(other.numbers_);
  staged_slot_.swap(other.staged_slot_);
  other.kind_ = None;
  other.records_.clear();
  other.numbers_.clear();
  other.staged_slot_.clear();
  return *this;
}

RecordsChange::~RecordsChange() {
  if (records_.capacity() > Spares().Records.capacity()) records_.swap(Spares().Records);
  if (numbers_.capacity() > Spares().Numbers.capacity()) numbers_.swap(Spares().Numbers);
}

// (The kept copy is read only for a record that is not finite or lies beyond the reach. The look
// for large numbers would settle almost no altered record: the low bytes of a moved or scaled
// coordinate look like anything.)
static bool AlteredFinite(const ObjectRecord& r, const ObjectRecord& before) {
  return RecordFinite(r) || memcmp(&r, &before, sizeof r) == 0;
}

// Whether the records taken and those added past the count hold.
bool RecordsChange::KeptHold() {
  switch (kind_) {
    case None: return true;
    case Staged:
      for (const ObjectRecord& r : records_)
        if (!RecordFiniteQuick(r)) return false;
      return true;
    case Whole:
      for (int i = 1; i <= ObjectBuffer.Count; ++i)
        if (i <= count_ ? !AlteredFinite(Rec(i), records_[(size_t)i - 1]) : !RecordFiniteQuick(Rec(i))) return false;
      return true;
    default: break;
  }
  // (An atom's span is its matrix alone, a bond has none: the tally's two largest magnitudes,
  // taken as one record's coordinates and sizes without a span, settle the reach of all of them.)
  bool tallied = false;
  if (kind_ == Tallied) {
    if (tally_next_ && tally_next_ <= ObjectBuffer.Count) Tally(Rec(tally_next_));
    tally_next_ = 0;
    tallied = record_reach::Reach(tally_coordinates_, tally_sizes_, false, 0) == RecordHeld;
  }
  for (size_t k = 0; k < numbers_.size() && !tallied; ++k) {
    const uint16_t i = numbers_[k];
    if (i <= ObjectBuffer.Count && !AlteredFinite(Rec(i), records_[k])) return false;
  }
  for (int i = count_ + 1; i <= ObjectBuffer.Count; ++i)
    if (!RecordFiniteQuick(Rec(i))) return false;
  return true;
}

void RecordsChange::PutBack() {
  if (kind_ == None || kind_ == Staged) return;   // (a staged change wrote nothing)
  ObjectBuffer.Count = count_;
  if (kind_ == Whole) {
    if (count_) memcpy(&RecWrite(1), records_.data(), (size_t)count_ * sizeof(ObjectRecord));
    return;
  }
  // Backwards, so that a record kept twice ends as it was first kept.
  for (size_t k = numbers_.size(); k-- > 0;) RecWrite(numbers_[k]) = records_[k];
}

bool RecordsChange::Holds() {
  if (KeptHold()) return true;
  PutBack();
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
