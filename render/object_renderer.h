// DrawObject, the one renderer of a drawing object on any device context: the canvas's drawing,
// erasing and XOR feedback, the idle redraw, print, preview, metafile and clipboard output all
// call it with a DrawMode. It chooses colour, pen, brush and raster operation, then hands the
// record to the drawing procedure of its type. Also here: the ColorPalette that objects index,
// depth cueing (DepthCueIndex) and MakePen.
#pragma once
#include <windows.h>
#include <cstdint>

struct View;

// DrawObject's fourth argument. Below 12 and with the print preview off, objects take the screen
// path (shared 1-pixel shade pens); otherwise the full-render path.
enum DrawMode {
  DrawErase = 1,
  DrawNormal = 2,
  DrawNormalTransform = 5,   // normal while the selection is transformed: selected objects move
  DrawMoving = 6,
  DrawXor = 7,               // canvas feedback: rubber bands, point moves (with handles)
  DrawXorTransform = 8,      // transform feedback, no handles
  DrawEraseOutput = 10,
  DrawPrint = 12,            // print and print preview
  DrawHighlight = 13,        // 13, 17, 19: highlight pass
  DrawShadow = 14,           // 14, 18: shadow pass
  DrawGrey = 15,             // objects outside the page in the preview
  DrawMetafile = 16,         // metafile and clipboard picture
};

// The drawing colours: slots 0..174 in 25 rows of 7 (row 0 grey, rows 1..24 hues at 15-degree
// steps, each from dark to light), slot 175 white for "invisible" in the colour chooser. Settings
// files replace all 176 slots.
enum { ColorPaletteSize = 176 };
extern COLORREF ColorPalette[ColorPaletteSize];
extern const COLORREF ColorPaletteDefault[ColorPaletteSize];
// The palette colour of an index; an index past the palette reads the last slot.
COLORREF PaletteColor(int index);

// What DrawObject decided for one record in one mode.
struct ObjectDrawSetup {
  int Draw;                  // 0: the record draws nothing
  int ColorChosen;           // 0 for the mode and path combinations no caller uses
  COLORREF Color;
  int Rop;                   // R2_COPYPEN, R2_XORPEN, or 0 = left alone
  int SetsTextColor;
  HPEN SharedPen;            // a shade pen of RealizedColors to select, or null
  int OwnPenStyle;           // -1 = no own pen, else PS_SOLID or PS_INSIDEFRAME
  int OwnPenWidth;           // pixels of the own pen
  int PenWidth;              // w: pixels the line procedures draw
  int PenKind;               // PenKindPen, PenKindThin, PenKindQuad (with a solid brush)
  int FillOnly;              // an invisible frame, circle or curve printed for its fill only
  int PlainLines;            // dashes off (quick display, XOR modes)
  int BondRecompute;         // bonds recompute their end points
};
ObjectDrawSetup ObjectDrawSetupFor(int index, const View* view, int mode, int selected);

// What a type procedure gets: the choices of DrawObject for this record. OwnPen and OwnBrush
// belong to the call; a procedure that needs a fill brush and finds none makes it there, and
// DrawObject deletes both at the end.
struct ObjectDrawContext {
  HDC Dc;
  int Index;
  const View* Map;
  int Mode;
  COLORREF Color;
  int PenKind;
  int PlainLines;
  int FillOnly;
  int BondRecompute;
  int Selected;
  int HeadOnly;              // the temporary arrow of a circle or Bezier arrow: head, no shaft
  float MarkerHalf;          // mm: handle squares reach 0.6 pixel to either side of their point
  HPEN OwnPen;
  HBRUSH OwnBrush;
};

// Draws record index of the ObjectBuffer. Index 0, deleted records and empty slots draw nothing.
// Callers hold the buffers locked; for circle and Bezier arrows the slot count + 2 must be free.
void DrawObject(HDC hdc, int index, const View* view, int mode);
// The head of a circle or Bezier arrow: the curve's procedure has built an arrow record in the
// scratch slot count + 2; this releases the curve's own pen and brush and draws the slot as a
// head-only arrow, with the curve's selected flag, in the curve's mode.
void ObjectArrowHeadDraw(ObjectDrawContext& curve);
// Makes a solid brush of the drawing colour for filled shapes when the call has none yet.
void ObjectFillBrushEnsure(ObjectDrawContext& c);

// Shade index of a record (0 = the full colour); list 2 graphics shades, 3 selected shades,
// 5, 7 and 8 the XOR shades.
int DepthCueIndex(int index, int list);
// CreatePen with a width of 0 taken as 1; the caller owns the pen.
HPEN MakePen(int style, int width, COLORREF color);

