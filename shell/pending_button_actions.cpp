// Stand-ins for the click actions of the palette buttons until the palette actions are built:
// palette clicks do nothing.
#include "shell/own_buttons.h"

void PaletteButtonAction(HWND, int, int, int) {}
