// Trace switches, delays, single steps and screen texts of test mode.
#include "core/diagnostics.h"
#include <cstdio>
#include <cstring>
#include "core/app_state.h"
#include "core/seams.h"

// Holds the trace switches and gives test mode its pauses and screen output. Keys are polled
// through the seams rather than read from messages, so a wait blocks its caller. DebugTextLine
// carries the line position from one text to the next.
uint16_t TraceSwitches[TraceSwitchCount] = {};
uint16_t& DrawElement = TraceSwitches[TraceDrawElement];
uint16_t& WaitMode = TraceSwitches[TraceWaitMode];
uint16_t& StepMode = TraceSwitches[TraceStepMode];
int32_t DebugTextLine = 0;

namespace {
bool Down(int key) { return KeyStateAsync(key) < 0; }
enum { PollMs = 10 };
}  // namespace

void DelayMs(int ms) {
  const bool always = ms < 0;
  const uint32_t wait = (uint32_t)(ms < 0 ? -ms : ms);
  // Ctrl is sampled once, so pressing it during the wait does not shorten it.
  if (!always && Down(VK_CONTROL)) return;
  const uint32_t start = ClockTicks();
  while (ClockTicks() - start < wait) ClockSleep(1);
}

int DebugKeyWait(int key) {
  if (!BetaTestMode || Down(VK_CONTROL)) return 1;
  // Waiting for release first keeps a key still held from the previous step from ending this one.
  if (key == 0) {
    while (Down(VK_INSERT) || Down(VK_DELETE)) ClockSleep(PollMs);
    while (!Down(VK_INSERT) && !Down(VK_DELETE)) ClockSleep(PollMs);
    int result = Down(VK_DELETE) ? 0 : 1;
    while (Down(VK_INSERT) || Down(VK_DELETE)) ClockSleep(PollMs);
    return result;
  }
  while (Down(key)) ClockSleep(PollMs);
  while (!Down(key)) ClockSleep(PollMs);
  while (Down(key)) ClockSleep(PollMs);
  return 1;
}


void DebugNumberShow(int32_t n) {
  if (!BetaTestMode) return;
  char text[32];
  snprintf(text, sizeof text, ".%ld.    ", (long)n);
  ScreenTextShow(text, 0);
}

void DebugTextOut(const char* text, int32_t y) {
  if (!BetaTestMode) return;
  if (y >= 0) {
    DebugTextLine = y;
    ScreenTextShow(text, DebugTextLine);
    return;
  }
  ScreenTextShow(text, DebugTextLine);
  DebugTextLine += 14;
  ScreenTextShow("------------------------------", DebugTextLine);
}
