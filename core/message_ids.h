// The string ids of the error and question texts (resources/strings/, most in messages.rc): every box the
// program shows through MsgBoxId, AskId or the range boxes names its text by one of these. Grouped
// by what the message is about; the ids are those of the string table and never change.
#pragma once
#include <cstdint>

enum MessageIds : uint16_t {
  // Drawing and editing
  MsgHiddenCarbonFixed = 901,        // "Nichtdargestelltes C-Atom kann nicht verändert werden"
  MsgNoTextEntered = 902,            // "Zuerst Text eingeben!"
  MsgSymbolListFull = 903,           // "Liste voll!\nZuerst Symbole löschen!"
  MsgNoSymbolChosen = 905,           // "Zuerst Symbol auswählen"
  MsgDeleteAllSymbols = 906,         // question: "Alle Symbole werden gelöscht! Sind Sie sicher?"
  MsgInputError = 909,               // "Eingabefehler"
  MsgZoomFactorInvalid = 910,        // "Ungültiger Vergrößerungsfaktor (>= 200)"
  MsgValueOutOfRange = 912,          // "Wert liegt außerhalb zulässiger Grenzen: ", the bounds follow
  MsgRingSizeInvalid = 913,          // "Ungültige Ringgröße (3-7)"
  MsgRingExists = 914,               // "Ring existiert bereits"
  MsgTooManyGroups = 928,            // "Zuviele Gruppen!   Max.: 255"
  MsgNothingSelected = 937,          // "Es sind keine Objekte selektiert!"
  // The duplicate warning: three texts shown as one box.
  MsgDuplicatesOnTop = 939,          // "Die duplizierten Objekte liegen noch direkt über den Originalen!"
  MsgDuplicatesTrouble = 940,        // "Dies kann beim Editieren dieser Objekte Probleme bereiten."
  MsgDuplicatesChangeFirst = 941,    // "Bitte die duplizierten Objekte zuerst verändern (...)"
  MsgNoGradientForeground = 952,     // "Kein Farbverlauf möglich bei Vordergrundobjekten! (...)"
  MsgRingFusion3D = 953,             // "3D-Ringannellierung ohne Autochem"
  MsgTextDeleteConfirm = 955,        // question: "Textlöschen bestätigen?"

  // Files, exchange and the drawing's own format
  MsgExternalFormatError = 907,      // "Formatfehler bei externer Datei (evtl. falscher Dateityp?)"
  MsgHpglCommandsSkipped = 911,      // "Datei enthält nicht interpretierte HPGL-Befehle! (...)"
  MsgMetafileOpenFailed = 915,       // "Fehler bei Öffnen der Metadatei"
  MsgFilterError = 919,              // "Interner Filterfehler! Fehlernr.: ", the number follows
  MsgExternalAccessFailed = 920,     // "Fehler bei Zugriff auf externe Datei/Clipboard!"
  MsgDrawingTooLarge = 922,          // question: "Ausmaße der Zeichnung zu groß! Automatisch verkleinern?"
  MsgOpenFailed = 926,               // "Fehler beim Öffnen von: ", the name follows
  MsgOverwriteFile = 927,            // question: "Überschreibe existierende Datei: ", the name follows
  MsgDosConversionDamaged = 929,     // "Konvertierte Qorvanta für DOS Datei ist fehlerhaft!"
  MsgUnknownGraphicObject = 930,     // "Unbekanntes Grafikobjekt, QVZ-Datei ist fehlerhaft"
  MsgGraphicObjectDamaged = 931,     // "Fehler bei Grafikobjekt, QVZ-Datei ist fehlerhaft"
  MsgSaveChanged = 934,              // question: "Geänderte Zeichnung speichern:", the name follows
  MsgInvalidDirectory = 935,         // "Ungültiges Verzeichnis"
  MsgWmfExportFailed = 942,          // "Fehler beim Exportieren einer WMF-Datei"
  MsgNoDirectoryEntries = 943,       // "Keine Verzeichniseinträge in Qorvanta.INI (...)"
  MsgHelpFileFailed = 947,           // "Fehler beim Zugriff auf Hilfedatei .HLP"
  MsgFilesFound = 962,               // " Datei(en) gefunden ", after the count
  MsgBadFileName = 964,              // "Dateiname nicht korrekt !"
  MsgReadOnlySave = 966,             // "Speichern nicht möglich, da mit Schreibschutz geöffnet ! "
  MsgCatalogTooLarge = 1192,         // "Höchstens 249 Dateien können als Katalog gedruckt werden"
  MsgSettingsWriteFailed = 1980,     // "Fehler beim Schreiben von: ", the file's name follows
  MsgDrawingSetsLeftOut = 1981,      // "Parameter der Zeichnung nicht übernommen (...): ", the sets' names follow
  MsgSettingsNotTaken = 1982,        // "Nicht übernommene Einstellungen (zulässiger Bereich):", a line a key follows

