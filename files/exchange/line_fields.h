// The numbers and words of the molecule formats' text lines, read and written by the program
// itself: the runtime's scanf and printf cost some hundred nanoseconds a field (a locale look-up
// and allocations for every number), many times what these fixed, plain fields need. Both give
// byte for byte what the runtime gives, and leave to the runtime whatever they cannot be sure of.
#pragma once
#include <cstddef>

// Reads line as sscanf reads it with format, for the directives %d, %f and %s (with a width or *),
// %n and blanks, where every number is a plain decimal (an optional sign, digits, at most one
// point, no exponent) and every directive is matched; anything else, and a float that would need
// a second rounding, goes to the runtime's sscanf. The count of fields assigned, as sscanf's.
int LineScan(const char* line, const char* format, ...);

// n characters copied (to and from do not overlap), and the length of a text, by the program
// itself: for the few characters of a field or a line the runtime's memcpy and strlen cost
// several times the work under Wine.
void TextCopy(char* to, const char* from, size_t n);
size_t TextLength(const char* text);

// A line put together field by field, each as snprintf formats it.
enum { LineBuildSize = 512 };
struct LineBuild {
  char Text[LineBuildSize];
  size_t Length;
};
// Empties the line.
inline void LineStart(LineBuild& line) {
  line.Length = 0;
  line.Text[0] = 0;
}
// "%s": the text (the line keeps at most LineBuildSize - 1 characters).
void LineText(LineBuild& line, const char* text);
// The length characters of text (no NUL among them), copied in wider parts than one at a time.
void LineText(LineBuild& line, const char* text, size_t length);
inline void LineChar(LineBuild& line, char c) {
  if (line.Length >= LineBuildSize - 1) return;
  line.Text[line.Length++] = c;
  line.Text[line.Length] = 0;
}
// "%*d": value right-aligned in width (0: as wide as it is).
void LineInt(LineBuild& line, int value, int width);
// "%*.*f": value with decimals (0 to 6) places, right-aligned in width; a value that is no finite
// number is written as 0.
void LineFixed(LineBuild& line, float value, int width, int decimals);
// Whether LineFixed writes value with decimals places in at most width characters; a value that
// is no finite number never fits.
bool FixedFits(float value, int width, int decimals);
