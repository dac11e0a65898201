// Reading and writing the fields of the molecule formats' lines.
#include "files/exchange/line_fields.h"
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Powers of ten that a double holds exactly.
const double Tens[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool Blank(char c) { return c == ' ' || (unsigned char)(c - '\t') <= '\r' - '\t'; }   // blank, \t \n \v \f \r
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

// The directives of format over line; -2 where the runtime has to decide.
int FieldsScan(const char* line, const char* format, va_list args) {
  const char* p = line;
  int assigned = 0;
  for (const char* f = format; *f;) {
    if (Blank(*f)) {
      while (Blank(*f)) ++f;
      while (Blank(*p)) ++p;
      continue;
    }
    if (*f != '%') return -2;
    ++f;
    const bool skip = *f == '*';
    if (skip) ++f;
    int width = 0;
    while (Digit(*f)) width = width * 10 + (*f++ - '0');
    if (!width) width = INT_MAX;
    const char kind = *f++;
    if (kind == 'n') {
      if (!skip) *va_arg(args, int*) = (int)(p - line);
      continue;
    }
    while (Blank(*p)) ++p;
    // The line ends before the field: the fields read so far are the answer, unless none was
    // assigned (the runtime may then answer EOF) or a %n still waits (which it may still fill).
    if (!*p) return assigned > 0 && !strstr(f, "%n") ? assigned : -2;
    int used = 0;
    switch (kind) {
      case 'd': {
        int v = 0;
        if (!IntRead(p, width, &v, &used)) return -2;
        if (!skip) *va_arg(args, int*) = v;
        break;
      }
      case 'f': {
        float v = 0;
        if (!FloatRead(p, width, &v, &used)) return -2;
        if (!skip) *va_arg(args, float*) = v;
        break;
      }
      case 's':
        while (used < width && p[used] && !Blank(p[used])) ++used;
        if (!skip) {
          char* out = va_arg(args, char*);
          memcpy(out, p, (size_t)used);
          out[used] = 0;
        }
        break;
      default:
        return -2;
    }
    if (!skip) ++assigned;
    p += used;
  }
  return assigned;
}

void Append(LineBuild& line, const char* text, size_t n) {
  const size_t room = LineBuildSize - 1 - line.Length;
  if (n > room) n = room;
  memcpy(line.Text + line.Length, text, n);
  line.Length += n;
  line.Text[line.Length] = 0;
}

// The digits in digits[at..] right-aligned in width.
void Padded(LineBuild& line, const char* digits, size_t n, int width) {
  static const char blanks[] = "                                ";
  while (width > (int)n) {
    const size_t pad = (size_t)width - n < sizeof blanks - 1 ? (size_t)width - n : sizeof blanks - 1;
    Append(line, blanks, pad);
    width -= (int)pad;
  }
  Append(line, digits, n);
}

}  // namespace

int LineScan(const char* line, const char* format, ...) {
  va_list args, again;
  va_start(args, format);
  va_copy(again, args);
  int r = FieldsScan(line, format, args);
  if (r == -2) r = vsscanf(line, format, again);
  va_end(again);
  va_end(args);
  return r;
}

void LineStart(LineBuild& line) {
  line.Length = 0;
  line.Text[0] = 0;
}

void LineText(LineBuild& line, const char* text) { Append(line, text, strlen(text)); }

void LineChar(LineBuild& line, char c) { Append(line, &c, 1); }

void LineInt(LineBuild& line, int value, int width) {
  char digits[16];
  char* end = digits + sizeof digits;
  char* at = end;
  unsigned u = value < 0 ? 0u - (unsigned)value : (unsigned)value;
  do *--at = (char)('0' + u % 10);
  while (u /= 10);
  if (value < 0) *--at = '-';
  Padded(line, at, (size_t)(end - at), width);
}

// A float times 10^decimals (up to 6) is exact in a double: 24 bits of the float and 14 of 5^6.
// Rounded half to even on that exact value, as the runtime rounds, the digits are the runtime's.
void LineFixed(LineBuild& line, float value, int width, int decimals) {
  char digits[64];
  if (!std::isfinite(value) || std::fabs(value) >= 1e9f || decimals < 0 || decimals > 6) {
    const int n = snprintf(digits, sizeof digits, "%*.*f", width, decimals, (double)value);
    Append(line, digits, n < 0 ? 0 : (size_t)n < sizeof digits ? (size_t)n : sizeof digits - 1);
    return;
  }
  const double scaled = std::fabs((double)value) * Tens[decimals];
  const double whole = std::floor(scaled);
  const double rest = scaled - whole;
  uint64_t u = (uint64_t)whole;
  if (rest > 0.5 || (rest == 0.5 && (u & 1))) ++u;
  // The whole part is below 10^9; both parts are cut in 32 bits, where a division by ten is a
  // multiplication (a 64-bit one is a library call per digit here).
  static const uint32_t Places[7] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  uint32_t whole_part, fraction;
  if (u <= 0xFFFFFFFFull) {
    whole_part = (uint32_t)u / Places[decimals];
    fraction = (uint32_t)u % Places[decimals];
  } else {
    whole_part = (uint32_t)(u / Places[decimals]);
    fraction = (uint32_t)(u % Places[decimals]);
  }
  char* end = digits + sizeof digits;
  char* at = end;
  for (int k = 0; k < decimals; ++k, fraction /= 10) *--at = (char)('0' + fraction % 10);
  if (decimals) *--at = '.';
  do *--at = (char)('0' + whole_part % 10);
  while (whole_part /= 10);
  if (std::signbit(value)) *--at = '-';
  Padded(line, at, (size_t)(end - at), width);
}