  // Memory
  MsgMemoryClipboardFree = 921,      // question: "Speicherproblem! Kann Clipboard gelöscht werden?"
  MsgTextBufferFull = 923,           // "Kein Platz im Textpuffer!"
  MsgTextMemory = 932,               // "Nicht genügend Speicher für Textpuffer"
  MsgGraphicMemory = 933,            // "Nicht genügend Speicher für Grafikpuffer"
  MsgMemoryLockFailed = 945,         // "Fehler bei ""memory locking"""
  MsgOutOfMemory = 954,              // "Ungenügend Speicher!"

  // Printing
  MsgPrinterError = 925,             // "Allgemeiner Druckerfehler"
  MsgOutsidePrintable = 936,         // question: "Die Zeichnung liegt teilweise außerhalb des bedruckbaren Bereichs! (...)"
  MsgNoPrinterChosen = 938,          // "Druckerfehler (kein Drucker ausgewählt!)"
  MsgPrintDiskFull = 948,            // "Druck abgebrochen, kein Platz auf Laufwerk"
  MsgPrintOutOfMemory = 949,         // "Druck abgebrochen, ungenügend Speicher"
  MsgNoPrinterDriver = 950,          // "Kein Druckertreiber verfügbar"

  // The clipboard
  MsgClipboardOpenFailed = 956,      // "Fehler beim Öffnen des Clipboards"
  MsgClipboardEmptyFailed = 957,     // "Fehler beim Löschen des Clipboards"
  MsgClipboardWriteFailed = 958,     // "Fehler beim Schreiben auf Clipboard"
  MsgClipboardCloseFailed = 959,     // "Fehler beim Schließen des Clipboards"
  MsgNoDrawingOnClipboard = 2370,    // "Die Zwischenablage enthält keine Zeichnung"

  // Embedding in another program
  MsgOleChangedSave = 4203,          // question: "Zeichnung wurde geändert! Abspeichern?"
  MsgOleUpdateStart = 4228,          // question: "Zeichnung wurde geändert!\nZeichnung in ", the client follows
  MsgOleUpdateEnd = 4229,            // " erst aktualisieren?", after the client's name

  // Resources, installation and start-up
  MsgBitmapLoadFailed = 916,         // "Fehler beim Laden einer Bitmapdatei"
  MsgCursorLoadFailed = 917,         // "Fehler beim Laden einer Cursordatei"
  MsgBrushCreateFailed = 918,        // "Fehler beim Anlegen einer ""brush"""
  MsgNotInstalled = 951,             // "Qorvanta ist nicht korrekt installiert! (...)"
  MsgTwoInstancesOnly = 960,         // "Dieses Programm kann nur 2 mal gleichzeitig ausgeführt werden."
  MsgProgramName = 961,              // "Qorvanta"
  MsgFontDialogFailed = 1299,        // "Der Font-Dialog konnte nicht geöffnet werden."
};
