// Records that lie within the reach of a drawing. The drawing reader refuses a record that holds
// a number that is not finite (a damaged object) or lies beyond the reach, the writer writes
// none, and every command that moves, turns or scales records keeps what it found and takes its
// change back whole when the result would hold one: such a change is refused with one message,
// and the drawing stays as it was.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>
#include "model/object_buffer.h"
#include "model/object_record.h"

// The reach of a drawing, in mm: every coordinate lies within +-DrawingReach, every size (length,
// radius, head, bond width, matrix entry) and every span of a record (its matrix times its sizes)
// within 2 x DrawingReach. Within it a float still keeps a place to 1/16 mm; the extents, the
// centring and the print layout (sums and differences of a few such numbers, times a print factor
// of at most 100), squared distances (below 1e14 mm^2) and the pixels of the largest zoom (200
// times a calibration of a few pixels per mm) stay far inside the float range. A record of 65,536
// Angstrom at the built-in 12 mm per Angstrom lies within it.
constexpr float DrawingReach = 1.0e6f;
// Whether x and y are finite coordinates within the reach.
bool PointInReach(float x, float y);

enum RecordReachState { RecordHeld, RecordNotFinite, RecordBeyondReach };

// (The pieces of RecordReach.)
namespace record_reach {
constexpr float SizeReach = 2 * DrawingReach;
// The magnitude of the float at a place as its bits: the bits of a float without its sign are
// ordered as the magnitudes are, and those of infinity and NaN lie above every finite one.
constexpr uint32_t NotFiniteBits = 0x7F800000;
inline uint32_t Magnitude(const uint8_t* at) {
  uint32_t v;
  memcpy(&v, at, 4);
  return v & 0x7FFFFFFF;
}
inline float FloatOf(uint32_t bits) {
  float v;
  memcpy(&v, &bits, 4);
  return v;
}

// The largest magnitude of Count consecutive floats from the offset At of a record, or of two such
// runs: made for fixed places, so that the check of a record costs a few instructions a field
// (every step that alters many records checks each of them).
template <int At, size_t... I>
inline uint32_t RunLargest(const uint8_t* bytes, std::index_sequence<I...>) {
  uint32_t largest = 0;
  ((largest = std::max(largest, Magnitude(bytes + At + 4 * I))), ...);
  return largest;
}
template <int At, int Count, int At2 = 0, int Count2 = 0>
inline uint32_t Largest(const uint8_t* bytes) {
  return std::max(RunLargest<At>(bytes, std::make_index_sequence<Count>()),
                  RunLargest<At2>(bytes, std::make_index_sequence<Count2>()));
}

// The state of a record from the largest magnitudes of its coordinates, its sizes (none: 0) and its
// matrix (none: 0). A record without sizes of its own (texts, atoms) takes its span from the
// matrix alone.
inline RecordReachState Reach(uint32_t coordinates, uint32_t sizes, bool has_sizes, uint32_t matrix) {
  if (std::max(std::max(coordinates, sizes), matrix) >= NotFiniteBits) return RecordNotFinite;
  const float span = FloatOf(matrix) * (has_sizes ? FloatOf(sizes) : 1.0f);
  if (FloatOf(coordinates) > DrawingReach || FloatOf(sizes) > SizeReach || FloatOf(matrix) > SizeReach ||
      span > SizeReach)
    return RecordBeyondReach;
  return RecordHeld;
}
}  // namespace record_reach

