// The tests of this folder run with the renderer's links installed, as start-up installs them.
#include "render/render_links.h"
#include "core/messages.h"
#include "tests/support/ui_fakes.h"

// The info line's signals are recorded by kind.
static const bool LinksInstalled = (RenderLinksInstall(), InfoLineLinks.Signal = UiFakeSignal, true);
