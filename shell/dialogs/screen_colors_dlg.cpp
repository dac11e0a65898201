// SCREENCOLORS: the screen colours of the canvas, the palettes and the info line, edited with
// three scroll bars per entry and shown in previews as they will look; also the door to the
// screen calibration.
#include "shell/dialogs/settings_dialogs.h"
#include "shell/dialog_helpers.h"
#include "shell/info_line.h"
#include "shell/info_panes.h"
#include "shell/gdi_resources.h"
#include "core/gdi_objects.h"
#include "core/app_state.h"
#include "canvas/end_modes.h"
#include "core/messages.h"
#include "core/seams.h"
#include "core/string_ids.h"
#include "model/parameter_sets.h"
#include "render/screen_colors.h"
#include "render/view.h"
#include <cstdio>
#include <cstring>

// Edits go straight into the live ColorParameters, and a copy taken at opening serves Cancel and
// the comparison on OK. A group button fills the list, the list entry loads the three scroll bars,
// and a scroll writes the colour back, realizes it and repaints the preview and the sample. The
// state S collects one bit per edited group; ScreenColorsDialogRun uses these bits after the
// dialog ends to decide which windows to repaint. The counter here goes up with each preview
// repaint made by PreviewPaint.
uint32_t ScreenColorsPreviewRepaints = 0;

