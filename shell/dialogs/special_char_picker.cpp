// The special character picker and its magnifier.
#include "shell/dialogs/special_char_picker.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include "core/messages.h"
#include "core/seams.h"
#include "core/string_ids.h"
#include "render/font_table.h"
#include "shell/main_frame.h"
#include "shell/window_procedures.h"

// Shows a font's characters as a clickable table and sends a double-clicked one to another
// dialog's edit line. The owner fills the font and target in SpecChar, creates the window and then
// shows it; painting marks it visible. Mouse messages are turned into a cell code, which drives
// the readout and, with the left button down, a magnifier child window. That child covers the
// cells under the pointer, so it passes its mouse messages back to the picker in the picker's
// coordinates. Both window procedures and the helpers share the one SpecChar, so only one picker
// can exist at a time.
SpecCharState SpecChar = {};

namespace {

enum { CharFirst = 32, CharLast = 255 };

struct Cells {
  float Width, Height;
};
// The 32 columns have a one-cell margin on each side (34), and the 7 rows have one free row above
// and two below (10), where the readout and button go. The sizes stay fractional so that rounding
// does not add up across the table.
Cells CellsOf(int width, int height) { return {width / 34.0f, height / 10.0f}; }
Cells CellsOf(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  return CellsOf(r.right, r.bottom);
}

// Code 65 in a 680 x 200 client area has cells of 20 x 20, column 65 % 32 + 1 = 2 and row 65 / 32
// = 2, so its corner is (40, 40). Code 32 gives row 1, which leaves the top row free.
POINT CellOrigin(int code, const Cells& c) {
  const int column = code % 32 + 1, row = code / 32;
  return {(LONG)std::trunc(column * c.Width), (LONG)std::trunc(row * c.Height)};
}

// Works on a copy, so the height stored in SpecChar.Font stays as the owner set it. The caller
// must delete the returned font.
HFONT PickerFont(int height, bool default_clip) {
  LOGFONTA f = SpecChar.Font;
  f.lfHeight = height;
  if (default_clip) f.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  return CreateFontIndirectA(&f);
}

void Paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  SetWindowTextA(window, SpecChar.Font.lfFaceName);
  const Cells c = CellsOf(window);
  HGDIOBJ old_pen = SelectObject(dc, GetStockObject(BLACK_PEN));
  HFONT font = PickerFont((int)std::trunc(c.Height * 4 / 5), false);
  HGDIOBJ old_font = SelectObject(dc, font);
  SetTextAlign(dc, TA_CENTER | TA_TOP);
  SetBkMode(dc, TRANSPARENT);
  // The extra pixel closes the gap that truncation leaves between rows. With cells 20.5 high, rows
  // start at 20, 41 and 61, so a step can be 21 while the truncated height is 20.
  const int w = (int)std::trunc(c.Width), h = (int)std::trunc(c.Height) + 1;
  for (int code = CharFirst; code <= CharLast; ++code) {
    const POINT o = CellOrigin(code, c);
    MoveToEx(dc, o.x, o.y, nullptr);
    LineTo(dc, o.x + w, o.y);
    LineTo(dc, o.x + w, o.y + h);
    LineTo(dc, o.x, o.y + h);
    LineTo(dc, o.x, o.y);
    const char ch = (char)code;
    TextOutA(dc, o.x + (int)std::trunc(c.Width / 2), (int)std::trunc(c.Height / 4 + o.y), &ch, 1);
  }
  SelectObject(dc, old_font);
  SelectObject(dc, old_pen);
  DeleteObject(font);
  EndPaint(window, &ps);
  // Set on painting, not on showing; SpecCharShow tests this flag and forces the paint at once.
  SpecChar.Visible = 1;
}

void MagnifierDestroy() {
  if (SpecChar.Magnifier) DestroyWindow(SpecChar.Magnifier);
  SpecChar.Magnifier = nullptr;
  SpecChar.MagnifierShown = 0;
}

