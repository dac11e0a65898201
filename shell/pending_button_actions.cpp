// Stand-ins for the click actions of the shortcut buttons until they are built: a left click on a
// shortcut button toggles the canvas mode it stands for (with the button's look following the
// mode), as the canvas expects when it switches modes through the buttons.
#include "shell/own_buttons.h"
#include "canvas/point_move.h"
#include "core/tool_state.h"
#include "core/app_state.h"
#include "core/command_ids.h"

uint16_t PreviewPageShown = 0;

void ShortcutButtonAction(int index, int right) {
  if (right) return;
  ToolStateRecord& t = ToolState;
  int on = -1;
  switch (index) {
    case ShortcutPreview: on = t.PreviewSwitch = !t.PreviewSwitch; break;
    // The point-move mode keeps the construction index and saves the undo snapshot as it begins.
    case ShortcutPointMove:
      PointMoveButtonAction();
      on = t.PointMoveMode != 0;
      break;
    case ShortcutDelete: on = t.DeleteMode = !t.DeleteMode; break;
    case ShortcutRotate3D: on = t.Rotate3DMode = t.Rotate3DMode ? 0 : 1; break;
    case ShortcutRotateZ: on = t.RotateZMode = t.RotateZMode ? 0 : 1; break;
    case ShortcutPlane: on = t.PlaneMode = t.PlaneMode ? 0 : 1; break;
    // A join prepared by the ring or template placement (negative) is switched on with its state.
    case ShortcutJoin: on = t.JoinMode = t.JoinMode < 0 ? -t.JoinMode : t.JoinMode ? 0 : 1; break;
    case ShortcutBondAlign: on = t.BondMode = t.BondMode ? 0 : 1; break;
    default: break;
  }
  if (on < 0) return;
  HWND button = OwnButtonHandles.Shortcut[index];
  if (on) OwnButtonPress(button, ButtonPressed);
  else OwnButtonRelease(button);
}

// The open button opens a drawing (a recent-file item clicks it with the right button).
void ShortcutButtonUp(int index, int) {
  if (index == ShortcutOpen && ShellWindows.Main) PostMessageA(ShellWindows.Main, WM_COMMAND, CmdOpen, 0);
}
