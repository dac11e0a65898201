// A small Win32 helper of the display test: it finds the program's windows from outside and
// reports where they are on the screen, so that xdotool can point at them.
//   probe wait              waits for the main window (answering start-up boxes), prints its handle
//   probe control <id>      screen rectangle of the main window's descendant with that control id
//   probe class <name>      screen rectangle of the first descendant of that window class
//   probe pane <n>          screen rectangle of info-line pane n (0 message, 1-4 x y z zoom, 5 value)
//   probe dialog <title> <id>   screen rectangle of control id in the top-level window of that title
//   probe text <title> <id>     the text of that control
// Rectangles are printed as "x y width height"; exit code 1 when nothing was found.
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const char MainClass[] = "Qorvanta_3";

struct Search {
  int Id;
  const char* Class;
  HWND Found;
  std::vector<HWND> All;
};

BOOL CALLBACK ByIdOrClass(HWND w, LPARAM param) {
  Search* s = (Search*)param;
  char cls[64] = "";
  GetClassNameA(w, cls, sizeof cls);
  if (s->Class && strcmp(cls, s->Class) == 0) {
    s->All.push_back(w);
    if (!s->Found) s->Found = w;
  } else if (!s->Class && GetDlgCtrlID(w) == s->Id && !s->Found) {
    s->Found = w;
  }
  return TRUE;
}

int PrintRect(HWND w) {
  if (!w) return 1;
  RECT r;
  GetWindowRect(w, &r);
  printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
  return 0;
}

// Boxes of a fresh installation (no directories in the settings yet) are answered with OK.
BOOL CALLBACK AnswerBoxes(HWND w, LPARAM) {
  char cls[16] = "";
  GetClassNameA(w, cls, sizeof cls);
  if (strcmp(cls, "#32770") == 0 && IsWindowVisible(w)) PostMessageA(w, WM_COMMAND, IDOK, 0);
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const char* what = argv[1];
  if (strcmp(what, "wait") == 0) {
    for (int i = 0; i < 600; ++i) {
      EnumWindows(AnswerBoxes, 0);
      HWND main = FindWindowA(MainClass, nullptr);
      if (main && IsWindowVisible(main)) {
        printf("%lu\n", (unsigned long)(ULONG_PTR)main);
        return 0;
      }
      Sleep(50);
    }
    return 1;
  }
  if ((strcmp(what, "dialog") == 0 || strcmp(what, "text") == 0) && argc >= 4) {
    HWND top = FindWindowA(nullptr, argv[2]);
    if (!top) return 1;
    Search d = {atoi(argv[3]), nullptr, nullptr, {}};
    EnumChildWindows(top, ByIdOrClass, (LPARAM)&d);
    if (what[0] == 'd') return PrintRect(d.Found);
    if (!d.Found) return 1;
    char text[1024] = "";
    SendMessageA(d.Found, WM_GETTEXT, sizeof text, (LPARAM)text);
    printf("%s\n", text);
    return 0;
  }
  HWND main = FindWindowA(MainClass, nullptr);
  if (!main || argc < 3) return 1;
  Search s = {0, nullptr, nullptr, {}};
  if (strcmp(what, "control") == 0) {
    s.Id = atoi(argv[2]);
  } else if (strcmp(what, "class") == 0) {
    s.Class = argv[2];
  } else if (strcmp(what, "pane") == 0) {
    s.Class = "Frame_WClass";
    EnumChildWindows(main, ByIdOrClass, (LPARAM)&s);
    // From the left: message, value, then x, y, z and zoom.
    std::sort(s.All.begin(), s.All.end(), [](HWND a, HWND b) {
      RECT ra, rb;
      GetWindowRect(a, &ra);
      GetWindowRect(b, &rb);
      return ra.left < rb.left;
    });
    static const int order[6] = {0, 2, 3, 4, 5, 1};   // pane number -> place from the left
    const int n = atoi(argv[2]);
    if (s.All.size() != 6 || n < 0 || n > 5) return 1;
    return PrintRect(s.All[order[n]]);
  } else {
    return 2;
  }
  EnumChildWindows(main, ByIdOrClass, (LPARAM)&s);
  return PrintRect(s.Found);
}
