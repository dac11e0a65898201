// The object parameter display.
#include "shell/dialogs/param_display.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include "core/app_state.h"
#include "core/messages.h"
#include "core/own_button_ids.h"
#include "core/tool_state.h"
#include "core/string_ids.h"
#include "model/object_buffer.h"
#include "model/object_record.h"
#include "model/statistics.h"
#include "model/parameter_sets.h"
#include "render/font_table.h"
#include "render/object_renderer.h"
#include "render/screen_colors.h"
#include "shell/info_panes.h"
#include "shell/main_frame.h"
#include "shell/own_buttons.h"
#include "shell/palettes.h"
#include "shell/window_procedures.h"

namespace {

// Turns an object record into lines of label and value and shows them in a window at the palette's
// place. ParamDisplayLines points the shared Out at a list and perhaps a device context, then
// chooses the writers by object type; each goes through Put, which draws, records and moves down.
// The same pass without a context lets WidthFor measure what Paint will draw. Window word 0
// carries the record's index, counted from 1, with 0 for none. Open shows an empty display and
// disables the palette, Show changes the record, and the button or Hide enables the palette again.
enum { Line = 13, Gap = 26 };

// Where the writers put their lines.
struct ParOutput {
  std::vector<ParLine>* Lines;
  HDC Dc;
  int Width;
  int Y;
};
// Valid only while ParamDisplayLines runs, which clears it on both ways out so that no pointer to
// a finished list or context stays behind.
ParOutput Out = {};

// Id 0 stands for no text; a string that fails to load also gives an empty one.
std::string Text(int id) {
  char buffer[StringLimit + 1];
  return id > 0 && StringLoad(id, buffer) ? buffer : "";
}

// Numbers from hostile records stay printable.
double Bounded(double v) {
  // Tested first because fmin and fmax pass over a NaN, which would otherwise show as 999999. The
  // limits also keep the cast to int in ParIntOut within range.
  if (!std::isfinite(v)) return 0;
  return std::fmax(-999999.0, std::fmin(999999.0, v));
}

void Draw(const ParLine& line) {
  HDC dc = Out.Dc;
  // Without a context the lines are only collected, as for measuring.
  if (!dc) return;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RealizedColors.InfoTextColor);
  TextOutA(dc, 1, Out.Y, line.Label.c_str(), (int)line.Label.size());
  if (line.Swatch >= 0) {
    HBRUSH brush = CreateSolidBrush(PaletteColor(line.Swatch));
    HGDIOBJ old = SelectObject(dc, brush);
    // The swatch starts at half the width whatever the label's length; WidthFor counts on this.
    Rectangle(dc, Out.Width / 2, Out.Y - 1, Out.Width - 4, Out.Y + 14);
    SelectObject(dc, old);
    DeleteObject(brush);
  } else if (!line.Value.empty()) {
    SIZE size = {};
    GetTextExtentPoint32A(dc, line.Value.c_str(), (int)line.Value.size(), &size);
    SetBkMode(dc, OPAQUE);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    // Right-aligned with 4 pixels to spare: at width 100 a value 30 wide starts at 66.
    TextOutA(dc, Out.Width - (size.cx + 4), Out.Y, line.Value.c_str(), (int)line.Value.size());
  }
}

// The one place where Y advances. The line is drawn at the old Y, so step is the distance to the
// line after it.
void Put(int label, const std::string& value, int swatch, int step) {
  ParLine line = {label, Text(label), value, swatch, step};
  Draw(line);
  if (Out.Lines) Out.Lines->push_back(line);
  Out.Y += step;
}

