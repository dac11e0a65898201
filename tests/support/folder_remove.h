// A folder removed with all it holds, read-only files too: the scratch folders of tests and
// benchmarks.
#pragma once
#include <windows.h>
#include <string>

inline void FolderRemove(const std::string& folder) {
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
