// The select, view, grid and mode menus: the select modes that the canvas then carries out, the
// selection operations applied at once, the commands that click the shortcut button doing the
// same work (so that the button shows the state), centring and resetting the grid, the numeric
// grid dialog and the AutoChem bits.
#include "shell/menu_commands.h"
#include "canvas/canvas_context.h"
#include "canvas/extents.h"
#include "canvas/grid_ruler.h"
#include "canvas/end_modes.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/cursors.h"
#include "core/seams.h"
#include "core/tool_state.h"
#include "core/prompt_ids.h"
#include "model/object_buffer.h"
#include "model/object_moves.h"
#include "model/parameter_sets.h"
#include "model/selection.h"
#include "model/statistics.h"
#include "shell/command_handler.h"
#include "shell/dialogs/settings_dialogs.h"
#include "shell/info_line.h"
#include "shell/own_buttons.h"

namespace {


// Four handlers switch on the menu's command id and pass over ids they do not know. A select
// command either stores its id in ToolState.SelectMode for the canvas or runs Activate at once and
// leaves no mode behind. Many view, grid and mode commands only send a click to a shortcut button,
// whose action then does the work. The grid functions that write GridParameters themselves take a
// shown grid off the screen first and draw it again afterwards. CurrentGrid & 1 picks the grid's
// slot in the parameter arrays.
HCURSOR SelectModeCursor(uint16_t id) {
  switch (id) {
    case CmdSelectGroup: return AktivGrpCursor;
    case CmdSelectMolecule: return AktivMolCursor;
    case CmdSelectBox:
    case CmdDeselectBox: return AktivBoxCursor;
    default: return AktivObjCursor;
  }
}

// The old modes are ended before the new mode's state is written, so ending them cannot undo it.
void SelectModeEnter(uint16_t id) {
  ToolState.DuplicatePending = 0;
  EndPendingModes(PendingAll);
  EndPendingModes(PendingRubberBand | PendingConstruction);
  CursorSwitch(SelectModeCursor(id));
  ToolState.SelectMode = id;
  ShortcutButtonPress(ShortcutBoxSelect, ButtonPressed);
  InfoMessage(PromptBoxSelectStart);
  // The mode begins with no box started or drawn and no construction running.
  ToolState.SelectBoxStarted = ToolState.SelectBoxDrawn = 0;
  ToolState.Constructing = 0;
  ToolState.RubberDrawn = 0;
  ToolState.ConstructionStep = 1;
}

// Unlike SelectModeEnter, this finishes at once: the box-select button is released and SelectMode
// ends at 0. Saving the selection is the one operation passed on with draw 0.
void SelectionOperation(uint16_t id, const View* view) {
  ToolState.DuplicatePending = 0;
  EndPendingModes(PendingAll);
  ShortcutButtonRelease(ShortcutBoxSelect);
  const int draw = id != CmdSelectionSave;
  Activate(CanvasFeedbackDc(), view, 0, id, draw);
  ToolState.SelectMode = 0;
}

const int GridButton[2] = {ShortcutGrid1, ShortcutGrid2};

// The three type buttons follow one another, so Typ is added to the first: Typ 2 gives
// ShortcutGridHexStanding. A value outside 0 to 2, such as 5, falls back to the square grid's
// button.
int GridTypeButton() {
  const int typ = GridParameters.Typ[ToolState.CurrentGrid & 1];
  return ShortcutGridSquare + (typ >= 0 && typ <= 2 ? typ : 0);
}

void GridButtonsPress() {
  ShortcutButtonPress(GridButton[ToolState.CurrentGrid & 1], ButtonPressed);
  ShortcutButtonPress(GridTypeButton(), ButtonPressed);
}

// Switches to the other grid through its button, hiding the button of the grid left behind.
void GridSwitch(int to) {
  // Choosing the grid that is already current sends no click and leaves both buttons as they are.
  if ((ToolState.CurrentGrid & 1) == to) return;
  HWND leave = OwnButtonHandles.Shortcut[GridButton[1 - to]];
  HWND enter = OwnButtonHandles.Shortcut[GridButton[to]];
  if (leave) ShowWindow(leave, SW_HIDE);
  if (enter) ShowWindow(enter, SW_SHOWNA);
  ButtonClickSend(GridButton[to]);
}

// The current grid's origin moves onto point, z included, and the grid is shown.
void GridCentre(const float point[3]) {
  // Whether the grid was shown is noted first, because GridShown is set to 1 at the end and the
  // drawing flags depend on the earlier state.
  const int g = ToolState.CurrentGrid & 1;
  const bool shown = ToolState.GridShown != 0;
  // The points are taken away while the parameters still hold the old origin.
  if (shown) GridPointsDraw(0, GridFeedbackOff);
  GridParameters.X0Position[g] = point[0];
  GridParameters.Y0Position[g] = point[1];
  GridParameters.ZOrigin[g] = point[2];
  GridButtonsPress();
  GridPointsDraw(1, shown ? GridFeedbackOn : GridFeedbackOff | GridFeedbackOn);
  ToolState.GridShown = 1;
}

// The statistics are brought up to date before the selected count is tested; with nothing selected
// the grid stays where it is.
void GridCentreOnFrame() {
  BufferStatistics();
  if (!ObjectStatistics.Selected) return;
  ExtentsCompute(1, 0, 0, nullptr, 0);
  // Each coordinate is the middle of its two limits: x limits of 2 and 10 give 6. The z limits are
  // the last pair, at 4 and 5.
  const float point[3] = {(DrawingExtents[0] + DrawingExtents[2]) / 2, (DrawingExtents[1] + DrawingExtents[3]) / 2,
                          (DrawingExtents[4] + DrawingExtents[5]) / 2};
  GridCentre(point);
}

// When no centroid can be formed, point is not used and the grid stays unchanged.
void GridCentreOnCentroid() {
  float point[3];
  if (!ObjectsCentroid(point, MoveFilterSelected)) return;
  GridCentre(point);
}

// The whole record is copied back from its shadow, so the other grid's values are reset as well.
// Only the current grid's type is carried over the copy. A hidden grid is reset without being
// drawn.
void GridNormalize() {
  const int g = ToolState.CurrentGrid & 1;
  if (ToolState.GridShown) {
    GridPointsDraw(0, GridFeedbackOff);
    BackgroundRedrawIndex = ObjectBuffer.Count;
  }
  const int16_t typ = GridParameters.Typ[g];
  GridParameters = ParameterShadows.GridParameters;
  GridParameters.Typ[g] = typ;
  if (ToolState.GridShown) GridPointsDraw(1, GridFeedbackOn);
}

// The type button is found from Typ, which the dialog can change. The old buttons are therefore
// released before it runs, and the buttons pressed afterwards are worked out from the new type.
void GridNumeric() {
  const int g = ToolState.CurrentGrid & 1;
  EndPendingModes(PendingRubberBand | PendingConstruction);
  InfoMessage(PromptMenuBase + CmdGridNumeric);
  if (ToolState.GridShown) {
    GridPointsDraw(0, GridFeedbackOff);
    ShortcutButtonRelease(GridButton[g]);
    ShortcutButtonRelease(GridTypeButton());
  }
  GridDialogRun(ShellWindows.Canvas);
  // The hexagonal grid with a corner on top lies turned by 30 degrees against its direction.
  GridParameters.DirectionOffset[g] = GridParameters.Typ[g] == 2 ? 0.523598829905192 : 0.0;
  // GridShown is read again here, so the redraw follows its value after the dialog.
  if (ToolState.GridShown) {
    GridButtonsPress();
    GridPointsDraw(1, GridFeedbackOn);
  }
  ReleaseCapture();
}

// The AutoChem button shows the bits as its state, or is released when none is left.
void AutoChemButtonShow() {
  // The bits themselves are passed as the button's state, so different combinations can look
  // different.
  if (ToolState.AutoChemFlags) ShortcutButtonPress(ShortcutAutoChem, ToolState.AutoChemFlags);
  else ShortcutButtonRelease(ShortcutAutoChem);
}

}  // namespace