// Each new cell gets a new window; the old one goes first, so there is never more than one
// magnifier.
void MagnifierCreate(HWND picker, int code) {
  MagnifierDestroy();
  RECT client;
  GetClientRect(picker, &client);
  const RECT r = SpecCharMagnifierRect(code, client.right, client.bottom);
  // Must be set before the window is updated below, because its paint handler takes the character
  // from here.
  SpecChar.CurrentCode = code;
  SpecChar.Magnifier = CreateWindowA("QorvantaBigSpecCharClass", "", WS_CHILD | WS_VISIBLE, r.left, r.top,
                                     r.right - r.left, r.bottom - r.top, picker, nullptr,
                                     (HINSTANCE)GetWindowLongPtrA(picker, GWLP_HINSTANCE), nullptr);
  if (SpecChar.Magnifier) UpdateWindow(SpecChar.Magnifier);
  SpecChar.MagnifierShown = 1;
}

void Readout(HWND window, int code, int on) {
  RECT client;
  GetClientRect(window, &client);
  char text[16];
  SpecCharReadout(code, on, text);
  // Drawn outside WM_PAINT, so a repaint of the picker does not bring the text back; the next
  // change of code does.
  HDC dc = GetDC(window);
  SetBkColor(dc, RGB(192, 192, 192));
  // Opaque text wipes out the previous readout without a separate erase.
  SetBkMode(dc, OPAQUE);
  HGDIOBJ old = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
  TextOutA(dc, client.right - 10 * TextRowHeight, client.bottom - 4 * TextRowHeight / 3, text, (int)strlen(text));
  SelectObject(dc, old);
  ReleaseDC(window, dc);
}

void Hide(HWND window) {
  ShowWindow(window, SW_HIDE);
  SpecChar.Visible = 0;
}

}  // namespace

// The reverse of CellOrigin. In a 680 x 200 area the point (45, 50) gives column trunc(2.25) - 1 =
// 1 and row trunc(2.5) - 1 = 1, so code 1 + 32 + 32 = 65. A code is also computed off the table
// and can equal a real one (column 32, row 0 gives 64), so the return value decides whether a
// character was hit. An area of zero size counts as a miss.
int SpecCharCellAt(int x, int y, int width, int height, int* code) {
  const Cells c = CellsOf(width, height);
  const int column = c.Width > 0 ? (int)std::trunc(x / c.Width) - 1 : -1;
  const int row = c.Height > 0 ? (int)std::trunc(y / c.Height) - 1 : -1;
  *code = column + 32 * row + 32;
  return column >= 0 && column <= 31 && row >= 0 && row <= 6;
}

void SpecCharReadout(int code, int on_character, char text[16]) {
  if (on_character) snprintf(text, 16, "Alt+ %4.4d ", code);
  else snprintf(text, 16, "Alt+         ");
}

RECT SpecCharMagnifierRect(int code, int width, int height) {
  const Cells c = CellsOf(width, height);
  // Leaving out CellOrigin's + 1 for the column and taking 1 off the row starts the rectangle one
  // cell left of and above the character. Code 65 at 680 x 200 gives (20, 21) to (80, 80) around
  // the cell at (40, 40).
  const int column = code % 32, row = code / 32 - 1;
  const int x = (int)std::trunc(column * c.Width + 0.5f), y = (int)std::trunc(row * c.Height + 0.5f) + 1;
  return {x, y, x + 3 * (int)std::trunc(c.Width), y + 3 * (int)std::trunc(c.Height) - 1};
}

void SpecCharFontFromFace(const char* face, uint8_t pitch_and_family) {
  LOGFONTA& f = SpecChar.Font;
  memset(&f, 0, sizeof f);
  f.lfHeight = -13;
  f.lfWeight = FW_NORMAL;
  f.lfCharSet = DEFAULT_CHARSET;
  f.lfPitchAndFamily = pitch_and_family;
  // A null face becomes an empty name, and a name too long for the field is cut and still
  // terminated.
  snprintf(f.lfFaceName, sizeof f.lfFaceName, "%s", face ? face : "");
}

void SpecCharFontFromTable(int index) {
  FontFaceRecord face = {};
  // An index the table does not know falls back to entry 0.
  if (!FontTableGet(index, &face)) FontTableGet(0, &face);
  face.FaceName[sizeof face.FaceName - 1] = 0;
  SpecCharFontFromFace(face.FaceName, face.PitchAndFamily);
}

