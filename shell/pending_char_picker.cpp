// Stand-in state of the special character picker (see pending_char_picker.h).
#include "shell/pending_char_picker.h"

CharPickerRecord CharPicker = {};

void CharPickerCreate(HWND dialog, int edit_id) {
  CharPicker.Target = dialog;
  CharPicker.TargetEdit = edit_id;
  CharPicker.Visible = 0;
}
void CharPickerDestroy() { CharPicker = {}; }
void CharPickerShow() { CharPicker.Visible = 1; }
void CharPickerFontTake(int role) { CharPicker.FontNumber = role % 2; }
