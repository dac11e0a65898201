// The settings file: value forms, token rules and the walk over every section in its fixed order.
#include "files/settings_format.h"
#include "files/document_state.h"
#include "files/file_names.h"
#include "files/file_targets.h"
#include "files/parameter_set_check.h"
#include "files/paths.h"
#include "model/parameter_sets.h"
#include "render/object_renderer.h"
#include "core/app_state.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/string_ids.h"
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

enum {
  ValueBufferSize = 128,   // a numeric value counts with at most 127 characters
  FontValueSize = 256,     // room for 13 numbers of any size and a 31-character face
  FaceLength = 32,
};

// What a checked write wrote (a removed key as an absent value), to be looked for in the file
// afterwards, and whether a profile call of it answered with a failure.
struct WrittenValue {
  std::string Section, Key, Value;
  bool Removed;
};
struct SettingsWriteRecord {
  std::vector<WrittenValue> Values;
  bool Refused = false;
};

SettingsTarget SettingsSelected() { return {FileSelection.FullPath, nullptr}; }

void SettingsValueWrite(const SettingsTarget& at, const char* section, const char* key, const char* text) {
  const BOOL done = WritePrivateProfileStringA(section, key, text, at.File);
  if (!at.Record) return;
  // (Removing a key that is not there answers a failure too: that is none.)
  if (!done && text) at.Record->Refused = true;
  at.Record->Values.push_back({section, key, text ? text : "", text == nullptr});
}

namespace {
// The entries of the settings file a reading walk reads, as its bytes hold them (below).
void FileEntriesLoad(const char* file);
void FileEntriesDrop();
// Whether the file's own text of key holds a NUL or a carriage return inside its value: the profile
// functions cut the value there and give the part before it.
bool ValueCut(const char* section, const char* key);
// Whether the file holds key, with a value or an empty one.
bool ValueGiven(const char* section, const char* key);
}  // namespace

// The value text of key; empty for an absent key. False when the value is not all there: the
// profile functions cut it at a NUL or a carriage return inside it (ValueCut).
static bool ValueRead(const SettingsTarget& at, const char* section, const char* key, char* text, int size) {
  GetPrivateProfileStringA(section, key, "", text, (DWORD)size, at.File);
  return !ValueCut(section, key);
}

bool SettingsRealHeld(double value, int kind) {
  return std::isfinite(value) && (kind != NumbersFloat || std::isfinite((float)value));
}

int SettingsNumbersParse(const char* text, int n, int integers, double* values, bool* present) {
  int refused = 0;
  for (int i = 0; i < n; ++i) present[i] = false;
  // The value is its text between the blanks around it, and within it the numbers stand between
  // spaces, as the writer puts them: a tab inside belongs to the token it stands in, which is then
  // no number. Every token counts, those beyond n too: a value is read whole, extra words included
  // (further numbers are passed over).
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  const char* end = p + strlen(p);
  while (end > p && (end[-1] == ' ' || end[-1] == '\t')) --end;
  for (int i = 0; p < end; ++i) {
    while (p < end && *p == ' ') ++p;
    if (p == end) break;
    const char* start = p;
    while (p < end && *p != ' ') ++p;
    const std::string token(start, p);
    // A token is taken only when it is wholly one number of its kind: a decimal comma, a
    // character after the digits or a control byte among them makes it none. strtod also takes
    // "inf", "nan", hexadecimal forms and overflows to infinity: a real must be a finite decimal
    // number that its field can hold. An integer beyond the 32 bits of its conversion is none.
    char* stop = nullptr;
    errno = 0;
    const double value = integers == NumbersInteger ? (double)strtol(token.c_str(), &stop, 10) : strtod(token.c_str(), &stop);
    bool number = stop == token.c_str() + token.size() && !token.empty();
    if (number && integers == NumbersInteger) number = errno != ERANGE;
    else if (number) number = SettingsRealHeld(value, integers) && token.find_first_of("xXpPiInN") == std::string::npos;
    if (!number) {
      ++refused;
      continue;
    }
    if (i >= n) continue;
    values[i] = value;
    present[i] = true;
  }
  return refused;
}

