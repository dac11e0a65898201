// The number panes of the info line (pointer x, y, z, zoom factor, and a count or a value), the
// help that dialogs' help buttons open, a relative-difference test, and the acoustic signals.
#pragma once
#include <windows.h>
#include <cstdint>

struct View;

// Panes 1 to 4: the point (mm) relative to the current grid's origin, y upward, in the display
// unit (mm, else inch), and the view's zoom.
void InfoShowCoords(const float point[3], const View* view);
// The four texts InfoShowCoords writes, each at least 24 bytes.
void InfoCoordTexts(const float point[3], const View* view, char texts[4][24]);
// Pane 5: a count (0 clears), or a value formatted with one real and one text placeholder
// (show 0 clears). Each clears only what it has shown itself.
void InfoShowCount(uint16_t count);
void InfoShowValue(float value, const char* unit, const char* format, uint16_t show);
extern uint16_t InfoCountShown;
extern uint16_t InfoValueShown;

// Sets the help context from string id and opens help on it (command 1001).
void HelpOnContext(int id);
// 1 when |(b - a) / (b + 0.000001)| is below tolerance.
int FRelDiffBelow(float a, float b, float tolerance);

// Signals: 0 a short tick, 1 a snap to a handle, 2 a snap to the grid or an AutoChem position,
// others a low tone. Kinds 1 and 2 sound at most once per canvas message. Silent while the Beep
// switch is off.
enum { SignalTick = 0, SignalSnapHandle = 1, SignalSnapGrid = 2 };
void SignalBeep(int kind);   // the tones are SignalTone's (core/messages.h)
// The canvas clears the once-flag at the start of every message it handles.
void SignalBeepOnceClear();
extern uint16_t SignalBeepOnce;
void BeepTone(int frequency, int duration);
