// The masks of EndPendingModes (canvas/end_modes.h): each bit closes one family of canvas modes
// or the construction. Here in core so that the layers below the canvas can name the mask they
// hand up through their hooks.
#pragma once
#include <cstdint>

// Mask bits, tested in the order select, view tools, grid tools, edit modes, transforms,
// parameter display, rubber band, construction.
enum : uint32_t {
  PendingViewTools = 0x1,      // magnifier and zoom box
  PendingGridTools = 0x2,      // grid position; grid orientation once its first point is set
  PendingEditModes = 0x4,      // point move, bond align and length, rotations, plane, join
  PendingSelect = 0x8,
  PendingTransforms = 0x10,
  PendingParamDisplay = 0x20,
  PendingRubberBand = 0x100,   // take the rubber band off the screen
  PendingConstruction = 0x200, // abandon the object under construction
  // The masks the callers hand over.
  PendingConstructions = 0x300,  // the rubber band and the construction only
  PendingModesOnly = 0x3F,       // every mode; the open construction stays (a tool change)
  PendingBeforeEditMode = 0x323, // all but the edit, select and transform modes: before one of
                                 // the edit or grid modes starts
  PendingAll = 0x33F,
};
