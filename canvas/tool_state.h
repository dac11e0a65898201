// The canvas tool state: the current tool and the state of the object under construction, as far
// as the drawing model and the view read them, and the canvas's pointer state.
#pragma once
#include <windows.h>
#include <cstdint>

struct ToolStateRecord {
  uint16_t CurrentTool;          // object type of the next object; 11 bond
  int32_t CurrentBondType;       // 0..12
  int32_t CurrentArrowStyle;     // 0..14 straight, 15..23 arc arrows, 24..32 Bezier arrows
  uint16_t RingSize;             // ring size in force for the bond tool, 0 none
  uint16_t AromaticCircleOption; // rings of the bond tool get an aromatic circle
  int32_t CurrentGrid;           // 0 or 1
  uint16_t ConstructionIndex;    // the record under construction: object count + 1
  uint8_t ConstructionStep;      // 1 = first point expected
  uint16_t Constructing;         // an object's first point is set
  float CurrentAtomDepth;        // z of the atom last hit on the canvas, new atoms take it
  // Display switches and modes that drawing depends on.
  uint16_t PreviewSwitch = 0;      // print preview shown: every object takes the full-render path
  uint16_t QuickDisplay = 0;       // labels as frames, dashes off
  uint16_t PointMoveMode = 0;      // point-move tool on: XOR feedback shows handles
  uint16_t ZoomMode = 0;           // 1, 11, 21; 0 off
  uint16_t RotateMode = 0;         // 1, 11; above 10 while rotating and scaling
  // Construction and modes that the menu state, the idle step and closing read.
  uint16_t CheckpointIndex = 0;    // the construction index at the last checkpoint
  uint16_t RubberBandShown = 0;    // the rubber band of the object under construction is on screen
  uint16_t SelectMode = 0;         // the select command in force, 0 none
  uint16_t SelectionBoxDragging = 0;
  uint16_t ZoomBoxDragging = 0;
  uint16_t PointHeld = 0;          // the point-move mode holds a point
  uint16_t PlaneMode = 0;
  uint16_t JoinState = 0;          // steps of joining molecules; above 1 once the first is done
  uint16_t MicroDisplay = 0;
  uint16_t AutoChemBits = 0;       // 1 AutoDistance, 2 AutoAngle, 4 held off
  uint16_t GridShown = 0;
  uint16_t RulerShown = 0;
  uint16_t TemplateView = 0;       // a template is shown in place of the drawing
};
extern ToolStateRecord ToolState;

// Sets the tool state to its values at start.
void ToolStateInit();

// Pointer state of the canvas window.
extern uint32_t LastPointerPos;     // client pixels, x in the low word, y in the high word
extern uint16_t IgnoreMoveCount;    // pointer moves still to swallow
extern uint16_t AutoscrollFineStep; // set while the canvas scrolls at its edges: steps / 10
