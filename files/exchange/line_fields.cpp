// Reading and writing the fields of the molecule formats' lines.
#include "files/exchange/line_fields.h"
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Powers of ten that a double holds exactly.
const double Tens[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool Digit(char c) { return c >= '0' && c <= '9'; }

// A signed run of at most nine digits within width characters.
bool IntRead(const char* p, int width, int* value, int* used) {
  int i = 0;
  const bool negative = p[0] == '-';
  if (p[0] == '-' || p[0] == '+') i = 1;
  int v = 0, digits = 0;
  for (; i < width && Digit(p[i]); ++i) {
    if (++digits > 9) return false;
    v = v * 10 + (p[i] - '0');
  }
  if (!digits) return false;
  *value = negative ? -v : v;
  *used = i;
  return true;
}

// A plain decimal within width characters, converted as the runtime converts it: the decimal's
// digits make an integer below 2^53 and the point a power of ten, so that their quotient is the
// correctly rounded double; its float is the correctly rounded float unless the double lies
// exactly halfway between two floats, where a second rounding could differ from the first.
bool FloatRead(const char* p, int width, float* value, int* used) {
  int i = 0;
  const bool negative = p[0] == '-';
  if (p[0] == '-' || p[0] == '+') i = 1;
  {
    // The rule for coordinates and charges: at most nine digits. Below 2^24 the digits and a
    // power of ten up to 10^10 are exact floats, and their quotient in float arithmetic is the
    // correctly rounded float, which is what the double's rounding gives (never exactly halfway
    // between two floats for such numbers: checked for every one of them).
    uint32_t m = 0;
    int digits = 0, point = -1, k = i;
    for (; k < width; ++k) {
      const unsigned d = (unsigned)(unsigned char)p[k] - '0';
      if (d <= 9) {
        m = m * 10 + d;
        if (++digits > 9) break;
      } else if (p[k] == '.' && point < 0) {
        point = k;
      } else {
        break;
      }
    }
    const char next = k < width ? p[k] : 0;
    if (digits && digits <= 9 && m < (1u << 24) && next != 'e' && next != 'E' && next != 'x' && next != 'X' &&
        next != 'p' && next != 'P') {
      static const float Powers[10] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f};
      const int decimals = point < 0 ? 0 : k - point - 1;
      const float f = (float)(int32_t)m / Powers[decimals];
      *value = negative ? -f : f;
      *used = k;
      return true;
    }
  }
  // The digits gather in 32 bits while they fit (nine digits, the rule for coordinates), then in
  // 64: arithmetic on 64 bits and its conversion to a double are library calls on this processor.
  uint32_t small = 0;
  uint64_t m = 0;
  int significant = 0, decimals = 0;
  bool point = false, any = false;
  for (; i < width; ++i) {
    const char c = p[i];
    if (Digit(c)) {
      any = true;
      if (small || c != '0') {
        ++significant;
        if (significant > 15) return false;
        if (significant == 10) m = small;
      }
      if (significant < 10) small = small * 10 + (uint32_t)(c - '0');
      else m = m * 10 + (uint64_t)(c - '0');
      if (point) ++decimals;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!any || decimals > 22) return false;
  // A character that would carry the number on (an exponent, a hexadecimal or binary mark) is
  // the runtime's to read.
  if (i < width) {
    const char c = p[i];
    if (c == 'e' || c == 'E' || c == 'x' || c == 'X' || c == 'p' || c == 'P') return false;
  }
  const double d = (significant < 10 ? (double)(int32_t)small : (double)(int64_t)m) / Tens[decimals];
  if (d != 0 && d < 1e-37) return false;   // near the floats' smallest values
  uint64_t bits;
  memcpy(&bits, &d, sizeof bits);
  if ((bits & 0x1FFFFFFFull) == 0x10000000ull) return false;
  const float f = (float)d;
  *value = negative ? -f : f;
  *used = i;
  return true;
}

void Append(LineBuild& line, const char* text, size_t n) {
  const size_t room = LineBuildSize - 1 - line.Length;
  if (n > room) n = room;
  TextCopy(line.Text + line.Length, text, n);
  line.Length += n;
  line.Text[line.Length] = 0;
}

// The characters from at to end right-aligned in width (the blanks' loop is not to become a call
// of the runtime's memset either).
__attribute__((optimize("no-tree-loop-distribute-patterns")))
void Padded(LineBuild& line, const char* at, const char* end, int width) {
  size_t n = (size_t)(end - at);
  size_t pad = width > (int)n ? (size_t)width - n : 0;
  size_t room = LineBuildSize - 1 - line.Length;
  if (pad > room) pad = room;
  char* to = line.Text + line.Length;
  for (size_t k = 0; k < pad; ++k) to[k] = ' ';
  room -= pad;
  if (n > room) n = room;
  TextCopy(to + pad, at, n);
  line.Length += pad + n;
  line.Text[line.Length] = 0;
}

}  // namespace

