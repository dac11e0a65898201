// The Program Manager of the install journey: the installer tests' DDE server in a process of its
// own. It writes "ready" into the log file named on its command line once it answers, then every
// execute string as it came (CP1252 bytes) and "terminate", one a line, and ends after the
// terminate or after two minutes.
//   qv_progman.exe <log file>
#include "tests/installer/progman_server.h"
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  ProgmanServer server;
  if (!server.Window) return 1;
  size_t written = 0;
  auto flush = [&](const char* line) {
    if (FILE* f = fopen(argv[1], "ab")) {
      fprintf(f, "%s\n", line);
      fclose(f);
    }
  };
  flush("ready");
  DWORD start = GetTickCount();
  while (GetTickCount() - start < 120000) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    for (; written < server.Log.size(); ++written) flush(server.Log[written].c_str());
    if (server.Terminates > 0) return 0;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
  return 1;
}
