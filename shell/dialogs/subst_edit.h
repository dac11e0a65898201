// The editor of the text variables (SUBSTEDIT): the substitution table as one multi-line field,
// started afresh with Neu, loaded from and saved to substitution files.
#pragma once
#include <windows.h>

enum { SubstField = 4491, SubstNew = 4492, SubstLoad = 4493, SubstSave = 4494 };

INT_PTR CALLBACK SubstEditDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Menu command 903 "&Textersetzung...": 1 OK, 0 Cancel.
int SubstitutionEditDialog(HWND owner);
// The file dialog for a substitution file: save 0 opens, 1 saves; directory and name (each
// MAX_PATH) come in as the start and go out as the choice. 0 when cancelled. The common dialogs
// until something else is put here.
extern int (*SubstFileDialogRun)(HWND owner, int save, char* directory, char* name);
