// KeyCommand and the key remapping.
#include "shell/keyboard.h"
#include <cstdio>
#include <cstring>
#include "core/own_button_ids.h"
#include "canvas/autochem_placement.h"
#include "canvas/end_modes.h"
#include "canvas/ring_tool.h"
#include "canvas/rotation_3d.h"
#include "canvas/point_move.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/cursors.h"
#include "core/messages.h"
#include "core/seams.h"
#include "core/string_ids.h"
#include "core/tool_state.h"
#include "core/prompt_ids.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/statistics.h"
#include "render/view.h"
#include "shell/command_handler.h"
#include "shell/gdi_resources.h"
#include "shell/info_line.h"
#include "shell/info_panes.h"
#include "shell/own_buttons.h"
#include "shell/palettes.h"

namespace {

// RemapToBytes counts the terminator, so 31 characters of the replacement list are used.
// MoveFromKeys is a bit outside the MK_ button flags of WM_MOUSEMOVE, so it can travel in wparam
// without being read as a held button.
enum : int {
  RemapToBytes = 32,
  MoveFromKeys = 0x1000,
};

// What one call works with: the message's extras and the modifier state at its start.
struct KeyContext {
  // The key message's own lparam, handed on unchanged to MenuCommand.
  LPARAM Param;
  View* ViewUsed;
  // Shift and Ctrl are read once, before the key acts, so a command that runs for long or changes
  // the keyboard state can't alter the choice. System is set for WM_SYSKEYDOWN alone.
  bool Shift, Ctrl, System;
};

ToolStateRecord& T() { return ToolState; }
// Where keys become commands: a key whose menu item cannot be chosen (the item greyed, or its
// menu greyed as a whole, as the print preview greys Bearbeiten) does what the greyed item does,
// nothing (it ends no mode either). With modes_end, the modes still open end before the command:
// the modes that grey the bar while Ctrl is held are judged as the drawing stands without them,
// so that Ctrl+C copies in them.
void Command(const KeyContext& k, uint16_t id, bool modes_end = false) {
  if (CommandGreyed(id)) return;
  if (modes_end) EndPendingModes(PendingAll);
  MenuCommand(ShellWindows.Main, WM_COMMAND, id, k.Param, k.ViewUsed);
}
// The pressed bit is the sign bit of the key state, hence the test for a negative value.
bool Held(int key) { return KeyStateAsync(key) < 0; }
bool AnyRotation() { return T().Rotate3DMode || T().RotateZMode; }

// The callers put operation 3 before a change of ring size or neighbour switch and 2 after it.
// SnapOff and SnapOn use 3 and 1 for AutoChem.
void MarksShow(int operation) { AutoChemSnap(T().WorldPoint, T().ConstructionIndex, operation, &CanvasView); }

// The pointer in the canvas's client pixels, packed as the canvas's messages carry it.
LPARAM PointerInCanvas() {
  POINT p = {0, 0};
  GetCursorPos(&p);
  if (ShellWindows.Canvas) ScreenToClient(ShellWindows.Canvas, &p);
  // The casts keep the low 16 bits of a negative coordinate when the pointer is left of or above
  // the canvas: -5 travels as 0xFFFB and can be sign-extended by the receiver.
  return MAKELPARAM((int16_t)p.x, (int16_t)p.y);
}
// Sends rather than posts, so the canvas has handled the message before the next line runs; the
// sequences in MagnifierStep and KeyCommand depend on that.
void ToCanvas(UINT message, WPARAM wparam, LPARAM lparam) {
  if (ShellWindows.Canvas) SendMessageA(ShellWindows.Canvas, message, wparam, lparam);
}

// The sign gives the direction and 0 leaves the axis alone. On a diagonal step the third argument
// is 1 for the last scroll only: (1, -1) gives "H" page down with 0, then "V" page up with 1.
void PageScroll(int horizontal, int vertical) {
  if (horizontal) ViewScroll("H", horizontal < 0 ? SB_PAGEUP : SB_PAGEDOWN, vertical ? 0 : 1, 1);
  if (vertical) ViewScroll("V", vertical < 0 ? SB_PAGEUP : SB_PAGEDOWN, 1, 1);
}

// Plays a whole mouse sequence for one key: the magnifier button, a move, a click at the pointer
// and a closing move. IgnoreMoveCount is raised before the first message and is back at 0 before
// the last move. KeyDown calls this only while the magnifier mode is off.
void MagnifierStep(int button) {
  IgnoreMoveCount = 127;
  ButtonClickSend(button);
  ToCanvas(WM_MOUSEMOVE, MoveFromKeys, (LPARAM)LastPointerPos);
  // One position serves both press and release, so a pointer moving meanwhile can't turn the click
  // into a drag.
  const LPARAM at = PointerInCanvas();
  ToCanvas(WM_LBUTTONDOWN, MK_LBUTTON, at);
  ToCanvas(WM_LBUTTONUP, 0, at);
  IgnoreMoveCount = 0;
  ToCanvas(WM_MOUSEMOVE, MoveFromKeys, (LPARAM)LastPointerPos);
}

// The ring buttons 0-4 belong to the sizes 3-7; 8 and 9 have none.
int RingButtonFor(int size) { return size >= 3 && size <= 7 ? size - 3 : -1; }
bool PreviewShown() { return !T().PointerOutside && T().Constructing; }

// Changes the ring size while a digit key is down. The order matters: the old button is released
// and the old preview and marks are dealt with while RingSize still has its former value, and only
// then are the new size, button and preview set.
void RingSizeArm(int d) {
  ToolStateRecord& t = T();
  // Whichever ring button is pressed (the polygon button too) is released.
  if (t.RingButton >= 0 && t.RingButton < RingButtonCount) RingButtonRelease(t.RingButton);
  if (PreviewShown()) {
    PolygonPreviewDraw();
    MarksShow(3);
  }
  // Sizes 8 and 9 are set like the others, but RingButton becomes -1 and no button is pressed.
  t.RingSize = (uint16_t)d;
  t.RingButton = RingButtonFor(d);
  // Remembers which digit is in force, so that KeyUp ignores the release of an earlier one. With 5
  // held and then 6 pressed, this is 6: letting go of 5 changes nothing, letting go of 6 ends the
  // size.
  t.RingSizeHeld = (uint16_t)d;
  MarksShow(2);
  if (t.RingButton >= 0) OwnButtonPress(OwnButtonHandles.Ring[t.RingButton], ButtonPressed);
  if (PreviewShown()) PolygonPreviewDraw();
}

// The preview and marks calls come first because they still need the size being given up; with
// RingSize at 0 no new preview is drawn here.
void RingSizeRelease(int d) {
  ToolStateRecord& t = T();
  if (PreviewShown()) PolygonPreviewDraw();
  MarksShow(3);
  RingButtonRelease(RingButtonFor(d));
  t.RingSize = 0;
  t.RingSizeHeld = 0;
  t.RingButton = -1;
  MarksShow(2);
}

bool NoDrawingModes() {
  const ToolStateRecord& t = ToolState;
  return !IsViewModeActive() && !t.SelectMode && !t.PreviewSwitch && !IsEditModeActive();
}

// X or Y pressed during a Z rotation borrows the 3D rotation: the button is clicked, the mode is
// read again, and the value 2 marks it as borrowed so that AxisKeyUp knows to go back. A 3D mode
// that was already on keeps its value and merely gets the axis cursor.
void AxisKeyDown(int key) {
  ToolStateRecord& t = T();
  AxisLockAngle = 0.0f;
  if (t.RotateZMode) {
    ButtonClickSend(ShortcutRotate3D);
    if (t.Rotate3DMode) {
      t.Rotate3DMode = 2;
      InfoShowValue(0.0f, "\xB0", "%.1f%s", 1);
    }
  }
  if (t.Rotate3DMode) {
    CursorSwitch(key == 'X' ? Rot3DxCursor : Rot3DyCursor);
    InfoShowValue(0.0f, "\xB0", "%.1f%s", 1);
  }
}

void AxisKeyUp() {
  ToolStateRecord& t = T();
  // Only a borrowed 3D mode is left again. The Z button is clicked just when its mode isn't on
  // already, since a further click could switch it off.
  if (t.Rotate3DMode == 2) {
    ButtonClickSend(ShortcutRotate3D);
    if (!t.RotateZMode) ButtonClickSend(ShortcutRotateZ);
    CursorSwitch(Rot3DxyCursor);
  }
  if (t.Rotate3DMode) CursorSwitch(Rot3DxyCursor);
  // With show 0 this clears the value pane, and does nothing if no value has been shown there.
  InfoShowValue(0.0f, "", "", 0);
}

// F switches off one aid per call, and a shown grid comes before AutoChem. In the select mode
// neither is touched.
void SnapOff() {
  ToolStateRecord& t = T();
  if (t.SelectMode) return;
  if (t.GridShown && !t.MagnifierMode) {
    // The grid type is used as an offset from the square grid's button, so the buttons must stand
    // in the order of the types.
    ShortcutButtonRelease(ShortcutGridSquare + GridParameters.Typ[t.CurrentGrid ? 1 : 0]);
    InfoMessage(PromptGridOff);
  } else if (t.AutoChemFlags) {
    ShortcutButtonRelease(ShortcutAutoChem);
    InfoMessage(PromptAutoChemOff);
    MarksShow(3);
    // Set after the marks call, while SnapOn clears it before its own, so both calls see AutoChem
    // as not suspended. AutoChemFlags must survive the pause, because SnapOn presses the button
    // with them.
    t.AutoChemSuspended = 1;
  }
}

void SnapOn() {
  ToolStateRecord& t = T();
  if (t.SelectMode) return;
  if (t.GridShown) ShortcutButtonPress(ShortcutGridSquare + GridParameters.Typ[t.CurrentGrid ? 1 : 0], ButtonPressed);
  // Only what the key down held off comes back on.
  if (t.AutoChemFlags && t.AutoChemSuspended) {
    ShortcutButtonPress(ShortcutAutoChem, t.AutoChemFlags);
    t.AutoChemSuspended = 0;
    MarksShow(1);
    InfoMessage(PromptAutoChemOn);
  }
  InfoMessage(InfoClear);
}

// Keys that first take the canvas's rubber band and marks off the screen.
bool LeavesCanvas(int key) {
  switch (key) {
    case VK_TAB: case VK_CLEAR: case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME: case VK_LEFT: case VK_UP:
    case VK_RIGHT: case VK_DOWN: case 'A': case 'E': case 'L': case 'M': case 'P': case 'Q': case 'R': case VK_ADD:
    case VK_SUBTRACT: case VK_OEM_PLUS: case VK_OEM_MINUS: case VK_OEM_2: return true;
    default: return false;
  }
}

bool Selected() { return ObjectStatistics.Selected != 0; }

// The key-down row; false for a key without one.
bool KeyDown(int key, const KeyContext& k) {
  ToolStateRecord& t = T();
  const ObjectStatisticsRecord& s = ObjectStatistics;
  // (The print preview greys Bearbeiten, and with it these keys, in Command.)
  const bool transformable = Selected();
  switch (key) {
    // Alt+Backspace arrives as a system key and undoes; plain Backspace deletes what was added
    // since the checkpoint.
    case VK_BACK: Command(k, k.System ? CmdUndo : CmdDeleteSinceCheckpoint); return true;
    case VK_TAB:
      if (HWND b = OwnButtonHandles.Switch[PaletteShown ? 1 : 0]) SendMessageA(b, WM_LBUTTONDOWN, 0, 0);
      return true;
    case VK_CLEAR:
      if (NoDrawingModes()) DrawingRedraw(1);
      return true;
    case VK_RETURN:
      if (t.ShowParMode) EndPendingModes(PendingModesOnly);
      return true;
    case VK_SHIFT:
      if (t.Rotate3DMode) {
        CursorSwitch(Rot3DaCursor);
        InfoMessage(PromptAxisBond);
      }
      // PointMoveObject is empty until an object is held; till then Shift switches the prompt to
      // points, and KeyUp switches it back to objects.
      if (t.PointMoveMode && !PointMoveObject) InfoMessage(PromptPointMovePoints);
      return true;
    case VK_CONTROL:
      // Ctrl acts as a tap of E. Once the point-move mode is on, this test stops the auto-repeat
      // of a held Ctrl from sending E again. The mode opened this way is why Ctrl+C, Ctrl+V and
      // Ctrl+X ask Command to end pending modes.
      if (!t.PointMoveMode && !t.RotateZMode && !t.Rotate3DMode && ShellWindows.Main) {
        SendMessageA(ShellWindows.Main, WM_KEYDOWN, 'E', 0);
        SendMessageA(ShellWindows.Main, WM_KEYUP, 'E', 0);
      }
      return true;
    case VK_ESCAPE: ButtonLeftDownSend(ShortcutCancel); return true;
    case VK_SPACE:
      if (t.Constructing && !t.PointerOutside && !t.PointMoveMode && !AnyRotation()) {
        MarksShow(3);
        t.AutoChemIgnoreNeighbours = !t.AutoChemIgnoreNeighbours;
        MarksShow(2);
        if (!t.AutoChemIgnoreNeighbours) BackgroundRedrawIndex = ObjectBuffer.Count;
      }
      return true;
    // The four corner keys of the number pad scroll diagonally, each towards its own corner.
    case VK_PRIOR: PageScroll(1, -1); return true;
    case VK_NEXT: PageScroll(1, 1); return true;
    case VK_END: PageScroll(-1, 1); return true;
    case VK_HOME: PageScroll(-1, -1); return true;
    case VK_LEFT: PageScroll(-1, 0); return true;
    case VK_UP: PageScroll(0, -1); return true;
    case VK_RIGHT: PageScroll(1, 0); return true;
    case VK_DOWN: PageScroll(0, 1); return true;
    case VK_INSERT:
      // With both modifiers held, Insert copies and then pastes; with neither it does nothing but
      // still counts as handled.
      if (k.Ctrl) Command(k, CmdCopy);
      if (k.Shift) Command(k, CmdPaste);
      return true;
    case VK_DELETE:
      if (!k.Shift) {
        if (Selected() && !t.TemplateChooserMode) Command(k, CmdDelete);
      } else if (!IsTransformModeActive() && !IsViewModeActive() && !IsEditModeActive()) {
        Command(k, CmdCut);
      }
      return true;
    // Keys that send only the button's press here get its release from KeyUp, so holding the key
    // is holding the button.
    case 'A': ButtonLeftDownSend(ShortcutAutoChem); return true;
    case 'C':
      if (k.Ctrl) {
        Command(k, CmdCopy, true);
        if (k.Shift) Command(k, CmdPaste);
      }
      return true;
    case 'D': ButtonClickSend(ShortcutDelete); return true;
    case 'E': ButtonLeftDownSend(ShortcutPointMove); return true;
    case 'F': SnapOff(); return true;
    case 'L': ButtonLeftDownSend(ShortcutRuler); return true;
    case 'M': ButtonClickSend(ShortcutMicro); return true;
    case 'P': ButtonLeftDownSend(ShortcutPreview); return true;
    case 'Q': ButtonLeftDownSend(ShortcutQuick); return true;
    case 'R': ButtonLeftDownSend(ShortcutGrid1 + (t.CurrentGrid ? 1 : 0)); return true;
    case 'V':
      if (k.Ctrl) Command(k, CmdPaste, true);
      return true;
    case 'X':
      if (k.Ctrl) {
        Command(k, CmdCut, true);
      } else {
        AxisKeyDown('X');
      }
      return true;
    case 'Y': AxisKeyDown('Y'); return true;
    case 'Z':
      // Outside a 3D rotation Z simply clicks its button and the mode outlasts the key. Within
      // one, the value 2 marks the mode as borrowed, and KeyUp then returns to the 3D rotation.
      if (!t.Rotate3DMode) {
        ButtonClickSend(ShortcutRotateZ);
        if (t.RotateZMode) CursorSwitch(Rot3DzCursor);
      } else {
        ButtonClickSend(ShortcutRotateZ);
        if (t.RotateZMode) t.RotateZMode = 2;
      }
      return true;
    case VK_ADD:
      if (!t.MagnifierMode) MagnifierStep(ShortcutMagnifierIn);
      return true;
    case VK_SUBTRACT:
      if (!t.MagnifierMode) MagnifierStep(ShortcutMagnifierOut);
      return true;
    case VK_F1: Command(k, CmdHelp); return true;
    case VK_F2: if (transformable) Command(k, CmdMove); return true;
    case VK_F3: if (transformable) Command(k, CmdRotate); return true;
    case VK_F4:
      // Ctrl with Shift has to be tested first, otherwise the pair would be taken for Ctrl alone
      // and stretch horizontally.
      if (transformable)
        Command(k, k.Ctrl && k.Shift ? CmdZoomRotate : k.Ctrl ? CmdStretchHorizontal
                                                      : k.Shift ? CmdStretchVertical : CmdZoom);
      return true;
    case VK_F5: if (transformable) Command(k, CmdMirror); return true;
    case VK_F6:
      if (transformable && !k.Shift) Command(k, k.Ctrl ? CmdCentreCentroid : CmdCentreFrame);
      return true;
    case VK_F7: if (transformable) Command(k, CmdDuplicate); return true;
    case VK_F8: if (Selected()) Command(k, CmdParametersApply); return true;
    case VK_F9: Command(k, CmdPrint); return true;
    case VK_F10: Command(k, CmdDeselectAll); return true;
    case VK_F11:
      if (!s.Live || t.PreviewSwitch) return true;
      // The braces in the next two branches keep each following else tied to the modifier test;
      // without them it would belong to the inner test for atoms or groups.
      if (k.Ctrl && k.Shift) Command(k, CmdSelectAll);
      else if (k.Ctrl) { if (s.Atoms) Command(k, CmdSelectMolecule); }
      else if (k.Shift) { if (s.GroupsInUse) Command(k, CmdSelectGroup); }
      else Command(k, CmdSelectObject);
      return true;
    case VK_F12:
      // Opening works on an empty drawing too, while both ways of saving need live objects.
      // Ctrl+Shift+F12 does nothing.
      if (k.Ctrl && !k.Shift) Command(k, CmdOpen);
      else if (s.Live && !k.Ctrl) Command(k, k.Shift ? CmdSave : CmdSaveAs);
      return true;
    // Plus and minus share one button: plus is its left mouse button, minus its right.
    case VK_OEM_PLUS: ButtonLeftDownSend(ShortcutGridFiner); return true;
    case VK_OEM_MINUS: ButtonRightDownSend(ShortcutGridFiner); return true;
    case VK_OEM_2:
      // The mode must be on before the canvas gets the press. Testing for it also keeps
      // auto-repeat from pressing a second time.
      if (!t.SelectMode && !t.GridPositionMode) {
        ButtonClickSend(ShortcutGridPosition);
        ToCanvas(WM_LBUTTONDOWN, MK_LBUTTON, PointerInCanvas());
      }
      return true;
    default:
      // A digit counts as handled even when an open mode keeps it from arming a ring size.
      if (key >= '3' && key <= '9') {
        if (NoDrawingModes()) RingSizeArm(key - '0');
        return true;
      }
      return false;
  }
}

// The key-up row; false for a key without an up action.
bool KeyUp(int key) {
  ToolStateRecord& t = T();
  switch (key) {
    case VK_TAB:
      if (HWND b = OwnButtonHandles.Switch[PaletteShown ? 1 : 0]) SendMessageA(b, WM_LBUTTONUP, 0, 0);
      return true;
    case VK_SHIFT:
      if (t.Rotate3DMode) CursorSwitch(Rot3DxyCursor);
      if (t.PointMoveMode) {
        if (!PointMoveObject) {
          InfoMessage(PromptPointMoveObjects);
        } else {
          // When Shift is let go with an object held, the press is reported at this remote point
          // instead of the pointer's place in the drawing.
          float far_away[3] = {-99999.0f, -99999.0f, 0.0f};
          TrackMovePoint(WM_LBUTTONDOWN, far_away, LastPointerPos, MK_SHIFT, 0);
        }
      }
      return true;
    case VK_CONTROL:
      if (t.PointMoveMode && ShellWindows.Main) {
        SendMessageA(ShellWindows.Main, WM_KEYDOWN, 'E', 0);
        SendMessageA(ShellWindows.Main, WM_KEYUP, 'E', 0);
      }
      return true;
    case VK_ESCAPE: ButtonLeftUpSend(ShortcutCancel); return true;
    case 'A': ButtonLeftUpSend(ShortcutAutoChem); return true;
    case 'D': ButtonClickSend(ShortcutDelete); return true;
    case 'E': ButtonLeftUpSend(ShortcutPointMove); return true;
    case 'F': SnapOn(); return true;
    case 'L': ButtonLeftUpSend(ShortcutRuler); return true;
    case 'M': ButtonLeftUpSend(ShortcutMicro); return true;
    case 'P': ButtonLeftUpSend(ShortcutPreview); return true;
    case 'Q': ButtonLeftUpSend(ShortcutQuick); return true;
    case 'R': ButtonLeftUpSend(ShortcutGrid1 + (t.CurrentGrid ? 1 : 0)); return true;
    case 'X':
    case 'Y': AxisKeyUp(); return true;
    case 'Z':
      if (t.RotateZMode == 2) {
        ButtonClickSend(ShortcutRotateZ);
        if (!t.Rotate3DMode) ButtonClickSend(ShortcutRotate3D);
        CursorSwitch(Rot3DxyCursor);
      }
      return true;
    case VK_F10: return true;
    case VK_OEM_PLUS: ButtonLeftUpSend(ShortcutGridFiner); return true;
    case VK_OEM_MINUS: ButtonRightUpSend(ShortcutGridFiner); return true;
    // Posted, not sent, so the canvas takes the release from the queue after KeyCommand has put
    // back the cursor and the focus.
    case VK_OEM_2:
      // The release goes where the key's press went.
      if (t.GridPositionMode && ShellWindows.Canvas)
        PostMessageA(ShellWindows.Canvas, WM_LBUTTONUP, 0, PointerInCanvas());
      return true;
    default:
      if (key >= '3' && key <= '9') {
        const bool modes = t.MagnifierMode || t.ZoomBoxMode || t.SelectMode || t.GridPositionMode ||
                           t.GridOrientationMode || t.PreviewSwitch || t.PointMoveMode || AnyRotation();
        if (key - '0' == t.RingSizeHeld && !modes) RingSizeRelease(key - '0');
        return true;
      }
      return false;
  }
}

// Commands and button messages can move the focus; KeyCommand notes the owner beforehand and
// returns it here. A null focus is left as it is.
void FocusBack(HWND focus) {
  if (focus && focus != GetFocus()) SetFocus(focus);
}

// The extra byte in the buffers leaves room for the terminator at from[n] even when n reaches
// StringLimit.
int Remapped(int key) {
  char from[StringLimit + 1], to_loaded[StringLimit + 1], to[RemapToBytes];
  // Without the first list (the usual case) nothing is remapped; its absence is no error.
  const int n = StringTableRead ? StringTableRead(KeyRemapFromStringId, from, StringLimit)
                                : LoadStringA(ResourceInstance(), KeyRemapFromStringId, from, StringLimit);
  if (n <= 0) return key;
  from[n] = 0;
  StringLoad(KeyRemapToStringId, to_loaded);
  // Cuts the replacement list to what fits; keys whose partner lies beyond the cut keep their own
  // code.
  lstrcpynA(to, to_loaded, sizeof to);
  return KeyRemap(key, from, to);
}

}  // namespace

