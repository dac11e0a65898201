// The folder of a running open dialog: counting its files of an extension, walking through them
// one by one for the comment search, and opening the selected file or a file-list entry. Files are
// opened for reading; every failure is -1 (a count of 0) without a message.
#pragma once
#include <windows.h>
#include <cstdint>

struct FolderSearchRecord {
  int32_t State;   // 0 none running, 1 running, -1 to be ended before the next step
  HANDLE Find;
  WIN32_FIND_DATAA Data;
};
extern FolderSearchRecord FolderSearch;
// Name (without folder) of the file DialogSelectionOpen or DialogListItemOpen opened last.
extern char DialogFileName[256];

int DialogFilesCount(HWND dialog, const char* extension);
// The next matching file of the folder, or -1 at the end (the next call starts again) or for an
// entry that cannot be opened (the next call goes on after it).
HFILE DialogFileNext(HWND dialog, const char* extension);
// extension_out holds 256 characters. Both set FullPath of FileSelection to the path tried; a path
// past 259 characters is refused with -1 and nothing set.
HFILE DialogSelectionOpen(HWND dialog, char* extension_out);
HFILE DialogListItemOpen(HWND dialog, HWND list, int entry, char* extension_out);
// Ends a running search, closing its find.
void FolderSearchEnd();
// Opens path for reading as the drawing reader does: OpenFile, and for paths past its limit the
// plain open.
HFILE FileReadOpen(const char* path);
