// Where a save writes and how a failed open is told: the target path of FileSelection, a new
// temporary file beside a target (written first, then moved over it, so the old file survives a
// failed save), and message 926 with the file name.
#pragma once
#include <windows.h>
#include <cstddef>

// Directory + FileName of FileSelection as one path, in the form FileOpenInDir opens.
void TargetPath(char* path, size_t size);
// A new empty file in the target's folder (its name into temporary, MAX_PATH bytes); HFILE_ERROR
// when none can be made there.
HFILE TemporaryCreate(const char* target, char* temporary);
// Message 926 "Fehler beim Öffnen von: " and the path, owned by the window with the focus.
void OpenErrorShow(const char* path);
// The write error box with the path.
void WriteErrorShow(const char* path);
