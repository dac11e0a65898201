// The program's contacts with the user and the clock that tests must control: message boxes and
// modal dialogs run through one runner, and beeps, key states, delays, help and the mouse cursor
// through small replaceable functions. The program leaves the hooks null and gets the platform's behaviour.
#pragma once
#include <windows.h>

// Shows a message box (MessageBoxA) and returns the pressed button's id.
int BoxRun(HWND owner, const char* text, const char* caption, UINT style);
// Runs a modal dialog from a template of the program's resources (DialogBoxParamA).
INT_PTR DialogRun(LPCSTR template_name, HWND owner, DLGPROC proc, LPARAM param);

void SoundMessageBeep(UINT type);                 // MessageBeep
void SoundBeep(DWORD frequency, DWORD duration);  // Beep
SHORT KeyStateAsync(int virtual_key);             // GetAsyncKeyState
DWORD ClockTicks();                               // GetTickCount
void ClockSleep(DWORD milliseconds);              // Sleep
BOOL HelpRun(HWND owner, const char* file, UINT command, ULONG_PTR data);   // WinHelpA
HCURSOR CursorShowing();                          // GetCursor
void CursorShow(HCURSOR cursor);                  // SetCursor
// A line of test mode's texts straight on the screen at its left edge, top at y, in a small fixed
// font, black on white (TextOutA on the screen's device context).
void ScreenTextShow(const char* text, int y);

struct UiHooks {
  int (*Box)(HWND owner, const char* text, const char* caption, UINT style);
  INT_PTR (*Dialog)(LPCSTR template_name, HWND owner, DLGPROC proc, LPARAM param);
  void (*MessageBeep)(UINT type);
  void (*Beep)(DWORD frequency, DWORD duration);
  SHORT (*KeyState)(int virtual_key);
  DWORD (*Ticks)();
  void (*Sleep)(DWORD milliseconds);
  BOOL (*Help)(HWND owner, const char* file, UINT command, ULONG_PTR data);
  HCURSOR (*CursorShowing)();
  void (*CursorShow)(HCURSOR cursor);
  void (*ScreenText)(const char* text, int y);
};
extern UiHooks UiLinks;

// The instance whose resources hold the dialogs, strings, cursors and bitmaps.
HINSTANCE ResourceInstance();
