// The owner-drawn button class shared by the palettes, the shortcut bar, the compass and the
// template buttons: state word, painting from a bitmap with a colour legend in its last row,
// press / release / toggle with the menu greying, hints, and the clicks sent from code.
#include "shell/own_buttons.h"
#include "shell/compass_window.h"
#include "shell/palette_actions.h"
#include "shell/shortcut_actions.h"
#include "shell/shortcut_view.h"
#include "core/app_state.h"
#include "shell/info_line.h"
#include "core/command_ids.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "shell/palettes.h"
#include "core/prompt_ids.h"
#include "core/seams.h"
#include "canvas/end_modes.h"
#include "core/string_ids.h"
#include "core/tool_state.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/record_init.h"
#include <cstdio>
#include <cstring>
#include <vector>

// Draws the tool buttons and turns mouse input on them into actions. OwnButtonWndProc splits a
// window's control id into group and index. It then paints the button, shows its hint, or runs the
// press and release path, which holds the buffer lock around the group's action. Whether a button
// looks pressed lives in its own window word. OwnButtonPress and OwnButtonRelease change that word
// and repaint at once, so the actions must call them, because a mouse press alone leaves the face
// as it was. Code can click shortcut buttons by sending or posting the same mouse messages, which
// then take the same path.
OwnButtonHandleSet OwnButtonHandles = {};
uint16_t ButtonHeld = 0;
void (*OwnButtonActionTrace)(int group, int index, int right) = nullptr;

