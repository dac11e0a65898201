// Where a save writes and how a failed open is told: the target path of FileSelection, a new
// temporary file beside a target (written first, then moved over it, so the old file survives a
// failed save), and message 926 with the file name.
#pragma once
#include <windows.h>
#include <cstddef>

// Directory + FileName of FileSelection as one path, in the form FileOpenInDir opens.
void TargetPath(char* path, size_t size);
// A new empty file in the target's folder (its name into temporary, MAX_PATH bytes): the target's
// name and "~.tmp" (replaced if left from an earlier save), else a name the platform finds;
// HFILE_ERROR when none can be made there.
HFILE TemporaryCreate(const char* target, char* temporary);
// Closes a temporary of TemporaryCreate and, with keep, moves it over target (renaming the file
// while still open where the platform can, which spares opening it again by name). 0 when done;
// 1 when it could not be closed, 2 when it could not be moved (the target then stays as it was).
// A temporary that was not moved is the caller's to delete.
int TemporaryFinish(HFILE file, const char* temporary, const char* target, bool keep);
// Message 926 "Fehler beim Öffnen von: " and the path, owned by the window with the focus.
void OpenErrorShow(const char* path);
// The write error box with the path.
void WriteErrorShow(const char* path);