// Bit 1 is switched over. Setting it keeps the other bits (2 becomes 3, 4 becomes 5); clearing it
// keeps only bit 2, so 3 becomes 2 and 7 also becomes 2.
uint16_t AutoDistanceBits(uint16_t bits) { return (bits & 1) ? (uint16_t)(bits & 2) : (uint16_t)(bits | 1); }

// Bit 2 is switched over and bit 4 is set in either case, so the result is never 0. From 0 comes
// 6, from 6 comes 4, and from 3 comes 5, since clearing bit 2 keeps bit 1.
uint16_t AutoAngleBits(uint16_t bits) {
  bits = (bits & 2) ? (uint16_t)(bits & 1) : (uint16_t)(bits | 2);
  return (uint16_t)(bits | 4);
}

void SelectCommand(HWND, uint16_t id, WPARAM, LPARAM, View* view) {
  switch (id) {
    case CmdSelectObject: case CmdSelectGroup: case CmdSelectMolecule: case CmdSelectColor:
    case CmdSelectLineWidth: case CmdSelectFontSize: case CmdSelectAtomSymbol: case CmdSelectBox:
    case CmdDeselectBox:
      SelectModeEnter(id);
      break;
    default:
      // The immediate operations are the foreground command and two id ranges, both ends included;
      // other ids do nothing.
      if (id == CmdSelectForeground || (id >= ActivateTypeFirst && id <= ActivateAll) ||
          (id >= ActivateUntypeFirst && id <= ActivateLoadSelection))
        SelectionOperation(id, view);
      break;
  }
}

