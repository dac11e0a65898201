// The file side of start-up and exit: the private clipboard format, the document named on the
// command line, the shared print-dialog record, and opening the start-up drawing.
#pragma once
#include <windows.h>
#include <commdlg.h>
#include <cstdint>

struct AppStateRecord;

// Set at start-up when the OLE server could not be registered; the main frame reports it.
extern uint16_t OleRegistrationFailed;
// 0 once the main frame has reported the failed registration: no updates go to a container.
extern uint16_t OleServerAvailable;
// The print set-up's dialog record, prepared by WinMain once the main window exists.
extern PRINTDLGA PrintDialogRecord;

// Registers the private clipboard format (string 1016) into the record, takes the first word of
// the command line that does not begin with "-" or "/" as DocumentName (it runs to the end of the
// line, blanks included, or to its closing quote), and notes a start as an embedded server
// ("-Embedding"). Returns 1.
int FApplicationInit(AppStateRecord* app, HINSTANCE previous);
// Ends the OLE side at exit.
void FApplicationExit(AppStateRecord* app);
// Opens DocumentName, when there is one, without zooming and sets DocumentLoaded. 0 only when that
// failed while embedded.
int FFileInit(AppStateRecord* app);
// Embedded exit: non-zero when the window may close.
int FFileExit(AppStateRecord* app);
// StartDatei is in files/document_commands.h.
#include "files/document_commands.h"
// Fills the print-dialog record for the print set-up: owned by window, no device yet, no
// selection and no page numbers, one copy.
void PrintDialogPrepare(HWND window);