// The compiler would turn these loops back into the runtime's calls. A line is copied sixteen
// characters at a time, the last sixteen overlapping what was copied before; a field of a few
// characters as two overlapping parts of eight or four.
__attribute__((optimize("no-tree-loop-distribute-patterns")))
void TextCopy(char* to, const char* from, size_t n) {
  if (n >= 16) {
    for (size_t k = 0; k + 16 < n; k += 16) memcpy(to + k, from + k, 16);
    memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    memcpy(to, from, 8);
    memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    memcpy(to, from, 4);
    memcpy(to + n - 4, from + n - 4, 4);
  } else {
    for (size_t k = 0; k < n; ++k) to[k] = from[k];
  }
}

__attribute__((optimize("no-tree-loop-distribute-patterns")))
size_t TextLength(const char* text) {
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

namespace {

bool Control(char c) { return (unsigned char)c < 32 || c == 127; }

// The characters [*at, *end) of a line's columns [from, from + width) without the blanks around
// them: false when the line ends before them or they are blank.
bool ColumnField(const char* line, size_t length, size_t from, size_t width, const char** at, const char** end) {
  if (from >= length) return false;
  const char *p = line + from, *e = line + (from + width < length ? from + width : length);
  while (p < e && *p == ' ') ++p;
  while (e > p && e[-1] == ' ') --e;
  *at = p;
  *end = e;
  return p < e;
}

}  // namespace

bool NumberWhole(const char* text, size_t length, float* value) {
  if (!length || length > 250) return false;
  int used = 0;
  if (FloatRead(text, (int)length, value, &used) && (size_t)used == length) return true;
  // What the plain reading leaves to the runtime: an exponent, many digits, a rounding to check.
  size_t i = text[0] == '+' || text[0] == '-' ? 1 : 0, digits = 0;
  for (; i < length && Digit(text[i]); ++i) ++digits;
  if (i < length && text[i] == '.')
    for (++i; i < length && Digit(text[i]); ++i) ++digits;
  if (!digits) return false;
  if (i < length && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < length && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exponent = 0;
    for (; i < length && Digit(text[i]); ++i) ++exponent;
    if (!exponent) return false;
  }
  if (i != length) return false;
  char copy[256];
  TextCopy(copy, text, length);
  copy[length] = 0;
  float v = 0;
  if (sscanf(copy, "%f", &v) != 1) return false;
  *value = v;
  return true;
}

bool IntegerWhole(const char* text, size_t length, int* value) {
  int used = 0;
  return length && length <= 10 && IntRead(text, (int)length, value, &used) && (size_t)used == length;
}

int WordNumber(const char*& at, float* value) {
  const char* p = at;
  while (*p == ' ') ++p;
  at = p;
  if (!*p) return FieldAbsent;
  // Mostly a plain decimal that ends where the word ends: read once.
  int used = 0;
  if (FloatRead(p, INT_MAX, value, &used) && (p[used] == ' ' || !p[used])) {
    at = p + used;
    return FieldTaken;
  }
  size_t n = 0;
  while (p[n] && p[n] != ' ') ++n;
  at = p + n;
  return NumberWhole(p, n, value) ? FieldTaken : FieldDamaged;
}

int WordInteger(const char*& at, int* value) {
  const char* p = at;
  while (*p == ' ') ++p;
  at = p;
  if (!*p) return FieldAbsent;
  size_t n = 0;
  while (p[n] && p[n] != ' ') ++n;
  at = p + n;
  return IntegerWhole(p, n, value) ? FieldTaken : FieldDamaged;
}

int WordText(const char*& at, char* text, size_t size) {
  const char* p = at;
  while (*p == ' ') ++p;
  at = p;
  text[0] = 0;
  if (!*p) return FieldAbsent;
  bool control = false;
  size_t n = 0;
  for (; p[n] && p[n] != ' '; ++n) control = control || Control(p[n]);
  at = p + n;
  if (control) return FieldDamaged;
  const size_t kept = n < size ? n : size - 1;
  TextCopy(text, p, kept);
  text[kept] = 0;
  return FieldTaken;
}

bool WordSkip(const char*& at) {
  const char* p = at;
  while (*p == ' ') ++p;
  if (!*p) {
    at = p;
    return false;
  }
  while (*p && *p != ' ') ++p;
  at = p;
  return true;
}

size_t LineLength(const char* line, size_t most) {
  size_t n = 0;
  while (n + 4 <= most && line[n] && line[n + 1] && line[n + 2] && line[n + 3]) n += 4;
  while (n < most && line[n]) ++n;
  return n;
}

int ColumnNumber(const char* line, size_t length, size_t from, size_t width, float* value) {
  if (from >= length) return FieldAbsent;
  const char *p = line + from, *end = line + (from + width < length ? from + width : length);
  while (p < end && *p == ' ') ++p;
  if (p == end) return FieldAbsent;
  {
    // Mostly a plain decimal of at most nine digits right-aligned in its columns, converted as
    // FloatRead converts one; anything else is left to the readings below.
    const char* q = p + (*p == '-' || *p == '+');
    uint32_t m = 0;
    int digits = 0, decimals = 0;
    for (; q < end && (unsigned)(*q - '0') <= 9; ++q, ++digits) m = m * 10 + (uint32_t)(*q - '0');
    if (q < end && *q == '.') {
      const char* first = ++q;
      for (; q < end && (unsigned)(*q - '0') <= 9; ++q) m = m * 10 + (uint32_t)(*q - '0');
      decimals = (int)(q - first);
      digits += decimals;
    }
    if (q == end && digits && digits <= 9 && m < (1u << 24)) {
      static const float Powers[10] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f};
      const float f = (float)(int32_t)m / Powers[decimals];
      *value = *p == '-' ? -f : f;
      return FieldTaken;
    }
  }
  // Mostly a plain decimal right-aligned in its columns: read once.
  int used = 0;
  if (FloatRead(p, (int)(end - p), value, &used) && p + used == end) return FieldTaken;
  while (end > p && end[-1] == ' ') --end;
  return NumberWhole(p, (size_t)(end - p), value) ? FieldTaken : FieldDamaged;
}

