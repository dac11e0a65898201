// The working directories: [Paths] of the settings files and the two directory helpers.
#include "files/paths.h"
#include "files/document_state.h"
#include "files/settings_format.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/string_ids.h"
#include <windows.h>
#include <cstdio>
#include <cstring>

PathsRecord Paths = {};

static const char PathsSection[] = "Paths";

void ProgramDirectoryFrom(const char* module_file, char* directory) {
  size_t n = strlen(module_file);
  if (n >= PathLength) n = PathLength - 1;
  size_t cut = 0;
  for (size_t i = n; i > 0; --i) {
    char c = module_file[i - 1];
    if (c == '\\') { cut = i - 1; break; }
    if (c == ':') { cut = i; break; }
  }
  memcpy(directory, module_file, cut);
  directory[cut] = 0;
}

void ProgramSettingsFile(char* file) {
  char name[100];
  if (!StringLoad(ProgramNameStringId, name)) strcpy(name, "Qorvanta");
  // Before the directories are read the program directory is the module's own: never the root of
  // the current drive, where an empty directory would put the file.
  char directory[PathLength];
  const char* program = Paths.ProgramPath;
  if (!program[0]) {
    char module[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, module, sizeof module);
    ProgramDirectoryFrom(module, directory);
    program = directory;
  }
  // ProgramPath holds at most 259 characters; keep the joined name inside MAX_PATH.
  snprintf(file, MAX_PATH, program[0] ? "%s\\%s.ini" : "%s%s.ini", program, name);
}

// Reads one key; an absent key gives the default, a key with an empty value an empty text.
static void PathKeyRead(const char* key, const char* absent, char* target, const char* file) {
  char value[PathLength];
  // The platform trims the default; a directory never ends in blanks.
  GetPrivateProfileStringA(PathsSection, key, absent, value, 259, file);
  strcpy(target, value);
}

// The keys of [Paths] in the order they are written, and the directory each holds.
enum { PathKeyCount = 6 };
static const char* const PathKeys[PathKeyCount] = {"GraphicPath", "LibraryPath", "TemplatePath",
                                                   "SymbolPath", "CatalogPath", "SubstPath"};

static const char* PathKeyValue(int i) {
  const char* const values[PathKeyCount] = {Paths.GraphicPath, Paths.LibraryPath, Paths.TemplatePath,
                                            Paths.SymbolPath, Paths.CatalogPath, Paths.SubstPath};
  return values[i];
}

// Which of the directory keys the file's [Paths] holds, each as the bit 1 << its index.
static unsigned DirectoriesNamed(const char* file) {
  static char keys[8192];
  GetPrivateProfileStringA(PathsSection, nullptr, "", keys, sizeof keys, file);
  unsigned named = 0;
  for (const char* k = keys; *k; k += strlen(k) + 1)
    for (int i = 0; i < PathKeyCount; ++i)
      if (!lstrcmpiA(k, PathKeys[i])) named |= 1u << i;
  return named;
}

