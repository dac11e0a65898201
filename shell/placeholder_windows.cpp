// Minimal window procedures for the child windows whose real procedures are not built yet, so
// that the main frame can create and lay out all its children. Each fills its background and
// otherwise behaves like a plain window.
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
