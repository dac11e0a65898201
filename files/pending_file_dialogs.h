// Stand-ins for the open and save dialogs by file kind until their own code lands: the plain
// platform dialog of the kind, without the options page and the comment preview. The names are
// the ones the dialogs will have.
#pragma once
#include <cstdint>

// The open (load) and save dialogs for a file kind ("qvz", "lib", "kat", "tpl", "ini", "sym",
// "iex", "IEX"). On OK they fill FileSelection and return 1; 0 when cancelled. A pending recent
// file entry is taken by the open dialog without showing itself.
int MyOpenLoadFile(const char* kind);
int MyOpenSaveFile(const char* kind);

// Tests: when set, asked in place of the platform dialog (save 0 open, 1 save); it fills
// FileSelection and returns 1 for OK.
extern int (*FileDialogAnswer)(int save, const char* kind);