void ParTextOut(int label, int text, int step) { Put(label, Text(text) + (text ? " " : ""), -1, step); }
// The cast cuts off decimals; callers that want rounding do it beforehand.
void ParIntOut(int label, double value, bool percent, int step) {
  char text[32];
  snprintf(text, sizeof text, percent ? " %d%% " : " %d ", (int)Bounded(value));
  Put(label, text, -1, step);
}
// format w.p: 6.2 two decimals, 5.1 one; the leading blanks go.
void ParFloatOut(int label, double value, float format, int step) {
  // The format is taken apart as a number: 6.2 gives width 6 and precision 2. As a float its
  // fraction is slightly below 0.2, so cutting instead of rounding would give 1.
  const int width = (int)format, precision = (int)std::lround((format - width) * 10);
  char text[48];
  snprintf(text, sizeof text, "%*.*f ", width, precision, Bounded(value));
  const char* start = text;
  while (*start == ' ') ++start;
  Put(label, start, -1, step);
}
void ParFontOut(int label, int index, int step) {
  FontFaceRecord face = {};
  std::string name;
  if (FontTableGet(index, &face)) {
    // A face name may fill its array, so an end is forced before it is read as a string. An index
    // not in the font table leaves the value empty.
    face.FaceName[sizeof face.FaceName - 1] = 0;
    name = std::string(face.FaceName) + " ";
  }
  Put(label, name, -1, step);
}
void ParSwatchOut(int label, int color, int step) { Put(label, "", color, step); }

// The small term keeps the result above zero: two zeros give 0.001. Widening to double first keeps
// large floats from overflowing when squared.
double Length(float a, float b) { return std::sqrt((double)a * a + (double)b * b + 0.000001); }

void Dash(uint16_t dash_word) {
  // Line type 0 has no dash spacing to show, so the line is left out.
  if (DashWordLineType(dash_word) != 0) ParFloatOut(ParDashStringId, DashWordSpacing(dash_word), 6.2f, Gap);
}

void Labelled(const ObjectRecord& r) {
  const TextBody& t = r.Text;
  double h = Length(r.Matrix[2], r.Matrix[3]) - 0.000001, wd = Length(r.Matrix[0], r.Matrix[1]) - 0.000001;
  // Width in percent of height, rounded: 4 against 5 gives 80. Taken before the loop, which scales
  // both for font 2.
  const double stretch = h > 0 ? std::floor(wd / h * 100 + 0.5) : 0;
  for (int font = 0; font < 2; ++font) {
    if (font == 1) {
      // Font 2 is stored relative to font 1, so this must come after font 1's lines are written.
      h *= t.Font2HeightPercent / 100.0;
      wd *= t.Font2WidthPercent / 100.0;
    }
    ParFontOut(font ? ParFont2StringId : ParFont1StringId, font ? t.FontIndex2 : t.FontIndex1, Gap);
    // Rounded to whole units: a height of 4.23 shows as 12, and a second font at 50 percent of it
    // as 6.
    ParIntOut(ParSizeStringId, std::floor(h * 2.8346457 + 0.5), false, Line);
    const bool italic = (font ? t.Italic2 : t.Italic1) != 0, bold = (font ? t.Weight2 : t.Weight1) == 700;
    // Bold means a weight of exactly 700. With neither bold nor italic the style is 0 and the
    // label stands with an empty value.
    const int style = italic ? (bold ? ParBoldItalicStringId : ParItalicStringId) : bold ? ParBoldStringId : 0;
    ParTextOut(ParStyleStringId, style, Gap);
  }
  if (stretch != 100) ParIntOut(ParStretchStringId, stretch, true, Gap);
  // The sense of turning is reversed for display: a first row of (0, -1) gives -90 and shows as
  // 90, while (0, 1) gives 90 and shows as 270.
  double d = std::atan2((double)r.Matrix[1], (double)r.Matrix[0]) * (180 / 3.1415929794);
  if (d < 0) d = -d;
  else if (d > 0.000001) d = 360 - d;
  // Just under a full turn is shown as none: 359.995 becomes 0.005 and prints as 0.0, not 360.0.
  if (d > 359.99) d -= 359.99;
  ParFloatOut(ParDirectionStringId, d, 5.1f, Gap);
  ParTextOut(ParSpacingStringId, t.Proportional ? ParPropStringId : ParFixStringId, Gap);
  ParIntOut(ParKerningStringId, t.Kerning, true, Gap);
  ParIntOut(ParIndexStringId, t.IndexSizePercent, true, Gap);
  ParIntOut(ParSuperStringId, t.SuperShiftPercent, true, Gap);
  ParIntOut(ParSubStringId, t.SubShiftPercent, true, Gap);
  if (r.Type == ObjAtom) ParIntOut(ParAtomBondStringId, t.ClearancePercent, true, Gap);
}

