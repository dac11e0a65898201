// Drawing with the mouse into large drawings: a six-ring by one drag, and a chain of five lines by
// a click and five right clicks, sent as messages to the canvas window. Time per action divided by
// the record count should not grow from the small drawing to the large one: every walk of the
// drawing an action makes is linear.
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include "bench/bench.h"
#include <algorithm>
#include <vector>
#include "canvas/canvas_window.h"
#include "canvas/join_molecules.h"
#include "canvas/template_place.h"
#include "files/drawing_stream.h"
#include "files/snapshots.h"
#include "canvas/end_modes.h"
#include "core/tool_state.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/screen_colors.h"
#include "render/view.h"
#include "core/app_state.h"
#include "core/gdi_objects.h"
#include "tests/support/molecule_builder.h"

namespace {

COLORREF ExactColor(HDC, COLORREF c) { return c; }
int TrueColor(HDC) { return 1 << 24; }
COLORREF NoProbe(COLORREF, COLORREF) { return CLR_INVALID; }

struct CanvasBench {
  HWND Window = nullptr;
  HDC Dc = nullptr;
  HBITMAP Bitmap = nullptr;
  // The program's activation and start-up state, put back at the end.
  decltype(AppActive) Active = AppActive;
  decltype(SplashCountdown) Splash = SplashCountdown;
  decltype(StartupCommandPending) Pending = StartupCommandPending;
  CanvasBench() {
    static bool registered = false;
    if (!registered) registered = CanvasRegisterClass(GetModuleHandleA(nullptr));
    RECT r = {0, 0, 600, 400};
    AdjustWindowRect(&r, WS_POPUP, FALSE);
    Window = CreateWindowA("QorvantaDrawWClass", "", WS_POPUP | WS_VISIBLE, 0, 0, r.right - r.left, r.bottom - r.top,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = 600;
    bi.bmiHeader.biHeight = -400;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    Dc = CreateCompatibleDC(nullptr);
    Bitmap = CreateDIBSection(Dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    SelectObject(Dc, Bitmap);
    ShellWindows.Canvas = Window;
    ShellGdiObjects.CanvasDC = Dc;
    ScreenProbe = {ExactColor, TrueColor, NoProbe};
    ScreenColorsRealize(Dc);
    ScreenPensCreate();
    ColorParameters.X_Calibration = ColorParameters.Y_Calibration = 4.0f;
    ViewSetup(nullptr, &CanvasView, ViewReset);
    ViewSetup(nullptr, &CanvasView, ViewRecompute);
    AppActive = 1;
    SplashCountdown = 0;
    StartupCommandPending = 0;
  }
  ~CanvasBench() {
    if (GetCapture()) ReleaseCapture();
    DestroyWindow(Window);
    ShellWindows.Canvas = nullptr;
    ShellGdiObjects.CanvasDC = nullptr;
    ScreenPensDelete();
    ScreenProbeReset();
    DeleteDC(Dc);
    DeleteObject(Bitmap);
    AppActive = Active;
    SplashCountdown = Splash;
    StartupCommandPending = Pending;
  }
  void Send(UINT message, float x, float y, WPARAM keys = 0) {
    SendMessageA(Window, message, keys, MAKELPARAM((int)(x * 4), (int)(y * 4)));
  }
};

// A drawing of about records objects: lines and small molecules over a large sheet, leaving the
// corner in which the actions draw free.
// An empty drawing with the settings and the tool state of a fresh start.
void DrawingFresh() {
  BuffersCreate();
  BuffersLock();
  ParameterSetsInit();
  LooseSettingsInit();
  ToolStateInit();
}

void DrawingBuild(int records) {
  DrawingFresh();
  for (int k = 0; ObjectBuffer.Count + 3 <= records; ++k) {
    const float x = 70.0f + (k % 200) * 9.0f, y = 5.0f + (k / 200) * 6.0f;
    if (k % 2) {
      const int i = MolRecordAdd(ObjLine);
      RecWrite(i).Line.OriginX = x;
      RecWrite(i).Line.OriginY = y;
      RecWrite(i).Line.Length = 4.0f;
      MolRecordAdd(ObjAnchor);
      RecWrite(ObjectBuffer.Count).Anchor.OriginX = x;
      RecWrite(ObjectBuffer.Count).Anchor.OriginY = y + 2;
    } else {
      MolBond(MolAtom(x, y), MolAtom(x + 4, y + 2));
    }
  }
  for (int i = 1; i <= ObjectBuffer.Count; ++i) RecFlags(i) = NewObjectFlags;
  ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
}

// Takes the drawing back to its first count records, ready for the next action.
void DrawingTrim(uint16_t count, uint16_t text_used) {
  EndPendingModes(PendingConstruction);
  ObjectBuffer.Count = count;
  TextBuffer.Used = text_used;
  ToolStateRecord& t = ToolState;
  t.ConstructionIndex = (uint16_t)(count + 1);
  t.Constructing = 0;
  t.ConstructionStep = 1;
  t.RubberDrawn = 0;
}

void RingDrag(CanvasBench& c) {
  ToolState.CurrentTool = 11;
  ToolKindFlagsSet();
  ToolState.RingSize = ToolState.RingSizeChosen = 6;
  c.Send(WM_MOUSEMOVE, 20, 20);
  c.Send(WM_LBUTTONDOWN, 20, 20, MK_LBUTTON);
  c.Send(WM_MOUSEMOVE, 25, 20, MK_LBUTTON);
  c.Send(WM_MOUSEMOVE, 30, 20, MK_LBUTTON);
  c.Send(WM_LBUTTONUP, 30, 20);
}

void LineChain(CanvasBench& c) {
  ToolState.CurrentTool = 1;
  ToolKindFlagsSet();
  c.Send(WM_MOUSEMOVE, 10, 40);
  c.Send(WM_LBUTTONDOWN, 10, 40, MK_LBUTTON);
  c.Send(WM_LBUTTONUP, 10, 40);
  for (int k = 1; k <= 5; ++k) {
    const float x = 10.0f + 8 * k, y = k % 2 ? 46.0f : 40.0f;
    c.Send(WM_MOUSEMOVE, x, y);
    c.Send(WM_RBUTTONDOWN, x, y, MK_RBUTTON);
    c.Send(WM_RBUTTONUP, x, y);
  }
}

// Seconds per action and record, the median of runs (the drawing trimmed back after each).
// Reports an action that did not add the records it should.
template <typename F>
double PerRecord(int records, int runs, int added, F action) {
  const uint16_t count = ObjectBuffer.Count, text = TextBuffer.Used;
  std::vector<double> times;
  for (int k = 0; k < runs; ++k) {
    const double t0 = BenchNow();
    action();
    times.push_back(BenchNow() - t0);
    if (ObjectBuffer.Count != count + added) {
      char what[80];
      snprintf(what, sizeof what, "added %d records, not %d", ObjectBuffer.Count - count, added);
      BenchCheck(false, what);
    }
    DrawingTrim(count, text);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2] / records;
}

void RatioReport(const char* name, double small, double large) {
  printf("%-28s time per record, large / small: %.2f (%s)\n", name, large / small,
         large / small <= 1.3 ? "ok" : "GROWS");
  fflush(stdout);
}

}  // namespace

QV_BENCH(CanvasDrawingTools) {
  const int sizes[2] = {6000, 60000};
  double per[2][2];
  for (int s = 0; s < 2; ++s) {
    DrawingBuild(sizes[s]);
    const int records = ObjectBuffer.Count;
    {
      CanvasBench canvas;
      ToolState.PointerOutside = 1;
      per[s][0] = PerRecord(records, 5, 12, [&] { RingDrag(canvas); });
      BenchReport("RingByDrag", sizes[s], records, per[s][0] * records);
      per[s][1] = PerRecord(records, 5, 5, [&] { LineChain(canvas); });
      BenchReport("FiveLineChain", sizes[s], records, per[s][1] * records);
    }
    BuffersFree();
  }
  RatioReport("RingByDrag", per[0][0], per[1][0]);
  RatioReport("FiveLineChain", per[0][1], per[1][1]);
}

// A 20-atom chain in the free corner dragged whole by 50 pointer moves in the point-move mode:
// every move takes the marked molecule's XOR image off, moves it and shows it again.
QV_BENCH(CanvasPointMoveDrag) {
  const int sizes[2] = {6000, 60000};
  double per[2];
  for (int s = 0; s < 2; ++s) {
    DrawingBuild(sizes[s]);
    int previous = 0;
    for (int k = 0; k < 20; ++k) {
      const int atom = MolAtom(10.0f + 2.5f * k, 20.0f + (k % 2) * 1.5f);
      if (previous) MolBond(previous, atom);
      previous = atom;
    }
    for (int i = 1; i <= ObjectBuffer.Count; ++i) RecFlags(i) = NewObjectFlags;
    const int records = ObjectBuffer.Count;
    {
      CanvasBench canvas;
      ToolState.PointerOutside = 1;
      ToolState.PointMoveMode = 1;
      ToolState.ConstructionIndex = 0;
      ToolState.ConstructionStep = 0;
      double best = 1e30;
      for (int run = 0; run < 3; ++run) {
        const float x0 = 10.0f, y0 = 20.0f;
        canvas.Send(WM_MOUSEMOVE, x0, y0);
        canvas.Send(WM_LBUTTONDOWN, x0, y0, MK_LBUTTON);
        BenchCheck(PointMoveDragging, "PointMoveDragPerMove: the press picked no molecule");
        const double t0 = BenchNow();
        for (int m = 1; m <= 50; ++m) canvas.Send(WM_MOUSEMOVE, x0 + 0.1f * m, y0 + 0.05f * (m % 7), MK_LBUTTON);
        best = std::min(best, (BenchNow() - t0) / 50);
        BenchCheck(Rec(previous).Atom.OriginX != 10.0f + 2.5f * 19,
                   "PointMoveDragPerMove: the moves did not move the molecule");
        canvas.Send(WM_LBUTTONUP, x0, y0);
        BenchCheck(Rec(previous).Atom.OriginX == 10.0f + 2.5f * 19,
                   "PointMoveDragPerMove: the molecule did not come back");
      }
      ToolState.PointMoveMode = 0;
      per[s] = best / records;
      BenchReport("PointMoveDragPerMove", sizes[s], records, best);
      BenchReport("PointMoveDragMove (us)", sizes[s], 1, best);
    }
    BuffersFree();
  }
  RatioReport("PointMoveDragPerMove", per[0], per[1]);
}

namespace {

// A molecule of about records records: a chain laid in rows of 100 atoms, from (x, y) mm.
int ChainBuild(int records, float x, float y) {
  int previous = 0, first = 0;
  for (int k = 0; ObjectBuffer.Count + 2 <= records; ++k) {
    const int atom = MolAtom(x + 1.0f * (k % 100), y + 0.8f * (k / 100) + (k % 2) * 0.3f);
    if (!first) first = atom;
    if (previous) MolBond(previous, atom);
    previous = atom;
  }
  return first;
}

}  // namespace

// A first join with AutoAngle and the trigonal compass: the source molecule of 6,000 and 60,000
// records picked by its first atom and dropped on a lone target atom. Every step of the join walks
// the drawing a fixed number of times, so the time per record should not grow.
QV_BENCH(CanvasFirstJoin) {
  const int sizes[2] = {6000, 60000};
  double per[2];
  for (int s = 0; s < 2; ++s) {
    DrawingFresh();
    SystemParameters.AutoDistance = 1.0f;
    const int target0 = MolAtom(5, 5), target = MolAtom(6, 5);
    MolBond(target0, target);
    const int source = ChainBuild(sizes[s], 20, 20);
    for (int i = 1; i <= ObjectBuffer.Count; ++i) RecFlags(i) = NewObjectFlags;
    ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
    const int records = ObjectBuffer.Count;
    {
      CanvasBench canvas;
      std::vector<ObjectRecord> kept(&Rec(1), &Rec(1) + ObjectBuffer.Count);
      std::vector<double> times;
      for (int run = 0; run < 3; ++run) {
        std::copy(kept.begin(), kept.end(), &RecWrite(1));
        ObjectBuffer.Count = (uint16_t)kept.size();
        ToolState.AutoChemFlags = 2;
        ToolState.CompassType = 2;
        ToolState.JoinMode = 1;
        JoinAtoms = {};
        float at[3] = {20, 20, 0}, drop[3] = {6, 5, 0};
        const double t0 = BenchNow();
        TrackJoinMolecules(1, WM_LBUTTONDOWN, 0, at, &CanvasView, nullptr, (uint16_t)source);
        TrackJoinMolecules(1, WM_MOUSEMOVE, 0, drop, &CanvasView, nullptr, 0);
        TrackJoinMolecules(1, WM_LBUTTONUP, 0, drop, &CanvasView, nullptr, (uint16_t)target);
        times.push_back(BenchNow() - t0);
        BenchCheck(ToolState.JoinMode == 3 && Rec(target).Type == ObjEmpty, "FirstJoin: the join did not happen");
        ToolState.JoinMode = 0;
      }
      std::sort(times.begin(), times.end());
      per[s] = times[1] / records;
      BenchReport("FirstJoin", sizes[s], records, times[1]);
    }
    BuffersFree();
  }
  RatioReport("FirstJoin", per[0], per[1]);
}

// Placing a template fragment of 600 and 6,000 records on empty canvas in a drawing of 6,000.
QV_BENCH(CanvasTemplatePlace) {
  const int sizes[2] = {600, 6000};
  double per[2];
  for (int s = 0; s < 2; ++s) {
    DrawingFresh();
    ChainBuild(sizes[s], 20, 20);
    ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
    SnapshotSave(StreamLibrary);
    TemplateRefIndex = 1;
    TemplateRefPoint[0] = 20;
    TemplateRefPoint[1] = 20;
    TemplateRefPoint[2] = 0;
    TemplateGraphicsCount = 0;
    const int fragment = ObjectBuffer.Count;
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    DrawingBuild(6000);
    ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
    {
      CanvasBench canvas;
      const double each = PerRecord(fragment, 5, fragment, [&] {
        float at[3] = {30, 30, 0};
        ToolState.HitType = 0;
        TemplatePlace(at);
      });
      per[s] = each;
      BenchReport("TemplatePlace", sizes[s], fragment, each * fragment);
    }
    SnapshotFree(StreamLibrary);
    BuffersFree();
  }
  RatioReport("TemplatePlace", per[0], per[1]);
}
