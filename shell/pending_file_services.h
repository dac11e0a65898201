// Services that the file and edit commands call but that other parts of the program provide:
// printing, the embedded-document commands, the effects,
// alignment and parameter-selection dialogs,. Each declaration is the one its owner will have;
// pending_file_services.cpp holds the smallest stand-ins until the owners land.
#pragma once
#include <windows.h>
#include <cstdint>

struct View;
struct AppStateRecord;
struct PrintParameterSet;

// Clipboard: Cliphdl and ClipPaste.
#include "files/exchange/clipboard.h"
// Printing: PrintDrawing and PrinterSetup; the print options dialog.
#include "files/print/print_job.h"
#include "files/print/printer_dc.h"
#include "shell/dialogs/print_options_dlg.h"
// The placeable metafile export: ExportMetafile.
#include "files/exchange/metafile_export.h"
// The commands of an embedded document.
int FFileNew(AppStateRecord* app);
int FFileSave(AppStateRecord* app);
enum { OleChanged = 0 };
// The native data block a container handed over, waiting for command 126; the command frees it.
extern HGLOBAL OleNativeReceived;
void OLEClientNotify(void* object, int notification);
// Dialogs of other commands.
// SelParDlgProc is the parameter dialogs'.
#include "shell/dialogs/parameter_dialogs.h"