namespace {

// A key of the last reading walk that was not taken, with the range its values must lie in.
struct SettingRefused {
  uint8_t Group;   // the group whose set it belongs to; 0 for the settings beside the sets
  std::string Section, Key, Range;
};
std::vector<SettingRefused> SettingsRefused;
uint8_t ReadingGroup = 0;   // the group whose keys are being read

// A bound as the message names it: a whole number as such, else up to seven significant digits.
std::string BoundText(double v) {
  char text[48];
  if (v == std::floor(v) && std::fabs(v) < 1e15) snprintf(text, sizeof text, "%.0f", v);
  else snprintf(text, sizeof text, "%.7g", v);
  return text;
}

void RefusalNoteText(const char* section, const char* key, const std::string& range) {
  for (const SettingRefused& r : SettingsRefused)
    if (r.Key == key && r.Section == section) return;
  SettingsRefused.push_back({ReadingGroup, section, key, range});
}

void RefusalNote(const char* section, const char* key, double lower, double upper, bool zero_too) {
  RefusalNoteText(section, key,
                  "(" + std::string(zero_too ? "0 oder " : "") + BoundText(lower) + " <-> " + BoundText(upper) + ")");
}

// Whether another section of the sets has a key of this name (the fonts' and the grids'
// Direction): the message then names the key with its section.
bool KeyShared(const std::string& section, const std::string& key) {
  for (const ParameterSetInfo& info : ParameterSetTable) {
    if (!lstrcmpiA(info.Section, section.c_str())) continue;
    for (int i = 0; i < info.FieldCount; ++i)
      if (!lstrcmpiA(info.Fields[i].Key, key.c_str())) return true;
  }
  return false;
}

// What a value of a key may be: its range, 0 besides it where zero_too, and its kind. A real of a
// set that drawings carry goes by the drawings' rule (Usable, its field) in place of the range.
// A keyed integer goes by the sets' integer rule (Integers, its field).
struct ValueRule {
  double Lower, Upper;
  int Kind;   // NumbersInteger, NumbersFloat or NumbersReal
  bool ZeroToo;
  const ParameterField* Usable = nullptr;
  const ParameterField* Integers = nullptr;   // a keyed integer field: the sets' integer rule
  bool Holds(double v, int index) const {
    if (Usable) return ParameterRealUsable(*Usable, v);
    if (Integers) return ParameterIntegerHeld(*Integers, index, v);
    if (ZeroToo && v == 0) return true;
    if (Kind == NumbersFloat) return (float)v >= (float)Lower && (float)v <= (float)Upper;
    return v >= Lower && v <= Upper;
  }
};

ValueRule RuleOf(uint8_t group_bit, const ParameterField& f) {
  const int kind = f.Form == FormFloatArray ? NumbersFloat : f.Form == FormDoubleArray ? NumbersReal : NumbersInteger;
  ValueRule rule = {f.Lower, f.Upper, kind, f.ZeroToo != 0};
  if (kind != NumbersInteger && ParameterSetCarried(group_bit)) {
    rule.Lower = -ParameterReach, rule.Upper = ParameterReach, rule.ZeroToo = false;
    rule.Usable = &f;
  }
  if (kind == NumbersInteger) rule.Integers = &f;
  return rule;
}

// Reads up to n values of key by the rule into values: all of them, or none when any is not wholly
// a number of its kind or lies outside the rule's range (the key is then noted as not taken). -1
// for an absent or empty value, 0 when not taken, 1 when taken (present tells which were there).
// A value that the profile functions cut (a NUL or a lone carriage return in it) is not taken.
int NumbersRead(const SettingsTarget& at, const char* section, const char* key, int n, const ValueRule& rule,
                double* values, bool* present) {
  char text[ValueBufferSize];
  const bool whole = ValueRead(at, section, key, text, sizeof text);
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  if (!*p) return -1;
  bool taken = whole && SettingsNumbersParse(text, n, rule.Kind, values, present) == 0;
  for (int i = 0; i < n && taken; ++i) taken = !present[i] || rule.Holds(values[i], i);
  if (!taken) RefusalNote(section, key, rule.Lower, rule.Upper, rule.ZeroToo);
  return taken ? 1 : 0;
}

}  // namespace

void SettingsRefusalsClear() { SettingsRefused.clear(); }

