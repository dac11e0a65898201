// A folder removed with all it holds, read-only files too: the scratch folders of tests and
// benchmarks.
#pragma once
#include <windows.h>
#include <string>

// The Linux path of a path of this prefix, empty when the platform gives none.
inline std::string FolderUnixPath(const std::string& path) {
  typedef char*(CDECL * ToUnix)(LPCWSTR);
  ToUnix to_unix = (ToUnix)(void*)GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name");
  if (!to_unix) return "";
  WCHAR wide[MAX_PATH];
  if (!MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH)) return "";
  char* unix_path = to_unix(wide);
  if (!unix_path) return "";
  std::string s = unix_path;
  HeapFree(GetProcessHeap(), 0, unix_path);
  return s;
}

// The folder and what it holds, as far as the platform removes them.
inline void FolderRemoveTree(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      const std::string entry = found.cFileName;
      if (entry == "." || entry == "..") continue;
      const std::string path = folder + "\\" + entry;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        FolderRemoveTree(path);
      } else {
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
      }
    } while (FindNextFileA(h, &found));
    FindClose(h);
  }
  RemoveDirectoryA(folder.c_str());
}

// Removes the folder; false when it stays. The platform removes no folder that is a process's
// current directory, and a file dialog leaves this process's in the folder of the file chosen
// there: it goes to the folder that holds this one first. What the platform cannot delete (a file
// of an executable that a process runs, a link to a special file that a test made through a Linux
// program) goes through the system's own rm, whose end shows as the folder gone (a Linux program
// started from here cannot be waited for through its handle).
inline bool FolderRemove(const std::string& folder) {
  char current[MAX_PATH];
  const DWORD n = GetCurrentDirectoryA(sizeof current, current);
  const size_t cut = folder.find_last_of('\\');
  if (n && n < sizeof current && cut != std::string::npos && !_strnicmp(current, folder.c_str(), folder.size()) &&
      (current[folder.size()] == 0 || current[folder.size()] == '\\')) {
    std::string holder = folder.substr(0, cut);
    if (holder.size() == 2 && holder[1] == ':') holder += '\\';
    SetCurrentDirectoryA(holder.c_str());
  }
  FolderRemoveTree(folder);
  if (GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
  const std::string unix_folder = FolderUnixPath(folder);
  if (unix_folder.empty() || unix_folder.find('"') != std::string::npos) return false;
  // (The command line is split into the arguments as the platform splits it: double quotes.)
  std::string command = "Z:\\bin\\rm -rf -- \"" + unix_folder + "\"";
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  // (The handles given for a Linux program are no handles of it: they are not closed.)
  if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
  for (int i = 0; i < 1200; ++i) {
    if (GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
    Sleep(25);
  }
  return false;
}