namespace {

enum {
  IdList = 5501, IdGroupMenu = 5502, IdGroupDrawing = 5503, IdGroupInfo = 5504, IdCalibrate = 5505,
  IdRed = 5506, IdGreen = 5507, IdBlue = 5508, IdOwnDialog = 5509, IdOwnControl = 5510,
  IdRedText = 178, IdGreenText = 179, IdBlueText = 180, IdRedValue = 213, IdGreenValue = 214, IdBlueValue = 215,
  IdMenuPreview = 231, IdDrawingPreview = 232, IdInfoPreview = 233, IdSample = 128, IdHelp = 5
};

// Texts and Fields run in parallel: row i of the list edits Fields[i], and Count says how many of
// the seven places are used. Bit is what the group adds to the dialog's result.
struct ColorGroup {
  int Button;
  int Preview;
  uint32_t Bit;
  int Count;
  int Texts[7];
  RgbColor ColorParameterSet::*Fields[7];
};
typedef ColorParameterSet C;
const ColorGroup Groups[3] = {
    {IdGroupDrawing, IdDrawingPreview, 2, 7,
     {ColorRowDrawingBackgroundStringId, ColorRowGraphicStringId, ColorRowMovingStringId, ColorRowGridStringId,
      ColorRowRulerStringId, ColorRowSelectedStringId, TemplateWordStringId},
     {&C::DrawBackground, &C::DrawGraphik, &C::DrawRubberInv, &C::DrawRaster, &C::DrawLineal, &C::DrawActivate,
      &C::DlgBackground}},
    {IdGroupMenu, IdMenuPreview, 1, 1, {ColorRowMenuBackgroundStringId}, {&C::MenuBackground}},
    {IdGroupInfo, IdInfoPreview, 4, 2, {ColorRowInfoBackgroundStringId, ColorRowInfoTextStringId},
     {&C::InfoBackground, &C::InfoText}},
};

DialogPlacement Placement = {1, {0, 0, 0, 0}};
PlacementCode Code = "ZZ";

// Rgb holds the scroll positions as set by the user, Previous the colour last stored or loaded for
// the entry. SampleDC and the brushes are held from OnInit until Release.
struct EditState {
  const ColorGroup* Group = &Groups[0];
  int Entry = 0;
  int Rgb[3] = {0, 0, 0};
  COLORREF Previous = 0;
  ColorParameterSet Saved = {};
  uint32_t Result = 0;
  HDC SampleDC = nullptr;
  HBRUSH Brushes[3] = {nullptr, nullptr, nullptr};
} S;

// A reference into the live parameters, so assigning to it changes the program's colours at once.
RgbColor& EntryField() { return ColorParameters.*(S.Group->Fields[S.Entry]); }
bool MenuEntry() { return S.Group->Button == IdGroupMenu; }
// Tied to the row order in Groups: index 2 of the drawing group is DrawRubberInv.
bool MovingEntry() { return S.Group->Button == IdGroupDrawing && S.Entry == 2; }

COLORREF NearestIn(HWND control, COLORREF color) {
  HDC dc = GetDC(control);
  // Without a device context, or when the query fails, the colour is used unrounded.
  const COLORREF nearest = dc ? ScreenProbe.NearestColor(dc, color) : color;
  if (dc) ReleaseDC(control, dc);
  return nearest == CLR_INVALID ? color : nearest;
}

void SamplePaint(HWND dialog, COLORREF color) {
  HWND sample = GetDlgItem(dialog, IdSample);
  const COLORREF shown = MenuEntry() ? color : NearestIn(sample, color);
  if (S.SampleDC) ScreenColorsDraw(sample, S.SampleDC, IdSample, 0, shown, MovingEntry());
}

void PreviewPaint(HWND dialog, int entry) {
  HWND preview = GetDlgItem(dialog, S.Group->Preview);
  HDC dc = GetDC(preview);
  if (!dc) return;
  ScreenColorsDraw(preview, dc, S.Group->Preview, entry, EntryField(), 0);
  ReleaseDC(preview, dc);
  ++ScreenColorsPreviewRepaints;
}

void ValueShow(HWND dialog, int k) {
  SetScrollPos(GetDlgItem(dialog, IdRed + k), SB_CTL, S.Rgb[k], TRUE);
  SetDlgItemInt(dialog, IdRedValue + k, (UINT)S.Rgb[k], FALSE);
}

void SelectionChange(HWND dialog) {
  const LRESULT sel = SendDlgItemMessageA(dialog, IdList, LB_GETCURSEL, 0, 0);
  // LB_GETCURSEL returns -1 when nothing is selected; the first row is taken then.
  S.Entry = sel >= 0 && sel < S.Group->Count ? (int)sel : 0;
  const COLORREF color = EntryField();
  SamplePaint(dialog, color);
  S.Previous = color;
  S.Rgb[0] = GetRValue(color);
  S.Rgb[1] = GetGValue(color);
  S.Rgb[2] = GetBValue(color);
  for (int k = 0; k < 3; ++k) ValueShow(dialog, k);
}

void GroupSelect(HWND dialog, int button) {
  for (const ColorGroup& g : Groups)
    if (g.Button == button) S.Group = &g;
  SendDlgItemMessageA(dialog, IdList, LB_RESETCONTENT, 0, 0);
  char text[StringLimit + 1];
  for (int i = 0; i < S.Group->Count; ++i) {
    // A missing text still adds a row, so that the row numbers keep matching Fields.
    if (!StringLoad(S.Group->Texts[i], text)) text[0] = 0;
    SendDlgItemMessageA(dialog, IdList, LB_ADDSTRING, 0, (LPARAM)text);
  }
  S.Entry = 0;
  SendDlgItemMessageA(dialog, IdList, LB_SETCURSEL, 0, 0);
  for (const ColorGroup& g : Groups) CheckDlgButton(dialog, g.Button, g.Button == button);
  CheckDlgButton(dialog, IdOwnDialog, ColorParameters.Own_Dialog_BkGr != 0);
  CheckDlgButton(dialog, IdOwnControl, ColorParameters.Own_Control_BkGr != 0);
  // LB_SETCURSEL sends no LBN_SELCHANGE, so the first entry has to be loaded by hand.
  SelectionChange(dialog);
}

void OnInit(HWND dialog) {
  DlgPlace(dialog, &Placement, Code);
  char caption[StringLimit + 1];
  if (StringLoad(ScreenColorsCaptionStringId, caption)) SetWindowTextA(dialog, caption);
  HelpContextSet(ScreenColorsCaptionStringId);
  S = EditState{};
  // Must be taken before the first edit, since Cancel restores exactly this copy.
  S.Saved = ColorParameters;
  S.SampleDC = GetDC(GetDlgItem(dialog, IdSample));
  S.Brushes[0] = CreateSolidBrush(RGB(255, 0, 0));
  S.Brushes[1] = CreateSolidBrush(RGB(0, 255, 0));
  S.Brushes[2] = CreateSolidBrush(RGB(0, 0, 255));
  for (int k = 0; k < 3; ++k) {
    SetScrollRange(GetDlgItem(dialog, IdRed + k), SB_CTL, 0, 255, FALSE);
    ValueShow(dialog, k);
  }
  GroupSelect(dialog, IdGroupDrawing);
}

// Runs on OK or Cancel and again at WM_DESTROY; the handles are set to null, so the second run
// does nothing.
void Release(HWND dialog) {
  for (HBRUSH& b : S.Brushes) {
    if (b) DeleteObject(b);
    b = nullptr;
  }
  if (S.SampleDC) ReleaseDC(GetDlgItem(dialog, IdSample), S.SampleDC);
  S.SampleDC = nullptr;
}

// The colour fields and switches the dialog compares with its saved copy.
bool ColoursDiffer(const ColorParameterSet& a, const ColorParameterSet& b) {
  // DrawRubber is compared too, although no list row edits it directly.
  const RgbColor C::*fields[] = {&C::DrawBackground, &C::DrawGraphik, &C::DrawRubberInv, &C::DrawRubber,
                                 &C::DrawActivate,   &C::DrawRaster,  &C::DrawLineal,    &C::DlgBackground,
                                 &C::MenuBackground, &C::InfoBackground, &C::InfoText};
  for (auto f : fields)
    if (a.*f != b.*f) return true;
  return a.Own_Dialog_BkGr != b.Own_Dialog_BkGr || a.Own_Control_BkGr != b.Own_Control_BkGr;
}

void OnScroll(HWND dialog, HWND bar, int code, int thumb) {
  const int k = GetDlgCtrlID(bar) - IdRed;
  if (k < 0 || k > 2 || code == SB_ENDSCROLL) return;
  // The unrounded position is kept in S.Rgb while the nearest displayable colour is stored.
  // Otherwise, on a display with few colours, a step of 1 could round back to the old value and
  // the bar would never get away from it.
  S.Rgb[k] = ScrollValueNew(S.Rgb[k], code, thumb);
  ValueShow(dialog, k);
  HWND preview = GetDlgItem(dialog, S.Group->Preview);
  const COLORREF color = NearestIn(preview, RGB(S.Rgb[0], S.Rgb[1], S.Rgb[2]));
  // Stored before realizing and painting, because PreviewPaint takes its colour from the entry.
  EntryField() = color;
  S.Result |= S.Group->Bit;
  ScreenColorsRealize(ShellGdiObjects.CanvasDC);
  // Skipped when the former colour looks the same on this display, which saves repaints during a
  // drag; the menu entry is repainted at each step.
  if (MenuEntry() || NearestIn(preview, S.Previous) != color) PreviewPaint(dialog, S.Entry);
  SamplePaint(dialog, color);
  S.Previous = color;
}

void OnCommand(HWND dialog, int id, int notify) {
  switch (id) {
    case IdGroupMenu:
    case IdGroupDrawing:
    case IdGroupInfo:
      GroupSelect(dialog, id);
      break;
    case IdList:
      if (notify == LBN_SELCHANGE) SelectionChange(dialog);
      break;
    case IdOwnDialog:
    case IdOwnControl: {
      int16_t& sw = id == IdOwnDialog ? ColorParameters.Own_Dialog_BkGr : ColorParameters.Own_Control_BkGr;
      sw = sw ? 0 : 1;
      CheckDlgButton(dialog, id, sw != 0);
      InvalidateRect(dialog, nullptr, TRUE);
      break;
    }
    case IdCalibrate:
      // An accepted calibration sets all three bits, so the palettes, the canvas and the info line
      // are all refreshed.
      if (CalibrationDialogRun(dialog)) S.Result = 7;
      ReleaseCapture();
      break;
    case IdHelp: HelpOnContext(ScreenColorsCaptionStringId); break;
    case IDOK:
      Release(dialog);
      // Compared by value: a colour moved and set back does not mark the parameters as changed,
      // though its group bit still causes a repaint.
      if (ColoursDiffer(ColorParameters, S.Saved)) SystemParamsChanged = 1;
      EndDialog(dialog, (INT_PTR)S.Result);
      break;
    case IDCANCEL: {
      // The calibration too goes back; the canvas View then follows it again.
      const bool calibrated = ColorParameters.X_Calibration != S.Saved.X_Calibration ||
                              ColorParameters.Y_Calibration != S.Saved.Y_Calibration;
      ColorParameters = S.Saved;
      if (calibrated) ViewSetup(nullptr, &CanvasView, 8);
      Release(dialog);
      EndDialog(dialog, 0);
      break;
    }
    default: break;
  }
}

// A brush returned here fills the background of a bar, its label and its value in the bar's own
// colour. The previews and the sample are drawn as a side effect of their colour request, so they
// reappear when the controls repaint; FALSE leaves the default brush in use.
INT_PTR OnCtlColor(HWND control, HDC dc) {
  const int id = GetDlgCtrlID(control);
  for (int k = 0; k < 3; ++k) {
    if (id != IdRed + k && id != IdRedText + k && id != IdRedValue + k) continue;
    // Black reads well on red and green; on the dark blue only white does.
    SetTextColor(dc, k == 2 ? RGB(255, 255, 255) : RGB(0, 0, 0));
    SetBkColor(dc, k == 0 ? RGB(255, 0, 0) : k == 1 ? RGB(0, 255, 0) : RGB(0, 0, 255));
    return (INT_PTR)S.Brushes[k];
  }
  if (id == IdSample && S.SampleDC) {
    ScreenColorsDraw(control, S.SampleDC, IdSample, 0, NearestIn(control, ColorParameters.DrawBackground), 0);
  } else if (id == IdMenuPreview || id == IdDrawingPreview || id == IdInfoPreview) {
    ScreenColorsDraw(control, dc, id, 0, 0, 0);
  }
  return FALSE;
}

}  // namespace

