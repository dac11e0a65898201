// The perspective dialog's release: the drawing read back from the undo snapshot, saved again and
// projected, for 1,000 and 10,000 selected atoms of a 3D chain. The time per atom at 10,000 should
// stay within 1.3 times that at 1,000.
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include "bench/bench.h"
#include "core/app_state.h"
#include "files/drawing_stream.h"
#include "files/snapshots.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/screen_colors.h"
#include "render/view.h"
#include "shell/dialogs/perspective_dlg.h"
#include "shell/gdi_resources.h"
#include "tests/support/molecule_builder.h"

namespace {

// Zig-zag chains of 50 atoms each, rising in depth, every record selected.
void ChainBuild(int atoms) {
  ObjectBuffer.Count = 0;
  TextBuffer.Used = 0;
  int previous = 0;
  for (int k = 0; k < atoms; ++k) {
    const int row = k / 50, col = k % 50;
    const int a = MolAtom(10.0f + col * 4.0f, 10.0f + row * 6.0f + (col % 2) * 2.0f, "", (float)(k % 37));
    RecFlags(a) |= FlagSelected;
    if (col && previous) RecFlags(MolBond(previous, a)) |= FlagSelected;
    previous = a;
  }
}

}  // namespace

QV_BENCH(PerspectiveRelease) {
  ParameterSetsInit();
  LooseSettingsInit();
  HDC dc = CreateCompatibleDC(nullptr);
  ShellGdiObjects.CanvasDC = dc;
  ScreenColorsRealize(dc);
  BuffersCreate();
  BuffersLock();
  ViewSetup(nullptr, &CanvasView, ViewReset);
  const int sizes[2] = {1000, 10000};
  double per[2] = {0, 0};
  const PerspectiveSettingsRecord settings = {0.3f, 0.95f, 0.4f};
  for (int s = 0; s < 2; ++s) {
    ChainBuild(sizes[s]);
    const PerspectiveFrame frame = PerspectiveFrameOfSelection();
    SnapshotSave(StreamUndo);
    const uint64_t flat = BenchDrawingDigest();
    uint64_t projected = 0;
    double best = 1e30;
    for (int run = 0; run < 5; ++run) {
      const double t0 = BenchNow();
      const bool read = PerspectiveRelease(frame, settings);
      best = std::min(best, BenchNow() - t0);
      BenchCheck(read, "PerspectiveRelease: the undo snapshot could not be read");
      // Every run projects the drawing the snapshot holds: the same projection each time, and
      // not the drawing as it was.
      const uint64_t after = BenchDrawingDigest();
      if (!run) projected = after;
      BenchCheck(after != flat && after == projected, "PerspectiveRelease: the snapshot's drawing was not projected");
    }
    BenchCheck(ObjectBuffer.Count >= sizes[s], "PerspectiveRelease: records lost");
    per[s] = best / sizes[s];
    BenchReport("PerspectiveRelease", sizes[s], sizes[s], best);
  }
  printf("%-28s time per atom, 10000 / 1000: %.2f (%s)\n", "PerspectiveRelease", per[1] / per[0],
         per[1] / per[0] <= 1.3 ? "ok" : "GROWS");
  SnapshotFree(StreamUndo);
  BuffersFree();
  ShellGdiObjects.CanvasDC = nullptr;
  DeleteDC(dc);
}
