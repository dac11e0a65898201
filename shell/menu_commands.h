// The commands of the select, view, grid, mode, parameter, setup, help and test menus (their
// handlers are declared with the others in command_handler.h), and the small rules they are made
// of, which the tests call directly. Files: select_view_commands.cpp (select, view, grid and
// mode), parameter_commands.cpp (parameter, setup and help) and diagnostic_commands.cpp (the Test
// menu).
#pragma once
#include <windows.h>
#include <cstdint>

// The AutoChem bits after "Auto&Distanz Modus" and "Auto&Winkel Modus" (before the button's own
// handler settles the mode for the latter).
uint16_t AutoDistanceBits(uint16_t bits);
uint16_t AutoAngleBits(uint16_t bits);

// The help file: the program directory, "\" unless it ends with one, the program name (string
// 1001) and ".hlp". path holds MAX_PATH bytes.
void HelpFilePath(char* path);

// The label "Atoms --> numbers" gives atom i: "%d" below 10, else the tens and the units joined
// by the label markup "&" ("%d&%d"). text holds 16 bytes.
void AtomNumberLabel(int i, char* text);

// The test switch of command 922 with which the label code traces its characters.
extern uint16_t LabelTraceSwitch;
