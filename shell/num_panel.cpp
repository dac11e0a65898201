// The numeric input panel of the selection transforms: two edit fields with their labels, the OK
// button labelled for the mode and Cancel. It shows the running values the handlers write into
// the fields, applies typed values through the mode's handler in one step, and Cancel undoes the
// mode through the shortcut bar's cancel button.
#include <windows.h>
#include <initializer_list>
#include "canvas/end_modes.h"
#include "canvas/transforms.h"
#include "core/app_state.h"
#include "core/messages.h"
#include "core/own_button_ids.h"
#include "core/string_ids.h"
#include "core/tool_state.h"
#include "model/record_finite.h"
#include "model/object_moves.h"
#include "render/view.h"
#include "shell/dialog_helpers.h"
#include "shell/own_buttons.h"
#include "shell/window_procedures.h"

namespace {

// The field identifiers are consecutive because Create numbers the fields as IdField1 + k and
// FieldChanged turns an identifier back into an index by subtracting IdField1.
enum { IdOk = 1, IdCancel = 2, IdField1 = 3, IdField2 = 4 };
const float MoveLimit = 1000.0f;   // mm
const float AngleLimit = 360.0f;   // degrees
const float FactorLimit = 100.0f;

HWND Labels[2] = {};
HWND OkButton = nullptr;
HWND CancelButton = nullptr;
// The window that had the focus when the panel appeared. It may be destroyed in the meantime, so
// IsWindow is asked before the focus goes back to it.
HWND PanelSavedFocus = nullptr;

void Show(HWND w, bool on) {
  if (w) ShowWindow(w, on ? SW_SHOW : SW_HIDE);
}

// Stacks the controls from a row height h taken from the caption height. With a caption of 22, h
// is 23 and m is 5: the labels start at 10 and 59, the fields at 26 and 75, OK at 110 and Cancel
// at 144, ending at 167. Rows keep their place even when their controls are hidden.
void Layout(HWND panel) {
  RECT client;
  GetClientRect(panel, &client);
  const int h = GetSystemMetrics(SM_CYCAPTION) + 1, m = h / 4, w = client.right - 2 * m;
  int y = h / 2;
  auto place = [&](HWND child, int top, int height) {
    if (child) MoveWindow(child, m, top, w, height, TRUE);
  };
  place(Labels[0], y - 1, 2 * h / 3);
  y += 2 * h / 3;
  place(NumInputFields[0], y, h);
  y += 3 * h / 2;
  place(Labels[1], y - 1, 2 * h / 3);
  y += 2 * h / 3;
  place(NumInputFields[1], y, h);
  y += 3 * h / 2 + 1;
  place(OkButton, y, h);
  y += 3 * h / 2;
  place(CancelButton, y, h);
}

void Focus(HWND field) {
  PanelFocusEdit = field;
  if (field) SetFocus(field);
}

// Runs on WM_SHOWWINDOW and reads the mode from ToolState, so the mode has to be set before the
// panel is shown. Everything but Cancel is hidden first, and then only the controls the mode uses
// come back.
void Shown(bool shown) {
  const ToolStateRecord& t = ToolState;
  if (!shown) {
    if (PanelSavedFocus && IsWindow(PanelSavedFocus)) SetFocus(PanelSavedFocus);
    return;
  }
  PanelSavedFocus = GetFocus();
  for (HWND w : {Labels[0], Labels[1], NumInputFields[0], NumInputFields[1], OkButton}) Show(w, false);
  Show(CancelButton, true);
  auto field = [](int k) {
    SetWindowTextA(NumInputFields[k], "");
    Show(NumInputFields[k], true);
    Show(Labels[k], true);
  };
  if (t.MoveMode || t.RotateMode || t.ZoomMode) {
    field(0);
    Show(OkButton, true);
  }
  // A move needs two offsets, and rotate modes above 10 take a factor beside the angle; the other
  // modes leave the second field hidden.
  if (t.MoveMode || t.RotateMode > 10) field(1);
  if (t.MirrorMode) WindowTextFromId(CancelButton, CancelStringId);
  if (t.MoveMode) {
    WindowTextFromId(Labels[0], NumPanelXOffsetStringId);
    WindowTextFromId(Labels[1], NumPanelYOffsetStringId);
    WindowTextFromId(OkButton, NumPanelMoveStringId);
  } else if (t.ZoomMode) {
    WindowTextFromId(Labels[0], NumPanelFactorStringId);
    WindowTextFromId(OkButton, NumPanelZoomStringId);
  } else if (t.RotateMode) {
    WindowTextFromId(Labels[0], NumPanelAngleStringId);
    if (t.RotateMode > 10) WindowTextFromId(Labels[1], NumPanelFactorStringId);
    WindowTextFromId(OkButton, NumPanelRotateStringId);
  }
  if (t.MoveMode || t.ZoomMode || t.RotateMode) Focus(NumInputFields[0]);
}

// OK with no value to apply: the mode ends unchanged.
void EndUnchanged(HWND panel) {
  EndPendingModes(PendingTransforms);
  RegionBitsValidTo = 0;
  ToolState.RotateMode = 0;
  ShowWindow(panel, SW_HIDE);
}

// The last decimal digit of a mode is its stage. Each branch reads its fields before it changes
// anything, so a FieldError leaves the mode and the panel as they were. It then sets the stage and
// calls the handler with WM_LBUTTONDOWN, as a click on the canvas would. Modes that match no
// branch, such as a zoom at stage 2 or rotate mode 12, end unchanged.
void Apply(HWND panel) {
  ToolStateRecord& t = ToolState;
  CoordinatesRefusalRearm();   // the typed values may tell their own refusal
  if (t.MoveMode) {
    float x = 0, y = 0;
    if (DlgItemGetFloat(panel, IdField1, -MoveLimit, MoveLimit, &x, 1, 1) == FieldError) return;
    if (DlgItemGetFloat(panel, IdField2, -MoveLimit, MoveLimit, &y, 1, 1) == FieldError) return;
    const float* ref = TransformState.RefPoint;
    // A positive y offset is subtracted: from a reference point of (50, 80), typed values of 10
    // and 5 give the target (60, 75).
    float target[3] = {ref[0] + x, ref[1] - y, ref[2]};
    // Dividing and multiplying by 10 keeps the tens digit and replaces the stage, so 12 becomes
    // 14.
    t.MoveMode = (uint16_t)(t.MoveMode / 10 * 10 + 4);
    TrackMove(t.MoveMode, WM_LBUTTONDOWN, target, &CanvasView);
    return;
  }
  if (t.ZoomMode % 10 > 2) {
    float factor = 0;
    if (DlgItemGetFloat(panel, IdField1, -FactorLimit, FactorLimit, &factor, 1, 0) == FieldError) return;
    // A factor of 0 would collapse the selection to a point, so it is replaced by 1, which keeps
    // the size.
    float value[3] = {factor == 0 ? 1.0f : factor, 0, 0};
    t.ZoomMode = (uint16_t)(t.ZoomMode / 10 * 10 + 6);
    TrackZoom(1, WM_LBUTTONDOWN, value, &CanvasView);
    return;
  }
  if (t.RotateMode >= 3 && t.RotateMode <= 9) {
    float angle = 0;
    if (DlgItemGetFloat(panel, IdField1, -AngleLimit, AngleLimit, &angle, 1, 0) == FieldError) return;
    // The handler gets the angle with its sign reversed: 30 typed is passed as -30.
    float value[3] = {-angle, 0, 0};
    t.RotateMode = 6;
    TrackRotate(1, WM_LBUTTONDOWN, value, &CanvasView);
    return;
  }
  if (t.RotateMode > 12) {
    float angle = 0, factor = 0;
    if (DlgItemGetFloat(panel, IdField1, -AngleLimit, AngleLimit, &angle, 1, 0) == FieldError) return;
    if (DlgItemGetFloat(panel, IdField2, -FactorLimit, FactorLimit, &factor, 1, 0) == FieldError) return;
    float value[3] = {-angle, factor == 0 ? 1.0f : factor, 0};
    t.RotateMode = 16;
    TrackRotate(1, WM_LBUTTONDOWN, value, &CanvasView);
  }
  EndUnchanged(panel);
}

// Typing while the centre is still expected sets it at the centroid of the selection, without
// overwriting the text being typed.
void FieldChanged(int id) {
  if (PanelFieldWriting) return;   // the centre just set shows its start value
  const ToolStateRecord& t = ToolState;
  PanelFocusEdit = NumInputFields[id - IdField1];
  // Stage 2 is the one still expecting the centre. The second field counts only in rotate mode 12,
  // since modes below 10 do not show it.
  const bool zoom = id == IdField1 && t.ZoomMode && t.ZoomMode % 10 == 2;
  const bool rotate = t.RotateMode && (id == IdField1 ? t.RotateMode % 10 == 2 : t.RotateMode == 12);
  if (!zoom && !rotate) return;
  float point[3] = {0, 0, 0};
  ObjectsCentroid(point, MoveFilterSelected);
  if (zoom) TrackZoom(0, WM_LBUTTONDOWN, point, &CanvasView);
  else TrackRotate(0, WM_LBUTTONDOWN, point, &CanvasView);
}

void Cancel() {
  DuplicateWarning();
  // Cleared before the cancel click is sent, so that whatever handles the click finds it zero.
  ToolState.TransformChanged = 0;
  ButtonClickSend(ShortcutCancel);
  if (PanelSavedFocus && IsWindow(PanelSavedFocus)) SetFocus(PanelSavedFocus);
}

// The children start hidden at a nominal size; Layout places them on WM_SIZE and Shown picks the
// visible ones.
void Create(HWND panel, HINSTANCE instance) {
  auto child = [&](const char* cls, DWORD style, int id) {
    return CreateWindowA(cls, "", WS_CHILD | style, 0, 0, 10, 10, panel, (HMENU)(INT_PTR)id, instance, nullptr);
  };
  for (int k = 0; k < 2; ++k) {
    NumInputFields[k] = child("EDIT", WS_BORDER | ES_AUTOHSCROLL, IdField1 + k);
    // Six characters are enough for a sign, three digits, a point and one decimal, as in -359.5.
    SendMessageA(NumInputFields[k], EM_LIMITTEXT, 6, 0);
    Labels[k] = child("STATIC", 0, 0);
  }
  OkButton = child("BUTTON", BS_PUSHBUTTON, IdOk);
  WindowTextFromId(OkButton, NumPanelFixStringId);
  CancelButton = child("BUTTON", BS_PUSHBUTTON, IdCancel);
  WindowTextFromId(CancelButton, CancelStringId);
  HFONT font = (HFONT)GetStockObject(DEFAULT_GUI_FONT);
  for (HWND w : {Labels[0], Labels[1], NumInputFields[0], NumInputFields[1], OkButton, CancelButton})
    SendMessageA(w, WM_SETFONT, (WPARAM)font, 0);
}

}  // namespace

