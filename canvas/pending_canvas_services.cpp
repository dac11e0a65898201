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

void ParamDisplayShow(uint16_t) {}
void ParamDisplayHide() {}
void NumPanelHide() {}

void BondAlign(uint16_t, uint16_t, const float*) {}
void BondLengthNormalize(uint16_t, int) {}

int PrintPreviewDraw(HWND, HDC, const View*, int, int) { return 1; }

float HitRect[4];

void HitRectSet(const float point[2], float t) {
  HitRect[0] = point[0] - t;
  HitRect[1] = point[1] - t;
  HitRect[2] = point[0] + t;
  HitRect[3] = point[1] + t;
}

// Tests only the reference point of each record against HitRect, in the three passes: anchor
// points, everything but bonds, bonds (at their atoms' midpoint).
uint16_t ActivateByMouse(HDC, uint16_t, uint16_t, uint16_t atoms_bonds_only, uint8_t only_type) {
  auto inside = [](float x, float y) {
    return HitRect[0] <= x && x <= HitRect[2] && HitRect[1] <= y && y <= HitRect[3];
  };
  for (int pass = 1; pass <= 3; ++pass)
    for (int i = 1; i <= ObjectBuffer.Count; ++i) {
      const ObjectRecord& r = Rec(i);
      if (!IsLive(r)) continue;
      if (pass == 1 && r.Type != ObjAnchor) continue;
      if (pass == 2 && r.Type == ObjBond) continue;
      if (pass == 3 && r.Type != ObjBond) continue;
      if (atoms_bonds_only && r.Type != ObjAtom && r.Type != ObjBond) continue;
      if (only_type && r.Type != only_type) continue;
      float x = r.Line.OriginX, y = r.Line.OriginY;
      if (r.Type == ObjBezier || r.Type == ObjBezierArrow) {
        x = r.Bezier.PointX[0];
        y = r.Bezier.PointY[0];
      } else if (r.Type == ObjBond) {
        if (!r.Bond.Atom1 || !r.Bond.Atom2) continue;
        x = (Rec(r.Bond.Atom1).Atom.OriginX + Rec(r.Bond.Atom2).Atom.OriginX) * 0.5f;
        y = (Rec(r.Bond.Atom1).Atom.OriginY + Rec(r.Bond.Atom2).Atom.OriginY) * 0.5f;
      }
      if (inside(x, y)) return (uint16_t)i;
    }
  return 0;
}

int AutoChemSnap(float*, uint16_t, int, const View*) { return 0; }
void SelectionRedraw(int, const View*) {}
void RefPointMarker(const float*, const float*, const View*, int) {}

JoinAtomsRecord JoinAtoms = {0, 0, 0, 0};
void ActiveObjectsDraw(int, int) {}

// The text editor is not built yet: the dialog ends with Cancel at once.
INT_PTR CALLBACK TextEditDlgProc(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return FALSE;
  EndDialog(dialog, IDCANCEL);
  return TRUE;
}
