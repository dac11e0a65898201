// The perspective dialog: the selected atoms of a 3D molecule projected from an eye point onto a
// picture plane, both picked in a small box that shows the selection from above (x across, z
// down). Every release re-applies the projection to the drawing as it was when the dialog opened
// (kept in the undo snapshot, slot 4); OK keeps the last result, Cancel restores the drawing.
#pragma once
#include <windows.h>
#include <cstdint>

// Fractions of the picking box, kept for the program run and stored in no settings file.
struct PerspectiveSettingsRecord {
  float vanishingX;   // from the box's left edge [0.5]
  float vanishingY;   // from its top edge [0.9]
  float horizon;      // from its top edge [0.5]
};
extern PerspectiveSettingsRecord PerspectiveSettings;

// The frame of the selection (mm): minimum corner, width, height and depth, S = max(W, D).
// Usable is 0 for no selection or no extent (S below 1e-6): then nothing is drawn or moved.
struct PerspectiveFrame {
  float X0, Y0, Z0, W, H, D, S;
  int Usable;
};
// The picture scale: a box fraction of 0.5 +- k stands for the frame's centre +- S.
constexpr float PerspectiveScale = 0.3f;

// The frame of the selected objects (DrawingExtents of the selection).
PerspectiveFrame PerspectiveFrameOfSelection();
// Projects the live selected atoms of the drawing by the settings, each taken through the change
// of the caller's step; returns how many moved.
class RecordsChange;
int PerspectiveProject(RecordsChange& change, const PerspectiveFrame& frame, const PerspectiveSettingsRecord& settings);
// A release: the drawing of slot 4 back in place of the current one, saved again, then
// projected. 1 on success; 0 when slot 4 could not be read, and then the drawing stays as it was
// (message 945 reports it).
int PerspectiveRelease(const PerspectiveFrame& frame, const PerspectiveSettingsRecord& settings);

INT_PTR CALLBACK PerspectiveDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Runs PERSPECTIVE over owner (the canvas): 1 after OK, 0 after Cancel.
int PerspectiveDialogRun(HWND owner);