std::string SettingsRefusalsText(uint8_t mask) {
  std::string lines;
  for (const SettingRefused& r : SettingsRefused)
    if (!r.Group || (r.Group & mask))
      lines += "\n" + (KeyShared(r.Section, r.Key) ? "[" + r.Section + "] " : std::string()) + r.Key + " " + r.Range;
  return lines;
}

void SettingsRefusalsShow(uint8_t mask) {
  const std::string lines = SettingsRefusalsText(mask);
  if (lines.empty()) return;
  char lead[StringLimit + 1];
  if (!StringLoad(MsgSettingsNotTaken, lead)) lead[0] = 0;
  MsgBoxText(GetFocus(), TitleStringId, (lead + lines).c_str());
}

// Appends one number and its blank to a value text, never beyond the buffer.
static void NumberAppend(char* text, size_t size, const char* number) {
  size_t used = strlen(text);
  if (used + 1 >= size) return;
  snprintf(text + used, size - used, "%s ", number);
}

enum { ValueWriteSize = 1024 };   // written texts may exceed what a read takes; nothing is cut

void SettingsFloatText(double value, char* text, size_t size) {
  snprintf(text, size, "%.3f", value);
  size_t n = strlen(text);
  while (n > 1 && (text[n - 1] == '0' || text[n - 1] == ' ') && text[n - 2] != '.') text[--n] = 0;
}

// Whole numbers, blank-separated, in their decimal form.
template <typename T>
static void IntegersWrite(const SettingsTarget& at, const char* section, const char* key, const T* values, int n) {
  char text[ValueWriteSize] = "", number[16];
  for (int i = 0; i < n; ++i) {
    snprintf(number, sizeof number, "%d", (int)values[i]);
    NumberAppend(text, sizeof text, number);
  }
  SettingsValueWrite(at, section, key, text);
}

// Reads the numbers of key into values (integers or reals) by the rule (each within it, or none
// stored).
template <typename T>
static int ValuesRead(const SettingsTarget& at, const char* section, const char* key, T* values, int n,
                      const ValueRule& rule) {
  double read[16];
  bool present[16];
  if (n > 16) n = 16;
  const int taken = NumbersRead(at, section, key, n, rule, read, present);
  if (taken <= 0) return taken;
  for (int i = 0; i < n; ++i)
    if (present[i]) values[i] = (T)read[i];
  return 1;
}

void IniInt16Array(const SettingsTarget& at, const char* section, const char* key, int16_t* values, int n, int write) {
  if (write) {
    IntegersWrite(at, section, key, values, n);
    return;
  }
  ValuesRead(at, section, key, values, n, {-32768, 32767, NumbersInteger, false});
}

int IniByteArray(const SettingsTarget& at, const char* section, const char* key, uint8_t* values, int n, int write) {
  if (write) {
    IntegersWrite(at, section, key, values, n);
    return 1;
  }
  return ValuesRead(at, section, key, values, n, {0, 255, NumbersInteger, false}) > 0 ? 1 : 0;
}

// Floats and doubles share their text form; the caller converts.
static void RealsWrite(const SettingsTarget& at, const char* section, const char* key, const double* values, int n) {
  char text[ValueWriteSize] = "", number[400];
  for (int i = 0; i < n; ++i) {
    SettingsFloatText(values[i], number, sizeof number);
    NumberAppend(text, sizeof text, number);
  }
  SettingsValueWrite(at, section, key, text);
}

void IniFloatArray(const SettingsTarget& at, const char* section, const char* key, float* values, int n, int write) {
  if (write) {
    double real[16];
    if (n > 16) n = 16;
    for (int i = 0; i < n; ++i) real[i] = values[i];
    RealsWrite(at, section, key, real, n);
    return;
  }
  ValuesRead(at, section, key, values, n, {-FLT_MAX, FLT_MAX, NumbersFloat, false});
}

void IniDoubleArray(const SettingsTarget& at, const char* section, const char* key, double* values, int n, int write) {
  if (write) {
    RealsWrite(at, section, key, values, n > 16 ? 16 : n);
    return;
  }
  ValuesRead(at, section, key, values, n, {-DBL_MAX, DBL_MAX, NumbersReal, false});
}

