// Realising the screen colours on the display: nearest colours, XOR colours and shade lists.
#include "render/screen_colors.h"
#include "model/parameter_sets.h"
#include "render/view.h"

// Turns the configured colours into ones the display can show and keeps them, with the shade lists
// and pens made from them, in RealizedColors. Questions to the display go through the ScreenProbe
// pointers, so replacing those changes the answers for the whole calculation. ScreenPensCreate
// reads the finished lists, so it must run after ScreenColorsRealize and again after each change
// of colours, or the pens keep the old ones.
RealizedColorSet RealizedColors = {};

static COLORREF RealNearestColor(HDC hdc, COLORREF color) {
  COLORREF c = GetNearestColor(hdc, color);
  // When the device gives no answer, the wanted colour is used as it stands.
  return c == CLR_INVALID ? color : c;
}

static int RealColorCount(HDC hdc) { return GetDeviceCaps(hdc, NUMCOLORS); }

// Briefly changes screen pixel (1, 1); palette displays give no other way to learn what XOR
// drawing shows there.
static COLORREF RealXorPixel(COLORREF background, COLORREF pen_color) {
  HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  if (!screen) return CLR_INVALID;
  COLORREF saved = GetPixel(screen, 1, 1);
  HPEN back = CreatePen(PS_SOLID, 1, background), pen = CreatePen(PS_SOLID, 1, pen_color);
  HGDIOBJ old = SelectObject(screen, back);
  int old_rop = SetROP2(screen, R2_COPYPEN);
  MoveToEx(screen, 1, 1, nullptr);
  // LineTo leaves out its end point, so this line covers just pixel (1, 1), the one read back
  // below.
  LineTo(screen, 1, 2);
  SelectObject(screen, pen);
  SetROP2(screen, R2_XORPEN);
  MoveToEx(screen, 1, 1, nullptr);
  LineTo(screen, 1, 2);
  COLORREF result = GetPixel(screen, 1, 1);
  SetROP2(screen, old_rop);
  // The pixel is put back only if it could be read at the start.
  if (saved != CLR_INVALID) SetPixel(screen, 1, 1, saved);
  SelectObject(screen, old);
  DeleteObject(back);
  DeleteObject(pen);
  DeleteDC(screen);
  return result;
}

ScreenProbeCalls ScreenProbe = {RealNearestColor, RealColorCount, RealXorPixel};

void ScreenProbeReset() { ScreenProbe = {RealNearestColor, RealColorCount, RealXorPixel}; }

COLORREF ColorXorGet(HDC hdc, COLORREF background, COLORREF pen) {
  // A red pen, 0x0000FF, on white gives 0xFFFF00, which is cyan; the mask keeps the three colour
  // bytes.
  COLORREF bitwise = (background ^ pen) & 0xFFFFFF;
  if (ScreenProbe.ColorCount(hdc) > 256) return bitwise;
  // A display whose pixels cannot be read back (no screen surface) answers CLR_INVALID, which is
  // no colour: the bitwise result is then the best guess.
  COLORREF probed = ScreenProbe.XorPixel(background, pen);
  return probed == CLR_INVALID ? bitwise : probed;
}

void ColorShadesBuild(HDC hdc, COLORREF color, COLORREF background, COLORREF* list, uint16_t* count, int xor_flag,
                      float percent) {
  list[0] = color;
  int n = 1;
  float ch[3] = {(float)GetRValue(color), (float)GetGValue(color), (float)GetBValue(color)};
  float bg[3] = {(float)GetRValue(background), (float)GetGValue(background), (float)GetBValue(background)};
  float step[3];
  // From black to white at 50 percent each step is 25.5, giving 26, 51, 77 and 102 after rounding.
  // Only four of the five steps are taken, so the list stops short of the full percentage.
  for (int k = 0; k < 3; ++k) step[k] = percent * 0.01f * (bg[k] - ch[k]) / 5;
  // Four steps and the full colour fill at most the ShadeListMax entries of a list.
  for (int i = 0; i < 4; ++i) {
    for (int k = 0; k < 3; ++k) ch[k] += step[k];
    COLORREF c = RGB((int)(ch[0] + 0.5f), (int)(ch[1] + 0.5f), (int)(ch[2] + 0.5f));
    c = ScreenProbe.NearestColor(hdc, c);
    if (c != list[n - 1] && c != background) list[n++] = c;
  }
  // XOR colours are made last, because the comparisons above need the plain colours.
  if (xor_flag)
    for (int i = 0; i < n; ++i) list[i] = ColorXorGet(hdc, background, list[i]);
  *count = (uint16_t)n;
}

