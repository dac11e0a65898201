// The colour chooser popup and the dialogs' colour samples.
#include "shell/dialogs/color_chooser.h"
#include "shell/dialogs/print_options_dlg.h"
#include <cmath>
#include "core/app_state.h"
#include "core/messages.h"
#include "core/prompt_ids.h"
#include "core/seams.h"
#include "core/string_ids.h"
#include "model/object_buffer.h"
#include "render/gradient_fill.h"
#include "render/object_renderer.h"
#include "shell/dialogs/parameter_dialogs.h"
#include "shell/info_line.h"

// Paints and hit-tests the popup colour grid, stores a picked colour in the opener's working copy,
// and draws the colour samples and the page preview. GridOf and RowSpan give the geometry to both
// ColorCellRect, for painting, and ColorHitAt, for the pointer, so a click finds the cell that was
// painted there. A mouse press goes through HitAtPointer to Pick, which unmarks the old cell,
// stores the value, marks the new cell and has DlgSamplePaint refresh the opener. The opener and
// the kind come from the chooser's window data, whereas ChooserLastHit is shared by the choosers.
int16_t* PrintBackgroundColorsWork = nullptr;
uint8_t ChooserLastHit = ColorNoCell;

namespace {

enum { InvisibleRowHeight = 24 };

// Sizes stay real numbers and are cut to whole pixels only at a cell's edges, so that rounding
// does not add up over the rows.
struct Grid {
  double Margin, CellWidth, RowHeight;
  bool HasInvisible;
};

// The height left by the margins and the invisible row is split into 26 parts, two for the greys
// and one for each of the 24 colour rows. A client area of 200 by 434 gives a margin of 10, cells
// 181 / 7 = 25.86 wide and rows (434 - 20 - 24) / 26 = 15 high. The strip of the invisible row is
// kept free for the background kind too, although that kind has no such cell.
Grid GridOf(int width, int height, uint16_t kind) {
  int m = width / 20;
  return {(double)m, (width - 2.0 * m + 1) / 7.0, (height - 2.0 * m - InvisibleRowHeight) / 26.0,
          kind != ChooserBackground};
}

// Row r (0 greys, 1..24 colours, 25 the invisible row): top and height, accumulated as reals.
void RowSpan(const Grid& g, int r, double* top, double* height) {
  *top = g.Margin + (r == 0 ? 0.0 : 2.0 * g.RowHeight + (r - 1) * g.RowHeight);
  *height = r == 0 ? 2.0 * g.RowHeight : r == 25 ? (double)InvisibleRowHeight : g.RowHeight;
}

// ColorInvisible (177) is a value of the drawing model and not the palette index of its cell; that
// entry is 175.
COLORREF CellColor(uint8_t color) {
  return ColorPalette[color == ColorInvisible ? (int)ColorInvisibleCell : (int)color];
}

// The edges of a cell are inclusive, while Rectangle leaves out the right and bottom ones, hence
// the + 1. The null brush keeps the cell's colour.
void FrameCell(HDC dc, const RECT& cell, int stock_pen) {
  HGDIOBJ pen = SelectObject(dc, GetStockObject(stock_pen));
  HGDIOBJ brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, cell.left, cell.top, cell.right + 1, cell.bottom + 1);
  SelectObject(dc, brush);
  SelectObject(dc, pen);
}

