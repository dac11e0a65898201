// Smallest stand-ins for the services of pending_canvas_services.h whose owners have not landed
// yet. Each does the least its callers on the canvas rely on; the owners' versions replace them.
#include "canvas/pending_canvas_services.h"
#include <cmath>
#include "core/tool_state.h"
#include "model/parameter_sets.h"
#include "model/object_buffer.h"
#include "render/object_renderer.h"
#include "render/view.h"

uint16_t AboutFromMenu = 0;

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  SplashCountdown = 0;
  EndDialog(dialog, 1);
  return TRUE;
}

// The shortcut buttons' actions as far as the canvas switches modes through them: each click
// toggles the button's mode.
void ButtonClickSend(int n) {
  ToolStateRecord& t = ToolState;
  switch (n) {
    case 4: t.PreviewSwitch = !t.PreviewSwitch; break;
    case 6: t.PointMoveMode = t.PointMoveMode ? 0 : 1; break;
    case 29: t.DeleteMode = !t.DeleteMode; break;
    case 30: t.Rotate3DMode = t.Rotate3DMode ? 0 : 1; break;
    case 31: t.RotateZMode = t.RotateZMode ? 0 : 1; break;
    case 32: t.PlaneMode = t.PlaneMode ? 0 : 1; break;
    case 33: t.JoinMode = t.JoinMode ? 0 : 1; break;
    case 34: t.BondMode = t.BondMode ? 0 : 1; break;
    default: break;
  }
}
void ShortcutButtonRelease(int) {}

void SignalBeepOnceClear() {}
void InfoShowCoords(const float*, const View*, uint16_t) {}
void ParamDisplayShow(uint16_t) {}
void ParamDisplayHide() {}
void NumPanelHide() {}
void ToolPaletteEnable() {}

void BondAlign(uint16_t, uint16_t, const float*) {}
void BondLengthNormalize(uint16_t, int) {}

int PrintPreviewDraw(HWND, HDC, const View*, int, int) { return 1; }

// The nearest point of a square grid of the current grid's spacing and origin (its turn and the
// hexagonal types left aside), at the grid's z origin; 1 when it lies in the canvas view.
uint16_t GridSnap(float* point) {
  const int g = ToolState.CurrentGrid ? 1 : 0;
  const float s = GridParameters.PointDistance[g];
  if (s > 0) {
    point[0] = GridParameters.X0Position[g] + std::round((point[0] - GridParameters.X0Position[g]) / s) * s;
    point[1] = GridParameters.Y0Position[g] + std::round((point[1] - GridParameters.Y0Position[g]) / s) * s;
  }
  point[2] = GridParameters.ZOrigin[g];
  const View& v = CanvasView;
  return v.ViewOriginX <= point[0] && point[0] <= v.FarX && v.ViewOriginY <= point[1] && point[1] <= v.FarY;
}
uint16_t GridPointsDraw(uint16_t, int) { return 0; }
void RulerDraw(const View*, uint16_t) {}
int AutoChemSnap(float*, uint16_t, int, const View*) { return 0; }
void PolygonPreviewDraw() {}
void SelectionRedraw(int, const View*) {}
void RefPointMarker(const float*, const float*, const View*, int) {}
