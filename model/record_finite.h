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
// The same answer, after a cheap look at all the record's bytes at once that settles it for every
// record whose numbers are all small (below 512 in magnitude, as those of most drawings are): for
// the checks of a step that alters many records.
bool RecordFiniteQuick(const ObjectRecord& r);

// The count and the records as they were before a change: all records 1..count (RecordsKeep), or
// only those the change will alter (RecordsKeepSome, then RecordKeep for each of them before the
// change alters it), so that a step that moves a few records of a large drawing keeps and checks
// only those few.
struct RecordsKept {
  std::vector<ObjectRecord> Records;
  std::vector<uint16_t> Numbers;   // the numbers of the kept records when only some are kept
  bool Some = false;
  bool Tallied = false;    // the change tallies each kept record itself (RecordAlteredTally)
  // The largest magnitudes, as float bits, of the coordinates and of the sizes and matrices of the
  // altered atoms and bonds; another type that is not held sets Sizes to that of infinity.
  uint32_t TallyCoordinates = 0, TallySizes = 0;
  uint16_t Count = 0;
  // The room of a keep is handed on to the next one (a drag keeps at every step).
  RecordsKept() = default;
  RecordsKept(RecordsKept&&) = default;
  RecordsKept& operator=(RecordsKept&&) = default;
  ~RecordsKept();
};
void RecordsKeep(RecordsKept* kept);
void RecordsKeepSome(RecordsKept* kept);
// (Inline, as the tally below: a step that alters many records keeps and tallies each one.)
inline void RecordKeep(RecordsKept* kept, uint16_t index) {
  if (!kept->Some || index < 1 || index > kept->Count) return;
  kept->Numbers.push_back(index);
  kept->Records.push_back(Rec(index));
}
// For a change that alters many atoms and bonds: it tallies each record it kept right after
// altering it, while the record is at hand (RecordAlteredTally), and RecordsChangeHolds reads the
// altered records again only when the tally shows a number beyond the reach or not finite (then
// each is checked as RecordsChangeHolds checks the kept records of other changes). An atom or a
// bond costs a few instructions: the largest magnitudes are compared once for the whole change.
void RecordsKeepSomeTallied(RecordsKept* kept);
inline void RecordAlteredTally(RecordsKept* kept, const ObjectRecord& r) {
  using namespace record_reach;
  const uint8_t* b = (const uint8_t*)&r;
  switch (r.Type) {
    case ObjAtom:
      kept->TallyCoordinates = std::max(kept->TallyCoordinates, AtomPlacesLargest(b));
      kept->TallySizes = std::max(kept->TallySizes, MatrixLargest(b));
      break;
    case ObjBond: kept->TallySizes = std::max(kept->TallySizes, BondWidthsLargest(b)); break;
    default:
      if (RecordReach(r) != RecordHeld) kept->TallySizes = NotFiniteBits;
      break;
  }
}
// True when every record that the change made (past the kept count) or altered among the kept is
// finite. Otherwise the kept records and the count are put back and the result is false; the
// caller tells the refusal (CoordinatesRefused) once its screen is in order.
bool RecordsChangeHolds(const RecordsKept& kept);

// The refusal of a change whose result would not be finite or lie beyond the reach: the range
// message with the bounds of a coordinate (+-DrawingReach mm), shown once until the next press on the canvas or the next command (a drag whose
// every step is refused says it once).
void CoordinatesRefused();
void CoordinatesRefusalRearm();

// Runs change under the guard: a change whose result would not be finite is taken back whole and
// told. Returns whether the change holds. (For changes that draw nothing while they run.)
template <typename Change>
bool RecordsChangeGuarded(Change change) {
  RecordsKept kept;
  RecordsKeep(&kept);
  change();
  if (RecordsChangeHolds(kept)) return true;
  CoordinatesRefused();
  return false;
}