// Fills the cell up to its edges and so also wipes a mark that CellMark left on it.
void CellPaint(HDC dc, const RECT& cell, uint8_t color) {
  HBRUSH brush = CreateSolidBrush(CellColor(color));
  RECT inside = {cell.left, cell.top, cell.right + 1, cell.bottom + 1};
  FillRect(dc, &inside, brush);
  DeleteObject(brush);
  FrameCell(dc, cell, BLACK_PEN);
  if (color != ColorInvisible) return;
  char text[StringLimit + 1];
  StringLoad(InvisibleStringId, text);
  RECT box = {cell.left, cell.top + 1, cell.right - 1, cell.bottom - 2};
  int mode = SetBkMode(dc, TRANSPARENT);
  COLORREF old = SetTextColor(dc, RGB(0, 0, 0));
  DrawTextA(dc, text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SetTextColor(dc, old);
  SetBkMode(dc, mode);
}

// A white frame with a black one just inside it, so that the mark shows on dark and on light
// colours.
void CellMark(HDC dc, const RECT& cell) {
  FrameCell(dc, cell, WHITE_PEN);
  RECT inner = {cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
  FrameCell(dc, inner, BLACK_PEN);
}

HWND ChooserOpener(HWND chooser) { return (HWND)GetWindowLongPtrA(chooser, ChooserOpenerWord); }
uint16_t ChooserKind(HWND chooser) { return (uint16_t)GetWindowLongA(chooser, ChooserKindWord); }

// The value that kind and button pick into; null when there is none.
uint8_t* PickedByte(uint16_t kind) {
  if (kind == ChooserLineColor) return &GraphicParamsWork.ColorNumber;
  if (kind == ChooserFillColor) return &GraphicParamsWork.FillColor;
  return nullptr;
}

// Returns -1 when there is nothing to pick into: an unknown kind, or the background kind while its
// pointer is null. button chooses between the two background colours; the line and fill kinds
// ignore it, so both buttons change the same byte.
int ValueOf(uint16_t kind, int button) {
  if (kind == ChooserBackground) return PrintBackgroundColorsWork ? PrintBackgroundColorsWork[button] : -1;
  uint8_t* v = PickedByte(kind);
  return v ? *v : -1;
}

void ValueSet(uint16_t kind, int button, uint8_t color) {
  if (kind == ChooserBackground) {
    if (PrintBackgroundColorsWork) PrintBackgroundColorsWork[button] = (int16_t)color;
    return;
  }
  if (uint8_t* v = PickedByte(kind)) *v = color;
}

// A pick of the hit colour with the left (button 0) or right (1) button.
void Pick(HWND chooser, uint8_t hit, int button) {
  uint16_t kind = ChooserKind(chooser);
  int value = ValueOf(kind, button);
  // Without a target nothing happens, and dragging within the cell already picked repaints
  // nothing.
  if (value < 0 || value == hit) return;
  HDC dc = GetDC(chooser);
  ColorGridPaint(dc, chooser, 0, kind, GridPaintUnmarked, (uint8_t)value);
  if (kind == ChooserBackground) {
    // Unmarking may have overdrawn the frame of the other colour when it is the same cell or a
    // horizontal or vertical neighbour.
    int other = ValueOf(kind, 1 - button);
    // With seven columns the neighbours of colour 10 are 9 and 11 in its row and 3 and 17 in its
    // column, hence the differences 1 and 7. Neighbours share an edge line, because both cells
    // include it. Colours 6 and 7 differ by 1 without touching; the other cell is then just marked
    // once more.
    int gap = std::abs(other - value);
    if (gap == 0 || gap == 1 || gap == 7) ColorGridPaint(dc, chooser, 0, kind, GridPaintMarked, (uint8_t)other);
  }
  // Stored before DlgSamplePaint runs, which takes the line and fill colours from the working
  // copy.
  ValueSet(kind, button, hit);
  ColorGridPaint(dc, chooser, 0, kind, GridPaintMarked, hit);
  ReleaseDC(chooser, dc);
  DlgSamplePaint(ChooserOpener(chooser), kind, 1);
}

// The window is only hidden, not destroyed.
void ChooserClose(HWND chooser) {
  ShowWindow(chooser, SW_HIDE);
  uint16_t kind = ChooserKind(chooser);
  if (kind == ChooserLineColor || kind == ChooserFillColor) {
    // The last hit differs from the stored value, for example, when the last press met no cell and
    // left 254; the sample is then painted once more.
    if (ValueOf(kind, 0) != ChooserLastHit) DlgSamplePaint(ChooserOpener(chooser), kind, 1);
  }
  BackgroundRedrawIndex = ObjectBuffer.Count;
}

uint8_t HitAtPointer(HWND chooser, LPARAM lparam) {
  HDC dc = GetDC(chooser);
  uint8_t hit = ColorGridPaint(dc, chooser, lparam, ChooserKind(chooser), GridHitTest, 0);
  ReleaseDC(chooser, dc);
  return hit;
}

int HintOf(uint16_t kind) {
  return kind == ChooserLineColor ? PromptColorLine : kind == ChooserFillColor ? PromptColorFill : PromptColorBackground;
}

void OnCreate(HWND window, const CREATESTRUCTA* create) {
  RECT client;
  GetClientRect(window, &client);
  int m = client.right / 20;
  HDC dc = GetDC(window);
  TEXTMETRICA tm = {};
  GetTextMetricsA(dc, &tm);
  ReleaseDC(window, dc);
  // The OK button is scaled by the text height, with 16 as a fallback. In a client area of 200 by
  // 434 this gives a button 64 wide and 20 high at 126, 404, to the right of the invisible cell,
  // which ends at x 87.
  int h = tm.tmHeight > 0 ? tm.tmHeight : 16;
  char text[StringLimit + 1];
  StringLoad(OkStringId, text);
  CreateWindowA("BUTTON", text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, client.right - 4 * h - m,
                client.bottom - h - 4 - m, 4 * h, h + 4, window, (HMENU)IDOK, create->hInstance, nullptr);
  StringLoad(ColorChooserCaptionStringId, text);
  SetWindowTextA(window, text);
  HelpContextSet(ColorChooserCaptionStringId);
}

void OnPaint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  uint16_t kind = ChooserKind(window);
  // ColorNoCell paints the whole grid without marks, so the marks have to follow it.
  ColorGridPaint(dc, window, 0, kind, GridPaintMarked, ColorNoCell);
  int first = ValueOf(kind, 0);
  if (first >= 0) ColorGridPaint(dc, window, 0, kind, GridPaintMarked, (uint8_t)first);
  if (kind == ChooserBackground) {
    int second = ValueOf(kind, 1);
    if (second >= 0) ColorGridPaint(dc, window, 0, kind, GridPaintMarked, (uint8_t)second);
  }
  EndPaint(window, &ps);
}

}  // namespace

