// Keeping only the records a change alters: the change holds when what it altered among them and
// what it added is finite and within the reach, and is taken back whole otherwise, the count with it.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>
#include "model/object_buffer.h"
#include "model/record_finite.h"
#include "tests/support/drawing_fixture.h"
#include "tests/support/molecule_builder.h"

namespace {

class RecordsKeptTest : public DrawingTest {};

// A line at (5, 5) of the given length, its local axes scaled by scale.
void LineAdd(float scale, float length) {
  const int line = MolRecordAdd(ObjLine);
  RecWrite(line).Matrix[0] = RecWrite(line).Matrix[3] = scale;
  RecWrite(line).Line.OriginX = RecWrite(line).Line.OriginY = 5;
  RecWrite(line).Line.Length = length;
}

struct Case {
  const char* Name;
  std::function<void(RecordsChange*)> Change;
  bool Holds;
};

// Each change on a drawing of three atoms and two bonds, as a change of the kind given: after the
// guard the drawing is the changed one when the change holds, else the one before, record for
// record.
template <size_t N>
void CasesRun(const Case (&cases)[N], RecordsChange::Kind kind) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    const int a = MolAtom(1, 1), b = MolAtom(2, 1), d = MolAtom(3, 1);
    MolBond(a, b);
    MolBond(b, d);
    ObjBufEnsure((uint16_t)(ObjectBuffer.Count + 4), 0);
    const std::vector<ObjectRecord> before(&Rec(1), &Rec(1) + ObjectBuffer.Count);
    RecordsChange change(kind);
    c.Change(&change);
    const std::vector<ObjectRecord> changed(&Rec(1), &Rec(1) + ObjectBuffer.Count);
    EXPECT_EQ(change.Holds(), c.Holds);
    const std::vector<ObjectRecord>& expected = c.Holds ? changed : before;
    ASSERT_EQ(ObjectBuffer.Count, expected.size());
    EXPECT_EQ(memcmp(&Rec(1), expected.data(), expected.size() * sizeof(ObjectRecord)), 0);
  }
}

TEST_F(RecordsKeptTest, AChangeOfTheKeptRecordsIsTakenBackWholeWhenAnyResultIsNotFinite) {
  const float inf = std::numeric_limits<float>::infinity();
  // (Each change keeps what it alters, then alters it.)
  const Case cases[] = {
      {"a kept atom moved", [](RecordsChange* k) { k->Alter(2).Atom.OriginX += 5; }, true},
      {"a kept atom moved to infinity", [&](RecordsChange* k) { k->Alter(2).Atom.OriginX = inf; }, false},
      {"one of two kept atoms not finite",
       [&](RecordsChange* k) {
         k->Alter(1).Atom.OriginY += 1;
         k->Alter(3).Atom.Z = std::nanf("");
       },
       false},
      {"a record kept twice, the second time after its first change",
       [&](RecordsChange* k) {
         k->Alter(2).Atom.OriginX += 5;
         k->Alter(2).Atom.OriginY = inf;
       },
       false},
      {"a kept atom moved far, within the reach", [](RecordsChange* k) { k->Alter(2).Atom.OriginX = 999999; }, true},
      {"a kept atom moved beyond the reach", [](RecordsChange* k) { k->Alter(2).Atom.OriginX = 3e38f; }, false},
      {"a kept atom raised beyond the reach", [](RecordsChange* k) { k->Alter(2).Atom.Z = -2e6f; }, false},
      {"a finite atom added", [](RecordsChange*) { MolAtom(9, 9); }, true},
      {"an atom added beyond the reach", [](RecordsChange*) { MolAtom(9, 1.5e6f); }, false},
      {"an atom added at infinity", [&](RecordsChange*) { MolAtom(inf, 9); }, false},
      // A line's span is its matrix times its length: each within the reach, their product not.
      {"a line added whose span lies within the reach", [](RecordsChange*) { LineAdd(1000, 1000); }, true},
      {"a line added whose span lies beyond the reach", [](RecordsChange*) { LineAdd(1500, 1500); }, false},
      {"a kept atom moved and an atom added at infinity",
       [&](RecordsChange* k) {
         k->Alter(1).Atom.OriginX += 1;
         MolAtom(9, inf);
       },
       false},
  };
  // Keeping only some records, and keeping the whole drawing (where Alter keeps nothing more).
  CasesRun(cases, RecordsChange::Some);
  CasesRun(cases, RecordsChange::Whole);
}

