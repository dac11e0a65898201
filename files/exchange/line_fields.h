// The numbers and words of the molecule formats' text lines, read and written by the program
// itself: the runtime's scanf and printf cost some hundred nanoseconds a field (a locale look-up
// and allocations for every number), many times what these fixed, plain fields need. Both give
// byte for byte what the runtime gives, and leave to the runtime whatever they cannot be sure of.
#pragma once
#include <cstddef>

// The fields of a molecule format's line, each read whole: where a number stands, the field holds
// a number and nothing else (an optional sign, digits with at most one point, an optional
// exponent), converted as sscanf's %f converts it; text, a decimal comma, a control character or
// nothing where a number must stand is damage, for the reader to refuse the molecule with.
enum FieldResult { FieldDamaged = -1, FieldAbsent = 0, FieldTaken = 1 };

// Whether the length characters at text are wholly a number, and the number.
bool NumberWhole(const char* text, size_t length, float* value);
// Whether they are wholly an integer (an optional sign and at most nine digits), and the integer.
bool IntegerWhole(const char* text, size_t length, int* value);

// Formats whose fields are words: blanks (a line's tabs are blanks) separate them, and at moves on
// past each word read. FieldAbsent when the line ends before the word; else FieldTaken, or
// FieldDamaged for a word that is not wholly what the field holds (at is then past it).
int WordNumber(const char*& at, float* value);
int WordInteger(const char*& at, int* value);
// A word of text: at most size - 1 of its characters kept; a control character makes it damaged.
int WordText(const char*& at, char* text, size_t size);
// A word passed over, whatever it holds; false when the line ends before it.
bool WordSkip(const char*& at);

// Formats whose fields have their columns: the width columns from column from (counted from 0) of
// a line of length characters, without the blanks around the field. FieldAbsent when the line
// ends before the field or the field is blank; else as above.
int ColumnNumber(const char* line, size_t length, size_t from, size_t width, float* value);
int ColumnInteger(const char* line, size_t length, size_t from, size_t width, int* value);
// A coordinate of decimals places in its width columns, which a writer's fixed format gives one
// character more when it needs it (as "%10.4f" writes -15355.5894): where the columns are full,
// their number one place short of decimals and a digit stands right after them, that digit is the
// number's last and the field one column wider. used: the columns the field took.
int ColumnCoordinate(const char* line, size_t length, size_t from, size_t width, int decimals, float* value,
                     size_t* used);
// The three coordinates of a place (x, y and z), each read so from the column after the one
// before it, the first from from: true when all three are taken, after: the column after z.
bool ColumnPlace(const char* line, size_t length, size_t from, size_t width, int decimals, float* const place[3],
                 size_t* after);
int ColumnText(const char* line, size_t length, size_t from, size_t width, char* text, size_t size);
// The length of a line, counted up to most characters at most (what the columns read need).
size_t LineLength(const char* line, size_t most);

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
