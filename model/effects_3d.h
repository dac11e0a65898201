// 3D effects on records: widths of bonds and sizes of atom labels scaled by the atoms' depth
// (Effects3DDepthScale), and crossing bonds sorted so that the nearer one of each crossing comes
// to the foreground with its halo (Effects3DCrossings). The options live in the import and export
// parameters; the effects dialog's command calls both.
#pragma once
#include <cstdint>

// The S key held down (KeyStateAsync) aborts them; they count the objects on the info line through
// the model's progress link (OpsProgressStep).

// selected_only 0: every live object; otherwise only the selected ones.
void Effects3DDepthScale(uint16_t selected_only);
void Effects3DCrossings(uint16_t selected_only);