// The result stays within 0 to 255 for any code: a page right from 250 gives 266 and is cut to
// 255, a page left from 5 gives -11 and becomes 0. An unknown code returns the position, cut the
// same way.
int ScrollValueNew(int position, int code, int thumb) {
  int v = position;
  switch (code) {
    case SB_LINELEFT: v -= 1; break;
    case SB_LINERIGHT: v += 1; break;
    case SB_PAGELEFT: v -= 16; break;
    case SB_PAGERIGHT: v += 16; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: v = thumb; break;
    case SB_LEFT: v = 0; break;
    case SB_RIGHT: v = 255; break;
    default: break;
  }
  return v < 0 ? 0 : v > 255 ? 255 : v;
}

INT_PTR CALLBACK ScreenColorsDlgProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: OnInit(dialog); return TRUE;
    // The high word carries a position only for the two thumb codes; ScrollValueNew ignores it for
    // the others.
    case WM_HSCROLL: OnScroll(dialog, (HWND)lparam, LOWORD(wparam), (short)HIWORD(wparam)); return TRUE;
    case WM_COMMAND: OnCommand(dialog, LOWORD(wparam), HIWORD(wparam)); return TRUE;
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return OnCtlColor((HWND)lparam, (HDC)wparam);
    case WM_SETCURSOR:
      if ((HWND)wparam == dialog) {
        InfoHint(dialog, InfoClear);
        HelpContextSet(ScreenColorsCaptionStringId);
      } else {
        const int id = GetDlgCtrlID((HWND)wparam);
        // Relies on the numbers 5501 to 5510 being consecutive; other controls leave the current
        // hint alone.
        if (id >= IdList && id <= IdOwnControl) InfoHint(dialog, id);
      }
      return FALSE;
    case WM_DESTROY: Release(dialog); return FALSE;
    default: return FALSE;
  }
}

static void Repaint(HWND window) {
  if (window && IsWindowVisible(window)) InvalidateRect(window, nullptr, TRUE);
}

uint32_t ScreenColorsDialogRun(HWND owner) {
  EndPendingModes(PendingAll);
  const INT_PTR r = DialogRun("SCREENCOLORS", owner, ScreenColorsDlgProc, 0);
  ReleaseCapture();
  // The brushes and pens follow the colours as they now stand (restored ones after Cancel).
  ResourcesUpdate(ResourcesRecreate, ResourceBrushes | ResourcePens);
  // Cancel gives 0 and a dialog that could not open gives a negative value; both mean that no
  // window is repainted by the bits. A result of 6 redraws the canvas and the info line but leaves
  // the palettes and the shortcut bar.
  const uint32_t bits = r > 0 ? (uint32_t)r : 0;
  if (bits & 1) {
    Repaint(ShellWindows.GraphicsPalette);
    Repaint(ShellWindows.ChemistryPalette);
    Repaint(ShellWindows.ShortcutBar);
  }
  if ((bits & 2) && ShellWindows.Canvas) DrawingRedraw(1);
  if (bits & 4) Repaint(ShellWindows.InfoLine);
  return bits;
}
