// Stand-ins for services whose own modules are not in the program yet (see the header).
#include "render/pending_chemistry_services.h"
#include <cmath>
#include "model/geometry.h"
#include "model/object_buffer.h"
#include "core/seams.h"

int JunctionStartShift = 0;

NeighbourBondListRecord NeighbourBondList = {{}, -1};
uint16_t PointMoveFragmentDrag = 0;
uint16_t DrawElement = 0, WaitMode = 0, StepMode = 0;

void DelayMs(int ms) {
  const bool always = ms < 0;
  const uint32_t wait = (uint32_t)(ms < 0 ? -ms : ms);
  if (!always && KeyStateAsync(VK_CONTROL) < 0) return;
  const uint32_t start = ClockTicks();
  while (ClockTicks() - start < wait) ClockSleep(1);
}

int DebugKeyWait(int key) {
  if (!(DrawElement || StepMode) || KeyStateAsync(VK_CONTROL) < 0) return 1;
  while (!(KeyStateAsync(key) < 0)) ClockSleep(10);
  while (KeyStateAsync(key) < 0) ClockSleep(10);
  return 1;
}
