// Stand-ins for the services declared in pending_file_services.h: each does the least its
// callers rely on (a failure where nothing can be done yet).
#include "shell/pending_file_services.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "model/object_buffer.h"
#include <algorithm>

float DrawingExtents[6] = {0, 0, 0.000001f, 0.000001f, 0, 0.000001f};

int Cliphdl(View*, int, int, int) { return 0; }
int ClipPaste() { return 0; }
int PrintDrawing(HWND, int, const char*, int) { return 0; }
int PrinterSetup(HWND, int16_t*) { return 0; }
INT_PTR CALLBACK PrintOptionsDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
int ImportRun(const char*) { return 0; }
int ExportRun(const char*) { return 0; }
int ExportMetafile(View*) { return 0; }
int FFileNew(AppStateRecord*) { return 1; }
int FFileSave(AppStateRecord*) { return 1; }
void OLEClientNotify(void*, int) {}
INT_PTR CALLBACK EffectsDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
INT_PTR CALLBACK PerspectiveDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
INT_PTR CALLBACK SelParDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
void AlignDlgOpen() {}
void Effects3DDepthScale(int) {}
void Effects3DCrossings(int) {}
int AromaticCircleInsert() { return 0; }
int SymbolFileSave(const char*) { return 0; }
// Button 26 opens a drawing.
void ButtonRightClickSend(int n) {
  if (n == 26 && AppState.MainWindow) PostMessageA(AppState.MainWindow, WM_COMMAND, CmdOpen, 0);
}
void OwnButtonPress(int, int) {}

// A box over the origins and curve points of the chosen live objects (no widths).
void ExtentsCompute(int selected_only, int, int, const PrintParameterSet*, int first) {
  float* e = DrawingExtents;
  bool any = false;
  auto add = [&](float x, float y, float z) {
    if (!any) {
      e[0] = e[2] = x, e[1] = e[3] = y, e[4] = e[5] = z;
      any = true;
      return;
    }
    e[0] = std::min(e[0], x), e[2] = std::max(e[2], x);
    e[1] = std::min(e[1], y), e[3] = std::max(e[3], y);
    e[4] = std::min(e[4], z), e[5] = std::max(e[5], z);
  };
  for (int i = first ? first : 1; ObjectBuffer.Records && i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& r = Rec(i);
    if (!IsLive(r) || (selected_only && !(r.ObjectFlags & FlagSelected))) continue;
    if (r.Type == ObjBond || r.Type == ObjMarker || r.Type == ObjFileObject || r.Type == ObjPlainBond) continue;
    if (r.Type == ObjBezier || r.Type == ObjBezierArrow) {
      for (int k = 0; k < 4; ++k) add(r.Bezier.PointX[k], r.Bezier.PointY[k], 0.0f);
    } else {
      add(r.Line.OriginX, r.Line.OriginY, r.Type == ObjAtom ? r.Atom.Z : 0.0f);
    }
  }
  if (!any) {
    e[0] = e[1] = e[4] = 0.0f;
    e[2] = e[3] = e[5] = 0.000001f;
  }
}
