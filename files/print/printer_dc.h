// The printer: which one is in force (the one chosen in the set-up dialog while it differs from
// the system's default, else WIN.INI's "Device"), its device context for an orientation, the
// program's printer set-up record and the placement of a drawing on the page.
#pragma once
#include <windows.h>
#include <commdlg.h>
#include <cstdint>

struct PrintParameterSet;

enum { PrinterNameLimit = 256 };
struct PrinterNames {
  char Device[PrinterNameLimit];
  char Driver[PrinterNameLimit];
  char Port[PrinterNameLimit];
};
// The printer in force, and the names last read from WIN.INI.
extern PrinterNames PrinterSelection;
extern PrinterNames PrinterDefaultNames;

// The platform's printer set-up record, kept for the run so that each set-up starts from the
// last choice. PrinterSetupInit fills it (the main window as owner).
extern PRINTDLGA PrinterSetupRecord;
void PrinterSetupInit(HWND owner);

// Splits a WIN.INI "Device" value "device,driver,port" into names; blanks right after each comma
// are skipped, a missing part is empty, each name is cut to fit.
void DeviceValueSplit(const char* value, PrinterNames* names);

// create 0: 1 when a printer is known, else 0. create non-zero: the printer's context with the
// orientation asked (portrait non-zero: portrait), or null; message 950 when a configured printer
// cannot be opened, nothing when none is configured.
HDC PrinterGetDC(int create, int portrait);
int PrinterKnown();

// The drawing's extents as printing last measured them: x min, y min, x max, y max (mm); a
// minimum above its maximum for an empty drawing.
extern float PrintExtents[4];
// Measures them through PrintServiceLinks (only the selected objects when selected_only is set).
void PrintExtentsCompute(uint16_t selected_only);

// Aligns the drawing (PrintExtents, scaled by the record's Faktor) on the page rectangle
// {left, top, right, bottom} in mm by the record's x- and y-Position.
void PrintOffsetsSet(PrintParameterSet* print, const float page[4]);

// The sheet as the print options show it: the paper and its printable area in mm (whole mm for
// the paper) and the unprintable margins as fractions of the paper (left, top, right, bottom).
struct PrintSheet {
  float PaperWidth, PaperHeight;
  float PrintableWidth, PrintableHeight;
  float Margins[4];
};
// Measures the printer's sheet for the orientation; without a printer an A4 sheet (211 x 297 mm,
// printable 198 x 285, on its side when portrait is 0) with no margins. 1 with a printer, else 0.
int PrintSheetMeasure(int portrait, PrintSheet* sheet);

// Runs the platform's set-up dialog; on a choice takes over the printer and sets *portrait from
// the device mode's orientation (1 portrait, 0 landscape). 1 when a printer was chosen, else 0.
int PrinterSetup(HWND owner, int16_t* portrait);
// The set-up dialog; tests replace it.
extern BOOL (WINAPI* PrinterSetupDialog)(PRINTDLGA* record);
