// The tests of this folder run with the links of the file code, the renderer and the canvas's own
// services for the drawing model installed, as start-up installs them.
#include "canvas/canvas_links.h"
#include "files/files_links.h"

static const bool LinksInstalled = (FilesLinksInstall(), CanvasLinksInstall(), true);
