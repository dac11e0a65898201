// The shell's answers to the hooks of the layers below: the full canvas redraw, the info line's
// panes and signals, the shortcut buttons' clicks, the display unit of the range messages and the
// untitled document's caption.
#pragma once

// Installs the links of every layer below and these. Start-up calls it first; so do the tests of
// this folder before they run.
void ShellLinksInstall();
