// The special character picker: a popup table of the 224 characters 32 to 255 of one font, a
// readout of the Alt+numpad code under the pointer, a magnifier while the left button is held,
// and insertion of a double-clicked character into the owning dialog's edit line. One picker at a
// time; its owner fills the font and the insertion target before showing it.
#pragma once
#include <windows.h>
#include <cstdint>

struct SpecCharState {
  LOGFONTA Font;          // the font shown; the picker overwrites only its height
  uint16_t LabelKind;     // 0 atoms, 1 texts
  uint16_t FontNumber;    // 0 font 1, 1 font 2
  HWND TargetDialog;      // insertion target; null = none
  int TargetId;           // its edit line
  uint16_t Visible;       // 1 once painted, 0 after hiding or destruction
  int CurrentCode;        // cell under the pointer; -1 after the button is released
  int LastShownCode;      // code of the current readout
  HWND Window;
  HWND Magnifier;
  uint16_t MagnifierShown;
  int PointerCountdown;   // mouse messages on the magnifier that keep the pointer hidden
};
extern SpecCharState SpecChar;

// Creates the picker hidden at the screen's top left, owned by owner: 34 caption heights wide (at
// most the screen width), a third of that high.
HWND SpecCharWindowCreate(HWND owner);
// Destroys the picker (its owner closes) and forgets the insertion target.
void SpecCharWindowDestroy();
// Shows and repaints the picker when it is not visible; 1 when it was shown.
int SpecCharShow();

// The cell under client point (x, y) of a client area width x height: the code, and 1 when the
// point is on one of the characters.
int SpecCharCellAt(int x, int y, int width, int height, int* code);
// The readout for a code: "Alt+ %4.4d " on a character, else "Alt+" and nine blanks.
void SpecCharReadout(int code, int on_character, char text[16]);
// The magnifier's rectangle in the picker's client area for a code on the table (three by three
// cells centred on the character, one pixel down).
RECT SpecCharMagnifierRect(int code, int width, int height);
// The picker font as a face: height -13, weight 400, the default character set.
void SpecCharFontFromFace(const char* face, uint8_t pitch_and_family);
// The face and pitch-and-family byte of FontTable entry index into the picker font.
void SpecCharFontFromTable(int index);
