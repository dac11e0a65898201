// The print preview and print buttons of the shortcut bar: the preview switched on and off (right
// button: the print dialog, then the preview), printing at once (right button: the print dialog).
#pragma once

// Button actions, index the button's.
void PreviewClick(int index);
void PreviewOptionsClick(int index);
void PrintClick(int index);
void PrintOptionsClick(int index);
