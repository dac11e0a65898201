// Where a save writes and how a failed open is told: the target path of FileSelection, the target
// itself made new where no file of its name exists (removed again when the save fails), a new
// temporary file beside a target that exists (written first, then moved over it, so the old file
// survives a failed save), and message 926 with the file name.
#pragma once
#include <windows.h>
#include <cstddef>

// Directory + FileName of FileSelection as one path, in the form FileOpenInDir opens.
void TargetPath(char* path, size_t size);
// The target made new and empty, when nothing of its name exists yet; HFILE_ERROR when it cannot
// be made, with *exists true when a file or folder of that name is in its way.
HFILE TargetCreateNew(const char* target, bool* exists);
// Closes a target of TargetCreateNew: with keep 0 when closed; without keep, or when the close
// fails (1), the partial file is removed.
int TargetNewFinish(HFILE file, const char* target, bool keep);
// A new empty file in the target's folder (its name into temporary, MAX_PATH bytes): the target's
// name and "~.tmp" (replaced if left from an earlier save), else a name the platform finds;
// HFILE_ERROR when none can be made there, and for a read-only target, which no save replaces.
// Every writer that replaces its target by a rename starts here.
HFILE TemporaryCreate(const char* target, char* temporary);
// Closes a temporary of TemporaryCreate and, with keep, then moves it over target. 0 when done;
// 1 when it could not be closed, 2 when it could not be moved (the target then stays as it was).
// A temporary that was not moved is the caller's to delete.
int TemporaryFinish(HFILE file, const char* temporary, const char* target, bool keep);
// Message 926 "Fehler beim Öffnen von: " and the path, owned by the window with the focus.
void OpenErrorShow(const char* path);
// The write error box with the path.
void WriteErrorShow(const char* path);
