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
};
extern ToolStateRecord ToolState;

// Sets the tool state to its values at start.
void ToolStateInit();

// Pointer state of the canvas window.
extern uint32_t LastPointerPos;     // client pixels, x in the low word, y in the high word
extern uint16_t IgnoreMoveCount;    // pointer moves still to swallow
extern uint16_t AutoscrollFineStep; // set while the canvas scrolls at its edges: steps / 10