LRESULT CALLBACK NumWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE: Create(window, ((CREATESTRUCTA*)lparam)->hInstance); return 0;
    case WM_SIZE: Layout(window); return 0;
    case WM_ERASEBKGND: {
      RECT client;
      GetClientRect(window, &client);
      // The system owns this brush, so it must not be deleted.
      FillRect((HDC)wparam, &client, GetSysColorBrush(COLOR_WINDOW));
      return 1;
    }
    case WM_SHOWWINDOW: Shown(wparam != 0); break;
    case WM_COMMAND: {
      const int id = LOWORD(wparam), code = HIWORD(wparam);
      // An edit in either field enables OK again. The button is still null while Create is making
      // the fields.
      if (code == EN_UPDATE && OkButton) EnableWindow(OkButton, TRUE);
      if (id == IdOk && code == BN_CLICKED) Apply(window);
      else if (id == IdCancel && code == BN_CLICKED) Cancel();
      else if ((id == IdField1 || id == IdField2) && code == EN_UPDATE) FieldChanged(id);
      return 0;
    }
    case WM_DESTROY:
      // The children are destroyed along with the panel, so the shared handles are cleared for
      // code that tests them against null.
      NumInputFields[0] = NumInputFields[1] = nullptr;
      Labels[0] = Labels[1] = OkButton = CancelButton = nullptr;
      PanelFocusEdit = nullptr;
      break;
    default: break;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}
