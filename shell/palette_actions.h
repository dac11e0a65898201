// What a left or a right click on the buttons of the two tool palettes, the compass type buttons
// and the template buttons does (PaletteButtonAction of shell/own_buttons.h): the tool state that
// changes, the buttons pressed and released, the dialogs opened and the commands sent.
#pragma once
#include <windows.h>
#include <cstdint>

// 1 once a template fragment has been picked in the template chooser (the canvas sets it); from
// then on the template button switches template placing on and off.
extern uint16_t TemplatePicked;
// 1 while a template file is chosen for the chooser (the template commands set and clear it).
extern uint16_t TemplateFileChosen;

// The compass services the compass type buttons use; the compass window provides them.
// The number of AutoChem candidate marks on the canvas (0 = none shown).
extern uint16_t AutoChemCandidateCount;
// Shows the torsion angle (degrees) in the compass's angle field.
void CompassAngleShow(float degrees);
// The join mode is told that the compass changed; same_type 1 when the type stayed.
void JoinCompassChanged(int same_type);
