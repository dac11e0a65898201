// The start of a text and of its lines, over the import source.
#include "files/exchange/text_start.h"
#include <cstring>
#include "files/exchange/import_driver.h"

const char TextMark[TextMarkLength + 1] = "\xEF\xBB\xBF";

size_t TextStartPass() {
  size_t passed = 0;
  for (;;) {
    char c[TextMarkLength];
    int got = 0;
    while (got < TextMarkLength && ImportCharGet(&c[got]) == 0) {
      ++got;
      if (c[0] == TextEndMark) break;
    }
    if (got == 1 && c[0] == TextEndMark) {
      ++passed;
      continue;
    }
    if (got == TextMarkLength && memcmp(c, TextMark, TextMarkLength) == 0) {
      passed += TextMarkLength;
      continue;
    }
    while (got--) ImportSeek(-1);
    return passed;
  }
}
