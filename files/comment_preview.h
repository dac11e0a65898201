// The comment preview of the file dialogs: the comment (or description) of one file read into
// CommentBuffer, by the current file kind. Native drawings of every version, templates, libraries
// and catalogs, settings files and, through the exchange code, the foreign formats.
#pragma once
#include <windows.h>

// Reads the comment of file (a handle open for reading; the caller closes it) into CommentBuffer:
// a single blank when the file carries none, the empty text for a file of the drawing kinds that
// is no drawing. For drawings it also sets DrawingVersion. Settings files are read by the name in
// FileSelection.FullPath.
void FileCommentRead(HFILE file);

// The exchange code's description reader for the import kind: makes file the import source,
// sets format_name and appends the file's description to CommentBuffer (tests replace it; null
// previews the import kind as the empty text).
extern void (*ForeignDescriptionRead)(HFILE file, const char* format_name);