void Bond(const BondBody& b) {
  // Indexed by BondType, with the labels for BondWidth1 and BondWidth2; 0 leaves a line out. The
  // same field changes meaning with the type: BondWidth1 is the dash spacing for type 1 but the
  // wedge width for type 7, whose BondWidth2 is the hash spacing.
  struct { int First, Second; } kinds[13] = {
      {0, 0},
      {ParBondDashSpacingStringId, 0},
      {ParBondDoubleWidthStringId, 0},
      {ParBondDoubleWidthStringId, 0},
      {ParBondTripleWidthStringId, 0},
      {ParBondThickWidthStringId, 0},
      {ParBondWedgeWidthStringId, 0},
      {ParBondWedgeWidthStringId, ParBondHashSpacingStringId},
      {ParBondWedgeWidthStringId, ParBondHashSpacingStringId},
      {ParBondWavyWidthStringId, ParBondWavyLengthStringId},
      {ParBondWavyWidthStringId, ParBondWavyLengthStringId},
      {ParBondDoubleWidthStringId, ParBondDashSpacingStringId},
      {ParBondDashSpacingStringId, 0},
  };
  // The table ends at type 12; a larger one from a record would read past it.
  if (b.BondType >= 13) return;
  if (kinds[b.BondType].First) ParFloatOut(kinds[b.BondType].First, b.BondWidth1, 6.2f, Gap);
  if (kinds[b.BondType].Second) ParFloatOut(kinds[b.BondType].Second, b.BondWidth2, 6.2f, Gap);
}

}  // namespace

std::vector<ParLine> ParamDisplayLines(const ObjectRecord& r, HDC dc, int width) {
  std::vector<ParLine> lines;
  Out = {&lines, dc, width, Line};
  const int type = r.Type;
  // Type names lie at ParTypeStringId plus the type. Type 7 and those outside 1 to 12 get an empty
  // value, so that no unrelated string is loaded.
  const bool named = (type >= 1 && type <= 6) || (type >= 8 && type <= 12);
  ParTextOut(ParTypeStringId, named ? ParTypeStringId + type : 0, Gap);
  if (type == ObjAnchor) {
    Out = {};
    return lines;
  }
  if (r.Color == ColorInvisible) ParTextOut(ParColorStringId, ParInvisibleStringId, Gap);
  else ParSwatchOut(ParColorStringId, r.Color, Gap);
  // -1 marks the types without a fill, which then get no fill line.
  const int fill = type == ObjFrame ? r.Frame.FillColor : type == ObjCircle ? r.Circle.FillColor
                   : type == ObjBezier ? r.Bezier.FillColor : -1;
  if (fill >= 0) {
    if (fill == ColorInvisible) ParTextOut(ParFillStringId, ParNoFillStringId, Gap);
    else ParSwatchOut(ParFillStringId, fill, Gap);
  }
  if (!IsLabelled(r)) {
    // The low 15 bits are the width in hundredths and the top bit marks square ends: 0x8019 shows
    // 0.25 and square.
    ParFloatOut(ParWidthStringId, (r.WidthWord & 0x7FFF) * 0.01, 6.2f, Gap);
    ParTextOut(ParEndsStringId, (r.WidthWord & 0x8000) ? ParSquareStringId : ParRoundStringId, Gap);
  }
  if (r.Group == 0) ParTextOut(ParGroupStringId, ParNoGroupStringId, Gap);
  else ParIntOut(ParGroupStringId, r.Group, false, Gap);
  if (r.ForegroundLevel) {
    ParTextOut(0, ParForegroundStringId, Gap);
    // The level is one more than the clearance in tenths, as 0 means no foreground: level 1 shows
    // 0.00 and level 6 shows 0.50.
    ParFloatOut(ParClearanceStringId, (r.ForegroundLevel - 1) * 0.1, 6.2f, Gap);
  }
  switch (type) {
    case ObjLine:
      Dash(r.Line.DashWord);
      break;
    case ObjFrame:
      Dash(r.Frame.DashWord);
      break;
    case ObjArrow: {
      // Head sizes are stored relative to the object's matrix: widths are scaled by the second
      // row's length and lengths by the first's.
      const double across = Length(r.Matrix[2], r.Matrix[3]), along = Length(r.Matrix[0], r.Matrix[1]);
      ParFloatOut(ParHeadWidthStringId, r.Arrow.HeadWidth * across, 5.1f, Gap);
      ParFloatOut(ParHeadLengthStringId, r.Arrow.HeadLength * along, 5.1f, Gap);
      // The shaft width is shown for head styles 9 to 13 only.
      if (r.Arrow.HeadStyle >= 9 && r.Arrow.HeadStyle <= 13) ParFloatOut(ParShaftStringId, r.Arrow.ShaftWidth * across, 5.1f, Gap);
      Dash(r.Arrow.DashWord);
      break;
    }
    case ObjArcArrow:
      ParFloatOut(ParHeadWidthStringId, r.ArcArrow.HeadWidth * Length(r.Matrix[2], r.Matrix[3]), 5.1f, Gap);
      ParFloatOut(ParHeadLengthStringId, r.ArcArrow.HeadLength * Length(r.Matrix[0], r.Matrix[1]), 5.1f, Gap);
      break;
    case ObjBezierArrow: {
      const uint32_t w = r.BezierArrow.ArrowHeadWord;
      // Two 14-bit fields in hundredths, length lowest and width above it: 0x1900C8 gives width
      // 1.00 and length 2.00, before scaling by the matrix.
      ParFloatOut(ParHeadWidthStringId, ((w >> 14) & 0x3FFF) * 0.01 * Length(r.Matrix[2], r.Matrix[3]), 5.1f, Gap);
      ParFloatOut(ParHeadLengthStringId, (w & 0x3FFF) * 0.01 * Length(r.Matrix[0], r.Matrix[1]), 5.1f, Gap);
      break;
    }
    case ObjText:
    case ObjAtom:
      Labelled(r);
      break;
    case ObjBond:
      Bond(r.Bond);
      break;
    default:
      break;
  }
  Out = {};
  return lines;
}

