// One dashed line across an 800 x 600 pixel view, 1 m, 1 km and 10,000 km long: only what the
// view shows is walked, so the three should cost about the same.
#include <windows.h>
#include <cstdio>
#include "bench/bench.h"
#include "model/object_buffer.h"
#include "model/object_record.h"
#include "model/parameter_sets.h"
#include "render/primitives.h"
#include "render/view.h"

QV_BENCH(DashedLine) {
  ParameterSetsInit();
  BenchDib dib = BenchDibCreate();
  HDC dc = dib.Dc;
  SelectObject(dc, GetStockObject(BLACK_PEN));
  View view = {};
  view.PixelsPerMmX = view.PixelsPerMmY = 4;
  view.MmPerPixelX = view.MmPerPixelY = 0.25f;
  view.FarX = 200;
  view.FarY = 150;
  BuffersCreate();
  BuffersLock();
  ObjBufEnsure(3, 0);
  ObjectRecord& r = RecWrite(1);
  r = ObjectRecord{};
  r.Type = ObjLine;
  r.Matrix[0] = r.Matrix[3] = 1;
  ObjectBuffer.Count = 1;
  const double lengths[3] = {1e3, 1e6, 1e10};   // mm
  double t[3];
  for (int k = 0; k < 3; ++k) {
    // The line's middle lies in the middle of the view, slightly slanted.
    float h = (float)(lengths[k] / 2);
    SegmentMm s = {100 - h, 75 - h / 100, 100 + h, 75 + h / 100};
    BenchCanvasMark(dc, 800, 600);
    t[k] = BenchMedian(7, [&] {
      for (int pass = 0; pass < 20; ++pass) DrawThickLine(dc, 1, s, &view, PenKindPen, 0, DashWordMake(1, 1));
      GdiFlush();
    });
    BenchReport("DashedLine", (long long)(lengths[k] / 1000), 20, t[k]);
    BenchCheck(BenchCanvasMarked(dc, 800, 600) < 800 * 600, "DashedLine: nothing of the line was drawn");
  }
  printf("%-28s time, 10,000 km / 1 m: %.2f (%s)\n", "DashedLine", t[2] / t[0], t[2] / t[0] <= 2 ? "ok" : "GROWS");
  fflush(stdout);
  BuffersFree();
  BenchDibDelete(dib);
}