void IniColor(const SettingsTarget& at, const char* section, const char* key, uint32_t* color, int write) {
  if (write) {
    char text[48];
    snprintf(text, sizeof text, "%d %d %d", GetRValue(*color), GetGValue(*color), GetBValue(*color));
    SettingsValueWrite(at, section, key, text);
    return;
  }
  // Red, green and blue, each 0 to 255: all three, or the colour is not taken.
  double rgb[3];
  bool present[3];
  const ValueRule rule = {0, 255, NumbersInteger, false};
  const int taken = NumbersRead(at, section, key, 3, rule, rgb, present);
  // An empty value gives none of the three: it is named as a colour of one or two numbers is.
  if (taken < 0 && ValueGiven(section, key)) RefusalNote(section, key, 0, 255, false);
  if (taken <= 0) return;
  if (!present[0] || !present[1] || !present[2]) {
    RefusalNote(section, key, 0, 255, false);
    return;
  }
  *color = RGB((long)rgb[0], (long)rgb[1], (long)rgb[2]);
}

void IniString(const SettingsTarget& at, const char* section, const char* key, char* text, int write) {
  if (write) {
    SettingsValueWrite(at, section, key, text);
    return;
  }
  // A name that the profile functions cut (a NUL or a lone carriage return inside it) is not taken.
  char read[FaceLength];
  if (!ValueRead(at, section, key, read, FaceLength)) {
    RefusalNoteText(section, key, "(ein Name)");
    return;
  }
  lstrcpynA(text, read, FaceLength);
}

void IniComment(const SettingsTarget& at, const char* section, const char* key, char* comment, int write) {
  if (write) {
    // A value is one line of the file: a line break would start a line (even a section) of its own.
    std::string line(comment);
    for (char& c : line)
      if (c == '\r' || c == '\n') c = ' ';
    SettingsValueWrite(at, section, key, line.c_str());
    return;
  }
  GetPrivateProfileStringA(section, key, "---", comment, 255, at.File);
}

// The face name after the numbers: the rest of the value behind the blanks that follow them.
static void FaceTake(const char* rest, char* face) {
  while (*rest == ' ' || *rest == '\t') ++rest;
  if (!*rest) return;
  // The whole field is rewritten: face fields travel byte for byte into drawings and the font table.
  memset(face, 0, FaceLength);
  lstrcpynA(face, rest, FaceLength);
}

// Reads up to count decimal integers, each a whole token between blanks within lower and upper;
// returns how many were read before the first token that is none and leaves *rest behind the last.
static int IntegersTake(const char* text, long* numbers, int count, long lower, long upper, const char** rest) {
  const char* p = text;
  int got = 0;
  for (; got < count; ++got) {
    const char* q = p;
    while (*q == ' ' || *q == '\t') ++q;
    char* end = nullptr;
    errno = 0;
    const long value = strtol(q, &end, 10);
    if (end == q || errno == ERANGE || (*end && *end != ' ' && *end != '\t') || value < lower || value > upper) break;
    numbers[got] = value;
    p = end;
  }
  *rest = p;
  return got;
}

