// Test-mode diagnostics that every layer may use: the fourteen trace switches of the CHECKPOINTS
// dialog, the busy-wait delay (also used by animations), the key-controlled single step, and the
// debug texts drawn straight onto the screen. With the settings switch Beta_TestMode off the
// single step and the screen texts do nothing.
#pragma once
#include <windows.h>
#include <cstdint>

// In the order of the check boxes 1250 to 1263, all 0 at start and never stored.
enum TraceSwitch {
  TraceMoveStatus, TraceBondStatus, TraceActivate, TraceHotSpot, TraceDrawElement, TraceTestElement,
  TraceTestRegion, TraceFontLoad, TraceAutopos, TraceXX, TraceRegions, TraceWaitMode, TraceStepMode, TraceIO,
  TraceSwitchCount
};
extern uint16_t TraceSwitches[TraceSwitchCount];
// The switches by the names their readers use.
extern uint16_t& DrawElement;
extern uint16_t& WaitMode;
extern uint16_t& StepMode;

// Busy-waits ms milliseconds on the tick count; a positive ms returns at once while Ctrl is held,
// a negative one waits -ms milliseconds whatever keys are held.
void DelayMs(int ms);
// The single step: 1 at once when test mode is off or Ctrl is held. Key 0 waits until Insert and
// Delete are both up, then until one goes down (1 for Insert, 0 for Delete, Delete winning when
// both go down), then until both are up again. Another key waits until it is up, down and up
// again, and gives 1.
int DebugKeyWait(int key);
// In test mode: ".%d.    " with n at the top left of the screen, on an opaque background.
void DebugNumberShow(int32_t n);
// Draws text at x 0 of the screen in "Helv" 12 on an opaque background: y >= 0 sets the line
// position first; a negative y draws at the current position, then moves 14 pixels down and draws
// a separator of 30 dashes there. In test mode only.
void DebugTextOut(const char* text, int32_t y);
extern int32_t DebugTextLine;
