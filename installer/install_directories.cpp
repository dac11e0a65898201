// Directories and placeholders of the installer, and the text file reader of its displays.
#include "installer/install_directories.h"
#include "installer/install_helpers.h"
#include "installer/install_ids.h"
#include "installer/install_program.h"
#include "installer/install_seams.h"
#include <cstring>

// Turns the script's path tokens into real paths, checks target directories and loads text files
// for display. InstallDirs is the shared store: the dialog fills its target directories,
// PathVariableExpand reads it through kPlaceholders, and DirectoryCheckCreate compares against its
// source directory. Paths should pass through DirectoryNormalize before that check, which tells a
// drive from a directory by the backslash. The display reader keeps one file at a time in Display
// and is called with mode 1, then 0, then -1.
InstallDirectories InstallDirs = {};

namespace {

// Directory points into InstallDirs, so an expansion uses what the array holds at that moment, not
// at start-up.
struct Placeholder {
  const char* Name;
  const char* Directory;
};

// In the order they are tried.
const Placeholder kPlaceholders[] = {
    {"%SetupPath%", InstallDirs.Source},         {"%SystemPath%", InstallDirs.Program},
    {"%WinSysPath%", InstallDirs.System},        {"%ParameterPath%", InstallDirs.Parameter},
    {"%GraphicPath%", InstallDirs.Graphic},      {"%LibraryPath%", InstallDirs.Library},
};

void CopyCut(char* to, size_t size, const char* from) {
  size_t n = strlen(from);
  if (n >= size) n = size - 1;
  memcpy(to, from, n);
  to[n] = 0;
}

}  // namespace

// With Graphic at C:\P\Bilder\, the token %GraphicPath%A.TXT followed by a blank becomes
// C:\P\Bilder\A.TXT, and the cursor ends up behind the blank.
void PathVariableExpand(char* output) {
  char* cursor = InstallCtl.Cursor;
  for (const Placeholder& p : kPlaceholders) {
    size_t n = strlen(p.Name);
    if (_strnicmp(cursor, p.Name, n) != 0) continue;
    CopyCut(output, kExpandedPathMax + 1, p.Directory);
    cursor += n;
    // The rest of the token runs to the first blank or line end; the text's own end stops it too.
    char* end = cursor;
    while (*end && *end != ' ' && *end != '\n') ++end;
    bool at_text_end = *end == 0;
    *end = 0;
    size_t have = strlen(output);
    CopyCut(output + have, kExpandedPathMax + 1 - have, cursor);
    // At the text's end the cursor stays on the NUL; one step further would leave the text.
    InstallCtl.Cursor = at_text_end ? end : end + 1;
    return;
  }
  CopyCut(output, kExpandedPathMax + 1, InstallDirs.Library);
}

void CutToDirectory(char* path) {
  char* last = strrchr(path, '\\');
  if (last) last[1] = 0;
}

void DirectoryNormalize(char* path, size_t size) {
  size_t n = strlen(path);
  if (n >= 2 && path[n - 1] != '\\' && n + 1 < size) {
    path[n++] = '\\';
    path[n] = 0;
  }
  if (n == 3 && path[1] == ':') path[2] = 0;
}

int DirectoryCheckCreate(const char* path) {
  size_t n = strlen(path);
  if (n == 0) return 1;
  char previous[MAX_PATH + 1] = "";
  if (!strchr(path, '\\')) {
    // A drive.
    if (strcmp(path, InstallDirs.Source) == 0) return -4;
    if (path[0] < 'A' || path[0] > 'Z') return -3;
    // The current directory belongs to the whole process, so it is put back after the test.
    GetCurrentDirectoryA(sizeof previous, previous);
    if (!SetCurrentDirectoryA(path)) return -2;
    SetCurrentDirectoryA(previous);
    return 1;
  }
  // A directory too long to take its backslash is not one the installer can use.
  if (path[n - 1] != '\\') return -1;
  char dir[256];
  if (n >= sizeof dir) return -1;
  memcpy(dir, path, n - 1);
  dir[n - 1] = 0;
  if (strcmp(dir, InstallDirs.Source) == 0) return -4;
  GetCurrentDirectoryA(sizeof previous, previous);
  if (SetCurrentDirectoryA(dir)) {
    SetCurrentDirectoryA(previous);
    return 1;
  }
  // Create the levels behind the drive, one by one; the ones that exist fail without harm.
  int result = -1;
  const char* first = strchr(path, '\\');
  for (const char* p = strchr(first + 1, '\\'); p; p = strchr(p + 1, '\\')) {
    char level[256];
    memcpy(level, path, p - path);
    level[p - path] = 0;
    result = CreateDirectoryA(level, nullptr) ? 0 : -1;
  }
  return result;
}

namespace {

// The display file being read.
struct DisplayFileState {
  HANDLE File = INVALID_HANDLE_VALUE;
  DWORD Remaining = 0;
  DWORD Chunk = 0;
  DWORD Offset = 0;
  HGLOBAL Block = nullptr;
  char* Text = nullptr;
};
DisplayFileState Display;

// May run in any state, even twice, because it resets what it frees. A pointer from
// DisplayFileText is invalid afterwards.
void DisplayRelease() {
  if (Display.Block) {
    GlobalUnlock(Display.Block);
    GlobalFree(Display.Block);
  }
  Display.Block = nullptr;
  Display.Text = nullptr;
  if (Display.File != INVALID_HANDLE_VALUE) CloseHandle(Display.File);
  Display.File = INVALID_HANDLE_VALUE;
}

}  // namespace

int DisplayFileRead(HWND dialog, const char* path, DWORD* length, int mode) {
  if (mode == 1) {
    DisplayRelease();
    Display.File = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (Display.File == INVALID_HANDLE_VALUE) {
      InstallMessageBeep(0);
      ErrorLineFlash(dialog, kStrSourceFile);
      *length = 0;
      return 0;
    }
    LARGE_INTEGER size = {};
    GetFileSizeEx(Display.File, &size);
    // The whole file is shown; what cannot be held in memory is a memory error.
    bool fits = size.QuadPart <= 0x7FFFFF00;
    Display.Remaining = fits ? (DWORD)size.QuadPart : 0;
    Display.Chunk = Display.Remaining;
    *length = Display.Remaining;
    // The spare bytes are zeroed and hold the caller's closing NUL, even for an empty file.
    Display.Block = fits ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, Display.Remaining + 10) : nullptr;
    Display.Text = Display.Block ? (char*)GlobalLock(Display.Block) : nullptr;
    if (!Display.Text) {
      InstallMessageBeep(0);
      DisplayRelease();
      ErrorLineFlash(dialog, kStrMemory);
      return 0;
    }
    Display.Offset = 0;
    return 1;
  }
  if (mode == 0) {
    if (!Display.Text) return 0;
    if (Display.Remaining == 0) {
      *length = 0;
      return 1;
    }
    // Chunk equals the whole size, so one call reads a 100-byte file completely and a further call
    // gives length 0.
    DWORD chunk = Display.Chunk < Display.Remaining ? Display.Chunk : Display.Remaining;
    DWORD got = 0;
    if (!ReadFile(Display.File, Display.Text, chunk, &got, nullptr)) got = 0;
    *length = got;
    if (got < chunk) {
      InstallMessageBeep(0);
      DisplayRelease();
      ErrorLineFlash(dialog, kStrSourceFile);
      return 0;
    }
    Display.Offset += got;
    Display.Remaining -= got;
    return 1;
  }
  DisplayRelease();
  return 1;
}

char* DisplayFileText() {
  return Display.Text;
}
