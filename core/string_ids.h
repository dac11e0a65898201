// The string ids of the texts that are neither box messages (core/message_ids.h) nor info-line
// prompts (core/prompt_ids.h): the program's names, captions and words put into other texts.
// The ids are those of the string table (resources/strings/) and never change.
#pragma once

enum : int {
  // The program (resources/strings/program.rc, shell.rc)
  ProgramNameStringId = 1001,        // "Qorvanta": settings, symbol and help file names, MOL headers
  TitleStringId = 1002,              // the program's title, the caption of every box and the main class name
  VersionStringId = 1003,            // "3.0f", after the name in the main caption
  CaptionExtraStringId = 1004,       // after the version in the main caption (none in the table)
  UntitledStringId = 1006,           // "<unbenannt>", the name of a drawing without a file
  MainCaptionStringId = 1007,        // CaptionSet: name, version and the document's title
  ClipFormatNameStringId = 1016,     // the name of the drawing's clipboard format
  TemplateWordStringId = 656,        // "Template", before the browsed file in the caption
  ObjectsKeptStringId = 995,         // "Die Objekte sind gesichert in: ", the file follows

  // Captions and buttons of dialogs
  OpenDrawingTitleStringId = 1020,   // "Qorvanta Grafikdatei öffnen", also the library's
  SaveDrawingTitleStringId = 1021,   // "Qorvanta Grafikdatei speichern"
  ImportTitleStringId = 1022,        // "Molekül/Zeichnung importieren"
  ExportTitleStringId = 1024,        // "Molekül/Zeichnung exportieren"
  CatalogPrintTitleStringId = 1025,  // "Grafikdateien drucken", the catalog page
  SettingsSaveTitleStringId = 1028,  // "Einstellungen speichern"
  SymbolsLoadTitleStringId = 1049,   // "Atomsymboldatei laden"
  SymbolsSaveTitleStringId = 1050,   // "Atomsymboldatei speichern"
  TemplateOpenTitleStringId = 1054,  // "Template-Datei öffnen"
  // The parameter selection's captions by caller: the template and the library open dialogs,
  // Bearbeiten's parameter transfer and the parameter display's taking over.
  SelParTemplateCaptionStringId = 1057,
  SelParLibraryCaptionStringId = 1058,
  SelParApplyCaptionStringId = 1059,
  SelParTakeCaptionStringId = 1060,
  SettingsLoadTitleStringId = 1027,  // "Einstellungen laden"
  ParamTypesCaptionStringId = 1029,  // "Optionen auswählen", the parameter groups of a settings file
  ShortSymbolCaptionStringId = 1047, // "Kurzes Atomsymbol neu", also the hint of its palette button
  LongSymbolCaptionStringId = 1048,  // "Langes Atomsymbol neu", likewise
  PolygonCaptionStringId = 1053,     // "Polygongröße (max. 32)", likewise
  QueryAllCaptionStringId = 1030,    // "Qorvanta: Änderungen speichern"
  PrintOptionsCaptionStringId = 1026,  // "Druck Optionen"
  ColorChooserCaptionStringId = 1038,  // "Farbauswahl"
  SubstLoadTitleStringId = 1043,     // "Ersetzungstextdatei laden"
  SubstSaveTitleStringId = 1044,     // "Ersetzungstextdatei speichern"
  AboutCaptionStringId = 1046,       // "Information über Qorvanta"
  AboutDescriptionStringId = 1010,   // "Chemisches Zeichenprogramm"
  AboutAuthorStringId = 1011,        // "Qorvanta Entwicklung"
  OkStringId = 473,                  // "OK"
  CloseStringId = 474,               // "Schließen"
  InvisibleStringId = 640,           // "unsichtbar"
  InfoLineWordStringId = 581,        // "Infozeile", the info line's row of the screen colours
  // The screen colours' rows; the drawing's last row is TemplateWordStringId
  ColorRowDrawingBackgroundStringId = 650,  // "Hintergrund"
  ColorRowGraphicStringId = 651,     // "Grafik"
  ColorRowMovingStringId = 652,      // "Bewegt"
  ColorRowGridStringId = 653,        // "Raster"
  ColorRowRulerStringId = 654,       // "Lineal"
  ColorRowSelectedStringId = 655,    // "Selektiert"
  ColorRowMenuBackgroundStringId = 657,  // "Hintergrund"
  ColorRowInfoBackgroundStringId = 659,  // "Hintergrund"
  ColorRowInfoTextStringId = 660,    // "Text"
  CancelStringId = 472,              // "Abbrechen"

  // Captions of dialogs and windows; most carry the help topic of their dialog, and several are
  // also the info line's text while the dialog or its command runs.
  FontsCaptionStringId = 1034,       // "Schriftarten und Fontparameter"
  FontOptionsCaptionStringId = 1035, // "Font-Optionen"
  BondParamsCaptionStringId = 1036,  // "Bindungsparameter"
  GraphicParamsCaptionStringId = 1037,  // "Grafikparameter"
  SubstEditCaptionStringId = 1042,   // "Ersetzungstext", the kept file's name follows
  SetupCaptionStringId = 1045,       // "Qorvanta Setup"
  TextEditCaptionStringId = 1052,    // "Text eingeben"
  AlignCaptionStringId = 1056,       // "Moleküle ausrichten"
  ExchangeOptionsCaptionStringId = 1023,  // "Import/Export Optionen"
  EffectsCaptionStringId = 1031,     // "3D-Effekte auswählen"
  GridParamsCaptionStringId = 1033,  // "Rasterparameter"
  SystemParamsCaptionStringId = 1039,  // "Systemparameter"
  CalibrationCaptionStringId = 1040, // "Bildschirmkalibrierung"
  ScreenColorsCaptionStringId = 1041,  // "Bildschirmfarben"
  CompassCaptionStringId = 476,      // "AutoChem Kompaß", the compass window's caption
  CompassHelpStringId = 1055,        // "AutoChem Kompaß" with the compass's help topic, also its hint

