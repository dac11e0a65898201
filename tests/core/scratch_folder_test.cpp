// The scratch folders of the tests go with what they hold, also when a file dialog of the test
// left the process's current directory in one of them.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include "tests/support/folder_remove.h"

namespace {

std::string CurrentDirectory() {
  char current[MAX_PATH] = "";
  GetCurrentDirectoryA(sizeof current, current);
  return current;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

TEST(ScratchFolder, OneThatHoldsTheCurrentDirectoryIsRemovedAndTheDirectoryMovesToItsHolder) {
  char temp[MAX_PATH] = "";
  ASSERT_TRUE(GetTempPathA(sizeof temp, temp));
  const std::string before = CurrentDirectory();
  const std::string folder = std::string(temp) + "qv-scratch-" + std::to_string(GetCurrentProcessId());
  // (The folder itself, and a folder within it, as the dialog's choice leaves the directory.)
  for (const std::string& current : {folder, folder + "\\Bilder"}) {
    SCOPED_TRACE(current);
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((folder + "\\Bilder").c_str(), nullptr));
    const HANDLE file = CreateFileA((folder + "\\Bilder\\a.qvz").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    CloseHandle(file);
    ASSERT_TRUE(SetCurrentDirectoryA(current.c_str()));
    FolderRemove(folder);
    const std::string now = CurrentDirectory();
    SetCurrentDirectoryA(before.c_str());
    EXPECT_FALSE(Exists(folder));
    EXPECT_EQ(0, _strnicmp(now.c_str(), temp, folder.rfind('\\'))) << now;
    FolderRemove(folder);
  }
  EXPECT_EQ(before, CurrentDirectory());
}

// A name the platform cannot delete (a link to a special file, as a test of an unreadable file
// makes through a Linux program) goes too.
TEST(ScratchFolder, OneThatHoldsANameThePlatformCannotDeleteIsRemoved) {
  char temp[MAX_PATH] = "";
  ASSERT_TRUE(GetTempPathA(sizeof temp, temp));
  const std::string folder = std::string(temp) + "qv-scratch-link-" + std::to_string(GetCurrentProcessId());
  const std::string link = folder + "\\lesefehler.sdf";
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  const std::string unix_link = FolderUnixPath(link);
  ASSERT_FALSE(unix_link.empty());
  std::string command = "Z:\\bin\\ln -s /proc/self/mem \"" + unix_link + "\"";
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  for (int i = 0; i < 1200 && !Exists(link); ++i) Sleep(25);
  ASSERT_TRUE(Exists(link));
  DeleteFileA(link.c_str());
  ASSERT_TRUE(Exists(link)) << "the platform deletes the link itself: the case shows nothing";
  EXPECT_TRUE(FolderRemove(folder));
  EXPECT_FALSE(Exists(folder));
}
