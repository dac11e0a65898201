// Stand-ins for the diagnostics of the test dialog that the bond junctions use, until the
// diagnostics provide them (pending_diagnostics.cpp gives each its documented behaviour in the
// simplest form).
#pragma once
#include <cstdint>

// Diagnostic switches of the test dialog.
extern uint16_t DrawElement, WaitMode, StepMode;
// Waits by polling the clock; returns at once while Ctrl is held unless ms is negative.
void DelayMs(int ms);
// While debug output is on and Ctrl is not held, waits for the key to go down and up; returns 1.
int DebugKeyWait(int key);