void IniLogFont(const SettingsTarget& at, const char* section, const char* key, LOGFONTA* font, int write) {
  if (write) {
    char text[ValueWriteSize];
    snprintf(text, sizeof text, "%d %d %d %d %d %d %d %d %d %d %d %d %d %s", (int)font->lfHeight,
             (int)font->lfWidth, (int)font->lfEscapement, (int)font->lfOrientation, (int)font->lfWeight,
             font->lfItalic, font->lfUnderline, font->lfStrikeOut, font->lfCharSet, font->lfOutPrecision,
             font->lfClipPrecision, font->lfQuality, font->lfPitchAndFamily, font->lfFaceName);
    SettingsValueWrite(at, section, key, text);
    return;
  }
  char text[FontValueSize];
  const bool whole = ValueRead(at, section, key, text, sizeof text);
  if (!text[0]) return;
  if (!whole) {
    RefusalNoteText(section, key, "(13 ganze Zahlen und ein Name)");
    return;
  }
  // Thirteen whole numbers (sizes, angles and the weight as their 32-bit fields hold them: the
  // font dialog gives a typed size of up to 32000 points in pixels, übernehmen the pixels of a
  // text as large as a drawing holds and a label's weight as its record holds it, and drawings of
  // every earlier build bring any weight; the eight byte fields 0 to 255) and the face: all of it,
  // or the key is not taken.
  long v[13];
  const char* rest = text;
  int got = IntegersTake(text, v, 5, LONG_MIN, LONG_MAX, &rest);
  if (got == 5) got += IntegersTake(rest, v + 5, 8, 0, 255, &rest);
  if (got < 13) {
    RefusalNoteText(section, key, "(13 ganze Zahlen und ein Name)");
    return;
  }
  LONG* longs[] = {&font->lfHeight, &font->lfWidth, &font->lfEscapement, &font->lfOrientation, &font->lfWeight};
  BYTE* bytes[] = {&font->lfItalic, &font->lfUnderline, &font->lfStrikeOut, &font->lfCharSet,
                   &font->lfOutPrecision, &font->lfClipPrecision, &font->lfQuality, &font->lfPitchAndFamily};
  for (int i = 0; i < 13; ++i) {
    if (i < 5) *longs[i] = (LONG)v[i];
    else *bytes[i - 5] = (BYTE)v[i];
  }
  FaceTake(rest, font->lfFaceName);
}

void IniFontName(const SettingsTarget& at, const char* section, const char* key, FontFaceRecord* face, int write) {
  if (write) {
    char text[ValueWriteSize];
    snprintf(text, sizeof text, "%d %s", face->PitchAndFamily, face->FaceName);
    SettingsValueWrite(at, section, key, text);
    return;
  }
  char text[FontValueSize];
  const bool whole = ValueRead(at, section, key, text, sizeof text);
  if (!text[0]) return;
  long pitch;
  const char* rest = text;
  if (!whole || IntegersTake(text, &pitch, 1, 0, 255, &rest) != 1) {
    RefusalNoteText(section, key, "(0 <-> 255 und ein Name)");
    return;
  }
  face->PitchAndFamily = (uint8_t)pitch;
  FaceTake(rest, face->FaceName);
}

// One keyed field of a set copy, by its form. Reading takes a numeric value only when it lies
// within what the field's dialog or command can produce (ParameterField's range): the field
// keeps its value otherwise, and the key is named in the load's message.
static void FieldIO(const SettingsTarget& at, const char* section, const ParameterField& f, uint8_t* set, int write) {
  void* field = set + f.Offset;
  if (!write) {
    const ValueRule rule = RuleOf(ReadingGroup, f);
    switch (f.Form) {
      case FormInt16Array: ValuesRead(at, section, f.Key, (int16_t*)field, f.Count, rule); return;
      case FormByteArray: ValuesRead(at, section, f.Key, (uint8_t*)field, f.Count, rule); return;
      case FormFloatArray: ValuesRead(at, section, f.Key, (float*)field, f.Count, rule); return;
      case FormDoubleArray: ValuesRead(at, section, f.Key, (double*)field, f.Count, rule); return;
      default: break;
    }
  }
  switch (f.Form) {
    case FormInt16Array: IniInt16Array(at, section, f.Key, (int16_t*)field, f.Count, write); break;
    case FormByteArray: IniByteArray(at, section, f.Key, (uint8_t*)field, f.Count, write); break;
    case FormFloatArray: IniFloatArray(at, section, f.Key, (float*)field, f.Count, write); break;
    case FormDoubleArray: IniDoubleArray(at, section, f.Key, (double*)field, f.Count, write); break;
    case FormColor: IniColor(at, section, f.Key, (uint32_t*)field, write); break;
    case FormString: IniString(at, section, f.Key, (char*)field, write); break;
    case FormLogFont: IniLogFont(at, section, f.Key, (LOGFONTA*)field, write); break;
    case FormFontName: IniFontName(at, section, f.Key, (FontFaceRecord*)field, write); break;
  }
}