// Walks two lists of hexadecimal codes in step and returns the partner of the first match. With
// from "70 71" and to "78 79", key 0x71 fails against 70, both offsets go from 0 to 3, and 0x79 is
// returned. A key not listed, or any entry that can't be read before a match, gives the key back
// unchanged.
int KeyRemap(int key, const char* from, const char* to) {
  if (!from || !to || !from[0] || !to[0]) return key;
  const size_t from_length = strlen(from), to_length = strlen(to);
  size_t i = 0, j = 0;
  while (i < from_length && j < to_length) {
    unsigned code = 0, replacement = 0;
    int used = 0, used_to = 0;
    // %n stores the characters consumed but isn't counted in the result, so one successful
    // conversion returns 1.
    if (sscanf(from + i, "%x%n", &code, &used) != 1) return key;
    if (sscanf(to + j, "%x%n", &replacement, &used_to) != 1) return key;
    if ((int)code == key) return (int)replacement;
    // The 1 skips a single separator. After the last entry the offset ends up past the length,
    // which the loop's less-than tests allow for.
    i += (size_t)used + 1;
    j += (size_t)used_to + 1;
  }
  return key;
}

// Returns 0 when the key was dealt with and 1 when it was not. The key is remapped first, so all
// tests below see the replacement, while Shift and Ctrl are read as physically held.
int KeyCommand(UINT message, WPARAM wparam, LPARAM lparam, View* view) {
  const int key = Remapped((int)wparam);
  KeyContext k = {lparam, view, Held(VK_SHIFT), Held(VK_CONTROL), false};
  bool down;
  switch (message) {
    case WM_KEYDOWN: down = true; break;
    case WM_SYSKEYDOWN:
      // Of the system keys only Alt+Backspace and F10 are taken, so other Alt combinations stay
      // available for the menus. Windows reports F10 as a system key even without Alt.
      if (key != VK_BACK && key != VK_F10) return 1;
      k.System = true;
      down = true;
      break;
    case WM_KEYUP: down = false; break;
    case WM_SYSKEYUP:
      if (key == VK_F10) return 0;
      if (key != VK_BACK) return 0;
      down = false;
      break;
    default: return 1;
  }
  HWND focus = GetFocus();
  if (!down) {
    if (!KeyUp(key)) return 1;
    CursorSwitch(CanvasCursor);
    FocusBack(focus);
    return 0;
  }
  // Judged by where the pointer was before the move to (-2, -2) below is sent.
  if ((key == VK_OEM_PLUS || key == VK_OEM_MINUS || key == VK_OEM_2) && ToolState.PointerOutside) return 1;
  // A position outside the client area makes the canvas take its temporary drawing away before the
  // key scrolls, redraws or changes the mode beneath it.
  if (LeavesCanvas(key)) ToCanvas(WM_MOUSEMOVE, 0, MAKELPARAM(-2, -2));
  // The key's rows and the greying of its commands read the statistics of the drawing as it is.
  BufferStatistics();
  if (!KeyDown(key, k)) return 1;
  if (key == VK_F10) return 0;
  if (key == VK_BACK || key == VK_INSERT || (k.Ctrl && (key == 'C' || key == 'V' || key == 'X')))
    CursorSwitch(CanvasCursor);
  FocusBack(focus);
  return 0;
}
