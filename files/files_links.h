// The file code's answers to the hooks of the layers below: the document's changed state, the
// progress count, the drawing writer and reader for the snapshots, and the undo slot that the
// object buffer may free when memory is short.
#pragma once

// Installs the renderer's links and these. Start-up calls it through the shell; so do the tests
// of this folder and the folders above, before they run.
void FilesLinksInstall();

// The document made untitled, as an emptied drawing is (DrawingClear's mode 2 reaches it through
// the model's document hook): the name, the title, the held file and the read-only state cleared,
// the caption shown untitled (through the shell's caption hook), the comment emptied everywhere
// the drawing's comment is kept, the canvas's current atom depth 0.
void DocumentUntitled();
