// The command ids of the main frame: every menu item, key, button, dropped file and OLE callback
// ends in MenuCommand as one of these. Grouped in hundreds by the top-level menu that carries
// them; the internal ones are sent by the program to itself only.
#pragma once
#include <cstdint>

enum CommandIds : uint16_t {
  // "&Datei"
  CmdNew = 101,
  CmdOpen = 102,
  CmdLibrary = 103,
  CmdSave = 105,
  CmdSaveAs = 106,
  CmdExport = 107,
  CmdPrint = 108,
  CmdPrintFiles = 109,
  CmdPrinterSetup = 110,
  CmdSettingsLoad = 111,
  CmdSettingsSave = 112,
  CmdExit = 113,
  CmdImport = 114,
  // Internal file commands; 127..130 are the recent-file items appended to the File menu.
  CmdDroppedFile = 120,
  CmdTemplateChooser = 122,
  CmdTemplateLeave = 123,
  CmdTemplatePicked = 124,
  CmdTemplateDefault = 125,
  CmdOleDataAdopt = 126,
  CmdRecentFileFirst = 127,
  CmdRecentFileLast = 130,

  // "&Bearbeiten"
  CmdUndo = 201,
  CmdCut = 202,
  CmdCopy = 203,
  CmdPaste = 204,
  CmdMove = 205,
  CmdRotate = 206,
  CmdZoom = 207,
  CmdZoomRotate = 208,
  CmdStretchHorizontal = 209,
  CmdStretchVertical = 210,
  CmdCentreFrame = 211,
  CmdCentreCentroid = 212,
  CmdMirror = 213,
  CmdForegroundOn = 215,        // internal, from the effects dialog
  CmdForegroundOff = 216,       // internal, from the effects dialog
  CmdSubstituteTexts = 217,
  CmdDuplicate = 218,
  CmdDelete = 219,
  CmdParametersApply = 220,
  CmdGroupDefine = 221,
  CmdAromaticCircle = 222,
  CmdEffects3D = 224,
  CmdGroupDissolve = 225,
  CmdDeleteSinceCheckpoint = 226,   // internal, Backspace
  CmdPlaceNewObjects = 227,         // internal, after paste or OLE data
  CmdBondLengthTake = 228,
  CmdBondLengthNormalize = 229,
  CmdBondAlign = 230,               // internal, the bond button of the shortcut bar
  CmdAlign = 232,
  CmdToBack = 233,
  CmdToFront = 234,

  // "&Selektieren"; the type items are the first id plus the object type
  CmdSelectObject = 301,
  CmdSelectGroup = 302,
  CmdSelectMolecule = 303,
  CmdSelectColor = 304,
  CmdSelectLineWidth = 305,
  CmdSelectFontSize = 306,
  CmdSelectAtomSymbol = 307,
  CmdSelectForeground = 308,
  CmdSelectBox = 309,
  CmdSelectTypeFirst = 310,
  CmdSelectLines = 311,
  CmdSelectFrames = 312,
  CmdSelectArrows = 313,
  CmdSelectTexts = 314,
  CmdSelectCircles = 315,
  CmdSelectBeziers = 316,
  CmdSelectAnchors = 318,
  CmdSelectArcArrows = 319,
  CmdSelectBezierArrows = 320,
  CmdSelectBonds = 321,
  CmdSelectAtoms = 322,
  CmdSelectAll = 323,
  CmdDeselectBox = 324,
  CmdDeselectTypeFirst = 325,
  CmdDeselectLines = 326,
  CmdDeselectFrames = 327,
  CmdDeselectArrows = 328,
  CmdDeselectTexts = 329,
  CmdDeselectCircles = 330,
  CmdDeselectBeziers = 331,
  CmdDeselectAnchors = 333,
  CmdDeselectArcArrows = 334,
  CmdDeselectBezierArrows = 335,
  CmdDeselectBonds = 336,
  CmdDeselectAtoms = 337,
  CmdDeselectAll = 338,
  CmdSelectionInvert = 339,
  CmdSelectionSave = 340,
  CmdSelectionLoad = 341,

  // "&Ansicht"
  CmdMagnifier = 401,
  CmdViewAll = 402,
  CmdViewNormal = 403,
  CmdViewDetail = 404,
  CmdViewPrevious = 405,

  // "&Raster"
  CmdGrid1 = 501,
  CmdGrid2 = 502,
  CmdGridFiner = 503,
  CmdGridCoarser = 504,
  CmdGridOrthogonal = 505,
  CmdGridHexEdge = 506,
  CmdGridHexCorner = 507,
  CmdGridPosition = 508,
  CmdGridOrientation = 509,
  CmdGridCentreFrame = 510,
  CmdGridCentreCentroid = 511,
  CmdGridNormal = 512,
  CmdGridNumeric = 513,
  CmdRuler = 514,

  // "&Parameter"; 610 and 613 are internal start-up commands
  CmdFonts = 601,
  CmdBondParameters = 602,
  CmdGraphicParameters = 603,
  CmdParametersTake = 604,
  CmdParametersShow = 605,
  CmdDefaultSettingsLoad = 610,
  CmdDefaultSymbolsLoad = 613,

  // "&Modi"; 1107 is posted by the canvas after its first paint
  CmdMicroMode = 701,
  CmdQuickMode = 702,
  CmdPrintPreview = 703,
  CmdAutoChem = 704,
  CmdAutoDistance = 705,
  CmdAutoAngle = 706,
  CmdAutoChemAtStart = 1107,

  // "Set&up"
  CmdSystemParameters = 901,
  CmdScreenColors = 902,
  CmdSubstitutionEdit = 903,
  CmdDirectories = 904,

  // "  &?" and context help (F1 in a dialog or menu)
  CmdHelp = 1001,
  CmdHelpOnHelp = 1002,
  CmdAbout = 1003,
  CmdContextHelp = 20001,

  // "&Test" (only in test mode); 925 has no handler
  CmdTestTraceToggle = 918,
  CmdTestTraceBreak = 919,
  CmdTestAtomNumbers = 920,
  CmdTestInfoIds = 921,
  CmdTestLabelDebug = 922,
  CmdTestPaintBitmap = 923,
  CmdTestCharSet = 924,
  CmdTestPrintExtStr = 925,
  CmdTestListBuffer = 1101,
  CmdTestCheckpoints = 1102,
  CmdTestListFonts = 1103,
  CmdTestDrawLoop = 1104,
  CmdTestListStatus = 1105,
  CmdTestCompress = 1106,
  CmdTestListMinMax = 1111,
  CmdPathsRead = 1112,              // internal, at main frame creation
};

// Positions of the top-level menus in the menu bar (separators of submenus count as positions).
enum MenuPositions {
  MenuFile = 0, MenuEdit = 1, MenuSelect = 2, MenuView = 3, MenuGrid = 4, MenuParameters = 5,
  MenuModes = 6, MenuSetup = 7, MenuHelpTop = 8, MenuTest = 9, MenuTopCount = 10,
};
// Items addressed by position inside their top-level menu.
enum MenuItemPositions {
  FilePosExport = 9,
  EditPosStretch = 11, EditPosCentre = 12, EditPosLayering = 16, EditPosGroup = 23, EditPosBondLength = 26,
  SelectPosAttribute = 4, SelectPosTypeSelect = 8, SelectPosTypeDeselect = 12,
  // inside both type submenus
  TypePosAtoms = 1, TypePosBonds = 2, TypePosGraphics = 3,
  GridPosResolution = 4, GridPosType = 6, GridPosCentre = 10,
  SetupPosSystem = 1,
};
