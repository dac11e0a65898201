// The installer's contacts with the user and the clock: message boxes, modal dialogs, beeps and
// the tick count go through one hook record, so tests answer boxes and dialogs and run the busy
// waits at once. The program leaves the hooks null and gets the platform's behaviour.
#pragma once
#include <windows.h>

struct InstallHooks {
  int (*Box)(HWND owner, const char* text, const char* caption, UINT style);
  INT_PTR (*Dialog)(LPCSTR template_name, HWND owner, DLGPROC proc, LPARAM param);
  void (*MessageBeep)(UINT type);
  DWORD (*Ticks)();
};
extern InstallHooks InstallLinks;

int InstallBoxRun(HWND owner, const char* text, const char* caption, UINT style);   // MessageBoxA
// Runs a modal dialog from a template of the installer's resources (DialogBoxParamA).
INT_PTR InstallDialogRun(LPCSTR template_name, HWND owner, DLGPROC proc, LPARAM param);
void InstallMessageBeep(UINT type);                                                  // MessageBeep
DWORD InstallTicks();                                                                // GetTickCount

// The instance whose resources hold the installer's strings, dialogs, icon and bitmap.
HINSTANCE InstallResources();
