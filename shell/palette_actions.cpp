// The click actions of the palette buttons: palette switch, bond types, atom symbols, rings,
// graphic tools, arrow styles, the aromatic circle, the compass types and the template buttons.
// The button procedure has locked the buffers and captured the mouse before an action runs.
#include "shell/palette_actions.h"
#include "shell/compass_window.h"
#include "core/own_button_ids.h"
#include "canvas/end_modes.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/cursors.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/seams.h"
#include "core/tool_state.h"
#include "core/string_ids.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/record_init.h"
#include "render/view.h"
#include "shell/command_handler.h"
#include "shell/dialogs/long_element_dialog.h"
#include "shell/dialogs/small_tool_dialogs.h"
#include "shell/info_line.h"
#include "shell/own_buttons.h"
#include "shell/palettes.h"
#include <cstring>

// Carries out clicks on the palette buttons by updating the shared tool state and keeping the
// pressed faces in step with it. PaletteButtonAction checks the index and hands the click to its
// group's function. That function usually ends pending modes first, then presses the new button,
// releases the old one, stores the new index and prepares the construction record. While a
// template is being placed, the current bond, atom and graphic buttons are up and the template
// buttons are down; choosing a tool from one of those three groups reverses this. The faces follow
// the state only because each function changes both, and the old index must be used before it is
// overwritten.
uint16_t TemplateFileChosen = 0;

