// The services that the file and edit commands call and that other modules provide: the
// clipboard, printing, the metafile export, the OLE server and the parameter-selection dialog,
// gathered in one place for the shell's command code.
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
// The commands of an embedded document and the OLE server's records.
#include "files/ole/ole_embedded.h"
#include "files/ole/ole_object.h"
#include "files/ole/ole_records.h"
// Dialogs of other commands.
// SelParDlgProc is the parameter dialogs'.
#include "shell/dialogs/parameter_dialogs.h"
