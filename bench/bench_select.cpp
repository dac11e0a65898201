// Selecting on large drawings: the idle pass of the screen cells, a click, a box over the view,
// the extents with a print set and the fragment of a long chain. The time per record at 60,000
// records should stay within 1.3 times that at 6,000: off-screen objects cost one touch test,
// and no test walks the whole drawing per object.
#include <windows.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>
#include "bench/bench.h"
#include "canvas/activation.h"
#include "canvas/extents.h"
#include "canvas/screen_regions.h"
#include "core/tool_state.h"
#include "model/fragments.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/selection.h"
#include "render/screen_colors.h"
#include "render/view.h"
#include "core/app_state.h"
#include "shell/gdi_resources.h"
#include "tests/support/molecule_builder.h"

namespace {

int Graphic(uint8_t type, float x, float y) {
  const int i = MolRecordAdd(type);
  ObjectRecord& r = RecWrite(i);
  r.Matrix[0] = r.Matrix[3] = 1;
  r.Line.OriginX = x;
  r.Line.OriginY = y;
  return i;
}

// One unit of about 54 records: three fused hexagons with asymmetric double and aromatic bonds,
// an aromatic circle, a chain ending in a label, and one object of every graphic type.
void UnitAdd(float x, float y) {
  const MolStrip strip = MolStripAdd(x, y);
  MolAromaticCircle({strip.Top[0], strip.Upper[0], strip.Top[1], strip.Bottom[1], strip.Lower[0], strip.Bottom[0]});
  const float gy = y + 5;
  RecWrite(Graphic(ObjLine, x, gy)).Line.Length = 3;
  const int frame = Graphic(ObjFrame, x + 4, gy);
  RecWrite(frame).Frame.FrameWidth = RecWrite(frame).Frame.FrameHeight = 2;
  RecWrite(frame).WidthWord = WidthWordFromWidth(0.3f, true);
  const int arrow = Graphic(ObjArrow, x + 7, gy);
  RecWrite(arrow).Arrow.Length = 3;
  RecWrite(arrow).Arrow.HeadStyle = 12;
  RecWrite(arrow).Arrow.HeadLength = RecWrite(arrow).Arrow.HeadWidth = 1;
  RecWrite(arrow).Arrow.ShaftWidth = 0.3f;
  const int text = Graphic(ObjText, x + 11, gy);
  RecWrite(text).Text.LabelOffset = TextBuffer.Used;
  TextBufAppend("Hb", 0);
  const int circle = Graphic(ObjCircle, x + 14, gy);
  RecWrite(circle).Circle.Radius = 1;
  RecWrite(circle).Circle.Step = 3;
  const int arc = Graphic(ObjArcArrow, x + 17, gy);
  RecWrite(arc).ArcArrow.Radius = 1;
  RecWrite(arc).ArcArrow.Step = 3;
  RecWrite(arc).ArcArrow.StartAngle = (int16_t)AngleToUnits(3.0f);
  RecWrite(arc).ArcArrow.HeadLength = RecWrite(arc).ArcArrow.HeadWidth = 0.4f;
  for (uint8_t type : {ObjBezier, ObjBezierArrow}) {
    const int b = Graphic(type, 0, 0);
    const float bx = x + (type == ObjBezier ? 19 : 20);
    const float px[4] = {bx + 2, bx, bx + 0.5f, bx + 1.5f}, py[4] = {gy, gy, gy - 1, gy - 1};
    std::memcpy(RecWrite(b).Bezier.PointX, px, sizeof px);
    std::memcpy(RecWrite(b).Bezier.PointY, py, sizeof py);
    if (type == ObjBezierArrow) RecWrite(b).BezierArrow.ArrowHeadWord = ArrowHeadWordMake(1, 0.4f, 0.4f);
  }
  Graphic(ObjAnchor, x + 22, gy);
}

void DrawingBuild(int records) {
  ObjectBuffer.Count = 0;
  TextBuffer.Used = 0;
  ToolStateInit();
  const int per_row = 40;
  for (int u = 0; ObjectBuffer.Count + 60 < records; ++u) UnitAdd(5 + 26.0f * (u % per_row), 5 + 12.0f * (u / per_row));
  ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
  ObjBufEnsure((uint16_t)(ObjectBuffer.Count + 3), 0);
}

// A chain of atoms with its bonds stored from the first atom on, the order in which a spread by
// whole passes from the last bond down gains one bond per pass.
void ChainBuild(int records) {
  ObjectBuffer.Count = 0;
  TextBuffer.Used = 0;
  const int atoms = records / 2;
  for (int k = 0; k < atoms; ++k) MolAtom(0.1f * k, 50);
  for (int k = 1; k < atoms; ++k) MolBond(k, k + 1);
}

template <typename F>
double PerRecord(int runs, F work) {
  double best = 1e30;
  for (int k = 0; k < runs; ++k) {
    const double t0 = BenchNow();
    work();
    best = std::min(best, BenchNow() - t0);
  }
  return best / ObjectBuffer.Count;
}

void RatioReport(const char* name, double small, double large) {
  printf("%-28s time per record, 60000 / 6000: %.2f (%s)\n", name, large / small,
         large / small <= 1.3 ? "ok" : "GROWS");
  fflush(stdout);
}

}  // namespace

