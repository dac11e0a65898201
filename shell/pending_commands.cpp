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
#include "shell/dialogs/about_box.h"
#include "shell/dialogs/diagnostics_dialogs.h"
#include "shell/dialogs/parameter_dialogs.h"
#include "shell/dialogs/subst_edit.h"
#include "shell/symbol_labels.h"
#include "files/document_state.h"
#include "files/exchange/import_driver.h"
#include "canvas/extents.h"
#include "model/groups.h"
#include "model/parameter_sets.h"
#include "model/object_buffer.h"
#include "render/view.h"
#include "shell/gdi_resources.h"
#include <cstring>

namespace {

// A dropped file of an import format is imported into the drawing (the name is in FullPath):
// its objects get fresh groups, are selected and shown. A file of no import format is left alone.
void DroppedFileImport() {
  const char* dot = strrchr(FileSelection.FullPath, '.');
  const char* slash = strrchr(FileSelection.FullPath, '\\');
  if (!dot || (slash && dot < slash)) return;
  const int row = ImportRowForExtension(dot + 1);
  if (row < 0) return;
  FileSelection.ImportFormat = row;
  FileSelection.ClipboardImport = 0;
  const uint16_t first = (uint16_t)(ObjectBuffer.Count + 1);
  if (!ImportRun(ImportFormatName(row)) || ObjectBuffer.Count < first) return;
  GroupsRenumber(first);
  for (int i = first; i <= ObjectBuffer.Count; ++i) Rec(i).ObjectFlags |= FlagSelected;
  ExtentsCompute(0, 0, 1, &PrintParameters, 0);
  ViewZoomToRect(DrawingExtents, &CanvasView, 0);
  DrawingRedraw(1);
}

}  // namespace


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
    case CmdDroppedFile:
      DroppedFileImport();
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
void ParameterCommand(HWND window, uint16_t id, WPARAM, LPARAM, View*) {
  if (id == CmdBondParameters) BondParametersDialog(window);
  if (id == CmdGraphicParameters) GraphicParametersDialog(window);
}
void ModeCommand(HWND, uint16_t, WPARAM, LPARAM, View*) {}
void SetupCommand(HWND window, uint16_t id, WPARAM, LPARAM, View*) {
  if (id == CmdSubstitutionEdit) SubstitutionEditDialog(window);
}
void HelpCommand(HWND window, uint16_t id, WPARAM, LPARAM, View*) {
  if (id == CmdAbout) AboutBoxShow(window);
}
void TestCommand(HWND window, uint16_t id, WPARAM, LPARAM, View*) {
  if (id == CmdTestListBuffer) BuffCheckShow(window);
  if (id == CmdTestCheckpoints) CheckpointsShow(window);
  if (id == CmdTestListStatus) TestListStatus(nullptr);
  if (id == CmdTestListFonts) TestListFonts(nullptr);
}
