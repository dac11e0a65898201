// Full output with the print effects, and the crossing search of the 3D effects, on generated
// drawings of equal density at two sizes: the time per object should not grow with the size.
#include <windows.h>
#include <cstdio>
#include <random>
#include "bench/bench.h"
#include "core/seams.h"
#include "model/effects_3d.h"
#include "model/model_ops_links.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/object_renderer.h"
#include "render/output_passes.h"
#include "render/primitives.h"
#include "render/screen_colors.h"
#include "render/view.h"

// Atoms on a jittered square grid of 2 mm, each bonded to its right, lower and one diagonal
// neighbour (so diagonals cross now and then), depths at random; a tenth of the bonds and atoms
// in the foreground when asked. Fills about records records; returns the grid's side in mm.
static float LatticeGenerate(int records, bool foreground_tenth) {
  std::mt19937 random(1);
  std::uniform_real_distribution<float> jitter(-0.4f, 0.4f), depth(-5, 5);
  const int atoms = records / 4;
  int side = 1;
  while (side * side < atoms) ++side;
  ObjectBuffer.Count = 0;
  ObjBufEnsure((uint16_t)(records + 3), 0);
  TextBuffer.Used = 0;
  TextBufAppend("", 0);
  TextBufAppend("OH", 0);
  auto add = [](const ObjectRecord& r) {
    const int i = ++ObjectBuffer.Count;
    RecWrite(i) = r;
    return i;
  };
  std::vector<int> grid((size_t)side * side, 0);
  for (int k = 0; k < atoms; ++k) {
    ObjectRecord a = {};
    a.Type = ObjAtom;
    a.Matrix[0] = a.Matrix[3] = 3;
    a.Atom.OriginX = 2.0f * (k % side) + 2 + jitter(random);
    a.Atom.OriginY = 2.0f * (k / side) + 2 + jitter(random);
    a.Atom.Z = depth(random);
    a.Atom.LabelOffset = k % 25 == 0 ? 1 : 0;
    grid[k] = add(a);
  }
  for (int k = 0; k < atoms && ObjectBuffer.Count + 3 <= records; ++k) {
    const int x = k % side;
    const int to[3] = {x + 1 < side ? k + 1 : -1, k + side, x + 1 < side ? (k % 2 ? k + side + 1 : k - side + 1) : -1};
    for (int t : to) {
      if (t < 0 || t >= atoms) continue;
      ObjectRecord b = {};
      b.Type = ObjBond;
      b.WidthWord = 30;
      b.Bond.Atom1 = (uint16_t)grid[k];
      b.Bond.Atom2 = (uint16_t)grid[t];
      b.Bond.BondType = (uint8_t)(k % 7 == 0 ? BondDouble : BondSingle);
      b.Bond.BondWidth1 = 0.6f;
      b.Bond.Recompute = 1;
      b.ObjectFlags = FlagSelected;
      if (foreground_tenth && ObjectBuffer.Count % 10 == 0) b.ForegroundLevel = 3;
      add(b);
    }
  }
  return 2.0f * side + 4;
}

QV_BENCH(OutputPasses) {
  ParameterSetsInit();
  LooseSettingsInit();
  BuffersCreate();
  BuffersLock();
  PrintParameters.Shadow = PrintParameters.Highlight = 1;
  PrintParameters.ShadowShift = 0.4f;
  PrintParameters.Backgroundtyp = 1;
  PrintParameters.BackgroundColors[0] = 13;
  PrintParameters.BackgroundColors[1] = 104;
  BackgroundFillMode = 2;
  // No key is held: the S key would end the passes.
  const auto keys = UiLinks.KeyState;
  UiLinks.KeyState = [](int) -> SHORT { return 0; };
  for (int size : {6000, 60000}) {
    const float mm = LatticeGenerate(size, true);
    const float ppm = 4;
    const int px = (int)(mm * ppm) + 1;
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), px, -px, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    View view = {};
    view.PixelsPerMmX = view.PixelsPerMmY = ppm;
    view.MmPerPixelX = view.MmPerPixelY = 1 / ppm;
    view.FarX = view.FarY = mm;
    const RECT out = {0, 0, px - 1, px - 1};
    const int passes = 60000 / size;
    BenchCanvasMark(dc, px, px);
    const double t0 = BenchNow();
    for (int pass = 0; pass < passes; ++pass) DrawAllObjects(dc, &view, &out, DrawPrint);
    GdiFlush();
    BenchReport("OutputPasses", size, (long long)passes * ObjectBuffer.Count, BenchNow() - t0);
    BenchCheck(BenchCanvasMarked(dc, px, px) < px * px && BenchCanvasColours(dc, px, px) >= 2,
               "OutputPasses: nothing was drawn");
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  BackgroundFillMode = 0;
  OutputPassLinks = {};
  UiLinks.KeyState = keys;
  BuffersFree();
}

QV_BENCH(Effects3DCrossings) {
  ParameterSetsInit();
  LooseSettingsInit();
  BuffersCreate();
  BuffersLock();
  ImportExportParameters.Persp_H = 1;
  // No key is held (the S key would end the sorting), and no progress is counted.
  const auto keys = UiLinks.KeyState;
  UiLinks.KeyState = [](int) -> SHORT { return 0; };
  const ModelFeedbackHooks feedback = ModelFeedbackLinks;
  ModelFeedbackLinks = {};
  // 16-bit record indices hold at most 65535 records: the larger drawing has 45,000 bonds
  // among its 60,000 records.
  for (int size : {6000, 60000}) {
    LatticeGenerate(size, false);
    int bonds = 0, front = 0;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) bonds += Rec(i).Type == ObjBond;
    const int passes = 60000 / size;
    const double t0 = BenchNow();
    for (int pass = 0; pass < passes; ++pass) Effects3DCrossings(1);
    const double t = BenchNow() - t0;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) front += Rec(i).Type == ObjBond && Rec(i).ForegroundLevel;
    BenchReport("Effects3DCrossings", size, (long long)passes * bonds, t);
    printf("  %d bonds, %d in front\n", bonds, front);
    BenchCheck(front > 0, "Effects3DCrossings: no bond was put in front");
  }
  ModelFeedbackLinks = feedback;
  UiLinks.KeyState = keys;
  BuffersFree();
}
