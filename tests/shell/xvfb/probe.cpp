// A small Win32 helper of the display test: it finds the program's windows from outside and
// reports where they are on the screen, so that xdotool can point at them.
//   probe wait              waits for the main window (answering start-up boxes), prints its handle
//   probe control <id>      screen rectangle of the main window's descendant with that control id
//   probe class <name>      screen rectangle of the first descendant of that window class
//   probe child <class> <id>    screen rectangle of a shown control with that id inside the
//                           first child window of that class (nothing while either is hidden)
//   probe pane <n>          screen rectangle of info-line pane n (0 message, 1-4 x y z zoom, 5 value)
//   probe command <id>      posts the menu command id to the main window
//   probe focus             control id of the window with the keyboard focus in the main window's
//                           thread (a dialog's control, a box's button)
//   probe dialog <caption>  waits (5 s) for a shown dialog with that caption, prints its rectangle
//   probe item <caption> <id>   screen rectangle of a control of that dialog
//   probe text <caption> <id>   the control's text
//   probe count <caption>   how many shown dialogs have that caption
//   probe close <caption>   cancels a shown dialog with that caption, waiting for it up to 8 s
//   probe client <class>    screen rectangle of the client area of a shown top-level window of the class
//   probe boxes             caption and texts of every shown dialog and message box, one a line
//   probe input             the time of the last input that Wine took from the X server into a
//                           queue of one of its windows (a key, a press, a move): an input sent
//                           after a look has reached the program once this differs from it
//   probe files <caption>   the names that the file list of that open or save dialog shows, one a line
//   probe font <face>       the face and character set the font mapper gives for that face name
//   probe owned <class> <id>    screen rectangle of a control of a top-level window of that class
//   probe clipboard <folder>    writes the clipboard's metafile picture (its bits, clip.wmf) and
//                           the drawing format "Qorvanta_2" (clip.qv2) into that folder; prints
//                           "metafile <mapping mode> <x extent> <y extent> <bytes>" and
//                           "Qorvanta_2 <bytes>" (exit code 1 when either is missing)
// Rectangles are printed as "x y width height"; exit code 1 when nothing was found.
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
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

// Boxes of a fresh installation (no directories in the settings yet) are answered with OK; the
// start-up splash (the about box, with its logo frame 113) is left to close by itself.
BOOL CALLBACK AnswerBoxes(HWND w, LPARAM) {
  char cls[16] = "";
  GetClassNameA(w, cls, sizeof cls);
  if (strcmp(cls, "#32770") == 0 && IsWindowVisible(w) && !GetDlgItem(w, 113)) PostMessageA(w, WM_COMMAND, IDOK, 0);
  return TRUE;
}

struct Dialogs {
  const char* Caption;
  std::vector<HWND> Found;
};

BOOL CALLBACK ByCaption(HWND w, LPARAM param) {
  Dialogs* d = (Dialogs*)param;
  char cls[16] = "", text[256] = "";
  GetClassNameA(w, cls, sizeof cls);
  GetWindowTextA(w, text, sizeof text);
  if (strcmp(cls, "#32770") == 0 && IsWindowVisible(w) && strcmp(text, d->Caption) == 0) d->Found.push_back(w);
  return TRUE;
}

HWND DialogWait(const char* caption, int tries) {
  for (int i = 0; i < tries; ++i) {
    Dialogs d = {caption, {}};
    EnumWindows(ByCaption, (LPARAM)&d);
    if (!d.Found.empty()) return d.Found[0];
    Sleep(50);
  }
  return nullptr;
}

BOOL CALLBACK StaticText(HWND w, LPARAM param) {
  char cls[16] = "", text[512] = "";
  GetClassNameA(w, cls, sizeof cls);
  if (_stricmp(cls, "Static") != 0) return TRUE;
  DWORD_PTR got = 0;
  SendMessageTimeoutA(w, WM_GETTEXT, sizeof text, (LPARAM)text, SMTO_ABORTIFHUNG, 3000, &got);
  for (char* c = text; *c; ++c) {
    if (*c == '\r' || *c == '\n') *c = ' ';
  }
  if (*text) *(std::string*)param += std::string(" | ") + text;
  return TRUE;
}

