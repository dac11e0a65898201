// The progress cylinder.
#include "installer/progress_cylinder.h"
#include "installer/install_ids.h"
#include "installer/install_seams.h"
#include <cstdio>

// Turns a percentage into a row level and draws only the rows between the level last shown and the
// new one. CylinderInit must run first, since CylinderShow places the picture by the rectangle
// measured there.
ProgressCylinder Cylinder = {};

namespace {
constexpr float kBaseLevel = 48.0f;
constexpr float kRowsPerPercent = 0.5f;
}  // namespace

void CylinderInit(HWND dialog) {
  Cylinder.Drawn = 0;
  Cylinder.Level = kBaseLevel;
  GetClientRect(GetDlgItem(dialog, kIdCylinder), &Cylinder.Client);
}

void CylinderShow(HWND dialog, float v) {
  if (v > 100) v = 100;
  // Below nothing (or not a number at all) the cylinder is empty; the rows stay inside it.
  if (!(v >= 0)) v = 0;
  HWND control = GetDlgItem(dialog, kIdCylinder);
  HDC dc = GetDC(control);
  if (!dc) return;
  // Any value below 1 redraws the empty picture. If the picture is missing at 40 percent, it is
  // drawn first and then filled from the base in the same call.
  if ((int)v == 0 || !Cylinder.Drawn) {
    Cylinder.Level = kBaseLevel;
    HBITMAP picture = LoadBitmapA(InstallResources(), "Zylinder");
    BITMAP bm = {};
    GetObjectA(picture, sizeof bm, &bm);
    int w = Cylinder.Client.right - Cylinder.Client.left, h = Cylinder.Client.bottom - Cylinder.Client.top;
    Cylinder.X0 = Cylinder.Client.left + (w - bm.bmWidth) / 4;
    Cylinder.Y0 = Cylinder.Client.top + (h - bm.bmHeight) / 2 - 1;
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, picture);
    BitBlt(dc, Cylinder.X0, Cylinder.Y0, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    // A bitmap still selected into a device context cannot be deleted, so the old one goes back
    // first.
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(picture);
    SetDlgItemTextA(dialog, kIdPercent, "   0 % ");
    Cylinder.Drawn = 1;
  }
  if ((int)v != 0) {
    char text[32];
    snprintf(text, sizeof text, "%3d %%  ", (int)(v + 0.5f));
    SetDlgItemTextA(dialog, kIdPercent, text);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    int mode = SetROP2(dc, R2_XORPEN);
    int last = (int)(kBaseLevel - kRowsPerPercent * v) + 1;
    // From 0 to 10 percent, rows 48 to 44 are drawn and Level becomes 43, where the next call
    // starts. No row is drawn twice, which in XOR would erase it.
    for (int row = (int)Cylinder.Level; row >= last; --row) {
      MoveToEx(dc, Cylinder.X0 + 10, Cylinder.Y0 + row + 17, nullptr);
      LineTo(dc, Cylinder.X0 + 21, Cylinder.Y0 + row + 17);
    }
    SetROP2(dc, mode);
    SelectObject(dc, old);
    DeleteObject(pen);
    Cylinder.Level = kBaseLevel - kRowsPerPercent * v;
  }
  ReleaseDC(control, dc);
}