namespace {

// The position in each of these name tables is the button's index within its group, so reordering
// entries swaps the faces of existing buttons.
const char* const BondBitmaps[BondButtonCount] = {"B_sb", "B_ub", "B_db", "B_ab", "B_tb", "B_fb", "B_pb",
                                                  "B_up", "B_bb", "B_wb", "B_zb", "B_ar", "B_iv"};
const char* const GraphicBitmaps[GraphicButtonCount] = {"G_Li", "G_Re", "G_Pf", "G_Te",
                                                        "G_Ci", "G_Be", "G_Da", "G_An"};
const char* const ShortcutBitmaps[ShortcutButtonCount] = {
    "S_mi", "S_li", "S_ak", "S_qu", "S_fe", "S_au", "S_ch", "S_pr", "S_r1", "S_r2", "S_rs", "S_r0",
    "S_r9", "S_gg", "S_pg", "S_dg", "S_lu", "S_mo", "S_sa", "S_no", "S_as", "S_sh", "S_ro", "S_zo",
    "",     "S_es", "S_op", "S_sv", "S_ne", "S_dl", "S_xy", "S_Dz", "S_Pl", "S_Ma", "S_HV"};
const char* const CompassBitmaps[CompassButtonCount] = {"C_2D", "C_LI", "C_TR", "C_TE", "C_OC", "C_RE"};

enum { MiddleDot = 183 };
// Legend row: pixel x of each colour.
enum {
  // Colours come in released and pressed neighbours, the pressed one at the odd x, which is why
  // the frame's pressed colour is read as LegendFrame + 1. The recolouring pairs start at 10, and
  // five pairs of two end exactly at LegendWidth, 20.
  LegendFrame = 0, LegendHighlight = 2, LegendHighlightPressed = 3, LegendShadow = 4, LegendShadowPressed = 5,
  LegendFace = 6, LegendFacePressed = 7, LegendText = 8, LegendPairs = 10, LegendPairCount = 5, LegendWidth = 20,
};

// The top-level menus the mode buttons grey while their mode is on.
bool GreysWholeMenuBar(int index) {
  return index == ShortcutPointMove || index == ShortcutRotate3D || index == ShortcutRotateZ ||
         index == ShortcutBondAlign;
}

// Gives -1 for a null handle or a button of another group, so the menu greying in OwnButtonPress
// and OwnButtonRelease passes palette buttons by.
int ShortcutIndexOf(HWND button) {
  if (!button) return -1;
  const int id = GetDlgCtrlID(button);
  return OwnButtonGroupOf(id) == ButtonGroupShortcut ? OwnButtonIndexOf(id) : -1;
}

// UpdateWindow paints before returning, so a button shows its new state even when a long action or
// a dialog follows. The background is not erased because the painting covers the face itself,
// which avoids flicker.
void RepaintNow(HWND button) {
  InvalidateRect(button, nullptr, FALSE);
  UpdateWindow(button);
}

// A 32-bit DIB pixel holds red in the high colour byte, a COLORREF holds it in the low one. Pixel
// 0x00FF8000 becomes COLORREF 0x000080FF, and ToDibPixel turns it back.
COLORREF FromDibPixel(uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }
uint32_t ToDibPixel(COLORREF c) { return (uint32_t)GetRValue(c) << 16 | (uint32_t)GetGValue(c) << 8 | GetBValue(c); }

// LineTo leaves out its end point, so the pixel at (x2, y2) stays unpainted; callers pass an end
// one pixel beyond the last one they want. The pen is deselected before it is deleted, since a
// selected pen cannot be deleted.
void Line3(HDC dc, COLORREF color, int x0, int y0, int x1, int y1, int x2, int y2) {
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
  LineTo(dc, x2, y2);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// An index outside the table gives null, as does a button not yet created. The senders test for
// null, and OwnButtonPress and OwnButtonRelease ignore it, so callers need no range check.
HWND ShortcutButton(int n) { return n >= 0 && n < ShortcutButtonCount ? OwnButtonHandles.Shortcut[n] : nullptr; }

// SendMessage returns after the button procedure has handled the message, so the action has
// finished by then. Both message parameters are zero, so no real mouse position travels with a
// click from code.
void SendTo(int n, UINT message) {
  if (HWND b = ShortcutButton(n)) SendMessageA(b, message, 0, 0);
}

bool ParentIsPalette(HWND button) {
  HWND parent = GetParent(button);
  return parent && (parent == ShellWindows.ChemistryPalette || parent == ShellWindows.GraphicsPalette);
}

// Painting and mouse moves are left out on purpose: buttons that are blocked while the template
// chooser is open must still redraw and show hints.
bool IsButtonMessage(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_RBUTTONDOWN ||
         message == WM_RBUTTONUP;
}

void OnPaint(HWND window, int group, int index) {
  char text[256];
  int is_bitmap = 0;
  UINT alignment = DT_CENTER;
  OwnButtonFace(group, index, text, &is_bitmap, &alignment);
  OwnButtonPaint(window, text, is_bitmap, alignment);
}

// The order matters. The lock comes first because the action works on the shared buffers, and
// ButtonHeld is set before the action so that hints asked for meanwhile see a held button. Point
// move mode is ended before the action of a palette button can change the tool. The mouse is
// captured so that the release arrives here even if the pointer has left the button.
void OnButtonDown(HWND window, int group, int index, int right) {
  BuffersLock();
  ToolState.SwallowNextClick = 0;
  ButtonHeld = 1;
  if (ToolState.PointMoveMode && ParentIsPalette(window)) EndPendingModes(PendingEditModes);
  if (GetCapture() != window) SetCapture(window);
  if (right) ObjectParamsSet(ToolState.ConstructionIndex, 4);
  if (OwnButtonActionTrace) OwnButtonActionTrace(group, index, right);
  if (group == ButtonGroupShortcut)
    ShortcutButtonAction(index, right);
  else
    PaletteButtonAction(window, group, index, right);
  BuffersUnlock();
}

// Shortcut buttons are the one group with an action on release; the capture is given up before it
// runs. A palette button released in point move mode keeps the capture and does nothing more, but
// ButtonHeld is cleared in either case, so hints come back.
void OnButtonUp(HWND window, int group, int index, int right) {
  ButtonHeld = 0;
  BuffersLock();
  if (!(ToolState.PointMoveMode && ParentIsPalette(window))) {
    ReleaseCapture();
    if (group == ButtonGroupShortcut) ShortcutButtonUp(index, right);
  }
  BuffersUnlock();
}

}  // namespace

// A null handle reads as released, which lets OwnButtonToggle pass it on to OwnButtonPress, where
// it is ignored.
uint16_t OwnButtonState(HWND button) { return button ? (uint16_t)GetWindowWord(button, 0) : 0; }
void OwnButtonStateInit(HWND button, uint16_t state) {
  if (button) SetWindowWord(button, 0, (WORD)state);
}

// The results are preset to an empty centred text, so an unknown group or an index past the end of
// its table yields a blank text button instead of leftover characters in the caller's buffer.
void OwnButtonFace(int group, int index, char* text, int* is_bitmap, UINT* alignment) {
  *is_bitmap = 0;
  *alignment = DT_CENTER;
  text[0] = 0;
  auto bitmap = [&](const char* name) {
    lstrcpynA(text, name, 256);
    *is_bitmap = 1;
  };
  switch (group) {
    case ButtonGroupSwitch: StringLoad(SwitchButtonTextStringId + index, text); break;
    case ButtonGroupBond: if (index < BondButtonCount) bitmap(BondBitmaps[index]); break;
    // The atom group is split by index: 0 shows a centred dot, the indices below ShortAtomButtons
    // show a short symbol, and the rest show long symbols. The long table starts again at zero,
    // hence the subtraction.
    case ButtonGroupAtom:
      if (index == 0) {
        text[0] = (char)MiddleDot;
        text[1] = 0;
      } else if (index < ShortAtomButtons) {
        lstrcpynA(text, PaletteShortSymbols[index], 256);
      } else if (index < AtomButtonCount) {
        lstrcpynA(text, PaletteLongSymbols[index - ShortAtomButtons], 256);
        *alignment = DT_LEFT;
      }
      break;
    case ButtonGroupRing:
      // The fixed ring buttons show index + 3, so index 3 reads "6". The last button shows the
      // size chosen for the free polygon, or "n..." while none is set, so it needs a repaint
      // whenever PolygonRingSize changes.
      if (index < RingButtonCount - 1)
        snprintf(text, 256, "%d", index + 3);
      else if (ToolState.PolygonRingSize == 0)
        strcpy(text, "n...");
      else
        snprintf(text, 256, "%d", ToolState.PolygonRingSize);
      break;
    case ButtonGroupGraphic: if (index < GraphicButtonCount) bitmap(GraphicBitmaps[index]); break;
    case ButtonGroupArrow:
      if (index < ArrowButtonCount) {
        char name[8];
        // The three arrow families number their bitmaps from zero again: index 17 gives "KP02" and
        // index 24 gives "BP00". The limits 15 and 24 must agree with those in OwnButtonHint and
        // in the palette actions.
        if (index < 15) snprintf(name, sizeof name, "NP%02d", index);
        else if (index < 24) snprintf(name, sizeof name, "KP%02d", index - 15);
        else snprintf(name, sizeof name, "BP%02d", index - 24);
        bitmap(name);
      }
      break;
    case ButtonGroupAromatic: strcpy(text, "Arom"); break;
    case ButtonGroupShortcut: if (index < ShortcutButtonCount) bitmap(ShortcutBitmaps[index]); break;
    case ButtonGroupCompass: if (index < CompassButtonCount) bitmap(CompassBitmaps[index]); break;
    case ButtonGroupTemplate: strcpy(text, "Template"); break;
    default: break;
  }
}

int OwnButtonDraw(HDC dc, const RECT& client, uint16_t state, const char* name_or_text, int is_bitmap,
                  UINT alignment) {
  // A text button loads a bitmap too, because its frame, face and text colours come from that
  // bitmap's legend row.
  HBITMAP bitmap = LoadBitmapA(ResourceInstance(), is_bitmap ? name_or_text : "TextButton");
  if (!bitmap) return 0;
  OwnButtonDrawBitmap(dc, client, state, bitmap, is_bitmap ? nullptr : name_or_text, alignment);
  DeleteObject(bitmap);
  return 1;
}

void OwnButtonDrawBitmap(HDC dc, const RECT& client, uint16_t state, HBITMAP bitmap, const char* text,
                         UINT alignment) {
  // A null text is what marks a bitmap button here; there is no separate flag, so a text button
  // must pass at least an empty string.
  const bool is_bitmap = text == nullptr;
  BITMAP info = {};
  GetObjectA(bitmap, sizeof info, &info);
  const int w = info.bmWidth, h = info.bmHeight;
  HDC memory = CreateCompatibleDC(dc);
  // The pixels as 32-bit top-down rows; the bitmap is not selected anywhere while they are read.
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  // The negative height asks for rows from top to bottom, which puts the legend at row h - 1. At
  // 32 bits a pixel rows have no padding, so pixel (x, y) is simply y * w + x.
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  std::vector<uint32_t> pixels((size_t)w * (h > 0 ? h : 0));
  // The legend starts out black and stays so if the pixels cannot be read. A bitmap narrower than
  // 20 pixels leaves the entries beyond its width black as well.
  COLORREF legend[LegendWidth] = {};
  if (h > 0 && GetDIBits(memory, bitmap, 0, h, pixels.data(), &bi, DIB_RGB_COLORS) == h)
    for (int x = 0; x < LegendWidth && x < w; ++x) legend[x] = FromDibPixel(pixels[(size_t)(h - 1) * w + x] & 0xFFFFFF);

  // Any non-zero state counts as pressed, so the value 3 of the AutoChem button looks the same as
  // 1.
  const bool pressed = state != 0;
  if (pressed && is_bitmap && h > 1) {
    // Recolour the picture above the legend row: the first matching pair wins, the list ends at
    // the first pair of equal colours. Only the copy read here changes, so nothing accumulates.
    int pairs = 0;
    while (pairs < LegendPairCount && legend[LegendPairs + 2 * pairs] != legend[LegendPairs + 2 * pairs + 1]) ++pairs;
    if (pairs) {
      // The bound w * (h - 1) keeps the legend row itself out of the recolouring.
      for (size_t i = 0; i < (size_t)w * (h - 1); ++i) {
        const COLORREF c = FromDibPixel(pixels[i] & 0xFFFFFF);
        // Each pixel is compared by the colour it had before, and the loop stops after one
        // replacement. Two pairs that swap A and B therefore work, where replacing in turn would
        // change A to B and straight back to A.
        for (int k = 0; k < pairs; ++k)
          if (c == legend[LegendPairs + 2 * k]) {
            pixels[i] = ToDibPixel(legend[LegendPairs + 2 * k + 1]);
            break;
          }
      }
    }
  }

  // The client rectangle's right and bottom lie just outside it, so the last column and row are
  // one less: a client width of 40 gives right = 39.
  const int left = client.left, top = client.top, right = client.right - 1, bottom = client.bottom - 1;
  HBRUSH frame = CreateSolidBrush(legend[pressed ? LegendFrame + 1 : LegendFrame]);
  FrameRect(dc, &client, frame);
  DeleteObject(frame);
  int offset;
  if (!pressed) {
    // The released edge has a light line at left and top and a shadow two pixels wide at right and
    // bottom, all inside the frame. The picture or text then starts 2 pixels in; the pressed
    // branch uses 3, so the content moves one pixel down and right.
    Line3(dc, legend[LegendHighlight], left + 1, bottom - 2, left + 1, top + 1, right - 1, top + 1);
    Line3(dc, legend[LegendShadow], left + 1, bottom - 1, right - 1, bottom - 1, right - 1, top);
    Line3(dc, legend[LegendShadow], left + 2, bottom - 2, right - 2, bottom - 2, right - 2, top + 1);
    offset = 2;
  } else {
    Line3(dc, legend[LegendShadowPressed], left + 1, bottom - 1, right - 1, bottom - 1, right - 1, top);
    Line3(dc, legend[LegendHighlightPressed], left + 1, bottom - 2, left + 1, top + 1, right - 1, top + 1);
    Line3(dc, legend[LegendFacePressed], left + 2, bottom - 2, left + 2, top + 2, right - 1, top + 2);
    offset = 3;
  }

  if (!is_bitmap) {
    const bool middle_dot = (unsigned char)text[0] == MiddleDot && text[1] == 0;
    // The rectangle moves with the offset but keeps its size. For a client width of 40 it spans 2
    // to 37 when released and 3 to 38 when pressed, 35 pixels both times.
    RECT face = {left + offset, top + offset, right - (4 - offset), bottom - (4 - offset)};
    HBRUSH brush = CreateSolidBrush(legend[pressed ? LegendFacePressed : LegendFace]);
    FillRect(dc, &face, brush);
    DeleteObject(brush);
    // The dot is small within its character cell, so it is drawn at twice the font height and
    // moved down by one pixel.
    const int height = SystemParameters.FontSize * (middle_dot ? 2 : 1);
    if (middle_dot) face.top += 1;
    HFONT font = CreateFontA(height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_STRING_PRECIS, CLIP_STROKE_PRECIS,
                             DEFAULT_QUALITY, VARIABLE_PITCH, SystemParameters.FontName);
    HGDIOBJ old_font = SelectObject(dc, font);
    SetTextColor(dc, legend[LegendText]);
    const int old_mode = SetBkMode(dc, TRANSPARENT);
    // DT_NOPREFIX keeps an ampersand in a text from turning into an underline, and DT_NOCLIP lets
    // a text wider than the face run over it instead of being cut.
    DrawTextA(dc, text, -1, &face, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_NOPREFIX | alignment);
    SetBkMode(dc, old_mode);
    SelectObject(dc, old_font);
    DeleteObject(font);
  } else if (h > 1) {
    // The picture without its legend row: the first h - 1 rows of the top-down copy.
    bi.bmiHeader.biHeight = -(h - 1);
    SetDIBitsToDevice(dc, left + offset, top + offset, w, h - 1, 0, 0, 0, h - 1, pixels.data(), &bi, DIB_RGB_COLORS);
  }
  DeleteDC(memory);
}

// BeginPaint clears the update region even if the bitmap then fails to load, so a failure does not
// bring WM_PAINT back in an endless loop. EndPaint is reached on both outcomes and must stay so.
void OwnButtonPaint(HWND window, const char* name_or_text, int is_bitmap, UINT alignment) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  if (!OwnButtonDraw(dc, client, OwnButtonState(window), name_or_text, is_bitmap, alignment))
    ResourceFailureReport(ErrorBitmap, MsgBitmapLoadFailed);
  EndPaint(window, &paint);
}

