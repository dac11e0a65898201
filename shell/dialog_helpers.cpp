// Number fields in the display unit and dialog placement relative to the canvas.
#include "shell/dialog_helpers.h"
#include "model/parameter_sets.h"
#include "core/app_state.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include <cmath>
#include <cstdio>
#include <cstring>

// Reads and writes number fields in dialogs and computes where a dialog goes on the screen. Field
// text passes through the shared buffer TextScratch, so its content lasts only until the next
// field is read or written. Lengths are converted with UnitFactors by the current unit, on reading
// as on writing. A reported failure disables OK, shows a message and then selects the field.
// Placement captures a dialog's size once, turns a two-letter code into a position and moves the
// window there.
const float UnitFactors[3] = {1.0f, 0.03937008f, 2.8346457f};
POINT FontDialogCorner = {0, 0};
SIZE ShortcutButtonSize = {0, 0};

int UnitIndex() {
  int unit = SystemParameters.Unit;
  return unit >= 0 && unit <= 2 ? unit : 0;
}

void NumberFilter(char* text) {
  char* out = text;
  for (const char* in = text; *in; ++in) {
    if (!strchr("0123456789-+., ", *in)) continue;
    *out++ = *in == ',' ? '.' : *in;
  }
  *out = 0;
}

// After a failed field: OK stays disabled until the dialog sees an edit, and the field is
// selected whole with the focus so the user can type over it.
static void OkDisable(HWND dialog) { EnableWindow(GetDlgItem(dialog, IDOK), FALSE); }
static void FieldSelect(HWND dialog, int id) {
  SendDlgItemMessageA(dialog, id, EM_SETSEL, 0, -1);
  SetFocus(GetDlgItem(dialog, id));
}

// The field's text into TextScratch, at most 127 characters.
static void FieldTextRead(HWND dialog, int id) {
  // Cleared first, so a read that fails counts as an empty field instead of showing the previous
  // field's text.
  TextScratch[0] = 0;
  GetDlgItemTextA(dialog, id, TextScratch, 128);
}

// The bounds are scaled to the display unit and the result is scaled back: with inches and bounds
// of 1 to 10 mm, the accepted range is about 0.039 to 0.394, and a typed 0.2 returns 5.08. Text
// that cannot be parsed leaves *value untouched, but a number out of range has already been stored
// there unconverted, so callers must test the result first.
uint16_t DlgItemGetFloat(HWND dialog, int id, float lower, float upper, float* value, uint16_t report,
                         uint16_t unit_scaled) {
  uint16_t result = FieldRead;
  float read = 0.0f;
  FieldTextRead(dialog, id);
  if (TextScratch[0]) NumberFilter(TextScratch);
  // Tested after filtering, so text without a single permitted character, such as "abc", counts as
  // empty rather than as an error. The value 0 then still goes through the range check.
  if (!TextScratch[0]) {
    result = FieldEmpty;
  } else if (sscanf(TextScratch, "%f", &read) != 1) {
    if (report) {
      OkDisable(dialog);
      MsgBoxId(dialog, TitleStringId, MsgInputError);
      FieldSelect(dialog, id);
    }
    return FieldError;
  }
  *value = read;
  float factor = unit_scaled ? UnitFactors[UnitIndex()] : 1.0f;
  if (read < factor * lower || read > factor * upper) {
    if (report) {
      OkDisable(dialog);
      MsgBoxRangeFloat(dialog, TitleStringId, MsgValueOutOfRange, factor * lower, factor * upper, unit_scaled);
      FieldSelect(dialog, id);
    }
    return FieldError;
  }
  if (unit_scaled) *value = read / factor;
  return result;
}

// Unlike the float version this does not filter: sscanf stops at the first character that does not
// fit, so "12abc" reads as 12 and "3.7" as 3. A number out of range is stored in *value although
// the result is 0.
int DlgItemGetInt(HWND dialog, int id, int32_t lower, int32_t upper, int32_t* value) {
  int read = 0;
  FieldTextRead(dialog, id);
  if (TextScratch[0] && sscanf(TextScratch, "%d", &read) != 1) {
    OkDisable(dialog);
    MsgBoxId(dialog, TitleStringId, MsgInputError);
    FieldSelect(dialog, id);
    return 0;
  }
  *value = read;
  if (read < lower || read > upper) {
    OkDisable(dialog);
    MsgBoxRangeInt(dialog, TitleStringId, MsgValueOutOfRange, lower, upper);
    FieldSelect(dialog, id);
    return 0;
  }
  return 1;
}

