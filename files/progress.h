// The progress count of long operations in the info line and the S key that aborts them.
#pragma once
#include <cstdint>

struct ProgressCounters {
  uint16_t Total;   // steps since the last reset
  uint16_t Steps;   // steps since the last display
};
extern ProgressCounters Progress;

// 0 resets both counters; 1 counts a step and shows the total every 100 steps; any other value
// counts a step and shows the total at once (info pane 5).
void ProgressStep(int k);
// 1 when the S key is held down, or when the next waiting message is a key-down of S (left in the
// queue, with a short signal); else 0.
int FUserAbort();