// Zero means that the info line keeps its present text. Among the groups only the shortcut one
// looks at held, and there only in the default case.
int OwnButtonHint(int group, int index, uint16_t held) {
  const ToolStateRecord& t = ToolState;
  switch (group) {
    case ButtonGroupSwitch: return PromptSwitchButtonBase + index;
    case ButtonGroupBond: return PromptBondButtonBase + index;
    case ButtonGroupAtom: return index == 0 ? PromptCarbonButton : PromptAtomButton;
    case ButtonGroupRing:
      if (index < RingButtonCount - 1) return PromptRingButton;
      return t.PolygonRingSize == 0 ? PromptPolygonUnsetButton : PromptPolygonButton;
    case ButtonGroupGraphic: return PromptGraphicButtonBase + index;
    case ButtonGroupArrow: return index < 15 ? PromptArrowButtonStraight : index < 24 ? PromptArrowButtonCircle : PromptArrowButtonBezier;
    case ButtonGroupAromatic: return PromptAromaticButton;
    case ButtonGroupCompass: return PromptCompassButtonFirst + index;
    case ButtonGroupTemplate:
      return t.TemplateChooserMode ? PromptTemplateButtonChooser : t.TemplatePlaced ? PromptTemplateButtonPlaced : PromptTemplateButtonChoose;
    case ButtonGroupShortcut:
      // These show their own texts, also while a button is held.
      switch (index) {
        case ShortcutWholeDrawing: return t.PreviewSwitch && !PreviewPageShown ? PromptWholePageButton : PromptWholeDrawingButton;
        case ShortcutMove: return PromptMenuBase + CmdMove;
        case ShortcutRotate: return PromptMenuBase + CmdRotate;
        case ShortcutZoom: return PromptMenuBase + CmdZoom;
        case ShortcutOpen: return PromptMenuBase + CmdOpen;
        case ShortcutSave: return PromptMenuBase + CmdSave;
        case ShortcutNew: return PromptMenuBase + CmdNew;
        case ShortcutEmptyPlace: return 0;
        // Shortcut prompt ids lie two apart, so index 3 uses PromptMicro + 6.
        default: return held ? 0 : PromptMicro + 2 * index;
      }
    default: return 0;
  }
}

