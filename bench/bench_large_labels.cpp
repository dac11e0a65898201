// The first redraw of a large label: the text "ABCDEFGHIJKLMNOPQRSTUVWXYZ" of 48 pt at zoom 200
// and at zoom 100, where one glyph is larger than the canvas, against the first redraw of a
// one-letter text of the same size at the same place (about one glyph is on the canvas either
// way). The canvas window is painted through its paint message, as the program repaints it. Each
// run takes a size of its own, a few pixels apart, so that no font and no glyph of an earlier run
// is found made. The alphabet should take at most 1.5 times the one letter.
#include <windows.h>
#include <cstdio>
#include <string>
#include "bench/bench.h"
#include "canvas/canvas_window.h"
#include "core/app_state.h"
#include "core/gdi_objects.h"
#include "core/tool_state.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/font_table.h"
#include "render/screen_colors.h"
#include "render/view.h"
#include "tests/support/molecule_builder.h"

namespace {

const int CanvasWidth = 800, CanvasHeight = 600;
const float PointMm = 25.4f / 72;

// A drawing of one text object at (100, 100) mm, made as the text tool makes one from the font
// parameters, with characters size_mm high and wide.
void TextPlace(const char* label, float size_mm) {
  ObjectBuffer.Count = 0;
  TextBuffer.Used = 0;
  const int i = MolRecordAdd(ObjText);
  ObjectRecord& r = RecWrite(i);
  r.Matrix[0] = r.Matrix[3] = size_mm;
  r.Matrix[1] = r.Matrix[2] = 0;
  r.Text.OriginX = r.Text.OriginY = 100;
  r.Text.LabelOffset = TextBuffer.Used;
  TextBufAppend(label, 0);
  ToolState.ConstructionIndex = (uint16_t)(i + 1);
}

// The canvas at the zoom, its middle a tenth of the character height below the label's reference
// point, on the bar of the "A".
void ZoomOnLabel(float zoom, float size_mm) {
  CanvasView.Zoom = zoom;
  ViewSetup(nullptr, &CanvasView, ViewRecompute);
  CanvasView.ViewOriginX = 100 - CanvasWidth / 2 * CanvasView.MmPerPixelX;
  CanvasView.ViewOriginY = 100 + size_mm / 10 - CanvasHeight / 2 * CanvasView.MmPerPixelY;
  ViewSetup(nullptr, &CanvasView, ViewRecompute);
}

}  // namespace

QV_BENCH(LargeLabelFirstRedraw) {
  ParameterSetsInit();
  LooseSettingsInit();
  ToolStateInit();
  HINSTANCE instance = GetModuleHandleA(nullptr);
  CanvasRegisterClass(instance);
  BuffersCreate();
  BuffersLock();
  FontTableAllocate();
  FontCacheFree();
  FontFaceRecord arial = {VARIABLE_PITCH | FF_SWISS, "Arial"};
  FontTableFindOrAdd(&arial);
  RECT frame = {0, 0, CanvasWidth, CanvasHeight};
  AdjustWindowRect(&frame, WS_POPUP, FALSE);
  HWND canvas = CreateWindowA("QorvantaDrawWClass", "", WS_POPUP | WS_VISIBLE, 0, 0, frame.right - frame.left,
                              frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
  ShellWindows.Canvas = canvas;
  HDC dc = GetDC(canvas);
  ShellGdiObjects.CanvasDC = dc;
  ScreenColorsRealize(dc);
  ScreenPensCreate();
  ColorParameters.X_Calibration = ColorParameters.Y_Calibration = 96 / 25.4f;   // a 96-dpi screen
  ViewSetup(nullptr, &CanvasView, ViewReset);
  // The canvas paints only for an active program past its start; the rows after this one find
  // the program as it was.
  const auto active = AppActive;
  const auto splash = SplashCountdown;
  const auto pending = StartupCommandPending;
  AppActive = 1;
  SplashCountdown = 0;
  StartupCommandPending = 0;
  BuffersUnlock();   // the paint locks the buffers itself
  int run = 0;       // every run its own size
  for (float zoom : {200.0f, 100.0f}) {
    double seconds[2];
    for (int letter = 0; letter < 2; ++letter) {
      const char* label = letter ? "A" : "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
      float pixels = 0;
      seconds[letter] = BenchMedian(5, [&] {
        const float size = 48 * PointMm * (1 + 0.0004f * ++run);
        BuffersLock();
        TextPlace(label, size);
        ZoomOnLabel(zoom, size);
        BuffersUnlock();
        pixels = size * CanvasView.PixelsPerMmY;
        InvalidateRect(canvas, nullptr, TRUE);
        UpdateWindow(canvas);
        GdiFlush();
      });
      char name[40];
      std::snprintf(name, sizeof name, "LabelZoom%.0f%s", zoom, letter ? "OneLetter" : "Alphabet");
      BenchReport(name, (long long)pixels, 1, seconds[letter]);
      // (A glyph the platform could not make is left out without a word.)
      BenchCheck(BenchCanvasColours(dc, CanvasWidth, CanvasHeight) >= 2,
                 (std::string(name) + ": the canvas shows nothing of the label").c_str());
    }
    const double ratio = seconds[0] / seconds[1];
    char name[40];
    std::snprintf(name, sizeof name, "LabelZoom%.0f", zoom);
    printf("%-28s alphabet / one letter: %.2f (%s)\n", name, ratio, ratio <= 1.5 ? "ok" : "SLOW");
    fflush(stdout);
  }
  BuffersLock();
  BuffersFree();
  FontCacheFree();
  FontTableFree();
  ScreenPensDelete();
  ShellGdiObjects.CanvasDC = nullptr;
  ReleaseDC(canvas, dc);
  DestroyWindow(canvas);
  ShellWindows.Canvas = nullptr;
  AppActive = active;
  SplashCountdown = splash;
  StartupCommandPending = pending;
}
