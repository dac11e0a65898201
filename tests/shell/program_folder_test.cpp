// Where a test process keeps the program's own settings file: beside its executable, as the
// program does, in a folder that no other process of the build shares.
#include "files/paths.h"
#include "tests/files/temp_folder.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <string>

namespace {

const char* const ReportVariable = "QV_SETTINGS_FILE_REPORT";

// The program's settings file as the program names it before it has read its directories.
std::string ProgramsSettingsFile() {
  char kept[PathLength];
  strcpy(kept, Paths.ProgramPath);
  Paths.ProgramPath[0] = 0;
  char file[MAX_PATH] = "";
  ProgramSettingsFile(file);
  strcpy(Paths.ProgramPath, kept);
  return file;
}

// A process of this executable, started as a run of its own starts it (not as this process's own
// child, which shares its folder), running the test below with its report going to <report>.
struct Peer {
  PROCESS_INFORMATION Process = {};
  bool Started = false;
  Peer(const std::string& report) {
    char exe[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    std::string line = std::string("\"") + exe + "\" --gtest_filter=ProgramFolder.TheSettingsFileLiesBesideTheExecutable";
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    HANDLE out = CreateFileA(report.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) return;
    char folder[MAX_PATH] = "";
    const DWORD n = GetEnvironmentVariableA("QV_TEST_PROGRAM_FOLDER", folder, sizeof folder);
    SetEnvironmentVariableA("QV_TEST_PROGRAM_FOLDER", nullptr);
    SetEnvironmentVariableA(ReportVariable, "1");
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = si.hStdError = out;
    Started = CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &Process);
    SetEnvironmentVariableA(ReportVariable, nullptr);
    SetEnvironmentVariableA("QV_TEST_PROGRAM_FOLDER", n && n < sizeof folder ? folder : nullptr);
    CloseHandle(out);
  }
  // Its exit code once it has ended (within a minute), else -1.
  long Ended() {
    if (!Started) return -1;
    const DWORD ended = WaitForSingleObject(Process.hProcess, 60000);
    DWORD code = 1;
    GetExitCodeProcess(Process.hProcess, &code);
    if (ended != WAIT_OBJECT_0) TerminateProcess(Process.hProcess, 1);
    return ended == WAIT_OBJECT_0 ? (long)code : -1;
  }
  ~Peer() {
    if (!Started) return;
    CloseHandle(Process.hProcess);
    CloseHandle(Process.hThread);
  }
};

// The settings file a peer's report names.
std::string Reported(const std::string& report) {
  const std::string text = TempFolder::Read(report), mark = "settings file: ";
  const size_t at = text.find(mark);
  if (at == std::string::npos) return "";
  const size_t end = text.find_first_of("\r\n", at);
  return text.substr(at + mark.size(), end == std::string::npos ? std::string::npos : end - at - mark.size());
}

}  // namespace

// The program keeps its settings file beside the executable it runs from (for a peer below, it
// tells which).
TEST(ProgramFolder, TheSettingsFileLiesBesideTheExecutable) {
  const std::string file = ProgramsSettingsFile();
  if (GetEnvironmentVariableA(ReportVariable, nullptr, 0)) printf("settings file: %s\n", file.c_str());
  char exe[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, exe, sizeof exe);
  std::string folder = exe;
  folder.resize(folder.rfind('\\') + 1);
  EXPECT_EQ(file, folder + "Qorvanta.ini");
}

// Two processes of one executable at once, as two test runs of one build start them: each has a
// settings file of its own, and neither is the one beside the executable they were started from.
TEST(ProgramFolder, TwoProcessesOfOneExecutableAtOnceHaveSettingsFilesOfTheirOwn) {
  TempFolder folder;
  const std::string a = folder.File("a.txt"), b = folder.File("b.txt");
  Peer first(a), second(b);
  ASSERT_EQ(first.Ended(), 0) << TempFolder::Read(a);
  ASSERT_EQ(second.Ended(), 0) << TempFolder::Read(b);
  char exe[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, exe, sizeof exe);
  std::string beside = exe;
  beside.resize(beside.rfind('\\') + 1);
  beside += "Qorvanta.ini";
  const std::string one = Reported(a), other = Reported(b);
  ASSERT_FALSE(one.empty()) << TempFolder::Read(a);
  ASSERT_FALSE(other.empty()) << TempFolder::Read(b);
  EXPECT_NE(one, other);
  EXPECT_NE(one, beside);
  EXPECT_NE(other, beside);
  EXPECT_NE(ProgramsSettingsFile(), one);
}

// A program folder that a killed process left (no process of that number runs this executable)
// goes when the next process of the executable starts; the folder of one that runs it (this
// process's own) stays.
TEST(ProgramFolder, TheFolderOfAKilledProcessGoesAtTheNextStart) {
  char temp[MAX_PATH] = "", exe[MAX_PATH] = "", own[MAX_PATH] = "";
  ASSERT_TRUE(GetTempPathA(sizeof temp, temp));
  ASSERT_TRUE(GetModuleFileNameA(nullptr, exe, sizeof exe));
  std::string stem = exe;
  stem = stem.substr(stem.rfind('\\') + 1);
  stem.resize(stem.size() - 4);   // (".exe")
  // (The platform's process numbers are multiples of four: no process has this one.)
  const std::string left = std::string(temp) + stem + "-4194301";
  ASSERT_TRUE(CreateDirectoryA(left.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
  TempFolder folder;
  folder.Write("left-settings.txt", "");
  ASSERT_TRUE(CopyFileA(folder.File("left-settings.txt").c_str(), (left + "\\Qorvanta.ini").c_str(), FALSE));
  const std::string report = folder.File("peer.txt");
  Peer peer(report);
  const long ended = peer.Ended();
  const bool gone = !TempFolder::Exists(left);
  FolderRemove(left);
  ASSERT_EQ(ended, 0) << TempFolder::Read(report);
  EXPECT_TRUE(gone) << left;
  const DWORD n = GetEnvironmentVariableA("QV_TEST_PROGRAM_FOLDER", own, sizeof own);
  if (n && n < sizeof own) {
    EXPECT_TRUE(TempFolder::Exists(own)) << own;
  }
}
