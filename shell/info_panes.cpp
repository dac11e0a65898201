// The info line's number panes, written straight into the panes' device contexts on every pointer
// move, with one font made and deleted per call; the help of the dialogs' help buttons; the
// relative-difference test; and the acoustic signals.
#include "shell/info_panes.h"
#include "core/app_state.h"
#include "shell/command_handler.h"
#include "core/command_ids.h"
#include "shell/info_line.h"
#include "core/messages.h"
#include "core/seams.h"
#include "core/tool_state.h"
#include "model/parameter_sets.h"
#include "render/view.h"
#include <cmath>
#include <cstdio>
#include <cstring>

uint16_t InfoCountShown = 0;
uint16_t InfoValueShown = 0;
uint16_t SignalBeepOnce = 0;

namespace {

const COLORREF PaneGrey = RGB(192, 192, 192);

// The panes' font, made for one call of a pane writer and deleted at its end.
HFONT PaneFontCreate() {
  return CreateFontA(SystemParameters.FontSize, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_STRING_PRECIS,
                     CLIP_STROKE_PRECIS, DEFAULT_QUALITY, FIXED_PITCH, SystemParameters.FontName);
}

void PaneText(int pane, const char* text, HFONT font) {
  HWND window = InfoPanes[pane];
  if (!window) return;
  HDC dc = GetDC(window);
  if (!dc) return;
  HGDIOBJ old_font = SelectObject(dc, font);
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, PaneGrey);
  SetBkMode(dc, OPAQUE);
  TextOutA(dc, 3, 2, text, (int)strlen(text));
  SelectObject(dc, old_font);
  ReleaseDC(window, dc);
}

void PaneClear(int pane) {
  HWND window = InfoPanes[pane];
  if (!window) return;
  HDC dc = GetDC(window);
  if (!dc) return;
  RECT inner;
  GetClientRect(window, &inner);
  InflateRect(&inner, -1, -1);
  HBRUSH grey = CreateSolidBrush(PaneGrey);
  FillRect(dc, &inner, grey);
  DeleteObject(grey);
  ReleaseDC(window, dc);
}

}  // namespace

void InfoCoordTexts(const float point[3], const View* view, char texts[4][24]) {
  const int g = ToolState.CurrentGrid ? 1 : 0;
  // Shown upward from the grid origin, while drawing coordinates grow downward.
  float x = point[0] - GridParameters.X0Position[g];
  float y = GridParameters.Y0Position[g] - point[1];
  float z = point[2];
  if (SystemParameters.Unit != 0) {
    x /= 25.4f;
    y /= 25.4f;
    z /= 25.4f;
    snprintf(texts[0], 24, "x%6.2f  ", x);
    snprintf(texts[1], 24, "y%6.2f  ", y);
    snprintf(texts[2], 24, "z%6.2f  ", z);
  } else {
    snprintf(texts[0], 24, "x%7.1f  ", x);
    snprintf(texts[1], 24, "y%7.1f  ", y);
    snprintf(texts[2], 24, "z%7.1f  ", z);
  }
  const float zoom = view ? view->Zoom : 1.0f;
  if (zoom >= 10.0f) snprintf(texts[3], 24, "f%7.1f  ", zoom);
  else if (zoom >= 1.0f) snprintf(texts[3], 24, "f%6.2f  ", zoom);
  else snprintf(texts[3], 24, "f:%5.3f  ", zoom);
}

void InfoShowCoords(const float point[3], const View* view) {
  if (SystemParameters.InfoLine == 0 || !point) return;
  char texts[4][24];
  InfoCoordTexts(point, view, texts);
  HFONT font = PaneFontCreate();
  for (int i = 0; i < 4; ++i) PaneText(InfoPaneX + i, texts[i], font);
  DeleteObject(font);
}

namespace {

// Pane 5 for one of its two writers: text, or a clear (null) when that writer has shown something.
void ValuePaneWrite(uint16_t* shown, const char* text) {
  if (SystemParameters.InfoLine == 0) return;
  if (!text) {
    if (*shown) PaneClear(InfoPaneValue);
    *shown = 0;
    return;
  }
  HFONT font = PaneFontCreate();
  PaneText(InfoPaneValue, text, font);
  DeleteObject(font);
  *shown = 1;
}

}  // namespace

void InfoShowCount(uint16_t count) {
  char text[24];
  snprintf(text, sizeof text, " %6u", (unsigned)count);
  ValuePaneWrite(&InfoCountShown, count ? text : nullptr);
}

void InfoShowValue(float value, const char* unit, const char* format, uint16_t show) {
  char text[64];
  snprintf(text, sizeof text, format ? format : "%.2f%s", (double)value, unit ? unit : "");
  ValuePaneWrite(&InfoValueShown, show ? text : nullptr);
}

void HelpOnContext(int id) {
  HelpContextSet(id);
  MenuCommand(ShellWindows.Main, WM_COMMAND, CmdHelp, 0, &CanvasView);
}

int FRelDiffBelow(float a, float b, float tolerance) {
  return std::fabs((b - a) / (b + 0.000001f)) < tolerance ? 1 : 0;
}

void BeepTone(int frequency, int duration) { SoundBeep((DWORD)frequency, (DWORD)duration); }

void SignalBeep(int kind) {
  if (!SystemParameters.Beep) return;
  if (kind == SignalSnapHandle || kind == SignalSnapGrid) {
    if (SignalBeepOnce) return;
    SignalBeepOnce = 1;
  }
  SignalTone(kind);
}

void SignalBeepOnceClear() { SignalBeepOnce = 0; }
