// Text and atom labels: the label markup (^ superscript, _ subscript, @ second font, & centring,
// # stacking, a doubled mark for the mark itself), MeasureLabel (the label's box in its own
// frame), DrawLabel (output on any device context, character by character along the object's
// direction) and SubstituteText (text variables between dollar signs). The markup, measuring and
// drawing are in labels.cpp, the text variables in label_substitution.cpp.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>

struct View;

// Labels that the program builds stay below this many bytes, NUL included; substitution never
// grows a label beyond it.
enum { LabelMaxBytes = 256 };

// The text substitution table: the substitution file's text in the ANSI character set, keys
// between dollar signs, each followed by its replacement in double quotes. Length 0 = no table.
struct SubstitutionTableState {
  HGLOBAL Handle;
  uint16_t Length;
};
extern SubstitutionTableState SubstitutionTable;

// The horizontal shift (pixels) of the reference point that the centring marks of the last
// measured label produced.
extern float CentreOffset;

// 1 while every output character is traced (the diagnostic switch of test command 922).
extern uint16_t LabelTraceOn;

// Where the traced characters go: the canvas's diagnostic lines. Nothing until the shell sets it.
extern void (*LabelTraceText)(const char* text);

// Fills box {x0, y0, x1, y1} with the label's box in the frame of record index (one unit along x
// is the character width, along y the character height; the reference point at the origin).
// Zeros for index 0, an empty label or a font failure. clearance widens or narrows the box by the
// record's ClearancePercent (50 = unchanged) and always keeps the reference point inside
// horizontally; char_heights stretches it over the cap top and baseline of every character.
// The buffers must be locked. Always returns 1.
int MeasureLabel(HDC dc, const View* view, int index, float box[4], int clearance, int char_heights);

// Draws the label of record index in the caller's text colour; color fills the solid brush of
// the call. In quick display and in the XOR modes only the label box is drawn.
void DrawLabel(HDC hdc, const View* view, int index, COLORREF color, int mode);

// Replaces the text variables of text in place ("$$" becomes "$") and returns the number of
// replacements. capacity is the size of the buffer that holds text: a replacement that would not
// fit ends the substitution. 0 when the table is empty or cannot be locked.
int SubstituteText(char* text, size_t capacity = LabelMaxBytes);
