// Keys on large drawings (the canvas is created after the buffers: its creation lays out the view):
// a letter key, which recounts the statistics before it acts, and Esc, whose cancel button ends
// every mode and repaints the canvas, with the program active (an inactive program's canvas paints
// its background only). Each checks what it made: the statistics counted anew, the canvas painted
// whole with the drawing on it. The time per object at 60,000 objects should stay within 1.3
// times that at 6,000.
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include "bench/bench.h"
#include "canvas/canvas_window.h"
#include "core/app_state.h"
#include "model/statistics.h"
#include "core/tool_state.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/screen_colors.h"
#include "render/view.h"
#include "shell/gdi_resources.h"
#include "shell/keyboard.h"
#include "shell/own_buttons.h"
#include "shell/startup.h"
#include "tests/support/molecule_builder.h"

namespace {

// Benzene-like rings of six atoms and six bonds side by side, rows of 40.
void RingsBuild(int records) {
  ObjectBuffer.Count = 0;
  TextBuffer.Used = 0;
  ToolStateInit();
  for (int u = 0; ObjectBuffer.Count + 12 <= records; ++u) {
    const float x = 5 + 8.0f * (u % 40), y = 5 + 8.0f * (u / 40);
    int atoms[6];
    const float dx[6] = {0, 2, 4, 4, 2, 0}, dy[6] = {1, 0, 1, 3, 4, 3};
    for (int k = 0; k < 6; ++k) atoms[k] = MolAtom(x + dx[k], y + dy[k]);
    for (int k = 0; k < 6; ++k) MolBond(atoms[k], atoms[(k + 1) % 6]);
  }
  ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
  ObjBufEnsure((uint16_t)(ObjectBuffer.Count + 3), 0);
}

template <typename F>
double PerObject(int runs, F work) {
  double best = 1e30;
  for (int k = 0; k < runs; ++k) {
    const double t0 = BenchNow();
    work();
    best = std::min(best, BenchNow() - t0);
  }
  return best / ObjectBuffer.Count;
}

}  // namespace

QV_BENCH(KeyCommandOnLargeDrawings) {
  ParameterSetsInit();
  LooseSettingsInit();
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WindowClassesRegister(instance);
  BuffersCreate();
  BuffersLock();
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = instance;
  wc.lpszClassName = "BenchKeyFrame";
  RegisterClassA(&wc);
  HWND frame = CreateWindowA("BenchKeyFrame", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr, instance,
                             nullptr);
  ShellWindows.Canvas = CreateWindowA("QorvantaDrawWClass", "", WS_CHILD | WS_VISIBLE, 0, 0, 600, 400, frame, nullptr,
                                      instance, nullptr);
  OwnButtonHandles.Shortcut[ShortcutCancel] =
      CreateWindowA("QorvantaOwnButtonWClass", "", WS_CHILD | WS_VISIBLE, 600, 0, 30, 25, frame,
                    (HMENU)(INT_PTR)OwnButtonId(ButtonGroupShortcut, ShortcutCancel), instance, nullptr);
  HDC dc = GetDC(ShellWindows.Canvas);
  ShellGdiObjects.CanvasDC = dc;
  ScreenColorsRealize(dc);
  ColorParameters.X_Calibration = ColorParameters.Y_Calibration = 4.0f;
  ViewSetup(nullptr, &CanvasView, ViewReset);
  ViewSetup(nullptr, &CanvasView, ViewRecompute);
  // The canvas paints the drawing only for an active program past its start; the rows after this
  // one find the program as it was.
  const uint16_t active = AppActive, splash = SplashCountdown, pending = StartupCommandPending;
  AppActive = 1;
  SplashCountdown = 0;
  StartupCommandPending = 0;
  RECT client;
  GetClientRect(ShellWindows.Canvas, &client);
  const int sizes[2] = {6000, 60000};
  double letter[2], escape[2];
  for (int s = 0; s < 2; ++s) {
    RingsBuild(sizes[s]);
    const int presses = 20;
    bool counted = true;
    letter[s] = PerObject(5, [&] {
      for (int k = 0; k < presses; ++k) {
        ObjectStatistics.Live = 0;
        KeyCommand(WM_KEYDOWN, 'C', 0, &CanvasView);
        counted = counted && ObjectStatistics.Live == ObjectBuffer.Count;
      }
    }) / presses;
    BenchCheck(counted, "KeyLetterRecount: the letter key did not count the drawing's objects");
    // Each paint must cover the mark put on the canvas before it, and draw the rings on it.
    bool painted = true;
    escape[s] = 1e30;
    for (int run = 0; run < 3; ++run) {
      BenchCanvasMark(dc, client.right, client.bottom);
      const double t0 = BenchNow();
      KeyCommand(WM_KEYDOWN, VK_ESCAPE, 0, &CanvasView);
      KeyCommand(WM_KEYUP, VK_ESCAPE, 0, &CanvasView);
      escape[s] = std::min(escape[s], (BenchNow() - t0) / ObjectBuffer.Count);
      painted = painted && BenchCanvasMarked(dc, client.right, client.bottom) == 0 &&
                BenchCanvasColours(dc, client.right, client.bottom) >= 2;
    }
    BenchCheck(painted, "KeyEscapeRepaint: Esc did not paint the drawing on the whole canvas");
    BenchReport("KeyLetterRecount", sizes[s], sizes[s], letter[s] * sizes[s]);
    BenchReport("KeyEscapeRepaint", sizes[s], sizes[s], escape[s] * sizes[s]);
  }
  for (int b = 0; b < 2; ++b) {
    const double ratio = b ? escape[1] / escape[0] : letter[1] / letter[0];
    printf("%-28s time per object, 60000 / 6000: %.2f (%s)\n", b ? "KeyEscapeRepaint" : "KeyLetterRecount", ratio,
           ratio <= 1.3 ? "ok" : "GROWS");
  }
  fflush(stdout);
  BuffersFree();
  ShellGdiObjects.CanvasDC = nullptr;
  ReleaseDC(ShellWindows.Canvas, dc);
  DestroyWindow(frame);
  ShellWindows.Canvas = nullptr;
  OwnButtonHandles.Shortcut[ShortcutCancel] = nullptr;
  AppActive = active;
  SplashCountdown = splash;
  StartupCommandPending = pending;
}
