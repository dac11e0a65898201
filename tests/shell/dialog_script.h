// Dialogs run for real on the program's templates through the canned runner: the test gives a
// script per template; the runner opens the dialog modally, runs its script once the dialog is
// up (inside the dialog's own message loop), and ends a dialog the script left open with
// DialogLeftOpen. Message boxes are answered by the UI fakes.
#pragma once
#include <windows.h>
#include <functional>
#include <map>
#include <string>

enum { DialogLeftOpen = -99 };
using DialogScript = std::function<void(HWND dialog)>;
// Installs UiFake.DialogDriver with these scripts (a template without one is left open at once).
void DialogScriptsInstall(const std::map<std::string, DialogScript>& scripts);

// What a user does: types into an edit line, clicks a button (as the mouse would), sends a
// dialog command, reads a field.
void DlgType(HWND dialog, int id, const char* text);
void DlgClick(HWND dialog, int id);
void DlgCommand(HWND dialog, int id, int notify = BN_CLICKED);
std::string DlgText(HWND dialog, int id);
bool DlgChecked(HWND dialog, int id);
bool DlgEnabled(HWND dialog, int id);