namespace {

// LongElementRefilled is a result of the long symbol dialog, PolygonButton is the index of the
// ring button with a free size, and LargeRing is the ring size from which the aromatic circle is
// switched off.
enum {
  LongElementRefilled = 2, PolygonButton = 5, LargeRing = 8,
};
// Bits that can be combined to tell CurrentButtons which groups to change.
enum { WithBond = 1, WithAtom = 2, WithGraphic = 4 };

ToolStateRecord& T = ToolState;
OwnButtonHandleSet& H = OwnButtonHandles;

// Turns an index that names no button into null. As pressing and releasing ignore null, callers
// can pass T.RingButton without testing it for -1.
HWND Pick(HWND* buttons, int count, int index) { return index >= 0 && index < count ? buttons[index] : nullptr; }
HWND BondButton(int i) { return Pick(H.Bond, BondButtonCount, i); }
HWND AtomButton(int i) { return Pick(H.Atom, AtomButtonCount, i); }
HWND GraphicButton(int i) { return Pick(H.Graphic, GraphicButtonCount, i); }
HWND ArrowButton(int i) { return Pick(H.Arrow, ArrowButtonCount, i); }
// Only the six real ring buttons; a ring size held on the keyboard (8 or 9) names none.
HWND RingButton(int i) { return Pick(H.Ring, RingButtonCount, i); }

void Press(HWND b) { OwnButtonPress(b, ButtonPressed); }

// Two ways into the same command handler: this one gives no window and no view, while MainCommand
// supplies the main window and the canvas view.
void Command(uint16_t id) { MenuCommand(nullptr, WM_COMMAND, id, 0, nullptr); }
void MainCommand(uint16_t id, LPARAM lparam) { MenuCommand(ShellWindows.Main, WM_COMMAND, id, lparam, &CanvasView); }

// Styles below 15, from 15 to 23, and from 24 on form three kinds with the tools 3, 9 and 10.
// Style 20, for example, is kind 2 and tool 9.
int ArrowKind(int style) { return style < 15 ? 1 : style < 24 ? 2 : 3; }
uint16_t ArrowTool(int style) { return style < 15 ? 3 : style < 24 ? 9 : 10; }

void ConstructionInit(uint16_t mode) { ObjectParamsSet(T.ConstructionIndex, mode); }

// Changes the button on both palettes, so the hidden palette already shows the right state when it
// is switched in.
void TemplateButtons(bool pressed) {
  for (HWND b : H.Template) pressed ? Press(b) : OwnButtonRelease(b);
}
// Groups left out of the mask become null entries, which press and release skip. The indices are
// read from the tool state at the time of the call, so it matters whether the caller has stored a
// new choice yet.
void CurrentButtons(int which, bool pressed) {
  HWND list[3] = {which & WithBond ? BondButton(T.CurrentBondType) : nullptr,
                  which & WithAtom ? AtomButton(T.CurrentAtomSymbol) : nullptr,
                  which & WithGraphic ? GraphicButton(T.CurrentGraphicButton) : nullptr};
  for (HWND b : list) pressed ? Press(b) : OwnButtonRelease(b);
}
// Sets the cursor for later as well as the one showing now; with the first alone the old shape
// would stay until the next switch.
void DefaultCursorShow(HCURSOR cursor) {
  DefaultCursor = cursor;
  CursorSwitch(cursor);
}

// A bond, atom or graphic button was chosen while a template was being placed.
void TemplatePlacingLeave(int press) {
  T.TemplatePlaced = 0;
  TemplateButtons(false);
  // The mask leaves out the group that was clicked. Its caller has pressed the new button already,
  // and for bonds and atoms the stored index is still the old one, so including it would leave two
  // buttons down.
  CurrentButtons(press, true);
  DefaultCursorShow(StandardCursor);
}

void ArrowStylesVisible(bool shown) {
  for (HWND b : H.Arrow)
    if (b) ShowWindow(b, shown ? SW_SHOW : SW_HIDE);
}

// A negative index falls back to the first symbol and one past the table gives an empty string, so
// the result can be read without a null test.
const char* SymbolOf(int index) {
  if (index < ShortAtomButtons) return PaletteShortSymbols[index < 0 ? 0 : index];
  if (index < AtomButtonCount) return PaletteLongSymbols[index - ShortAtomButtons];
  return "";
}
// Index and text must change together, which is why the choice is stored through this function.
void CurrentAtomTake(int index) {
  T.CurrentAtomSymbol = index;
  lstrcpynA(T.CurrentAtomText, SymbolOf(index), sizeof T.CurrentAtomText);
}

void PaletteSwitch(int right) {
  if (right) {
    EndPendingModes(PendingRubberBand | PendingConstruction);
    return;
  }
  // Pending modes end while the old palette and its tool are still current, before the state below
  // is reset.
  EndPendingModes(PendingAll);
  HWND shown = PaletteShown ? ShellWindows.GraphicsPalette : ShellWindows.ChemistryPalette;
  if (shown) ShowWindow(shown, SW_HIDE);
  PaletteShown = PaletteShown ? 0 : 1;
  HWND other = PaletteShown ? ShellWindows.GraphicsPalette : ShellWindows.ChemistryPalette;
  if (other) ShowWindow(other, SW_SHOW);
  T.Constructing = 0;
  T.RubberDrawn = 0;
  T.ConstructionStep = 1;
  if (!PaletteShown) {
    T.CurrentTool = 11;
    ObjectRecord& r = RecWrite(T.ConstructionIndex);
    r.Bond.Atom1 = r.Bond.Atom2 = 0;
  } else {
    // Graphic button i stands for tool i + 1. Button 2 would be tool 3, which is then replaced by
    // the tool of the current arrow style: 3, 9 or 10.
    T.CurrentTool = T.CurrentGraphicButton + 1;
    if (T.CurrentTool == 3) T.CurrentTool = ArrowTool(T.CurrentArrowStyle);
    // During template placing the graphic button has to stay up, and for the same reason the arrow
    // styles are hidden in the next step.
    if (T.TemplatePlaced) OwnButtonRelease(GraphicButton(T.CurrentGraphicButton));
    ArrowStylesVisible(ArrowStylesShown(T.CurrentTool) && !T.TemplatePlaced);
    if (T.RingSize) {
      // The release has to come before RingButton is set to -1, because after that the pressed
      // button can no longer be found.
      OwnButtonRelease(RingButton(T.RingButton));
      T.RingSize = T.RingSizeChosen = 0;
      T.RingButton = -1;
    }
  }
  ToolKindFlagsSet();
  ConstructionInit(2);
}

// A click on the bond type that is already current only ends the modes and prepares the
// construction again. For a new type the old button is released only outside template placing,
// since placing has released it already. With the right button the parameter command runs last,
// when the new type is in force.
void BondChoose(int index, int right) {
  EndPendingModes(PendingModesOnly);
  if (index != T.CurrentBondType || T.TemplatePlaced) {
    Press(BondButton(index));
    if (!T.TemplatePlaced) {
      if (index != T.CurrentBondType) OwnButtonRelease(BondButton(T.CurrentBondType));
    } else {
      TemplatePlacingLeave(WithAtom | WithGraphic);
    }
    T.CurrentBondType = index;
    T.CurrentTool = 11;
  }
  ConstructionInit(4);
  if (right) Command(CmdBondParameters);
}

// Works like BondChoose, but leaves CurrentTool alone and can refuse: a long symbol button without
// a symbol returns before anything is pressed or stored.
void AtomLeft(int index) {
  EndPendingModes(PendingModesOnly);
  if (index != T.CurrentAtomSymbol || T.TemplatePlaced) {
    // An empty long-symbol button is not a choice.
    if (index >= ShortAtomButtons && !SymbolOf(index)[0]) return;
    Press(AtomButton(index));
    if (!T.TemplatePlaced) {
      if (index != T.CurrentAtomSymbol) OwnButtonRelease(AtomButton(T.CurrentAtomSymbol));
    } else {
      TemplatePlacingLeave(WithBond | WithGraphic);
    }
    CurrentAtomTake(index);
  }
  ConstructionInit(4);
}

// Opens the symbol dialog for the clicked button. Index 0 has no editable symbol and gets a
// message instead. The button becomes current before the dialog starts, and the former index is
// kept in case the symbol comes back empty.
void AtomRight(HWND button, int index) {
  EndPendingModes(PendingModesOnly);
  if (index == 0) {
    MsgBoxId(button, TitleStringId, MsgHiddenCarbonFixed);
    return;
  }
  if (index != T.CurrentAtomSymbol) {
    OwnButtonRelease(AtomButton(T.CurrentAtomSymbol));
    Press(button);
  }
  const int old = T.CurrentAtomSymbol;
  T.CurrentAtomSymbol = index;
  const bool is_short = index < ShortAtomButtons;
  InfoMessage(is_short ? ShortSymbolCaptionStringId : LongSymbolCaptionStringId);
  const INT_PTR result = is_short ? DialogRun("SHORTELEMENT", button, ShortElementDlgProc, 0)
                                  : DialogRun("LONGELEMENT", button, LongElementDlgProc, 0);
  if (result) OwnButtonRelease(button);
  // The press captured the mouse for the button, and the dialog may have taken the matching
  // release, so the capture is given up here.
  ReleaseCapture();
  InfoMessage(InfoClear);
  OwnButtonRelease(button);
  // The value counts only for the long symbol dialog; the same number from the short one is
  // treated as an ordinary result.
  const bool refilled = !is_short && result == LongElementRefilled;
  if (refilled) {
    if (HWND palette = ShellWindows.ChemistryPalette) {
      InvalidateRect(palette, nullptr, TRUE);
      UpdateWindow(palette);
    }
  } else {
    // An emptied symbol gives the choice back to the button chosen before.
    CurrentAtomTake(SymbolOf(index)[0] ? index : old);
  }
  // Releasing and then pressing forces a redraw, as a press on a button already down does nothing.
  // If the choice went back to the former button, this also puts that one down again.
  HWND current = AtomButton(T.CurrentAtomSymbol);
  OwnButtonRelease(current);
  if (!refilled) Press(current);
}

void AromaticOff() {
  T.AromaticCircleOption = 0;
  OwnButtonRelease(H.Aromatic);
}

// Declared early because RingChoose and RingRight call each other. They cannot go round in
// circles: RingChoose passes on just the polygon button, and RingRight passes back just the
// others.
void RingRight(HWND button, int index);

// Selects a ring size, or drops it when the same button is chosen again. The polygon button
// without a size leads to its dialog first. A new ring also brings back bond type 0 and atom 0.
void RingChoose(HWND button, int index) {
  // From the mode ending on: the left click, and a right click on ring buttons 0-4.
  EndPendingModes(PendingAll);
  if (index == PolygonButton && T.PolygonRingSize == 0) {
    RingRight(button, index);
    return;
  }
  if (index == T.RingButton) {
    T.RingButton = -1;
    T.RingSize = T.RingSizeChosen = 0;
    OwnButtonRelease(button);
    return;
  }
  Press(button);
  if (T.RingButton != index) OwnButtonRelease(RingButton(T.RingButton));
  T.RingButton = index;
  // The fixed buttons give index + 3, so index 3 means a ring of six. The polygon button takes its
  // stored size, which is not zero at this point.
  T.RingSizeChosen = index == PolygonButton ? T.PolygonRingSize : (uint16_t)(index + 3);
  T.RingSize = T.RingSizeChosen;
  if (T.RingSize >= LargeRing) AromaticOff();
  if (T.CurrentBondType != 0) {
    Press(BondButton(0));
    OwnButtonRelease(BondButton(T.CurrentBondType));
    T.CurrentBondType = 0;
    T.CurrentTool = 11;
  }
  ConstructionInit(4);
  // Besides choosing atom 0 this ends template placing if it was on, because AtomLeft then presses
  // the bond and graphic buttons again.
  AtomLeft(0);
}

// Undoes the Keep_PolyMode value 2 that a right click on a fixed ring button sets; other values
// are kept. This happens even when the tool is not 11 and no ring gets chosen.
void RingLeft(HWND button, int index) {
  if (SystemParameters.Keep_PolyMode == 2) SystemParameters.Keep_PolyMode = 0;
  if (T.CurrentTool != 11) return;
  RingChoose(button, index);
}

// On the fixed buttons a right click changes Keep_PolyMode from 0 to 2 and then chooses as a left
// click would. On the polygon button it asks for the size: accepting makes that ring current,
// cancelling leaves no ring chosen at all, even if one was before.
void RingRight(HWND button, int index) {
  EndPendingModes(PendingAll);
  if (index != PolygonButton) {
    if (SystemParameters.Keep_PolyMode == 0) SystemParameters.Keep_PolyMode = 2;
    if (T.CurrentTool != 11) return;
    RingChoose(button, index);
    return;
  }
  if (SystemParameters.Keep_PolyMode == 2) SystemParameters.Keep_PolyMode = 0;
  if (T.RingButton != PolygonButton) {
    OwnButtonRelease(RingButton(T.RingButton));
    Press(button);
  }
  InfoMessage(PolygonCaptionStringId);
  if (DialogRun("POLYGON", button, PolygonDlgProc, 0)) {
    T.RingButton = PolygonButton;
    T.RingSize = T.RingSizeChosen = T.PolygonRingSize;
    // The button shows the ring size, so it is released and pressed again to draw the new number.
    OwnButtonRelease(button);
    Press(button);
    if (T.RingSize >= LargeRing) AromaticOff();
  } else {
    T.RingButton = -1;
    T.RingSize = T.RingSizeChosen = 0;
    OwnButtonRelease(button);
  }
  ReleaseCapture();
  InfoMessage(InfoClear);
}

void GraphicChoose(int index, int right) {
  EndPendingModes(PendingModesOnly);
  if (index != T.CurrentGraphicButton || T.TemplatePlaced) {
    EndPendingModes(PendingRubberBand | PendingConstruction);
    Press(GraphicButton(index));
    if (index != T.CurrentGraphicButton) OwnButtonRelease(GraphicButton(T.CurrentGraphicButton));
    // Must run while CurrentTool still holds the old tool, as that tells whether the arrow styles
    // are showing.
    if (index != 2 && ArrowStylesShown(T.CurrentTool)) ArrowStylesVisible(false);
    T.CurrentGraphicButton = (uint16_t)index;
    T.CurrentTool = (uint16_t)(index + 1);
    if (T.CurrentTool == 3) {
      T.CurrentTool = ArrowTool(T.CurrentArrowStyle);
      ArrowStylesVisible(true);
    }
    ToolKindFlagsSet();
    ConstructionInit(2);
  }
  if (T.TemplatePlaced) TemplatePlacingLeave(WithAtom | WithBond);
  if (!right) return;
  switch (T.CurrentTool) {
    case 1: case 2: case 3: case 5: case 6: Command(CmdGraphicParameters); break;
    case 4: Command(CmdFonts); break;
    default: break;   // the anchor point and the arc and Bezier arrows have no dialog here
  }
}

void ArrowChoose(int index, int right) {
  EndPendingModes(PendingModesOnly);
  if (index != T.CurrentArrowStyle) {
    // Going from style 3 to 16 changes the kind from 1 to 2, so an unfinished drawing is ended;
    // from 3 to 7 it can continue in the new style.
    if (ArrowKind(index) != ArrowKind(T.CurrentArrowStyle)) EndPendingModes(PendingRubberBand | PendingConstruction);
    Press(ArrowButton(index));
    OwnButtonRelease(ArrowButton(T.CurrentArrowStyle));
    T.CurrentArrowStyle = index;
    T.CurrentTool = ArrowTool(index);
  }
  ToolKindFlagsSet();
  ConstructionInit(2);
  if (right) Command(CmdGraphicParameters);
}

// Switching on needs a ring size below 8, and no ring at all, size 0, passes too. In other cases
// the option is switched off, so clicking it with a large ring chosen leaves it off.
void AromaticToggle(int right) {
  if (T.AromaticCircleOption == 0 && T.RingSize < LargeRing) {
    T.AromaticCircleOption = 1;
    Press(H.Aromatic);
  } else {
    AromaticOff();
  }
  if (right) Command(CmdBondParameters);
}

// The file dialog of the chooser was cancelled with no template file chosen before.
void TemplateChoiceDropped() {
  T.TemplatePlaced = 0;
  TemplateButtons(false);
  CurrentButtons(WithBond | WithAtom | WithGraphic, true);
  DefaultCursorShow(StandardCursor);
  EndPendingModes(PendingAll);
}

// The flag is noted before the chooser command runs, since that command may set
// TemplateFileChosen. If there is still no file afterwards, the choice was cancelled. At the end
// the capture passes from the button to the canvas, so the mouse messages that follow go there.
void TemplateChoose() {
  // The chooser shows the file it chose itself; a template it could not show is not tried again.
  const bool choosing = !TemplateFileChosen;
  if (choosing) MainCommand(CmdTemplateChooser, 0);
  if (!TemplateFileChosen) {
    TemplateChoiceDropped();
    return;
  }
  if (!choosing && !T.TemplateChooserMode) MainCommand(CmdTemplateDefault, 0);
  if (T.TemplateChooserMode) DefaultCursorShow(TempleSelCursor);
  if (ShellWindows.Canvas) SetCapture(ShellWindows.Canvas);
}

// A right click goes to the chooser, and if that was already open the file is forgotten first, so
// another one is asked for. A left click chooses when no template is picked, starts placing a
// picked one, or stops placing and brings the normal tools back.
void TemplateClick(HWND button, int right, LPARAM lparam) {
  if (right) {
    Press(button);
    if (T.TemplateChooserMode) {
      MainCommand(CmdTemplateLeave, lparam);
      TemplateFileChosen = 0;
    }
    TemplateChoose();
    return;
  }
  if (!TemplatePicked) {
    TemplateChoose();
  } else if (!T.TemplatePlaced) {
    T.TemplatePlaced = 1;
    EndPendingModes(PendingRubberBand | PendingConstruction);
    TemplateButtons(true);
    DefaultCursorShow(TempleSetCursor);
    EndPendingModes(PendingAll);
    CurrentButtons(WithBond | WithAtom | WithGraphic, false);
  } else {
    if (T.TemplateChooserMode) MainCommand(CmdTemplateLeave, lparam);
    T.TemplatePlaced = 0;
    TemplateButtons(false);
    DefaultCursorShow(StandardCursor);
    EndPendingModes(PendingAll);
    CurrentButtons(WithBond | WithAtom | WithGraphic, true);
  }
}

}  // namespace

