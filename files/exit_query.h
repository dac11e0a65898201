// The exit query QUERYALL: save the drawing, the settings or the symbols before the program closes.
#pragma once
#include <windows.h>

// The exit query: buttons for the drawing, the settings and the symbols while their changed
// flags are set; IDOK ends the dialog with 1 (close), IDCANCEL with 0.
INT_PTR CALLBACK QueryAllDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
enum { QueryDrawingButton = 200, QuerySettingsButton = 195, QuerySymbolsButton = 198 };
