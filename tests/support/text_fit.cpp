/*
 * Measures text through the control's device context, compares colours by luminance and copies
 * window pixels into a bitmap file, with no state shared between calls.
 */
#include "tests/support/text_fit.h"
#include <cmath>
#include "tests/support/dib.h"

TextFit TextFitIn(HWND control, const std::string& text, HFONT font) {
  TextFit fit = {};
  GetClientRect(control, &fit.Client);
  HDC dc = GetDC(control);
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  GetTextExtentPoint32A(dc, text.c_str(), (int)text.size(), &fit.Extent);
  TEXTMETRICA metric = {};
  GetTextMetricsA(dc, &metric);
  // An empty text still needs the font's height.
  if (fit.Extent.cy < metric.tmHeight) fit.Extent.cy = metric.tmHeight;
  // The caller's font must leave the context before its release, since the caller still owns it.
  if (old) SelectObject(dc, old);
  ReleaseDC(control, dc);
  return fit;
}

TextFit TextFitInOwnFont(HWND control, const std::string& text) {
  // A null reply means the system font, so the context's starting font is kept.
  return TextFitIn(control, text, (HFONT)SendMessageA(control, WM_GETFONT, 0, 0));
}

static double Luminance(COLORREF c) {
  auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
}

double ContrastRatio(COLORREF a, COLORREF b) {
  const double la = Luminance(a), lb = Luminance(b);
  // Adding 0.05 keeps the divisor above zero: white on black gives 1.05 / 0.05 = 21, in either
  // argument order.
  return (std::fmax(la, lb) + 0.05) / (std::fmin(la, lb) + 0.05);
}

void WindowShot(HWND window, const std::string& name, bool repaint) {
  if (repaint)
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  RECT r;
  GetWindowRect(window, &r);
  TestDib dib(r.right - r.left, r.bottom - r.top);
  HDC dc = GetWindowDC(window);
  // A window context starts at the frame's corner, so 0, 0 includes the caption.
  BitBlt(dib.Dc, 0, 0, dib.Width, dib.Height, dc, 0, 0, SRCCOPY);
  ReleaseDC(window, dc);
  dib.SaveBmp(ArtefactPath(name));
}