int ColumnCoordinate(const char* line, size_t length, size_t from, size_t width, int decimals, float* value,
                     size_t* used) {
  *used = width;
  const size_t end = from + width;
  if (decimals > 0 && (size_t)decimals < width && end < length && Digit(line[end]) && line[from] != ' ' &&
      line[end - (size_t)decimals] == '.') {
    bool digits = true;
    for (size_t k = end - (size_t)decimals + 1; k < end; ++k) digits = digits && Digit(line[k]);
    if (digits) {
      *used = width + 1;
      return ColumnNumber(line, length, from, width + 1, value);
    }
  }
  return ColumnNumber(line, length, from, width, value);
}

bool ColumnPlace(const char* line, size_t length, size_t from, size_t width, int decimals, float* const place[3],
                 size_t* after) {
  for (int k = 0; k < 3; ++k) {
    size_t used = 0;
    if (ColumnCoordinate(line, length, from, width, decimals, place[k], &used) != FieldTaken) return false;
    from += used;
  }
  *after = from;
  return true;
}

int ColumnInteger(const char* line, size_t length, size_t from, size_t width, int* value) {
  const char *p, *end;
  if (!ColumnField(line, length, from, width, &p, &end)) return FieldAbsent;
  return IntegerWhole(p, (size_t)(end - p), value) ? FieldTaken : FieldDamaged;
}

