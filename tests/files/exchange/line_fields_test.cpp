// The program's own field reader and writer against the runtime's sscanf and snprintf.
#include <gtest/gtest.h>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include "files/exchange/line_fields.h"

namespace {

std::string Fixed(float v, int width, int decimals) {
  LineBuild line;
  LineStart(line);
  LineFixed(line, v, width, decimals);
  return line.Text;
}

std::string Printed(float v, int width, int decimals) {
  char text[80];
  snprintf(text, sizeof text, "%*.*f", width, decimals, (double)v);
  return text;
}

float FromBits(uint32_t bits) {
  float f;
  memcpy(&f, &bits, sizeof f);
  return f;
}

}  // namespace

TEST(LineFields, FixedDecimalsAreWhatPrintfWrites) {
  // Halves at the last place round to even; negative values that round to zero keep their sign.
  const float table[] = {0.0f,     -0.0f,     0.03125f,  0.09375f,   -0.03125f, 2.5f,       3.5f,       0.5f,
                         -0.00001f, 0.00005f, 1.00005f,  12.00015f,  999.99995f, -9999.9999f, 123456.789f,
                         999999999.0f, 1e9f, -1e9f, 3.4028235e38f, FLT_MIN, FLT_TRUE_MIN,
                         0.1f, 0.2f, 0.3f, 1.0f / 3,
                         // Around the 32-bit limits of the scaled value, and the largest below 1e9.
                         2147.4836f, 2147.4837f, 4294.9673f, 4294.9672f, -4294.9673f, 214748.36f, 429496.73f,
                         1048576.25f, 1048576.75f, -1048576.25f, 8388607.5f, 16777215.0f, 999999936.0f,
                         -999999936.0f, 999999.94f, 0.0000005f, -0.0000005f, 0.00000049f};
  for (float v : table)
    for (int width : {0, 9, 10})
      for (int decimals : {0, 1, 4, 6}) EXPECT_EQ(Printed(v, width, decimals), Fixed(v, width, decimals)) << v;
  // Coordinates as the readers deliver them, and any float at all.
  std::mt19937 random(52);
  for (int k = 0; k < 200000; ++k) {
    const float coordinate = (float)((int)(random() % 4000000) - 2000000) / 10000.0f;
    const float any = FromBits((uint32_t)random());
    const int decimals = k % 2 ? 4 : 6;
    ASSERT_EQ(Printed(coordinate, 10, decimals), Fixed(coordinate, 10, decimals)) << coordinate;
    ASSERT_EQ(Printed(std::isfinite(any) ? any : 0.0f, 9, decimals), Fixed(any, 9, decimals)) << any;
  }
  // No molecule format knows an infinite number: what is none is written as 0.
  for (float v : {INFINITY, -INFINITY, NAN, -NAN})
    for (int width : {0, 9, 10})
      for (int decimals : {0, 4, 6}) EXPECT_EQ(Printed(0, width, decimals), Fixed(v, width, decimals)) << v;
}

TEST(LineFields, FixedDecimalsAtHalvesAndLimitsAreWhatPrintfWrites) {
  std::mt19937 random(53);
  for (int decimals = 0; decimals <= 6; ++decimals) {
    // (2k + 1) / 2^(decimals + 1) times 10^decimals ends in exactly .5: both neighbours of the
    // half, small and far beyond 32 bits, either sign.
    for (int k = 0; k < 20000; ++k) {
      const uint32_t odd = 2 * (k < 100 ? (uint32_t)k : (uint32_t)(random() % (1u << 23))) + 1;
      const float half = std::ldexp((float)odd, -(decimals + 1)) * (k % 2 ? -1.0f : 1.0f);
      ASSERT_EQ(Printed(half, 0, decimals), Fixed(half, 0, decimals)) << half << " " << decimals;
    }
    // The floats next to the values whose scaled value is 2^31, 2^32 or 10^15, and to 1e9.
    for (double limit : {2147483648.0, 4294967296.0, 1e15}) {
      float v = (float)(limit / std::pow(10.0, decimals));
      for (int k = 0; k < 3; ++k) v = std::nextafter(v, 0.0f);
      for (int k = 0; k < 7; ++k, v = std::nextafter(v, INFINITY))
        for (float w : {v, -v}) EXPECT_EQ(Printed(w, 10, decimals), Fixed(w, 10, decimals)) << w << " " << decimals;
    }
    // Magnitudes from 1e-8 to 1e9 alike.
    for (int k = 0; k < 20000; ++k) {
      const float v = (float)std::pow(10.0, (double)(random() % 17000000) / 1000000.0 - 8.0) * (k % 2 ? -1.0f : 1.0f);
      ASSERT_EQ(Printed(v, 9, decimals), Fixed(v, 9, decimals)) << v << " " << decimals;
    }
  }
}

