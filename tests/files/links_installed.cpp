// The tests of this folder run with the links of the file code and the renderer installed, as start-up installs them.
#include "files/files_links.h"

static const bool LinksInstalled = (FilesLinksInstall(), true);
