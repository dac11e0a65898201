// Turning molecules with the mouse: in the drawing plane about their centre (RotateZMode), in
// space like a trackball or about the x or y axis alone (Rotate3DMode), and, with Shift, the part
// of a molecule on one side of a picked bond about that bond. The objects being turned carry the
// active mark and show as XOR feedback while a button is held; the angle turned so far shows in
// the info line's value pane. Also the snapping of an accumulated angle to 15-degree steps that
// the rotations share. Called with the buffers locked; point is the pointer in world mm.
#pragma once
#include <windows.h>
#include <cstdint>

struct RotationDragRecord {
  uint16_t PickedIndex;    // the object (bond) hit at the press
  int16_t DragActive;      // a free or z rotation drag is running
  float PrevPoint[3];      // the pointer at the last applied move
  float Centre[3];         // centroid of the marked objects
  float FactorX, FactorY;  // radians per mm of pointer travel, times the zoom
  float ZAngle;            // accumulated z rotation (radians)
  int16_t ZSense;          // 1 after the angle last crossed zero upward, 0 downward
  float LockIncrement;
  int16_t Changed;         // a move was applied since the press
  // The rotation about a bond.
  uint16_t AtomA, AtomB;
  float BondEndA[2], BondEndB[2];
  float BondAngle;
  float BondFactor;        // radians per mm of distance from the bond line
  int16_t BondChanged;
  int16_t BondActive;      // the press marked a part to turn
  // The snapping of AngleSnap.
  int16_t HoldCount;       // moves still to ignore
  float LastSnap;          // radians; 99999 = none
};
extern RotationDragRecord RotationDrag;

// The angle accumulated about the axis locked by the X or Y key (radians); 0 at every press.
extern float AxisLockAngle;

// The canvas hands every move, press and release of both rotation modes here: to RotateAboutBond
// while Shift is down at this message, else to RotateByMouse. Other messages do nothing.
void RotateMouseDispatch(UINT message, float point[3]);
void RotateByMouse(UINT message, float point[3]);
void RotateAboutBond(UINT message, float point[3]);
// The rotation cursor for the keys held: written into the canvas cursor on moves, switched to on
// the button messages.
void RotateCursorSet(UINT message);

// 1 when the caller may apply new_angle (possibly replaced by a multiple of 15 degrees that the
// move swept into, which is then held for RotationSkips moves); 0 when the move is to be ignored.
int16_t AngleSnap(float old_angle, float* new_angle);

// The radians of one degree as the rotations use it, and a whole turn.
constexpr float RotationDegree = 0.017453f;