HWND SpecCharWindowCreate(HWND owner) {
  const int caption = GetSystemMetrics(SM_CYCAPTION);
  // One caption height for each of the 34 cell widths: a caption of 23 gives a window 782 wide and
  // 260 high.
  int width = 34 * caption;
  const int screen = GetSystemMetrics(SM_CXSCREEN);
  if (screen < width) width = screen;
  // The class belongs to the program's module, not to the owner's: the platform's font dialog
  // runs under the instance of the dialog library, where no such class exists.
  HINSTANCE instance = ResourceInstance();
  SpecChar.Window = CreateWindowA("QorvantaSpecCharClass", SpecChar.Font.lfFaceName, WS_POPUP | WS_CAPTION | WS_BORDER,
                                  0, 0, width, width / 3, owner, nullptr, instance, nullptr);
  return SpecChar.Window;
}

void SpecCharWindowDestroy() {
  // The system destroys an owned window together with its owner, so the handle may already be dead
  // here.
  if (SpecChar.Window && IsWindow(SpecChar.Window)) DestroyWindow(SpecChar.Window);
  SpecChar.Window = nullptr;
  // The target is the dialog now closing: the next owner names its own.
  SpecChar.TargetDialog = nullptr;
  SpecChar.TargetId = 0;
}

int SpecCharShow() {
  if (SpecChar.Visible || !SpecChar.Window) return 0;
  // Shown without activation, so the owning dialog keeps the keyboard.
  ShowWindow(SpecChar.Window, SW_SHOWNA);
  InvalidateRect(SpecChar.Window, nullptr, TRUE);
  UpdateWindow(SpecChar.Window);
  return 1;
}

LRESULT CALLBACK SpecCharWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE: {
      SpecChar.Window = window;
      RECT client;
      GetClientRect(window, &client);
      char text[StringLimit + 1];
      if (!StringLoad(CloseStringId, text)) strcpy(text, "OK");
      const int ti = TextRowHeight > 0 ? TextRowHeight : 20;
      HWND button = CreateWindowA("BUTTON", text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, client.right - 5 * ti - 4,
                                  client.bottom - (4 * ti) / 3 - 2, 5 * ti, ti + 4, window, (HMENU)1,
                                  ((CREATESTRUCTA*)lparam)->hInstance, nullptr);
      SendMessageA(button, WM_SETFONT, (WPARAM)GetStockObject(ANSI_VAR_FONT), 0);
      SpecChar.MagnifierShown = 0;
      // No character in the table has code 0, so the first one pointed at is reported.
      SpecChar.CurrentCode = SpecChar.LastShownCode = 0;
      SpecChar.Magnifier = nullptr;
      return 0;
    }
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_MOUSEMOVE: {
      RECT client;
      GetClientRect(window, &client);
      int code;
      // The casts to short keep the sign, as coordinates left of or above the client area are
      // negative.
      const int on = SpecCharCellAt((short)LOWORD(lparam), (short)HIWORD(lparam), client.right, client.bottom, &code);
      // Moves within one cell end here; otherwise the magnifier would be destroyed and rebuilt for
      // every mouse message.
      if (code == SpecChar.LastShownCode) return 0;
      SpecChar.LastShownCode = code;
      Readout(window, code, on);
      if (wparam & MK_LBUTTON) {
        if (on) {
          MagnifierCreate(window, code);
        } else {
          MagnifierDestroy();
          SpecChar.CurrentCode = -1;
        }
      }
      return 0;
    }
    case WM_LBUTTONDOWN: {
      RECT client;
      GetClientRect(window, &client);
      int code;
      if (SpecCharCellAt((short)LOWORD(lparam), (short)HIWORD(lparam), client.right, client.bottom, &code))
        MagnifierCreate(window, code);
      return 0;
    }
    case WM_LBUTTONUP:
      SpecChar.CurrentCode = -1;
      MagnifierDestroy();
      return 0;
    case WM_LBUTTONDBLCLK: {
      RECT client;
      GetClientRect(window, &client);
      int code;
      if (!SpecCharCellAt((short)LOWORD(lparam), (short)HIWORD(lparam), client.right, client.bottom, &code)) return 0;
      if (!SpecChar.TargetDialog || !IsWindow(SpecChar.TargetDialog)) return 0;
      HWND line = GetDlgItem(SpecChar.TargetDialog, SpecChar.TargetId);
      if (!line) return 0;
      SetFocus(line);
      // The cast through uint8_t keeps codes 128 to 255 positive in WPARAM. The character goes in
      // as if typed, at the caret or over the selection.
      SendMessageA(line, WM_CHAR, (WPARAM)(uint8_t)code, 1);
      return 0;
    }
    case WM_KEYDOWN:
      if (wparam == VK_RETURN) Hide(window);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wparam) == 1) Hide(window);
      return 0;
    case WM_DESTROY:
      MagnifierDestroy();
      SpecChar.Visible = 0;
      // Clears the handle only if it is still this window's, so a picker created since is not
      // forgotten.
      if (SpecChar.Window == window) SpecChar.Window = nullptr;
      return 0;
    default:
      return DefWindowProcA(window, message, wparam, lparam);
  }
}

