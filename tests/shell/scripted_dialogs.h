// Dialogs run for real on the program's templates through the canned runner (DialogRun), nested
// ones too: the test gives a script per template; the runner opens the dialog modally, runs its
// script once the dialog is up (inside the dialog's own message loop), and ends a dialog the
// script left open at once with DialogLeftOpen. Message boxes are answered by the UI fakes.
#pragma once
#include <windows.h>
#include <functional>
#include <map>
#include <string>
#include "tests/shell/dialog_driver.h"

enum { DialogLeftOpen = -99 };
using DialogSteps = std::function<void(HWND dialog)>;
// Installs UiFake.DialogDriver with these scripts (a template without one runs the script named
// "*" where there is one, else it is left open at once).
void DialogScriptsInstall(const std::map<std::string, DialogSteps>& scripts);

// Typing, reading a field and whether it is enabled are dialog_driver.h's DlgType, DlgText and
// DlgEnabled. Here: a button pressed as the mouse would (an automatic check box or radio button
// changes its state, a disabled button does nothing), a dialog command with a notification, and
// a button's check.
void DlgPress(HWND dialog, int id);
void DlgCommand(HWND dialog, int id, int notify = BN_CLICKED);
bool DlgChecked(HWND dialog, int id);
