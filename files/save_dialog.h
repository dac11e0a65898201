// The save dialog by file kind: the platform's Explorer-style dialog with the child panel
// MY_OPEN_SAVE_FILE and its hook, which edits the comment and offers only the selection, the
// clipboard and the option pages. The outcome goes into FileSelection.
#pragma once
#include <windows.h>

// Asks for the name to save or export under. 1 with FileSelection filled or the Clipboard choice;
// 0 when cancelled, after message 964 for an empty name, for an unknown export row and in
// re-setup mode.
int MyOpenSaveFile(const char* kind);

UINT_PTR CALLBACK OpenSaveHook(HWND panel, UINT message, WPARAM wparam, LPARAM lparam);
