// Texts from the string table, error and question boxes, the current help context and the
// once-only memory of missing resources. Every box the program shows goes through here.
#pragma once
#include <windows.h>
#include <cstdint>
#include "core/string_ids.h"

// Once-only error memory: 1 a cursor, 2 a bitmap, 8 a string failed to load. Cleared whenever the
// application becomes active.
enum : uint32_t { ErrorCursor = 1, ErrorBitmap = 2, ErrorString = 8 };
extern uint32_t ErrorFlags;
extern int32_t HelpContext;        // current help context number, 0 = none
extern int32_t HelpContextLastId;  // string id of the last HelpContextSet
extern char TextScratch[256];      // shared composition buffer, valid until the next shell call

enum { StringLimit = 99 };         // a loaded text holds at most 98 characters and its NUL

// Loads string id into buffer (at least 100 bytes) and removes a star-and-four-digit help prefix.
// Returns the buffer, or null for a missing or empty string (buffer empty, ErrorString noted).
char* StringLoad(int id, char* buffer);
// As StringLoad, but the prefix sets HelpContext (0 when the text has none). The info line's loader.
char* StringLoadHelp(int id, char* buffer);
// Sets HelpContext from the prefix of string id, loading the string only when needed.
void HelpContextSet(int id);
// Sets the window's text to string id.
void WindowTextFromId(HWND window, int id);

// Error box: default beep, OK button, exclamation icon.
void MsgBoxId(HWND owner, int caption_id, int text_id);
void MsgBoxText(HWND owner, int caption_id, const char* text);
// Question box with the caller's MB_ buttons and the question icon; returns the pressed button.
int AskId(HWND owner, int caption_id, int text_id, UINT buttons);
int AskText(HWND owner, int caption_id, const char* text, UINT buttons);

// Names of the display units by the SystemParameters key Unit: 0 "mm", 1 "inch", 2 "Pt".
extern const char UnitNames[3][5];
// Range errors: string text_id, then the bounds on a second line, " (%.2f <-> %.2f) " and, when
// unit_flag is set, the current unit's name; the integer form "(%d <-> %d)". Callers pass bounds
// already converted into the display unit.
void MsgBoxRangeFloat(HWND owner, int caption_id, int text_id, float lower, float upper, uint16_t unit_flag);
void MsgBoxRangeInt(HWND owner, int caption_id, int text_id, int32_t lower, int32_t upper);

// A cursor or bitmap failed to load: shows message_id (917, 916) only while ErrorFlags is 0, then
// notes error_flag, so one report per activation of the application.
void ResourceFailureReport(uint32_t error_flag, int message_id);

// Where texts come from: LoadStringA on ResourceInstance() while null. Tests put a table of their
// own in front (same contract as LoadStringA: returns the length, 0 for no string).
extern int (*StringTableRead)(int id, char* buffer, int limit);

// Test switch "Add Info IDs": the info line shows message ids in front of its texts, and new help
// numbers go to InfoLineLinks.HelpNumberShow.
extern uint16_t ShowInfoIds;

// InfoMessage's special ids besides a string id (> 0) and 0 (no message: the second 0 in a row
// clears the pane).
enum { InfoPrevious = -1, InfoRepaint = -2, InfoClear = -3 };

struct View;

// The info line and the shell's other services of the texts, for the layers below the shell:
// start-up (ShellLinksInstall) installs the shell's InfoMessage, SignalBeep, SignalBeepOnceClear,
// InfoShowCount, InfoShowCoords and InfoShowValue, the dialogs' UnitIndex and the diagnostics'
// DebugNumberShow. While null a message, a count, a point or a help number shows nothing, a signal
// sounds its tone (without the Beep switch or the once-per-message rule, which belong to the
// shell) and the range messages name mm. Ids as for InfoMessage (-3 clears the pane).
struct InfoLineHooks {
  void (*Message)(int32_t id);
  void (*Signal)(int kind);            // 0 tick, 1 snap to a handle, 2 snap to the grid
  void (*SignalOnceClear)();           // the canvas starts handling a message
  void (*Count)(uint16_t count);       // 0 clears
  void (*Coords)(const float point[3], const View* view);
  // The value pane: value in format (one real and one text placeholder) with unit; show 0 clears.
  void (*Value)(float value, const char* unit, const char* format, uint16_t show);
  // The display unit whose name the range messages append (0 mm, 1 inch, 2 pt).
  int (*UnitIndex)();
  // In test mode with the info ids switched on, every new help number is also shown on the screen.
  void (*HelpNumberShow)(int32_t number);
};
extern InfoLineHooks InfoLineLinks;
inline void InfoLineMessage(int32_t id) {
  if (InfoLineLinks.Message) InfoLineLinks.Message(id);
}
void InfoLineSignal(int kind);
inline void InfoLineSignalOnceClear() {
  if (InfoLineLinks.SignalOnceClear) InfoLineLinks.SignalOnceClear();
}
inline void InfoLineCount(uint16_t count) {
  if (InfoLineLinks.Count) InfoLineLinks.Count(count);
}
inline void InfoLineCoords(const float point[3], const View* view) {
  if (InfoLineLinks.Coords) InfoLineLinks.Coords(point, view);
}
inline void InfoLineValue(float value, const char* unit, const char* format, uint16_t show) {
  if (InfoLineLinks.Value) InfoLineLinks.Value(value, unit, format, show);
}
// The tone of a signal kind: 500 Hz 3 ms, 1776 Hz 16 ms, 2368 Hz 20 ms, any other 100 Hz 50 ms.
void SignalTone(int kind);

// The trace sink of traced functions ("->-> Name" on entry, "<-<- Name" on exit): does nothing.
inline void Trace(const char*) {}
