// LONGELEMENT, the editor of the long atom symbols: it edits the label of the current long-symbol
// button (atom buttons 9-40) and the user's symbol list, takes the list into the palette, and
// loads and saves symbol files.
#pragma once
#include <windows.h>
#include <cstdint>

// 1 after OK (the edit text became the label of the current long-symbol button), 0 after Cancel
// and after Apply (the palette's labels were refilled from the list).
INT_PTR CALLBACK LongElementDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// Kept between openings: 1 the list is shown sorted (the list itself keeps its order).
extern uint16_t LongElementSorted;

// The font number (0 atom font 1, 1 atom font 2) in force at caret in a label: each "@" switches,
// "@@" stands for the character itself.
int LabelFontAtCaret(const char* text, int caret);
