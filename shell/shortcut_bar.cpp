// The shortcut bar: creating its buttons with the display toggles' states, the wrapping layout
// from ShortcutBarLayout, the row frames, and the cleared hint between buttons.
#include "shell/shortcut_bar.h"
#include "shell/dialog_helpers.h"
#include "shell/info_line.h"
#include "shell/own_buttons.h"
#include "shell/compass_window.h"
#include "core/tool_state.h"
#include <vector>

// Walks a table of buttons and gaps to place the bar's child windows in as many rows as the width
// needs. ShortcutBarPlaces only computes rectangles; HorzShCutLayout applies them, shows one of
// the two grid buttons and shifts the compass when the last row moves. Creation makes the buttons
// without a size, a size message places them, and painting repeats the layout without moving
// anything, just to learn how many row frames to draw.
const int32_t ShortcutBarLayout[] = {
    -25, 28, 26, 27, -20, 4, 7, -50, 5, -50, 29, -20, 0, -20, 3, -50, 6, 30, 31, 32, 34, 33, -50, 21, 22, 23,
    -20, 2, -50, -1004, 17, 16, 18, 20, -50, 1, -20, -1006, 10, 11, 12, 13, 14, 15, -10, 24, -998, 25, 999};

int ShortcutLastRowY = -1;

namespace {

enum { LayoutEnd = 999, StepBack = -997, RightEdge = -998, RowBreak = -1000 };

// A gap of entry percent of w (entry negative), as a positive pixel count.
int Gap(int entry, int w) { return -(entry * w / 100); }

}  // namespace

int ShortcutBarPlaces(int width, int w, int h, ButtonPlace places[ShortcutButtonCount], int* last_row_y) {
  for (int i = 0; i < ShortcutButtonCount; ++i) places[i] = {0, 0, 0, 0, 0};
  // One pixel less than the width, so that neighbouring buttons overlap in their edge line.
  const int step = w - 1;
  // The table's first entry is also the indent of wrapped rows: -25 with w = 20 gives 5 pixels,
  // the same start as in the first row.
  const int indent = ShortcutBarLayout[0] < 0 ? Gap(ShortcutBarLayout[0], w) : 0;
  int x = 0, y = 2, rows = 1;
  for (const int32_t* e = ShortcutBarLayout; *e != LayoutEnd; ++e) {
    const int32_t entry = *e;
    if (entry >= 0) {
      if (x + step > width) {
        x = indent;
        y += h + 2;
        ++rows;
      }
      // With h = 20 the first row's button covers y 2 to 20, leaving pixel 21 clear above the
      // frame line that OnPaint puts at 22. An entry beyond the button count gets no place but
      // still takes up a step.
      if (entry < ShortcutButtonCount) places[entry] = {ButtonGroupShortcut + entry, x, y, w, h - 1};
      x += step;
    } else if (entry == StepBack) {
      x -= step;
    } else if (entry == RightEdge) {
      x = width - w;
    } else if (entry < RowBreak) {
      // -1004 gives k = 4: unless four more steps fit, x goes to the right end, and the next
      // button then fails its own width test and wraps. The new row is thus counted there and not
      // here.
      const int k = RowBreak - entry;
      if (x + k * step > width) x = width;
    } else if (entry > RowBreak) {
      x += Gap(entry, w);
    }
  }
  if (last_row_y) *last_row_y = y;
  return rows;
}

