// String loading with help prefixes, and the message and question boxes.
#include "core/messages.h"
#include "core/app_state.h"
#include "core/seams.h"
#include <cctype>
#include <cstdio>
#include <cstring>

// Loads texts from the string table, splits off their help numbers and shows them in message and
// question boxes. Text loads go through StringLoadRaw, which adds ErrorString to ErrorFlags on
// failure; the box functions then meet in BoxShow. ErrorFlags is shared with
// ResourceFailureReport, so an earlier failure of either sort silences its box. The hooks in
// InfoLineLinks may be null, and each use has a fallback or is skipped.
uint32_t ErrorFlags = 0;
int32_t HelpContext = 0;
int32_t HelpContextLastId = 0;
char TextScratch[256];
const char UnitNames[3][5] = {"mm", "inch", "Pt"};
uint16_t ShowInfoIds = 0;
InfoLineHooks InfoLineLinks = {};

void SignalTone(int kind) {
  // Kinds other than 0, 1 and 2, negative ones included, get the default tone.
  switch (kind) {
    case 0: SoundBeep(500, 3); break;
    case 1: SoundBeep(1776, 16); break;
    case 2: SoundBeep(2368, 20); break;
    default: SoundBeep(100, 50); break;
  }
}

void InfoLineSignal(int kind) {
  if (InfoLineLinks.Signal) InfoLineLinks.Signal(kind);
  else SignalTone(kind);
}
int (*StringTableRead)(int id, char* buffer, int limit) = nullptr;

// Loads the raw text; an empty entry counts as missing.
static bool StringLoadRaw(int id, char* buffer) {
  buffer[0] = 0;
  int n = StringTableRead ? StringTableRead(id, buffer, StringLimit)
                          : LoadStringA(ResourceInstance(), (UINT)id, buffer, StringLimit);
  if (n <= 0) {
    // Callers such as MsgBoxId ignore the result and use the buffer anyway, so it must hold an
    // empty text after a failure.
    buffer[0] = 0;
    ErrorFlags |= ErrorString;
    return false;
  }
  return true;
}

// Reads the help number of a prefixed text (up to four digits after the star).
static int32_t HelpPrefixNumber(const char* text) {
  // "*0042Datei" gives 42. Reading stops at the first non-digit, so a star without digits gives 0.
  int32_t number = 0;
  for (int i = 1; i <= 4 && isdigit((unsigned char)text[i]); ++i) number = number * 10 + (text[i] - '0');
  return number;
}

// A new help number also goes on the screen in test mode with the info ids on.
static void HelpContextTake(int32_t number) {
  HelpContext = number;
  if (BetaTestMode && ShowInfoIds && InfoLineLinks.HelpNumberShow) InfoLineLinks.HelpNumberShow(number);
}

// Removes the star and the four characters after it, whatever they are.
static void HelpPrefixStrip(char* text) {
  if (text[0] != '*') return;
  size_t n = strlen(text);
  // The cut is fixed at five, so numbers need padding to four digits: "*0042Datei" leaves "Datei",
  // but "*42Datei" would leave "tei". Texts shorter than five become empty.
  size_t cut = n < 5 ? n : 5;
  memmove(text, text + cut, n - cut + 1);
}

char* StringLoad(int id, char* buffer) {
  if (!StringLoadRaw(id, buffer)) return nullptr;
  HelpPrefixStrip(buffer);
  return buffer;
}

char* StringLoadHelp(int id, char* buffer) {
  if (!StringLoadRaw(id, buffer)) return nullptr;
  // The number has to be read before the strip removes it; a text without a star resets the
  // context to 0.
  HelpContextTake(buffer[0] == '*' ? HelpPrefixNumber(buffer) : 0);
  HelpPrefixStrip(buffer);
  return buffer;
}

void HelpContextSet(int id) {
  // A repeated id skips the string table unless the current help number is 0, in which case it is
  // read again.
  if (id == HelpContextLastId && HelpContext != 0) return;
  char text[100];
  // A missing string leaves both the help number and the last id as they were.
  if (!StringLoadRaw(id, text)) return;
  HelpContextTake(text[0] == '*' ? HelpPrefixNumber(text) : 0);
  HelpContextLastId = id;
}

void WindowTextFromId(HWND window, int id) {
  StringLoad(id, TextScratch);
  SetWindowTextA(window, TextScratch);
}

static int BoxShow(HWND owner, int caption_id, const char* text, UINT style) {
  char caption[100];
  SoundMessageBeep(0);
  // A missing caption goes to BoxRun as null, not as an empty string.
  const char* shown_caption = StringLoad(caption_id, caption) ? caption : nullptr;
  return BoxRun(owner, text, shown_caption, style);
}

void MsgBoxId(HWND owner, int caption_id, int text_id) {
  char text[100];
  StringLoad(text_id, text);
  BoxShow(owner, caption_id, text, MB_OK | MB_ICONEXCLAMATION);
}

void MsgBoxText(HWND owner, int caption_id, const char* text) {
  BoxShow(owner, caption_id, text, MB_OK | MB_ICONEXCLAMATION);
}

int AskId(HWND owner, int caption_id, int text_id, UINT buttons) {
  char text[100];
  StringLoad(text_id, text);
  return BoxShow(owner, caption_id, text, buttons | MB_ICONQUESTION);
}

int AskText(HWND owner, int caption_id, const char* text, UINT buttons) {
  return BoxShow(owner, caption_id, text, buttons | MB_ICONQUESTION);
}

// The range texts are short; snprintf keeps a composition with absurd bounds inside the buffer.
void MsgBoxRangeFloat(HWND owner, int caption_id, int text_id, float lower, float upper, uint16_t unit_flag) {
  char text[100];
  char composed[256];
  StringLoad(text_id, text);
  // With bounds 0.5 and 10 and the unit flag set, the second line reads " (0.50 <-> 10.00) mm" for
  // unit index 0, also used when no UnitIndex hook is set. The index is not checked, so the hook
  // must return 0 to 2.
  snprintf(composed, sizeof composed, "%s\n (%.2f <-> %.2f) %s", text, (double)lower, (double)upper,
           unit_flag ? UnitNames[InfoLineLinks.UnitIndex ? InfoLineLinks.UnitIndex() : 0] : "");
  MsgBoxText(owner, caption_id, composed);
}

void MsgBoxRangeInt(HWND owner, int caption_id, int text_id, int32_t lower, int32_t upper) {
  char text[100];
  char composed[160];
  StringLoad(text_id, text);
  snprintf(composed, sizeof composed, "%s\n(%d <-> %d)", text, (int)lower, (int)upper);
  MsgBoxText(owner, caption_id, composed);
}

void ResourceFailureReport(uint32_t error_flag, int message_id) {
  // Tested before the new flag is added, or the box would not appear for a first failure; later
  // failures only add their bits.
  if (ErrorFlags == 0) MsgBoxId(GetFocus(), TitleStringId, message_id);
  ErrorFlags |= error_flag;
}
