// The commands of the File menu and the internal file commands: opening, inserting, importing
// and dropping drawings, saving, export, printing, settings files, recent files, the template
// view and the start-up loads.
#pragma once
#include <windows.h>
#include <cstdint>
#include "files/document_record.h"
#include "files/drawing_file_steps.h"

struct View;

// The open flow of commands 102 (kind "qvz"), 103 ("lib"), 114 ("iex") and 120 (a dropped file,
// whose insert option the drop decided).
void OpenFlow(HWND window, const char* kind, uint16_t id, View* view);
// Save (105) and save as (106); 1 when the drawing was written.
int DrawingSave(HWND window, View* view);
int DrawingSaveAs(HWND window, View* view);

// DrawingFileHeld and DrawingReadOnly: files/drawing_file_steps.h.
