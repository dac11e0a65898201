// String loading with help prefixes, and the message and question boxes.
#include "shell/messages.h"
#include "shell/seams.h"
#include <cctype>
#include <cstring>

uint32_t ErrorFlags = 0;
int32_t HelpContext = 0;
int32_t HelpContextLastId = 0;
char TextScratch[256];

// Loads the raw text; an empty entry counts as missing.
static bool StringLoadRaw(int id, char* buffer) {
  buffer[0] = 0;
  int n = LoadStringA(ResourceInstance(), (UINT)id, buffer, StringLimit);
  if (n <= 0) {
    buffer[0] = 0;
    ErrorFlags |= ErrorString;
    return false;
  }
  return true;
}

// Reads the help number of a prefixed text (up to four digits after the star).
static int32_t HelpPrefixNumber(const char* text) {
  int32_t number = 0;
  for (int i = 1; i <= 4 && isdigit((unsigned char)text[i]); ++i) number = number * 10 + (text[i] - '0');
  return number;
}

// Removes the star and the four characters after it, whatever they are.
static void HelpPrefixStrip(char* text) {
  if (text[0] != '*') return;
  size_t n = strlen(text);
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
  HelpContext = buffer[0] == '*' ? HelpPrefixNumber(buffer) : 0;
  HelpPrefixStrip(buffer);
  return buffer;
}

void HelpContextSet(int id) {
  if (id == HelpContextLastId && HelpContext != 0) return;
  char text[100];
  if (!StringLoadRaw(id, text)) return;
  HelpContext = text[0] == '*' ? HelpPrefixNumber(text) : 0;
  HelpContextLastId = id;
}

void WindowTextFromId(HWND window, int id) {
  StringLoad(id, TextScratch);
  SetWindowTextA(window, TextScratch);
}

static int BoxShow(HWND owner, int caption_id, const char* text, UINT style) {
  char caption[100];
  SoundMessageBeep(0);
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
