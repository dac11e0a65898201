// The canvas's services behind the drawing model's hooks: the redraw of the actively marked
// objects (the bond alignment's animation) and the extents of the selected, marked objects (the
// molecule alignment's frames). Start-up installs them through the shell's links.
#pragma once

void CanvasLinksInstall();
