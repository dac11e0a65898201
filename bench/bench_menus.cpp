// The select menu's operations on whole drawings, with the changed objects drawn: select all,
// invert and deselect all through the menu handler, with the screen cells of the idle pass known
// (objects off the screen are not drawn). The time per record at 60,000 records should
// stay within 1.3 times that at 6,000.
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include "bench/bench.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/gdi_objects.h"
#include "core/tool_state.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/screen_colors.h"
#include "render/view.h"
#include "canvas/screen_regions.h"
#include "shell/command_handler.h"
#include "tests/support/molecule_builder.h"

namespace {

// Rows of fused hexagon strips with a line beside each, over the view and far beyond it.
void MenuDrawingBuild(int records) {
  ObjectBuffer.Count = 0;
  TextBuffer.Used = 0;
  ToolStateInit();
  for (int u = 0; ObjectBuffer.Count + 40 < records; ++u) {
    const float x = 5 + 26.0f * (u % 40), y = 5 + 12.0f * (u / 40);
    MolStripAdd(x, y);
    const int line = MolRecordAdd(ObjLine);
    RecWrite(line).Matrix[0] = RecWrite(line).Matrix[3] = 1;
    RecWrite(line).Line.OriginX = x, RecWrite(line).Line.OriginY = y + 6, RecWrite(line).Line.Length = 4;
  }
  ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
  ObjBufEnsure((uint16_t)(ObjectBuffer.Count + 3), 0);
}

}  // namespace

QV_BENCH(SelectMenuOperations) {
  BenchDib dib = BenchCanvasStart();
  const int sizes[2] = {6000, 60000};
  const uint16_t ids[3] = {CmdSelectAll, CmdSelectionInvert, CmdDeselectAll};
  const char* names[3] = {"MenuSelectAll", "MenuSelectionInvert", "MenuDeselectAll"};
  double per[2][3];
  for (int s = 0; s < 2; ++s) {
    MenuDrawingBuild(sizes[s]);
    // As after the idle pass: every object knows its screen cells.
    for (int i = 1; i <= ObjectBuffer.Count; ++i) ElementRegions((uint16_t)i, &CanvasView);
    RegionBitsValidTo = ObjectBuffer.Count;
    for (int b = 0; b < 3; ++b) {
      double best = 1e30;
      bool done = true;
      for (int k = 0; k < 5; ++k) {
        // Each operation changes every object: start from the opposite selection.
        SelectCommand(nullptr, b == 1 || b == 2 ? CmdSelectAll : CmdDeselectAll, 0, 0, &CanvasView);
        if (b == 1) SelectCommand(nullptr, CmdSelectionInvert, 0, 0, &CanvasView);
        BenchCanvasMark(dib.Dc, 800, 600);
        CachesEvict();
        const double t0 = BenchNow();
        SelectCommand(nullptr, ids[b], 0, 0, &CanvasView);
        best = std::min(best, BenchNow() - t0);
        // Every object changed its selection, and the changed objects on the view were drawn.
        BufferStatistics();
        done = done && ObjectStatistics.Selected == (b == 2 ? 0 : ObjectStatistics.Live) &&
               BenchCanvasMarked(dib.Dc, 800, 600) < 800 * 600;
      }
      BenchCheck(done,
                 (std::string(names[b]) + ": the selection or its drawing is not what the command makes").c_str());
      per[s][b] = best / ObjectBuffer.Count;
      BenchReport(names[b], sizes[s], ObjectBuffer.Count, best);
    }
  }
  for (int b = 0; b < 3; ++b)
    printf("%-28s time per record, 60000 / 6000: %.2f (%s)\n", names[b], per[1][b] / per[0][b],
           per[1][b] / per[0][b] <= 1.3 ? "ok" : "GROWS");
  fflush(stdout);
  BenchCanvasEnd(dib);
}