int HorzShCutLayout(HWND bar, int width, int move) {
  ButtonPlace places[ShortcutButtonCount];
  int last_row_y = 0;
  const int rows = ShortcutBarPlaces(width, ShortcutButtonSize.cx, ShortcutButtonSize.cy, places, &last_row_y);
  if (move && bar)
    for (const ButtonPlace& p : places)
      if (p.Id) {
        // An Id of 0 marks a button without a table entry, which has been skipped above; for the
        // others, taking off the group base gives back the index.
        HWND b = OwnButtonHandles.Shortcut[p.Id - ButtonGroupShortcut];
        if (b) MoveWindow(b, p.X, p.Y, p.Width, p.Height, TRUE);
      }
  // Of the two grid buttons only the current grid's is shown.
  const int shown = ShortcutGrid1 + (ToolState.CurrentGrid ? 1 : 0);
  // Runs with move 0 as well, so a repaint also brings the visible grid button into line with
  // CurrentGrid. SW_SHOWNA leaves the active window as it is.
  for (int g = ShortcutGrid1; g <= ShortcutGrid2; ++g)
    if (HWND b = OwnButtonHandles.Shortcut[g]) ShowWindow(b, g == shown ? SW_SHOWNA : SW_HIDE);
  // If the last row's top goes from 2 to 30, the offset grows by 28. The first layout has nothing
  // to compare with and only records its value; repeating a layout at the same width adds 0.
  if (ShortcutLastRowY >= 0 && last_row_y != ShortcutLastRowY) CompassOffsetY += last_row_y - ShortcutLastRowY;
  ShortcutLastRowY = last_row_y;
  return rows;
}

namespace {

void OnCreate(HWND window) {
  HINSTANCE instance = (HINSTANCE)GetWindowLongPtrA(window, GWLP_HINSTANCE);
  for (int i = 0; i < ShortcutButtonCount; ++i) {
    // The empty place has a button that is never shown, so that it wraps like the others.
    const DWORD style = WS_CHILD | (i == ShortcutEmptyPlace ? 0 : WS_VISIBLE);
    HWND b = CreateWindowA("QorvantaOwnButtonWClass", nullptr, style, 0, 0, 0, 0, window,
                           (HMENU)(INT_PTR)(ButtonGroupShortcut + i), instance, nullptr);
    OwnButtonHandles.Shortcut[i] = b;
    OwnButtonStateInit(b, 0);
  }
  const ToolStateRecord& t = ToolState;
  HWND* s = OwnButtonHandles.Shortcut;
  // The loop left each button at state 0; the toggles now take over what the tool state holds. Of
  // the grid buttons only the current grid's can start pressed.
  OwnButtonStateInit(s[ShortcutMicro], t.MicroMode ? ButtonPressed : 0);
  OwnButtonStateInit(s[ShortcutGrid1 + (t.CurrentGrid ? 1 : 0)], t.GridShown ? ButtonPressed : 0);
  OwnButtonStateInit(s[ShortcutRuler], t.RulerShown ? ButtonPressed : 0);
  OwnButtonStateInit(s[ShortcutQuick], t.QuickDisplay ? ButtonPressed : 0);
  OwnButtonStateInit(s[ShortcutPreview], t.PreviewSwitch ? ButtonPressed : 0);
  OwnButtonStateInit(s[ShortcutAutoChem], (t.AutoChemFlags & 3) ? ButtonAutoChemPressed : 0);
}

void OnPaint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  const int rows = HorzShCutLayout(window, client.right, 0);
  const int pitch = ShortcutButtonSize.cy + 2;
  // Neighbouring row frames share their edge line.
  std::vector<RECT> frames;
  for (int r = 0; r < rows; ++r) frames.push_back({0, r * pitch, client.right, (r + 1) * pitch + 1});
  MenuBackgroundDraw(dc, frames.data(), rows);
  EndPaint(window, &paint);
}

}  // namespace

LRESULT CALLBACK HorzShCutWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE: OnCreate(window); return 0;
    case WM_SIZE: {
      // The main frame also sends it without a size: the client width counts.
      RECT client;
      GetClientRect(window, &client);
      HorzShCutLayout(window, client.right, 1);
      return 0;
    }
    case WM_PAINT: OnPaint(window); return 0;
    // The child buttons get their own mouse moves, so this arrives only over the bare parts of the
    // bar.
    case WM_MOUSEMOVE: InfoMessage(0); return 0;
    case WM_DESTROY:
      // The children go down with the bar; null handles make a later layout skip them.
      for (HWND& b : OwnButtonHandles.Shortcut) b = nullptr;
      break;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}
