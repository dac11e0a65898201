// Stand-in for the import and export option page HYPERCHEM of the file dialogs until its own code
// lands, under its name. (The SELPAR page's stand-in is with the other file services.)
#pragma once
#include <windows.h>

INT_PTR CALLBACK ImportExportOptionsDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
