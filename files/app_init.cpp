// Start-up and exit of the file side: clipboard format, command line, print-dialog record.
#include "files/app_init.h"
#include "core/app_state.h"
#include "core/messages.h"
#include "files/document_commands.h"
#include <cstring>

uint16_t OleRegistrationFailed = 0;
uint16_t OleServerAvailable = 1;
PRINTDLGA PrintDialogRecord = {};

enum { ClipFormatNameId = 1016 };

namespace {

bool IsSeparator(char c) { return c == '\t' || c == '\r' || c == '\n'; }

// Copies the next command-line word from *cursor into word (capacity bytes). TAB, CR and LF end
// every word; a blank ends only an option word (one that begins with "-" or "/"), so a file name
// runs to the end of the line, blanks included, as the shell passes names of associated files.
// A name in double quotes ends at its closing quote, without the quotes. Returns false at the end
// of the line.
bool NextWord(const char** cursor, char* word, size_t capacity) {
  const char* p = *cursor;
  while (*p == ' ' || IsSeparator(*p)) ++p;
  if (!*p) return false;
  const bool option = *p == '-' || *p == '/';
  const bool quoted = *p == '"';
  if (quoted) ++p;
  size_t n = 0;
  for (; *p && !IsSeparator(*p) && !(option && *p == ' ') && !(quoted && *p == '"'); ++p)
    if (n + 1 < capacity) word[n++] = *p;
  if (quoted && *p == '"') ++p;
  // Blanks before the end of the line are no part of a name.
  while (!quoted && n && word[n - 1] == ' ') --n;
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
  if (app->Embedded) return 0;
  // The name is forgotten, so start-up does not try (and report) the same file a second time.
  app->DocumentLoaded = 0;
  app->DocumentName[0] = 0;
  return 1;
}

int FFileExit(AppStateRecord*) { return 1; }

void PrintDialogPrepare(HWND window) {
  PrintDialogRecord = PRINTDLGA{};
  PrintDialogRecord.lStructSize = sizeof PrintDialogRecord;
  PrintDialogRecord.hwndOwner = window;
  PrintDialogRecord.hDevMode = nullptr;
  PrintDialogRecord.hDevNames = nullptr;
  PrintDialogRecord.Flags = PD_NOSELECTION | PD_NOPAGENUMS;
  PrintDialogRecord.nCopies = 1;
}
