// Small helpers on file names shared by the file commands, dialogs, readers and writers: splitting
// a path, default extensions, opening a file by directory and name, the overwrite question, the
// program's default file names and a case-blind text search.
#pragma once
#include <windows.h>

// Splits at the last ":" or "\": directory gets everything up to and including it, name the
// rest; without a separator the directory is empty. Both outputs hold MAX_PATH characters.
void PathSplit(const char* full_path, char* directory, char* name);
// Appends extension (the caller includes the dot) when name contains no "." at all.
void ExtensionDefault(char* name, const char* extension);
// Appends exactly n characters and terminates the text.
void CharsAppend(char* text, const char* chars, int n);
// Makes the program directory current again through the directory-listing call of dialog.
void ProgramDirSetCurrent(HWND dialog);
// Opens directory + name with OpenFile and mode (OF_EXIST, OF_READ, OF_CREATE, ...); a name with
// a drive letter ("C:x.ini") is the path alone, corrected in the caller's text to "C:\x.ini"
// (name must hold MAX_PATH characters). Returns the handle or HFILE_ERROR; reports nothing.
HFILE FileOpenInDir(const char* directory, char* name, UINT mode);
// -1 when directory + name does not exist; when it does, 0 without asking (ask 0), else the
// answer to question 927 with the file's whole path: 1 Yes, 0 No.
int FileOverwriteQuery(const char* directory, char* name, int ask);
// Question 927 with the path of the file (the whole path, as its writer opens it), for a file
// known to exist: 1 Yes, 0 No.
int FileOverwriteAsk(const char* path);
// The remembered names of the settings, symbol, substitution and template kinds: the program
// name with "ini", "sym", "sub" and "qvz".
void DefaultFileNamesBuild();
// First (last) occurrence of sought in text, folding only A..Z to lower case; null when absent.
// An empty sought text is found at the start (at the terminator).
const char* StrFindNoCase(const char* text, const char* sought);
const char* StrFindLastNoCase(const char* text, const char* sought);
inline char* StrFindNoCase(char* text, const char* sought) {
  return const_cast<char*>(StrFindNoCase(const_cast<const char*>(text), sought));
}
inline char* StrFindLastNoCase(char* text, const char* sought) {
  return const_cast<char*>(StrFindLastNoCase(const_cast<const char*>(text), sought));
}
