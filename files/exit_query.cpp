// The exit query QUERYALL.
#include "files/exit_query.h"
#include "files/drawing_file_steps.h"
#include "files/selection_from_path.h"
#include "core/app_state.h"
#include "core/messages.h"
#include "core/string_ids.h"
#include "files/document_state.h"
#include "files/drawing_file.h"
#include "files/drawing_stream.h"
#include "files/save_dialog.h"
#include "files/paths.h"
#include "files/settings_groups.h"
#include "files/symbol_file.h"
#include "model/buffer_maintenance.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/statistics.h"
#include <algorithm>
#include <cstdio>

namespace {

// Runs the dialog that offers to save changed work on exit. Its three save buttons mirror the
// changed flags of the drawing, the settings and the symbols: a press starts the matching save,
// then the flags are read again to decide which buttons remain. The saves hand no result back to
// the dialog procedure, so those shared flags are the link between the two. Closing is decided
// separately, through the result given to EndDialog.
enum { CompactLooseAndEmpty = 5 };

// Centred over the canvas (the main window when there is none), kept on the screen.
void CentreOverCanvas(HWND dialog) {
  HWND over = ShellWindows.Canvas ? ShellWindows.Canvas : ShellWindows.Main;
  RECT r, o;
  GetWindowRect(dialog, &r);
  // With no window to centre over, or when its rectangle can't be read, the work area stands in,
  // so o is filled before the arithmetic below.
  if (!over || !GetWindowRect(over, &o)) SystemParametersInfoA(SPI_GETWORKAREA, 0, &o, 0);
  int w = r.right - r.left, h = r.bottom - r.top;
  int x = (o.left + o.right - w) / 2, y = (o.top + o.bottom - h) / 2;
  // The lower bound is applied last, so a dialog wider than the screen keeps its left edge
  // visible: width 900 on a screen of 800 gives min(x, -100), which max then raises to 0.
  x = std::max(0, std::min(x, GetSystemMetrics(SM_CXSCREEN) - w));
  y = std::max(0, std::min(y, GetSystemMetrics(SM_CYSCREEN) - h));
  SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool AnyParameterChanged() {
  return DrawingParamsChanged || PrintParamsChanged || SystemParamsChanged || GridParamsChanged ||
         ImportExportParamsChanged;
}

void QueryButtonsUpdate(HWND dialog) {
  auto show = [&](int id, bool on) { ShowWindow(GetDlgItem(dialog, id), on ? SW_SHOW : SW_HIDE); };
  show(QueryDrawingButton, DrawingChangedFlag != 0);
  show(QuerySettingsButton, AnyParameterChanged());
  show(QuerySymbolsButton, SymbolsChangedFlag != 0);
  // A button that went away takes the focus with it: the default button gets it.
  HWND focus = GetFocus();
  if (!focus || (GetParent(focus) == dialog && !IsWindowVisible(focus))) SetFocus(GetDlgItem(dialog, IDOK));
}

void QuerySaveDrawing() {
  BufferStatistics();
  // A drawing without live objects is not written, even when its changed flag is set.
  if (!DrawingChangedFlag || !ObjectStatistics.Live) return;
  FileSelection.FileName[0] = 0;
  if (!MyOpenSaveFile("qvz")) return;
  ObjBufCompact(CompactLooseAndEmpty);
  uint32_t size = 0;
  // A failed write leaves here, before the file is remembered and the redraw index is moved.
  if (!FDrawingWrite(StreamFileChosen, 0, 1, &size)) return;
  DrawingFileRemember();
  BackgroundRedrawIndex = ObjectBuffer.Count;
}


void QuerySaveSymbols(HWND dialog) {
  if (!SymbolsChangedFlag) return;
  // Symbols that already have a file name go back to it under the symbol path without asking; the
  // save dialog comes up just for unnamed ones.
  if (FileKinds[KindSymbols].Name[0]) {
    char path[2 * FileTextLength];
    snprintf(path, sizeof path, "%s\\%s", Paths.SymbolPath, FileKinds[KindSymbols].Name);
    if (!FileSelectionSet(path, nullptr)) return;
  } else if (!MyOpenSaveFile("sym")) {
    return;
  }
  SymbolFileSave(dialog);
}

}  // namespace

INT_PTR CALLBACK QueryAllDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      CentreOverCanvas(dialog);
      HelpContextSet(QueryAllCaptionStringId);
      WindowTextFromId(dialog, QueryAllCaptionStringId);
      QueryButtonsUpdate(dialog);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case QueryDrawingButton: QuerySaveDrawing(); break;
        case QuerySettingsButton: SettingsSaveAsked(); break;
        case QuerySymbolsButton: QuerySaveSymbols(dialog); break;
        // The flags are not tested here: OK ends the dialog with 1 even while save buttons are
        // still showing.
        case IDOK: EndDialog(dialog, 1); return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        default: return FALSE;
      }
      // Reached after each save button. A cancelled save returns early with its flag still set, so
      // its button stays for another try.
      QueryButtonsUpdate(dialog);
      return TRUE;
    default:
      return FALSE;
  }
}
