// The settings files (INI form, through the platform's profile functions): every section and key
// in its fixed order, the nine value forms with their lenient reading, and the walk over the whole
// file in one direction. Values travel between the file and the file copies of the parameter sets
// (ParameterShadows); the loose settings and the palette entries are read straight into the
// program. Every write into a settings file of the program goes through the checked write.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>

struct FontFaceRecord;
struct ParameterField;

struct SettingsWriteRecord;

// Where a walk over a settings file and the value forms read and write: the file their profile
// calls address and, in a checked write, the record of the write, which keeps every value
// written to be looked for in the file afterwards.
struct SettingsTarget {
  const char* File;
  SettingsWriteRecord* Record;   // null: the writes are not kept
};
// The settings file chosen (FileSelection.FullPath), its writes not kept.
SettingsTarget SettingsSelected();

// Reads (write 0) or writes (write 1) the whole settings file FileSelection.FullPath. header_only:
// only [Header] "Comment", without flushing. read_paths: reading takes [Paths] as well (writing
// always writes it, from the current directories). Returns 1; failures of the profile functions
// are not reported.
int SettingsFileIO(int write, int header_only, int read_paths);
// Writes the whole settings file target as SettingsFileIO does, through SettingsFileChecked.
// 1 when done; 0 when the write could not be completed, and target is then as it was.
int SettingsFileWrite(const char* target);
// The checked write of a settings file: writer makes its writes through the target it is given,
// a copy of file beside it (which starts as file) and the record of the write. The copy
// replaces file only when it holds every entry of the old file and every value written, as the
// profile functions read them: they may not tell a write that a full disk cut. 1 when done; 0
// when the write could not be completed: file is then as it was, byte for byte, and no copy is
// left. Nothing is shown.
int SettingsFileChecked(const char* file, void (*writer)(const SettingsTarget& at, void* context), void* context);
// One value into the file of at (text null removes the key), kept in its record.
void SettingsValueWrite(const SettingsTarget& at, const char* section, const char* key, const char* text);
// Says that a settings write could not be completed: "Fehler beim Schreiben von: " and path.
void SettingsWriteFailedShow(const char* path);
// How many of the sections that settings files hold (those written here, [TestParameters] and
// the recent-file list's [FileListe]) file has; 0 for a file that is no settings file.
int SettingsSectionsFound(const char* file);

// The value forms, each for one key of the file of at in the given direction. Reading takes a
// value only whole: when every number of it is wholly a number of its kind (SettingsNumbersParse)
// that its field holds, else the key keeps every field and is named among the refusals of the
// read (below); an absent key or an empty value keeps every field without a word (a colour, which
// takes all three numbers, names an empty one). Fewer numbers than fields keep the rest. A value
// that the profile functions cut (a NUL or a lone carriage return inside it) is not taken.
void IniInt16Array(const SettingsTarget& at, const char* section, const char* key, int16_t* values, int n, int write);
// Reading returns 0 for an absent or empty value, else non-zero.
int IniByteArray(const SettingsTarget& at, const char* section, const char* key, uint8_t* values, int n, int write);
void IniFloatArray(const SettingsTarget& at, const char* section, const char* key, float* values, int n, int write);
void IniDoubleArray(const SettingsTarget& at, const char* section, const char* key, double* values, int n, int write);
// A COLORREF value (red, green, blue, 0). Stored only when all three of red, green and blue were read (low 8 bits each).
void IniColor(const SettingsTarget& at, const char* section, const char* key, uint32_t* color, int write);
// A 32-character text field; an absent key reads as the empty text, a cut one (as above) keeps it.
void IniString(const SettingsTarget& at, const char* section, const char* key, char* text, int write);
// Reading fills the 255-character comment (an absent key gives "---"); writing writes text.
void IniComment(const SettingsTarget& at, const char* section, const char* key, char* comment, int write);
// "%d" x 13 (height, width, escapement, orientation, weight, then the eight byte fields unsigned)
// and the face name; reading takes all of them or, when a number is not whole or beyond its
// field, nothing.
void IniLogFont(const SettingsTarget& at, const char* section, const char* key, LOGFONTA* font, int write);
// "%d %s": the pitch-and-family byte and the face name.
void IniFontName(const SettingsTarget& at, const char* section, const char* key, FontFaceRecord* face, int write);

// The written form of a float or double: "%.3f" with trailing zeros cut down to one decimal.
void SettingsFloatText(double value, char* text, size_t size);
// The token rule of the numeric forms: up to n numbers from text, each a token between spaces
// (blanks and tabs around the whole value do not count) that is wholly one number of one kind:
// reals that a double holds (0), integers (1, within the 32 bits of their conversion) or reals that
// a float holds (2). An exponent belongs to its number ("1e1 2e0" are 10 and 2); a decimal comma,
// trailing text, a tab or a control byte makes the token none. Every token counts, those after
// the first n too (a word after the numbers is one that is no number; further numbers are passed
// over). Fills values and present; returns the number of tokens that are no number.
enum { NumbersReal = 0, NumbersInteger = 1, NumbersFloat = 2 };
int SettingsNumbersParse(const char* text, int n, int integers, double* values, bool* present);
// The keys the last read of a whole settings file did not take, each on a line of its own after a
// line feed, with the range its values must lie in: those of the groups in mask and those beside
// the sets. Empty when every key was taken.
std::string SettingsRefusalsText(uint8_t mask);
// One message of them (MsgSettingsNotTaken and the lines), or nothing when every key was taken.
void SettingsRefusalsShow(uint8_t mask);
void SettingsRefusalsClear();
// A real that a settings file may give a field of kind NumbersReal or NumbersFloat: a finite
// number that the field can hold (a float field a finite float). Reading refuses any other.
bool SettingsRealHeld(double value, int kind);