TEST(LineFields, IntegersAndTextsAreWhatPrintfWrites) {
  for (int v : {0, 7, -7, 99, 999, 1000, -100, 65535, INT_MAX, INT_MIN})
    for (int width : {0, 2, 3, 4, 5}) {
      LineBuild line;
      LineStart(line);
      LineText(line, "M");
      LineInt(line, v, width);
      LineChar(line, 'x');
      char want[40];
      snprintf(want, sizeof want, "M%*dx", width, v);
      EXPECT_STREQ(want, line.Text);
    }
  // The line keeps what fits and its end.
  LineBuild line;
  LineStart(line);
  for (int k = 0; k < 100; ++k) LineText(line, "abcdefghij");
  EXPECT_EQ((size_t)LineBuildSize - 1, strlen(line.Text));
  // A field near the end of the line keeps its blanks and as many of its characters as fit.
  for (int used = LineBuildSize - 24; used < LineBuildSize; ++used)
    for (int width : {0, 12}) {
      const std::string head(used, 'x');
      LineBuild cut;
      LineStart(cut);
      LineText(cut, head.c_str());
      LineInt(cut, -123456, width);
      LineChar(cut, ';');
      LineFixed(cut, -1234.5678f, width, 4);
      LineFixed(cut, 5000.25f, width, 6);   // its scaled value is beyond 32 bits
      char fields[80];
      snprintf(fields, sizeof fields, "%*d;%*.4f%*.6f", width, -123456, width, (double)-1234.5678f, width, 5000.25);
      EXPECT_EQ((head + fields).substr(0, LineBuildSize - 1), std::string(cut.Text)) << used;
      EXPECT_EQ(strlen(cut.Text), cut.Length);
    }
}

// A field is read as sscanf's %f and %d read it where it is wholly a number, as a word among
// blanks and in its columns; anything else where a number stands is damage, and a line or field
// without it is its absence.
TEST(LineFields, AFieldThatIsWhollyANumberIsReadAsSscanfReadsIt) {
  struct Word {
    const char* Text;
    bool Number;
  } words[] = {
      {"21.9410", true}, {"-1234.5678", true}, {"901.234567", true}, {".5", true}, {"+.5", true}, {"5.", true},
      {"-0.0", true}, {"2.5e1", true}, {"1.0e2", true}, {"2E-1", true}, {"1e+5", true}, {"16777217", true},
      {"1677721.6", true}, {"0.00000001", true}, {"99999999.9", true}, {"123456789.1", true}, {"0.123456789", true},
      {"12345678901234567890", true}, {"1.00000000000000000001", true}, {"0.000000000000000000000000001", true},
      {"1.0e39", true}, {"nan", false}, {"inf", false}, {"-INF", false}, {"0x1A", false}, {"-", false},
      {".", false}, {"e5", false}, {"1e", false}, {"1e+", false}, {"1.5abc", false}, {"3,0000", false},
      {"62\x13" "6126", false}, {"1.5.3", false}, {"--1", false}, {"+", false}, {"1.5\x7f", false}};
  for (const Word& w : words) {
    SCOPED_TRACE(w.Text);
    const size_t n = strlen(w.Text);
    float want = -99.0f;
    if (w.Number) {
      ASSERT_EQ(1, sscanf(w.Text, "%f", &want));
    }
    // As a word between others, and in columns wider than it.
    const std::string line = std::string("  x ") + w.Text + "  7";
    const char* at = line.c_str();
    float got = -99.0f;
    ASSERT_TRUE(WordSkip(at));
    EXPECT_EQ(w.Number ? FieldTaken : FieldDamaged, WordNumber(at, &got));
    if (w.Number) {
      EXPECT_EQ(0, memcmp(&want, &got, sizeof got)) << want << " " << got;
    }
    int seven = 0;
    EXPECT_EQ(FieldTaken, WordInteger(at, &seven));
    EXPECT_EQ(7, seven);
    got = -99.0f;
    EXPECT_EQ(w.Number ? FieldTaken : FieldDamaged, ColumnNumber(line.c_str(), line.size(), 3, n + 3, &got));
    if (w.Number) {
      EXPECT_EQ(0, memcmp(&want, &got, sizeof got));
    }
    EXPECT_EQ(w.Number, NumberWhole(w.Text, n, &got));
  }
  // The line's end and blank columns are the field's absence, a blank inside a field damage.
  const char* end = "   ";
  float v = 0;
  int i = 0;
  char text[8];
  EXPECT_EQ(FieldAbsent, WordNumber(end, &v));
  EXPECT_EQ(FieldAbsent, WordInteger(end, &i));
  EXPECT_EQ(FieldAbsent, WordText(end, text, sizeof text));
  EXPECT_FALSE(WordSkip(end));
  const char* columns = "    1.0000          1 2.0  C   Cl x";
  const size_t length = strlen(columns);
  EXPECT_EQ(FieldAbsent, ColumnNumber(columns, length, 10, 10, &v));
  EXPECT_EQ(FieldDamaged, ColumnNumber(columns, length, 20, 8, &v));
  EXPECT_EQ(FieldAbsent, ColumnNumber(columns, length, 40, 10, &v));
  EXPECT_EQ(FieldTaken, ColumnNumber(columns, 4 + 5, 0, 10, &v));   // a line cut inside the field
  EXPECT_EQ(1.0f, v);
  EXPECT_EQ(FieldTaken, ColumnText(columns, length, 27, 3, text, sizeof text));
  EXPECT_STREQ("C", text);
  EXPECT_EQ(FieldDamaged, ColumnText(columns, length, 31, 4, text, sizeof text));
  // Integers: a sign and at most nine digits.
  struct Integer {
    const char* Text;
    bool Whole;
    int Value;
  } integers[] = {{"12", true, 12},  {"-7", true, -7},       {"+3", true, 3},  {"999999999", true, 999999999},
                  {"1234567890", false, 0}, {"1.0", false, 0}, {"1x", false, 0}, {"-", false, 0},
                  {"", false, 0}};
  for (const Integer& n : integers) {
    int value = -1;
    EXPECT_EQ(n.Whole, IntegerWhole(n.Text, strlen(n.Text), &value)) << n.Text;
    if (n.Whole) {
      EXPECT_EQ(n.Value, value) << n.Text;
    }
  }
  // A word of text keeps what its room holds; a control character inside it is damage.
  const char* words_line = "Cabcdefghij C\x01l";
  EXPECT_EQ(FieldTaken, WordText(words_line, text, sizeof text));
  EXPECT_STREQ("Cabcdef", text);
  EXPECT_EQ(FieldDamaged, WordText(words_line, text, sizeof text));
  // Decimals of every length and size, as a reader meets them.
  std::mt19937 random(48);
  for (int k = 0; k < 100000; ++k) {
    char line[64];
    const int decimals = (int)(random() % 10);
    const double d = ((double)random() - 2147483648.0) / std::pow(10.0, (double)(random() % 12));
    snprintf(line, sizeof line, "%.*f %.*f", decimals, d, (int)(random() % 5), d / 3);
    float a[2] = {-1, -1}, b[2] = {-1, -1};
    ASSERT_EQ(2, sscanf(line, "%f%f", &a[0], &a[1])) << line;
    const char* at = line;
    ASSERT_EQ(FieldTaken, WordNumber(at, &b[0])) << line;
    ASSERT_EQ(FieldTaken, WordNumber(at, &b[1])) << line;
    ASSERT_EQ(0, memcmp(a, b, sizeof a)) << line;
  }
}

