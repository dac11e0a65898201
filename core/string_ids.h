// The string ids of the texts that are neither box messages (core/message_ids.h) nor info-line
// prompts (core/prompt_ids.h): the program's names, captions and words put into other texts.
// The ids are those of the string table (resources/strings/) and never change. The program's
// title, 1002, is TitleStringId of core/messages.h, the caption of every box.
#pragma once

enum : int {
  // The program (resources/strings/program.rc, shell.rc)
  ProgramNameStringId = 1001,        // "Qorvanta": settings, symbol and help file names, MOL headers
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
};
