// The file side of start-up and exit: the private clipboard format, the document named on the
// command line, the OLE server, the shared print-dialog record, and opening the start-up drawing.
#pragma once
#include <windows.h>
#include <commdlg.h>
#include <cstdint>

struct AppStateRecord;

// The print set-up's dialog record, prepared by WinMain once the main window exists.
extern PRINTDLGA PrintDialogRecord;

// Registers the private clipboard format (string 1016) into the record, takes the first word of
// the command line that does not begin with "-" or "/" as DocumentName (it runs to the end of the
// line, blanks included, or to its closing quote) and starts the OLE server: an embedded start
// ("-Embedding") sets Embedded and a hidden show command; a failed start sets OleStartFailed.
// Returns 1.
int FApplicationInit(AppStateRecord* app, HINSTANCE previous);
// Ends the OLE side at exit; 1.
int FApplicationExit(AppStateRecord* app);
// Opens DocumentName, when there is one, without zooming and sets DocumentLoaded. 0 only when that
// failed while embedded.
int FFileInit(AppStateRecord* app);
// Fills the print-dialog record for the print set-up: owned by window, no device yet, no
// selection and no page numbers, one copy.
void PrintDialogPrepare(HWND window);