// The keyed fields of one set copy in file order. The file has always carried the shell font's
// FontName before its FontSize, the reverse of their order in the set.
static void SetIO(const SettingsTarget& at, uint8_t group_bit, int write) {
  const ParameterSetInfo* info = ParameterSetFor(group_bit);
  ReadingGroup = group_bit;
  uint8_t* set = (uint8_t*)info->Shadow;
  const ParameterField* order[64];
  int n = info->FieldCount < 64 ? info->FieldCount : 64;
  for (int i = 0; i < n; ++i) order[i] = &info->Fields[i];
  for (int i = 0; i + 1 < n; ++i)
    if (!strcmp(order[i]->Key, "FontSize") && !strcmp(order[i + 1]->Key, "FontName")) {
      const ParameterField* size = order[i];
      order[i] = order[i + 1];
      order[i + 1] = size;
    }
  for (int i = 0; i < n; ++i) {
    // Files of old versions spell the key "x-Posistion"; read it first so that "x-Position" wins.
    // Writing removes the old spelling, which would otherwise stand beside the new one for good.
    if (!strcmp(order[i]->Key, "x-Position")) {
      if (write)
        SettingsValueWrite(at, info->Section, "x-Posistion", nullptr);
      else
        ValuesRead(at, info->Section, "x-Posistion", &ParameterShadows.PrintParameters.XPosition, 1,
                     RuleOf(group_bit, *order[i]));
    }
    FieldIO(at, info->Section, *order[i], set, write);
  }
  ReadingGroup = 0;
}

// The program-wide settings that [SystemParameters] carries after the set's own keys.
// No dialog sets them: reading takes what keeps every computation with them working (a rotation
// factor that turns, an angle window within a half turn, shade percentages, switches).
static void LooseSettingsIO(const SettingsTarget& at, int write) {
  const char* s = "SystemParameters";
  if (write) {
    IniFloatArray(at, s, "RotationFactor", &RotationFactor, 1, 1);
    IniFloatArray(at, s, "RotationHotSpot", &RotationHotSpot, 1, 1);
    IniInt16Array(at, s, "RotationSkips", &RotationSkips, 1, 1);
    IniFloatArray(at, s, "DepthCueing", DepthCueing, 4, 1);
    IniInt16Array(at, s, "Flag1", &Flag1, 1, 1);
    IniInt16Array(at, s, "SkipRegistration", &SkipRegistration, 1, 1);
    IniInt16Array(at, s, "BigGridPoints", &BigGridPoints, 1, 1);
    IniByteArray(at, s, "FontDescription", FontDescription, 5, 1);
    return;
  }
  ValuesRead(at, s, "RotationFactor", &RotationFactor, 1, {0.001, 1000, NumbersFloat, false});
  ValuesRead(at, s, "RotationHotSpot", &RotationHotSpot, 1, {0, 180, NumbersFloat, false});
  ValuesRead(at, s, "RotationSkips", &RotationSkips, 1, {0, 1000, NumbersInteger, false});
  ValuesRead(at, s, "DepthCueing", DepthCueing, 4, {0, 100, NumbersFloat, false});
  ValuesRead(at, s, "Flag1", &Flag1, 1, {0, 1, NumbersInteger, false});
  ValuesRead(at, s, "SkipRegistration", &SkipRegistration, 1, {0, 1, NumbersInteger, false});
  ValuesRead(at, s, "BigGridPoints", &BigGridPoints, 1, {0, 1, NumbersInteger, false});
  if (IniByteArray(at, s, "FontDescription", FontDescription, 5, 0)) FontDescriptionRead = 1;
}

static void PaletteIO(const SettingsTarget& at, int write) {
  char key[16];
  for (int i = 0; i < ColorPaletteSize; ++i) {
    snprintf(key, sizeof key, "Color[%d]", i);
    uint32_t color = ColorPalette[i];
    IniColor(at, "ColorParameters", key, &color, write);
    ColorPalette[i] = color;
  }
}