namespace {

void PaletteEnable(BOOL enable) {
  HWND palette = PaletteShown ? ShellWindows.GraphicsPalette : ShellWindows.ChemistryPalette;
  if (palette) EnableWindow(palette, enable);
}

// Used for measuring and painting alike, so that the width found fits the text drawn. The caller
// deletes the font.
HFONT DisplayFont() {
  return CreateFontA(SystemParameters.FontSize, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, VARIABLE_PITCH,
                     SystemParameters.FontName);
}

// The width the display needs for the object shown: the palette's, or more where a label and its
// value (or its swatch, which starts half-way) would not stand side by side in the display's font.
int WidthNeeded = 0;
enum { LabelValueGap = 3 };

int WidthFor(uint16_t index) {
  const int base = PaletteWidth > 0 ? PaletteWidth : 0;
  if (!index || !ObjectBuffer.Records || index > ObjectBuffer.Count) return base;
  // A memory context is enough for measuring text; nothing is drawn into it.
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = DisplayFont();
  HGDIOBJ old = SelectObject(dc, font);
  int width = base;
  for (const ParLine& line : ParamDisplayLines(Rec(index))) {
    SIZE label = {}, value = {};
    GetTextExtentPoint32A(dc, line.Label.c_str(), (int)line.Label.size(), &label);
    GetTextExtentPoint32A(dc, line.Value.c_str(), (int)line.Value.size(), &value);
    const int labelled = line.Label.empty() ? 0 : 1 + label.cx + LabelValueGap;
    // A swatch starts half-way, so the label part counts twice. With a label 40 wide the label
    // part is 44: a swatch needs 88, a value 30 wide needs 78.
    const int needed = line.Swatch >= 0 ? 2 * labelled : labelled + value.cx + 4;
    if (needed > width) width = needed;
  }
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  return width;
}

// Sizes the display for record index, keeping its place and height; above its siblings, since a
// wider display reaches over the canvas.
void WidthFit(HWND display, uint16_t index) {
  // Must be set before SetWindowPos, whose WM_WINDOWPOSCHANGING raises the width to WidthNeeded;
  // the previous object's larger value would keep the display from shrinking.
  WidthNeeded = WidthFor(index);
  RECT r;
  GetWindowRect(display, &r);
  SetWindowPos(display, HWND_TOP, 0, 0, WidthNeeded, r.bottom - r.top, SWP_NOMOVE | SWP_NOACTIVATE);
}

void Paint(HWND window, HDC dc) {
  RECT client;
  GetClientRect(window, &client);
  HBRUSH back = CreateSolidBrush(RealizedColors.InfoBackColor);
  HGDIOBJ old_brush = SelectObject(dc, back);
  HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
  // With no pen a rectangle comes out one pixel short on the right and bottom, hence the added 1.
  Rectangle(dc, 0, 0, client.right + 1, client.bottom + 1);
  SelectObject(dc, old_pen);
  SelectObject(dc, old_brush);
  DeleteObject(back);
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, RGB(255, 255, 255));
  HFONT font = DisplayFont();
  HGDIOBJ old_font = SelectObject(dc, font);
  const uint16_t index = (uint16_t)GetWindowWord(window, 0);
  if (index) {
    if (BetaTestMode) InfoShowCount(index);
    // The stored index is checked at each paint, since the buffer may have changed after it was
    // set.
    if (ObjectBuffer.Records && index <= ObjectBuffer.Count)
      ParamDisplayLines(Rec(index), dc, client.right);
  }
  SelectObject(dc, old_font);
  DeleteObject(font);
}

}  // namespace