BOOL CALLBACK PrintBox(HWND w, LPARAM) {
  char cls[16] = "", caption[256] = "";
  GetClassNameA(w, cls, sizeof cls);
  if (strcmp(cls, "#32770") != 0 || !IsWindowVisible(w)) return TRUE;
  GetWindowTextA(w, caption, sizeof caption);
  std::string texts;
  EnumChildWindows(w, StaticText, (LPARAM)&texts);
  printf("%s%s\n", caption, texts.c_str());
  return TRUE;
}

bool FileWrite(const std::string& path, const void* data, size_t size) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = fwrite(data, 1, size, f) == size;
  return fclose(f) == 0 && ok;
}

// What another program finds on the clipboard: the picture and the private drawing format.
int ClipboardRead(const char* folder) {
  if (!OpenClipboard(nullptr)) return 1;
  int missing = 0;
  HANDLE picture = GetClipboardData(CF_METAFILEPICT);
  const METAFILEPICT* p = picture ? static_cast<const METAFILEPICT*>(GlobalLock(picture)) : nullptr;
  if (p) {
    const UINT size = GetMetaFileBitsEx(p->hMF, 0, nullptr);
    std::vector<BYTE> bits(size);
    if (size && GetMetaFileBitsEx(p->hMF, size, bits.data()) == size &&
        FileWrite(std::string(folder) + "\\clip.wmf", bits.data(), size))
      printf("metafile %ld %ld %ld %u\n", p->mm, p->xExt, p->yExt, size);
    else
      missing = 1;
    GlobalUnlock(picture);
  } else {
    missing = 1;
  }
  HANDLE drawing = GetClipboardData(RegisterClipboardFormatA("Qorvanta_2"));
  const void* d = drawing ? GlobalLock(drawing) : nullptr;
  if (d) {
    const SIZE_T size = GlobalSize(drawing);
    if (FileWrite(std::string(folder) + "\\clip.qv2", d, size))
      printf("Qorvanta_2 %lu\n", (unsigned long)size);
    else
      missing = 1;
    GlobalUnlock(drawing);
  } else {
    missing = 1;
  }
  CloseClipboard();
  return missing;
}

// The names in the file list of a file dialog of another process: the list view's items are read
// through a block in that process, as the list answers with pointers of its own address space.
int FileListPrint(HWND dialog) {
  HWND view = dialog ? FindWindowExA(dialog, nullptr, "SHELLDLL_DefView", nullptr) : nullptr;
  HWND list = view ? FindWindowExA(view, nullptr, "SysListView32", nullptr) : nullptr;
  if (!list) return 1;
  DWORD pid = 0;
  GetWindowThreadProcessId(list, &pid);
  HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (!process) return 1;
  const SIZE_T text_size = 260;
  char* remote = (char*)VirtualAllocEx(process, nullptr, sizeof(LVITEMA) + text_size, MEM_COMMIT, PAGE_READWRITE);
  int result = remote ? 0 : 1;
  const LRESULT count = remote ? SendMessageA(list, LVM_GETITEMCOUNT, 0, 0) : 0;
  for (LRESULT i = 0; i < count && result == 0; ++i) {
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.iItem = (int)i;
    item.pszText = remote + sizeof(LVITEMA);
    item.cchTextMax = (int)text_size;
    char text[260] = "";
    SIZE_T done = 0;
    if (!WriteProcessMemory(process, remote, &item, sizeof item, &done) ||
        SendMessageA(list, LVM_GETITEMTEXTA, (WPARAM)i, (LPARAM)remote) < 0 ||
        !ReadProcessMemory(process, remote + sizeof(LVITEMA), text, sizeof text, &done)) {
      result = 1;
      break;
    }
    text[sizeof text - 1] = 0;
    printf("%s\n", text);
  }
  if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  CloseHandle(process);
  return result;
}

