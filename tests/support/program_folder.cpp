// The program folder of a test process: a folder of the process's own in the prefix's temporary
// folder, named for the executable and the process that made it.
#include "tests/support/program_folder.h"
#include "tests/support/child_process.h"
#include "tests/support/folder_remove.h"
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The folder the running copy was made in, handed to it (and to the processes it starts).
const char* const FolderVariable = "QV_TEST_PROGRAM_FOLDER";

std::string FolderOf(const std::string& file) {
  const size_t cut = file.find_last_of('\\');
  return cut == std::string::npos ? std::string() : file.substr(0, cut);
}


// Removes the program folder (the copy in it is a link to the executable this process runs, which
// the platform keeps from being deleted while it runs). False when the folder stays.
bool ProgramFolderRemove(const std::string& folder) { return FolderRemove(folder); }

// Removes the folders "<stem>-<process id>" in <temp> whose process, which ran the executable
// <name>, has ended (one that was killed before it could remove its own).
void LeftoversRemove(const std::string& temp, const std::string& stem, const std::string& name) {
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((temp + stem + "-*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    const char* number = found.cFileName + stem.size() + 1;
    char* end = nullptr;
    const unsigned long id = strtoul(number, &end, 10);
    if (!*number || *end) continue;
    // (A number is given again to a later process: the folder is in use while its number's
    // process runs this executable.)
    const std::string folder = temp + found.cFileName;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, (DWORD)id);
    if (process) {
      DWORD code = 0;
      char image[MAX_PATH] = "";
      DWORD size = sizeof image;
      const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE &&
                           QueryFullProcessImageNameA(process, 0, image, &size) && size > name.size() &&
                           image[size - name.size() - 1] == '\\' && !lstrcmpiA(image + size - name.size(), name.c_str());
      CloseHandle(process);
      if (running) continue;
    }
    ProgramFolderRemove(folder);
  } while (FindNextFileA(h, &found));
  FindClose(h);
}

// The command line's arguments after the program's name (as the runtime splits it off).
const char* Arguments(const char* line) {
  bool quoted = false;
  for (; *line && (quoted || (*line != ' ' && *line != '\t')); ++line)
    if (*line == '"') quoted = !quoted;
  return line;
}

// Runs <exe> with the arguments of this process and waits for it, in a job that ends it (and what
// it starts) when this process ends; its exit code, or -1 when it could not start.
long RunFrom(const std::string& exe) {
  return ChildRun(exe.c_str(), "\"" + exe + "\"" + Arguments(GetCommandLineA()), true);
}

}  // namespace

bool ProgramFolderOwn(int* exit_code) {
  char module[MAX_PATH] = "", given[MAX_PATH] = "";
  const DWORD n = GetModuleFileNameA(nullptr, module, sizeof module);
  if (!n || n >= sizeof module) return true;
  const std::string exe = module, here = FolderOf(exe);
  const DWORD g = GetEnvironmentVariableA(FolderVariable, given, sizeof given);
  if (g && g < sizeof given && !lstrcmpiA(given, here.c_str())) return true;
  char temp[MAX_PATH] = "";
  const DWORD t = GetTempPathA(sizeof temp, temp);
  const std::string name = exe.substr(here.size() + 1);
  std::string stem = name;
  if (stem.size() > 4 && !lstrcmpiA(stem.c_str() + stem.size() - 4, ".exe")) stem.resize(stem.size() - 4);
  if (!t || t >= sizeof temp) {
    fprintf(stderr, "no temporary folder for a program folder of this process: the tests run from %s\n", here.c_str());
    return true;
  }
  LeftoversRemove(temp, stem, name);
  const std::string folder = temp + stem + "-" + std::to_string(GetCurrentProcessId());
  const std::string copy = folder + "\\" + name;
  ProgramFolderRemove(folder);   // (left by an ended process that had this one's number)
  if (!CreateDirectoryA(folder.c_str(), nullptr) ||
      (!CreateHardLinkA(copy.c_str(), exe.c_str(), nullptr) && !CopyFileA(exe.c_str(), copy.c_str(), TRUE))) {
    fprintf(stderr, "the program folder %s could not be made: the tests run from %s\n", folder.c_str(), here.c_str());
    ProgramFolderRemove(folder);
    return true;
  }
  SetEnvironmentVariableA(FolderVariable, folder.c_str());
  const long code = RunFrom(copy);
  if (!ProgramFolderRemove(folder)) fprintf(stderr, "the program folder %s could not be removed\n", folder.c_str());
  if (code < 0) fprintf(stderr, "%s could not be started\n", copy.c_str());
  *exit_code = code < 0 ? 1 : (int)code;
  return false;
}
