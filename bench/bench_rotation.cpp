// Turning and aligning molecules at 6,000 and 60,000 records: one move of the free 3D rotation of
// a molecule (the turn, the z range and the feedback over the whole buffer), the bond-length
// scaling of every selected small molecule, and the alignment of 100 molecules. The time per
// record at 60,000 should stay within 1.3 times that at 6,000.
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <vector>
#include "bench/bench.h"
#include "canvas/rotation_3d.h"
#include "core/gdi_objects.h"
#include "core/seams.h"
#include "core/tool_state.h"
#include "model/bond_length_align.h"
#include "model/molecule_align.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/screen_colors.h"
#include "render/view.h"
#include "tests/support/molecule_builder.h"

namespace {

// Small molecules of three atoms and two bonds in rows, all selected; molecules atoms per chain
// when given (a few long chains instead of many small molecules).
void MoleculesBuild(int records, int chain) {
  ObjectBuffer.Count = 0;
  TextBuffer.Used = 0;
  ToolStateInit();
  int previous = 0, k = 0;
  while (ObjectBuffer.Count + 3 < records) {
    const float x = 2.0f + 1.5f * (k % 160), y = 2.0f + 1.2f * (k / 160 % 500);
    const int atom = MolAtom(x, y, "", 0.1f * (k % 7));
    if (previous && k % chain) MolBond(previous, atom);
    previous = atom;
    ++k;
  }
  for (int i = 1; i <= ObjectBuffer.Count; ++i) RecFlags(i) |= FlagSelected | NewObjectFlags;
  ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
  ObjBufEnsure((uint16_t)(ObjectBuffer.Count + 3), 0);
}

SHORT LeftHeld(int vk) { return vk == VK_LBUTTON ? (SHORT)0x8000 : 0; }

}  // namespace

QV_BENCH(RotationAndAlignment) {
  BenchDib dib = BenchCanvasStart();
  const auto keys = UiLinks.KeyState;
  UiLinks.KeyState = LeftHeld;
  const int sizes[2] = {6000, 60000};
  const char* names[3] = {"Rotate3DMove", "BondLengthNormalize", "AlignMolecules100"};
  double per[2][3];
  for (int s = 0; s < 2; ++s) {
    // A free turn of a 160-atom chain, the pointer moving a little at each step.
    MoleculesBuild(sizes[s], 160);
    ToolState.Rotate3DMode = 1;
    float press[3] = {Rec(1).Atom.OriginX, Rec(1).Atom.OriginY, 0};
    RotateByMouse(WM_LBUTTONDOWN, press);
    const uint64_t unturned = BenchDrawingDigest();
    const int moves = 8;
    int step = 0;
    per[s][0] = BenchMedian(3, [&] {
      for (int k = 0; k < moves; ++k, ++step) {
        float p[3] = {press[0] + 0.3f * (step % 5), press[1] + 0.2f * (step % 3), 0};
        RotateByMouse(WM_MOUSEMOVE, p);
      }
    }) / moves / ObjectBuffer.Count;
    BenchCheck(BenchDrawingDigest() != unturned, "Rotate3DMove: the moves turned nothing");
    RotateByMouse(WM_LBUTTONUP, press);
    ToolState.Rotate3DMode = 0;
    // Every selected small molecule scaled to the grid spacing.
    MoleculesBuild(sizes[s], 3);
    // Each run from cold caches, so that the small drawing is not measured warm against the large.
    std::vector<double> runs;
    bool scaled = true;
    for (int round = 0; round < 9; ++round) {
      GridParameters.PointDistance[0] = round % 2 ? 1.4f : 1.6f;
      const uint64_t before = BenchDrawingDigest();
      CachesEvict();
      const double t0 = BenchNow();
      BondLengthNormalize(0);
      runs.push_back(BenchNow() - t0);
      scaled = scaled && BenchDrawingDigest() != before;
    }
    BenchCheck(scaled, "BondLengthNormalize: a scaling left the molecules as they were");
    std::sort(runs.begin(), runs.end());
    per[s][1] = runs[runs.size() / 2] / ObjectBuffer.Count;
    // 100 molecules lined up and put back.
    MoleculesBuild(sizes[s], sizes[s] / 100 * 2 / 5);
    {
      // Once untimed: the alignment moves the molecules and the second call puts them back.
      const uint64_t before = BenchDrawingDigest();
      AlignMolecules(1);
      const uint64_t aligned = BenchDrawingDigest();
      AlignMolecules(0);
      BenchCheck(aligned != before, "AlignMolecules100: the molecules were not lined up");
    }
    per[s][2] = BenchMedian(3, [&] {
      AlignMolecules(1);
      AlignMolecules(0);
    }) / 2 / ObjectBuffer.Count;
    for (int k = 0; k < 3; ++k) BenchReport(names[k], sizes[s], ObjectBuffer.Count, per[s][k] * ObjectBuffer.Count);
  }
  UiLinks.KeyState = keys;
  for (int k = 0; k < 3; ++k)
    printf("%-28s time per record, 60000 / 6000: %.2f (%s)\n", names[k], per[1][k] / per[0][k],
           per[1][k] / per[0][k] <= 1.3 ? "ok" : "GROWS");
  fflush(stdout);
  BuffersUnlock();
  BenchCanvasEnd(dib);
}
