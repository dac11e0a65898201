// Settings load and save by parameter group: the group mask, loading and saving the groups of
// the mask through the settings file of FileSelection, making loaded groups take effect, and the
// PARAMTYPES page that chooses the groups.
#pragma once
#include <windows.h>
#include <cstdint>

enum : uint8_t { ParamGroupsEverything = 0xFF };
// Set to 0xFF by every file dialog of the kind "ini" before it shows; OK on PARAMTYPES replaces it.
extern uint8_t ParameterGroupMask;

// Loads the groups of the mask from the settings file; 1, or 0 when the file does not exist, or
// -1 when it holds none of the settings sections (no settings file: nothing is taken from it).
// A load that left keys out (a value not wholly a number, or beyond what the program produces)
// names them and their ranges in one message.
int SettingsLoad(uint8_t mask);
// Saves the groups of the mask into the settings file (the other groups keep what the file
// holds). 1; 0 when the user declines to overwrite or the file cannot be written whole (shown
// once; the file stays as it was and the changed flags are kept).
int SettingsSave(uint8_t mask);
// Einstellungen speichern: the save dialog of the kind "ini", then the groups it chose into the
// file chosen, with the comment typed there; the drawing keeps its own comment.
void SettingsSaveAsked();
// Makes freshly loaded groups take effect on the screen and in the object under construction.
void SettingsApply(uint8_t mask);
// The PARAMTYPES page: eight plain check boxes 257..264, OK sets ParameterGroupMask.
INT_PTR CALLBACK ParamTypesDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
enum { ParamTypesFirstBox = 257, ParamTypesLastBox = 264 };
