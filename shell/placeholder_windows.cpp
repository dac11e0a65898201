// Minimal window procedures for the child windows whose real procedures are not built yet, so
// that the main frame can create and lay out all its children. Each fills its background and
// otherwise behaves like a plain window; the numeric panel creates its two edit fields.
#include "shell/window_procedures.h"
#include "model/parameter_sets.h"
#include "core/tool_state.h"


namespace {

LRESULT PlainWindow(HWND window, UINT message, WPARAM wparam, LPARAM lparam, COLORREF fill) {
  if (message == WM_ERASEBKGND) {
    RECT client;
    GetClientRect(window, &client);
    HBRUSH brush = CreateSolidBrush(fill);
    FillRect((HDC)wparam, &client, brush);
    DeleteObject(brush);
    return 1;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

COLORREF Face() { return GetSysColor(COLOR_BTNFACE); }

}  // namespace

LRESULT CALLBACK SpecCharWndProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return PlainWindow(w, m, wp, lp, Face()); }
LRESULT CALLBACK BigSpecCharWndProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return PlainWindow(w, m, wp, lp, Face()); }
LRESULT CALLBACK ShowParWndProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return PlainWindow(w, m, wp, lp, Face()); }

LRESULT CALLBACK NumWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CREATE) {
    HINSTANCE instance = ((CREATESTRUCTA*)lparam)->hInstance;
    for (int i = 0; i < 2; ++i)
      NumInputFields[i] = CreateWindowA("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 4,
                                        4 + 24 * i, 80, 20, window, (HMENU)(INT_PTR)(101 + i), instance, nullptr);
    return 0;
  }
  if (message == WM_DESTROY) NumInputFields[0] = NumInputFields[1] = nullptr;
  return PlainWindow(window, message, wparam, lparam, Face());
}