void DlgItemSetFloat(HWND dialog, float value, int id, int decimals, float factor) {
  double v = (double)value * (double)factor;
  double whole = floor(v + 0.5);
  // Removes conversion noise: 25.4 mm in inches is about 1.00000003 and is shown as 1.0. Values
  // that round to 0 are exempt, so 0.0003 is still shown when the decimals allow it.
  if (whole != 0.0 && fabs(v - whole) < 0.00035) v = whole;
  // At least one decimal keeps the point that the trimming below stops at; 30 keeps the text in
  // TextScratch for any float.
  if (decimals < 1) decimals = 1;
  if (decimals > 30) decimals = 30;
  snprintf(TextScratch, sizeof TextScratch, "%.*f", decimals, v);
  // The trimming that follows turns "2.500" into "2.5" and "3.000" into "3.0".
  size_t n = strlen(TextScratch);
  while (n >= 3 && TextScratch[n - 1] == '0' && TextScratch[n - 2] != '.') TextScratch[--n] = 0;
  SetDlgItemTextA(dialog, id, TextScratch);
}

void DlgItemSetLength(HWND dialog, float length_mm, int id, int decimals) {
  DlgItemSetFloat(dialog, length_mm, id, decimals, UnitFactors[UnitIndex()]);
}

void DlgPositionCompute(HWND window, DialogPlacement* placement, char* code, int* x, int* y) {
  RECT canvas = {0, 0, 0, 0};
  if (!ShellWindows.Canvas || !GetWindowRect(ShellWindows.Canvas, &canvas)) SetRectEmpty(&canvas);
  POINT pointer = {0, 0};
  GetCursorPos(&pointer);
  int canvas_w = canvas.right - canvas.left;
  int canvas_h = canvas.bottom - canvas.top;
  // Each axis is replaced separately and in the caller's own array, which must therefore be
  // writable. The zero size also covers a canvas that does not exist, through the emptied
  // rectangle above.
  if (canvas_w == 0) code[0] = 'M';
  if (canvas_h == 0) code[1] = 'M';
  // Later calls use the captured size, even if the window has been resized since.
  if (placement->FirstUse) {
    GetWindowRect(window, &placement->Rect);
    placement->FirstUse = 0;
  }
  int w = placement->Rect.right - placement->Rect.left;
  int h = placement->Rect.bottom - placement->Rect.top;
  int screen_w = GetSystemMetrics(SM_CXSCREEN);
  int screen_h = GetSystemMetrics(SM_CYSCREEN);
  switch (code[0]) {
    case '+': *x = canvas.left + ShortcutButtonSize.cx; break;
    case 'Z': *x = canvas.left + (canvas_w - w) / 2; break;
    // With the canvas's right edge at 1000, a width of 200 and a scroll bar of 17, x is 783.
    case 'R': *x = canvas.right - w - GetSystemMetrics(SM_CXVSCROLL); break;
    case 'M': *x = (screen_w - w) / 2; break;
    case 'P': *x = pointer.x; break;
    case '=': *x = FontDialogCorner.x; break;
    default: *x = canvas.left; break;
  }
  switch (code[1]) {
    case '+': *y = canvas.top + ShortcutButtonSize.cy; break;
    case 'Z': *y = canvas.top + (canvas_h - h) / 2; break;
    case 'U': *y = canvas.bottom - h - GetSystemMetrics(SM_CYHSCROLL); break;
    case '-': *y = canvas.bottom - h - ShortcutButtonSize.cy; break;
    case 'M': *y = (screen_h - h) / 2; break;
    case 'P': *y = pointer.y; break;
    case '=': *y = FontDialogCorner.y; break;
    default: *y = canvas.top; break;
  }
  // Applied last, after every code; a dialog larger than the screen therefore gets a negative
  // position.
  if (*x + w > screen_w) *x = screen_w - w;
  if (*y + h > screen_h) *y = screen_h - h;
}

void DlgPlace(HWND window, DialogPlacement* placement, char* code) {
  int x = 0, y = 0;
  DlgPositionCompute(window, placement, code, &x, &y);
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}
