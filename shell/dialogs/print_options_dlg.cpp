// PRINTOPTIONS: scale with fit and its undo, placement on the sheet (buttons, offsets or dragging
// the drawing in the page preview), only the selection, colours, background, shadow and
// highlight, orientation and the printer. Every control edits the working copy; the number
// fields are read back at the next mouse move, focus change or Schließen.
#include "shell/dialogs/print_options_dlg.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include "canvas/extents.h"
#include "core/app_state.h"
#include "core/cursors.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/seams.h"
#include "core/string_ids.h"
#include "files/document_state.h"
#include "files/print/printer_dc.h"
#include "model/statistics.h"
#include "render/primitives.h"
#include "shell/dialog_helpers.h"
#include "shell/dialogs/color_chooser.h"
#include "shell/info_line.h"
#include "shell/info_panes.h"

// Messages reach PrintOptionsDlgProc, whose handlers edit PrintWorkingCopy; Refresh then writes
// that copy into the controls and pays one owed repaint. The preview is computed from the same
// copy, so an erase has to run while the copy still describes the drawing last painted. The state
// S carries the measured sheet, the repaint count and the rectangles of the last paint, from which
// the fit is calculated. OnInit must set S.Dialog before anything else, since the helpers find
// their controls through it. OnClose hands the copy over to PrintParameters, while a plain Close
// drops it.
PrintParameterSet PrintWorkingCopy = {};
PrintParameterSet PrintUndoCopy = {};

