// The two tool palettes at the main window's left edge (chemistry and graphics, one shown at a
// time): their buttons, the column layout of the button groups, the symbol tables that label the
// atom buttons, and the measuring of the button bitmaps the layout is derived from.
#pragma once
#include <windows.h>
#include <cstdint>

// 0 the chemistry palette is shown, 1 the graphics palette.
extern uint16_t PaletteShown;

// Labels of the atom buttons: short entries 1-8 for buttons 301-308 (entry 0, button 300, stays
// empty), long entries 0-31 for buttons 309-340.
enum { ShortSymbolCount = 9, ShortSymbolBytes = 3, LongSymbolCount = 32, LongSymbolBytes = 256 };
extern char PaletteShortSymbols[ShortSymbolCount][ShortSymbolBytes];
extern char PaletteLongSymbols[LongSymbolCount][LongSymbolBytes];
// Puts the built-in labels back (as at start).
void PaletteSymbolsReset();
// Fills the short table from string 670 and the long table from string 671 (comma-separated).
void PaletteSymbolsInit();
// Takes a comma-separated list into entries first..first + count - 1 of a table of entries of
// entry_bytes; a field longer than entry_bytes - 1 is refused (the entry keeps its text). Returns
// the number of fields read.
int SymbolFieldsTake(const char* text, char* table, int entry_bytes, int first, int count);

// Loads bitmap resource name and writes its width + 5 and height + 5 into size. A missing bitmap
// leaves size as it was, reports message 916 once and returns 0.
int BitmapExtent(const char* name, SIZE* size);

// One button's place in its palette's client area.
struct ButtonPlace {
  int Id;
  int X, Y, Width, Height;
};
enum { ChemistryButtonCount = 1 + 13 + 41 + 1 + 6 + 1, GraphicsButtonCount = 1 + 7 + 1 + 33 };
// The places of the chemistry palette's buttons for a client height (every button, the long
// symbols that do not fit at size 0), and of the graphics palette's (all but the never-seen file
// object button 506). Return the number of places written.
int ChemistryPaletteLayout(int height, ButtonPlace places[ChemistryButtonCount]);
int GraphicsPaletteLayout(ButtonPlace places[GraphicsButtonCount]);
// The arrow-style buttons are shown only for the arrow tools 3, 9 and 10.
bool ArrowStylesShown(int tool);
// Shows or hides the arrow-style buttons for the current tool.
void ArrowStylesShow();

// The background of the palettes and of the shortcut bar's rows: rectangles in the menu brush
// with the default pen, which gives each a one-pixel black frame.
void MenuBackgroundDraw(HDC dc, const RECT* rects, int count);

LRESULT CALLBACK ChMenuWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CALLBACK GrMenuWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
