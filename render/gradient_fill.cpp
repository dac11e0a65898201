// Vertical colour gradients in bands of solid colour.
#include "render/gradient_fill.h"
#include <algorithm>
#include <cstdlib>
#include "render/primitives.h"

int GradientBandCount(const RECT* rect, COLORREF top, COLORREF bottom) {
  if (top == bottom) return 1;
  int dr = std::abs((int)GetRValue(bottom) - (int)GetRValue(top));
  int dg = std::abs((int)GetGValue(bottom) - (int)GetGValue(top));
  int db = std::abs((int)GetBValue(bottom) - (int)GetBValue(top));
  int n = std::max({2, dr, dg, db});
  // A height in 64 bits: a rectangle from damaged coordinates may span the whole integer range.
  long long h = (long long)rect->bottom - rect->top;
  if (h < 3) h = 2;
  return (int)std::min<long long>(h, n);
}

static void SolidBand(HDC hdc, const RECT* band, COLORREF color, HRGN region) {
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HBRUSH brush = CreateSolidBrush(color);
  if (pen) SelectObject(hdc, pen);
  if (brush) BackgroundFill(hdc, band, brush, region);
  SelectObject(hdc, GetStockObject(NULL_PEN));
  if (pen) DeleteObject(pen);
  if (brush) DeleteObject(brush);
}

void FillGradientRect(HDC hdc, const RECT* rect, COLORREF top, COLORREF bottom, int /*steps*/, const RECT* clip,
                      HRGN region) {
  if (top == bottom) {
    SolidBand(hdc, clip ? clip : rect, top, region);
    return;
  }
  const int bands = GradientBandCount(rect, top, bottom);
  // The colour of band k is taken from k itself, so the last band has exactly the bottom colour.
  const int dr = (int)GetRValue(bottom) - GetRValue(top), dg = (int)GetGValue(bottom) - GetGValue(top),
            db = (int)GetBValue(bottom) - GetBValue(top);
  const float height = (float)((double)rect->bottom - rect->top + 1) / bands;
  RECT band;
  band.left = clip ? clip->left : rect->left;
  band.right = (clip ? clip->right : rect->right) + 1;
  for (int k = 0; k < bands; ++k) {
    const double y0 = (double)rect->top + (long long)(k * height);
    const double y1 = (double)rect->top + (long long)((k + 1) * height) + 1;
    const bool hidden = y1 < 0 || (clip && (y0 > clip->bottom || y1 < clip->top));
    if (!hidden) {
      band.top = (LONG)std::max(y0, -2147483647.0);
      band.bottom = (LONG)std::min(y1, 2147483647.0);
      // Running colours stay within a byte; the clamp only guards the last rounding step.
      auto channel = [&](int from, int delta) { return (BYTE)(from + (float)(delta * k) / (bands - 1)); };
      SolidBand(hdc, &band, RGB(channel(GetRValue(top), dr), channel(GetGValue(top), dg), channel(GetBValue(top), db)),
                region);
    }
  }
}
