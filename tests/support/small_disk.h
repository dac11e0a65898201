// The small disk of the test prefix, drive S: (a few MB of its own, made by scripts/wine-prefix.sh),
// for the tests of a full disk: a folder of the test's own on it, and a filler file in it that
// leaves just the free room the test asks for, so that the platform gives its own disk-full
// answers. The folder goes with the object, and all in it.
#pragma once
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>

class SmallDisk {
 public:
  SmallDisk() {
    static int serial = 0;
    char name[MAX_PATH];
    snprintf(name, sizeof name, "%sqvsd%lu_%d", Root, GetCurrentProcessId(), ++serial);
    path_ = name;
    made_ = CreateDirectoryA(path_.c_str(), nullptr) != 0;
    filler_ = path_ + "\\filler.bin";
  }
  // Writes the filler anew so that free_bytes stay free (whole pages of 4 KB are exact); false
  // when the disk is missing or has not that much room.
  bool Leave(ULONGLONG free_bytes) {
    Empty();
    if (!made_) return false;
    ULARGE_INTEGER available = {};
    if (!GetDiskFreeSpaceExA(Root, &available, nullptr, nullptr) || available.QuadPart < free_bytes) return false;
    ULONGLONG rest = available.QuadPart - free_bytes;
    HANDLE h = CreateFileA(filler_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    std::vector<char> block(1 << 20, 0x55);
    bool written = true;
    while (rest && written) {
      const DWORD n = rest < block.size() ? (DWORD)rest : (DWORD)block.size();
      DWORD done = 0;
      written = WriteFile(h, block.data(), n, &done, nullptr) && done == n;
      rest -= done;
    }
    CloseHandle(h);
    return written && Free() == free_bytes;
  }
  ~SmallDisk() {
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((path_ + "\\*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        const std::string leaf = found.cFileName;
        if (leaf != "." && leaf != "..") {
          const std::string full = path_ + "\\" + leaf;
          SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
          DeleteFileA(full.c_str());
        }
      } while (FindNextFileA(h, &found));
      FindClose(h);
    }
    RemoveDirectoryA(path_.c_str());
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  // What to tell when Leave fails.
  static const char* Missing() { return "no small disk S: with room for the filler (scripts/setup.sh makes it)"; }
  // The folder, without a trailing backslash, and a file in it.
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "\\" + name; }
  // Gives the room back: the disk is then as empty as the other tests left it.
  void Empty() { DeleteFileA(filler_.c_str()); }
  static ULONGLONG Free() {
    ULARGE_INTEGER available = {};
    GetDiskFreeSpaceExA(Root, &available, nullptr, nullptr);
    return available.QuadPart;
  }

  static constexpr const char* Root = "S:\\";

 private:
  std::string path_, filler_;
  bool made_ = false;
};
