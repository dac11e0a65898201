// The program directory and the working directory of every file kind, their [Paths] section in
// the settings files, and the two directory helpers the SETUP dialog and the file commands use.
#pragma once
#include <cstdint>

struct SettingsTarget;

enum { PathLength = 260 };   // each directory holds at most 259 characters and its NUL

// Directories are kept without a trailing backslash; a drive root is kept as "X:".
struct PathsRecord {
  char ProgramPath[PathLength];    // where the program file lies
  char SettingsPath[PathLength];   // start of the settings dialogs; the program directory
  char GraphicPath[PathLength];    // drawings
  char LibraryPath[PathLength];
  char TemplatePath[PathLength];
  char SymbolPath[PathLength];
  char CatalogPath[PathLength];
  char SubstPath[PathLength];      // substitution files
};
extern PathsRecord Paths;

// Cuts a program file name to its directory: at the last "\" (removed), or after a ":" met
// first from the end ("C:\Q.exe" and "C:Q.exe" both give "C:").
void ProgramDirectoryFrom(const char* module_file, char* directory);
// The program's own settings file: program directory, "\", the program name and ".ini"; before
// the directories were read, the directory of the running program.
void ProgramSettingsFile(char* file);

// Fills Paths from [Paths] of the program's own settings file when FileSelection.FullPath is
// empty (the program directory is determined first), every directory key absent taking its
// default; a settings file named by FileSelection.FullPath changes only the directories whose
// keys it holds. Returns 1, or 0 after message 943 when the drawings, library or templates
// directory is empty.
int PathsRead();
// Writes the six working directories into [Paths] of the settings file of at. Returns 1.
int PathsWrite(const SettingsTarget& at);

// Mode 1 adds a trailing backslash ("C:\" and "C:" both end as "C:"); any other mode removes
// one. Texts of fewer than two characters are left alone.
void PathSlash(char* path, int mode);
// A directory a file dialog took becomes the working directory of its kind (path, one of Paths'
// fields), so that the next dialog of that kind starts there: kept without its trailing backslash,
// a drive root as "X:". An empty or overlong directory leaves the field as it is.
void PathRemember(char* path, const char* directory);
// 1 when path names a directory that exists (with or without its trailing backslash).
bool DirectoryThere(const char* path);
// For a path as PathSlash mode 1 leaves it: 1 when it exists, 0 when it was created (every
// missing level), negative when it is unusable (-2 a drive that cannot be made current, -3 a text
// without "\" that does not start with a capital drive letter, -1 creation failed).
int CheckOrCreateDirectory(char* path);