QV_BENCH(SelectAndRegions) {
  ParameterSetsInit();
  LooseSettingsInit();
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "BenchSelectCanvas";
  RegisterClassA(&wc);
  HWND window = CreateWindowA("BenchSelectCanvas", "", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr, wc.hInstance,
                              nullptr);
  ShellWindows.Canvas = window;
  HDC dc = CreateCompatibleDC(nullptr);
  ShellGdiObjects.CanvasDC = dc;
  ScreenColorsRealize(dc);
  ColorParameters.X_Calibration = ColorParameters.Y_Calibration = 4.0f;
  BuffersCreate();
  BuffersLock();
  ViewSetup(nullptr, &CanvasView, ViewReset);
  ViewSetup(nullptr, &CanvasView, ViewRecompute);
  const int sizes[2] = {6000, 60000};
  const char* names[6] = {"ElementRegionsIdlePass", "ActivateByMouseClick", "ActivateInBoxView",
                          "ExtentsComputePrint", "FragmentMarkChain", "ActivateAllDrawnUnknown"};
  double per[2][6];
  for (int s = 0; s < 2; ++s) {
    DrawingBuild(sizes[s]);
    per[s][0] = PerRecord(5, [] {
      for (int i = 1; i <= ObjectBuffer.Count; ++i) ElementRegions((uint16_t)i, &CanvasView);
    });
    RegionBitsValidTo = ObjectBuffer.Count;
    // A click between units selects nothing: every pass is walked to find that out.
    const uint64_t unclicked = BenchDrawingDigest();
    const int clicks = 20;
    per[s][1] = PerRecord(5, [&] {
      for (int k = 0; k < clicks; ++k) {
        const float p[2] = {29.5f + 26.0f * (k % 5), 13.0f};   // between units: all three passes
        HitRectSet(p, HitTolerance);
        ActivateByMouse(dc, ActivateNone, 0, 0, 0);
      }
    }) / clicks;
    BenchCheck(BenchDrawingDigest() == unclicked, "ActivateByMouseClick: a click between units selected something");
    // Five inversions of the view's box, three of the whole drawing: each selection ends changed.
    uint64_t before = BenchDrawingDigest();
    per[s][2] = PerRecord(5, [&] {
      const float* whole = CanvasView.Cells[0][0];
      HitRect[0] = whole[0], HitRect[1] = whole[1];
      HitRect[2] = CanvasView.Cells[3][2][2], HitRect[3] = CanvasView.Cells[3][2][3];
      ActivateInBox(dc, ActivateInvert, 0);
    });
    BenchCheck(BenchDrawingDigest() != before, "ActivateInBoxView: the box selected nothing");
    for (float& e : DrawingExtents) e = 0;
    per[s][3] = PerRecord(5, [] { ExtentsCompute(0, 0, 1, &PrintParameters, 0); });
    BenchCheck(DrawingExtents[2] > DrawingExtents[0] && DrawingExtents[3] > DrawingExtents[1],
               "ExtentsComputePrint: no extents were found");
    // Select all with a redraw while the screen cells are unknown (right after a load).
    RegionBitsValidTo = 0;
    before = BenchDrawingDigest();
    per[s][5] = PerRecord(3, [&] { Activate(dc, &CanvasView, 0, ActivateInvert, 1); });
    BenchCheck(BenchDrawingDigest() != before, "ActivateAllDrawnUnknown: the selection did not change");
    ChainBuild(sizes[s]);
    const int marks = 20;
    int marked = 0;
    per[s][4] = PerRecord(5, [&] {
      for (int k = 0; k < marks; ++k) marked = FragmentMark(1, 0, 1, 0);
    }) / marks;
    BenchCheck(marked == ObjectBuffer.Count, "FragmentMarkChain: the mark did not spread over the whole chain");
    for (int b = 0; b < 6; ++b) BenchReport(names[b], sizes[s], sizes[s], per[s][b] * sizes[s]);
  }
  for (int b = 0; b < 6; ++b) RatioReport(names[b], per[0][b], per[1][b]);
  BuffersFree();
  ShellGdiObjects.CanvasDC = nullptr;
  ShellWindows.Canvas = nullptr;
  DeleteDC(dc);
  DestroyWindow(window);
}
