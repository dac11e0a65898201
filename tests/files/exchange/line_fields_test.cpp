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

TEST(LineFields, ScanningReadsWhatSscanfReads) {
  const char* const formats[] = {"%10f%10f%10f %3s%2d%3d", "%*4d%4d%9f%9f%9f%n", "%d%*s%f%f%f%255s",
                                 "%d %255s %f%f%f%*f%f", "%*s %d %*s %255s %*s %*s %f %f %f %f %d%n", "%d %7s%n",
                                 "%*d%d%d%255s", "%*s %*f %*f %f %f%n"};
  const char* const lines[] = {
      "   21.9410  136.5310   25.8780 N   0  0  0  0  0  0",
      "-1234.5678-234.5678901.234567 Cl  1  3",
      "   1   6   1.2345   2.3456  -3.4567C",
      "1 C1 1.0000 -2.5 .5 C.ar 1 <1> 0.0000",
      "atom 1 - C ** - -0.5 1.25 2.5e1 3.0 2 2 s 3 d ",
      "1   C    1.0e2 2E-1 0x1A 3.5",
      "16777217 16777219 0.1 +.5 5. - . e5",
      "16777215 1677721.6 0.00000001 -0.0 99999999.9 123456789.1 0.123456789",
      "   +1.5  nan  inf   INF",
      "12345678901234567890 1.00000000000000000001 0.000000000000000000000000001",
      "  1  2  1  0  0  0  0",
      "1100  2",
      "  N",
      "",
      "    1.0000    2.0000",
      "1.5abc 2.5",
      "    1 N3    21.9410 136.5310  25.8780     0.0000",
      "    1 N3    21.9410 136.5310",
      "atom 1 - C ** - 0 1 2 3",
      "   3",
      "12 ",
      "view 40 0.2164502 40 15 1 0 0 0 1 0 0 0 1 0 0 -40",
      "view 40 0.2164502",
  };
  for (const char* format : formats)
    for (const char* line : lines) {
      int i1 = -9, i2 = -9, i3 = -9, j1 = -9, j2 = -9, j3 = -9;
      float f[8], g[8];
      for (int k = 0; k < 8; ++k) f[k] = g[k] = -99.0f;
      char s1[256] = "?", s2[256] = "?";
      // Every format takes at most three ints, four floats and one text, in different orders:
      // both calls get the same pointers in the same order.
      int want, got;
      const std::string fmt = format;
      if (fmt == "%10f%10f%10f %3s%2d%3d") {
        want = sscanf(line, format, &f[0], &f[1], &f[2], s1, &i1, &i2);
        got = LineScan(line, format, &g[0], &g[1], &g[2], s2, &j1, &j2);
      } else if (fmt == "%*4d%4d%9f%9f%9f%n") {
        want = sscanf(line, format, &i1, &f[0], &f[1], &f[2], &i2);
        got = LineScan(line, format, &j1, &g[0], &g[1], &g[2], &j2);
      } else if (fmt == "%d%*s%f%f%f%255s") {
        want = sscanf(line, format, &i1, &f[0], &f[1], &f[2], s1);
        got = LineScan(line, format, &j1, &g[0], &g[1], &g[2], s2);
      } else if (fmt == "%d %255s %f%f%f%*f%f") {
        want = sscanf(line, format, &i1, s1, &f[0], &f[1], &f[2], &f[3]);
        got = LineScan(line, format, &j1, s2, &g[0], &g[1], &g[2], &g[3]);
      } else if (fmt == "%d %7s%n") {
        want = sscanf(line, format, &i1, s1, &i2);
        got = LineScan(line, format, &j1, s2, &j2);
      } else if (fmt == "%*s %*f %*f %f %f%n") {
        want = sscanf(line, format, &f[0], &f[1], &i1);
        got = LineScan(line, format, &g[0], &g[1], &j1);
      } else if (fmt == "%*d%d%d%255s") {
        want = sscanf(line, format, &i1, &i2, s1);
        got = LineScan(line, format, &j1, &j2, s2);
      } else {
        want = sscanf(line, format, &i1, s1, &f[0], &f[1], &f[2], &f[3], &i2, &i3);
        got = LineScan(line, format, &j1, s2, &g[0], &g[1], &g[2], &g[3], &j2, &j3);
      }
      SCOPED_TRACE(std::string(format) + " on \"" + line + "\"");
      EXPECT_EQ(want, got);
      EXPECT_EQ(i1, j1);
      EXPECT_EQ(i2, j2);
      EXPECT_EQ(i3, j3);
      EXPECT_STREQ(s1, s2);
      for (int k = 0; k < 8; ++k) EXPECT_EQ(0, memcmp(&f[k], &g[k], sizeof(float))) << k << ": " << f[k] << " " << g[k];
    }
  // Decimals of every length and size, as a reader meets them.
  std::mt19937 random(48);
  for (int k = 0; k < 100000; ++k) {
    char text[64];
    const int decimals = (int)(random() % 10);
    const double v = ((double)random() - 2147483648.0) / std::pow(10.0, (double)(random() % 12));
    snprintf(text, sizeof text, "%.*f %.*f", decimals, v, (int)(random() % 5), v / 3);
    float a[2] = {-1, -1}, b[2] = {-1, -1};
    const int want = sscanf(text, "%f%f", &a[0], &a[1]);
    ASSERT_EQ(want, LineScan(text, "%f%f", &b[0], &b[1])) << text;
    ASSERT_EQ(0, memcmp(a, b, sizeof a)) << text;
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
