// The sample and the three previews of SCREENCOLORS: the colour being edited, a column of palette
// buttons on the menu background, a small canvas with grid, ruler, objects and a moving line, and
// the info line.
#include "shell/dialogs/settings_dialogs.h"
#include "core/messages.h"
#include "core/seams.h"
#include "core/string_ids.h"
#include "model/parameter_sets.h"
#include "render/screen_colors.h"

namespace {

// Paints the colour sample and the preview pictures of a colour dialog straight into the caller's
// device context. ScreenColorsDraw is the entry: it realizes the colours for that context, resets
// the raster mode, measures the control and picks a painter by control id. The painters share no
// state of their own; apart from fixed button colours and the passed sample colour they read
// RealizedColors and ColorParameters. Entry 0 stands for a full repaint with background, other
// values draw over what is there. Each pen or brush made here is selected out before it is
// deleted.
void Fill(HDC dc, int x0, int y0, int x1, int y1, COLORREF color) {
  if (x1 <= x0 || y1 <= y0) return;
  HBRUSH brush = CreateSolidBrush(color);
  RECT r = {x0, y0, x1, y1};
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void Line(HDC dc, int x0, int y0, int x1, int y1) {
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
}

// With moving set, the color argument is not used: the background is laid down first and XorColor
// is then XORed over the same rectangle. A background of RGB(255, 255, 255) with XorColor RGB(255,
// 0, 0) comes out as RGB(0, 255, 255).
void Sample(HDC dc, int w, int h, int entry, COLORREF color, int moving) {
  if (entry != 0) return;
  if (!moving) {
    Fill(dc, 2, 2, w - 2, h - 2, color);
    return;
  }
  Fill(dc, 2, 2, w - 2, h - 2, RealizedColors.BackgroundColor);
  HBRUSH brush = CreateSolidBrush(RealizedColors.XorColor);
  HGDIOBJ old = SelectObject(dc, brush);
  PatBlt(dc, 2, 2, w - 4, h - 4, PATINVERT);
  SelectObject(dc, old);
  DeleteObject(brush);
}

void MenuPreview(HDC dc, int w, int h, int entry) {
  if (entry == 0) Fill(dc, 2, 1, w - 2, h - 1, ColorParameters.MenuBackground);
  const int s = w - 8;
  // Keeps the division below away from zero and drops controls too narrow for a bevelled button.
  if (s <= 2) return;
  // Square pitch s sets how many buttons fit, and the rest is split above and below. For w = 40
  // and h = 100: s = 32, n = 3, rest = 4, so the buttons start at y = 2, 34 and 66, each 30 high
  // with a gap of 2.
  const int n = h / s, rest = h - n * s;
  HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255)), grey = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
  HGDIOBJ old_pen = SelectObject(dc, white);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  for (int k = 0; k < n; ++k) {
    const int x0 = 4, x1 = 4 + s, y0 = k * s + rest / 2, y1 = y0 + s - 2;
    SelectObject(dc, white);
    Line(dc, x0 + 1, y1 - 1, x0 + 1, y0 + 1);
    Line(dc, x0 + 1, y0 + 1, x1 - 1, y0 + 1);
    SelectObject(dc, grey);
    // The second pass lies one pixel further in and ends one pixel sooner, which gives the shadow
    // its slanted corner.
    for (int i = 0; i < 2; ++i) {
      Line(dc, x0 + 1, y1 - 1 - i, x1 - i, y1 - 1 - i);
      Line(dc, x1 - 1 - i, y0 + 1, x1 - 1 - i, y1 - i);
    }
    Fill(dc, x0 + 2, y0 + 2, x1 - 2, y1 - 2, RGB(192, 192, 192));
    RECT face = {x0 + 2, y0 + 2, x1 - 2, y1 - 2};
    DrawTextA(dc, "X", 1, &face, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  SelectObject(dc, old_pen);
  DeleteObject(white);
  DeleteObject(grey);
}

void Outline(HDC dc, COLORREF color, int x0, int y0, int x1, int y1) {
  HPEN pen = CreatePen(PS_SOLID, 2, color);
  HGDIOBJ old_pen = SelectObject(dc, pen), old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, x0, y0, x1, y1);
  SelectObject(dc, old_pen);
  SelectObject(dc, old_brush);
  DeleteObject(pen);
}

void DrawingPreview(HDC dc, int w, int h, int entry) {
  const RealizedColorSet& c = RealizedColors;
  if (entry == 0) Fill(dc, 1, 1, w - 1, h - 1, c.BackgroundColor);
  for (int y = 3; y < h - 1; y += 20)
    for (int x = 3; x < w - 1; x += 20) SetPixel(dc, x, y, c.GridColor);
  HPEN ruler = CreatePen(PS_SOLID, 1, c.RulerColor);
  HGDIOBJ old_pen = SelectObject(dc, ruler);
  for (int k = 0, x = 1; x < w - 1; ++k, x += 5) {
    // The test for 10 must come before the test for 5, since k = 1 or 11 meets both. Marks stand
    // at x = 1 + 5k: k = 1 (x = 6) is long, k = 6 (x = 31) is middle, k = 2 is short.
    const int top = k % 10 == 1 ? h - 10 : k % 5 == 1 ? h - 8 : h - 6;
    Line(dc, x, h - 1, x, top);
  }
  SelectObject(dc, old_pen);
  DeleteObject(ruler);
  Outline(dc, c.GraphicsColor, w / 4, h / 4, w / 2, h / 2);
  Outline(dc, c.SelectedColor, w / 6, h / 6, w / 3, h / 3);
  // The moving line is drawn twice along the same points. The first pass puts plain background
  // under it, so the XOR pass meets a known colour even where the line crosses grid points or an
  // outline.
  HPEN back = CreatePen(PS_SOLID, 2, c.BackgroundColor), moving = CreatePen(PS_SOLID, 2, c.XorColor);
  old_pen = SelectObject(dc, back);
  Line(dc, w / 2, h / 2, 3 * (w / 4), 3 * (h / 4));
  SelectObject(dc, moving);
  const int rop = SetROP2(dc, R2_XORPEN);
  Line(dc, w / 2, h / 2, 3 * (w / 4), 3 * (h / 4));
  // Back to the former mode, or later pen drawing in this context would still be XORed.
  SetROP2(dc, rop);
  SelectObject(dc, old_pen);
  DeleteObject(back);
  DeleteObject(moving);
  // The pointer over the moving line, when the program carries its small picture.
  if (HBITMAP cursor = LoadBitmapA(ResourceInstance(), "Cursor")) {
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, cursor);
    BitBlt(dc, 3 * (w / 4), 3 * (h / 4), 16, 16, mem, 0, 0, 0xE20746);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(cursor);
  }
}

void InfoPreview(HDC dc, int w, int h, int entry) {
  if (entry == 0) Fill(dc, 1, 1, w - 1, h - 1, RealizedColors.InfoBackColor);
  char text[StringLimit + 1];
  if (!StringLoad(InfoLineWordStringId, text)) return;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RealizedColors.InfoTextColor);
  RECT r = {0, 0, w, h};
  DrawTextA(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace

void ScreenColorsDraw(HWND control, HDC dc, int control_id, int entry, COLORREF color, int moving) {
  if (!control || !dc) return;
  ScreenColorsRealize(dc);
  // The caller's context may arrive in another mode, and the bevels, ruler and outlines must
  // overwrite, not mix.
  SetROP2(dc, R2_COPYPEN);
  RECT client;
  GetClientRect(control, &client);
  const int w = client.right, h = client.bottom;
  switch (control_id) {
    case 128: Sample(dc, w, h, entry, color, moving); break;
    case 231: MenuPreview(dc, w, h, entry); break;
    case 232: DrawingPreview(dc, w, h, entry); break;
    case 233: InfoPreview(dc, w, h, entry); break;
    default: break;
  }
}
