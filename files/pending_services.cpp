// Temporary stand-in for a service the drawing reader calls before its owner provides it: the
// reader of drawings older than version 5. It goes when that reader is in.
#include "files/drawing_input.h"

int DrawingReadOlder(DrawingInput&, View*) { return 0; }

// The file dialogs: cancelled.
#include "files/pending_file_dialogs.h"
int MyOpenLoadFile(const char*) { return 0; }
int MyOpenSaveFile(const char*) { return 0; }
