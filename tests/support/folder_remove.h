// A folder removed with all it holds, read-only files too: the scratch folders of tests and
// benchmarks.
#pragma once
#include <windows.h>
#include <string>

inline void FolderRemove(const std::string& folder) {
  // The platform removes no folder that is a process's current directory, and a file dialog leaves
  // this process's in the folder of the file chosen there: it goes to the folder that holds this
  // one first.
  char current[MAX_PATH];
  const DWORD n = GetCurrentDirectoryA(sizeof current, current);
  const size_t cut = folder.find_last_of('\\');
  if (n && n < sizeof current && cut != std::string::npos && !_strnicmp(current, folder.c_str(), folder.size()) &&
      (current[folder.size()] == 0 || current[folder.size()] == '\\')) {
    std::string holder = folder.substr(0, cut);
    if (holder.size() == 2 && holder[1] == ':') holder += '\\';
    SetCurrentDirectoryA(holder.c_str());
  }
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      const std::string entry = found.cFileName;
      if (entry == "." || entry == "..") continue;
      const std::string path = folder + "\\" + entry;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        FolderRemove(path);
      } else {
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
      }
    } while (FindNextFileA(h, &found));
    FindClose(h);
  }
  RemoveDirectoryA(folder.c_str());
}
