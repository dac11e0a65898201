// EndPendingModes: closes whatever canvas interaction is still open before a command, a tool
// change or a mode button acts.
#pragma once
#include <cstdint>

// Mask bits, tested in the order select, view tools, grid tools, edit modes, transforms,
// parameter display, rubber band, construction.
enum : uint32_t {
  PendingViewTools = 0x1,      // magnifier and zoom box
  PendingGridTools = 0x2,      // grid position; grid orientation once its first point is set
  PendingEditModes = 0x4,      // point move, bond align, rotations, plane, join
  PendingSelect = 0x8,
  PendingTransforms = 0x10,
  PendingParamDisplay = 0x20,
  PendingRubberBand = 0x100,   // take the rubber band off the screen
  PendingConstruction = 0x200, // abandon the object under construction
  PendingAll = 0x33F,
};

void EndPendingModes(uint32_t mask);
