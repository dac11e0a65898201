// Stand-ins for the services declared in pending_file_services.h: each does the least its
// callers rely on (a failure where nothing can be done yet).
#include "shell/pending_file_services.h"

int FFileNew(AppStateRecord*) { return 1; }
int FFileSave(AppStateRecord*) { return 1; }
HGLOBAL OleNativeReceived = nullptr;
void OLEClientNotify(void*, int) {}
