// Stand-ins for the file dialogs (see pending_file_dialogs.h): cancelled.
#include "files/pending_file_dialogs.h"

int MyOpenLoadFile(const char*) { return 0; }
int MyOpenSaveFile(const char*) { return 0; }
