// Chemistry drawings of growing size: settling and updating the inner-line side of double bonds
// and redrawing the whole drawing. Time per atom should not grow with the drawing: every search
// and every bond's drawing looks only at the neighbourhood of its atoms.
#include <windows.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "bench/bench.h"
#include "core/tool_state.h"
#include "model/atom_bond_index.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/ring_search.h"
#include "model/label_box_cache.h"
#include "render/object_renderer.h"
#include "render/screen_colors.h"
#include "render/view.h"
#include "tests/support/molecule_builder.h"

namespace {

// One unit, 20 atoms: three fused hexagons in a row with alternating asymmetric double and
// aromatic bonds, and a chain of six atoms ending in a labelled atom.
void UnitAdd(float x, float y) { MolStripAdd(x, y); }

int DrawingBuild(int atoms) {
  BuffersCreate();
  BuffersLock();
  ParameterSetsInit();
  LooseSettingsInit();
  ToolStateInit();
  const int units = atoms / 20, perRow = 40;
  for (int u = 0; u < units; ++u) UnitAdd(5 + 22.0f * (u % perRow), 5 + 8.0f * (u / perRow));
  int n = 0;
  for (int i = 1; i <= ObjectBuffer.Count; ++i) n += Rec(i).Type == ObjAtom;
  return n;
}

COLORREF ExactColor(HDC, COLORREF c) { return c; }
int TrueColor(HDC) { return 1 << 24; }
COLORREF NoProbe(COLORREF, COLORREF) { return CLR_INVALID; }

struct Canvas {
  HDC Dc = nullptr;
  HBITMAP Bitmap = nullptr;
  View Map = {};
  Canvas() {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = 1600;
    bi.bmiHeader.biHeight = -1200;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    Dc = CreateCompatibleDC(nullptr);
    Bitmap = CreateDIBSection(Dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    SelectObject(Dc, Bitmap);
    ScreenProbe = {ExactColor, TrueColor, NoProbe};
    ScreenColorsRealize(Dc);
    ScreenPensCreate();
    const float ppm = 2.0f;   // a zoomed-out view of the whole of the small drawing
    Map.PixelsPerMmX = Map.PixelsPerMmY = ppm;
    Map.MmPerPixelX = Map.MmPerPixelY = 1 / ppm;
    Map.Zoom = 1;
    Map.FarX = 1600 / ppm;
    Map.FarY = 1200 / ppm;
  }
  ~Canvas() {
    ScreenPensDelete();
    ScreenProbeReset();
    DeleteDC(Dc);
    DeleteObject(Bitmap);
  }
};

// Seconds per atom of the work, the median of a few runs.
template <typename F>
double PerAtom(int atoms, int runs, F work) {
  return BenchMedian(runs, work) / atoms;
}

void RatioReport(const char* name, double small, double large) {
  printf("%-28s time per atom, large / small: %.2f (%s)\n", name, large / small, large / small <= 1.5 ? "ok" : "GROWS");
  fflush(stdout);
}

}  // namespace

QV_BENCH(InsideBonds) {
  double per[2][2];
  const int sizes[2] = {1000, 20000};
  for (int s = 0; s < 2; ++s) {
    int atoms = DrawingBuild(sizes[s]);
    int settled = 0, reversed = 0;
    per[s][0] = PerAtom(atoms, 5, [&] { settled = InsideBondsCount(0); });
    BenchCheck(settled > 0, "InsideBondsCount: no bond was settled");
    BenchReport("InsideBondsCount", sizes[s], atoms, per[s][0] * atoms);
    // Turn the drawing upside down so that every settled bond has to be reversed once.
    per[s][1] = PerAtom(atoms, 5, [&] {
      for (int i = 1; i <= ObjectBuffer.Count; ++i)
        if (Rec(i).Type == ObjAtom) RecWrite(i).Atom.OriginY = -RecWrite(i).Atom.OriginY;
      reversed = InsideBondsUpdate(0);
    });
    BenchCheck(reversed > 0, "InsideBondsUpdate: no bond was reversed");
    BenchReport("InsideBondsUpdate", sizes[s], atoms, per[s][1] * atoms);
    BuffersFree();
  }
  RatioReport("InsideBondsCount", per[0][0], per[1][0]);
  RatioReport("InsideBondsUpdate", per[0][1], per[1][1]);
}

QV_BENCH(ChemistryRedraw) {
  const int sizes[2] = {1000, 20000};
  const int modes[2] = {DrawNormal, DrawPrint};
  const char* names[2] = {"RedrawScreen", "RedrawPrint"};
  double per[2][2];
  for (int s = 0; s < 2; ++s) {
    int atoms = DrawingBuild(sizes[s]);
    InsideBondsCount(0);
    Canvas canvas;
    float extents[6] = {0, 0, 1, 1, 0, 0};
    float* saved = ViewServiceLinks.Extents;
    ViewServiceLinks.Extents = extents;
    for (int m = 0; m < 2; ++m) {
      BenchCanvasMark(canvas.Dc, 1600, 1200);
      per[s][m] = PerAtom(atoms, 5, [&] {
        // As a whole-drawing redraw holds it: drawing changes no bond.
        AtomBondIndexScope index;
        BondsRecomputeSet(1);
        LabelBoxCacheEmpty();
        for (int i = 1; i <= ObjectBuffer.Count; ++i) DrawObject(canvas.Dc, i, &canvas.Map, modes[m]);
      });
      BenchReport(names[m], sizes[s], atoms, per[s][m] * atoms);
      BenchCheck(BenchCanvasMarked(canvas.Dc, 1600, 1200) < 1600 * 1200,
                 (std::string(names[m]) + ": nothing was drawn").c_str());
    }
    ViewServiceLinks.Extents = saved;
    BuffersFree();
  }
  for (int m = 0; m < 2; ++m) RatioReport(names[m], per[0][m], per[1][m]);
}
