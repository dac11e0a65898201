// The special character picker as the long-symbol editor uses it. Until the picker window is
// built, pending_char_picker.cpp keeps only its state: the insertion target, the font number
// (0 font 1, 1 font 2) last taken, and the visible flag.
#pragma once
#include <windows.h>
#include <cstdint>

struct CharPickerRecord {
  HWND Target;
  int TargetEdit;
  int FontNumber;      // of the font last copied
  uint16_t Visible;
};
extern CharPickerRecord CharPicker;

// Makes dialog and its edit line the insertion target and creates the picker hidden.
void CharPickerCreate(HWND dialog, int edit_id);
void CharPickerDestroy();
// Shows and repaints it.
void CharPickerShow();
// Takes the LOGFONT of font role (2 x label kind + font number) of FontParameters and repaints.
void CharPickerFontTake(int role);
