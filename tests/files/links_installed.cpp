// The tests of this folder run with the links of the file code and the renderer installed, as start-up installs them.
#include "files/files_links.h"

static const bool LinksInstalled = (FilesLinksInstall(), true);

// No test shows the platform's file dialogs: unless a test answers them, they are cancelled.
#include "files/file_dialog_state.h"
int CancelFileDialog(int, const char*) { return 0; }
static const bool FileDialogsCancelled = (FileDialogAnswer = CancelFileDialog, true);