// The index is checked against its group's count here, so the functions above can use it directly.
// Right clicks on compass buttons are ignored.
void PaletteButtonAction(HWND button, int group, int index, int right) {
  switch (group) {
    case ButtonGroupSwitch: PaletteSwitch(right); break;
    case ButtonGroupBond: if (index < BondButtonCount) BondChoose(index, right); break;
    case ButtonGroupAtom:
      if (index >= AtomButtonCount) break;
      right ? AtomRight(button, index) : AtomLeft(index);
      break;
    case ButtonGroupRing:
      if (index >= RingButtonCount) break;
      right ? RingRight(button, index) : RingLeft(button, index);
      break;
    case ButtonGroupGraphic: if (index < GraphicButtonCount) GraphicChoose(index, right); break;
    case ButtonGroupArrow: if (index < ArrowButtonCount) ArrowChoose(index, right); break;
    case ButtonGroupAromatic: AromaticToggle(right); break;
    case ButtonGroupCompass: if (index < CompassButtonCount && !right) CompassButtonAction(index); break;
    case ButtonGroupTemplate: {
      // The click's position, as the button procedure received it, for the chooser's leaving.
      const DWORD pos = GetMessagePos();
      // The two halves of the position are signed: on a screen left of the primary one, 0xFFF6
      // means -10, which would become 65526 without the cast.
      POINT p = {(short)LOWORD(pos), (short)HIWORD(pos)};
      ScreenToClient(button, &p);
      TemplateClick(button, right, MAKELPARAM(p.x, p.y));
      break;
    }
    default: break;
  }
}

// Changes only the faces, not TemplatePlaced or the cursor: the template buttons go down while the
// three tool buttons come up, or the reverse when shown is 0.
void TemplateToolButtons(int shown) {
  TemplateButtons(shown != 0);
  CurrentButtons(WithBond | WithAtom | WithGraphic, shown == 0);
}
