// ToolState: the one record that says what a pointer message on the canvas does: the current
// drawing tool, the mode flags of the canvas state machine with their sub-states, the display
// switches, and the state of the object under construction and of the pointer. The palettes, the
// shortcut bar, the keyboard and the command handler write the tool part and switch modes on; the
// canvas and the mode handlers read it and switch their own mode off. Also the three mode
// predicates. Plain state of the one user-interface thread.
#pragma once
#include <windows.h>
#include <cstdint>

struct ToolStateRecord {
  // Tool part.
  uint16_t CurrentTool = 11;          // object type of the next object; 11 bond, 12/14 briefly
                                      // while the canvas makes an atom or aromatic circle
  uint16_t CurrentGraphicButton = 0;  // 0..7
  int32_t CurrentBondType = 0;        // 0..12
  int32_t CurrentAtomSymbol = 0;      // index of the pressed atom-symbol button
  char CurrentAtomText[256] = {};     // label of the next atom; empty = plain carbon bond ends
  int32_t CurrentArrowStyle = 0;      // 0..14 straight, 15..23 arc arrows, 24..32 Bezier arrows
  uint16_t ToolIsBezier = 0;          // CurrentTool 6 or 10
  uint16_t ToolIsCircle = 0;          // CurrentTool 5, 9 or 14
  uint16_t ToolIsText = 0;            // CurrentTool 4
  uint16_t ToolIsAnchor = 0;          // CurrentTool 8
  uint16_t RingSize = 0;              // ring size in force for the bond tool, 0 none, else 3..32
  uint16_t RingSizeChosen = 0;        // size of the pressed ring button
  int32_t RingButton = -1;            // pressed ring button, -1 none
  uint16_t PolygonRingSize = 0;       // 3..32 from the polygon dialog, for the sixth ring button
  uint16_t RingSizeHeld = 0;          // 3..9 while a digit key is held
  uint16_t AromaticCircleOption = 0;  // rings of fewer than 8 atoms get an aromatic circle
  uint16_t AutoChemFlags = 0;         // 1 AutoDistance, 2 AutoAngle, 4 toggled by menu command
  uint16_t AutoChemSuspended = 0;     // F held: AutoChem placement off
  uint16_t AutoChemIgnoreNeighbours = 0;
  int32_t CompassType = 0;            // 0 2D, 1 linear .. 5 inverting
  float CompassTorsion = 0.0f;        // radians
  float CurrentAtomDepth = 0.0f;      // z (mm) that new atoms take

  // Mode flags, 0 = off.
  uint16_t MagnifierMode = 0;         // 1 left zooms out, 2 left zooms in
  uint16_t ZoomBoxMode = 0;
  uint16_t TemplateChooserMode = 0;
  uint16_t TemplatePlaced = 0;
  uint16_t RotateZMode = 0;           // 1 on; 2 and 3 states of the keyboard and the handler
  uint16_t Rotate3DMode = 0;
  uint16_t PreviewSwitch = 0;         // print preview shown in the canvas (the preview mode)
  uint16_t BondMode = 0;              // 1 align a bond, 2 take the length of a picked bond
  uint16_t PlaneMode = 0;             // 1..3 steps
  uint16_t SelectMode = 0;            // select command id 301-307, 309, 324
  uint16_t GridPositionMode = 0;
  uint16_t GridOrientationMode = 0;
  uint16_t ShowParMode = 0;
  uint16_t PointMoveMode = 0;         // 1 on; 2 for a point edit begun with Shift
  uint16_t DeleteMode = 0;
  uint16_t MoveMode = 0;              // 1 plain, 11 fixed reference; remainder 3 by 10 while dragging
  uint16_t ZoomMode = 0;              // 1 uniform, 11 x, 21 y; remainder 5 by 10 while dragging
  uint16_t RotateMode = 0;            // 1 rotate, 11 zoom and rotate; remainder 5 while dragging
  uint16_t MirrorMode = 0;            // 1; 2 and 3 after one and two points
  int32_t JoinMode = 0;               // 1..5, 98, 99; negative: prepared, button not yet pressed

  // Sub-states that EndPendingModes also clears.
  uint16_t SelectBoxStarted = 0;      // first corner set; the box is HitRect
  uint16_t SelectBoxDrawn = 0;        // the box is on the screen in XOR
  uint16_t ZoomBoxStarted = 0;
  uint16_t ZoomBoxDrawn = 0;
  float ZoomBoxRect[4] = {};          // mm
  uint16_t GridOrientationStarted = 0;
  uint16_t SelectionDrawnSolid = 0;   // 0 while the selection shows as XOR feedback

  // Display switches.
  uint16_t MicroMode = 0;             // no handles looked for
  uint16_t QuickDisplay = 0;          // labels as frames, dashes off (the quick mode)
  uint16_t RulerShown = 0;
  uint16_t GridShown = 0;
  int32_t CurrentGrid = 0;            // 0 or 1

  // Construction and pointer state.
  uint16_t ConstructionIndex = 1;     // the record under construction: object count + 1
  uint16_t ConstructionCheckpoint = 0;  // first record of the last drawing action
  uint8_t ConstructionStep = 1;       // 1 = first point expected
  uint16_t Constructing = 0;          // an object's first point is set
  uint16_t RubberDrawn = 0;           // the record under construction is on the screen in XOR
  uint16_t Dragged = 0;               // the left button moved more than DragThreshold pixels
  float DragThreshold = 12.0f;        // pixels; 24 in the select and zoom-box modes
  float DragStart[3] = {};            // mm, the last press after snapping
  float WorldPoint[3] = {};           // mm, the pointer after snapping
  uint16_t HitIndex = 0;              // handle search result: object, handle number, type
  uint8_t HitHandle = 0;
  uint16_t HitType = 0;               // 0 nothing, 12 atom, 8 anchor point
  int32_t SwallowNextClick = 0;       // the next button press is ignored
  uint16_t PointerOutside = 1;        // the pointer is outside the canvas (or over compass/dialog)

  // Selection transforms as the edit commands start them.
  uint16_t TransformChanged = 0;      // the running transform has changed the selection
  uint16_t DuplicatePending = 0;      // the copies of a duplicate wait to be placed by the move mode
  int32_t ModePrompt = 0;             // string id of the prompt of the transform mode, 0 none

};
extern ToolStateRecord ToolState;

// Sets the tool state to its values at start.
void ToolStateInit();
// Sets ToolIsBezier, ToolIsCircle, ToolIsText and ToolIsAnchor from CurrentTool.
void ToolKindFlagsSet();

// PointMoveMode, RotateZMode, Rotate3DMode or BondMode on (not the plane and join modes).
bool IsEditModeActive();
// MoveMode, ZoomMode, RotateMode or MirrorMode on.
bool IsTransformModeActive();
// GridPositionMode, MagnifierMode, ZoomBoxMode or GridOrientationMode on.
bool IsViewModeActive();

// Pointer state of the canvas window.
extern uint32_t LastPointerPos;     // client pixels, x in the low word, y in the high word
extern uint16_t IgnoreMoveCount;    // pointer moves still to swallow
extern uint16_t AutoscrollFineStep; // set while the canvas scrolls at its edges: steps / 10
// 1 while the point-move mode drags whole objects (from the press to the release); the bond
// redraw then draws the marked objects with a moved atom.
extern uint16_t PointMoveDragging;
