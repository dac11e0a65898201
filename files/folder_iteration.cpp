// The folder of a running open dialog, asked through the common-dialog messages.
#include "files/folder_iteration.h"
#include "files/document_state.h"
#include "files/file_names.h"
#include "files/paths.h"
#include <commdlg.h>
#include <commctrl.h>
#include <cstdio>
#include <cstring>

// Opens and counts files in the folder that a running file dialog shows, asking the dialog for its
// folder and selection by message. DialogFileNext hands out one matching file per call and keeps
// its place in FolderSearch: State 0 means no search, 1 a running one, and -1 makes the next call
// start afresh. There is one such record, so two walks cannot run side by side. The other two
// openers also leave the chosen name in DialogFileName and the path in FileSelection.
FolderSearchRecord FolderSearch = {0, INVALID_HANDLE_VALUE, {}};
char DialogFileName[256];

namespace {

// The longest path in characters, without its null: MAX_PATH - 1.
enum { PathMax = 259 };

// The extension of name after its last ".", or empty.
void ExtensionOf(const char* name, char* extension_out) {
  // "a.b.MOL" gives "MOL", its case kept; extension_out must hold 256 bytes.
  const char* dot = StrFindLastNoCase(name, ".");
  lstrcpynA(extension_out, dot ? dot + 1 : "", 256);
}

// The folder of the dialog with exactly one separator at its end; 0 when the dialog has none.
int FolderWithSlash(HWND dialog, char* folder) {
  folder[0] = 0;
  LRESULT n = SendMessageA(dialog, CDM_GETFOLDERPATH, PathMax + 1, (LPARAM)folder);
  folder[PathMax] = 0;
  if (n <= 0 || !folder[0]) return 0;
  size_t len = strlen(folder);
  if (folder[len - 1] != '\\') {
    // A folder of 258 characters still gets its separator; one of 259 is refused.
    if (len + 1 > PathMax) return 0;
    folder[len] = '\\';
    folder[len + 1] = 0;
  }
  return 1;
}

// folder + name into path, refused when past 259 characters.
int Join(char* path, const char* folder, const char* name) {
  if (strlen(folder) + strlen(name) > PathMax) return 0;
  strcpy(path, folder);
  strcat(path, name);
  return 1;
}

}  // namespace

HFILE FileReadOpen(const char* path) {
  OFSTRUCT record = {};
  HFILE file = OpenFile(path, &record, OF_READ);
  // OpenFile cannot hold a path this long, so only then is _lopen tried; a shorter path that
  // failed stays failed.
  if (file == HFILE_ERROR && strlen(path) >= OFS_MAXPATHNAME) file = _lopen(path, OF_READ);
  return file;
}

void FolderSearchEnd() {
  if (FolderSearch.State != 0 && FolderSearch.Find != INVALID_HANDLE_VALUE) FindClose(FolderSearch.Find);
  // Resetting both fields lets this be called again without closing the handle twice.
  FolderSearch.Find = INVALID_HANDLE_VALUE;
  FolderSearch.State = 0;
}

int DialogFilesCount(HWND dialog, const char* extension) {
  char path[256] = "";
  if (SendMessageA(dialog, CDM_GETFILEPATH, 255, (LPARAM)path) <= 0 || !path[0]) return 0;
  path[255] = 0;
  char drive[_MAX_DRIVE], directory[_MAX_DIR], name[_MAX_FNAME], ext[_MAX_EXT];
  _splitpath(path, drive, directory, name, ext);
  char pattern[2 * MAX_PATH];
  // A path without an extension is taken as the folder itself: with "mol", "C:\data" gives
  // "C:\data\*.mol". With an extension its last part is dropped, so "C:\data\x.hin" gives the same
  // pattern.
  if (!ext[0]) {
    size_t len = strlen(path);
    snprintf(pattern, sizeof pattern, "%s%s*.%s", path, len && path[len - 1] == '\\' ? "" : "\\", extension);
  } else {
    snprintf(pattern, sizeof pattern, "%s%s*.%s", drive, directory, extension);
  }
  if (strlen(pattern) > PathMax) return 0;
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(pattern, &data);
  if (find == INVALID_HANDLE_VALUE) return 0;
  int count = 0;
  // FindFirstFileA has already delivered the first match, so it is counted before the next is
  // sought.
  do ++count; while (FindNextFileA(find, &data));
  FindClose(find);
  return count;
}

