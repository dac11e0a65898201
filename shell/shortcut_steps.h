// The steps that the shortcut buttons' actions share: the buttons' handles and looks, the drawing's
// statistics, commands through the main window as a menu choice sends them, the canvas view kept
// for the view buttons' way back, and the AutoChem marks taken off.
#pragma once
#include <windows.h>
#include <cstdint>
#include "core/own_button_ids.h"
#include "core/tool_state.h"
#include "model/statistics.h"
#include "shell/own_buttons.h"

namespace shortcut_steps {

ToolStateRecord& T();
// The handle of shortcut button n; null outside the bar.
HWND Button(int n);
void Press(int n, uint16_t state = ButtonPressed);
void Release(int n);
// Toggles button n; 1 when it is pressed now.
uint16_t Toggle(int n);
// The drawing's statistics, counted afresh.
const ObjectStatisticsRecord& Stats();
bool HasLive();
bool HasAtoms();
// The next paint draws the drawing again from its first object.
void RedrawProgressive();
// A command through the main window, as a menu choice would send it; posted.
void Command(uint16_t id);
void CommandPost(uint16_t id);
// The canvas view before a view button changes it; the canvas view after it was replaced as a
// whole: rebuilt for the canvas's present size.
void ViewChange();
void ViewRebuilt();
// Takes the AutoChem marks of the construction off the canvas.
void MarksErase();

}  // namespace shortcut_steps
