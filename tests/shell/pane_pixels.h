// What an info line pane shows: the pixels of its inner area, one pixel in from its frame.
#pragma once
#include <windows.h>
#include <vector>
#include "tests/support/dib.h"

// The inner pixels of a picture of a pane's size, row by row.
inline std::vector<COLORREF> PaneInner(const TestDib& dib) {
  std::vector<COLORREF> inner;
  for (int y = 1; y < dib.Height - 1; ++y)
    for (int x = 1; x < dib.Width - 1; ++x) inner.push_back(dib.Pixel(x, y));
  return inner;
}

// The pane as it is drawn now: with inner, the pixels one pixel in from its frame, otherwise all
// of its client area, row by row.
inline std::vector<COLORREF> PaneShown(HWND pane, bool inner) {
  RECT r;
  GetClientRect(pane, &r);
  TestDib dib(r.right, r.bottom);
  HDC dc = GetDC(pane);
  BitBlt(dib.Dc, 0, 0, r.right, r.bottom, dc, 0, 0, SRCCOPY);
  ReleaseDC(pane, dc);
  if (inner) return PaneInner(dib);
  std::vector<COLORREF> all;
  for (int y = 0; y < dib.Height; ++y)
    for (int x = 0; x < dib.Width; ++x) all.push_back(dib.Pixel(x, y));
  return all;
}
inline std::vector<COLORREF> PanePixels(HWND pane) { return PaneShown(pane, true); }
