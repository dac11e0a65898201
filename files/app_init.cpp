// Start-up and exit of the file side: clipboard format, command line, print-dialog record.
#include "files/app_init.h"
#include "shell/app_state.h"
#include "shell/messages.h"
#include <cstring>

uint16_t OleRegistrationFailed = 0;
uint16_t OleServerAvailable = 1;
PRINTDLGA PrintDialogRecord = {};

enum { ClipFormatNameId = 1016 };

namespace {

// Copies the next command-line word from *cursor into word (capacity bytes); quotes are removed
// and protect blanks. Returns false at the end of the line.
bool NextWord(const char** cursor, char* word, size_t capacity) {
  const char* p = *cursor;
  while (*p == ' ' || *p == '\t') ++p;
  if (!*p) return false;
  size_t n = 0;
  bool quoted = false;
  for (; *p && (quoted || (*p != ' ' && *p != '\t')); ++p) {
    if (*p == '"') { quoted = !quoted; continue; }
    if (n + 1 < capacity) word[n++] = *p;
  }
  word[n] = 0;
  *cursor = p;
  return true;
}

}  // namespace

int FApplicationInit(AppStateRecord* app, HINSTANCE) {
  char name[StringLimit + 1];
  if (StringLoad(ClipFormatNameId, name)) app->ClipFormat = (uint16_t)RegisterClipboardFormatA(name);
  app->DocumentName[0] = 0;
  app->Embedded = 0;
  const char* cursor = app->CommandLine ? app->CommandLine : "";
  char word[sizeof app->DocumentName];
  while (NextWord(&cursor, word, sizeof word)) {
    if (word[0] == '-' || word[0] == '/') {
      if (lstrcmpiA(word + 1, "Embedding") == 0) app->Embedded = 1;
      continue;
    }
    if (!app->DocumentName[0]) strcpy(app->DocumentName, word);
  }
  return 1;
}

void FApplicationExit(AppStateRecord*) {}

int FFileInit(AppStateRecord* app) {
  if (!app->DocumentName[0]) return 1;
  if (StartDatei(app->DocumentName, 0)) {
    app->DocumentLoaded = 1;
    return 1;
  }
  return app->Embedded ? 0 : 1;
}

int FFileExit(AppStateRecord*) { return 1; }

// The drawing reader comes with the native file format; until then there is nothing to open.
int StartDatei(const char* name, int) {
  if (!name || !*name) return 0;
  return 0;
}

void PrintDialogPrepare(HWND window) {
  PrintDialogRecord = PRINTDLGA{};
  PrintDialogRecord.lStructSize = sizeof PrintDialogRecord;
  PrintDialogRecord.hwndOwner = window;
  PrintDialogRecord.hDevMode = nullptr;
  PrintDialogRecord.hDevNames = nullptr;
  PrintDialogRecord.Flags = PD_NOSELECTION | PD_NOPAGENUMS;
  PrintDialogRecord.nCopies = 1;
}