int ColumnText(const char* line, size_t length, size_t from, size_t width, char* text, size_t size) {
  text[0] = 0;
  const char *p, *end;
  if (!ColumnField(line, length, from, width, &p, &end)) return FieldAbsent;
  for (const char* c = p; c < end; ++c)
    if (*c == ' ' || Control(*c)) return FieldDamaged;
  size_t n = (size_t)(end - p);
  if (n >= size) n = size - 1;
  TextCopy(text, p, n);
  text[n] = 0;
  return FieldTaken;
}

// Counted and copied in one pass.
__attribute__((optimize("no-tree-loop-distribute-patterns")))
void LineText(LineBuild& line, const char* text) {
  char* to = line.Text + line.Length;
  const char* const last = line.Text + LineBuildSize - 1;
  while (*text && to < last) *to++ = *text++;
  *to = 0;
  line.Length = (size_t)(to - line.Text);
}

void LineText(LineBuild& line, const char* text, size_t length) { Append(line, text, length); }

namespace {

int DigitCount(uint32_t u) {
  int n = 1;
  for (; u >= 10000; u /= 10000) n += 4;
  return n + (u >= 10) + (u >= 100) + (u >= 1000);
}

// Where a field of n characters right-aligned in width ends, its blanks written and the line
// grown by it, for the digits to be written backwards from there; null when the field does not
// fit whole (it is then put together apart and cut). Written in place, the digits are not stored
// twice, nor read back in wider words right after their byte stores.
__attribute__((optimize("no-tree-loop-distribute-patterns")))
char* FieldEnd(LineBuild& line, size_t n, int width) {
  const size_t pad = width > (int)n ? (size_t)width - n : 0;
  if (line.Length + pad + n > LineBuildSize - 1) return nullptr;
  char* to = line.Text + line.Length;
  for (size_t k = 0; k < pad; ++k) to[k] = ' ';
  line.Length += pad + n;
  line.Text[line.Length] = 0;
  return line.Text + line.Length;
}

// The decimal digits of u written backwards from end: where they begin.
char* DigitsBack(char* end, uint32_t u) {
  do *--end = (char)('0' + u % 10);
  while (u /= 10);
  return end;
}

// The fixed decimal u / 10^decimals written backwards from end: where it begins. At least one
// digit before the point.
char* FixedBack(char* end, uint64_t u, int decimals, bool negative) {
  char* at = end;
  int places = 0;
  if (u > 0xFFFFFFFFull) {
    // The nine lowest places cut in 32 bits, then the rest of the number.
    uint32_t low = (uint32_t)(u % 1000000000u);
    u /= 1000000000u;
    for (; places < 9; ++places, low /= 10) {
      if (places == decimals && decimals) *--at = '.';
      *--at = (char)('0' + low % 10);
    }
  }
  uint32_t v = (uint32_t)u;
  for (; places < decimals; ++places, v /= 10) *--at = (char)('0' + v % 10);
  if (places == decimals && decimals) *--at = '.';
  at = DigitsBack(at, v);
  if (negative) *--at = '-';
  return at;
}

}  // namespace

