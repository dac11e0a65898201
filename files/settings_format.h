// The settings files (INI form, through the platform's profile functions): every section and key
// in its fixed order, the nine value forms with their lenient reading, and the walk over the whole
// file in one direction. Values travel between the file and the file copies of the parameter sets
// (ParameterShadows); the loose settings and the palette entries are read straight into the
// program. The file is always FileSelection.FullPath.
#pragma once
#include <windows.h>
#include <cstdint>

struct FontFaceRecord;

// Reads (write 0) or writes (write 1) the whole settings file. header_only: only [Header]
// "Comment", without flushing. read_paths: reading takes [Paths] as well (writing always writes
// it, from the current directories). Returns 1; failures of the profile functions are not
// reported.
int SettingsFileIO(int write, int header_only, int read_paths);
// Writes the whole settings file target as SettingsFileIO does, into a temporary file beside it
// that starts as a copy of target; only a temporary that was written whole replaces target.
// 1 when done; 0 when the write could not be completed, and target is then as it was.
int SettingsFileWrite(const char* target);
// How many of the sections that settings files hold (those written here, [TestParameters] and
// the recent-file list's [FileListe]) file has; 0 for a file that is no settings file.
int SettingsSectionsFound(const char* file);

// The value forms, each for one key of FileSelection.FullPath in the given direction. Reading a
// number that cannot be converted, or one beyond what its field holds, sounds SignalBeep(0) and
// keeps that field; an absent key or an empty value keeps every field.
void IniInt16Array(const char* section, const char* key, int16_t* values, int n, int write);
// Reading returns 0 for an absent or empty value, else non-zero.
int IniByteArray(const char* section, const char* key, uint8_t* values, int n, int write);
void IniFloatArray(const char* section, const char* key, float* values, int n, int write);
void IniDoubleArray(const char* section, const char* key, double* values, int n, int write);
// A COLORREF value (red, green, blue, 0). Stored only when all three of red, green and blue were read (low 8 bits each).
void IniColor(const char* section, const char* key, uint32_t* color, int write);
// A 32-character text field; an absent key reads as the empty text.
void IniString(const char* section, const char* key, char* text, int write);
// Reading fills the 255-character comment (an absent key gives "---"); writing writes text.
void IniComment(const char* section, const char* key, char* comment, int write);
// "%d" x 13 (height, width, escapement, orientation, weight, then the eight byte fields unsigned)
// and the face name; reading keeps the fields after the last number that could be read.
void IniLogFont(const char* section, const char* key, LOGFONTA* font, int write);
// "%d %s": the pitch-and-family byte and the face name.
void IniFontName(const char* section, const char* key, FontFaceRecord* face, int write);

// The written form of a float or double: "%.3f" with trailing zeros cut down to one decimal.
void SettingsFloatText(double value, char* text, size_t size);
// The token rule of the numeric forms: up to n numbers from text, of one kind: reals that a
// double holds (0), integers (1, which stop at the first character that is not part of one, and
// end at the 32 bits of their conversion) or reals that a float holds (2). Fills values and
// present; returns the number of signals (unconvertible values) met. stop_at_failure ends at the
// first of them (colours).
enum { NumbersReal = 0, NumbersInteger = 1, NumbersFloat = 2 };
int SettingsNumbersParse(const char* text, int n, int integers, int stop_at_failure, double* values,
                         bool* present);
