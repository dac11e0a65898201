// The settings dialogs: system switches and AutoChem geometry (SYSPARAM), the two grids
// (RASTERDLG), the screen calibration (KALIBRIERUNG) and the screen colours (SCREENCOLORS). Each
// edits a working copy of its parameter set and writes it back on OK, setting the set's change
// flag when something differs. The procedures run through DialogRun; the ...Run functions are what
// the menus and buttons call. Files: system_params_dlg.cpp, grid_dlg.cpp, calibration_dlg.cpp,
// screen_colors_dlg.cpp with its previews in screen_colors_draw.cpp, and exchange_effects_dlg.cpp
// (HYPERCHEM and EFFECTS).
#pragma once
#include <windows.h>
#include <cstdint>

// SYSPARAM: 0 after Cancel or nothing to redraw; 1 redraw the drawing, 2 the info line was
// switched (lay the main window out again), 3 the text substitution was switched (recompute bond
// junctions and redraw). Later rules win: unit, beep, substitution, label rotation, info line.
INT_PTR CALLBACK SysParamDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
int SystemParamsDialogRun(HWND owner);

// RASTERDLG over the canvas: 1 after OK (GridParameters holds the working copy), 0 after Cancel.
// The run function then sets the current grid's DirectionOffset from its type; redrawing the
// grid points is the caller's.
INT_PTR CALLBACK RasterDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
int GridDialogRun(HWND owner);
// Shown angle (degrees, 0 <= a < 360) of a stored grid direction (radians, opposite sense), and
// the stored direction of a typed angle (degrees). Any finite or not-finite input gives a value
// in range: a stored NaN or infinity shows as 0.
float GridDirectionShown(double direction);
double GridDirectionStored(float degrees);

// KALIBRIERUNG: 1 when the calibration changed (stored, and the canvas View recomputed), else 0.
INT_PTR CALLBACK CalibrationDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
int CalibrationDialogRun(HWND owner);

// SCREENCOLORS: result bits 1 menu colours, 2 drawing colours, 4 info line colours changed; 7
// after a calibration; 0 after Cancel (every field restored). The run function is all of the
// menu command: it ends pending modes, runs the dialog, rebuilds the shell's brushes and pens and
// repaints by the bits (1 palettes and shortcut bar, 2 the canvas, 4 the info line).
INT_PTR CALLBACK ScreenColorsDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
uint32_t ScreenColorsDialogRun(HWND owner);
// Paints the sample (128) or one of the previews (231 menu, 232 drawing, 233 info line) of
// SCREENCOLORS into dc, of a control with client size width x height. entry 0 refills the
// background first (and only then is the sample painted); moving shows the colour as the canvas
// shows moving objects (background overlaid with the XOR colour).
void ScreenColorsDraw(HWND control, HDC dc, int control_id, int entry, COLORREF color, int moving);

// The SCREENCOLORS scroll bar rule: the new 0..255 value of a bar at position by the scroll
// request (SB_ code, and the thumb position for SB_THUMBTRACK / SB_THUMBPOSITION).
int ScrollValueNew(int position, int code, int thumb);

// HYPERCHEM, the options page of the import and export file dialogs: 1 after OK (the working copy
// is the current ImportExportParameters), 0 after Cancel. The dialog's parameter (or the run
// function's options_page_open, may be null) points to the file dialog's flag that an options
// page is open; the dialog sets it to 1.
INT_PTR CALLBACK ImportExportOptionsDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
int ImportExportOptionsDialogRun(HWND owner, uint16_t* options_page_open);

// EFFECTS (command 224): 0 after Cancel; 16 from the perspective button; after OK the sum of 1
// (a depth-dependent row is on), 2 compute, 4 set, 8 clear the foreground attribute.
INT_PTR CALLBACK EffectsDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
int EffectsDialogRun(HWND owner);
