// The grid buttons' actions.
#include "shell/shortcut_grid.h"
#include <algorithm>
#include <utility>
#include "shell/shortcut_steps.h"
#include "canvas/grid_ruler.h"
#include "core/own_button_ids.h"
#include "canvas/end_modes.h"
#include "core/app_state.h"
#include "core/cursors.h"
#include "core/messages.h"
#include "core/seams.h"
#include "core/tool_state.h"
#include "core/prompt_ids.h"
#include "model/parameter_sets.h"
#include "shell/info_line.h"
#include "shell/dialogs/settings_dialogs.h"
#include "render/view.h"

// Shows, hides and changes the two grids, whose values sit side by side in GridParameters, indexed
// by Grid(). Points are erased with the values they were drawn with, so an action that moves or
// removes points erases first, then changes the parameters, then draws again. A change made in two
// steps passes GridFeedbackOff with the erasing and GridFeedbackOn with the drawing, while a
// single step passes both. The position and orientation tools save the whole set in PreviousGrid,
// from which the right button brings it back.
uint16_t (*ShortcutGridDraw)(uint16_t draw, int feedback) = GridPointsDraw;

using namespace shortcut_steps;

namespace {

constexpr double HexCornerUpOffset = 0.523598829905192;   // 30 degrees

uint16_t GridDraw(uint16_t draw, int feedback) { return ShortcutGridDraw(draw, feedback); }

// The grid: its buttons and the redraw pairs (draw, feedback).
int Grid() { return T().CurrentGrid ? 1 : 0; }

// The clamp keeps the result among the three type buttons: a stored type of 5 counts as 2, and -1
// as 0.
int TypeButton(int g) { return ShortcutGridSquare + std::clamp<int>(GridParameters.Typ[g], 0, 2); }

int GridButton(int g) { return ShortcutGrid1 + g; }

// Clicking the shown grid hides it, clicking the other one swaps them, and with none shown the
// clicked one appears. The ruler is taken down first and drawn again last, around all grid
// drawing.
void GridToggle(int g) {
  ToolStateRecord& t = T();
  if (t.RulerShown) RulerDraw(&CanvasView, 0);
  // Must come before CurrentGrid changes, because Grid() would then name the other grid and its
  // type.
  Release(TypeButton(Grid()));
  if (!t.GridShown) {
    Press(GridButton(g));
    t.GridShown = 1;
    t.CurrentGrid = g;
    GridDraw(1, GridFeedbackOff | GridFeedbackOn);
    Press(TypeButton(g));
  } else {
    RedrawProgressive();
    if (g == Grid()) {
      GridDraw(0, GridFeedbackOff | GridFeedbackOn);
      Release(GridButton(g));
      t.GridShown = 0;
    } else {
      GridDraw(0, GridFeedbackOff);
      // Grid() still means the old grid here; after the next line it would release the wrong
      // button.
      Release(GridButton(Grid()));
      t.CurrentGrid = g;
      Press(GridButton(g));
      GridDraw(1, GridFeedbackOn);
      Press(TypeButton(g));
      t.GridShown = 1;
    }
  }
  // Four consecutive prompts: grid 0 hidden is +0 and shown +1, grid 1 hidden is +2 and shown +3.
  InfoMessage(PromptGridBase + 2 * Grid() + t.GridShown);
  if (t.RulerShown) RulerDraw(&CanvasView, 1);
}

void GridTypeSet(int index, int right) {
  ToolStateRecord& t = T();
  const int g = Grid(), type = index - ShortcutGridSquare;
  // A left click on the type that the shown grid already has hides the grid.
  if (t.GridShown && GridParameters.Typ[g] == type && !right) {
    GridToggle(g);
    return;
  }
  for (int b = ShortcutGridSquare; b <= ShortcutGridHexStanding; ++b) Release(b);
  Press(index);
  // After a right click the old points are already erased by GridTypeRightClick, so the grid
  // counts as hidden here: no second erasing, and the drawing below passes both feedback flags.
  const bool was_shown = t.GridShown && !right;
  if (!was_shown) {
    Press(GridButton(g));
  } else {
    GridDraw(0, GridFeedbackOff);
    RedrawProgressive();
  }
  GridParameters.Typ[g] = (int16_t)type;
  // Types 0 and 1 set the offset back to 0, so a direction set earlier does not outlast a click on
  // a type.
  GridParameters.DirectionOffset[g] = type == 2 ? HexCornerUpOffset : 0.0;
  GridDraw(1, was_shown ? GridFeedbackOn : GridFeedbackOff | GridFeedbackOn);
  t.GridShown = 1;
}

// RASTERDLG over the canvas; true when accepted (a dialog that could not run is not).
bool GridDialog() {
  return DialogRun("RASTERDLG", ShellWindows.Canvas, RasterDlgProc, 0) > 0;
}

void GridSettings(int g) {
  ToolStateRecord& t = T();
  if (t.GridShown && g != Grid()) {
    GridDraw(0, GridFeedbackOff | GridFeedbackOn);
    RedrawProgressive();
    Release(GridButton(Grid()));
    Release(TypeButton(Grid()));
  }
  if (!t.GridShown || g != Grid()) {
    t.CurrentGrid = g;
    Press(GridButton(g));
    Press(TypeButton(g));
    GridDraw(1, GridFeedbackOn);
  }
  // The dialog edits GridParameters in place, so the copy and the old type button have to be taken
  // before it runs.
  const GridParameterSet before = GridParameters;
  const int old_type = TypeButton(g);
  const bool accepted = GridDialog();
  InfoMessage(InfoClear);
  ReleaseCapture();
  if (accepted) {
    const GridParameterSet edited = GridParameters;
    // The old values return for a moment so that the erasing hits the points on the canvas; the
    // edited ones follow for the new drawing.
    GridParameters = before;
    Release(old_type);
    GridDraw(0, GridFeedbackOff | GridFeedbackOn);
    GridParameters = edited;
    Press(TypeButton(g));
    RedrawProgressive();
    GridDraw(1, GridFeedbackOn);
  }
  // Reached after a cancelled dialog too: grid g was drawn before the dialog opened and stays
  // shown.
  t.GridShown = 1;
  InfoMessage(PromptGridBase + 1 + 2 * Grid());
}

void GridFiner() {
  ToolStateRecord& t = T();
  Press(ShortcutGridFiner);
  const int g = Grid();
  if (!t.GridShown) {
    Press(GridButton(g));
    Press(TypeButton(g));
    t.GridShown = 1;
  }
  // A spacing of 10 becomes 5; if the drawing reports 0, doubling brings back 10.
  GridParameters.PointDistance[g] *= 0.5f;
  // Points that would lie closer than the grid may be drawn keep the old spacing.
  if (!GridDraw(1, GridFeedbackOff | GridFeedbackOn)) GridParameters.PointDistance[g] *= 2.0f;
}

void GridCoarser() {
  ToolStateRecord& t = T();
  Press(ShortcutGridFiner);
  const int g = Grid();
  const bool hidden = !t.GridShown;
  if (hidden) {
    Press(GridButton(g));
    Press(TypeButton(g));
  } else {
    // Erased while the old spacing still holds, as the points between the wider ones have to
    // disappear.
    GridDraw(0, GridFeedbackOff);
    RedrawProgressive();
  }
  GridParameters.PointDistance[g] *= 2.0f;
  GridDraw(1, hidden ? GridFeedbackOff | GridFeedbackOn : GridFeedbackOn);
  t.GridShown = 1;
}

void GridPosition() {
  ToolStateRecord& t = T();
  if (t.PreviewSwitch || t.ShowParMode || t.BondMode || t.GridOrientationMode || t.SelectMode) return;
  if (!t.GridPositionMode) {
    Press(ShortcutGridPosition);
    PreviousGrid = GridParameters;
    t.GridPositionMode = 1;
    CursorSwitch(PosGridCursor);
    InfoMessage(PromptGridPosition);
  } else {
    t.GridPositionMode = 0;
    CursorSwitch(nullptr);
    Release(ShortcutGridPosition);
    InfoMessage(PromptGridPositionOff);
  }
}

void GridOrientation() {
  ToolStateRecord& t = T();
  if (t.PreviewSwitch || IsEditModeActive() || t.ShowParMode || t.BondMode || t.SelectMode) return;
  EndPendingModes(PendingBeforeEditMode);
  if (t.GridPositionMode) return;
  if (!t.GridOrientationMode) {
    Press(ShortcutGridOrientation);
    PreviousGrid = GridParameters;
    t.GridOrientationMode = 1;
    CursorSwitch(PosGridCursor);
    InfoMessage(PromptGridOrientFirst);
  } else {
    t.GridOrientationMode = 0;
    Release(ShortcutGridOrientation);
    CursorSwitch(nullptr);
  }
  // Cleared on switching on as well as off, so that each orientation begins with its first step.
  t.GridOrientationStarted = 0;
}

// Right button of 14 and 15: back to the grid before the last positioning or orientation.
void GridPrevious(int index) {
  ToolStateRecord& t = T();
  EndPendingModes(PendingBeforeEditMode);
  if (t.GridPositionMode || (index == ShortcutGridOrientation && t.GridOrientationMode)) return;
  Press(index);
  // A hidden grid is not drawn: its points would stay on the canvas as strays.
  if (t.GridShown) GridDraw(0, GridFeedbackOff);
  RedrawProgressive();
  // A swap and not a copy: a second right click brings the newer grid back. The set holds both
  // grids, so the hidden one changes along with the current one.
  std::swap(GridParameters, PreviousGrid);
  if (t.GridShown) GridDraw(1, GridFeedbackOn);
  CursorSwitch(nullptr);
}

}  // namespace

