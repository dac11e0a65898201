// The Test menu, present only in test mode: the diagnostic listings, the trace switches, the
// extents as printing sees them, a redraw loop that times the drawing, and two commands that
// rewrite labels to make the drawing order visible.
#include "shell/menu_commands.h"
#include "canvas/canvas_context.h"
#include "canvas/canvas_window.h"
#include "canvas/extents.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/messages.h"
#include "core/seams.h"
#include "core/tool_state.h"
#include "files/drawing_stream.h"
#include "files/snapshots.h"
#include "model/buffer_maintenance.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "shell/command_handler.h"
#include "shell/dialogs/diagnostics_dialogs.h"
#include "shell/gdi_resources.h"
#include "shell/info_panes.h"
#include <cstdio>
#include <cstring>

uint16_t LabelTraceSwitch = 0;

namespace {

void MinMaxShow() {
  // Showing the extents changes nothing: the undo of the command before stays.
  HeldUndo undo = {};
  UndoPointTentative(&undo);
  UndoPointSettle(&undo);
  ToolState.SwallowNextClick = 0;
  ExtentsCompute(1, 0, 0, nullptr, 0);
  ExtentsCompute(PrintParameters.SelectedOnly ? 1 : 0, 0, 1, &PrintParameters, 0);
  char text[128];
  snprintf(text, sizeof text, "MinMax: %7.1f,%7.1f  %7.1f,%7.1f       ", DrawingExtents[0], DrawingExtents[1],
           DrawingExtents[2], DrawingExtents[3]);
  if (HDC dc = CanvasFeedbackDc()) TextOutA(dc, 0, 16, text, (int)strlen(text));
}

// Redraws until S is held, showing the passes per minute in the value pane. A pass shorter than
// the clock's step shows nothing and counts into the next one.
void RedrawLoop() {
  DWORD start = ClockTicks();
  while (!(KeyStateAsync('S') & 0x8000)) {
    SignalBeep(0);
    DrawingRedraw(1);
    const DWORD now = ClockTicks();
    if (now == start) continue;
    const float seconds = (float)(now - start) / 1000.0f;
    InfoShowValue(60.0f / seconds, " pm", "%.2f%s", 1);
    start = now;
  }
}

void AtomsNumber() {
  ObjBufCompact(CompactLooseAtoms | CompactEmpty);
  char label[16];
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    ObjectRecord& r = RecWrite(i);
    if (r.Type != ObjAtom || !IsLive(r) || !(r.ObjectFlags & FlagSelected)) continue;
    TextBufDelete(i);
    RecWrite(i).Text.LabelOffset = TextBuffer.Used;
    AtomNumberLabel(i, label);
    TextBufAppend(label, 0);
  }
  DrawingRedraw(1);
}

// The first character of every text's label shows the text's place in the buffer. An empty label
// keeps its end: writing over its NUL would join it to the label behind it.
void LabelsCharSet() {
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& r = Rec(i);
    if (r.Type != ObjText || r.Text.LabelOffset >= TextBuffer.Used) continue;
    char* label = TextBuffer.Text + r.Text.LabelOffset;
    if (*label) *label = (char)(i + 31);
  }
  DrawingRedraw(1);
}

}  // namespace

void AtomNumberLabel(int i, char* text) {
  if (i < 10) snprintf(text, 16, "%d", i);
  else snprintf(text, 16, "%d&%d", i / 10, i % 10);
}

void TestCommand(HWND, uint16_t id, WPARAM, LPARAM, View*) {
  if (!BetaTestMode) return;
  switch (id) {
    case CmdTestListBuffer: BuffCheckShow(AppState.MainWindow); break;
    case CmdTestListMinMax: MinMaxShow(); break;
    case CmdTestCheckpoints:
      CheckpointsShow(ShellWindows.Canvas);
      ReleaseCapture();
      break;
    case CmdTestListFonts: TestListFonts(nullptr); break;
    case CmdTestDrawLoop: RedrawLoop(); break;
    case CmdTestListStatus: TestListStatus(nullptr); break;
    case CmdTestCompress:
      ObjBufCompact(CompactLooseAtoms | CompactEmpty | CompactDeleted);
      BuffCheckShow(AppState.MainWindow);
      break;
    case CmdTestTraceToggle:
      TestParameters.Beta_LL_active = TestParameters.Beta_LL_active ? 0 : 1;
      if (!TestParameters.Beta_LL_active) Trace("");
      break;
    case CmdTestTraceBreak:
      Trace("-----------------------------------Break---------------------------------------");
      break;
    case CmdTestAtomNumbers: AtomsNumber(); break;
    case CmdTestInfoIds: ShowInfoIds = ShowInfoIds ? 0 : 1; break;
    case CmdTestLabelDebug: LabelTraceSwitch = LabelTraceSwitch ? 0 : 1; break;
    case CmdTestPaintBitmap: CanvasDoubleBuffer = CanvasDoubleBuffer ? 0 : 1; break;
    case CmdTestCharSet: LabelsCharSet(); break;
    default: break;  // 925 "print extstr" does nothing
  }
}