// The f32 fields of a record by its type: its coordinates, its sizes and its matrix. Every later
// computation with one that is no finite number or lies beyond the reach (the extents, the view,
// the exchange writers' centring, the label fonts) would spread it over the whole drawing.
#define AT(field) (int)offsetof(ObjectRecord, field)
namespace record_reach {
// The fields of the two types that a scaling alters by the thousands (its tally reads them too).
inline uint32_t MatrixLargest(const uint8_t* b) { return Largest<AT(Matrix), 4>(b); }
inline uint32_t AtomPlacesLargest(const uint8_t* b) { return Largest<AT(Atom.OriginX), 2, AT(Atom.Z), 1>(b); }
inline uint32_t BondWidthsLargest(const uint8_t* b) { return Largest<AT(Bond.BondWidth1), 2>(b); }
}  // namespace record_reach
// Whether the matrix, coordinates, lengths, radii, depth, head sizes and bond widths of the
// record (by its type) are all finite numbers and within the reach. Empty records and the other
// types have none to check. (Inline: the steps that alter many records check each of them.)
inline RecordReachState RecordReach(const ObjectRecord& r) {
  using namespace record_reach;
  const uint8_t* b = (const uint8_t*)&r;
  const uint32_t m = MatrixLargest(b);
  switch (r.Type) {
    case ObjLine: return Reach(Largest<AT(Line.OriginX), 2>(b), Largest<AT(Line.Length), 1>(b), true, m);
    case ObjFrame: return Reach(Largest<AT(Frame.OriginX), 2>(b), Largest<AT(Frame.FrameWidth), 2>(b), true, m);
    case ObjArrow:
      return Reach(Largest<AT(Arrow.OriginX), 2>(b), Largest<AT(Arrow.Length), 1, AT(Arrow.HeadWidth), 3>(b), true, m);
    case ObjText: return Reach(Largest<AT(Text.OriginX), 2>(b), 0, false, m);
    case ObjAtom: return Reach(AtomPlacesLargest(b), 0, false, m);
    case ObjCircle: return Reach(Largest<AT(Circle.OriginX), 2>(b), Largest<AT(Circle.Radius), 1>(b), true, m);
    case ObjBezier: return Reach(Largest<AT(Bezier.PointX), 8>(b), 0, false, m);
    case ObjAnchor: return Reach(Largest<AT(Anchor.OriginX), 2>(b), 0, false, m);
    case ObjArcArrow:
      return Reach(Largest<AT(ArcArrow.OriginX), 2>(b), Largest<AT(ArcArrow.Radius), 1, AT(ArcArrow.HeadWidth), 2>(b),
                   true, m);
    case ObjBezierArrow: return Reach(Largest<AT(BezierArrow.PointX), 8>(b), 0, false, m);
    case ObjBond: return Reach(0, BondWidthsLargest(b), true, 0);
    case ObjAromaticCircle:
      return Reach(Largest<AT(Aromatic.OriginX), 2, AT(Aromatic.Z), 1>(b), Largest<AT(Aromatic.Radius), 1>(b), true, m);
  }
  return RecordHeld;
}
#undef AT
inline bool RecordFinite(const ObjectRecord& r) { return RecordReach(r) == RecordHeld; }
// Whether the records first..count all lie within the reach.
bool RecordsInReach(int first);

// How a step that alters records is guarded. It begins a RecordsChange of the kind that fits
// what it alters, takes every record it alters through Alter (which keeps the record before it
// hands it out; a record the step did not take it only reads), and ends with Holds:
// - Whole: every record is kept at the start (a step that may alter any record, or calls code
//   that does); Alter hands out the record itself;
// - Some: Alter keeps each record as the step takes it (a step that alters a few records of a
//   large drawing keeps and checks only those few);
// - Tallied: as Some, and each record is tallied once the step is done with it: right after
//   Alter(index, alteration) has altered it, or (by Alter(index)) when the step takes the next
//   one or ends (a step that alters each of many atoms and bonds once, one after the other):
//   Holds reads the altered records again only when the tally shows a number that is not
//   finite or lies beyond the reach;
// - Staged: Alter hands out a copy of the record, and the drawing stays as it is until Commit
//   writes the copies that Holds passed (a step that draws what it leaves before it writes, and
//   adds no record). Each record has one copy, valid for the whole step: a record taken twice
//   gets the same copy. A record past count + 1 has none: Alter hands out the record itself,
//   unwritten by Commit (no step stages one).
// Holds is true when every record the step took (or, for Whole, every record) and every record
// it added past the count is finite and within the reach. Otherwise the kept records and the
// count are put back and the result is false; the caller tells the refusal (CoordinatesRefused)
// once its screen is in order. (RecordsChangeGuarded below runs a step that draws nothing as a
// Whole change and tells the refusal itself.)
// A new step is guarded the same way: it takes each record it alters through Alter and writes the
// record Alter handed out (a helper it calls takes that record, not its number). Rec(n) gives a
// record to read only, so the compiler refuses a write of a record the step did not take, however
// it is handed on; the other ways to a writable record (RecWrite, the buffer's block) stand only in
// the functions that tests/record_writes.txt names with their reasons, and the suite's
// record_writes check fails for any other.
class RecordsChange {
 public:
  enum Kind : uint8_t { Whole, Some, Tallied, Staged };
  // A change that keeps nothing and holds whatever happens (a change not begun, or ended). Its
  // Alter hands out the record itself: the record_writes check names every function that makes
  // one, as it names every other way to a record outside a change.
  RecordsChange() = default;
  explicit RecordsChange(Kind kind);
  // The room of a change is handed on to the next one (a drag keeps at every step).
  RecordsChange(RecordsChange&& other) noexcept { *this = std::move(other); }
  RecordsChange& operator=(RecordsChange&& other) noexcept;
  RecordsChange(const RecordsChange&) = delete;
  RecordsChange& operator=(const RecordsChange&) = delete;
  ~RecordsChange();