// In a client area of 200 by 434, colour 10 is row 1, column 3: its top is 10 + 30 = 40, its
// bottom 55, its left edge 87 and its right edge 113. The values 175, 176 and those above 177 have
// no cell, and cell is then left untouched.
bool ColorCellRect(int width, int height, uint16_t kind, uint8_t color, RECT* cell) {
  Grid g = GridOf(width, height, kind);
  int row, column, span = 1;
  if (color == ColorInvisible) {
    if (!g.HasInvisible) return false;
    row = 25, column = 0, span = 3;
  } else if (color < 175) {
    row = color / 7, column = color % 7;
  } else {
    return false;
  }
  double top, h;
  RowSpan(g, row, &top, &h);
  double left = g.Margin + column * g.CellWidth;
  cell->left = (LONG)left;
  cell->top = (LONG)top;
  cell->right = (LONG)(left + span * g.CellWidth);
  cell->bottom = (LONG)(top + h);
  return true;
}

// Takes the first row whose bottom edge reaches y, then the first column whose right edge reaches
// x. In a client area of 200 by 434 the point 100, 50 passes row 0 (bottom 40) and stops in row 1
// (55), then passes the edges 35, 61 and 87 and stops at 113: 1 * 7 + 3 = 10. Only far edges are
// compared, so a point in the top or left margin counts for the nearest cell, and a shared edge
// belongs to the earlier one.
uint8_t ColorHitAt(int width, int height, uint16_t kind, int x, int y) {
  Grid g = GridOf(width, height, kind);
  int rows = g.HasInvisible ? 26 : 25;
  for (int r = 0; r < rows; ++r) {
    double top, h;
    RowSpan(g, r, &top, &h);
    if ((LONG)(top + h) < y) continue;
    if (r == 25) return (LONG)(g.Margin + 3 * g.CellWidth) >= x ? (uint8_t)ColorInvisible : (uint8_t)ColorNoCell;
    for (int c = 0; c < 7; ++c)
      if ((LONG)(g.Margin + (c + 1) * g.CellWidth) >= x) return (uint8_t)(r * 7 + c);
    return ColorNoCell;
  }
  return ColorNoCell;
}

uint8_t ColorGridPaint(HDC dc, HWND chooser, LPARAM position, uint16_t kind, int operation, uint8_t color) {
  RECT client;
  GetClientRect(chooser, &client);
  if (operation == GridHitTest) {
    // The casts to short keep coordinates left of or above the client area negative.
    ChooserLastHit = ColorHitAt(client.right, client.bottom, kind, (short)LOWORD(position), (short)HIWORD(position));
    return ChooserLastHit;
  }
  RECT cell;
  // This case must come before the cell lookup, which would refuse 254.
  if (operation == GridPaintMarked && color == ColorNoCell) {
    for (int c = 0; c < 175; ++c)
      if (ColorCellRect(client.right, client.bottom, kind, (uint8_t)c, &cell)) CellPaint(dc, cell, (uint8_t)c);
    if (ColorCellRect(client.right, client.bottom, kind, ColorInvisible, &cell)) CellPaint(dc, cell, ColorInvisible);
    return ColorNoCell;
  }
  if (!ColorCellRect(client.right, client.bottom, kind, color, &cell)) return 0;
  if (operation == GridPaintMarked)
    CellMark(dc, cell);
  else
    CellPaint(dc, cell, color);
  return 0;
}

