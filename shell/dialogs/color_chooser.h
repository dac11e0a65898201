// The colour chooser: a popup grid of the 175 drawing colours (7 columns by 25 rows, the grey row
// twice as high) and a cell for "invisible", from which the graphic parameter dialog and the print
// options dialog pick colours; and the colour samples those dialogs show.
#pragma once
#include <windows.h>
#include <cstdint>
#include "model/object_record.h"

// The kinds: the opener's sample control, which also chooses what a pick changes.
enum : uint16_t { ChooserLineColor = 1303, ChooserFillColor = 1316, ChooserBackground = 1112 };
// Colour values besides the palette indices 0..174.
// ColorInvisible (177) is the drawing model's.
enum : uint8_t { ColorNoCell = 254, ColorInvisibleCell = 175 };
// Operations of ColorGridPaint.
enum { GridPaintMarked = 1, GridPaintUnmarked = 2, GridHitTest = 3 };
// Window data of a chooser: the opener dialog, then the kind.
enum { ChooserOpenerWord = 0, ChooserKindWord = 4 };

// The print options dialog points this at the two background colours of its working copy while
// it is open (null otherwise); kind 1112 picks into them.
extern int16_t* PrintBackgroundColorsWork;
// The cell of the last hit test, shared by every chooser.
extern uint8_t ChooserLastHit;

// The rectangle of the cell of colour (177 the invisible cell) for a client area of width by height
// pixels, right and bottom edges included; false when the kind has no such cell.
bool ColorCellRect(int width, int height, uint16_t kind, uint8_t color, RECT* cell);
// The colour under the point (177 the invisible cell), or 254 when no cell is hit.
uint8_t ColorHitAt(int width, int height, uint16_t kind, int x, int y);

// Operation 1 with 254 paints the whole grid (returns 254), 1 with a colour marks its cell, 2 with a
// colour paints it unmarked (both return 0), 3 hit-tests position (x low word, y high word).
uint8_t ColorGridPaint(HDC dc, HWND chooser, LPARAM position, uint16_t kind, int operation, uint8_t color);
LRESULT CALLBACK ColorChooserWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Registers "QorvantaFarbWClass" unless it is registered already; true when it can be used.
bool ColorChooserClassEnsure();

// What the print options dialog hands the page preview (control 1112).
struct PagePreviewInput {
  float PageWidth, PageHeight;      // page units
  float Outside[4];                 // fractions of the paper outside the printable area: left, top, right, bottom
  float XShift, YShift, Faktor;     // of the dialog's working print set
  int16_t SelectedOnly, Backgroundtyp;   // 0 none, 1 page, 2 drawing
  int16_t BackgroundColors[2];
  int NoObjects;                    // the drawing has no live objects
  int AnySelected;
  int Dragging;                     // the user drags the drawing on the preview
  float Extents[4];                 // x min, y min, x max, y max of the drawing, mm
};
// The printable rectangle and the drawing's rectangle of the page preview in client rectangle
// client; false when no drawing is shown (then the drawing's rectangle is the printable one).
bool PagePreviewRects(const RECT& client, const PagePreviewInput& in, RECT* printable, RECT* drawing);
// The page preview in client rectangle client: paper, printable area, background and the place of
// the drawing, which mode 0 erases and mode 1 draws. fits becomes 1 when the drawing lies within
// the printable area, 0 when not; it is left alone when there is nothing to print.
void PagePreviewPaint(HDC dc, const RECT& client, const PagePreviewInput& in, int mode, uint16_t* fits);

// Paints the opener's sample control id (1303 line colour, 1316 fill colour from the graphic
// parameter dialog's working copy, 1112 the print options' page preview); mode is for the page
// preview's drawing rectangle (0 erase, 1 draw).
void DlgSamplePaint(HWND dialog, int id, int mode);
