// Runs the program's real dialogs modally on their real templates and drives them from the test:
// once the dialog has initialised, the script gets its window inside the modal loop, types,
// moves the focus and clicks; a dialog the script leaves open ends with -1.
#pragma once
#include <windows.h>
#include <functional>
#include <string>

// Installs itself as UiFake.DialogDriver for the next dialogs run; the script runs for each.
void DialogScriptSet(std::function<void(HWND dialog)> script);

// Script steps.
void DlgType(HWND dialog, int id, const char* text);          // sets the text (EN_CHANGE follows)
void DlgFocus(HWND dialog, int id);                           // moves the focus (EN_KILLFOCUS of the last)
void DlgClick(HWND dialog, int id);                           // the button's BN_CLICKED
void DlgRadio(HWND dialog, int id);                           // checks and clicks a radio button
std::string DlgText(HWND dialog, int id);
bool DlgEnabled(HWND dialog, int id);
// The dialog box the test's thread shows, whatever its caption (the platform's own dialogs too),
// or null.
HWND ThreadDialogShown();
