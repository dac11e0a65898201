// The selection transforms: the moving set (selected records and the bonds at selected atoms),
// the redraw of the drawing in passes around it, the temporary reference-point marker, the
// warning about duplicates still lying over their originals, the info-line prompt of a mode, and
// the move handlers. The numeric panel's two edit fields live here so that the handlers can write
// the running values into them; the shell's panel creates them. The moving set, the passes and
// the prompts are in transforms.cpp, the modes in transform_mirror.cpp, transform_rotate.cpp and
// transform_zoom.cpp.
#pragma once
#include <windows.h>
#include <cstdint>
#include <functional>
struct View;
struct ObjectRecord;

// Points are x, y, z in millimetres.
struct TransformStateRecord {
  float RefPoint[3];
  float LastPoint[3];
  float CurrentPoint[3];
  float StepDelta[3];
  float ZoomCentre[3];
  float ZoomRefDistance, ZoomDistance, ZoomTotal;
  float RotateCentre[3];
  float RotateRefAngle, RotateAngle, RotateTotal;
  float MirrorPoint1[3];
  float MirrorPoint2[3];
};
extern TransformStateRecord TransformState;
extern int32_t TransformPressCount;   // left presses since the reference point or centre was set

// The numeric panel's edit fields (first and second) and the one that gets the focus back after a
// release on the canvas. Null while the panel does not exist.
extern HWND NumInputFields[2];
extern HWND PanelFocusEdit;

// Record index is part of what a step changes: a live selected record, or a live bond one of
// whose atoms is selected. Selected markers and bonds between two unselected atoms are not.
bool MovingSet(int index);

// Redraws in the passes of code (1 erase the moving set, 2 repair the rest, 4 all normal, 5 the
// rest and the moving set in the moving colour, 8 XOR feedback of the moving set, 9 the rest and
// the feedback). Pass 1 visits the non-bond records before the bonds. SelectionRedraw draws on
// the canvas's screen context, SelectionRedrawDc on the context a paint hands it.
void SelectionRedraw(int code, const View* view);
void SelectionRedrawDc(HDC dc, int code, const View* view);

// kind != 0 appends the marker record (type 15) with that guide kind and draws it when a point is
// given; kind 0 removes it again when it is the last record. Either point may be null.
void RefPointMarker(const float* first, const float* second, const View* view, int kind);

// The error box about duplicates lying over their originals, while the Duplicate command's flag
// is still set (it is not cleared here).
void DuplicateWarning();

// Shows the prompt in the info line and keeps it as the prompt of the running mode.
void InfoPromptSet(int id);

// The move handlers: message is WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP or WM_RBUTTONDOWN;
// return 0 when a step was too small to apply, else 1. TrackMove hands MoveMode 10 and above on to
// TrackMoveFix.
int TrackMove(int value, UINT message, float point[3], View* view);

// The object hit by the press that started a move, zoom or rotate drag; the end-point snap leaves
// it out of its search, and every press clears it.
extern uint16_t TransformRefIndex;
// The pointer input's left press of these drags: the object under the press point (HitIndex of its
// handle search) becomes the drag's reference before the handler takes the press.
void TrackMovePress(float point[3], View* view);
void TrackZoomPress(float point[3], View* view);
void TrackRotatePress(float point[3], View* view);
int TrackMoveFix(int value, UINT message, float point[3], View* view);

// The rotation handlers (TrackRotate hands RotateMode 10 and above, zoom and rotate, on to
// TrackRotateFix). show_start 0 sets the centre without writing the start value into the panel.
// In the finishing state point[0] carries the angle in degrees (already negated from the panel's
// text) and, for zoom and rotate, point[1] the factor.
int TrackRotate(int show_start, UINT message, float point[3], View* view);
int TrackRotateFix(int show_start, UINT message, float point[3], View* view);

// The zoom handlers: TrackZoom hands ZoomMode 11..19 to TrackZoomX and 21..29 to TrackZoomY.
// Arguments as the rotation's; in the finishing state point[0] carries the typed total factor.
int TrackZoom(int show_start, UINT message, float point[3], View* view);
int TrackZoomX(int show_start, UINT message, float point[3], View* view);
int TrackZoomY(int show_start, UINT message, float point[3], View* view);

// The mirror: left presses set up to two points, the right press mirrors at the pressed point
// (no point set), the axis through the first point and it (one point), or the plane through the
// two points and it (two points; the selected atoms only), and ends the mode.
void TrackMirror(int value, UINT message, float point[3], View* view);

// Writes the z minimum and maximum of DrawingExtents from the live atoms (only those with the
// active mark when active_only is set); 99999 and -99999 when none qualifies.
void AtomZRange(int active_only);

// The common step of the move, zoom and rotations: the redraw before the change (the solid
// selection erased the first time, the previous feedback afterwards), the duplicates flag cleared
// and the change noted, then change on every record of the moving set in the two passes, each
// drawn as XOR feedback when feedback is set. A step whose result would hold a number that is not
// finite changes and draws nothing, is told (CoordinatesRefused) and gives false.
bool TransformStepApply(const View* view, bool feedback, const std::function<void(ObjectRecord&)>& change);
// The end of a handler that finishes by itself: the selection shown solid, the document marked
// changed when a step changed it, the duplicate warning, and all transform state ended.
void TransformFinish();
// Writes "%.2f" of value into panel field (0 or 1), its text selected when select is set.
void PanelFieldShow(int field, float value, bool select);
// The first panel field becomes the field of the focus and gets it.
void PanelFirstFieldFocus();
// Hides the numeric panel.
void NumPanelHide();
// Writes the display text into panel field (0 or 1) when it exists.
void PanelFieldSet(int field, const char* text);
// Set while PanelFieldSet writes a field: the panel's change notifications then come from the
// program, not from typing.
extern bool PanelFieldWriting;
// The factor from millimetres to the display unit of the settings.
float DisplayUnitFactor();
