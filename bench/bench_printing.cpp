// Printing a drawing on the test printer's port (into a file) and painting the print preview, on
// grids of frames at two sizes: the time per object should not grow with the size.
#include <windows.h>
#include <string>
#include "bench/bench.h"
#include "files/print/print_job.h"
#include "files/print/print_links.h"
#include "files/print/print_preview.h"
#include "files/print/printer_dc.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/output_passes.h"
#include "render/view.h"

static float GridSide = 0;

static void FramesGenerate(int records) {
  ObjectBuffer.Count = 0;
  ObjBufEnsure((uint16_t)(records + 3), 0);
  TextBuffer.Used = 0;
  TextBufAppend("", 0);
  int side = 1;
  while (side * side < records) ++side;
  GridSide = side * 1.0f;
  for (int k = 0; k < records; ++k) {
    ObjectRecord& r = Rec(++ObjectBuffer.Count);
    r = ObjectRecord{};
    r.Type = ObjFrame;
    r.WidthWord = 10;
    r.Matrix[0] = r.Matrix[3] = 1;
    r.Frame.OriginX = (float)(k % side);
    r.Frame.OriginY = (float)(k / side);
    r.Frame.FrameWidth = r.Frame.FrameHeight = 0.6f;
    r.Frame.FillColor = 177;
  }
}

QV_BENCH(Printing) {
  ParameterSetsInit();
  LooseSettingsInit();
  BuffersCreate();
  BuffersLock();
  char saved[256] = "";
  GetProfileStringA("windows", "Device", "", saved, sizeof saved);
  WriteProfileStringA("windows", "Device", "Qorvanta PS,WINEPS.DRV,FILE:");
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  const std::string ps = std::string(temp) + "qv_bench_print.ps";
  PrintOutputFile = ps.c_str();
  PrintServices.ExtentsCompute = [](uint16_t, float e[4]) {
    e[0] = e[1] = 0;
    e[2] = e[3] = GridSide;
  };
  OutputServices.KeyDown = [](int) { return 0; };
  HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
  BenchDib dib = BenchDibCreate();
  for (int size : {6500, 65000}) {
    FramesGenerate(size);
    PrintParameters.Faktor = 40.0f / GridSide;   // the grid fills 40 mm of paper
    PrintParameters.XPosition = PrintParameters.YPosition = 1;
    const int passes = 65000 / size;
    double t0 = BenchNow();
    for (int pass = 0; pass < passes; ++pass) PrintDrawing(nullptr, nullptr, nullptr, 0);
    BenchReport("PrintDrawing", size, (long long)passes * size, BenchNow() - t0);
    View view = {};
    view.PixelsPerMmX = view.PixelsPerMmY = 4;
    view.MmPerPixelX = view.MmPerPixelY = 0.25f;
    view.FarX = 200;
    view.FarY = 150;
    t0 = BenchNow();
    for (int pass = 0; pass < passes; ++pass) PrintPreviewDraw(window, dib.Dc, &view, 1);
    GdiFlush();
    BenchReport("PrintPreviewDraw", size, (long long)passes * size, BenchNow() - t0);
  }
  BenchDibDelete(dib);
  DestroyWindow(window);
  DeleteFileA(ps.c_str());
  PrintOutputFile = nullptr;
  WriteProfileStringA("windows", "Device", saved[0] ? saved : nullptr);
  OutputServices = OutputServicesDefault;
  BuffersFree();
}
