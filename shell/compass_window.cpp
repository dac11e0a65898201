// The AutoChem compass window.
#include "shell/compass_window.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include "canvas/autochem_placement.h"
#include "canvas/end_modes.h"
#include "canvas/canvas_context.h"
#include "canvas/join_molecules.h"
#include "core/app_state.h"
#include "core/messages.h"
#include "core/prompt_ids.h"
#include "core/string_ids.h"
#include "core/tool_state.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/screen_colors.h"
#include "render/view.h"
#include "shell/info_line.h"
#include "shell/own_buttons.h"

// Drives a small tool window that sets the type and torsion angle for AutoChem placement.
// CompassWndProc dispatches the messages, while CompassButtonAction handles a change of type. The
// field, the scroll bar and the buttons all write to ToolState and then show the result through
// AutoChemSnap, or through JoinReplace in join mode. Outside join mode the shown candidates are
// erased before the type or angle changes and drawn again afterwards. CompassPlacement outlives
// the window, so a later opening can return to the same offset from the main window.
CompassPlacementRecord CompassPlacement = {0, 0, 0, 0, 0, 0, 0};
int32_t& CompassOffsetY = CompassPlacement.Y;
DialogPlacement CompassDialogPlacement = {1, {0, 0, 0, 0}};
HWND CompassButtons[CompassButtonCount] = {};
HWND CompassAngleField = nullptr;