bool OwnButtonPassesChooser(int group, int index) {
  if (group == ButtonGroupTemplate) return true;
  if (group != ButtonGroupShortcut) return false;
  return index == ShortcutPrint || (index >= ShortcutMagnifierOut && index <= ShortcutZoomBox) ||
         index == ShortcutOpen || index == ShortcutSave;
}

// Works only on a button that is released. A second press neither repaints nor greys the menus
// again, and a caller that needs a pressed button redrawn must release it first.
void OwnButtonPress(HWND button, uint16_t state) {
  if (!button || OwnButtonState(button) != 0) return;
  OwnButtonStateInit(button, state);
  RepaintNow(button);
  const int index = ShortcutIndexOf(button);
  // The special value is stored after the repaint, which needs no repeating because painting asks
  // only whether the state is zero.
  if (index == ShortcutAutoChem) OwnButtonStateInit(button, ButtonAutoChemPressed);
  if (GreysWholeMenuBar(index)) MenuBarEnable("000000");
  // Menu positions count from zero, so this pattern greys the menus at 1, 3 and 5 and leaves 0, 2
  // and 4 as they are.
  if (index == ShortcutPreview) MenuBarEnable("-0-0-0");
}

// The counterpart of OwnButtonPress, acting only on a button that is pressed. It sets the menus to
// enabled; it does not restore a state remembered from before the press.
void OwnButtonRelease(HWND button) {
  if (!button || OwnButtonState(button) == 0) return;
  OwnButtonStateInit(button, 0);
  RepaintNow(button);
  const int index = ShortcutIndexOf(button);
  if (GreysWholeMenuBar(index)) MenuBarEnable("111111");
  if (index == ShortcutPreview) MenuBarEnable("-1-1-1");
}

