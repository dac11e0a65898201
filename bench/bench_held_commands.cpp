// The commands that keep the undo of the command before when they change nothing, over drawings of
// 32,000 and 64,000 records with nothing selected: each takes its undo point before it knows
// whether it changes anything and settles it after. The row gives the time of one command and the
// memory it asked for (MB a command); the time per record should not grow with the drawing.
#include "bench/bench.h"
#include <cstdio>
#include <string>
#include <vector>
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/memory.h"
#include "core/seams.h"
#include "core/tool_state.h"
#include "files/drawing_stream.h"
#include "files/snapshots.h"
#include "model/object_buffer.h"
#include "render/view.h"
#include "shell/command_handler.h"

namespace {

SIZE_T Asked = 0;
bool AllocCounted(SIZE_T bytes) {
  Asked += bytes;
  return true;
}

}  // namespace

QV_BENCH(HeldCommandUnchanged) {
  // The wait cursor costs the same on every long walk whatever its length; leave it out.
  const UiHooks ui = UiLinks;
  UiLinks.CursorShowing = []() -> HCURSOR { return nullptr; };
  UiLinks.CursorShow = [](HCURSOR) {};
  const MemFaultHooks faults = MemFaultLinks;
  MemFaultLinks.Alloc = AllocCounted;
  // The Test menu's commands answer only in the test mode.
  const uint16_t beta = BetaTestMode;
  BetaTestMode = 1;
  struct Row {
    const char* Name;
    uint16_t Id;
  };
  const Row rows[] = {{"HeldDeleteNothing", CmdDelete},           {"HeldToBackNothing", CmdToBack},
                      {"HeldToFrontNothing", CmdToFront},         {"HeldForegroundOnNothing", CmdForegroundOn},
                      {"HeldTexteErsetzenNothing", CmdSubstituteTexts}, {"HeldListMinMax", CmdTestListMinMax},
                      {"HeldBondLengthsNothing", CmdBondLengthNormalize}};
  const int sizes[2] = {32000, 64000};
  double per[2][sizeof rows / sizeof rows[0]];
  for (int s = 0; s < 2; ++s) {
    BenchUnitsBuild(sizes[s], 1);
    for (int i = 1; i <= ObjectBuffer.Count; ++i) RecFlags(i) &= (uint16_t)~FlagSelected;
    SnapshotSave(StreamUndo);
    for (size_t k = 0; k < sizeof rows / sizeof rows[0]; ++k) {
      const uint16_t id = rows[k].Id;
      auto command = [id] {
        CommandHandlerFor(id)(nullptr, id, id, 0, &CanvasView);
        BuffersLock();
      };
      command();   // the first run sets up what every run finds
      const uint64_t before = BenchDrawingDigest();
      const int runs = 7;
      Asked = 0;
      const double t = BenchMedian(runs, command);
      const double mb = (double)Asked / runs / 1e6;
      // Each run took its undo point (the save asks for its block) and the drawing is unchanged.
      BenchCheck(Asked > 0, (std::string(rows[k].Name) + ": the command took no undo point").c_str());
      BenchCheck(BenchDrawingDigest() == before,
                 (std::string(rows[k].Name) + ": the command changed the drawing").c_str());
      per[s][k] = t / ObjectBuffer.Count;
      char name[64];
      std::snprintf(name, sizeof name, "%s (%.1f MB)", rows[k].Name, mb);
      BenchReport(name, sizes[s], ObjectBuffer.Count, t);
    }
  }
  for (size_t k = 0; k < sizeof rows / sizeof rows[0]; ++k)
    printf("%-28s time per record, 64000 / 32000: %.2f (%s)\n", rows[k].Name, per[1][k] / per[0][k],
           per[1][k] / per[0][k] <= 1.3 ? "ok" : "GROWS");
  fflush(stdout);
  SnapshotFree(StreamUndo);
  BuffersFree();
  BetaTestMode = beta;
  MemFaultLinks = faults;
  UiLinks = ui;
}
