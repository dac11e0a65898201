// The string ids of the info line's prompts: what the canvas modes, the tools, the shortcut
// buttons and the commands show on the info line (InfoLineMessage, InfoMessage). Box messages are
// in core/message_ids.h, other texts in core/string_ids.h. Grouped by who shows them; the ids are
// those of the string table (resources/strings/) and never change.
#pragma once

enum : int {
  // Shortcut buttons and keys; the hint of shortcut button i is PromptMicro + 2 x i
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
  PromptWholeDrawingButton = 112,    // the whole-drawing button's hint, and in the preview
  PromptWholePageButton = 113,

  // The palettes' buttons, the compass's and the template buttons
  PromptBondButtonBase = 1,          // + index: the bond type buttons
  PromptAtomButton = 21,             // the atom symbol buttons
  PromptCarbonButton = 31,           // the plain carbon button
  PromptRingButton = 41,             // the ring size buttons
  PromptPolygonButton = 51,          // the polygon button with a size set
  PromptPolygonUnsetButton = 52,     // ... without
  PromptAromaticButton = 76,
  PromptGraphicButtonBase = 130,     // + index: the graphic tool buttons
  PromptSwitchButtonBase = 150,      // + index: the palette switches
  PromptArrowButtonStraight = 701,   // the arrow style buttons: straight, arc and Bezier arrows
  PromptArrowButtonCircle = 702,
  PromptArrowButtonBezier = 703,
  PromptCompassButtonFirst = 1301,   // + index: the compass's type buttons, 1301..1306
  PromptCompassField = 1308,         // the compass's torsion angle field
  PromptCompassScroll = 1309,        // its scroll bar
  PromptCompassScrollJoin = 1310,    // its scroll bar in the join mode
  PromptTemplateButtonChoose = 1492, // the template button: before a pick, after placing, while choosing
  PromptTemplateButtonPlaced = 1493,
  PromptTemplateButtonChooser = 1494,

  // Hints of dialog controls
  PromptCharTable = 1179,            // "Zeichentabelle des Fonts anzeigen"
  PromptSymbolsSort = 1193,          // "Liste der Atomsymbole alphabetisch sortieren"
  PromptLongSymbolEdit = 4453,       // "Neues Symbol eintragen. ...", the long symbol dialog's line
  PromptLongSymbolList = 4454,       // "Atomsymbol aus Liste auswählen", its lists
  PromptApplyToSelection = 611,      // the Apply button of the parameter dialogs
  PromptTakeFromSelection = 612,     // their Extract button
  PromptFontAtom1 = 301,             // the font dialog's role buttons
  PromptFontAtom2 = 302,
  PromptFontText1 = 303,
  PromptFontText2 = 304,
  PromptFontOptions = 1180,          // its button to FONTSPECS
  PromptColorLine = 497,             // the colour chooser by what it colours
  PromptColorFill = 498,
  PromptColorBackground = 499,
  PromptAlignKeepX = 681,            // the molecule alignment's controls
  PromptAlignKeepY = 682,
  PromptAlignReference = 683,
  PromptAlignDistanceRadio = 692,
  PromptAlignGridRadio = 693,
  PromptAlignHorizontal = 694,
  PromptAlignVertical = 695,
  PromptAlignBack = 696,
  PromptAlignDistance = 697,
  PromptAlignGrid = 698,
  PromptCatalogFileNames = 1188,     // the catalog page's options
  PromptCatalogComment = 1189,
  PromptCatalogSeparator = 1190,
  PromptCatalogContinuous = 1191,
  PromptOpenWithParameters = 1171,   // the open and save dialogs' own controls
  PromptOpenInsert = 1172,
  PromptImportClipboard = 1173,
  PromptExportParameters = 1175,
  PromptSearchNext = 1176,
  PromptSearchList = 1177,
  PromptExportClipboard = 1178,
  PromptSaveSelected = 1181,
  PromptSearchText = 1182,
  PromptSettingsSaveGroups = 1183,
  PromptCatalogPage = 1184,
  PromptSettingsLoadGroups = 1185,
  PromptImportParameters = 1186,
  PromptApplyParameters = 1187,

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
