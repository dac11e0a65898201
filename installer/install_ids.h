// Ids of the installer's resources: the controls of its two dialogs and its strings.
#pragma once

// INSTALL dialog.
enum InstallControl {
  kIdDirectoryFrame = 20,
  kIdCylinder = 21,
  kIdStatusFrame = 22,
  kIdProgramField = 801,      // program directory
  kIdParameterField = 802,
  kIdGraphicField = 803,      // drawings directory
  kIdLibraryField = 804,
  kIdSpareField = 805,        // never shown
  kIdProgramLabel = 806,
  kIdParameterLabel = 807,
  kIdGraphicLabel = 808,
  kIdLibraryLabel = 809,
  kIdStatusLine = 811,
  kIdPercent = 812,
  kIdTextDisplay = 814,       // left-aligned text display
  kIdContinue = 815,
  kIdFinish = 816,
  kIdCancel = 820,
  kIdStatusIcon = 821,
  kIdCenteredDisplay = 822,
  kIdCurrentFile = 824,
};

// OVERWRITE dialog: the target path and the four answers (each ends the dialog with id - 816).
enum OverwriteControl {
  kIdOverwritePath = 816,
  kIdOverwriteThis = 817,
  kIdOverwriteSkip = 818,
  kIdOverwriteAll = 819,
  kIdOverwriteCancel = 820,
};

// Strings.
enum InstallString {
  kStrInsertDisk = 4,         // "Bitte legen Sie die "
  kStrInDrive = 5,            // " in Laufwerk "
  kStrWrongDisk = 6,
  kStrBadSystemDirectory = 8,
  kStrBadDirectory = 9,
  kStrSourceFile = 10,
  kStrMemory = 11,
  kStrTargetFile = 12,
  kStrNoSystemDirectory = 13,
  kStrAborted = 17,
  kStrRegistrationFile = 18,
  kStrScriptFile = 19,
  kStrProgramName = 100,      // "Qorvanta": the group, the executable, the INI file
  kStrOldItem = 101,          // "Qorvanta_3": the item a new installation replaces
  kStrGraphicFolder = 110,
  kStrLibraryFolder = 111,
};
