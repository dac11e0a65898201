// The print preview and print buttons' actions.
#include "shell/shortcut_print.h"
#include "shell/shortcut_steps.h"
#include "shell/shortcut_view.h"
#include "canvas/extents.h"
#include "core/own_button_ids.h"
#include "canvas/end_modes.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/cursors.h"
#include "core/messages.h"
#include "core/tool_state.h"
#include "core/string_ids.h"
#include "core/prompt_ids.h"
#include "model/parameter_sets.h"
#include "shell/caption.h"
#include "shell/info_line.h"
#include "files/print/print_job.h"
#include "render/view.h"

using namespace shortcut_steps;

namespace {


// Switches the print preview and prints the drawing. The preview is a lasting mode: its state is
// kept in PreviewSwitch and the canvas is invalidated to show it. Printing is a single pass that
// computes the extents, picks a document name and hands over to PrintDrawing. The variants with
// options go through the print command instead.
void PreviewToggle() {
  ToolStateRecord& t = T();
  if (!HasLive()) return;
  EndPendingModes(PendingAll);
  t.PreviewSwitch = Toggle(ShortcutPreview);
  InfoMessage(PromptPreview);
  // Saved only on entry, so that leaving the preview does not overwrite the view it was entered
  // with.
  if (t.PreviewSwitch) PreviewEntryView = CanvasView;
  if (ShellWindows.Canvas) InvalidateRect(ShellWindows.Canvas, nullptr, t.PreviewSwitch ? FALSE : TRUE);
}

void PreviewWithOptions() {
  Press(ShortcutPreview);
  T().PreviewSwitch = 0;
  Command(CmdPrint);
  Release(ShortcutPreview);
  Command(CmdPrintPreview);
}

void PrintNow() {
  ToolStateRecord& t = T();
  if (IsTransformModeActive() || IsEditModeActive() || !HasLive()) return;
  Press(ShortcutPrint);
  HCURSOR previous = CursorSwitch(WaitCursor);
  ExtentsCompute(PrintParameters.SelectedOnly ? 1 : 0, 0, 1, &PrintParameters, 0);
  CursorSwitch(previous);
  char* title = AppState.DocumentName;
  // Declared at this level because title may point into it until the name is copied below.
  char untitled[StringLimit + 1];
  if (t.TemplateChooserMode) {
    title = BrowsedFileName;
  } else if (!title[0]) {
    StringLoad(UntitledStringId, untitled);
    title = untitled;
  }
  lstrcpynA(PrintDocumentName, title, sizeof PrintDocumentName);
  PrintDrawing(ShellWindows.Canvas, 0, 0, 0);
  // The choice serves one print: it is read for the extents above and cleared only after
  // PrintDrawing.
  PrintParameters.SelectedOnly = 0;
  RegionBitsValidTo = 0;
  Release(ShortcutPrint);
}

void PrintWithOptions() {
  Press(ShortcutPrint);
  Command(CmdPrint);
  Release(ShortcutPrint);
}

}  // namespace

void PreviewClick(int) { PreviewToggle(); }
void PreviewOptionsClick(int) { PreviewWithOptions(); }
void PrintClick(int) { PrintNow(); }
void PrintOptionsClick(int) { PrintWithOptions(); }
