// The open dialog by file kind: the platform's Explorer-style dialog with the child panel
// MY_OPEN_LOAD_FILE and its hook, which previews the comment of the selected file, searches the
// folder's comments, offers insertion, stored parameters, the clipboard and the option pages, and
// prints catalogs. The outcome goes into FileSelection.
#pragma once
#include <windows.h>

// Asks for a file to open of kind. 1 with FileSelection filled (or the Clipboard choice, or after
// catalog printing, or a pending recent-file entry taken without a dialog); 0 when cancelled, for
// an unknown import row and always in re-setup mode.
int MyOpenLoadFile(const char* kind);

UINT_PTR CALLBACK OpenLoadHook(HWND panel, UINT message, WPARAM wparam, LPARAM lparam);

// Searches the folder of the dialog for the next file whose comment holds the search text: 1
// with its name in the file-name field and its comment shown, 0 after the last (the field then
// reports 0 files). CountMatches counts the matching files and shows the count.
int CommentSearchNext(HWND dialog, HWND panel);
int CommentSearchCount(HWND dialog, HWND panel);