LRESULT CALLBACK ColorChooserWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      OnCreate(window, (const CREATESTRUCTA*)lparam);
      return 0;
    case WM_SIZE:
      // The grid is scaled to the client area, so a new size moves all the cells.
      InvalidateRect(window, nullptr, TRUE);
      UpdateWindow(window);
      return 0;
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(window, &client);
      FillRect((HDC)wparam, &client, GetSysColorBrush(COLOR_WINDOW));
      return 1;
    }
    case WM_PAINT:
      OnPaint(window);
      return 0;
    case WM_COMMAND:
      HelpContextSet(ColorChooserCaptionStringId);
      if (LOWORD(wparam) == IDOK) ChooserClose(window);
      return 0;
    case WM_KEYDOWN:
      if (wparam == VK_RETURN) ChooserClose(window);
      return 0;
    case WM_MOUSEMOVE: {
      int hint = HintOf(ChooserKind(window));
      InfoHint(ChooserOpener(window), hint);
      HelpContextSet(hint);
      bool left = (wparam & MK_LBUTTON) != 0, right = (wparam & MK_RBUTTON) != 0;
      // Dragging with one button held picks like a press, so the colour follows the pointer. With
      // both buttons held nothing is picked.
      if (left && !right) return ColorChooserWndProc(window, WM_LBUTTONDOWN, wparam, lparam);
      if (right && !left) return ColorChooserWndProc(window, WM_RBUTTONDOWN, wparam, lparam);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      uint8_t hit = HitAtPointer(window, lparam);
      if (hit == ColorNoCell) return 0;
      Pick(window, hit, 0);
      // A drag arrives here as WM_LBUTTONDOWN, so only a real double click closes the chooser.
      if (message == WM_LBUTTONDBLCLK) ChooserClose(window);
      return 0;
    }
    case WM_RBUTTONDOWN: {
      uint8_t hit = HitAtPointer(window, lparam);
      // The right button does not pick "invisible".
      if (hit != ColorNoCell && hit != ColorInvisible) Pick(window, hit, 1);
      return 0;
    }
    default:
      return DefWindowProcA(window, message, wparam, lparam);
  }
}

bool ColorChooserClassEnsure() {
  WNDCLASSA wc = {};
  HINSTANCE instance = ResourceInstance();
  // Registering a class name a second time fails, so an existing class is accepted first.
  if (GetClassInfoA(instance, "QorvantaFarbWClass", &wc)) return true;
  // Without CS_DBLCLKS Windows sends no WM_LBUTTONDBLCLK, and a double click would not close the
  // chooser.
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = ColorChooserWndProc;
  wc.cbWndExtra = 8;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = "QorvantaFarbWClass";
  return RegisterClassA(&wc) != 0;
}

void DlgSamplePaint(HWND dialog, int id, int mode) {
  if (id == ChooserBackground) {
    PrintOptionsPreviewPaint(dialog, mode);
    return;
  }
  if (id != ChooserLineColor && id != ChooserFillColor) return;
  HWND sample = dialog ? GetDlgItem(dialog, id) : nullptr;
  if (!sample) return;
  uint8_t color = id == ChooserLineColor ? GraphicParamsWork.ColorNumber : GraphicParamsWork.FillColor;
  RECT client;
  GetClientRect(sample, &client);
  HDC dc = GetDC(sample);
  // A null brush stands for "invisible": the system's window brush is used instead, and only a
  // brush created here is deleted at the end. Values outside the palette's 175 colours show colour
  // 0.
  HBRUSH brush = color == ColorInvisible ? nullptr : CreateSolidBrush(ColorPalette[color < 175 ? color : 0]);
  FillRect(dc, &client, brush ? brush : GetSysColorBrush(COLOR_WINDOW));
  FrameRect(dc, &client, (HBRUSH)GetStockObject(BLACK_BRUSH));
  if (color == ColorInvisible) {
    char text[StringLimit + 1];
    StringLoad(InvisibleStringId, text);
    int mode = SetBkMode(dc, TRANSPARENT);
    COLORREF old = SetTextColor(dc, RGB(0, 0, 0));
    // The sample shows only the first character of the text, or nothing when the text is empty.
    TextOutA(dc, client.right / 2 - 3, 5, text, text[0] ? 1 : 0);
    SetTextColor(dc, old);
    SetBkMode(dc, mode);
  }
  ReleaseDC(sample, dc);
  if (brush) DeleteObject(brush);
}

