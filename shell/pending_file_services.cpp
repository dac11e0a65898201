// Stand-ins for the services declared in pending_file_services.h: each does the least its
// callers rely on (a failure where nothing can be done yet).
#include "shell/pending_file_services.h"

void AlignDlgOpen() {}