// The walk over the whole file of at in one direction, as SettingsFileIO describes it.
static int SettingsFileWalk(const SettingsTarget& at, int write, int header_only, int read_paths) {
  Trace("->-> SettingsFileIO");
  if (write) {
    // The comment as the save dialog left it (the drawing's own, kept aside, is not touched); when
    // its block cannot be read the file keeps the comment it has.
    char comment[1024];
    if (CommentBufferGet(comment, sizeof comment)) IniComment(at, "Header", "Comment", comment, 1);
  } else {
    IniComment(at, "Header", "Comment", FileHeaderBlock.Comment, 0);
    if (!header_only) {
      SettingsRefusalsClear();
      FileEntriesLoad(at.File);
    }
  }
  if (header_only) {
    Trace("<-<- SettingsFileIO");
    return 1;
  }
  if (write) {
    PathsWrite(at);
  } else if (read_paths) {
    PathsRead();
  }

  SetIO(at, ParamGroupFont, write);
  SetIO(at, ParamGroupBond, write);
  SetIO(at, ParamGroupGraphic, write);
  SetIO(at, ParamGroupPrint, write);
  SetIO(at, ParamGroupSystem, write);
  LooseSettingsIO(at, write);
  SetIO(at, ParamGroupGrid, write);
  SetIO(at, ParamGroupImportExport, write);
  SetIO(at, ParamGroupColor, write);
  PaletteIO(at, write);
  if (!write) {
    ValuesRead(at, "TestParameters", "Perspective", &TestParameters.Perspective, 1, {0, 1, NumbersInteger, false});
    IniInt16Array(at, "TestParameters", "Beta_TestMode", (int16_t*)&BetaTestMode, 1, 0);
    FileEntriesDrop();
  }
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, at.File);
  Trace("<-<- SettingsFileIO");
  return 1;
}

int SettingsFileIO(int write, int header_only, int read_paths) {
  return SettingsFileWalk(SettingsSelected(), write, header_only, read_paths);
}

namespace {

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string Lower(std::string text) {
  CharLowerBuffA(&text[0], (DWORD)text.size());
  return text;
}

// The entries of an INI text as its readers find them: section and key without regard to case,
// without the blanks around them, the first of two of a name counting. A line without "=" is an
// entry without a value.
using IniEntries = std::map<std::string, std::string>;

std::string EntryName(const std::string& section, const std::string& key) {
  return Lower(Trimmed(section)) + '\n' + Lower(Trimmed(key));
}

IniEntries EntriesOf(const std::string& text) {
  IniEntries entries;
  std::string section;
  bool in_section = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = Trimmed(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line[0] == ';') continue;
    const size_t close = line.rfind(']');
    if (line[0] == '[' && close != std::string::npos) {
      section = line.substr(1, close - 1);
      in_section = true;
      continue;
    }
    if (!in_section) continue;
    const size_t equals = line.find('=');
    if (equals == std::string::npos) entries.emplace(EntryName(section, line), "\n");
    else entries.emplace(EntryName(section, line.substr(0, equals)), Trimmed(line.substr(equals + 1)));
  }
  return entries;
}

bool FileBytes(const char* path, std::string* bytes) {
  HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  char chunk[4096];
  DWORD got = 0;
  BOOL read = TRUE;
  while ((read = ReadFile(h, chunk, sizeof chunk, &got, nullptr)) && got) bytes->append(chunk, got);
  CloseHandle(h);
  return read != FALSE;
}

// The text of a settings file as the profile functions read it: a file that begins with a
// byte-order mark is UTF-8 or UTF-16 text, its characters in the program's code page then; any
// other file is in that code page already.
std::string ProfileText(const std::string& bytes) {
  std::wstring wide;
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data() + 3, (int)bytes.size() - 3, nullptr, 0);
    wide.resize(n);
    if (n) MultiByteToWideChar(CP_UTF8, 0, bytes.data() + 3, (int)bytes.size() - 3, &wide[0], n);
  } else if (bytes.size() >= 2 && (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0)) {
    const bool big_endian = bytes[0] == '\xFE';
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      const unsigned char first = (unsigned char)bytes[i], second = (unsigned char)bytes[i + 1];
      wide += (wchar_t)(big_endian ? (first << 8 | second) : (second << 8 | first));
    }
  } else {
    return bytes;
  }
  std::string text;
  const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), (int)wide.size(), nullptr, 0, nullptr, nullptr);
  text.resize(n);
  if (n) WideCharToMultiByte(CP_ACP, 0, wide.data(), (int)wide.size(), &text[0], n, nullptr, nullptr);
  return text;
}

