// Start-up and exit of the file side: clipboard format, command line, OLE server, print-dialog record.
#include "files/app_init.h"
#include "core/app_state.h"
#include "core/messages.h"
#include "core/string_ids.h"
#include "files/named_open.h"
#include "files/ole/ole_records.h"
#include "files/ole/ole_startup.h"
#include <cstring>
#include <vector>

PRINTDLGA PrintDialogRecord = {};

int FApplicationInit(AppStateRecord* app, HINSTANCE) {
  char name[StringLimit + 1];
  if (StringLoad(ClipFormatNameStringId, name)) app->ClipFormat = (uint16_t)RegisterClipboardFormatA(name);
  else name[0] = 0;
  app->DocumentName[0] = 0;
  app->Embedded = 0;
  // The words are cut in a copy: the platform's command line stays as it was.
  const char* command_line = app->CommandLine ? app->CommandLine : "";
  std::vector<char> line(command_line, command_line + strlen(command_line) + 1);
  char** words = HListParse(line.data());
  if (words)
    for (char** w = words; *w; ++w)
      if (**w != '-' && **w != '/') {
        lstrcpynA(app->DocumentName, *w, sizeof app->DocumentName);
        break;
      }
  if (FOLEInstanceInit(&OleContext, app->Instance, name, words, app->ShowCommand)) {
    if (OleContext.Server) app->ShowCommand = OleContext.Server->ShowCommand;
  } else {
    OleStartFailed = 1;
  }
  if (words) LocalFree(words);
  return 1;
}

int FApplicationExit(AppStateRecord*) { return FOLEExit(&OleContext); }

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

void PrintDialogPrepare(HWND window) {
  PrintDialogRecord = PRINTDLGA{};
  PrintDialogRecord.lStructSize = sizeof PrintDialogRecord;
  PrintDialogRecord.hwndOwner = window;
  PrintDialogRecord.hDevMode = nullptr;
  PrintDialogRecord.hDevNames = nullptr;
  PrintDialogRecord.Flags = PD_NOSELECTION | PD_NOPAGENUMS;
  PrintDialogRecord.nCopies = 1;
}
