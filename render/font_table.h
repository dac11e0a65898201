// The drawing's FontTable of faces that labels and the font parameters name by index, the
// 16-slot FontCache of created label fonts with SelectLabelFont, and the two character helpers
// the label code uses with the current font: GetCharABC and AdvanceTextPos.
#pragma once
#include <windows.h>
#include <cstdint>
#include "model/parameter_sets.h"

enum {
  FontTableLimit = 100,      // faces a drawing can name
  FontFaceBlocks = 101,      // one more block than faces, as the main frame allocates them
  FontFaceBytes = 33,        // a stored face record
  FontCacheSlots = 16,
};

// One movable block per entry; entries 0 .. FontCount - 1 hold a FontFaceRecord, the others are
// 1-byte placeholders until a face is stored in them.
extern HGLOBAL FontFaces[FontFaceBlocks];
extern int32_t FontCount;

// Allocates the 101 zeroed 1-byte blocks (the main frame, at creation). On a failure shows
// message 933 and leaves the remaining blocks unallocated; returns 1 or 0.
int FontTableAllocate();
// Frees every block (at exit); the table is empty afterwards.
void FontTableFree();
// Copies entry index into face; 0 when index is not an entry or its block cannot be locked.
int FontTableGet(int index, FontFaceRecord* face);
// The index of the face (names compared exactly, the pitch-and-family byte ignored), adding it
// when absent. -1 when a block cannot be locked or grown, or when it would be the 101st face.
int FontTableFindOrAdd(const FontFaceRecord* face);
// Keeps only the faces that texts, atoms (deleted ones included) and the four font roles of
// FontParameters use, in their order, and renumbers those references. An index that names no
// entry counts as face 0. Returns 0 (nothing changed) when a block cannot be locked.
int FontTableCompact();
// Gives the four roles of the set their table indices from its FontName records, in role order.
// A role whose face cannot be placed keeps its index when that names an entry, else gets 0.
void FontParametersFaceIndexDerive(FontParameterSet* set);

// One cached label font and the metrics the label code lays out with (pixels of the font).
struct FontCacheSlot {
  LOGFONTA LogFont;          // the description the font was created from
  HFONT Font;
  float IndexShift;          // index font: its vertical offset against the run before it
  float Ascent;              // tmAscent
  float BaseAscent;          // normal font: its own Ascent; index font: that of the font before
  float BaseCapHeight;       // likewise for CapHeight
  float CapHeight;           // (tmAscent - tmInternalLeading) x 0.94
  float DigitAdvance;        // A + B + C of "0", when asked for
  uint16_t Valid;
};
extern FontCacheSlot FontCache[FontCacheSlots];
extern int32_t FontCacheNext;    // slot of the next new font; -1 before the first

// The slot chosen by the last SelectLabelFont, and the requested height over the created one.
struct CurrentFontState : FontCacheSlot {
  float FontScale;
};
extern CurrentFontState CurrentFont;

// Set by the metafile export and the clipboard picture around their drawing: metric questions
// then go to the canvas's screen context, because a metafile context answers none.
extern uint16_t MetricsFromScreen;

// Set while objects are drawn as output (the full render and the output passes): labels then keep
// the default font quality; on the screen they are drawn without antialiasing, so that drawing a
// label again in place leaves the same pixels.
extern uint16_t LabelsForOutput;

// The context that answers metric questions for target: the canvas's screen context while
// MetricsFromScreen is set (and one exists), else target itself.
HDC FontMetricsDc(HDC target);

// Builds the label font for object index (0: face 0, weight 400, upright) in font role 0 or 1,
// height and width in pixels, escapement in tenths of a degree, optionally as the smaller index
// font, finds it in the FontCache or creates it there, and makes it CurrentFont. Returns the slot
// (0..15); the caller selects FontCache[slot].Font itself. Failures signal and return -1 (face
// not lockable), -2 (creation), -3 or -4 (a font could not be deleted); -5, without a signal, for
// a font whose stretched width would pass LabelFontPixelMax. Height and width, index size
// applied, are finite and within the output device's limit: the label code refuses other labels
// before it asks for their fonts.
int SelectLabelFont(HDC target, float height, float width, int escapement, int want_digit_advance,
                    int object, int role, int index_font);
// The largest label font made, in pixels of height or width: metafile records hold 16-bit sizes,
// and the platform fails on fonts of 100000 pixels.
constexpr float LabelFontPixelMax = 32767.0f;
// Deletes the font of every valid slot and empties the cache (at exit).
void FontCacheFree();

// A, B and C widths of one character of the font selected into the metrics context of dc. For a
// font without ABC widths the plain advance w is split as A = C = w / 5 and B = the rest; a B of
// 0 takes the value of C, and C becomes 0.
void GetCharABC(HDC dc, unsigned char ch, ABC* abc);
// Moves (x, y) by dx (times CurrentFont.FontScale) along the text direction and by dy across it;
// escapement counter-clockwise in tenths of a degree, device y downward.
void AdvanceTextPos(float* x, float dx, float* y, float dy, int escapement);