__attribute__((optimize("no-tree-loop-distribute-patterns")))
void LineInt(LineBuild& line, int value, int width) {
  const unsigned u = value < 0 ? 0u - (unsigned)value : (unsigned)value;
  if (char* end = FieldEnd(line, (size_t)(DigitCount(u) + (value < 0)), width)) {
    char* at = DigitsBack(end, u);
    if (value < 0) at[-1] = '-';
    return;
  }
  char digits[16];
  char* end = digits + sizeof digits;
  char* at = DigitsBack(end, u);
  if (value < 0) *--at = '-';
  Padded(line, at, end, width);
}

// A float times 10^decimals (up to 6) is exact in a double: 24 bits of the float and 14 of 5^6,
// and below 10^15 for a float below 10^9. Rounded half to even on that exact value, as the
// runtime rounds, the digits are the runtime's. The whole part is cut off by conversions of 32
// bits (a 64-bit one, and floor, are library calls on this processor), and the digits are cut
// in 32 bits, where a division by ten is a multiplication.
__attribute__((optimize("no-tree-loop-distribute-patterns")))
void LineFixed(LineBuild& line, float value, int width, int decimals) {
  // The molecule formats know no infinite coordinate: no peer reads "inf" or "nan" as a number.
  if (!std::isfinite(value)) value = 0;
  char digits[64];
  const float magnitude = std::fabs(value);
  if (!(magnitude < 1e9f) || decimals < 0 || decimals > 6) {
    const int n = snprintf(digits, sizeof digits, "%*.*f", width, decimals, (double)value);
    Append(line, digits, n < 0 ? 0 : (size_t)n < sizeof digits ? (size_t)n : sizeof digits - 1);
    return;
  }
  const double scaled = (double)magnitude * Tens[decimals];
  uint64_t u;
  double rest;
  if (scaled < 2147483648.0) {
    const uint32_t whole = (uint32_t)(int32_t)scaled;
    rest = scaled - (double)whole;
    u = whole;
  } else {
    // Below 2^50: the high part is below 2^18 and the low one below 2^32, which is converted
    // from below 2^31 and put back together; every step is exact.
    const uint32_t high = (uint32_t)(int32_t)(scaled * (1.0 / 4294967296.0));
    const double low = scaled - (double)high * 4294967296.0;
    const uint32_t low_whole = low < 2147483648.0 ? (uint32_t)(int32_t)low
                                                  : (uint32_t)(int32_t)(low - 2147483648.0) + 0x80000000u;
    rest = low - (double)low_whole;
    u = (uint64_t)high << 32 | low_whole;
  }
  if (rest > 0.5 || (rest == 0.5 && (u & 1))) ++u;
  const bool negative = std::signbit(value);
  if (u <= 0xFFFFFFFFull) {
    const int places = DigitCount((uint32_t)u) > decimals ? DigitCount((uint32_t)u) : decimals + 1;
    if (char* end = FieldEnd(line, (size_t)(places + (decimals > 0) + negative), width)) {
      FixedBack(end, u, decimals, negative);
      return;
    }
  }
  char* end = digits + sizeof digits;
  Padded(line, FixedBack(end, u, decimals, negative), end, width);
}

// The digits of the whole part are as many as the width leaves beside the sign, the point and the
// decimals. Below 10^9 the value times 10^decimals is exact in a double, as is 10^places - 0.5
// below 10^15: the number fits exactly when that product lies below it, for at 10^places - 0.5
// itself LineFixed rounds half to even, up to the first number that does not fit.
bool FixedFits(float value, int width, int decimals) {
  if (!std::isfinite(value) || decimals < 0 || decimals > 6) return false;
  const int places = width - decimals - (decimals > 0) - (std::signbit(value) ? 1 : 0);
  if (places < 1) return false;
  const double magnitude = std::fabs((double)value);
  if (magnitude < 1e9 && places + decimals <= 15)
    return magnitude * Tens[decimals] < Tens[places + decimals] - 0.5;
  LineBuild line;
  LineStart(line);
  LineFixed(line, value, 0, decimals);
  return (int)line.Length <= width;
}
