// The installer's six directories, the placeholders by which the control script names them, the
// helpers that keep directories in one form (cut, normalise, check or create), and the reader
// that loads a text file for the script's displays.
#pragma once
#include <windows.h>
#include <cstddef>

// NUL-terminated texts. All but the source directory end with a backslash, except a drive root,
// which is the drive alone (C:).
struct InstallDirectories {
  char Source[256];      // %SetupPath%: where the installer was started from
  char Program[128];     // %SystemPath%
  char System[128];      // %WinSysPath%: the Windows system directory
  char Parameter[128];   // %ParameterPath%
  char Graphic[128];     // %GraphicPath%: drawings
  char Library[128];     // %LibraryPath%
};
extern InstallDirectories InstallDirs;

// Longest path a token expands to (the output buffer holds one more byte).
constexpr int kExpandedPathMax = 1023;

// Expands the placeholder at the script cursor into output (kExpandedPathMax + 1 bytes): the
// directory it names followed by the rest of the token up to the next blank or line end, which
// is overwritten with NUL; the cursor moves behind it. An unknown placeholder gives the library
// directory and leaves the cursor where it is.
void PathVariableExpand(char* output);

// Cuts path behind its last backslash, in place; a path without one stays as it is.
void CutToDirectory(char* path);

// Gives a directory its trailing backslash in place (path holds size bytes); a drive root
// becomes the drive alone, a one-character path stays. A path with no room left for the
// backslash stays without it, and DirectoryCheckCreate then refuses it.
void DirectoryNormalize(char* path, size_t size);

// Checks that the (normalised) directory exists, or creates it level by level: 1 it exists, 0 it
// was created, -1 it could not be created, -2 the drive cannot be reached, -3 neither a drive
// letter nor a path, -4 it is the source directory. Every negative result is an invalid
// directory.
int DirectoryCheckCreate(const char* path);

// Loads a text file for display: mode 1 opens it, 0 reads its text (length gets the byte count),
// -1 releases it. Returns 1 on success, 0 on failure, which it has shown as error 10 or 11 in the
// dialog's status line and released what it had opened.
int DisplayFileRead(HWND dialog, const char* path, DWORD* length, int mode);
// The text read by DisplayFileRead (room for a NUL behind it), valid until the release.
char* DisplayFileText();
