// What the open and save dialogs share: the dialogs' state and platform record, and the hooks
// that start-up fills in.
#include "files/file_dialog_state.h"
#include "core/seams.h"

// Holds the one shared copy of the dialogs' state and passes their requests on to the shell
// through a table of function pointers. Each forwarding function looks its pointer up at the time
// of the call, so a hook filled in later works from the next call on.
FileDialogStateRecord FileDialogState;
OPENFILENAMEA FileDialogRecord;

namespace {

BOOL PlatformRun(OPENFILENAMEA* record, int save) {
  return save ? GetSaveFileNameA(record) : GetOpenFileNameA(record);
}

}  // namespace

// Zeroed at load, so a dialog function called before start-up has filled the table finds null and
// falls back.
FileDialogHooks FileDialogLinks = {};

void FileDialogPlace(HWND window, int slot) {
  if (FileDialogLinks.Place) FileDialogLinks.Place(window, slot);
}
int FileDialogControlHint(HWND dialog, HWND control, int control_id, int32_t hint_id) {
  return FileDialogLinks.ControlHint ? FileDialogLinks.ControlHint(dialog, control, control_id, hint_id) : 0;
}
void FileDialogHint(HWND dialog, int32_t id) {
  if (FileDialogLinks.Hint) FileDialogLinks.Hint(dialog, id);
}
void FileDialogHelpOnContext(int id) {
  if (FileDialogLinks.HelpOnContext) FileDialogLinks.HelpOnContext(id);
}
INT_PTR FileDialogOptionPage(const char* name, HWND owner, LPARAM caption_id) {
  return FileDialogLinks.OptionPage ? FileDialogLinks.OptionPage(name, owner, caption_id) : 0;
}
int FileDialogCompassShown() { return FileDialogLinks.CompassShown ? FileDialogLinks.CompassShown() : 0; }
void FileDialogCompassHold(int held) {
  if (FileDialogLinks.CompassHold) FileDialogLinks.CompassHold(held);
}
// PlatformRun is local to this file; other code reaches it through this pointer, which must stay
// non-null.
BOOL (*FileDialogRun)(OPENFILENAMEA* record, int save) = PlatformRun;
// Null means no canned answer, so test it before calling.
int (*FileDialogAnswer)(int save, const char* kind) = nullptr;
