// The AutoChem button of the shortcut bar: AutoAngle and its compass switched on and off (right
// button: the system parameters); the grid hides while AutoAngle is on.
#pragma once
#include <cstdint>

// Whether the grid was shown when AutoAngle came on; switching AutoAngle off shows it again.
extern uint16_t GridShownBeforeAutoChem;

// Button actions, index the button's.
void AutoChemClick(int index);
void AutoChemSettingsClick(int index);