// The magnifier and previous-view commands share one button: its left click magnifies, its right
// click goes back a view.
void ViewCommand(HWND, uint16_t id, WPARAM, LPARAM, View*) {
  switch (id) {
    case CmdMagnifier: ButtonClickSend(ShortcutMagnifierOut); break;
    case CmdViewAll: ButtonClickSend(ShortcutWholeDrawing); break;
    case CmdViewNormal: ButtonClickSend(ShortcutNormalView); break;
    case CmdViewDetail:
      EndPendingModes(PendingAll);
      ButtonClickSend(ShortcutZoomBox);
      break;
    case CmdViewPrevious: ButtonRightClickSend(ShortcutMagnifierOut); break;
    default: break;
  }
}

// Finer and coarser are likewise the left and right click of one button. The position and
// orientation tools first end all pending modes, so their click starts from a clear state.
void GridCommand(HWND, uint16_t id, WPARAM, LPARAM, View*) {
  switch (id) {
    case CmdGrid1: GridSwitch(0); break;
    case CmdGrid2: GridSwitch(1); break;
    case CmdGridFiner: ButtonClickSend(ShortcutGridFiner); break;
    case CmdGridCoarser: ButtonRightClickSend(ShortcutGridFiner); break;
    case CmdGridOrthogonal: ButtonClickSend(ShortcutGridSquare); break;
    case CmdGridHexEdge: ButtonClickSend(ShortcutGridHexLying); break;
    case CmdGridHexCorner: ButtonClickSend(ShortcutGridHexStanding); break;
    case CmdGridPosition:
      EndPendingModes(PendingAll);
      ButtonClickSend(ShortcutGridPosition);
      break;
    case CmdGridOrientation:
      EndPendingModes(PendingAll);
      ButtonClickSend(ShortcutGridOrientation);
      break;
    case CmdGridCentreFrame: GridCentreOnFrame(); break;
    case CmdGridCentreCentroid: GridCentreOnCentroid(); break;
    case CmdGridNormal: GridNormalize(); break;
    case CmdGridNumeric: GridNumeric(); break;
    case CmdRuler: ButtonClickSend(ShortcutRuler); break;
    default: break;
  }
}

// Auto distance changes the bits and the button's look directly, without a click, while the other
// mode commands leave at least part of the work to the button's action.
void ModeCommand(HWND, uint16_t id, WPARAM, LPARAM, View*) {
  switch (id) {
    case CmdMicroMode: ButtonClickSend(ShortcutMicro); break;
    case CmdQuickMode: ButtonClickSend(ShortcutQuick); break;
    case CmdPrintPreview:
      EndPendingModes(PendingRubberBand);
      ButtonClickSend(ShortcutPreview);
      break;
    case CmdAutoChem: ButtonClickSend(ShortcutAutoChem); break;
    case CmdAutoDistance:
      ToolState.AutoChemFlags = AutoDistanceBits(ToolState.AutoChemFlags);
      AutoChemButtonShow();
      break;
    case CmdAutoAngle:
      // The button is pressed with the old bits before they change, so the click sent below meets
      // the new bits.
      ShortcutButtonPress(ShortcutAutoChem, ToolState.AutoChemFlags);
      ToolState.AutoChemFlags = AutoAngleBits(ToolState.AutoChemFlags);
      ButtonClickSend(ShortcutAutoChem);
      break;
    case CmdAutoChemAtStart:
      // The click is posted, not sent, so it is handled after this command has returned and the
      // cursor has been set.
      if (SystemParameters.AutoMode_at_Start) ButtonClickPost(ShortcutAutoChem);
      CursorSwitch(StandardCursor);
      break;
    default: break;
  }
}
