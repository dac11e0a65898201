// The comment search and count of the open dialog over folders of 100 and 1,000 drawings: the
// time per file should stay the same as the folder grows.
#include "bench/bench.h"
#include <commdlg.h>
#include <cstdio>
#include <string>
#include "files/document_state.h"
#include "files/file_dialog_state.h"
#include "files/open_dialog.h"
#include "files/folder_iteration.h"

namespace {

// Times the comment search without a real open dialog. A bare window answers the two dialog path
// messages with Folder, and a second window holds the edit with the search word and a multi-line
// edit. Each round sets Folder before the search functions run, fills that folder with drawings,
// times the count and the walk, checks both results, and removes the folder again.
std::string Folder;

LRESULT CALLBACK FolderDialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == CDM_GETFOLDERPATH || message == CDM_GETFILEPATH) {
    lstrcpynA((char*)lparam, Folder.c_str(), (int)wparam);
    // The length returned counts the terminator, and it is the full length even when lstrcpynA cut
    // the copy to wparam characters.
    return (LRESULT)Folder.size() + 1;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

void Write(const std::string& path, const std::string& comment) {
  // The zero byte is added as a character of its own, since a literal with it inside would end
  // there when made into a string.
  std::string bytes = std::string("#!6x") + '\0' + "/c/";
  // The length counts the terminator and is stored low byte first: "Toluol ohne" has 11
  // characters, so n is 12 and the bytes are 12 and 0.
  const uint16_t n = (uint16_t)(comment.size() + 1);
  bytes += (char)(n & 0xFF);
  bytes += (char)(n >> 8);
  bytes += comment;
  bytes += '\0';
  bytes += "/e/";
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD done = 0;
  WriteFile(h, bytes.data(), (DWORD)bytes.size(), &done, nullptr);
  CloseHandle(h);
}

}  // namespace

QV_BENCH(comment_search) {
  if (!CommentBuffer.Handle) CommentBufferCreate();
  WNDCLASSA c = {};
  c.lpfnWndProc = FolderDialogProc;
  c.lpszClassName = "QvBenchFolderDialog";
  RegisterClassA(&c);
  HWND dialog = CreateWindowA(c.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HWND panel = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HWND search = CreateWindowA("EDIT", "ring", WS_CHILD, 0, 0, 10, 10, panel, (HMENU)5002, nullptr, nullptr);
  CreateWindowA("EDIT", "", WS_CHILD | ES_MULTILINE, 0, 0, 10, 10, panel, (HMENU)5014, nullptr, nullptr);
  (void)search;
  FileDialogState.CommentMode = 2;
  lstrcpyA(FileDialogState.DefaultExtension, "qvz");
  lstrcpyA(CurrentFileKind, "qvz");
  const std::string scratch = BenchScratchDir();
  for (int files : {100, 1000}) {
    char name[MAX_PATH];
    snprintf(name, sizeof name, "%s\\comments_%d", scratch.c_str(), files);
    Folder = name;
    CreateDirectoryA(name, nullptr);
    for (int i = 0; i < files; ++i) {
      char file[MAX_PATH];
      snprintf(file, sizeof file, "%s\\d%04d.qvz", name, i);
      // Files 0, 10, 20 and so on hold the word, 10 of 100. The edit says "ring" and the comment
      // "Ring", so the checks pass only if case is ignored.
      Write(file, i % 10 == 0 ? "Benzol mit Ring" : "Toluol ohne");
    }
    int found = 0;
    double count = BenchMedian(5, [&] { found = CommentSearchCount(dialog, panel); });
    BenchReport("comment count", files, files, count);
    int hits = 0;
    double walk = BenchMedian(5, [&] {
      // Ends the walk of the run before, so that each run counts from the start of the folder.
      FolderSearchEnd();
      hits = 0;
      while (CommentSearchNext(dialog, panel)) ++hits;
    });
    BenchReport("comment search", files, files, walk);
    BenchCheck(found == files / 10, "comment count: not the drawings whose comment holds the word");
    BenchCheck(hits == files / 10, "comment search: not the drawings whose comment holds the word");
    // The files go first, because RemoveDirectoryA removes only an empty folder.
    for (int i = 0; i < files; ++i) {
      char file[MAX_PATH];
      snprintf(file, sizeof file, "%s\\d%04d.qvz", name, i);
      DeleteFileA(file);
    }
    RemoveDirectoryA(name);
  }
  DestroyWindow(panel);
  DestroyWindow(dialog);
}
