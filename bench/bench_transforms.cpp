// Moving and rotating a large selection: one step of each (the records changed in two passes and
// drawn as XOR feedback on an 800 x 600 DIB) at 6,000 and 60,000 selected records. The time per
// record at 60,000 should stay within 1.3 times that at 6,000: a step visits each record once and
// a bond looks up its two atoms directly.
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include "bench/bench.h"
#include "canvas/transforms.h"
#include "core/app_state.h"
#include "core/gdi_objects.h"
#include "core/tool_state.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/screen_colors.h"
#include "render/view.h"
#include "tests/support/molecule_builder.h"

namespace {

// Rows of short chains (atom, bond) with a line beside every tenth atom, all selected.
void SelectionBuild(int records) {
  ObjectBuffer.Count = 0;
  TextBuffer.Used = 0;
  ToolStateInit();
  int previous = 0;
  for (int k = 0; ObjectBuffer.Count + 3 < records; ++k) {
    const float x = 2.0f + 1.5f * (k % 120), y = 2.0f + 1.2f * (k / 120 % 400);
    const int atom = MolAtom(x, y);
    if (previous && k % 120) MolBond(previous, atom);
    previous = atom;
    if (k % 10 == 0) {
      const int line = MolRecordAdd(ObjLine);
      RecWrite(line).Matrix[0] = RecWrite(line).Matrix[3] = 1;
      RecWrite(line).Line.OriginX = x;
      RecWrite(line).Line.OriginY = y + 0.5f;
      RecWrite(line).Line.Length = 1;
    }
  }
  for (int i = 1; i <= ObjectBuffer.Count; ++i) RecFlags(i) |= FlagSelected;
  ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
  ObjBufEnsure((uint16_t)(ObjectBuffer.Count + 3), 0);
}

}  // namespace

QV_BENCH(SelectionTransformSteps) {
  BenchDib dib = BenchCanvasStart();
  const int sizes[2] = {6000, 60000};
  double per[2][2];
  for (int s = 0; s < 2; ++s) {
    SelectionBuild(sizes[s]);
    const int steps = 4;
    // Move: the mode following the pointer, each press a step.
    ToolState.MoveMode = 3;
    ToolState.SelectionDrawnSolid = 0;
    TransformPressCount = 1;
    float start[3] = {0, 0, 0};
    std::copy(start, start + 3, TransformState.LastPoint);
    std::copy(start, start + 3, TransformState.RefPoint);
    const uint64_t unmoved = BenchDrawingDigest();
    per[s][0] = BenchMedian(3, [&] {
      for (int k = 0; k < steps; ++k) {
        float p[3] = {0.25f * (k % 2 ? -1 : 1), 0.25f, 0};
        TrackMove(3, WM_LBUTTONDOWN, p, &CanvasView);
      }
    }) / steps / ObjectBuffer.Count;
    BenchCheck(BenchDrawingDigest() != unmoved, "TransformMoveStep: the steps moved nothing");
    // Rotation about the middle, turning by a few degrees per step.
    ToolState.MoveMode = 0;
    ToolState.RotateMode = 5;
    TransformState.RotateCentre[0] = 90, TransformState.RotateCentre[1] = 240;
    TransformState.RotateRefAngle = TransformState.RotateTotal = 0;
    const uint64_t unturned = BenchDrawingDigest();
    per[s][1] = BenchMedian(3, [&] {
      for (int k = 0; k < steps; ++k) {
        float p[3] = {90 + 10.0f * (k % 2), 250, 0};
        TrackRotate(1, WM_LBUTTONDOWN, p, &CanvasView);
      }
    }) / steps / ObjectBuffer.Count;
    BenchCheck(BenchDrawingDigest() != unturned, "TransformRotateStep: the steps turned nothing");
    ToolState.RotateMode = 0;
    BenchReport("TransformMoveStep", sizes[s], ObjectBuffer.Count, per[s][0] * ObjectBuffer.Count);
    BenchReport("TransformRotateStep", sizes[s], ObjectBuffer.Count, per[s][1] * ObjectBuffer.Count);
  }
  const char* names[2] = {"TransformMoveStep", "TransformRotateStep"};
  for (int k = 0; k < 2; ++k)
    printf("%-28s time per record, 60000 / 6000: %.2f (%s)\n", names[k], per[1][k] / per[0][k],
           per[1][k] / per[0][k] <= 1.3 ? "ok" : "GROWS");
  fflush(stdout);
  BuffersUnlock();
  BenchCanvasEnd(dib);
}
