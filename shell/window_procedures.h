// The window procedures of the program's fourteen window classes, registered at start-up. Each
// is in the file of its window; the numeric input panel's in num_panel.cpp.
#pragma once
#include <windows.h>

LRESULT CALLBACK MainWndProc(HWND, UINT, WPARAM, LPARAM);          // main frame
LRESULT CALLBACK GrMenuWndProc(HWND, UINT, WPARAM, LPARAM);        // graphics palette
LRESULT CALLBACK ChMenuWndProc(HWND, UINT, WPARAM, LPARAM);        // chemistry palette
LRESULT CALLBACK HorzShCutWndProc(HWND, UINT, WPARAM, LPARAM);     // shortcut bar
LRESULT CALLBACK OwnButtonWndProc(HWND, UINT, WPARAM, LPARAM);     // owner-drawn buttons
LRESULT CALLBACK DrawWndProc(HWND, UINT, WPARAM, LPARAM);          // drawing canvas
LRESULT CALLBACK InfoWndProc(HWND, UINT, WPARAM, LPARAM);          // info line
LRESULT CALLBACK FrameWndProc(HWND, UINT, WPARAM, LPARAM);         // info line panes
LRESULT CALLBACK ColorChooserWndProc(HWND, UINT, WPARAM, LPARAM);  // colour chooser popup
LRESULT CALLBACK CompassWndProc(HWND, UINT, WPARAM, LPARAM);       // AutoChem compass
LRESULT CALLBACK SpecCharWndProc(HWND, UINT, WPARAM, LPARAM);      // special character picker
LRESULT CALLBACK BigSpecCharWndProc(HWND, UINT, WPARAM, LPARAM);   // its magnified character
LRESULT CALLBACK NumWndProc(HWND, UINT, WPARAM, LPARAM);           // numeric input panel
LRESULT CALLBACK ShowParWndProc(HWND, UINT, WPARAM, LPARAM);       // object parameter display

