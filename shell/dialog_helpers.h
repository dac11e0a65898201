// What every dialog uses: number fields that show and take lengths in the user's display unit
// (mm, inch or pt) with range checks and their messages, and the placement of a dialog by a
// two-letter code relative to the drawing canvas. World lengths are millimetres; the conversion
// to the display unit happens only at the field.
#pragma once
#include <windows.h>
#include <cstdint>

// Factors from millimetres to the display unit by the SystemParameters key Unit (0 mm, 1 inch,
// 2 pt).
extern const float UnitFactors[3];
// The current display unit, 0 to 2 (a Unit outside that range from a settings file counts as mm).
int UnitIndex();

// Results of DlgItemGetFloat.
enum : uint16_t { FieldError = 0, FieldRead = 1, FieldEmpty = 2 };

// Reads a real number from edit field id, keeping only "0123456789-+., " (a comma is a point).
// Bounds are in mm when unit_scaled (then the result is in mm too). An empty field reads as 0 and
// must still lie within the bounds. With report set, a failure disables OK (control 1), shows 909
// or 912 and selects and focuses the field; without it the result alone tells the caller.
uint16_t DlgItemGetFloat(HWND dialog, int id, float lower, float upper, float* value, uint16_t report,
                         uint16_t unit_scaled);
// Reads an integer; an empty field is 0. Failures are always reported as above. 1 read, 0 error.
int DlgItemGetInt(HWND dialog, int id, int32_t lower, int32_t upper, int32_t* value);
// Removes every character outside the number-field set, turns commas into points; in place.
void NumberFilter(char* text);
// Writes value x factor with the given decimals (at least 1): a value within 0.00035 of a whole
// number is shown whole, and trailing zeros go down to one digit after the point.
void DlgItemSetFloat(HWND dialog, float value, int id, int decimals, float factor);
// Writes a length given in mm in the current display unit.
void DlgItemSetLength(HWND dialog, float length_mm, int id, int decimals);

// One static record per dialog: its size is captured at the first showing and kept.
struct DialogPlacement {
  uint16_t FirstUse;  // 1 until Rect has been captured
  RECT Rect;          // screen pixels; only its width and height are used
};
// Two characters, horizontal rule then vertical rule, kept by the dialog (a missing canvas turns
// them into "M", and that stays):
//   horizontal L canvas left, + left + shortcut button width, Z centred on the canvas,
//              R right - w - scroll bar, M centred on the screen, P pointer, = font dialog
//   vertical   O canvas top, + top + shortcut button height, Z centred, U bottom - h - scroll
//              bar, - bottom - h - shortcut button height, M screen centre, P pointer, = font dialog
// Any other character means L or O.
typedef char PlacementCode[3];

// The left and top of the font dialog's window, kept by its hook (code "=").
extern POINT FontDialogCorner;
// One shortcut-bar button's size, measured by the main frame (code "+").
extern SIZE ShortcutButtonSize;

// The top-left screen position for the dialog. Only the right and bottom screen edges are kept.
void DlgPositionCompute(HWND window, DialogPlacement* placement, char* code, int* x, int* y);
// Moves the dialog there, size and z-order unchanged. Dialogs call it first when they initialise.
void DlgPlace(HWND window, DialogPlacement* placement, char* code);