namespace {

constexpr float Pi = 3.1415929f;
constexpr float TwoPi = 6.283186f;
constexpr float StepAngle = 0.261799414952596f;   // 15 degrees
// Compares whole values: the system uses the low four bits of a WM_SYSCOMMAND wParam itself, so
// other low bits do not match here.
bool CloseCommand(WPARAM w) { return w == 0xF060 || w == 0xF063 || w == 0xF093; }

HWND CompassScroll = nullptr;

int CaptionHeight() { return GetSystemMetrics(SM_CYCAPTION); }
int ButtonHeight() { return ShortcutButtonSize.cy; }

// Adds the stored offset to the main window's current corner and keeps the result on the primary
// screen. With the frame at 100 and an offset of -150 the sum is -50, which becomes 0. Without a
// main window nothing moves.
void Reposition(HWND window) {
  HWND main = ShellWindows.Main;
  if (!main) return;
  RECT frame;
  GetWindowRect(main, &frame);
  int x = std::max(0, (int)(frame.left + CompassPlacement.X));
  int y = std::max(0, (int)(frame.top + CompassPlacement.Y));
  // This limit comes after the one at 0, so it wins: a window wider than the screen gets a
  // negative x and keeps its right edge visible. Width and Height are those stored by
  // OffsetRecord.
  x = std::min(x, (int)(GetSystemMetrics(SM_CXSCREEN) - CompassPlacement.Width));
  y = std::min(y, (int)(GetSystemMetrics(SM_CYSCREEN) - CompassPlacement.Height));
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Stores the inverse of what Reposition adds. Without a main window the frame stays at zero, and
// the offset is then the plain screen position.
void OffsetRecord(HWND window) {
  RECT r = {0, 0, 0, 0}, frame = {0, 0, 0, 0};
  GetWindowRect(window, &r);
  if (ShellWindows.Main) GetWindowRect(ShellWindows.Main, &frame);
  CompassPlacement.X = r.left - frame.left;
  CompassPlacement.Y = r.top - frame.top;
  CompassPlacement.Width = r.right - r.left;
  CompassPlacement.Height = r.bottom - r.top;
}

void PlaceByCode(HWND window) {
  const char* code = CompassPlacementCode(SystemParameters.AutoMode_at_Start);
  if (!code) return;
  // DlgPlace may overwrite the code when the canvas has no size, so it gets a writable copy
  // instead of the string literal.
  char copy[3] = {code[0], code[1], 0};
  DlgPlace(window, &CompassDialogPlacement, copy);
}

void FieldShow(float radians) {
  char text[32];
  CompassAngleFormat(radians, text);
  if (CompassAngleField) SetWindowTextA(CompassAngleField, text);
}

void ControlsCreate(HWND window) {
  const HINSTANCE instance = (HINSTANCE)GetWindowLongPtrA(window, GWLP_HINSTANCE);
  const CompassLayoutRects l = CompassLayout(ButtonHeight(), CaptionHeight());
  auto child = [&](const char* cls, const char* text, DWORD style, const RECT& r, int id) {
    return CreateWindowA(cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         window, (HMENU)(INT_PTR)id, instance, nullptr);
  };
  for (int k = 0; k < CompassButtonCount; ++k) {
    CompassButtons[k] = child("QorvantaOwnButtonWClass", "", 0, l.Buttons[k], ButtonGroupCompass + k);
    // The same handle goes into two tables; WM_NCDESTROY compares them before it clears the shared
    // one.
    OwnButtonHandles.Compass[k] = CompassButtons[k];
    if (CompassButtons[k]) OwnButtonStateInit(CompassButtons[k], ButtonReleased);
  }
  const int type = ToolState.CompassType;
  // ToolState keeps the type while the window is closed, so a new window starts with that button
  // pressed. The range check protects the array index.
  if (type >= 0 && type < CompassButtonCount && CompassButtons[type]) OwnButtonPress(CompassButtons[type], ButtonPressed);
  char text[32];
  CompassAngleFormat(ToolState.CompassTorsion, text);
  CompassAngleField = child("EDIT", text, WS_BORDER | ES_RIGHT | ES_AUTOHSCROLL, l.Field, CompassAngleFieldId);
  CompassScroll = child("SCROLLBAR", "", SBS_VERT, l.Scroll, CompassScrollId);
}

// The first opening places the window by its code and records the offset. A later opening finds
// OffsetRecorded set and goes back to the stored offset instead. With re_place the existing
// controls are kept, because creating them again would duplicate them, and the offset is recorded
// anew from the code position.
void OnCreate(HWND window, bool re_place) {
  PlaceByCode(window);
  if (!re_place) {
    ControlsCreate(window);
    if (CompassPlacement.OpenCount < 2) ++CompassPlacement.OpenCount;
    if (CompassPlacement.OpenCount == 2 || CompassPlacement.OffsetRecorded) {
      Reposition(window);
      return;
    }
  }
  CompassPlacement.OffsetRecorded = 1;
  OffsetRecord(window);
}

// The code tells the cause of the new placement: 0 for a newly chosen type, 1 for a click on the
// type already chosen, 2 for a changed torsion. The scroll bar passes draw as 1, the timer and the
// buttons pass 0.
void JoinReplace(int draw, int code) {
  ToolStateRecord& t = ToolState;
  TrackJoinMolecules(draw, code, 0, t.WorldPoint, &CanvasView, &CanvasClientRect, 0);
}

// Runs once typing has paused. The erase comes before the new angle is stored, while ToolState
// still holds the torsion that the candidates were shown with.
void OnTimer(HWND window) {
  ToolStateRecord& t = ToolState;
  if (!t.JoinMode && t.Constructing) AutoChemSnap(nullptr, t.ConstructionIndex, AutoChemErase, &CanvasView);
  char text[8] = {};
  // The limit of 7 includes the terminating NUL, so six characters arrive, as many as
  // CompassAngleParse reads.
  if (CompassAngleField) GetWindowTextA(CompassAngleField, text, 7);
  t.CompassTorsion = CompassAngleParse(text);
  if (t.JoinMode)
    JoinReplace(0, 2);
  else if (t.Constructing)
    AutoChemSnap(nullptr, t.ConstructionIndex, AutoChemShow, &CanvasView);
  // A window timer repeats until it is killed; this makes it fire once per pause in typing.
  KillTimer(window, CompassTimerId);
}

void OnScroll(WPARAM wparam) {
  ToolStateRecord& t = ToolState;
  // Type 0, the plane rules, has no torsion to turn.
  if (t.CompassType == 0) return;
  if (!t.JoinMode) {
    if (AutoChemCandidates.Count < 2) return;
    AutoChemSnap(nullptr, t.ConstructionIndex, AutoChemErase, &CanvasView);
  }
  const int code = LOWORD(wparam);
  if (code == SB_LINEUP)
    t.CompassTorsion += StepAngle;
  else if (code == SB_LINEDOWN)
    t.CompassTorsion -= StepAngle;
  else
    return;
  // One correction is enough for an angle already in (-pi, pi], since a step is far smaller than a
  // turn: 3.1 + 0.2618 = 3.3618 becomes -2.9214.
  if (t.CompassTorsion > Pi) t.CompassTorsion -= TwoPi;
  if (t.CompassTorsion <= -Pi) t.CompassTorsion += TwoPi;
  FieldShow(t.CompassTorsion);
  // Candidates are shown only for a running construction without a placed template and outside
  // join mode; the remaining cases go to JoinReplace.
  const bool waiting = t.TemplatePlaced != 0 || t.JoinMode < 0;
  if (!t.JoinMode && t.Constructing && !waiting)
    AutoChemSnap(nullptr, t.ConstructionIndex, AutoChemShow, &CanvasView);
  else
    JoinReplace(1, 2);
}

// A child passes WM_SETCURSOR to its parent first, so under can be the field or the scroll bar as
// well as this window. Those handles are null before creation, hence the test of under before each
// comparison.
void OnSetCursor(HWND window, HWND under) {
  ToolStateRecord& t = ToolState;
  if (!t.JoinMode && t.Constructing && t.ConstructionIndex)
    AutoChemSnap(nullptr, t.ConstructionIndex, AutoChemShow, &CanvasView);
  HelpContextSet(CompassHelpStringId);
  if (under && under == CompassAngleField)
    InfoHint(window, PromptCompassField);
  else if (under && under == CompassScroll)
    InfoHint(window, t.JoinMode ? PromptCompassScrollJoin : PromptCompassScroll);
  else if (under == window)
    InfoHint(window, CompassHelpStringId);
}

void OnEraseBackground(HWND window, HDC dc) {
  RECT r;
  GetClientRect(window, &r);
  // Keeps the rectangle from turning upside down when the client area is less than two pixels
  // high.
  r.bottom = std::max(r.top, r.bottom - 2);
  if (RealizedColors.OwnDialogBackground)
    FillRect(dc, &r, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
  else
    FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
}

}  // namespace

// For h = 24 and c = 19 this gives 208 by 49 pixels. CompassLayout then ends its scroll bar at x =
// 202, so a change to either formula has to be checked against the other.
SIZE CompassWindowSize(int h, int c) { return SIZE{7 * h + 2 * c + 2, std::max(c, h) + c + 6}; }

// Lays the controls out from left to right with x as the running edge. For h = 24 and c = 19, s is
// 23 and gap is 3: the first button spans 3 to 26, the other five 29 to 144, the field 147 to 185
// and the scroll bar 188 to 202.
CompassLayoutRects CompassLayout(int h, int c) {
  CompassLayoutRects l;
  const int s = h - 1, gap = s / 7, band = std::max(c, h) + 4, y0 = (band - s) / 2 - 1;
  int x = gap;
  for (int k = 0; k < CompassButtonCount; ++k) {
    l.Buttons[k] = RECT{x, y0, x + s, y0 + s};
    x += s;
    // The additional gap sets the plane rules apart from the five spatial geometries.
    if (k == 0) x += gap;
  }
  x += gap;
  const int fy = (band - c) / 2;
  l.Field = RECT{x, fy, x + 2 * c, fy + c + 1};
  x += 2 * c + gap;
  l.Scroll = RECT{x, y0, x + (s / 3) * 2, y0 + s};
  return l;
}

// A code must have exactly two characters, because PlaceByCode copies two. Negative values count
// as "LO"; values above 3 give null.
const char* CompassPlacementCode(int at_start) {
  if (at_start <= 1) return "LO";
  if (at_start == 2) return "MO";
  if (at_start == 3) return "RO";
  return nullptr;
}

// Typed 270 is 4.712 radians and becomes -1.571, the same direction. Typed -180 lands on the
// excluded end of the range and becomes +180.
float CompassAngleParse(const char* text) {
  char six[7] = {};
  // The buffer is zeroed and one longer than the copy, so the text stays terminated even when
  // strncpy fills all six places.
  std::strncpy(six, text ? text : "", 6);
  float degrees = 0;
  // The %f conversion also accepts words such as "inf" and "nan", so a successful read still needs
  // the finite test.
  if (std::sscanf(six, "%f", &degrees) != 1 || !std::isfinite(degrees)) degrees = 0;
  float radians = (float)(degrees * 3.1415929794311523 / 180.0);
  if (!std::isfinite(radians)) radians = 0;
  if (radians > Pi) radians -= TwoPi;
  if (radians <= -Pi) radians += TwoPi;
  return radians;
}

// An angle in (-pi, pi] gives at most six characters, such as "-165.0", so CompassAngleParse can
// read back the whole text.
void CompassAngleFormat(float radians, char out[32]) {
  const double degrees = std::isfinite(radians) ? radians / 3.1415929 * 180.0 : 0.0;
  std::snprintf(out, 32, "%.1f", degrees);
}

// WM_CREATE runs inside CreateWindowA, before ShellWindows.Compass is set, so OnCreate works with
// the handle it is passed. ShortcutButtonSize must be measured before this call, since both the
// window size and the layout derive from it.
HWND CompassWindowCreate(HWND owner) {
  char caption[256];
  StringLoad(CompassCaptionStringId, caption);
  const SIZE size = CompassWindowSize(ButtonHeight(), CaptionHeight());
  HWND window = CreateWindowA("QorvantaCompassClass", caption, WS_VISIBLE | WS_SYSMENU, 0, 0, size.cx, size.cy, owner,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
  ShellWindows.Compass = window;
  return window;
}

LRESULT CALLBACK CompassWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  ToolStateRecord& t = ToolState;
  switch (message) {
    case WM_CREATE: OnCreate(window, wparam == CompassRePlaceMarker); break;
    case WM_ERASEBKGND: OnEraseBackground(window, (HDC)wparam); return 1;
    case WM_SETCURSOR: OnSetCursor(window, (HWND)wparam); break;
    case WM_COMMAND:
      if (LOWORD(wparam) == CompassAngleFieldId && CompassAngleField && (HWND)lparam == CompassAngleField) {
        // The focus test keeps text written by FieldShow from starting the timer while the user
        // works elsewhere. Setting the same timer id again restarts the delay, so each further
        // keystroke postpones OnTimer.
        if (HIWORD(wparam) == EN_UPDATE && GetFocus() == CompassAngleField)
          SetTimer(window, CompassTimerId, CompassAngleDelayMs, nullptr);
      } else {
        // Other commands, including the command 0 posted by the main frame, move the window to its
        // stored offset.
        Reposition(window);
      }
      break;
    case WM_SYSCOMMAND:
      if (CloseCommand(wparam)) {
        // Returning without DefWindowProcA ignores the close command, so the window stays open
        // during a join.
        if (t.JoinMode) return 0;
        t.SwallowNextClick = 1;
        // The AutoChem button switches AutoChem off, and destroys this window with it.
        if (HWND button = OwnButtonHandles.Shortcut[ShortcutAutoChem]) {
          // Posted rather than sent, so the button's handler does not run inside this one.
          PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, 0);
          PostMessageA(button, WM_LBUTTONUP, 0, 0);
        }
        BackgroundRedrawIndex = ObjectBuffer.Count;
        return DefWindowProcA(window, WM_SYSCOMMAND, 0xF063, lparam);
      }
      break;
    case WM_TIMER:
      if (wparam == CompassTimerId) OnTimer(window);
      break;
    case WM_VSCROLL: OnScroll(wparam); break;
    // The system sends WM_MOVING while the user moves the window, not for SetWindowPos, so the
    // program's own placing leaves Dragged alone.
    case WM_MOVING: CompassPlacement.Dragged = 1; break;
    case WM_EXITSIZEMOVE: OffsetRecord(window); break;
    case WM_NCDESTROY:
      if (!t.JoinMode) {
        EndPendingModes(PendingConstructions);
        AutoChemSnap(nullptr, t.ConstructionIndex, AutoChemErase, &CanvasView);
      }
      // The offset, OffsetRecorded and Dragged are kept, so the next opening returns to the last
      // recorded place.
      CompassPlacement.OpenCount = 0;
      BackgroundRedrawIndex = ObjectBuffer.Count;
      for (int k = 0; k < CompassButtonCount; ++k) {
        // Compare before clearing CompassButtons: an entry that holds a different handle by now is
        // left alone.
        if (OwnButtonHandles.Compass[k] == CompassButtons[k]) OwnButtonHandles.Compass[k] = nullptr;
        CompassButtons[k] = nullptr;
      }
      CompassAngleField = CompassScroll = nullptr;
      if (ShellWindows.Compass == window) ShellWindows.Compass = nullptr;
      break;
    default: break;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

// Sent, not posted, so the new position and offset are stored when this returns and a command 0
// handled later uses them.
void CompassFollowFrame() {
  if (ShellWindows.Compass && !CompassPlacement.Dragged)
    SendMessageA(ShellWindows.Compass, WM_CREATE, CompassRePlaceMarker, 0);
}

void CompassButtonAction(int type) {
  ToolStateRecord& t = ToolState;
  if (type < 0 || type >= CompassButtonCount) return;
  const int before = t.CompassType;
  // Releasing before pressing leaves the button pressed when the current type is clicked again.
  if (before >= 0 && before < CompassButtonCount && CompassButtons[before]) OwnButtonRelease(CompassButtons[before]);
  if (CompassButtons[type]) OwnButtonPress(CompassButtons[type], ButtonPressed);
  // Read before the erase call, so the later decision rests on what was there at the click.
  const bool shown = AutoChemCandidates.Count != 0;
  if (!t.JoinMode) AutoChemSnap(nullptr, t.ConstructionIndex, AutoChemErase, &CanvasView);
  t.CompassType = type;
  t.CompassTorsion = 0;
  FieldShow(0);
  if (!t.JoinMode) {
    if (shown) AutoChemSnap(nullptr, t.ConstructionIndex, AutoChemShowReset, &CanvasView);
  } else {
    JoinReplace(0, before == type ? 1 : 0);
  }
}
