// 3D effects on records: widths of bonds and sizes of atom labels scaled by the atoms' depth
// (Effects3DDepthScale), and crossing bonds sorted so that the nearer one of each crossing comes
// to the foreground with its halo (Effects3DCrossings). The options live in the import and export
// parameters; the effects dialog's command calls both.
#pragma once
#include <cstdint>

// Services the effects call: the S key that aborts them and the info line's object counter.
// The defaults read the program's key seam and count through the model's progress link.
struct Effects3DHooks {
  int (*KeyDown)(int virtual_key);
  void (*ProgressStep)(int code);
};
extern Effects3DHooks Effects3DLinks;
extern const Effects3DHooks Effects3DLinksDefault;

// selected_only 0: every live object; otherwise only the selected ones.
void Effects3DDepthScale(uint16_t selected_only);
void Effects3DCrossings(uint16_t selected_only);
