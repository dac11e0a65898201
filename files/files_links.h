// The file code's answers to the hooks of the layers below: the document's changed state, the
// progress count, the drawing writer and reader for the snapshots, and the undo slot that the
// object buffer may free when memory is short.
#pragma once

// Installs the renderer's links and these. Start-up calls it through the shell; so do the tests
// of this folder and the folders above, before they run.
void FilesLinksInstall();
