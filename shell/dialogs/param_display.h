// The object parameter display: a child window over the palette area that lists the stored
// parameters of one clicked object, one label and value per line.
#pragma once
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

struct ObjectRecord;

// One line of the display: the label's text, the value's text (values end with one blank), a
// colour swatch (palette index, -1 none), and the advance to the next line.
struct ParLine {
  int LabelId;           // 0 = no label
  std::string Label;
  std::string Value;
  int Swatch;
  int Step;
};

// The lines the display shows for record r, in order. With dc the lines are also drawn there for
// a window width in pixels.
std::vector<ParLine> ParamDisplayLines(const ObjectRecord& r, HDC dc = nullptr, int width = 0);

// Menu command "Parameter &anzeigen": shows the display empty over the palette, disables the
// palette and puts the canvas into the mode in which a click chooses the object shown.
void ParamDisplayOpen();
// The display shows record index (0 = nothing) and is repainted.
void ParamDisplayShow(uint16_t index);
// Hides the display and enables the palette again.
void ParamDisplayHide();
