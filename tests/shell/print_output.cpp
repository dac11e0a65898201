// Print jobs of this folder's tests go to a file of the artefacts, never to the test printer's
// port (whose "print to file" question nobody would answer), and the printer set-up dialog is
// cancelled unless a test answers it.
#include "files/print/print_job.h"
#include "files/print/printer_dc.h"

static BOOL WINAPI SetupCancelled(PRINTDLGA*) { return FALSE; }
static const bool PrintToFile = (PrintOutputFile = QV_ARTEFACTS "/shell_print.ps",
                                 PrinterSetupDialog = SetupCancelled, true);
