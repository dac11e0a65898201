// The screen colours as the display really shows them: each wish of ColorParameters matched to
// the display, the colour XOR drawing of a moving object produces over the background, and the
// short shade lists between a colour and the background that depth cueing on the screen uses.
// The shell's resource manager makes the shared 1-pixel pens of the shade lists (ScreenPensCreate);
// the renderer only selects them.
#pragma once
#include <windows.h>
#include <cstdint>

enum { ShadeListMax = 5 };

// Entry 0 is always the full colour; Pens[i] draws Colors[i] (made by ScreenPensCreate).
struct ShadeList {
  COLORREF Colors[ShadeListMax];
  uint16_t Count;
  HPEN Pens[ShadeListMax];
};

struct RealizedColorSet {
  COLORREF BackgroundColor;   // DrawBackground
  COLORREF GraphicsColor;     // DrawGraphik
  COLORREF MovingColor;       // DrawRubberInv
  COLORREF XorColor;          // what an XOR pen of the moving colour shows on the background
  COLORREF SelectedColor;     // DrawActivate
  COLORREF GridColor;         // DrawRaster
  COLORREF RulerColor;        // DrawLineal
  COLORREF MenuColor;         // MenuBackground, taken unmatched
  COLORREF InfoBackColor;     // InfoBackground
  COLORREF InfoTextColor;     // InfoText
  COLORREF DialogColor;       // DlgBackground
  int16_t OwnDialogBackground, OwnControlBackground;
  ShadeList GraphicsShades;   // graphics colour towards the background, DepthCueing[0]
  ShadeList XorShades;        // moving colour's shades as XOR colours, DepthCueing[1]
  ShadeList SelectedShades;   // DepthCueing[2]
  ShadeList GridShades;       // DepthCueing[3]
  HPEN MovingPens[2];         // solid 1-pixel pens of the moving colour; [0] draws moving objects
};
extern RealizedColorSet RealizedColors;

// What the colour code asks of the display. The program uses the real display; tests install
// answers of their own, since the pixel probe needs a real screen.
struct ScreenProbeCalls {
  // The display's nearest colour (GetNearestColor).
  COLORREF (*NearestColor)(HDC hdc, COLORREF color);
  // The device's number-of-colours capability (NUMCOLORS; -1 on many true-colour devices).
  int (*ColorCount)(HDC hdc);
  // Draws over one screen pixel in the background colour, then with an XOR pen of the pen
  // colour, reads the pixel and puts the old colour back; CLR_INVALID when it cannot read it.
  COLORREF (*XorPixel)(COLORREF background, COLORREF pen);
};
extern ScreenProbeCalls ScreenProbe;
// Puts the real display calls back.
void ScreenProbeReset();

// Recomputes RealizedColors and the four shade lists against the display behind hdc, then
// recomputes the canvas's View. The pens are left to ScreenPensCreate.
void ScreenColorsRealize(HDC hdc);
// One shade list: list[0] = color, then up to four steps of a fifth of percent % of the way to
// the background, each kept when the display shows it apart from the last and the background;
// with xor each entry becomes its XOR colour over the background.
void ColorShadesBuild(HDC hdc, COLORREF color, COLORREF background, COLORREF* list, uint16_t* count, int xor_flag,
                      float percent);
// The colour of a background pixel after XOR drawing with a pen of pen colour.
COLORREF ColorXorGet(HDC hdc, COLORREF background, COLORREF pen);

// Makes one solid 1-pixel pen per shade and the two moving pens, deleting any made before.
void ScreenPensCreate();
// Deletes the pens (at exit); the handles become null.
void ScreenPensDelete();
