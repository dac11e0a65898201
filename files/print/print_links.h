// What printing needs from the layers above it: the canvas's extents computation and the shell's
// dialog placement. Start-up fills the record (ShellLinksInstall); tests install their own. A null
// member means: the extents are an empty box, and the boxes keep the place their template gives.
#pragma once
#include <windows.h>
#include <cstdint>

struct PrintServiceHooks {
  // Computes DrawingExtents over the live objects (only the selected ones when selected_only is
  // set), widened by the line widths and shifts of PrintParameters, not limited to active objects.
  // extents receives x min, y min, x max, y max.
  void (*ExtentsCompute)(uint16_t selected_only, float extents[4]);
  // Places a print dialog by its own placement record ("ZZ").
  void (*DialogPlace)(HWND dialog);
};
extern PrintServiceHooks PrintServiceLinks;
