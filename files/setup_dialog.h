// The directories dialog SETUP (drawings, library and templates) and the directory chooser built
// on the platform's open dialog, which its "&Suchen" button opens.
#pragma once
#include <windows.h>

enum {
  SetupProgramField = 801, SetupTemplatesField = 802, SetupDrawingsField = 803, SetupLibraryField = 804,
  SetupSearchButton = 823, SetupHelpButton = 5
};

// Runs SETUP modally over the canvas window. A changed directory marks the system settings
// changed, so the exit query offers to save them.
void SetupDialog();
INT_PTR CALLBACK SetupDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// Lets the user pick a directory, starting in path (260 characters): 1 with path replaced by the
// chosen directory, 0 with path unchanged.
int DirectoryChoose(char* path);
UINT_PTR CALLBACK DirectoryChooseHook(HWND hook, UINT message, WPARAM wparam, LPARAM lparam);
// A drive chosen by its display name, "Daten (D:)", becomes "D:"; other texts stay.
void DriveFromDisplayName(char* text);