LRESULT CALLBACK ShowParWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE: {
      WidthNeeded = 0;   // a new display shows no object yet: the frame's layout gives its width
      char text[StringLimit + 1];
      if (!StringLoad(OkStringId, text)) strcpy(text, "OK");
      // The size is provisional; WM_SIZE puts the button in place, finding it by its id 1.
      CreateWindowA("button", text, WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, window, (HMENU)1,
                    ((CREATESTRUCTA*)lparam)->hInstance, nullptr);
      return 0;
    }
    case WM_WINDOWPOSCHANGING: {
      // The frame's layout gives the palette's width: an object shown keeps what its lines need.
      WINDOWPOS* pos = (WINDOWPOS*)lparam;
      if (!(pos->flags & SWP_NOSIZE) && pos->cx < WidthNeeded) pos->cx = WidthNeeded;
      return 0;
    }
    case WM_SIZE: {
      RECT client;
      GetClientRect(window, &client);
      // The button ends 4 pixels above the bottom edge: with a client height of 300 and a button
      // size of 29, h is 24, the top 268 and the height 28.
      const int h = GraphicButtonSize.cy > 5 ? GraphicButtonSize.cy - 5 : 16;
      MoveWindow(GetDlgItem(window, 1), 4, client.bottom - h - 8, client.right - 8, h + 4, FALSE);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      Paint(window, dc);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      // Draws the same content into a context the sender supplies, without BeginPaint.
      Paint(window, (HDC)wparam);
      return 0;
    case WM_SHOWWINDOW:
      if (wparam) {
        BufferStatistics();
        InfoShowCount(ObjectStatistics.Live);
      }
      return DefWindowProcA(window, message, wparam, lparam);
    case WM_COMMAND:
      if (LOWORD(wparam) == 1) {
        // Undoes ParamDisplayOpen: the display goes, the palette takes input again, the mode ends
        // and the main window gets the focus.
        ShowWindow(window, SW_HIDE);
        PaletteEnable(TRUE);
        ToolState.ShowParMode = 0;
        if (AppState.MainWindow) SetFocus(AppState.MainWindow);
        return 0;
      }
      break;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

void ParamDisplayOpen() {
  HWND display = ShellWindows.ParamDisplay;
  if (!display) return;
  // Index 0 clears the object of an earlier opening before the window is shown, and brings the
  // width back to the palette's.
  SetWindowWord(display, 0, 0);
  WidthFit(display, 0);
  ShowWindow(display, SW_SHOW);
  InvalidateRect(display, nullptr, TRUE);
  PaletteEnable(FALSE);
  ToolState.ShowParMode = 1;
}

void ParamDisplayShow(uint16_t index) {
  HWND display = ShellWindows.ParamDisplay;
  if (!display) return;
  // The index is stored before the repaint, as Paint reads it from the window; UpdateWindow then
  // paints at once.
  SetWindowWord(display, 0, index);
  WidthFit(display, index);
  InvalidateRect(display, nullptr, TRUE);
  UpdateWindow(display);
}

void ParamDisplayHide() {
  if (ShellWindows.ParamDisplay) ShowWindow(ShellWindows.ParamDisplay, SW_HIDE);
  // Done even when there is no display, so the palette cannot stay disabled. ShowParMode is left
  // as it is.
  PaletteEnable(TRUE);
}
