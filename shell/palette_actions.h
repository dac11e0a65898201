// What a left or a right click on the buttons of the two tool palettes, the compass type buttons
// and the template buttons does (PaletteButtonAction): the tool state that
// changes, the buttons pressed and released, the dialogs opened and the commands sent.
#pragma once
#include <windows.h>
#include <cstdint>

// TemplatePicked: 1 once a template fragment has been picked in the template chooser (the canvas
// sets it); from then on the template button switches template placing on and off.
#include "canvas/template_place.h"
// 1 while a template file is chosen for the chooser (the template commands set and clear it).
extern uint16_t TemplateFileChosen;

// The template shown as the palettes' tool (shown 1: both template buttons pressed, the current
// bond, atom and graphic buttons released) or the current tool shown again (0); the canvas reaches
// it through OwnButtonLinks.TemplateTool.
void TemplateToolButtons(int shown);

// The click action of button index of group (right = 1 for the right button), run by the button
// procedure after its common handling.
void PaletteButtonAction(HWND button, int group, int index, int right);
