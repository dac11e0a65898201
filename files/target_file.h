// Writing a file of the user's choice safely: the target named by FileSelection, a temporary file
// beside it that replaces the target only once it is complete, and the reports of both steps.
#pragma once
#include <windows.h>
#include <cstddef>

// Directory + FileName of FileSelection as one path, in the form FileOpenInDir opens.
void TargetPath(char* path, size_t size);
// A new empty file in the target's folder (its name into temporary, MAX_PATH bytes);
// HFILE_ERROR when none can be made there.
HFILE TemporaryCreate(const char* target, char* temporary);
// Message 926 with the path; the write error box with the path.
void OpenErrorShow(const char* path);
void WriteErrorShow(const char* path);
