// The program's long-lived GDI objects that every layer selects: the canvas device context, the
// info, background and menu brushes and the ruler pens. ResourcesUpdate of the shell makes and
// frees them; other code selects them but never deletes them.
#pragma once
#include <windows.h>

enum { RulerPenBackground = 0, RulerPenDialog = 1, RulerPenRuler = 2 };

struct ShellGdiObjectSet {
  HDC CanvasDC;          // taken once from the canvas, kept until exit
  HBRUSH InfoBrush;      // InfoBackground
  HBRUSH BackgroundBrush;  // DrawBackground; the canvas fills its client area with it
  HBRUSH MenuBrush;      // MenuBackground; the palettes, the shortcut bar and the parameter display
  HPEN RulerPens[3];     // background, dialog background and ruler colour, for the ruler
};
// The shade pens and the two moving pens are kept in RealizedColors, where the renderer finds them.
extern ShellGdiObjectSet ShellGdiObjects;