// The verbs that work on dialogs and top-level windows; -1 when the verb is none of them.
int DialogVerb(int argc, char** argv) {
  const char* what = argv[1];
  if (strcmp(what, "boxes") == 0) {
    EnumWindows(PrintBox, 0);
    return 0;
  }
  if (strcmp(what, "font") == 0 && argc >= 3) {
    HDC dc = GetDC(nullptr);
    LOGFONTA lf = {};
    lf.lfHeight = -20;
    lf.lfCharSet = DEFAULT_CHARSET;
    snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", argv[2]);
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    char face[LF_FACESIZE] = "";
    GetTextFaceA(dc, sizeof face, face);
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    printf("%s %d\n", face, tm.tmCharSet);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    return 0;
  }
  if (argc < 3) return -1;
  if (strcmp(what, "clipboard") == 0) return ClipboardRead(argv[2]);
  if (strcmp(what, "dialog") == 0) return PrintRect(DialogWait(argv[2], 100));
  if (strcmp(what, "files") == 0) return FileListPrint(DialogWait(argv[2], 100));
  if (strcmp(what, "count") == 0) {
    Dialogs d = {argv[2], {}};
    EnumWindows(ByCaption, (LPARAM)&d);
    printf("%u\n", (unsigned)d.Found.size());
    return 0;
  }
  if (strcmp(what, "close") == 0) {
    HWND w = DialogWait(argv[2], 160);
    if (!w) return 1;
    PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
    return 0;
  }
  if (strcmp(what, "client") == 0) {
    HWND w = FindWindowA(argv[2], nullptr);
    if (!w || !IsWindowVisible(w)) return 1;
    RECT r;
    GetClientRect(w, &r);
    POINT p = {0, 0};
    ClientToScreen(w, &p);
    printf("%ld %ld %ld %ld\n", p.x, p.y, r.right, r.bottom);
    return 0;
  }
  if ((strcmp(what, "item") == 0 || strcmp(what, "text") == 0) && argc >= 4) {
    HWND d = DialogWait(argv[2], 100);
    HWND c = d ? GetDlgItem(d, atoi(argv[3])) : nullptr;
    if (d && !c) {   // a control of a child panel, as in the file dialogs
      Search s = {atoi(argv[3]), nullptr, nullptr, {}};
      EnumChildWindows(d, ByIdOrClass, (LPARAM)&s);
      c = s.Found;
    }
    if (!c) return 1;
    if (what[0] == 'i') return PrintRect(c);
    // GetWindowText answers another process's window from its caption, not the edit's text.
    char text[256] = "";
    DWORD_PTR got = 0;
    SendMessageTimeoutA(c, WM_GETTEXT, sizeof text, (LPARAM)text, SMTO_ABORTIFHUNG, 3000, &got);
    printf("%s\n", text);
    return 0;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const char* what = argv[1];
  if (strcmp(what, "wait") == 0) {
    // Up to 90 s: a parallel test run can make a program's start slow.
    for (int i = 0; i < 1800; ++i) {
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
  if (strcmp(what, "input") == 0) {
    LASTINPUTINFO last = {sizeof last, 0};
    if (!GetLastInputInfo(&last)) return 1;
    printf("%lu\n", (unsigned long)last.dwTime);
    return 0;
  }
  int verb = DialogVerb(argc, argv);
  if (verb >= 0) return verb;
  if (strcmp(what, "owned") == 0 && argc >= 4) {
    // A control of a window of its own that the main window owns (the compass).
    HWND top = FindWindowA(argv[2], nullptr);
    if (!top) return 1;
    Search s = {atoi(argv[3]), nullptr, nullptr, {}};
    EnumChildWindows(top, ByIdOrClass, (LPARAM)&s);
    return PrintRect(s.Found);
  }
  HWND main = FindWindowA(MainClass, nullptr);
  if (main && strcmp(what, "focus") == 0) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &info) || !info.hwndFocus) return 1;
    printf("%d\n", GetDlgCtrlID(info.hwndFocus));
    return 0;
  }
  if (!main || argc < 3) return 1;
  if (strcmp(what, "command") == 0) return PostMessageA(main, WM_COMMAND, atoi(argv[2]), 0) ? 0 : 1;
  Search s = {0, nullptr, nullptr, {}};
  if (strcmp(what, "control") == 0) {
    s.Id = atoi(argv[2]);
  } else if (strcmp(what, "class") == 0) {
    s.Class = argv[2];
  } else if (strcmp(what, "child") == 0 && argc >= 4) {
    // A control by id inside the first child window of a class (ids repeat between panels).
    s.Class = argv[2];
    EnumChildWindows(main, ByIdOrClass, (LPARAM)&s);
    HWND control = s.Found ? GetDlgItem(s.Found, atoi(argv[3])) : nullptr;
    return PrintRect(control && IsWindowVisible(control) ? control : nullptr);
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
