// The string ids of the info line's prompts: what the canvas modes, the tools, the shortcut
// buttons and the commands show on the info line (InfoLineMessage, InfoMessage). Box messages are
// in core/message_ids.h, other texts in core/string_ids.h. Grouped by who shows them; the ids are
// those of the string table (resources/strings/) and never change.
#pragma once

enum : int {
  // Shortcut buttons and keys
  PromptMicro = 60,                  // micro mode switched
  PromptRuler = 62,
  PromptSelectOff = 64,              // the box selection's hint, after its mode ends
  PromptQuick = 66,
  PromptPreview = 68,
  PromptAutoChem = 70,
  PromptGridBase = 80,               // + 2 x grid + shown: the grid button's hint
  PromptGridPositionOff = 88,
  PromptMagnifierOff = 94,
  PromptZoomBoxOff = 100,
  PromptGridOff = 503,               // "Raster ist vorübergehend aus"
  PromptAutoChemOff = 504,           // "AutoChem ist vorübergehend aus"
  PromptAutoChemOn = 505,            // "AutoChem ist wieder an"

  // Canvas modes and tools
  PromptRotateChoose = 129,          // the 3D and z rotations
  PromptPlaneFirst = 138,            // the plane alignment
  PromptPlaneNext = 139,
  PromptBondAlign = 140,
  PromptRotateTurn = 141,
  PromptRotateAboutX = 142,
  PromptRotateAboutY = 144,
  PromptAxisBond = 147,              // "Bindung als Drehachse auswählen, ..."
  PromptMagnifierOut = 200,
  PromptMagnifierIn = 201,
  PromptZoomBoxStart = 202,
  PromptZoomBoxDrag = 203,
  PromptGridPosition = 206,
  PromptGridOrientFirst = 207,
  PromptGridOrientSecond = 208,
  PromptIdleAnchor = 215,            // the tools before their first point
  PromptIdleBond = 216,
  PromptIdleText = 218,
  PromptIdleLine = 219,
  PromptIdleAtom = 221,
  PromptIdleFrame = 224,
  PromptIdleBezier = 230,
  PromptIdleCircle = 235,
  PromptIdleRingAtom = 241,
  PromptIdleRing = 246,
  PromptRubberBond = 217,            // the bond tool
  PromptLineRubber = 220,            // the graphic tools
  PromptFrameRubber = 225,
  PromptBezierBase = 229,            // + construction step
  PromptBezierEnd = 231,
  PromptCircleBase = 234,            // + construction step
  PromptCircleRadius = 236,
  PromptArcEnd = 237,
  PromptRubberRing = 247,
  PromptBoxSelectStart = 400,        // the select and zoom tools
  PromptBoxSelectDrag = 401,
  PromptBoxDeselectStart = 402,
  PromptBoxDeselectDrag = 403,
  PromptSelectObject = 405,
  PromptSelectGroup = 406,
  PromptSelectByParameter = 407,
  PromptSelectMolecule = 408,
  PromptShowPar = 409,
  PromptPointMoveObjects = 410,      // the point-move mode
  PromptPointMovePoints = 411,
  PromptPointMoveDrag = 412,
  PromptPointMoveDragPoint = 413,
  PromptMoveChooseRef = 424,         // the selection transforms by their steps
  PromptMoveDragRef = 425,
  PromptMoveDraggingRef = 426,
  PromptZoomChooseCentre = 435,
  PromptZoomChooseRef = 436,
  PromptZoomDragRef = 437,
  PromptZoomDraggingRef = 438,
  PromptRotateChooseCentre = 444,
  PromptRotateChooseRef = 445,
  PromptRotateDragRef = 446,
  PromptRotateDraggingRef = 447,
  PromptMirrorFirst = 450,
  PromptMirrorSecond = 451,
  PromptMirrorPlane = 452,
  PromptJoinBase = 460,              // + JoinMode: the join mode
  PromptDelete = 501,                // the delete mode, nothing deleted yet
  PromptDeleteOrRestore = 502,       // the delete mode with deleted objects to restore
  PromptTextEdit = 1051,             // "Text editieren"
  PromptTemplateChoose = 1490,
  PromptTemplatePlace = 1491,

  // Import and export progress
  PromptCollecting = 2301,           // "Objekte zusammenfassen"
  PromptRenumbering = 2302,          // "Atome neu numerieren"
  PromptFindingMolecules = 2303,     // "Moleküle erkennen"
  PromptWriting = 2304,              // "Schreibe Objekte"
  PromptAddingObjects = 2306,        // "Füge Objekte zum Grafikpuffer hinzu"
  PromptReadingObjects = 2307,       // "Lese Objekte"

  // Menus: the help line of menu position p is PromptMenuBase + p, of command id c PromptMenuBase
  // + c; of item i of submenu s of menu position p PromptSubmenuBase + 100 x p + i.
  PromptMenuBase = 3000,
  PromptSubmenuBase = 5000,
};
