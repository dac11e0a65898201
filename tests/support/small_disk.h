// The small disk of the test prefix, drive S: (16 MB of its own, which the test scripts mount for
// the time of their run, scripts/wine-prefix.sh), for the tests of a full disk: a folder of the
// test's own on it, and a filler file in it that leaves just the free room the test asks for, so
// that the platform gives its own disk-full answers. The folder goes with the object, and all in
// it. Nothing is written unless S: is that disk: a file system of Bytes with the mark the mount
// leaves at its root; a drive S: on another disk (a folder where the mount failed) would take the
// filler up to its own free room. A test begins with SMALL_DISK_REQUIRED(disk), which fails it
// when S: is not that disk, or skips it where the machine gives the run no way to mount one.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "tests/support/folder_remove.h"

#define SMALL_DISK_REQUIRED(disk)                                               \
  do {                                                                          \
    if (const char* small_disk_missing = std::getenv("QV_SMALL_DISK_MISSING")) \
      GTEST_SKIP() << small_disk_missing;                                       \
    ASSERT_TRUE((disk).Ready()) << SmallDisk::Missing();                        \
  } while (0)

class SmallDisk {
 public:
  // (Another root than S:\ only for the test of the check itself.)
  explicit SmallDisk(const char* root = Root) : root_(root) {
    static int serial = 0;
    char name[MAX_PATH];
    snprintf(name, sizeof name, "%sqvsd%lu_%d", root, GetCurrentProcessId(), ++serial);
    path_ = name;
    made_ = Ours(root) && CreateDirectoryA(path_.c_str(), nullptr) != 0;
    filler_ = path_ + "\\filler.bin";
  }
  // Writes the filler anew so that free_bytes stay free (whole pages of 4 KB are exact); false
  // when the disk is missing or has not that much room.
  bool Leave(ULONGLONG free_bytes) {
    Empty();
    if (!made_ || !Ours(root_)) return false;
    ULARGE_INTEGER available = {};
    if (!GetDiskFreeSpaceExA(root_, &available, nullptr, nullptr) || available.QuadPart < free_bytes) return false;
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
  ~SmallDisk() { FolderRemove(path_); }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  // Whether the test's folder is made on the run's own small disk.
  bool Ready() const { return made_; }
  // Whether the drive of root (S:\) is the run's own small disk: a file system of Bytes whose root
  // holds the mark.
  static bool Ours(const char* root = Root) {
    ULARGE_INTEGER available = {}, total = {};
    if (!GetDiskFreeSpaceExA(root, &available, &total, nullptr) || total.QuadPart != Bytes) return false;
    const std::string mark = std::string(root) + Mark;
    HANDLE h = CreateFileA(mark.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    char text[64] = "";
    DWORD done = 0;
    const BOOL read = ReadFile(h, text, sizeof text - 1, &done, nullptr);
    CloseHandle(h);
    char expected[64];
    snprintf(expected, sizeof expected, "qorvanta small disk %llu\n", Bytes);
    return read && strcmp(text, expected) == 0;
  }
  // What to tell when S: is not the run's own small disk, or Leave fails.
  static const char* Missing() {
    return "no small disk S: of the run's own (a 16 MB file system with its mark) with room for the filler: "
           "scripts/test.sh mounts it, and says at its start when it cannot";
  }
  // The folder, without a trailing backslash, and a file in it.
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "\\" + name; }
  // Gives the room back: the disk is then as empty as the other tests left it.
  void Empty() { DeleteFileA(filler_.c_str()); }
  ULONGLONG Free() const {
    ULARGE_INTEGER available = {};
    GetDiskFreeSpaceExA(root_, &available, nullptr, nullptr);
    return available.QuadPart;
  }

  static constexpr const char* Root = "S:\\";
  static constexpr const char* Mark = ".qorvanta-small-disk";   // at the disk's root
  static constexpr ULONGLONG Bytes = 16ull << 20;   // the size scripts/wine-prefix.sh mounts

 private:
  const char* root_;
  std::string path_, filler_;
  bool made_ = false;
};
