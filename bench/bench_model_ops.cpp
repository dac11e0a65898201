// The whole-buffer operations of the drawing model over drawings of 6,000 and 60,000 records:
// the time per record should stay the same as the drawing grows.
#include "bench/bench.h"
#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include "model/buffer_maintenance.h"
#include "model/deletion.h"
#include "core/seams.h"
#include "model/object_buffer.h"
#include "model/selection.h"

namespace {

const int Sizes[] = {6000, 60000};

// Runs the operation on fresh drawings until at least 0.2 s were spent in it (five runs at least),
// and reports the median time per record of the drawing.
// The operation must change the drawing (the record count, a record or a label): checked on each
// size's first run, the others made alike.
void Measure(const char* name, int select_every, const std::function<void()>& prepare,
             const std::function<void()>& operation) {
  for (int size : Sizes) {
    double spent = 0;
    std::vector<double> per_record;
    bool changed = true;
    while (spent < 0.2 || per_record.size() < 5) {
      BenchUnitsBuild(size, select_every);
      prepare();
      const bool first = per_record.empty();
      const uint64_t before = first ? BenchDrawingDigest() : 0;
      CachesEvict();
      const int count = ObjectBuffer.Count;
      const double t0 = BenchNow();
      operation();
      const double t = BenchNow() - t0;
      if (first) changed = BenchDrawingDigest() != before;
      spent += t;
      per_record.push_back(count ? t / count : t);
    }
    std::sort(per_record.begin(), per_record.end());
    BenchReport(name, size, size, per_record[per_record.size() / 2] * size);
    BenchCheck(changed, (std::string(name) + ": the operation left the drawing as it was").c_str());
  }
  BuffersFree();
}

}  // namespace

QV_BENCH(ModelOps) {
  // The wait cursor costs the same on every long walk whatever its length; leave it out.
  const UiHooks ui = UiLinks;
  UiLinks.CursorShowing = []() -> HCURSOR { return nullptr; };
  UiLinks.CursorShow = [](HCURSOR) {};
  auto none = [] {};
  Measure("SelectionDuplicate", 20, none, [] { SelectionDuplicate(); });
  Measure("ObjectsDelete", 2, none, [] { ObjectsDelete(0, 0, nullptr, 0, DeleteSelected); });
  Measure("ObjectsUndelete", 2, [] { ObjectsDelete(0, 0, nullptr, 0, DeleteSelected); },
          [] { ObjectsUndelete(nullptr, 0); });
  // Half of the drawing deleted, then removed with its labels.
  Measure("ObjBufCompact", 2, [] { ObjectsDelete(0, 0, nullptr, 0, DeleteSelected); },
          [] { ObjBufCompact(CompactLooseAtoms | CompactEmpty | CompactDeleted); });
  // A purge of a whole generation of labelled atoms.
  Measure("ObjectsDeletePurge", 2,
          [] {
            ObjectsDelete(0, 0, nullptr, 0, DeleteSelected);
            for (int k = 0; k < 15; ++k) ObjectsDelete(1, 1, nullptr, 0, DeleteSelected);
          },
          [] { ObjectsDelete(1, 1, nullptr, 0, DeleteSelected); });
  Measure("ActivateInvert", 2, none, [] { Activate(nullptr, nullptr, 0, ActivateInvert, 0); });
  Measure("ActivateSymbol", 2, none, [] { Activate(nullptr, nullptr, 1, ActivateSymbol, 0); });
  Measure("ActivateFontSize", 2, none, [] { Activate(nullptr, nullptr, 1, ActivateFontSize, 0); });
  UiLinks = ui;
}
