// The handlers of the menus whose commands are not built yet: every id is routed here so that it
// reaches its menu's handler; the few commands the start-up and closing need already act.
#include "canvas/pending_modes.h"
#include "canvas/screen_regions.h"
#include "files/document_state.h"
#include "model/aromatic_circles.h"
#include "model/object_buffer.h"
#include "shell/command_handler.h"
#include "core/command_ids.h"
#include "shell/pending_services.h"
#include "core/app_state.h"
#include "files/paths.h"
#include "files/print/print_job.h"
#include "files/print/printer_dc.h"
#include "model/parameter_sets.h"
#include "shell/symbol_labels.h"


void FileCommand(HWND, uint16_t id, WPARAM, LPARAM, View*) {
  switch (id) {
    case CmdExit:
      EndPendingModes(PendingAll);
      PostMessageA(AppState.MainWindow, WM_CLOSE, 0, 0);
      break;
    case CmdPathsRead:
      PathsRead();
      break;
    case CmdDefaultSymbolsLoad:
      SymbolsStartupLoad();
      break;
    case CmdPrint:
      PrintDrawing(ShellWindows.Canvas, nullptr, nullptr, 0);
      break;
    case CmdPrinterSetup:
      PrinterSetup(ShellWindows.Canvas, &PrintParameters.Portrait);
      break;
    default:
      break;
  }
}

void EditCommand(HWND, uint16_t id, WPARAM, LPARAM, View* view) {
  switch (id) {
    case CmdAromaticCircle:
      if (AromaticCircleInsert(view)) {
        ElementRegions(ObjectBuffer.Count, view);
        FDirtySet(1);
      }
      break;
    default:
      break;
  }
}
void SelectCommand(HWND, uint16_t, WPARAM, LPARAM, View*) {}
void ViewCommand(HWND, uint16_t, WPARAM, LPARAM, View*) {}
void GridCommand(HWND, uint16_t, WPARAM, LPARAM, View*) {}
void ParameterCommand(HWND, uint16_t, WPARAM, LPARAM, View*) {}
void ModeCommand(HWND, uint16_t, WPARAM, LPARAM, View*) {}
void SetupCommand(HWND, uint16_t, WPARAM, LPARAM, View*) {}
void HelpCommand(HWND, uint16_t, WPARAM, LPARAM, View*) {}
void TestCommand(HWND, uint16_t, WPARAM, LPARAM, View*) {}
