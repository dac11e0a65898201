// A fresh folder under the platform's temporary directory for one test, removed with its files.
#pragma once
#include <windows.h>
#include <string>
#include "tests/support/folder_remove.h"

class TempFolder {
 public:
  TempFolder() {
    char base[MAX_PATH];
    GetTempPathA(sizeof base, base);
    static int serial = 0;
    char name[MAX_PATH];
    snprintf(name, sizeof name, "%sqvf%lu_%d", base, GetCurrentProcessId(), ++serial);
    path_ = name;
    CreateDirectoryA(path_.c_str(), nullptr);
  }
  ~TempFolder() { FolderRemove(path_); }
  // The folder without a trailing backslash.
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "\\" + name; }
  // Writes text (CRLF lines as given) into the file name of the folder; returns its full path.
  std::string Write(const std::string& name, const std::string& text) const {
    std::string file = File(name);
    HANDLE h = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD done = 0;
    WriteFile(h, text.data(), (DWORD)text.size(), &done, nullptr);
    CloseHandle(h);
    return file;
  }
  static std::string Read(const std::string& file) {
    std::string text;
    HANDLE h = CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return text;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(h, chunk, sizeof chunk, &got, nullptr) && got) text.append(chunk, got);
    CloseHandle(h);
    return text;
  }
  static bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

 private:
  std::string path_;
};
