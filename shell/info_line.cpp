// The info window with its six panes and the message pane's display logic.
#include "shell/info_line.h"
#include "model/parameter_sets.h"
#include "core/cursors.h"
#include "core/messages.h"
#include <cstdio>
#include <cstring>

HWND InfoPanes[InfoPaneCount] = {};
int32_t InfoMessageCurrent = 0;
int32_t InfoMessagePrevious = 0;

static const char InfoClassName[] = "QorvantaInfoWClass";
static const char FrameClassName[] = "Frame_WClass";

// Value panes are 60 pixels wide, 3 apart; every pane is inset 4 from the top and 7 pixels lower
// than the strip.
enum { PaneWidth = 60, PaneGap = 3, PaneTop = 4, PaneHeightLess = 7 };

bool InfoLineRegisterClasses(HINSTANCE instance) {
  WNDCLASSA info = {};
  info.lpfnWndProc = InfoWndProc;
  info.cbClsExtra = 2;
  info.cbWndExtra = 2;
  info.hInstance = instance;
  info.hCursor = StandardCursor;
  info.lpszClassName = InfoClassName;
  WNDCLASSA frame = {};
  frame.style = CS_SAVEBITS;
  frame.lpfnWndProc = FrameWndProc;
  frame.hInstance = instance;
  frame.lpszClassName = FrameClassName;
  return RegisterClassA(&info) && RegisterClassA(&frame);
}

void InfoPanesLayout(int width, int height, RECT panes[InfoPaneCount]) {
  const int step = PaneWidth + PaneGap;
  const int pane_height = height - PaneHeightLess;
  int x = width;
  // The coordinate group from the right: zoom, z, y, x; the value pane a further gap to the left.
  for (int pane = InfoPaneZoom; pane >= InfoPaneX; --pane) {
    x -= step;
    SetRect(&panes[pane], x, PaneTop, x + PaneWidth, PaneTop + pane_height);
  }
  x -= step + PaneGap;
  SetRect(&panes[InfoPaneValue], x, PaneTop, x + PaneWidth, PaneTop + pane_height);
  int message_width = x - (2 * PaneGap + 5);
  SetRect(&panes[InfoPaneMessage], 4, PaneTop, 4 + message_width, PaneTop + pane_height);
}

static void OnCreate(HWND window) {
  for (HWND& pane : InfoPanes)
    pane = CreateWindowA(FrameClassName, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window, nullptr,
                         (HINSTANCE)GetWindowLongPtrA(window, GWLP_HINSTANCE), nullptr);
}

static void OnSize(int width, int height) {
  RECT panes[InfoPaneCount];
  InfoPanesLayout(width, height, panes);
  for (int i = 0; i < InfoPaneCount; ++i)
    if (InfoPanes[i])
      MoveWindow(InfoPanes[i], panes[i].left, panes[i].top, panes[i].right - panes[i].left,
                 panes[i].bottom - panes[i].top, TRUE);
}

static void OnPaint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
  HGDIOBJ old_pen = SelectObject(dc, GetStockObject(WHITE_PEN));
  MoveToEx(dc, 0, 0, nullptr);
  LineTo(dc, client.right, 0);
  SelectObject(dc, old_pen);
  EndPaint(window, &paint);
}

LRESULT CALLBACK InfoWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE: OnCreate(window); break;
    case WM_SIZE: OnSize(LOWORD(lparam), HIWORD(lparam)); break;
    case WM_PAINT: OnPaint(window); return 0;
    case WM_DESTROY:
      // The panes go with their parent; forget them so no stale handle is drawn into.
      for (HWND& pane : InfoPanes) pane = nullptr;
      break;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

// A sunken frame: grey up the left and along the top, white down the right and along the bottom.
static void FramePaint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  int right = client.right - 1, bottom = client.bottom - 1;
  HPEN grey = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
  HGDIOBJ old_pen = SelectObject(dc, grey);
  MoveToEx(dc, 0, bottom, nullptr);
  LineTo(dc, 0, 0);
  LineTo(dc, right, 0);
  SelectObject(dc, GetStockObject(WHITE_PEN));
  LineTo(dc, right, bottom);
  LineTo(dc, 0, bottom);
  SelectObject(dc, old_pen);
  DeleteObject(grey);
  EndPaint(window, &paint);
}

LRESULT CALLBACK FrameWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_PAINT) FramePaint(window);
  return DefWindowProcA(window, message, wparam, lparam);
}

// Draws message id (> 0) or an empty pane into pane 0. The font is made for this one drawing.
static void MessagePaneDraw(int32_t id) {
  HWND pane = InfoPanes[InfoPaneMessage];
  if (!pane) return;
  HDC dc = GetDC(pane);
  if (!dc) return;
  HFONT font = CreateFontA(SystemParameters.FontSize, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH, SystemParameters.FontName);
  HGDIOBJ old_font = SelectObject(dc, font);
  RECT inner;
  GetClientRect(pane, &inner);
  InflateRect(&inner, -1, -1);
  FillRect(dc, &inner, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  if (id != 0 && id != InfoClear) {
    StringLoadHelp(id, TextScratch);
    if (ShowInfoIds) {
      char text[sizeof TextScratch];
      snprintf(text, sizeof text, "(%d) %s", (int)id, TextScratch);
      strcpy(TextScratch, text);
    }
    TextOutA(dc, 4, 2, TextScratch, (int)strlen(TextScratch));
  }
  SelectObject(dc, old_font);
  DeleteObject(font);
  ReleaseDC(pane, dc);
}

void InfoMessage(int32_t id) {
  if (SystemParameters.InfoLine == 0) return;
  const int32_t current = InfoMessageCurrent, previous = InfoMessagePrevious;
  if (id == InfoRepaint) {
    // The pane lost its picture (it is not kept by the pane's own paint): draw it again as it was.
    MessagePaneDraw(current > 0 ? current : 0);
    return;
  }
  if (id == InfoPrevious) id = previous > 0 ? previous : InfoClear;
  bool draw = ShowInfoIds || ((id > 0 || id == InfoClear) && id != current) ||
              (id == 0 && current == 0 && previous != 0);
  if (draw) MessagePaneDraw(id);
  InfoMessagePrevious = current;
  InfoMessageCurrent = id;
}

void InfoHint(HWND, int32_t id) { InfoMessage(id); }

int DlgControlHint(HWND dialog, HWND control, int control_id, int32_t hint_id) {
  if (!control || GetDlgCtrlID(control) != control_id) return 0;
  InfoHint(dialog, hint_id);
  return 1;
}
