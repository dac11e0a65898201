// The shared steps of the shortcut buttons' actions.
#include "shell/shortcut_steps.h"
#include "render/view.h"
#include "canvas/autochem_placement.h"
#include "core/own_button_ids.h"
#include "canvas/select_zoom_tools.h"
#include "core/app_state.h"
#include "core/messages.h"
#include "core/tool_state.h"
#include "model/object_buffer.h"
#include "model/statistics.h"
#include "shell/own_buttons.h"

namespace shortcut_steps {

// Thin helpers over the global tool state, the button handles, the object statistics and the main
// window, from which button actions are put together. Press, Release and Toggle reach their window
// through Button, which checks the index against the bar. ViewChange has to run before CanvasView
// is altered, since it copies the view as it stands; ViewRebuilt belongs after CanvasView was
// replaced.
ToolStateRecord& T() { return ToolState; }
HWND Button(int n) { return n >= 0 && n < ShortcutButtonCount ? OwnButtonHandles.Shortcut[n] : nullptr; }
void Press(int n, uint16_t state) { OwnButtonPress(Button(n), state); }
void Release(int n) { OwnButtonRelease(Button(n)); }
uint16_t Toggle(int n) {
  OwnButtonToggle(Button(n));
  return OwnButtonState(Button(n)) ? 1 : 0;
}

const ObjectStatisticsRecord& Stats() {
  BufferStatistics();
  return ObjectStatistics;
}
bool HasLive() { return Stats().Live != 0; }
bool HasAtoms() { return Stats().Atoms != 0; }
// The idle step draws the object at this index and counts down to 0: with 50 objects it begins at
// 50 and ends after 1. An empty buffer gives 0, which means nothing is pending.
void RedrawProgressive() { BackgroundRedrawIndex = ObjectBuffer.Count; }

void Command(uint16_t id) {
  if (ShellWindows.Main) SendMessageA(ShellWindows.Main, WM_COMMAND, id, 0);
}
void CommandPost(uint16_t id) {
  if (ShellWindows.Main) PostMessageA(ShellWindows.Main, WM_COMMAND, id, 0);
}

void ViewChange() { PreviousView = CanvasView; }
void ViewRebuilt() { ViewSetup(nullptr, &CanvasView, ViewRecompute); }

void MarksErase() { AutoChemSnap(nullptr, T().ConstructionIndex, 3, &CanvasView); }

}  // namespace shortcut_steps
