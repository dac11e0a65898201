// What the open and save dialogs share: the dialogs' state and platform record, and the hooks
// that start-up fills in.
#include "files/file_dialog_state.h"
#include "core/seams.h"

FileDialogStateRecord FileDialogState;
OPENFILENAMEA FileDialogRecord;

namespace {

BOOL PlatformRun(OPENFILENAMEA* record, int save) {
  return save ? GetSaveFileNameA(record) : GetOpenFileNameA(record);
}

void NoPlace(HWND, int) {}
int NoControlHint(HWND, HWND, int, int32_t) { return 0; }
void NoHint(HWND, int32_t) {}
void NoHelp(int) {}
INT_PTR NoPage(const char*, HWND, LPARAM) { return 0; }
int NoCompass() { return 0; }
void NoHold(int) {}

}  // namespace

FileDialogHooks FileDialogLinks = {NoPlace, NoControlHint, NoHint, NoHelp, NoPage, NoCompass, NoHold};
BOOL (*FileDialogRun)(OPENFILENAMEA* record, int save) = PlatformRun;
int (*FileDialogAnswer)(int save, const char* kind) = nullptr;
