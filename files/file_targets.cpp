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

// A new empty file in the target's folder; HFILE_ERROR when none can be made there.
HFILE TemporaryCreate(const char* target, char* temporary) {
  char folder[MAX_PATH], leaf[MAX_PATH];
  PathSplit(target, folder, leaf);
  if (!GetTempFileNameA(folder[0] ? folder : ".", "qvz", 0, temporary)) return HFILE_ERROR;
  HFILE file = _lcreat(temporary, 0);
  if (file == HFILE_ERROR) DeleteFileA(temporary);
  return file;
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
