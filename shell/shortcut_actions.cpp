// The click actions of the shortcut buttons, one row per button. Every canvas mode with a button
// is switched on and off by its action, together with its button's look, cursor and info-line
// text; keys, menu commands and the canvas reach these actions by clicking the buttons from code.
#include "shell/shortcut_actions.h"
#include "shell/shortcut_steps.h"
#include "shell/shortcut_grid.h"
#include "shell/shortcut_view.h"
#include "shell/shortcut_print.h"
#include "shell/shortcut_autochem.h"
#include "shell/shortcut_edit_modes.h"
#include "canvas/pointer_dispatch.h"
#include "canvas/grid_ruler.h"
#include "core/own_button_ids.h"
#include "canvas/end_modes.h"
#include "canvas/point_move.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/cursors.h"
#include "core/seams.h"
#include "core/tool_state.h"
#include "core/prompt_ids.h"
#include "model/object_buffer.h"
#include "shell/dialogs/small_tool_dialogs.h"
#include "shell/command_handler.h"
#include "shell/gdi_resources.h"
#include "shell/info_line.h"
#include "shell/info_panes.h"
#include "shell/main_frame.h"
#include "shell/own_buttons.h"
#include "render/view.h"

using namespace shortcut_steps;

namespace {

// Clicks arrive through ShortcutButtonAction and releases through ShortcutButtonUp; both find the
// button's row in ShortcutRows and call the function for the mouse button used. Simple mode
// actions toggle the button and store the resulting state in ToolState, then show a prompt and
// redraw if needed. Others hand the work to a menu command or to the numeric panel. The table is
// indexed by button number, so its order must match the button ids, which is checked at compile
// time.
enum : int { NumPanelApply = 1 };

// During the preview the click is ignored, and neither the button nor the mode changes.
void MicroClick(int) {
  ToolStateRecord& t = T();
  if (t.PreviewSwitch) return;
  t.MicroMode = Toggle(ShortcutMicro);
  InfoMessage(PromptMicro);
}

// The ruler is drawn or removed by its new state before the drawing is repainted. The cross flag
// is cleared last, since no cross counts as drawn after that.
void RulerClick(int) {
  ToolStateRecord& t = T();
  t.RulerShown = Toggle(ShortcutRuler);
  InfoMessage(PromptRuler);
  RulerDraw(&CanvasView, t.RulerShown);
  RedrawProgressive();
  RulerCrossDrawn = 0;
}

void QuickClick(int) {
  ToolStateRecord& t = T();
  // The display cannot be switched while an object's point is being moved; point-move mode without
  // an object does not block it.
  if (t.PointMoveMode && PointMoveObject) return;
  t.QuickDisplay = Toggle(ShortcutQuick);
  InfoMessage(PromptQuick);
  DrawingRedraw(1);
}

// The first click starts the mode; a click while it runs applies the numeric panel's values
// instead, or does nothing if there is no panel.
void Transform(int index) {
  ToolStateRecord& t = T();
  static const uint16_t commands[3] = {CmdMove, CmdRotate, CmdZoom};
  const uint16_t mode = index == ShortcutMove ? t.MoveMode : index == ShortcutRotate ? t.RotateMode : t.ZoomMode;
  if (!mode) {
    // Starting needs a selection and no preview. The index counts from ShortcutMove, so the move,
    // rotate and zoom buttons must stay consecutive: rotate gives 1 and thus CmdRotate.
    if (Stats().Selected && !t.PreviewSwitch) Command(commands[index - ShortcutMove]);
  } else if (ShellWindows.NumPanel) {
    SendMessageA(ShellWindows.NumPanel, WM_COMMAND, NumPanelApply, 0);
  }
}

// Everything in progress is given up in a fixed order: the preview, then a running transformation,
// then the remaining pending modes, and only then is the drawing redrawn.
void Cancel() {
  ToolStateRecord& t = T();
  Press(ShortcutCancel);
  SoundMessageBeep(0);
  if (t.PreviewSwitch) {
    OwnButtonToggle(Button(ShortcutPreview));
    PreviewEntryView = CanvasView;
    t.PreviewSwitch = 0;
  }
  // A running transformation is undone before the modes are ended, because afterwards this test
  // could no longer find it active.
  if (IsTransformModeActive()) MenuCommand(ShellWindows.Canvas, WM_COMMAND, CmdUndo, 0, nullptr);
  EndPendingModes(PendingAll);
  BondsRecomputeSet(1);
  DrawingRedraw(1);
  // With Control held, the drawing is redrawn over and over until S is pressed.
  if (KeyStateAsync(VK_CONTROL) < 0) RedrawUntilStopped();
  ReleaseCapture();
  CursorSwitch(nullptr);
}

// In template-chooser mode the button opens the library instead of a drawing. The button-up is
// posted, so it is handled only after this click has returned.
void Open() {
  Press(ShortcutOpen);
  CommandPost(T().TemplateChooserMode ? CmdLibrary : CmdOpen);
  if (HWND b = Button(ShortcutOpen)) PostMessageA(b, WM_LBUTTONUP, MK_LBUTTON, 0);
}

// With no live objects nothing happens, and the button is not even pressed. An embedded drawing
// asks first; answer 2 goes on to the ordinary save command with Embedded still set, while any
// answer other than 1 or 2 leaves without saving.
void Save() {
  if (!HasLive()) return;
  Press(ShortcutSave);
  if (AppState.Embedded) {
    // 1 saves into a file, 2 (also Escape) updates the container; a dialog that did not run stops.
    const INT_PTR answer = DialogRun("SAVE_OR_ACT", ShellWindows.Main, SaveOrActDlgProc, 0);
    if (answer == 1) {
      // Saved into a file, the drawing stays the container's.
      AppState.Embedded = 0;
      Command(CmdSave);
      AppState.Embedded = 1;
      return;
    }
    if (answer != 2) return;
  }
  Command(CmdSave);
  Release(ShortcutSave);
}

void New() {
  Press(ShortcutNew);
  Command(CmdNew);
  Release(ShortcutNew);
}

void TransformClick(int index) { Transform(index); }
void CancelClick(int) { Cancel(); }
void OpenClick(int) { Open(); }
void SaveClick(int) { Save(); }
void NewClick(int) { New(); }
// The button springs back when let go of.
void ReleaseUp(int index) { Release(index); }

// One row per button: its left and right click, and what the release of each button does.
struct ShortcutRow {
  // Index repeats the row's position so that the order can be checked. A null function means that
  // the event does nothing, and the index passed to a function lets several buttons share it.
  int Index;
  void (*Left)(int index);
  void (*Right)(int index);
  void (*LeftUp)(int index);
  void (*RightUp)(int index);
};

// Buttons for lasting modes have no release function on the left, so their look stays with the
// mode. Buttons for single actions, such as finer grid or whole drawing, use ReleaseUp to spring
// back.
constexpr ShortcutRow ShortcutRows[] = {
    {ShortcutMicro, MicroClick, MicroClick, nullptr, nullptr},
    {ShortcutRuler, RulerClick, RulerClick, nullptr, nullptr},
    {ShortcutBoxSelect, BoxSelectClick, BoxSelectAfreshClick, nullptr, nullptr},
    {ShortcutQuick, QuickClick, QuickClick, nullptr, nullptr},
    {ShortcutPreview, PreviewClick, PreviewOptionsClick, nullptr, nullptr},
    {ShortcutAutoChem, AutoChemClick, AutoChemSettingsClick, nullptr, nullptr},
    {ShortcutPointMove, PointMoveClick, PointMoveClick, nullptr, nullptr},
    {ShortcutPrint, PrintClick, PrintOptionsClick, nullptr, nullptr},
    {ShortcutGrid1, GridShowClick, GridSettingsClick, nullptr, nullptr},
    {ShortcutGrid2, GridShowClick, GridSettingsClick, nullptr, nullptr},
    {ShortcutGridSquare, GridTypeClick, GridTypeRightClick, nullptr, nullptr},
    {ShortcutGridHexLying, GridTypeClick, GridTypeRightClick, nullptr, nullptr},
    {ShortcutGridHexStanding, GridTypeClick, GridTypeRightClick, nullptr, nullptr},
    {ShortcutGridFiner, GridFinerClick, GridCoarserClick, ReleaseUp, ReleaseUp},
    {ShortcutGridPosition, GridPositionClick, GridPreviousClick, nullptr, GridToolRightUp},
    {ShortcutGridOrientation, GridOrientationClick, GridPreviousClick, nullptr, GridToolRightUp},
    {ShortcutMagnifierOut, MagnifierClick, ViewBackClick, nullptr, ViewToolRightUp},
    {ShortcutMagnifierIn, MagnifierClick, ViewBackClick, nullptr, ViewToolRightUp},
    {ShortcutWholeDrawing, WholeDrawingClick, ViewBackClick, ReleaseUp, ReleaseUp},
    {ShortcutNormalView, NormalViewClick, ViewBackClick, ReleaseUp, ReleaseUp},
    {ShortcutZoomBox, ZoomBoxClick, ViewBackClick, nullptr, ViewToolRightUp},
    {ShortcutMove, TransformClick, TransformClick, nullptr, nullptr},
    {ShortcutRotate, TransformClick, TransformClick, nullptr, nullptr},
    {ShortcutZoom, TransformClick, TransformClick, nullptr, nullptr},
    {ShortcutEmptyPlace, nullptr, nullptr, nullptr, nullptr},
    {ShortcutCancel, CancelClick, nullptr, ReleaseUp, ReleaseUp},
    {ShortcutOpen, OpenClick, OpenClick, ReleaseUp, nullptr},
    {ShortcutSave, SaveClick, SaveClick, ReleaseUp, nullptr},
    {ShortcutNew, NewClick, NewClick, ReleaseUp, nullptr},
    {ShortcutDelete, DeleteClick, DeleteClick, nullptr, nullptr},
    {ShortcutRotate3D, EditModeClick, EditModeClick, nullptr, nullptr},
    {ShortcutRotateZ, EditModeClick, EditModeClick, nullptr, nullptr},
    {ShortcutPlane, EditModeClick, EditModeClick, nullptr, nullptr},
    {ShortcutJoin, EditModeClick, EditModeClick, nullptr, nullptr},
    {ShortcutBondAlign, EditModeClick, EditModeClick, nullptr, nullptr},
};
// Being constexpr, the check runs during compilation: a row inserted or moved out of order stops
// the build instead of sending clicks to the wrong action.
constexpr bool RowsInButtonOrder() {
  for (int i = 0; i < ShortcutButtonCount; ++i)
    if (ShortcutRows[i].Index != i) return false;
  return true;
}
// The row count is checked as well, because Row tests its index against ShortcutButtonCount and
// not against the table's own size.
static_assert(sizeof ShortcutRows / sizeof ShortcutRows[0] == ShortcutButtonCount, "one row per shortcut button");
static_assert(RowsInButtonOrder(), "row i is the row of button i");

// An index outside the table gives null, which both entry points below take as nothing to do.
const ShortcutRow* Row(int index) {
  return index >= 0 && index < ShortcutButtonCount ? &ShortcutRows[index] : nullptr;
}

}  // namespace

// The test comes after the drawing, so at least one pass is made: with S already down the result
// is 1. The pass number shown starts at 0 and is cut to 16 bits, so it begins again at 0 after
// 65535.
int RedrawUntilStopped() {
  int pass = 0;
  do {
    InfoShowCount((uint16_t)pass);
    DrawingRedraw(1);
    ++pass;
  } while (KeyStateAsync('S') >= 0);
  return pass;
}

// A right click runs its own function and leaves PreviewPageShown alone.
void ShortcutButtonAction(int index, int right) {
  const ShortcutRow* row = Row(index);
  if (!row) return;
  if (right) {
    if (row->Right) row->Right(index);
    return;
  }
  // A left click resets the preview page before the action runs, even for a button without a left
  // function, so an action that needs a page must set it itself.
  PreviewPageShown = 0;
  if (row->Left) row->Left(index);
}

// The release is looked up separately for each mouse button: the open button, for example, springs
// back after a left click but has no function for the right.
void ShortcutButtonUp(int index, int right) {
  const ShortcutRow* row = Row(index);
  if (!row) return;
  void (*up)(int) = right ? row->RightUp : row->LeftUp;
  if (up) up(index);
}