void OwnButtonToggle(HWND button) {
  if (OwnButtonState(button)) OwnButtonRelease(button);
  else OwnButtonPress(button, ButtonPressed);
}

// Stops at the end of the pattern or of the menu, whichever comes first, so a pattern longer than
// the menu bar does no harm. Windows does not redraw the bar after such changes, hence
// DrawMenuBar.
void MenuBarEnable(const char* pattern) {
  HMENU menu = ShellWindows.Main ? GetMenu(ShellWindows.Main) : nullptr;
  if (!menu || !pattern) return;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; pattern[i] && i < count; ++i) {
    if (pattern[i] == '0') EnableMenuItem(menu, i, MF_BYPOSITION | MF_GRAYED);
    else if (pattern[i] == '1') EnableMenuItem(menu, i, MF_BYPOSITION | MF_ENABLED);
  }
  DrawMenuBar(ShellWindows.Main);
}

// Takes the submenu at position 0 as the file menu and finds the items by command id, so their
// order inside that menu does not matter.
void FileMenuEnable(int enable) {
  HMENU menu = ShellWindows.Main ? GetMenu(ShellWindows.Main) : nullptr;
  HMENU file = menu ? GetSubMenu(menu, 0) : nullptr;
  if (!file) return;
  static const UINT commands[] = {CmdNew, CmdOpen, CmdImport, CmdSave, CmdSaveAs, CmdExport, CmdPrintFiles, CmdExit};
  for (UINT id : commands) EnableMenuItem(file, id, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
  DrawMenuBar(ShellWindows.Main);
}

void BitmapDraw(HDC dc, int x, int y, int source_x, int source_y, HBITMAP bitmap, DWORD rop) {
  if (!bitmap) return;
  BITMAP info = {};
  GetObjectA(bitmap, sizeof info, &info);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  // The casts keep the low 16 bits with their sign, so 65535 becomes -1.
  const int sx = rop == SRCCOPY ? (int16_t)source_x : 0, sy = rop == SRCCOPY ? (int16_t)source_y : 0;
  BitBlt(dc, (int16_t)x, (int16_t)y, info.bmWidth, info.bmHeight, memory, sx, sy, rop);
  // A bitmap can be selected into one device context at a time, so it is taken out again before
  // the context goes; the caller still owns it.
  SelectObject(memory, old);
  DeleteDC(memory);
}

void ButtonClickSend(int n) {
  SendTo(n, WM_LBUTTONDOWN);
  SendTo(n, WM_LBUTTONUP);
}
// Returns before the button has reacted: both messages wait in the queue, press first. The handle
// is looked up once, so the two go to the same window.
void ButtonClickPost(int n) {
  if (HWND b = ShortcutButton(n)) {
    PostMessageA(b, WM_LBUTTONDOWN, 0, 0);
    PostMessageA(b, WM_LBUTTONUP, 0, 0);
  }
}
void ButtonLeftDownSend(int n) { SendTo(n, WM_LBUTTONDOWN); }
void ButtonLeftUpSend(int n) { SendTo(n, WM_LBUTTONUP); }
void ButtonRightDownSend(int n) { SendTo(n, WM_RBUTTONDOWN); }
void ButtonRightUpSend(int n) { SendTo(n, WM_RBUTTONUP); }
void ButtonRightClickSend(int n) {
  SendTo(n, WM_RBUTTONDOWN);
  SendTo(n, WM_RBUTTONUP);
}

// These change the state word and the face directly, without mouse messages, so neither the lock
// nor the capture nor an action is involved. The menu greying still follows.
void ShortcutButtonRelease(int n) { OwnButtonRelease(ShortcutButton(n)); }
void ShortcutButtonPress(int n, uint16_t state) { OwnButtonPress(ShortcutButton(n), state); }
void RingButtonRelease(int button) {
  if (button >= 0 && button < RingButtonCount) OwnButtonRelease(OwnButtonHandles.Ring[button]);
}

// A non-zero PaletteShown means that the graphics palette is the visible one.
void ToolPaletteEnable() {
  HWND palette = PaletteShown ? ShellWindows.GraphicsPalette : ShellWindows.ChemistryPalette;
  if (palette) EnableWindow(palette, TRUE);
}

LRESULT CALLBACK OwnButtonWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const int id = GetDlgCtrlID(window);
  const int group = OwnButtonGroupOf(id), index = OwnButtonIndexOf(id);
  // A blocked press goes to the default handling before OnButtonDown is reached, so it takes no
  // lock or capture and leaves ButtonHeld alone.
  if (ToolState.TemplateChooserMode && IsButtonMessage(message) && !OwnButtonPassesChooser(group, index))
    return DefWindowProcA(window, message, wparam, lparam);
  switch (message) {
    case WM_PAINT: OnPaint(window, group, index); return 0;
    case WM_MOUSEMOVE: {
      const int hint = OwnButtonHint(group, index, ButtonHeld);
      if (hint) InfoMessage(hint);
      return 0;
    }
    case WM_LBUTTONDOWN: OnButtonDown(window, group, index, 0); return 0;
    case WM_RBUTTONDOWN: OnButtonDown(window, group, index, 1); return 0;
    case WM_LBUTTONUP: OnButtonUp(window, group, index, 0); return 0;
    case WM_RBUTTONUP: OnButtonUp(window, group, index, 1); return 0;
    default: return DefWindowProcA(window, message, wparam, lparam);
  }
}
