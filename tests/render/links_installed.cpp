// The tests of this folder run with the renderer's links installed, as start-up installs them.
#include "render/render_links.h"

static const bool LinksInstalled = (RenderLinksInstall(), true);
