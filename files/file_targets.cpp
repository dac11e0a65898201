// The target path of a save, the temporary file beside it, and the open-error message.
#include "files/file_targets.h"
#include "files/document_state.h"
#include "files/file_names.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/seams.h"
#include <cstdio>
#include <cstring>

// Directory + FileName of FileSelection as one path, in the form FileOpenInDir opens.
void TargetPath(char* path, size_t size) {
  const char* name = FileSelection.FileName;
  if (name[0] && name[1] == ':') {
    if (name[2] == '\\') snprintf(path, size, "%s", name);
    else snprintf(path, size, "%c:\\%s", name[0], name + 2);
    return;
  }
  const char* folder = FileSelection.Directory;
  size_t n = strlen(folder);
  bool separated = !n || folder[n - 1] == '\\' || folder[n - 1] == ':';
  snprintf(path, size, "%s%s%s", folder, separated ? "" : "\\", name);
}

namespace {

const char TemporarySuffix[] = "~.tmp";

// The target's own temporary: its name and the suffix, in the same folder. A new name costs a
// look-up of the whole folder on some platforms; this one is known without probing.
HFILE TemporaryBeside(const char* target, char* temporary) {
  if (strlen(target) + sizeof TemporarySuffix > MAX_PATH) return HFILE_ERROR;
  snprintf(temporary, MAX_PATH, "%s%s", target, TemporarySuffix);
  // Not shared, so that a second save of the same target at the same time takes a name of its own.
  HANDLE h = CreateFileA(temporary, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  return h == INVALID_HANDLE_VALUE ? HFILE_ERROR : (HFILE)(LONG_PTR)h;
}

}  // namespace

HFILE TargetCreateNew(const char* target, bool* exists) {
  *exists = false;
  // Made only when no file of that name is there, and open for deleting, so that a partial file
  // can be removed through its handle.
  HANDLE h = CreateFileA(target, GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) return (HFILE)(LONG_PTR)h;
  const DWORD error = GetLastError();
  *exists = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
            GetFileAttributesA(target) != INVALID_FILE_ATTRIBUTES;
  return HFILE_ERROR;
}

int TargetNewFinish(HFILE file, const char* target, bool keep) {
  if (keep) {
    if (_lclose(file) != HFILE_ERROR) return 0;
    DeleteFileA(target);
    return 1;
  }
  FILE_DISPOSITION_INFO gone = {TRUE};
  const bool marked = SetFileInformationByHandle((HANDLE)(LONG_PTR)file, FileDispositionInfo, &gone, sizeof gone) != 0;
  _lclose(file);
  if (!marked) DeleteFileA(target);
  return 0;
}

HFILE TemporaryCreate(const char* target, char* temporary) {
  // A read-only target is not replaced behind the user's back: the platform may let the final
  // rename replace a file that opening it for writing would refuse.
  const DWORD attributes = GetFileAttributesA(target);
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return HFILE_ERROR;
  HFILE file = TemporaryBeside(target, temporary);
  if (file != HFILE_ERROR) return file;
  // That name is taken by something that cannot be replaced: one the platform finds.
  char folder[MAX_PATH], leaf[MAX_PATH];
  PathSplit(target, folder, leaf);
  if (!GetTempFileNameA(folder[0] ? folder : ".", "qvz", 0, temporary)) return HFILE_ERROR;
  file = _lcreat(temporary, 0);
  if (file == HFILE_ERROR) DeleteFileA(temporary);
  return file;
}

int TemporaryFinish(HFILE file, const char* temporary, const char* target, bool keep) {
  // The target is replaced only by a file whose every write and close succeeded.
  if (_lclose(file) == HFILE_ERROR) return 1;
  if (keep && !MoveFileExA(temporary, target, MOVEFILE_REPLACE_EXISTING)) return 2;
  return 0;
}

void OpenErrorShow(const char* path) {
  char text[100 + MAX_PATH];
  char lead[100];
  if (!StringLoad(MsgOpenFailed, lead)) lead[0] = 0;
  snprintf(text, sizeof text, "%s%s", lead, path);
  MsgBoxText(GetFocus(), TitleStringId, text);
}

void WriteErrorShow(const char* path) {
  char text[40 + MAX_PATH];
  snprintf(text, sizeof text, "Error writing to %s.", path);
  BoxRun(GetFocus(), text, nullptr, MB_OK | MB_ICONHAND);
}
