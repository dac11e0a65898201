// Stand-ins for neighbour services this folder calls before their owners provide them: the
// shell's signal and count pane.
#include "model/parameter_sets.h"
#include "core/seams.h"

void SignalBeep(int kind) {
  if (!SystemParameters.Beep) return;
  switch (kind) {
    case 0: SoundBeep(500, 3); break;
    case 1: SoundBeep(1776, 16); break;
    case 2: SoundBeep(2368, 20); break;
    default: SoundBeep(100, 50); break;
  }
}

void InfoShowCount(uint16_t) {}
