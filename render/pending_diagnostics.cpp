// Stand-ins for the diagnostic switches (all off) and their two waits.
#include "render/pending_diagnostics.h"
#include <windows.h>
#include "core/seams.h"

// With these switches at 0 DebugKeyWait returns 1 at once, while DelayMs waits regardless of them.
uint16_t DrawElement = 0, WaitMode = 0, StepMode = 0;

void DelayMs(int ms) {
  const bool always = ms < 0;
  const uint32_t wait = (uint32_t)(ms < 0 ? -ms : ms);
  if (!always && KeyStateAsync(VK_CONTROL) < 0) return;
  // The unsigned difference from this start stays right when the tick counter wraps to zero.
  const uint32_t start = ClockTicks();
  while (ClockTicks() - start < wait) ClockSleep(1);
}

int DebugKeyWait(int key) {
  if (!(DrawElement || StepMode) || KeyStateAsync(VK_CONTROL) < 0) return 1;
  while (!(KeyStateAsync(key) < 0)) ClockSleep(10);
  while (KeyStateAsync(key) < 0) ClockSleep(10);
  return 1;
}
