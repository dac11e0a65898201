// The hint rule the settings dialogs share: a pointer over the dialog sets the help context from
// its caption string; over a control whose id lies in [first, last] the info line shows the string
// with that id, elsewhere it is cleared.
#pragma once
#include <windows.h>
#include <cstdint>
#include "model/parameter_sets.h"

void DialogHintOnSetCursor(HWND dialog, HWND under, int help_id, int first, int last);
// Runs f with SystemParameters.Unit temporarily set to unit, so the length fields show and read
// in a unit the dialog has not stored yet.
template <class F> void WithDisplayUnit(int16_t unit, F f) {
  const int16_t kept = SystemParameters.Unit;
  SystemParameters.Unit = unit;
  f();
  SystemParameters.Unit = kept;
}
