// Rubber rectangles on any device context.
#include "render/rubber_rect.h"
#include "render/object_renderer.h"
#include "render/view.h"

// Draws the sides as one closed path, each leaving its end pixel to the next, so XOR drawing does
// not undo the corners; the old pen goes back before the temporary one is deleted, because a
// selected pen cannot be freed.
void RubberRectDraw(HDC hdc, const float* rect, const View* view, COLORREF color, int pen_style, int rop) {
  int old_mode = SetBkMode(hdc, TRANSPARENT);
  int old_rop = SetROP2(hdc, rop);
  HPEN pen = MakePen(pen_style, 1, color);
  HGDIOBJ old_pen = SelectObject(hdc, pen);
  int x0 = ViewDeviceX(view, rect[0]), y0 = ViewDeviceY(view, rect[1]);
  int x1 = ViewDeviceX(view, rect[2]), y1 = ViewDeviceY(view, rect[3]);
  MoveToEx(hdc, x0, y0, nullptr);
  LineTo(hdc, x1, y0);
  LineTo(hdc, x1, y1);
  LineTo(hdc, x0, y1);
  LineTo(hdc, x0, y0);
  SetBkMode(hdc, old_mode);
  SetROP2(hdc, old_rop);
  SelectObject(hdc, old_pen);
  DeleteObject(pen);
}