void ScreenColorsRealize(HDC hdc) {
  const ColorParameterSet& p = ColorParameters;
  RealizedColorSet& c = RealizedColors;
  auto nearest = [hdc](RgbColor color) { return ScreenProbe.NearestColor(hdc, color); };
  c.BackgroundColor = nearest(p.DrawBackground);
  c.GraphicsColor = nearest(p.DrawGraphik);
  c.MovingColor = nearest(p.DrawRubberInv);
  // Uses the matched background and moving colour, so both must be set before this line, as must
  // each base colour before its shade list.
  c.XorColor = ColorXorGet(hdc, c.BackgroundColor, c.MovingColor);
  c.SelectedColor = nearest(p.DrawActivate);
  c.GridColor = nearest(p.DrawRaster);
  c.RulerColor = nearest(p.DrawLineal);
  c.MenuColor = p.MenuBackground;
  c.InfoBackColor = nearest(p.InfoBackground);
  c.InfoTextColor = nearest(p.InfoText);
  c.DialogColor = nearest(p.DlgBackground);
  c.OwnDialogBackground = p.Own_Dialog_BkGr;
  c.OwnControlBackground = p.Own_Control_BkGr;
  ColorShadesBuild(hdc, c.GraphicsColor, c.BackgroundColor, c.GraphicsShades.Colors, &c.GraphicsShades.Count, 0,
                   DepthCueing[0]);
  ColorShadesBuild(hdc, c.MovingColor, c.BackgroundColor, c.XorShades.Colors, &c.XorShades.Count, 1,
                   DepthCueing[1]);
  ColorShadesBuild(hdc, c.SelectedColor, c.BackgroundColor, c.SelectedShades.Colors, &c.SelectedShades.Count, 0,
                   DepthCueing[2]);
  ColorShadesBuild(hdc, c.GridColor, c.BackgroundColor, c.GridShades.Colors, &c.GridShades.Count, 0,
                   DepthCueing[3]);
  ViewSetup(hdc, &CanvasView, ViewRecompute);
}

static void PensDelete(HPEN* pens, int n) {
  for (int i = 0; i < n; ++i) {
    if (pens[i]) DeleteObject(pens[i]);
    // A cleared handle makes a second deletion harmless.
    pens[i] = nullptr;
  }
}

static ShadeList* const AllShadeLists[4] = {&RealizedColors.GraphicsShades, &RealizedColors.XorShades,
                                            &RealizedColors.SelectedShades, &RealizedColors.GridShades};

void ScreenPensDelete() {
  for (ShadeList* list : AllShadeLists) PensDelete(list->Pens, ShadeListMax);
  PensDelete(RealizedColors.MovingPens, 2);
}

void ScreenPensCreate() {
  // Old pens go first, so a list that has become shorter holds null in its spare places and no
  // handle leaks.
  ScreenPensDelete();
  for (ShadeList* list : AllShadeLists)
    for (int i = 0; i < list->Count && i < ShadeListMax; ++i) list->Pens[i] = CreatePen(PS_SOLID, 1, list->Colors[i]);
  for (HPEN& pen : RealizedColors.MovingPens) pen = CreatePen(PS_SOLID, 1, RealizedColors.MovingColor);
}