LRESULT CALLBACK BigSpecCharWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(window, &r);
      r.right += 1;
      r.bottom += 1;
      FillRect((HDC)wparam, &r, (HBRUSH)GetStockObject(WHITE_BRUSH));
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      RECT r;
      GetClientRect(window, &r);
      const int w = r.right, h = r.bottom;
      HPEN grey = CreatePen(PS_SOLID, 1, RGB(63, 63, 63));
      HGDIOBJ old_pen = SelectObject(dc, grey);
      HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
      // The frames share their top left corner and shrink by one pixel each. The black one, drawn
      // last, covers the grey at the top and left and leaves two grey lines as a shadow at the
      // right and bottom.
      Rectangle(dc, 1, 1, 1 + w - 1, 1 + h - 1);
      Rectangle(dc, 1, 1, 1 + w - 2, 1 + h - 2);
      SelectObject(dc, GetStockObject(BLACK_PEN));
      Rectangle(dc, 1, 1, 1 + w - 3, 1 + h - 3);
      SelectObject(dc, old_brush);
      SelectObject(dc, old_pen);
      DeleteObject(grey);
      HFONT font = PickerFont((int)std::trunc(h * 4.0 / 5), true);
      HGDIOBJ old_font = SelectObject(dc, font);
      SetTextAlign(dc, TA_CENTER | TA_TOP);
      SetBkMode(dc, TRANSPARENT);
      const char ch = (char)SpecChar.CurrentCode;
      // After the button is released the code is -1, and then only the empty frame is drawn.
      if (SpecChar.CurrentCode >= CharFirst) TextOutA(dc, w / 2, (int)std::trunc(h / 8.0), &ch, 1);
      SelectObject(dc, old_font);
      DeleteObject(font);
      EndPaint(window, &ps);
      // Each paint hides the pointer again; every mouse message on this window counts down by one,
      // and at 0 WM_SETCURSOR goes back to the default pointer.
      SpecChar.PointerCountdown = 4;
      SetCursor(nullptr);
      return 0;
    }
    case WM_SETCURSOR:
      if (SpecChar.PointerCountdown <= 0) return DefWindowProcA(window, message, wparam, lparam);
      SetCursor(nullptr);
      return TRUE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: {
      POINT p = {(short)LOWORD(lparam), (short)HIWORD(lparam)};
      HWND picker = GetParent(window);
      // A point (5, 5) in a magnifier placed at (20, 21) becomes (25, 26) in the picker, so the
      // picker's cell test works as if the magnifier were not there.
      MapWindowPoints(window, picker, &p, 1);
      if (SpecChar.PointerCountdown > 0) --SpecChar.PointerCountdown;
      // The picker may destroy this window while it handles the message.
      return SendMessageA(picker, message, wparam, MAKELPARAM(p.x, p.y));
    }
    case WM_DESTROY:
      SpecChar.PointerCountdown = 0;
      return 0;
    default:
      return DefWindowProcA(window, message, wparam, lparam);
  }
}
