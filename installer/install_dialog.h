// The INSTALL dialog, the installer's one working window: its procedure runs the control script
// line by line, stopping at lines that wait for the continue button.
#pragma once
#include <windows.h>
#include <cstdio>

// State of a run of the script (one instance; texts NUL-terminated).
struct InstallRunState {
  int Result;              // what the dialog ends with: 0, or 1 once ENDE ran
  int Asking;              // 1: an existing target file raises the overwrite question
  int ProgramEnterable;    // 0 after NSYS: the program directory field takes no focus
  int DiskPending;         // a DISK line waits for the right disk
  int DiskPromptRepeated;  // the disk prompt has been shown
  int DisplayShown;        // CFIL or FILE shows a text until the next continue
  int ErrorShown;          // an error is in the status line until the next edit
  int FileFailed;          // a file (a copy, the INI, the registration) failed: the run ends as aborted
  char StatusText[1024];   // the last TEXT or PRMT (or FONT's font name)
  char LabelFile[16];      // the disk label file's name (LABL)
  char DiskName[1024];     // the disk DISK asks for
  char RegistrationPath[1024];
  FILE* Registration;      // open from IREG to EREG
  int RegistrationCut;     // a write into it failed
  int RegistrationFailed;  // IREG could not open it: EREG imports and associates nothing
  size_t RegistrationBytes;  // written into it since IREG
};
extern InstallRunState InstallRun;

// Procedure of the dialog "INSTALL"; the dialog ends with the run's result.
INT_PTR CALLBACK InstallDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