int CurrentGridButton() { return GridButton(Grid()); }

void GridShowClick(int index) {
  if (!T().PreviewSwitch) GridToggle(index - ShortcutGrid1);
}
void GridSettingsClick(int index) {
  if (!T().PreviewSwitch) GridSettings(index - ShortcutGrid1);
}
void GridTypeClick(int index) {
  if (!T().PreviewSwitch) GridTypeSet(index, 0);
}
void GridTypeRightClick(int index) {
  // Erased before the dialog can change the values the points were drawn with. GridTypeSet then
  // overrides the type chosen there with the button's own.
  if (T().GridShown) GridDraw(0, GridFeedbackOff);
  GridDialog();
  GridTypeSet(index, 1);
}
void GridFinerClick(int) {
  if (!T().PreviewSwitch) GridFiner();
}
void GridCoarserClick(int) {
  if (!T().PreviewSwitch) GridCoarser();
}
void GridPositionClick(int) { GridPosition(); }
void GridOrientationClick(int) { GridOrientation(); }
void GridPreviousClick(int index) {
  if (!T().PreviewSwitch) GridPrevious(index);
}

void GridToolRightUp(int index) {
  const ToolStateRecord& t = ToolState;
  // While the button's own tool is on, its pressed look stands for the mode and must stay;
  // otherwise the press made by GridPrevious ends here.
  const uint16_t mode = index == ShortcutGridPosition ? t.GridPositionMode : t.GridOrientationMode;
  if (!t.PreviewSwitch && !mode) {
    Release(index);
    CursorSwitch(nullptr);
  }
}
