// The progress cylinder of the INSTALL dialog: a picture of a tube that fills from the bottom,
// half a pixel row per percent, drawn in XOR so every change toggles the rows between the old
// and the new level.
#pragma once
#include <windows.h>

struct ProgressCylinder {
  int Drawn;      // the picture has been drawn since the dialog was last repainted
  int X0, Y0;     // the picture's place in the control
  float Level;    // the row above which the tube is filled
  RECT Client;    // the control's client rectangle, taken when the dialog opens
};
extern ProgressCylinder Cylinder;

// Takes the control's rectangle and starts with an empty, undrawn cylinder.
void CylinderInit(HWND dialog);
// Shows the percentage (above 100 counts as 100, below 0 as 0) in the cylinder and the
// percent line.
void CylinderShow(HWND dialog, float percent);
