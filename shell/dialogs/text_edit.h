// The TEXTEDIT dialog: edits one label in TextScratch on a single line, with the special character
// picker following the font at the caret.
#pragma once
#include <windows.h>
#include <cstdint>

enum { TextEditLineId = 4481, TextEditLimit = 254 };

// The dialog procedure, which the canvas runs through TextEditDlgProc. Before the run the caller fills TextScratch and names the edited object
// (TextEditObject of canvas/dialog_links.h, 0 for a new text); OK copies the line back and ends
// with the changed flag, Cancel ends with 0 and leaves TextScratch alone.
INT_PTR CALLBACK TextEditDialogProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// The font at position caret of a label: 0 font 1, 1 font 2. Each single "@" before the caret
// toggles; "@@" stands for the character itself.
int TextEditFontAt(const char* text, int caret);
// The FontTable index of font number (0 or 1) of the edited object; without one the text fonts
// of FontParameters.
int TextEditFaceIndex(int font_number);
// The changed flag of the running dialog.
extern uint16_t TextEditChanged;
