// Substitution files (extension sub): the whole file is the substitution table's text in the
// ANSI code page, lines ending in CR LF, with no header, length or terminating NUL. The table's
// length is a 16-bit value and its block holds the text, a NUL and two spare bytes, so files of
// more than 65532 bytes are refused rather than cut.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>

enum { SubstFileMaxBytes = 65532 };

// Replaces the table with length bytes of text (a NUL follows them in the block). The new block
// is made before the old one is freed: on failure (954) the old table stays. 1 done, 0 not.
int SubstTableSet(const char* text, size_t length);
// The table's text (empty when there is none).
void SubstTableText(char* text, size_t capacity);
// Reads the whole open file into the table and closes the file in every case. Returns the bytes
// read, or -1 when the file is too large, unreadable or memory runs out; the old table then stays.
int32_t SubstFileLoad(HANDLE file);
// Writes the table to directory + name after the overwrite question (927, No writes nothing),
// through a temporary file beside it that replaces the target only when every write and the close
// succeeded; otherwise 926 with the name. 1 written, 0 not.
int SubstFileSave(const char* directory, char* name);