bool PagePreviewRects(const RECT& r, const PagePreviewInput& in, RECT* printable, RECT* drawing) {
  // The fractions are taken of r.right and r.bottom, so the rectangle must start at 0, 0, as a
  // client rectangle does.
  RECT p = {r.left + (LONG)(r.right * in.Outside[0]), r.top + (LONG)(r.bottom * in.Outside[1]),
            r.right - (LONG)(r.right * in.Outside[2]), r.bottom - (LONG)(r.bottom * in.Outside[3])};
  RECT d = p;
  const bool printing = !in.NoObjects && (!in.SelectedOnly || in.AnySelected);
  const bool shown = printing && in.PageWidth > 0 && in.PageHeight > 0;
  if (shown) {
    double sx = (p.right - p.left) / (double)in.PageWidth, sy = (p.bottom - p.top) / (double)in.PageHeight;
    // floor(v + 0.5) rounds to the nearest pixel for negative shifts too. With a client width of
    // 100 and 0.25 outside on both sides, the printable area runs from 25 to 75; a PageWidth of
    // 100 gives sx = 0.5, so an XShift of 20 puts the left edge at 35, and a drawing 40 wide at
    // Faktor 1 ends at 55.
    d.left = p.left + (LONG)floor(in.XShift * sx + 0.5);
    d.top = p.top + (LONG)floor(in.YShift * sy + 0.5);
    d.right = d.left + (LONG)floor((in.Extents[2] - in.Extents[0]) * in.Faktor * sx + 0.5);
    d.bottom = d.top + (LONG)floor((in.Extents[3] - in.Extents[1]) * in.Faktor * sy + 0.5);
  }
  *printable = p;
  *drawing = d;
  return shown;
}

void PagePreviewPaint(HDC dc, const RECT& r, const PagePreviewInput& in, int mode, uint16_t* fits) {
  RECT p, d;
  const bool printing = PagePreviewRects(r, in, &p, &d);
  HRGN clip = nullptr;
  if (printing) {
    if (fits) *fits = d.left >= p.left && d.top >= p.top && d.right <= p.right && d.bottom <= p.bottom;
    // The region leaves out its right and bottom edges, hence the + 1. It keeps a drawing that is
    // too large or shifted too far from being painted outside the printable area.
    clip = CreateRectRgn(p.left, p.top, p.right + 1, p.bottom + 1);
  }
  RECT inclusive = {p.left, p.top, p.right + 1, p.bottom + 1};
  if (in.Backgroundtyp != 1) FillRect(dc, &inclusive, (HBRUSH)GetStockObject(WHITE_BRUSH));
  if (in.Backgroundtyp != 0) {
    // Shrunk only after fits was worked out from the full rectangle.
    d.right -= 2;
    d.bottom -= 3;
    auto color = [](int16_t c) { return ColorPalette[c >= 0 && c < 175 ? c : 0]; };
    const RECT& area = in.Backgroundtyp == 1 ? p : d;
    FillGradientRect(dc, &area, color(in.BackgroundColors[0]), color(in.BackgroundColors[1]), 0, &p, nullptr);
  }
  if (in.Backgroundtyp != 1) FrameRect(dc, &inclusive, (HBRUSH)GetStockObject(BLACK_BRUSH));
  if (printing) {
    SelectClipRgn(dc, clip);
    HGDIOBJ old_pen = SelectObject(dc, GetStockObject(mode ? BLACK_PEN : WHITE_PEN));
    HGDIOBJ brush = GetStockObject(NULL_BRUSH);
    // While dragging, only the outline is drawn. At rest the rectangle is filled white to erase it
    // and grey to show it, except over a background of type 2, whose gradient has to stay visible.
    if (mode == 0 && !in.Dragging) brush = GetStockObject(WHITE_BRUSH);
    if (mode == 1 && !in.Dragging && in.Backgroundtyp != 2) brush = GetStockObject(GRAY_BRUSH);
    HGDIOBJ old_brush = SelectObject(dc, brush);
    if (mode == 1 || in.Backgroundtyp == 0) Rectangle(dc, d.left, d.top, d.right, d.bottom);
    SelectObject(dc, old_brush);
    SelectObject(dc, old_pen);
    SelectClipRgn(dc, nullptr);
  }
  if (clip) DeleteObject(clip);
}
