// The tests of this folder run with the links of every layer installed, as start-up installs them.
#include "shell/shell_links.h"

static const bool LinksInstalled = (ShellLinksInstall(), true);