// The zero-separated list a profile call fills; the call is repeated with more room while its
// answer fills the buffer (the sign that the list was cut).
template <typename Call>
std::vector<std::string> ProfileList(Call call) {
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const DWORD n = call(buffer.data(), (DWORD)buffer.size());
    if (n + 2 < buffer.size() || buffer.size() >= (1u << 24)) break;
    buffer.assign(buffer.size() * 4, 0);
  }
  std::vector<std::string> items;
  for (const char* p = buffer.data(); *p; p += strlen(p) + 1) items.push_back(p);
  return items;
}

// The file's entries while a reading walk reads it; empty otherwise or when it cannot be read.
IniEntries FileEntries;

void FileEntriesLoad(const char* file) {
  std::string bytes;
  FileEntries = FileBytes(file, &bytes) ? EntriesOf(ProfileText(bytes)) : IniEntries{};
}

void FileEntriesDrop() { FileEntries.clear(); }

bool ValueCut(const char* section, const char* key) {
  const auto e = FileEntries.find(EntryName(section, key));
  return e != FileEntries.end() && e->second.find_first_of(std::string("\r\0", 2)) != std::string::npos;
}

bool ValueGiven(const char* section, const char* key) { return FileEntries.count(EntryName(section, key)) != 0; }

}  // namespace

int SettingsSectionsFound(const char* file) {
  static const char* const known[] = {"Header", "Paths", "FontParameters", "BondParameters", "GraphicParameters",
                                      "PrintParameters", "SystemParameters", "GridParameters",
                                      "Import/ExportParameters", "ColorParameters", "TestParameters", "FileListe"};
  const std::vector<std::string> names =
      ProfileList([&](char* b, DWORD n) { return GetPrivateProfileSectionNamesA(b, n, file); });
  int found = 0;
  for (const std::string& name : names)
    for (const char* k : known)
      if (!lstrcmpiA(name.c_str(), k)) ++found;
  return found;
}

int SettingsFileChecked(const char* file, void (*writer)(const SettingsTarget& at, void* context), void* context) {
  // The new file starts as the old one, so that what the writer does not write (other sections,
  // keys of other programs) stays in it.
  std::string older;
  const DWORD attributes = GetFileAttributesA(file);
  if (attributes != INVALID_FILE_ATTRIBUTES && !FileBytes(file, &older)) return 0;
  char temporary[MAX_PATH];
  HFILE copy = TemporaryCreate(file, temporary);   // refuses a read-only settings file
  if (copy == HFILE_ERROR) return 0;
  bool ok = older.empty() || _lwrite(copy, older.data(), (UINT)older.size()) == (UINT)older.size();
  ok = _lclose(copy) != HFILE_ERROR && ok;
  if (ok) {
    SettingsWriteRecord record;
    writer(SettingsTarget{temporary, &record}, context);
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, temporary);   // its answer tells nothing
    // Whole when the file holds every entry of the old one and every value written.
    IniEntries expected = EntriesOf(ProfileText(older));
    for (const WrittenValue& w : record.Values) {
      const std::string name = EntryName(w.Section, w.Key);
      if (w.Removed) expected.erase(name);
      else expected[name] = Trimmed(w.Value);
    }
    std::string bytes;
    ok = !record.Refused && FileBytes(temporary, &bytes);
    const IniEntries found = ok ? EntriesOf(ProfileText(bytes)) : IniEntries{};
    for (const auto& e : expected) {
      const auto f = found.find(e.first);
      if (f == found.end() || f->second != e.second) ok = false;
    }
  }
  ok = ok && MoveFileExA(temporary, file, MOVEFILE_REPLACE_EXISTING);
  if (!ok) DeleteFileA(temporary);
  return ok ? 1 : 0;
}

int SettingsFileWrite(const char* target) {
  return SettingsFileChecked(
      target, [](const SettingsTarget& at, void*) { SettingsFileWalk(at, 1, 0, 0); }, nullptr);
}

void SettingsWriteFailedShow(const char* path) {
  char lead[StringLimit + 1];
  if (!StringLoad(MsgSettingsWriteFailed, lead)) lead[0] = 0;
  char text[StringLimit + 1 + MAX_PATH];
  snprintf(text, sizeof text, "%s%s", lead, path);
  MsgBoxText(GetFocus(), TitleStringId, text);
}
