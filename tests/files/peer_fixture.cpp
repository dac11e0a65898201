#include "tests/files/peer_fixture.h"
#include "tests/files/temp_folder.h"
#include "tests/support/host_program.h"

std::string PeerUnixPath(const std::string& wine_path) {
  // Wine's own translation of a path of any drive.
  typedef char*(CDECL * Translate)(LPCWSTR);
  static Translate translate =
      (Translate)(void*)GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name");
  if (translate) {
    WCHAR wide[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, wine_path.c_str(), -1, wide, MAX_PATH);
    if (char* unix_path = translate(wide)) {
      std::string result = unix_path;
      HeapFree(GetProcessHeap(), 0, unix_path);
      return result;
    }
  }
  std::string p = wine_path;
  if (p.size() > 1 && (p[0] == 'Z' || p[0] == 'z') && p[1] == ':') p = p.substr(2);
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

std::string PeerRun(const std::string& command_line, DWORD* code) {
  // A Linux program writes to the real standard output, not to a pipe of this process, and its
  // process handle cannot be waited for: a shell sends its output into a file and, when the
  // program has ended, writes its exit code into a second one, which is polled for.
  char folder[MAX_PATH], file[MAX_PATH];
  GetTempPathA(sizeof folder, folder);
  GetTempFileNameA(folder, "peer", 0, file);
  const std::string done = std::string(file) + ".done";
  DeleteFileA(done.c_str());
  std::string line = "/bin/sh -c \"" + command_line + " >'" + PeerUnixPath(file) + "' 2>&1; echo $? >'" +
                     PeerUnixPath(file) + ".part'; mv '" + PeerUnixPath(file) + ".part' '" + PeerUnixPath(file) + ".done'\"";
  std::string out;
  if (code) *code = (DWORD)-1;
  if (!HostProgramStart(line)) {
    DeleteFileA(file);
    return out;
  }
  for (int waited = 0; waited < 120000 && GetFileAttributesA(done.c_str()) == INVALID_FILE_ATTRIBUTES; waited += 10)
    Sleep(10);
  if (code) *code = (DWORD)atoi(TempFolder::Read(done).c_str());
  out = TempFolder::Read(file);
  DeleteFileA(file);
  DeleteFileA(done.c_str());
  return out;
}