TEST_F(RecordsKeptTest, AChangeThatTalliesEachKeptRecordItselfIsTakenBackWholeWhenOneIsNotFiniteOrBeyondTheReach) {
  const float inf = std::numeric_limits<float>::infinity();
  // Takes record i and alters it by alter: at once (tallied right after), or taken first (tallied
  // when the next is taken, or at the end).
  bool at_once = true;
  auto step = [&](RecordsChange* k, int i, const std::function<void(ObjectRecord&)>& alter) {
    if (at_once) k->Alter((uint16_t)i, alter);
    else alter(k->Alter((uint16_t)i));
  };
  const Case cases[] = {
      {"a kept atom moved", [&](RecordsChange* k) { step(k, 2, [](ObjectRecord& r) { r.Atom.OriginX += 5; }); }, true},
      {"the second of two kept atoms not finite",
       [&](RecordsChange* k) {
         step(k, 1, [](ObjectRecord& r) { r.Atom.OriginY += 1; });
         step(k, 3, [](ObjectRecord& r) { r.Atom.Z = std::nanf(""); });
       },
       false},
      {"the first of two kept atoms not finite",
       [&](RecordsChange* k) {
         step(k, 1, [&](ObjectRecord& r) { r.Atom.OriginY = -inf; });
         step(k, 3, [](ObjectRecord& r) { r.Atom.OriginX += 1; });
       },
       false},
      {"a kept atom moved to the edge of the reach", [&](RecordsChange* k) { step(k, 2, [](ObjectRecord& r) { r.Atom.OriginX = -DrawingReach; }); }, true},
      {"a kept atom moved just beyond the reach",
       [&](RecordsChange* k) { step(k, 2, [](ObjectRecord& r) { r.Atom.OriginY = std::nextafter(DrawingReach, 3e38f); }); },
       false},
      {"a kept atom raised beyond the reach", [&](RecordsChange* k) { step(k, 3, [](ObjectRecord& r) { r.Atom.Z = 3e38f; }); }, false},
      {"a kept atom's label scaled beyond the reach",
       [&](RecordsChange* k) { step(k, 1, [](ObjectRecord& r) { r.Matrix[3] = 2.5e6f; }); },
       false},
      {"a kept bond widened to twice the reach",
       [&](RecordsChange* k) { step(k, 4, [](ObjectRecord& r) { r.Bond.BondWidth2 = 2 * DrawingReach; }); },
       true},
      {"a kept bond widened beyond twice the reach",
       [&](RecordsChange* k) { step(k, 5, [](ObjectRecord& r) { r.Bond.BondWidth1 = 2.5e6f; }); },
       false},
      // A bond's coordinates are its atoms': a large number in its other fields is no coordinate.
      {"a kept bond marked", [&](RecordsChange* k) { step(k, 4, [](ObjectRecord& r) { r.Bond.Recompute = 1; }); }, true},
      // Of other types the whole rule holds, spans included.
      {"a record made a line whose span lies beyond the reach",
       [&](RecordsChange* k) {
         step(k, 3, [](ObjectRecord& r) {
           r.Type = ObjLine;
           r.Matrix[0] = r.Matrix[3] = 1500;
           r.Line.Length = 1500;
         });
       },
       false},
      // A record that the change tallied but left as it was is not refused, whatever it holds.
      {"an atom beyond the reach tallied unaltered while another moves",
       [&](RecordsChange* k) {
         RecWrite(3).Atom.OriginX = 3e38f;
         step(k, 3, [](ObjectRecord&) {});
         step(k, 1, [](ObjectRecord& r) { r.Atom.OriginX += 1; });
       },
       true},
      {"an atom added at infinity", [&](RecordsChange*) { MolAtom(inf, 9); }, false},
  };
  CasesRun(cases, RecordsChange::Tallied);
  at_once = false;
  CasesRun(cases, RecordsChange::Tallied);
}

}  // namespace

namespace {

// A staged change hands out one copy a record, valid for the whole step: the copy of the first
// record taken is written through after a thousand records more were taken, and a record taken
// twice is one copy that both takings alter and Commit writes once, in the order first taken.
TEST_F(RecordsKeptTest, AStagedCopyStaysValidForTheStepAndARecordTakenTwiceIsOneCopy) {
  for (int k = 0; k < 1000; ++k) MolAtom(1.0f * k, 0);
  RecordsChange staged(RecordsChange::Staged);
  ObjectRecord& first = staged.Alter(1);
  for (int i = 2; i <= ObjectBuffer.Count; ++i) staged.Alter((uint16_t)i).Atom.OriginY = 5;
  first.Atom.OriginY = 7;
  ObjectRecord& again = staged.Alter(1);
  EXPECT_EQ(&again, &first);
  again.Atom.OriginX += 3;
  EXPECT_EQ(Rec(1).Atom.OriginY, 0) << "the drawing stays as it is until Commit";
  ASSERT_TRUE(staged.Holds());
  std::vector<uint16_t> written;
  staged.Commit([&](uint16_t i) { written.push_back(i); });
  EXPECT_EQ(Rec(1).Atom.OriginX, 3);
  EXPECT_EQ(Rec(1).Atom.OriginY, 7);
  EXPECT_EQ(Rec(1000).Atom.OriginY, 5);
  ASSERT_EQ(written.size(), 1000u);
  for (size_t k = 0; k < written.size(); ++k) EXPECT_EQ(written[k], k + 1) << k;
}

}  // namespace
