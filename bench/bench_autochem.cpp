// AutoChem in large drawings: showing, snapping and erasing the candidates of a bond from an atom
// with two bonds, a tetrahedral placement at an atom with one bond, and merging two atoms with
// their bonds. Each walks the drawing a fixed number of times, so the time per record should not
// grow from the small drawing to the large one.
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include "bench/bench.h"
#include "canvas/autochem_placement.h"
#include "core/gdi_objects.h"
#include "core/tool_state.h"
#include "model/atom_merge.h"
#include "model/autochem_geometry.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/ring_search.h"
#include "render/screen_colors.h"
#include "render/view.h"
#include "tests/support/molecule_builder.h"
#include "tests/support/unkept_change.h"

namespace {

// Small molecules and lines over a large sheet.
void AutoChemDrawingBuild(int records) {
  BuffersCreate();
  BuffersLock();
  ParameterSetsInit();
  ToolStateInit();
  for (int k = 0; ObjectBuffer.Count + 3 <= records; ++k) {
    const float x = 70.0f + (k % 200) * 9.0f, y = 5.0f + (k / 200) * 6.0f;
    MolBond(MolAtom(x, y), MolAtom(x + 4, y + 2));
  }
}

template <typename F>
double BestPerRecord(int records, int runs, F action) {
  const uint16_t count = ObjectBuffer.Count, text = TextBuffer.Used;
  double best = 1e30;
  for (int k = 0; k < runs; ++k) {
    CachesEvict();
    const double t0 = BenchNow();
    action();
    best = std::min(best, BenchNow() - t0);
    ObjectBuffer.Count = count;
    TextBuffer.Used = text;
  }
  return best / records;
}

void Ratio(const char* name, double small, double large) {
  printf("%-28s time per record, large / small: %.2f (%s)\n", name, large / small, large / small <= 1.3 ? "ok" : "GROWS");
  fflush(stdout);
}

}  // namespace

QV_BENCH(AutoChem) {
  const int sizes[2] = {6000, 60000};
  double per[2][4];
  BenchDib dib = BenchDibCreate();
  ShellGdiObjects.CanvasDC = dib.Dc;
  for (int s = 0; s < 2; ++s) {
    AutoChemDrawingBuild(sizes[s]);
    ColorParameters.X_Calibration = ColorParameters.Y_Calibration = 4.0f;
    ViewSetup(nullptr, &CanvasView, ViewReset);
    ViewSetup(nullptr, &CanvasView, ViewRecompute);
    const int records = ObjectBuffer.Count;
    ToolState.AutoChemFlags = 3;
    // Each step must make what it names: candidates shown, the point placed on one, the list
    // emptied by the erase; places found; the second atom folded into the first.
    bool made = true;
    per[s][0] = BestPerRecord(records, 20, [&] {
      const int c = MolAtom(20, 20);
      MolBond(c, MolAtom(30, 20));
      MolBond(c, MolAtom(15, 28));
      ToolState.CompassType = 0;
      const int shown = AutoChemSnap(nullptr, (uint16_t)c, AutoChemShow, &CanvasView);
      float p[3] = {20, 10, 0};
      const int placed = AutoChemSnap(p, (uint16_t)c, AutoChemSnapPoint, &CanvasView);
      AutoChemSnap(nullptr, (uint16_t)c, AutoChemErase, &CanvasView);
      made = made && shown > 0 && placed > 0 && AutoChemCandidates.Count == 0;
    });
    BenchCheck(made, "AutoChemShowSnapErase: no candidate was shown, taken or erased");
    made = true;
    BenchReport("AutoChemShowSnapErase", sizes[s], records, per[s][0] * records);
    per[s][1] = BestPerRecord(records, 20, [&] {
      const int c = MolAtom(20, 20), n = MolAtom(30, 20);
      MolBond(c, n);
      MolBond(n, MolAtom(35, 25));
      float out[AutoChemPlacesMax][3];
      int count = 0;
      NewAtomPlace3D(20, 20, 0, (uint16_t)c, CompassTetrahedral, 8, 0.5f, &count, out);
      made = made && count > 0;
    });
    BenchCheck(made, "TetrahedralPlacement: no place was found");
    made = true;
    BenchReport("TetrahedralPlacement", sizes[s], records, per[s][1] * records);
    per[s][2] = BestPerRecord(records, 20, [&] {
      const int a = MolAtom(20, 20), b = MolAtom(20, 20, "OH");
      MolBond(a, MolAtom(30, 20));
      MolBond(b, MolAtom(15, 28));
      MolBond(a, b);
      AtomsMerge(Unkept(), (uint16_t)a, (uint16_t)b);
      made = made && Rec(b).Type != ObjAtom;
    });
    BenchCheck(made, "AtomsMerge: the second atom was not folded into the first");
    BenchReport("AtomsMerge", sizes[s], records, per[s][2] * records);
    // The inner-line settling that ends the merge, alone.
    per[s][3] = BestPerRecord(records, 20, [&] { InsideBondsCount(0); });
    BenchReport("InsideBondsCount", sizes[s], records, per[s][3] * records);
    BuffersFree();
  }
  ShellGdiObjects.CanvasDC = nullptr;
  BenchDibDelete(dib);
  Ratio("AutoChemShowSnapErase", per[0][0], per[1][0]);
  Ratio("TetrahedralPlacement", per[0][1], per[1][1]);
  Ratio("AtomsMerge", per[0][2], per[1][2]);
  Ratio("InsideBondsCount", per[0][3], per[1][3]);
}
