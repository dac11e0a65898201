// Drawing generated drawings through DrawObject in the normal mode into a memory DIB: the time
// per object should not grow with the size of the drawing.
#include <windows.h>
#include "bench/bench.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/object_renderer.h"
#include "render/screen_colors.h"
#include "render/view.h"

// A mixed drawing: round and square-ended lines, some dashed, frames with and without fill,
// atoms and bonds at several depths, a few selected.
static void DrawingGenerate(int count) {
  ObjectBuffer.Count = 0;
  ObjBufEnsure((uint16_t)(count + 3), 0);
  for (int i = 1; i <= count; ++i) {
    ObjectRecord& r = RecWrite(i);
    r = ObjectRecord{};
    r.Matrix[0] = r.Matrix[3] = 1;
    float x = (float)(i * 7 % 150), y = (float)(i * 13 % 90);
    switch (i % 5) {
      case 0: case 1:
        r.Type = ObjLine;
        r.Line.OriginX = x;
        r.Line.OriginY = y;
        r.Line.Length = 5 + i % 20;
        r.WidthWord = WidthWordFromWidth(0.3f + 0.1f * (i % 4), i % 2);
        if (i % 10 == 0) r.Line.DashWord = DashWordMake(1.5f, 1 + i % 3);
        break;
      case 2:
        r.Type = ObjFrame;
        r.Frame.OriginX = x;
        r.Frame.OriginY = y;
        r.Frame.FrameWidth = 8;
        r.Frame.FrameHeight = 5;
        r.Frame.FillColor = i % 3 ? (uint8_t)ColorInvisible : (uint8_t)(i % 175);
        break;
      case 3:
        r.Type = ObjAtom;
        r.Atom.OriginX = x;
        r.Atom.OriginY = y;
        r.Atom.Z = (float)(i % 11);
        break;
      default:
        r.Type = ObjBond;
        r.Bond.Atom1 = (uint16_t)(i - 1);
        r.Bond.Atom2 = (uint16_t)(i > 6 ? i - 6 : 0);
        break;
    }
    r.Color = (uint8_t)(i % 175);
    if (i % 17 == 0) r.ObjectFlags |= FlagSelected;
    ObjectBuffer.Count = (uint16_t)i;
  }
}

QV_BENCH(DrawObjectNormal) {
  ParameterSetsInit();
  LooseSettingsInit();
  BenchDib dib = BenchDibCreate();
  HDC dc = dib.Dc;
  ScreenColorsRealize(dc);
  ScreenPensCreate();
  View view = {};
  view.PixelsPerMmX = view.PixelsPerMmY = 4;
  view.MmPerPixelX = view.MmPerPixelY = 0.25f;
  view.FarX = 200;
  view.FarY = 150;
  float extents[6] = {0, 0, 150, 90, 0, 10};
  float* saved = ViewServiceLinks.Extents;
  ViewServiceLinks.Extents = extents;
  BuffersCreate();
  BuffersLock();
  for (int size : {1000, 10000, 60000}) {
    DrawingGenerate(size);
    int passes = 60000 / size;   // the same amount of drawing at every size
    BenchCanvasMark(dc, 800, 600);
    double t = BenchMedian(5, [&] {
      for (int pass = 0; pass < passes; ++pass)
        for (int i = 1; i <= ObjectBuffer.Count; ++i) DrawObject(dc, i, &view, DrawNormal);
      GdiFlush();
    });
    BenchReport("DrawObjectNormal", size, (long long)passes * ObjectBuffer.Count, t);
    BenchCheck(BenchCanvasMarked(dc, 800, 600) < 800 * 600 && BenchCanvasColours(dc, 800, 600) >= 2,
               "DrawObjectNormal: nothing was drawn");
  }
  BuffersFree();
  ViewServiceLinks.Extents = saved;
  ScreenPensDelete();
  BenchDibDelete(dib);
}