namespace {

// Several of these numbers are used in arithmetic and must stay consecutive: 1105 to 1107 minus
// 1104 give XPosition 1 to 3, 1109 to 1111 minus 1108 give YPosition 1 to 3, 1149 to 1151 give
// Backgroundtyp 0 to 2, and 1147 and 1148 give Colored 0 and 1.
enum {
  IdSelected = 146, IdColors = 148, IdPortrait = 171, IdLandscape = 172, IdShadow = 174, IdShadowShift = 175,
  IdLeft = 1105, IdRight = 1107, IdTop = 1109, IdBottom = 1111, IdPrint = 1116, IdHighlight = 1132,
  IdPrinter = 1133, IdMono = 1147, IdColored = 1148, IdNoBackground = 1149, IdDrawingBackground = 1151,
  IdXShift = 1152, IdYShift = 1153, IdFaktor = 1154, IdFit = 1155, IdUndo = 1156, IdPreview = 1112,
  IdPaperWidth = 159, IdPaperHeight = 141, IdDrawingWidth = 125, IdDrawingHeight = 142, IdDrawingLabel = 239,
  IdDriverNote = 240, IdHelp = 5,
};
enum { RepaintTimer = 1, ChooserWidth = 240 };

DialogPlacement Placement = {1, {0, 0, 0, 0}};
PlacementCode Code = "ZZ";

struct DialogState {
  HWND Dialog;
  HWND Chooser;
  // While this is set, OnFit does nothing and OnUndo may restore; FitEnd and OnUndo clear it.
  uint16_t Fitted;        // after Einpassen until the next change
  uint16_t Empty;         // the drawing has no live objects
  uint16_t Dragging;
  uint16_t EditsPending;  // the number fields are to be read back
  uint16_t FirstPaint;
  // Paints still owed. Refresh pays one at once and the 300 ms timer pays one per tick, so a count
  // of 2 repaints the preview on two ticks if nothing else uses it up.
  uint16_t RepaintCount;
  uint16_t Fits;          // the last paint found the drawing inside the printable area
  uint16_t HasPrinter;
  PrintSheet Sheet;
  // Kept because SheetTake resizes the control itself; every later paper shape is fitted into this
  // original rectangle, not into the last one.
  RECT Box;               // the preview's place in the template (dialog client pixels)
  // Where the last drag step ended. It is not updated while the pointer is outside the preview.
  POINT Last;             // screen
  RECT LastPrintable, LastDrawing;   // of the last paint, preview pixels
};
DialogState S = {};

void Enable(int id, bool on) { EnableWindow(GetDlgItem(S.Dialog, id), on ? TRUE : FALSE); }
void Check(int id, bool on) { CheckDlgButton(S.Dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }

// The result arrives in the shared DrawingExtents and is copied, so that a later measurement for
// another purpose cannot move the preview. Call it again whenever SelectedOnly changes.
void ExtentsMeasure() {
  ExtentsCompute(PrintWorkingCopy.SelectedOnly ? 1 : 0, 0, 1, &PrintWorkingCopy, 0);
  for (int k = 0; k < 4; ++k) PrintExtents[k] = DrawingExtents[k];
}

// The rectangle lies in a static buffer that the next call overwrites. Its size is zero until
// SheetTake has measured a sheet.
const float* PrintableRect() {
  static float rect[4];
  rect[0] = rect[1] = 0;
  rect[2] = S.Sheet.PrintableWidth;
  rect[3] = S.Sheet.PrintableHeight;
  return rect;
}

void OffsetsSet() { PrintOffsetsSet(&PrintWorkingCopy, PrintableRect()); }

void Paint() { DlgSamplePaint(S.Dialog, IdPreview, 1); }
void Erase() { DlgSamplePaint(S.Dialog, IdPreview, 0); }
void PaintCountDown() {
  if (S.RepaintCount > 0) {
    Paint();
    --S.RepaintCount;
  }
}

// A change that ends the fit: the undo copy follows the working copy.
void FitEnd() {
  // The undo copy is taken here, so callers that want it to hold the former values must call this
  // before they change the working copy.
  S.Fitted = 0;
  PrintUndoCopy = PrintWorkingCopy;
  Enable(IdUndo, false);
  Enable(IdFit, !S.Empty);
}

// True when something would come out on paper: the drawing has live objects and, if only the
// selection is wanted, at least one is selected.
bool Printing() { return !S.Empty && (PrintWorkingCopy.SelectedOnly == 0 || ObjectStatistics.Selected > 0); }

void DrawingSizeShow() {
  const PrintParameterSet& w = PrintWorkingCopy;
  const bool show = Printing();
  ShowWindow(GetDlgItem(S.Dialog, IdDrawingLabel), show ? SW_SHOW : SW_HIDE);
  ShowWindow(GetDlgItem(S.Dialog, IdDrawingWidth), show ? SW_SHOW : SW_HIDE);
  ShowWindow(GetDlgItem(S.Dialog, IdDrawingHeight), show ? SW_SHOW : SW_HIDE);
  if (!show) return;
  // Extents are unscaled, so the printed size is their difference times the factor: from 20 to 120
  // at factor 0.5 gives 50.
  DlgItemSetLength(S.Dialog, (PrintExtents[2] - PrintExtents[0]) * w.Faktor, IdDrawingWidth, 2);
  DlgItemSetLength(S.Dialog, (PrintExtents[3] - PrintExtents[1]) * w.Faktor, IdDrawingHeight, 2);
}

// The common refresh from its step (1 the drawing's size, 2 the factor, 3 the offsets).
void Refresh(int from) {
  PrintParameterSet& w = PrintWorkingCopy;
  HWND d = S.Dialog;
  if (from <= 1) DrawingSizeShow();
  if (from <= 2) {
    char text[32];
    snprintf(text, sizeof text, "%.2f", w.Faktor);
    SetDlgItemTextA(d, IdFaktor, text);
  }
  // Runs at every step, because the sheet, the extents, the factor and the position codes can all
  // change the offsets shown below.
  OffsetsSet();
  if (S.Empty && (w.XPosition == 2 || w.XPosition == 3)) SetDlgItemTextA(d, IdXShift, "");
  else DlgItemSetLength(d, w.XShift, IdXShift, 2);
  if (S.Empty && (w.YPosition == 2 || w.YPosition == 3)) SetDlgItemTextA(d, IdYShift, "");
  else DlgItemSetLength(d, w.YShift, IdYShift, 2);
  // Position code 0 matches none of the three buttons, so a freely placed drawing leaves them all
  // unchecked.
  for (int id = IdLeft; id <= IdRight; ++id) Check(id, w.XPosition == id - 1104);
  for (int id = IdTop; id <= IdBottom; ++id) Check(id, w.YPosition == id - 1108);
  Check(IdSelected, w.SelectedOnly != 0);
  Check(IdMono, w.Colored == 0);
  Check(IdColored, w.Colored != 0);
  Check(IdShadow, w.Shadow != 0);
  Check(IdHighlight, w.Highlight != 0);
  Enable(IdShadowShift, w.Shadow || w.Highlight);
  PaintCountDown();
  // Set last, after the texts were written, so the next mouse move or focus change reads the shown
  // numbers back.
  S.EditsPending = 1;
}

// Reads the four number fields back into the working copy. Only a command reports a refused
// field; the first refused field ends the reading. false when one was refused.
bool ReadBack(bool command) {
  if (!S.EditsPending) return true;
  // Cleared before the fields are read, so a nested call during the reading returns at once
  // instead of reading them a second time.
  S.EditsPending = 0;
  if (command) PrintUndoCopy = PrintWorkingCopy;
  // The old rectangle must go before the fields alter the shifts and the factor it is computed
  // from.
  Erase();
  PrintParameterSet& w = PrintWorkingCopy;
  const uint16_t report = command ? 1 : 0;
  float value = 0;
  bool ok = false;
  // The order is X shift, Y shift, factor, shadow shift. Values accepted before a refused field
  // stay in the working copy; the later ones keep their former values.
  if (DlgItemGetFloat(S.Dialog, IdXShift, -PrintShiftLimit, PrintShiftLimit, &value, report, 1) != FieldError) {
    w.XShift = value;
    if (DlgItemGetFloat(S.Dialog, IdYShift, -PrintShiftLimit, PrintShiftLimit, &value, report, 1) != FieldError) {
      w.YShift = value;
      if (DlgItemGetFloat(S.Dialog, IdFaktor, 0.01f, 100, &value, report, 0) != FieldError) {
        w.Faktor = value;
        if (DlgItemGetFloat(S.Dialog, IdShadowShift, -100, 100, &value, report, 1) != FieldError) {
          w.ShadowShift = value;
          ok = true;
        }
      }
    }
  }
  OffsetsSet();
  Paint();
  if (S.RepaintCount > 0) --S.RepaintCount;
  DrawingSizeShow();
  return ok;
}

// The sheet and the preview control shaped like the paper inside its place.
void SheetTake() {
  S.HasPrinter = (uint16_t)PrintSheetMeasure(PrintWorkingCopy.Portrait, &S.Sheet);
  HWND d = S.Dialog;
  DlgItemSetLength(d, S.Sheet.PaperWidth, IdPaperWidth, 4);
  DlgItemSetLength(d, S.Sheet.PaperHeight, IdPaperHeight, 4);
  DlgItemSetLength(d, PrintWorkingCopy.ShadowShift, IdShadowShift, 4);
  const int W = S.Box.right - S.Box.left, H = S.Box.bottom - S.Box.top;
  RECT r = S.Box;
  if (W > 0 && H > 0 && S.Sheet.PaperWidth > 0 && S.Sheet.PaperHeight > 0) {
    // Paper units per pixel in each direction; the larger one limits the size. In a box of 200 x
    // 200, paper of 210 x 297 gives 1.05 and 1.485, so the full height is used, the width becomes
    // 210 / 1.485 = 141 pixels, and the left edge moves in by 29.
    const float sx = S.Sheet.PaperWidth / W, sy = S.Sheet.PaperHeight / H;
    if (sy < sx) {
      const int h = (int)(S.Sheet.PaperHeight / sx);
      r.top = S.Box.top + (H - h) / 2;
      r.bottom = r.top + h;
    } else {
      const int w = (int)(S.Sheet.PaperWidth / sy);
      r.left = S.Box.left + (W - w) / 2;
      r.right = r.left + w;
    }
  }
  HWND preview = GetDlgItem(d, IdPreview);
  MoveWindow(preview, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  RECT client;
  GetClientRect(preview, &client);
  HDC dc = GetDC(preview);
  FillRect(dc, &client, (HBRUSH)GetStockObject(WHITE_BRUSH));
  ReleaseDC(preview, dc);
}

// The printer part of the opening, also after Drucker... (from 5) and an orientation (from 6).
void PrinterPart(int from, bool opening) {
  HWND d = S.Dialog;
  if (from <= 5) {
    if (!opening) {
      // The new preview may be narrower or lower than the old one, so the whole original place is
      // cleared first. OnOrientation enters at step 6 and does this clearing itself.
      HDC dc = GetDC(d);
      FillRect(dc, &S.Box, GetSysColorBrush(COLOR_ACTIVEBORDER));
      ReleaseDC(d, dc);
    }
    ShowWindow(GetDlgItem(d, IdDriverNote), SW_HIDE);
    ShowWindow(GetDlgItem(d, IdPortrait), SW_SHOW);
    ShowWindow(GetDlgItem(d, IdLandscape), SW_SHOW);
    if (!PrinterKnown()) MsgBoxId(GetFocus(), TitleStringId, MsgNoPrinterChosen);
  }
  Enable(IdPrint, !S.Empty && PrinterKnown());
  Check(IdPortrait, PrintWorkingCopy.Portrait == 1);
  Check(IdLandscape, PrintWorkingCopy.Portrait != 1);
  for (int id = IdNoBackground; id <= IdDrawingBackground; ++id)
    Check(id, PrintWorkingCopy.Backgroundtyp == id - IdNoBackground);
  // Must precede the paint and Refresh below, which both depend on the measured sheet.
  SheetTake();
  S.Dragging = 0;
  for (int id : {IdFaktor, IdXShift, IdYShift, IdShadowShift}) SendDlgItemMessageA(d, id, EM_LIMITTEXT, 6, 0);
  Paint();
  Refresh(1);
}

void ChooserCreate() {
  RECT main = {0, 0, 640, 480};
  HWND owner = AppState.MainWindow ? AppState.MainWindow : ShellWindows.Main;
  if (owner) GetWindowRect(owner, &main);
  int x = main.right - ChooserWidth;
  if (x < 0) x = 0;
  S.Chooser = CreateWindowExA(0, "QorvantaFarbWClass", "", WS_POPUP | WS_DLGFRAME, x, main.top, ChooserWidth,
                              main.bottom - main.top, owner, nullptr, ResourceInstance(), nullptr);
  if (!S.Chooser) return;
  SetWindowLongPtrA(S.Chooser, ChooserOpenerWord, (LONG_PTR)S.Dialog);
  SetWindowLongA(S.Chooser, ChooserKindWord, ChooserBackground);
}

void Close(HWND dialog, int result) {
  KillTimer(dialog, RepaintTimer);
  if (S.Chooser) {
    ShowWindow(S.Chooser, SW_HIDE);
    DestroyWindow(S.Chooser);
  }
  S.Chooser = nullptr;
  // Cleared along with the chooser, so the pointer into the working copy does not outlive the
  // dialog.
  PrintBackgroundColorsWork = nullptr;
  EndDialog(dialog, result);
  CursorSwitch(nullptr);
}

void OnInit(HWND dialog) {
  S = DialogState{};
  S.Dialog = dialog;
  DlgPlace(dialog, &Placement, Code);
  HelpContextSet(PrintOptionsCaptionStringId);
  WindowTextFromId(dialog, PrintOptionsCaptionStringId);
  BackgroundFillMode = 1;
  Enable(IdUndo, false);
  PrintWorkingCopy = PrintParameters;
  // A pointer into the working copy, not a copy: colours written through it are edits like any
  // other and are lost on Cancel.
  PrintBackgroundColorsWork = PrintWorkingCopy.BackgroundColors;
  ChooserCreate();
  // Has to run before the Live and Selected counts are read below.
  BufferStatistics();
  S.Empty = ObjectStatistics.Live == 0;
  Enable(IdFit, !S.Empty);
  // Each opening starts with the whole drawing. Clearing the stored set too keeps a former
  // selection setting from counting as a change in OnClose, and Cancel does not bring it back.
  PrintParameters.SelectedOnly = 0;
  PrintWorkingCopy.SelectedOnly = 0;
  Enable(IdSelected, ObjectStatistics.Selected > 0);
  PrintUndoCopy = PrintWorkingCopy;
  ExtentsMeasure();
  S.RepaintCount = 1;
  S.FirstPaint = 1;
  HWND preview = GetDlgItem(dialog, IdPreview);
  // Taken before PrinterPart, whose SheetTake moves the control away from its template place.
  GetWindowRect(preview, &S.Box);
  MapWindowPoints(nullptr, dialog, (POINT*)&S.Box, 2);
  SetTimer(dialog, RepaintTimer, 300, nullptr);
  // Posted, so it is handled after the initialisation; its handler sets the repaint count to 2,
  // and the timer then paints the preview once the dialog is up.
  PostMessageA(dialog, WM_ACTIVATE, WA_ACTIVE, 0);
  PrinterPart(5, true);
}

void OnFit() {
  // A second fit would overwrite the undo copy with the fitted values and leave nothing to go back
  // to.
  if (S.Fitted) return;
  // The paint refreshes LastPrintable and LastDrawing, which must match the current factor for the
  // ratio below to be right.
  Paint();
  PrintParameterSet& w = PrintWorkingCopy;
  PrintUndoCopy = w;
  w.Faktor = PrintFitFactor(w.Faktor, S.LastPrintable, S.LastDrawing);
  w.XPosition = w.YPosition = 2;
  S.Fitted = 1;
  Enable(IdUndo, true);
  Enable(IdFit, false);
  OffsetsSet();
  S.RepaintCount = 1;
  Refresh(2);
}

// Restores just the factor, the positions and the shifts, so colours, background or shadow changed
// after the fit are kept.
void OnUndo() {
  if (!S.Fitted) return;
  PrintParameterSet& w = PrintWorkingCopy;
  w.Faktor = PrintUndoCopy.Faktor;
  w.XPosition = PrintUndoCopy.XPosition;
  w.YPosition = PrintUndoCopy.YPosition;
  w.XShift = PrintUndoCopy.XShift;
  w.YShift = PrintUndoCopy.YShift;
  OffsetsSet();
  S.RepaintCount = 1;
  S.Fitted = 0;
  Enable(IdUndo, false);
  Enable(IdFit, !S.Empty);
  Refresh(2);
}

void OnOrientation(int id) {
  PrintParameterSet& w = PrintWorkingCopy;
  w.Portrait = id == IdPortrait ? 1 : 0;
  if (PrinterSetupRecord.hDevMode) {
    // The orientation is also written into the printer's own settings block, so both agree.
    // Without a block, or when it cannot be locked, only the working copy carries it.
    if (DEVMODEA* mode = static_cast<DEVMODEA*>(GlobalLock(PrinterSetupRecord.hDevMode))) {
      mode->dmOrientation = w.Portrait ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
      GlobalUnlock(PrinterSetupRecord.hDevMode);
    }
  }
  HDC dc = GetDC(S.Dialog);
  FillRect(dc, &S.Box, GetSysColorBrush(COLOR_ACTIVEBORDER));
  ReleaseDC(S.Dialog, dc);
  S.RepaintCount = 1;
  OffsetsSet();
  // A fit made for the old orientation no longer holds. The offsets are computed again in
  // PrinterPart once the turned sheet has been measured.
  FitEnd();
  PrinterPart(6, false);
}

void OnPrinter(HWND dialog) {
  if (!PrinterSetup(dialog, &PrintWorkingCopy.Portrait)) {
    // Even after a cancelled printer choice the preview may have been covered, so two more
    // repaints are requested.
    PostMessageA(dialog, WM_ACTIVATE, WA_ACTIVE, 0);
    return;
  }
  HelpContextSet(PrintOptionsCaptionStringId);
  Erase();
  S.RepaintCount = 1;
  PaintCountDown();
  PostMessageA(dialog, WM_ACTIVATE, WA_ACTIVE, 0);
  PrinterPart(5, false);
}

// Schließen and Drucken: the working copy becomes the print parameters.
void OnClose(HWND dialog, bool print) {
  // A refused number keeps the dialog open. When fields were pending, this also repaints, so
  // S.Fits below is judged by the final values.
  if (!ReadBack(true)) return;
  if (print && !S.Fits && AskId(dialog, TitleStringId, MsgOutsidePrintable, MB_YESNO) != IDYES) return;
  PrintParameterSet a = PrintWorkingCopy, b = PrintParameters;
  // The shifts are left out of the comparison: moving the drawing on the sheet alone does not set
  // PrintParamsChanged. The comparison must come before PrintParameters is overwritten.
  a.XShift = b.XShift = 0;
  a.YShift = b.YShift = 0;
  if (memcmp(&a, &b, sizeof a) != 0) PrintParamsChanged = 1;
  FDirtySet(2);
  PrintParameters = PrintWorkingCopy;
  Close(dialog, print ? 1 : 0);
}

void OnCommand(HWND dialog, int id, int notify) {
  PrintParameterSet& w = PrintWorkingCopy;
  if (notify == EN_UPDATE) {
    const int focus = GetDlgCtrlID(GetFocus());
    // Text set by Refresh raises EN_UPDATE as well. Only when the focus is in a number field does
    // it count as typing; otherwise the factor written by OnFit would end its own fit. The shadow
    // shift has no part in the fit and is not tested.
    if ((id == IdFaktor || id == IdXShift || id == IdYShift) &&
        (focus == IdFaktor || focus == IdXShift || focus == IdYShift))
      FitEnd();
    if (id == IdFaktor || id == IdXShift || id == IdYShift || id == IdShadowShift) {
      S.EditsPending = 1;
      Enable(IDOK, true);
    }
    return;
  }
  if (notify == EN_SETFOCUS && (id == IdXShift || id == IdYShift)) {
    // Entering a shift field means free placement on that axis: with the middle button active,
    // XPosition goes from 2 to 0 and all three buttons are cleared. Nothing is pending until a
    // character is typed.
    const int first = id == IdXShift ? IdLeft : IdTop;
    (id == IdXShift ? w.XPosition : w.YPosition) = 0;
    for (int k = first; k < first + 3; ++k) Check(k, false);
    S.EditsPending = 0;
    return;
  }
  if (notify == EN_KILLFOCUS) {
    ReadBack(true);
    return;
  }
  if (notify != BN_CLICKED) return;
  if ((id >= IdLeft && id <= IdRight) || (id >= IdTop && id <= IdBottom)) {
    Check(id, true);
    // Erased first, while the position code still describes the painted drawing.
    Erase();
    FitEnd();
    if (id <= IdRight) w.XPosition = (int16_t)(id - 1104);
    else w.YPosition = (int16_t)(id - 1108);
    S.RepaintCount = 1;
    Refresh(1);
    return;
  }
  switch (id) {
    case IdFit: OnFit(); break;
    case IdUndo: OnUndo(); break;
    case IdSelected:
      if (ObjectStatistics.Selected == 0) {
        MsgBoxId(dialog, TitleStringId, MsgNothingSelected);
        break;
      }
      FitEnd();
      w.SelectedOnly = w.SelectedOnly ? 0 : 2;
      // The extents are still the old ones here, so the erase covers the rectangle last painted;
      // measuring first would leave remains.
      Erase();
      ExtentsMeasure();
      S.RepaintCount = 1;
      Refresh(1);
      break;
    case IdNoBackground:
    case IdNoBackground + 1:
    case IdDrawingBackground:
      w.Backgroundtyp = (int16_t)(id - IdNoBackground);
      for (int k = IdNoBackground; k <= IdDrawingBackground; ++k) Check(k, k == id);
      Paint();
      // A background implies colour printing, so choosing one switches monochrome off.
      if (w.Backgroundtyp) w.Colored = 1;
      Refresh(1);
      break;
    case IdMono:
    case IdColored:
      w.Colored = (int16_t)(id - IdMono);
      Check(IdMono, w.Colored == 0);
      Check(IdColored, w.Colored != 0);
      // The preview input has no colour mode, so nothing needs painting and an owed repaint is
      // dropped.
      if (S.RepaintCount > 0) --S.RepaintCount;
      break;
    case IdShadow:
    case IdHighlight: {
      int16_t& v = id == IdShadow ? w.Shadow : w.Highlight;
      v = v ? 0 : 1;
      Check(id, v != 0);
      S.RepaintCount = 1;
      Refresh(1);
      break;
    }
    case IdColors:
      Paint();
      // Shown without activation, so the dialog keeps the focus.
      if (S.Chooser) ShowWindow(S.Chooser, SW_SHOWNA);
      break;
    case IdPortrait:
    case IdLandscape: OnOrientation(id); break;
    case IdPrinter: OnPrinter(dialog); break;
    case IdHelp: HelpOnContext(PrintOptionsCaptionStringId); break;
    case IDCANCEL: Close(dialog, 0); break;
    case IDOK: OnClose(dialog, false); break;
    case IdPrint: OnClose(dialog, true); break;
    default: break;
  }
}

bool InPreview(POINT screen) {
  RECT r;
  GetWindowRect(GetDlgItem(S.Dialog, IdPreview), &r);
  return PtInRect(&r, screen) != 0;
}

// The casts to short keep the sign of positions left of or above the client area.
POINT ScreenPoint(HWND dialog, LPARAM lparam) {
  POINT p = {(short)LOWORD(lparam), (short)HIWORD(lparam)};
  ClientToScreen(dialog, &p);
  return p;
}

void OnMouseMove(HWND dialog, WPARAM keys, LPARAM lparam) {
  SetCursor(StandardCursor ? StandardCursor : LoadCursorA(nullptr, IDC_ARROW));
  const POINT p = ScreenPoint(dialog, lparam);
  // A drag step needs the left button alone and the pointer inside the preview. On leaving, the
  // drawing stops; on return it catches up in one step, because S.Last was kept.
  if (!(S.Dragging && (keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == MK_LBUTTON && InPreview(p))) {
    if (!S.Dragging) ReadBack(false);
    return;
  }
  PrintParameterSet& w = PrintWorkingCopy;
  Erase();
  PrintUndoCopy = w;
  const int dx = p.x - S.Last.x, dy = p.y - S.Last.y;
  // Each axis is released separately, so a purely horizontal drag keeps a vertical alignment.
  if (dx) w.XPosition = 0;
  if (dy) w.YPosition = 0;
  RECT r;
  GetWindowRect(GetDlgItem(dialog, IdPreview), &r);
  const float W = (float)(r.right - r.left), H = (float)(r.bottom - r.top);
  // Pixels become sheet units: at a preview width of 141 and a printable width of 200, 10 pixels
  // give 10 / (141.5 / 200), about 14.1. The test avoids dividing by zero when no sheet could be
  // measured.
  if (S.Sheet.PrintableWidth > 0) w.XShift += dx / ((W + 0.5f) / S.Sheet.PrintableWidth);
  if (S.Sheet.PrintableHeight > 0) w.YShift += dy / ((H + 0.5f) / S.Sheet.PrintableHeight);
  S.RepaintCount = 1;
  S.Last = p;
  Refresh(3);
}

void OnSetCursor(HWND dialog, HWND under) {
  // The first cursor message after opening pays for an early paint instead of waiting for the
  // timer.
  if (S.FirstPaint) {
    S.FirstPaint = 0;
    if (S.RepaintCount > 0) Paint();
  }
  static const int hinted[] = {146, 148, 171, 172, 174, 175, 1105, 1106, 1107, 1109, 1110, 1111, 1116,
                               1132, 1133, 1147, 1148, 1149, 1150, 1151, 1152, 1153, 1154, 1155, 1156};
  const int id = under && under != dialog ? GetDlgCtrlID(under) : 0;
  for (int h : hinted) {
    if (h == id) {
      InfoHint(dialog, id);
      return;
    }
  }
  HelpContextSet(PrintOptionsCaptionStringId);
  InfoHint(dialog, InfoClear);
}

}  // namespace

float PrintFitFactor(float faktor, const RECT& printable, const RECT& drawing) {
  const float dw = (float)(drawing.right - drawing.left), dh = (float)(drawing.bottom - drawing.top);
  if (!(dw > 0) || !(dh > 0)) return faktor;
  // The drawing's rectangle already contains faktor, so the ratio corrects it rather than
  // replacing it. Printable 200 x 280 and drawing 100 x 70 at factor 0.5 give ratios 2 and 4,
  // hence 2 x 0.5 x 0.98 = 0.98.
  const float rx = (printable.right - printable.left) / dw, ry = (printable.bottom - printable.top) / dh;
  const float f = (rx < ry ? rx : ry) * faktor * 0.98f;
  if (!std::isfinite(f) || !(f > 0)) return faktor;
  return f < 0.01f ? 0.01f : f > 100.0f ? 100.0f : f;
}

void PrintOptionsPreviewPaint(HWND dialog, int mode) {
  if (!dialog || dialog != S.Dialog) return;
  HWND preview = GetDlgItem(dialog, IdPreview);
  if (!preview) return;
  const PrintParameterSet& w = PrintWorkingCopy;
  PagePreviewInput in = {};
  in.PageWidth = S.Sheet.PrintableWidth;
  in.PageHeight = S.Sheet.PrintableHeight;
  for (int k = 0; k < 4; ++k) in.Outside[k] = S.Sheet.Margins[k];
  in.XShift = w.XShift;
  in.YShift = w.YShift;
  in.Faktor = w.Faktor;
  in.SelectedOnly = w.SelectedOnly;
  in.Backgroundtyp = w.Backgroundtyp;
  in.BackgroundColors[0] = w.BackgroundColors[0];
  in.BackgroundColors[1] = w.BackgroundColors[1];
  in.NoObjects = S.Empty;
  in.AnySelected = ObjectStatistics.Selected > 0;
  in.Dragging = S.Dragging;
  for (int k = 0; k < 4; ++k) in.Extents[k] = PrintExtents[k];
  RECT client;
  GetClientRect(preview, &client);
  // Stored for OnFit, as S.Fits below is for OnClose; both therefore describe the latest paint or
  // erase.
  PagePreviewRects(client, in, &S.LastPrintable, &S.LastDrawing);
  HDC dc = GetDC(preview);
  PagePreviewPaint(dc, client, in, mode, &S.Fits);
  ReleaseDC(preview, dc);
}

INT_PTR CALLBACK PrintOptionsDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: OnInit(dialog); return TRUE;
    case WM_COMMAND: OnCommand(dialog, LOWORD(wparam), HIWORD(wparam)); return TRUE;
    case WM_LBUTTONDOWN: {
      const POINT p = ScreenPoint(dialog, lparam);
      if (!InPreview(p)) return TRUE;
      S.Last = p;
      if (!S.Empty) {
        S.Dragging = 1;
        PrintUndoCopy = PrintWorkingCopy;
      }
      return TRUE;
    }
    case WM_MOUSEMOVE: OnMouseMove(dialog, wparam, lparam); return TRUE;
    case WM_LBUTTONUP: S.Dragging = 0; return TRUE;
    case WM_TIMER: PaintCountDown(); return TRUE;
    case WM_ACTIVATE: S.RepaintCount = 2; return FALSE;
    case WM_SETCURSOR: OnSetCursor(dialog, (HWND)wparam); return FALSE;
    case WM_DESTROY:
      // After Close the chooser is already gone and only the handle is cleared; the rest matters
      // when the window is destroyed in another way. A null S.Dialog makes later preview paints
      // return at once.
      if (S.Dialog == dialog) {
        KillTimer(dialog, RepaintTimer);
        if (S.Chooser) DestroyWindow(S.Chooser);
        S.Chooser = nullptr;
        PrintBackgroundColorsWork = nullptr;
        S.Dialog = nullptr;
      }
      return FALSE;
    default: return FALSE;
  }
}
