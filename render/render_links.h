// The renderer's answers to the hooks of the drawing model: drawing an object, the faces of the
// font table, resetting a view and showing the emptied drawing.
#pragma once

// Installs them into ModelDrawLinks. Start-up calls it through the layers above; so do the tests
// of this folder and the folders above, before they run.
void RenderLinksInstall();