int PathsRead() {
  Trace("->-> PathsRead");
  char file[MAX_PATH];
  // A settings file loaded changes the directories it names and no other (one written by another
  // program, or with some of them only): emptied, the next save would write them empty.
  unsigned named = (1u << PathKeyCount) - 1;
  if (FileSelection.FullPath[0]) {
    named = DirectoriesNamed(FileSelection.FullPath);
    if (!named) {
      Trace("<-<- PathsRead none named");
      return 1;
    }
    lstrcpynA(file, FileSelection.FullPath, sizeof file);
  } else {
    char module[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, module, sizeof module);
    ProgramDirectoryFrom(module, Paths.ProgramPath);
    strcpy(Paths.SettingsPath, Paths.ProgramPath);
    ProgramSettingsFile(file);
  }
  // Each default is the directory read just before, so the order matters.
  char* const targets[PathKeyCount] = {Paths.GraphicPath, Paths.LibraryPath, Paths.TemplatePath,
                                       Paths.SymbolPath, Paths.CatalogPath, Paths.SubstPath};
  const char* const absent[PathKeyCount] = {"", Paths.GraphicPath, Paths.LibraryPath,
                                            Paths.ProgramPath, Paths.GraphicPath, Paths.ProgramPath};
  for (int i = 0; i < PathKeyCount; ++i)
    if (named & (1u << i)) PathKeyRead(PathKeys[i], absent[i], targets[i], file);
  if (!Paths.TemplatePath[0] || !Paths.GraphicPath[0] || !Paths.LibraryPath[0]) {
    MsgBoxId(GetFocus(), TitleStringId, MsgNoDirectoryEntries);
    Trace("<-<- PathsRead error");
    return 0;
  }
  if (!Paths.SymbolPath[0]) strcpy(Paths.SymbolPath, Paths.ProgramPath);
  if (!Paths.CatalogPath[0]) strcpy(Paths.CatalogPath, Paths.GraphicPath);
  if (!Paths.SubstPath[0]) strcpy(Paths.SubstPath, Paths.ProgramPath);
  char* all[] = {Paths.ProgramPath, Paths.GraphicPath, Paths.LibraryPath, Paths.TemplatePath,
                 Paths.SymbolPath, Paths.CatalogPath, Paths.SubstPath};
  for (char* path : all) PathSlash(path, -1);
  Trace("<-<- PathsRead");
  return 1;
}

int PathsWrite(const SettingsTarget& at) {
  for (int i = 0; i < PathKeyCount; ++i) SettingsValueWrite(at, PathsSection, PathKeys[i], PathKeyValue(i));
  return 1;
}

bool DirectoryThere(const char* path) {
  if (!path || !path[0]) return false;
  char folder[MAX_PATH];
  lstrcpynA(folder, path, sizeof folder);
  PathSlash(folder, 0);
  if (folder[1] == ':' && !folder[2]) strcat(folder, "\\");   // a drive's root
  const DWORD a = GetFileAttributesA(folder);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

void PathSlash(char* path, int mode) {
  size_t n = strlen(path);
  if (n < 2) return;
  if (mode == 1) {
    if (path[n - 1] != '\\' && n + 1 < PathLength) {
      path[n++] = '\\';
      path[n] = 0;
    }
    if (n == 3 && path[1] == ':') path[2] = 0;
  } else if (path[n - 1] == '\\') {
    path[n - 1] = 0;
  }
}

void PathRemember(char* path, const char* directory) {
  if (!directory || !directory[0] || strlen(directory) >= PathLength) return;
  lstrcpynA(path, directory, PathLength);
  PathSlash(path, 0);
}

int CheckOrCreateDirectory(char* path) {
  size_t n = strlen(path);
  if (n == 0) return 1;
  if (!strchr(path, '\\')) {
    if (path[0] < 'A' || path[0] > 'Z') return -3;
    char before[MAX_PATH];
    GetCurrentDirectoryA(sizeof before, before);
    char drive[3] = {path[0], ':', 0};
    if (!SetCurrentDirectoryA(drive)) return -2;
    SetCurrentDirectoryA(before);
    return 1;
  }
  bool slash = path[n - 1] == '\\';
  if (slash) path[n - 1] = 0;
  char before[MAX_PATH];
  GetCurrentDirectoryA(sizeof before, before);
  BOOL exists = SetCurrentDirectoryA(path);
  if (exists) SetCurrentDirectoryA(before);
  if (slash) path[n - 1] = '\\';
  if (exists) return 1;
  // Create every level from the shortest; a level that exists already just fails.
  int result = -1;
  char* first = strchr(path, '\\');
  for (char* p = first + 1; *p; ++p) {
    if (*p != '\\') continue;
    *p = 0;
    result = CreateDirectoryA(path, nullptr) ? 0 : -1;
    *p = '\\';
  }
  if (!slash) result = CreateDirectoryA(path, nullptr) ? 0 : -1;
  return result;
}