  // The record index for the step to alter. (Inline: a step that alters many records takes each
  // of them.) A record past the count the change began with is kept by nobody: an added record
  // is checked whole and taken away with the count.
  ObjectRecord& Alter(uint16_t index) {
    switch (kind_) {
      case Whole: case None: break;
      case Tallied:
        if (tally_next_) Tally(Rec(tally_next_));
        tally_next_ = index >= 1 && index <= count_ ? index : 0;
        [[fallthrough]];
      case Some:
        if (index < 1 || index > count_) break;
        numbers_.push_back(index);
        records_.push_back(Rec(index));
        break;
      case Staged: {
        // One copy a record, made when it is first taken: a record taken again gets the same
        // copy, and is written once. The copies' room was had for every record 0 .. count + 1
        // when the change began, so that every copy handed out stays where it is for the step.
        if (index >= staged_slot_.size()) break;
        uint16_t& slot = staged_slot_[index];
        if (!slot) {
          numbers_.push_back(index);
          records_.push_back(Rec(index));
          slot = (uint16_t)records_.size();
        }
        return records_[slot - 1u];
      }
    }
    return RecWrite(index);
  }
  // The same for a step that alters the record at once: alter is called with the record to
  // alter, and a tallied change tallies it right after (while it is at hand).
  template <typename Alteration>
  void Alter(uint16_t index, Alteration alter) {
    if (kind_ != Tallied) {
      alter(Alter(index));
      return;
    }
    ObjectRecord& r = RecWrite(index);
    if (index >= 1 && index <= count_) {
      numbers_.push_back(index);
      records_.push_back(r);
    }
    alter(r);
    Tally(r);
  }
  bool Holds();
  // Staged: writes the copies into the drawing in the order they were taken, calling written with
  // each record's number once it is written. Only after Holds passed them.
  template <typename Written>
  void Commit(Written written) {
    for (size_t k = 0; k < numbers_.size(); ++k) {
      RecWrite(numbers_[k]) = records_[k];
      written(numbers_[k]);
    }
  }

 private:
  enum : uint8_t { None = 255 };
  void Tally(const ObjectRecord& r) {
    using namespace record_reach;
    const uint8_t* b = (const uint8_t*)&r;
    switch (r.Type) {
      case ObjAtom:
        tally_coordinates_ = std::max(tally_coordinates_, AtomPlacesLargest(b));
        tally_sizes_ = std::max(tally_sizes_, MatrixLargest(b));
        break;
      case ObjBond: tally_sizes_ = std::max(tally_sizes_, BondWidthsLargest(b)); break;
      default:
        if (RecordReach(r) != RecordHeld) tally_sizes_ = NotFiniteBits;
        break;
    }
  }
  bool KeptHold();
  void PutBack();

  uint8_t kind_ = None;
  uint16_t count_ = 0;          // the record count when the change began
  uint16_t tally_next_ = 0;     // Tallied: the record taken last, tallied when the next is taken
  // The largest magnitudes, as float bits, of the coordinates and of the sizes and matrices of the
  // tallied atoms and bonds; another type that is not held sets the sizes to that of infinity.
  uint32_t tally_coordinates_ = 0, tally_sizes_ = 0;
  std::vector<ObjectRecord> records_;   // Whole: records 1..count; otherwise those taken
  std::vector<uint16_t> numbers_;       // the numbers of the records taken
  // Staged: for each record 0 .. count + 1, 1 + the place of its copy in records_, 0 not taken.
  std::vector<uint16_t> staged_slot_;
};

// The refusal of a change whose result would not be finite or lie beyond the reach: the range
// message with the bounds of a coordinate (+-DrawingReach mm), shown once until the next press on the canvas or the next command (a drag whose
// every step is refused says it once).
void CoordinatesRefused();
void CoordinatesRefusalRearm();

// Runs change under the guard, as a Whole change, which it is called with (the records it writes
// it takes through that change's Alter): a change whose result would not be finite is taken back
// whole and told. Returns whether the change holds. (For changes that draw nothing while they run.)
template <typename Change>
bool RecordsChangeGuarded(Change change) {
  RecordsChange kept(RecordsChange::Whole);
  change(kept);
  if (kept.Holds()) return true;
  CoordinatesRefused();
  return false;
}
