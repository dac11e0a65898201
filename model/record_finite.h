// Records that lie within the reach of a drawing. The drawing reader refuses a record that holds
// a number that is not finite (a damaged object) or lies beyond the reach, the writer writes
// none, and every command that moves, turns or scales records keeps what it found and takes its
// change back whole when the result would hold one: such a change is refused with one message,
// and the drawing stays as it was.
#pragma once
#include <cstdint>
#include <vector>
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
// Whether the matrix, coordinates, lengths, radii, depth, head sizes and bond widths of the
// record (by its type) are all finite numbers and within the reach. Empty records and the other
// types have none to check.
RecordReachState RecordReach(const ObjectRecord& r);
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
  bool Checked = false;   // the change checks each kept record itself (RecordAlteredCheck)
  bool Refused = false;   // a record it checked is not finite
  size_t CheckedCount = 0;   // the kept records checked so far
  uint16_t Count = 0;
  // The room of a keep is handed on to the next one (a drag keeps at every step).
  RecordsKept() = default;
  RecordsKept(RecordsKept&&) = default;
  RecordsKept& operator=(RecordsKept&&) = default;
  ~RecordsKept();
};
void RecordsKeep(RecordsKept* kept);
void RecordsKeepSome(RecordsKept* kept);
void RecordKeep(RecordsKept* kept, uint16_t index);
// RecordKeep for each of count numbers, in their order.
void RecordsKeepList(RecordsKept* kept, const uint16_t* numbers, size_t count);
// For a change that alters many records: it checks the records it kept right after altering them,
// while they are at hand (RecordAlteredCheck, for those kept since its last check), and
// RecordsChangeHolds reads the altered records no more.
void RecordsKeepSomeChecked(RecordsKept* kept);
void RecordAlteredCheck(RecordsKept* kept);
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