// A number fits its field when printf writes it in at most the field's width: around the bounds of
// the molecule writers' fields (ten, nine and eight columns with four decimals), where the last
// place rounds up to one more digit, with either sign, for any float at all; what is no finite
// number never fits.
TEST(LineFields, ANumberFitsItsFieldWhenPrintfWritesItInTheFieldsWidth) {
  auto fits = [](float v, int width, int decimals) { return (int)Printed(v, 0, decimals).size() <= width; };
  for (int width : {6, 8, 9, 10, 12})
    for (int decimals : {0, 2, 4, 6}) {
      for (double bound : {1.0, 10.0, 100.0, 1000.0, 10000.0, 100000.0, 1e6, 1e7, 1e8, 1e9, 1e10}) {
        float v = (float)(bound - 0.5 / std::pow(10.0, decimals));
        for (int k = 0; k < 4; ++k) v = std::nextafter(v, 0.0f);
        for (int k = 0; k < 9; ++k, v = std::nextafter(v, INFINITY))
          for (float w : {v, -v})
            EXPECT_EQ(fits(w, width, decimals), FixedFits(w, width, decimals)) << w << " " << width << " " << decimals;
      }
      for (float v : {0.0f, -0.0f, -0.00001f, 99999.9999f, -9999.9999f, 99999.99995f, -9999.99995f, 3.4028235e38f})
        EXPECT_EQ(fits(v, width, decimals), FixedFits(v, width, decimals)) << v << " " << width << " " << decimals;
    }
  EXPECT_TRUE(FixedFits(99999.99f, 10, 4));
  EXPECT_FALSE(FixedFits(100000.0f, 10, 4));
  EXPECT_TRUE(FixedFits(-9999.999f, 10, 4));
  EXPECT_FALSE(FixedFits(-10000.0f, 10, 4));
  EXPECT_TRUE(FixedFits(-999.9999f, 9, 4));
  EXPECT_FALSE(FixedFits(-1000.0f, 9, 4));
  std::mt19937 random(54);
  for (int k = 0; k < 100000; ++k) {
    const float any = FromBits((uint32_t)random());
    if (!std::isfinite(any)) continue;
    const int width = 6 + k % 7, decimals = k % 3 ? 4 : 6;
    ASSERT_EQ(fits(any, width, decimals), FixedFits(any, width, decimals)) << any << " " << width;
  }
  for (float v : {INFINITY, -INFINITY, NAN})
    for (int width : {9, 10, 60}) EXPECT_FALSE(FixedFits(v, width, 4)) << v;
}
