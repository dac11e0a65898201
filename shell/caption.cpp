// The main caption and the captions of dialogs that show a file name.
#include "shell/caption.h"
#include "core/app_state.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/string_ids.h"
#include <cstdio>
#include <cstring>

uint16_t BrowsingMode = 0;
char BrowsedFileName[260] = "";

// Appends as much of part as fits; a long path never runs past the buffer.
static void Append(char* text, size_t capacity, const char* part) {
  size_t used = strlen(text);
  if (used + 1 >= capacity) return;
  snprintf(text + used, capacity - used, "%s", part);
}

static void AppendString(char* text, size_t capacity, int id) {
  char part[100];
  StringLoad(id, part);
  Append(text, capacity, part);
}

void CaptionSet(HWND window, int id, const char* name) {
  const size_t capacity = sizeof TextScratch;
  TextScratch[0] = 0;
  if (id == MainCaptionStringId) {
    AppendString(TextScratch, capacity, MsgProgramName);
    Append(TextScratch, capacity, " ");
    AppendString(TextScratch, capacity, VersionStringId);
    Append(TextScratch, capacity, "  ");
    AppendString(TextScratch, capacity, CaptionExtraStringId);
  } else {
    AppendString(TextScratch, capacity, id);
  }
  Append(TextScratch, capacity, "  ");
  if (BrowsingMode == 0) {
    if (name && name[0]) Append(TextScratch, capacity, name);
    else AppendString(TextScratch, capacity, UntitledStringId);
  } else {
    Append(TextScratch, capacity, " ");
    AppendString(TextScratch, capacity, TemplateWordStringId);
    Append(TextScratch, capacity, ": ");
    Append(TextScratch, capacity, BrowsedFileName);
  }
  if (BetaTestMode) {
    Append(TextScratch, capacity, "          ");
    BuildDateText(TextScratch, capacity);
  }
  SetWindowTextA(window, TextScratch);
}

// "Www Mmm dd hh:mm:ss yyyy": day at 8, month with its blank at 4, time at 11, year at 20.
void BuildDateTextFrom(const char* stamp, char* text, size_t capacity) {
  char part[40];
  if (strlen(stamp) < 24) return;
  snprintf(part, sizeof part, "%.2s %.4s%.2s  %.5s ", stamp + 8, stamp + 4, stamp + 22, stamp + 11);
  Append(text, capacity, part);
  AppendString(text, capacity, VersionStringId);
}

// The compiler gives "Mmm dd yyyy" and "hh:mm:ss"; the weekday is worked out for the full form.
static void BuildStamp(char stamp[32]) {
  static const char months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  static const char days[] = "SunMonTueWedThuFriSat";
  const char* date = __DATE__;
  int month = 1;
  while (month < 12 && strncmp(months + 3 * (month - 1), date, 3) != 0) ++month;
  int day = (date[4] == ' ' ? 0 : date[4] - '0') * 10 + (date[5] - '0');
  int year = 0;
  sscanf(date + 7, "%d", &year);
  static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  int y = month < 3 ? year - 1 : year;
  int weekday = (y + y / 4 - y / 100 + y / 400 + offsets[month - 1] + day) % 7;
  snprintf(stamp, 32, "%.3s %.6s %s %d", days + 3 * weekday, date, __TIME__, year);
}

void BuildDateText(char* text, size_t capacity) {
  char stamp[32];
  BuildStamp(stamp);
  BuildDateTextFrom(stamp, text, capacity);
}
