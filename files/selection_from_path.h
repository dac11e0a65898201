// FileSelection from a path: the parser that fills its directory, name, extension and title.
#pragma once

// Fills FullPath, Directory, FileName, Extension and FileTitle of FileSelection from path; a path
// without a directory takes default_directory (when given), a name without "." gets ".qvz".
// 0, with FileSelection unchanged, for a path or result that does not fit its 259 characters.
int FileSelectionSet(const char* path, const char* default_directory);