  // Words put into menus, buttons and lists
  LibraryItemStringId = 4230,        // "Bib&liothek...", the File menu's item while a drawing is embedded
  TemplateItemStringId = 4231,       // "&Template...", likewise
  SwitchButtonTextStringId = 1100,   // + index: "=> Grafik", "=> Chemie", the palette switches
  ShortSymbolsStringId = 670,        // "C,H,O,N,S,OH,Cl,R", the short atom symbols at start
  LongSymbolsStringId = 671,         // "CH_3,HO&,COOH,NH_2,OAc,Me,Et", the long ones
  KeyRemapToStringId = 1014,         // the keys that remapped keys become, "0x52,0x4C"
  KeyRemapFromStringId = 1015,       // the keys remapped (none in the table)
  // The numeric panel of the transforms: its labels and its OK button by mode.
  NumPanelXOffsetStringId = 420,     // "x-Offs."
  NumPanelYOffsetStringId = 421,     // "y-Offs."
  NumPanelMoveStringId = 423,        // "Versch./Fix."
  NumPanelFactorStringId = 430,      // "Faktor"
  NumPanelZoomStringId = 433,        // "Zoom./Fix."
  NumPanelAngleStringId = 440,       // "Winkel"
  NumPanelRotateStringId = 441,      // "Drehen/Fix."
  NumPanelFixStringId = 470,         // "Fixieren"

  // The OLE side: the server's menu items and the protocol's names
  OleMenuUpdateStringId = 4216,      // "&Aktualisieren %s", the client's name goes in
  OleMenuSaveStringId = 4217,        // "&Speichern \bShift+F12"
  OleMenuExitStringId = 4220,        // "&Beenden \bAlt+F4"
  OleMenuReturnStringId = 4221,      // "&Beenden und zu %s zurückkehren"
  OleEmbeddingWordStringId = 4222,   // "Embedding", the command line's switch
  OleNativeNameStringId = 4223,      // "Native"
  OleProtocolNameStringId = 4225,    // "StdFileEditing"
  OleOwnerLinkNameStringId = 4226,   // "OwnerLink"
  OleObjectLinkNameStringId = 4227,  // "ObjectLink"

  // The parameter display's labels and words
  ParColorStringId = 1201,           // "Farbe:"
  ParWidthStringId = 1202,           // "Linienbreite:"
  ParGroupStringId = 1203,           // "Gruppe:"
  ParEndsStringId = 1204,            // "Linienende:"
  ParRoundStringId = 1205,           // "Rund"
  ParSquareStringId = 1206,          // "Eckig"
  ParInvisibleStringId = 1207,       // "Unsichtbar"
  ParFillStringId = 1208,            // "Füllung:"
  ParNoFillStringId = 1209,          // "Keine"
  ParFont1StringId = 1211,           // "Font1:"
  ParFont2StringId = 1212,           // "Font2:"
  ParBoldStringId = 1216,            // "Fett"
  ParItalicStringId = 1217,          // "Kursiv"
  ParBoldItalicStringId = 1218,      // "Fett/kursiv"
  ParTypeStringId = 1221,            // "Typ:"; + object type: the type's name, "Linie" to "Atom"
  ParStyleStringId = 1234,           // "Stil:"
  ParDashStringId = 1241,            // "Strichl.:"
  ParHeadWidthStringId = 1242,       // "Breite:"
  ParHeadLengthStringId = 1243,      // "Länge:"
  ParShaftStringId = 1244,           // "Schaft:"
  ParStretchStringId = 1251,         // "Streckung:"
  ParSizeStringId = 1252,            // "Größe:"
  ParDirectionStringId = 1253,       // "Richtung:"
  ParSpacingStringId = 1254,         // "Abstand:"
  ParFixStringId = 1255,             // "Fix"
  ParPropStringId = 1256,            // "Prop."
  ParKerningStringId = 1257,         // "Kerning:"
  ParIndexStringId = 1258,           // "Super/Subscript:"
  ParAtomBondStringId = 1259,        // "Atom-Bindg.:"
  ParNoGroupStringId = 1260,         // "Kein"
  ParBondDashSpacingStringId = 1261, // "Strichl.Abstand:"
  ParBondDoubleWidthStringId = 1262, // "Doppelbdg.Weite:"
  ParBondTripleWidthStringId = 1263, // "Dreifachbdg.Weite:"
  ParBondThickWidthStringId = 1264,  // "DickeBdgs.Weite:"
  ParBondWedgeWidthStringId = 1265,  // "KeilBdgs.Weite:"
  ParBondHashSpacingStringId = 1266, // "SchraffBdgs.Abst.:"
  ParBondWavyWidthStringId = 1268,   // "WellenBdgs.Breite:"
  ParBondWavyLengthStringId = 1269,  // "WellenBdgs.Länge:"
  ParForegroundStringId = 1272,      // "Vordergrund"
  ParClearanceStringId = 1273,       // "Freiraum:"
  ParSuperStringId = 1280,           // "Pos.Super:"
  ParSubStringId = 1281,             // "Pos.Sub:"
};
