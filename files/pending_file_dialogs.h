// The open and save dialogs of a file kind ("qvz", "sym", ...): on success (1) they fill
// FileSelection and the FileHeaderBlock; 0 when cancelled. Until the file dialogs are built, a
// stand-in in pending_services.cpp answers "cancelled".
#pragma once

int MyOpenLoadFile(const char* kind);
int MyOpenSaveFile(const char* kind);
