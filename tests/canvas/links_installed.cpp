// The tests of this folder run with the links of the file code and the renderer (the canvas has none of its own) installed, as start-up installs them.
#include "files/files_links.h"
#include "core/messages.h"
#include "tests/support/ui_fakes.h"

// The info line's signals are recorded by kind.
static const bool LinksInstalled = (FilesLinksInstall(), InfoLineLinks.Signal = UiFakeSignal, true);
