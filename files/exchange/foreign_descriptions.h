// The descriptions of foreign files that the open dialog previews: the title or comment lines a
// format (or the program's own writer of it) keeps, appended to CommentBuffer with a terminating
// zero.
#pragma once
#include <windows.h>

// The description of the import source in the format of ExchangeState.FormatName, read from the
// source's start: 0 made; 1 a line it needs is missing (nothing is appended); -1 for a format
// without a description reader.
int ForeignCommentRead();
int AlchemyCommentRead();
int HyperChemCommentRead();
int MdlMolCommentRead();
int SybylCommentRead();
int Sybyl2CommentRead();
int HpglCommentRead();
int TestCommentRead();

// The preview's description hook: file becomes the import source (the caller keeps and closes
// it), format_name the exchange format, and its description is appended to CommentBuffer.
void ForeignFileDescribe(HFILE file, const char* format_name);