HFILE DialogFileNext(HWND dialog, const char* extension) {
  if (FolderSearch.State == -1) FolderSearchEnd();
  char folder[PathMax + 2];
  if (!FolderWithSlash(dialog, folder)) {
    FolderSearchEnd();
    return HFILE_ERROR;
  }
  char pattern[MAX_PATH * 2];
  snprintf(pattern, sizeof pattern, "%s*.%s", folder, extension);
  if (FolderSearch.State == 0) {
    if (strlen(pattern) > PathMax) return HFILE_ERROR;
    FolderSearch.Find = FindFirstFileA(pattern, &FolderSearch.Data);
    if (FolderSearch.Find == INVALID_HANDLE_VALUE) return HFILE_ERROR;
    FolderSearch.State = 1;
  } else if (!FindNextFileA(FolderSearch.Find, &FolderSearch.Data)) {
    FolderSearchEnd();
    return HFILE_ERROR;
  }
  char path[PathMax + 1];
  // From here on a failure leaves State at 1: the caller can tell an entry that was not opened
  // from the end of the list, where State is 0, and may call again for the next one.
  if (FolderSearch.Data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return HFILE_ERROR;
  if (!Join(path, folder, FolderSearch.Data.cFileName)) return HFILE_ERROR;
  return FileReadOpen(path);
}

HFILE DialogSelectionOpen(HWND dialog, char* extension_out) {
  char path[PathMax + 2] = "";
  extension_out[0] = 0;
  LRESULT n = SendMessageA(dialog, CDM_GETFILEPATH, sizeof path, (LPARAM)path);
  // A longer answer than the buffer is refused rather than taken cut short.
  if (n <= 0 || n > PathMax + 1 || !path[0]) return HFILE_ERROR;
  path[PathMax + 1] = 0;
  if (strlen(path) > PathMax) return HFILE_ERROR;
  char name[257] = "";
  n = SendMessageA(dialog, CDM_GETSPEC, 256, (LPARAM)name);
  if (n <= 0 || !name[0]) return HFILE_ERROR;
  name[256] = 0;
  lstrcpynA(DialogFileName, name, sizeof DialogFileName);
  ExtensionOf(name, extension_out);
  // Set before the file is opened, so the name and path stand even when opening fails.
  lstrcpynA(FileSelection.FullPath, path, sizeof FileSelection.FullPath);
  return FileReadOpen(path);
}

HFILE DialogListItemOpen(HWND dialog, HWND list, int entry, char* extension_out) {
  extension_out[0] = 0;
  char folder[PathMax + 2];
  if (!FolderWithSlash(dialog, folder)) return HFILE_ERROR;
  char name[257] = "";
  LVITEMA item = {};
  item.iSubItem = 0;
  item.pszText = name;
  item.cchTextMax = 256;
  SendMessageA(list, LVM_GETITEMTEXTA, entry, (LPARAM)&item);
  name[256] = 0;
  char path[PathMax + 1];
  // A refusal here leaves DialogFileName and FullPath as they were, with extension_out empty.
  if (!name[0] || !Join(path, folder, name)) return HFILE_ERROR;
  lstrcpynA(DialogFileName, name, sizeof DialogFileName);
  ExtensionOf(name, extension_out);
  lstrcpynA(FileSelection.FullPath, path, sizeof FileSelection.FullPath);
  return FileReadOpen(path);
}
