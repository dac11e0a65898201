// PRINTOPTIONS: the print options with their page preview. The dialog edits a working copy of
// PrintParameters and copies it back only on Schließen and Drucken (result 1: print).
#pragma once
#include <windows.h>
#include "model/parameter_sets.h"

// The dialog's working copy and the copy that Zurück restores the fit from.
extern PrintParameterSet PrintWorkingCopy;
extern PrintParameterSet PrintUndoCopy;

INT_PTR CALLBACK PrintOptionsDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

// Paints the page preview (control 1112) of the open dialog: mode 0 erases the drawing's
// rectangle, 1 draws it. Nothing while no print options are open.
void PrintOptionsPreviewPaint(HWND dialog, int mode);

// The factor that fits the drawing (its rectangle in the preview) into the printable area (in
// the preview): the smaller of the two ratios x faktor x 0.98, kept within 0.01 to 100; faktor
// unchanged when the drawing's rectangle has no width or no height.
float PrintFitFactor(float faktor, const RECT& printable, const RECT& drawing);
