// The path parser that fills FileSelection.
#include "files/selection_from_path.h"
#include "files/document_state.h"
#include "files/file_names.h"
#include <cstdio>
#include <cstring>

// Splits the path into local buffers, supplies a missing directory or extension there and checks
// the lengths; FileSelection is written only after the last refusal.
int FileSelectionSet(const char* path, const char* default_directory) {
  char directory[MAX_PATH], name[MAX_PATH];
  if (!path || strlen(path) >= FileTextLength) return 0;
  PathSplit(path, directory, name);
  if (!name[0]) return 0;
  if (!directory[0] && default_directory) {
    lstrcpynA(directory, default_directory, sizeof directory);
    size_t n = strlen(directory);
    // "D:\Data" gets a backslash, while "D:" stays as it is, since a backslash would turn the
    // drive's current directory into its root.
    if (n && directory[n - 1] != '\\' && directory[n - 1] != ':' && n + 1 < sizeof directory) strcat(directory, "\\");
  }
  if (!strchr(name, '.')) {
    if (strlen(name) + 4 >= FileTextLength) return 0;
    strcat(name, ".qvz");
  }
  if (strlen(directory) + strlen(name) >= FileTextLength) return 0;
  strcpy(FileSelection.Directory, directory);
  strcpy(FileSelection.FileName, name);
  snprintf(FileSelection.FullPath, sizeof FileSelection.FullPath, "%s%s", directory, name);
  strcpy(FileSelection.FileTitle, name);
  char* dot = strrchr(FileSelection.FileTitle, '.');
  FileSelection.Extension[0] = 0;
  // The last dot counts: "a.b.qvz" gives title "a.b" and extension "qvz". A name whose only dot
  // leads it, such as ".qvz", stays whole as the title.
  if (dot && dot != FileSelection.FileTitle) {
    lstrcpynA(FileSelection.Extension, dot + 1, sizeof FileSelection.Extension);
    *dot = 0;
  }
  return 1;
}
