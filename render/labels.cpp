// Measuring and drawing labels. Both walk the label with the same layout rules, in device pixels
// of the target at the View's scale, with the fonts of the FontCache; measuring walks upright and
// keeps the box, drawing walks along the object's direction and puts out the characters.
#include "core/gdi_objects.h"
#include "render/labels.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include "core/tool_state.h"
#include "model/geometry.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/font_table.h"
#include "render/object_renderer.h"
#include "render/primitives.h"
#include "render/view.h"

float CentreOffset = 0;
uint16_t LabelTraceOn = 0;

void (*LabelTraceText)(const char* text) = nullptr;

static void TraceLine(const char* text) {
  if (LabelTraceOn && LabelTraceText) LabelTraceText(text);
}

// The copy of the label that the last MeasureLabel laid out, variables replaced; DrawLabel draws
// this copy.
static std::string LabelCopy;

static bool IsMark(char c) { return c == '^' || c == '_' || c == '@' || c == '&' || c == '#'; }

// Character width W and height H (mm) of a record: the lengths of its two axes.
static void LabelSize(const ObjectRecord& r, float* w, float* h) {
  const float* m = r.Matrix;
  if (m[1] == 0 && m[2] == 0) {
    *w = m[0];
    *h = m[3];
  } else {
    *w = std::sqrt(m[0] * m[0] + m[1] * m[1]);
    *h = std::sqrt(m[2] * m[2] + m[3] * m[3]);
  }
}

// The plain case: one text-extent query and one text output serve the whole label.
static bool LabelIsPlain(const ObjectRecord& r, const std::string& text) {
  if (r.Text.Kerning != 0 || r.Text.Proportional == 0) return false;
  if (text.size() < 2) return true;
  for (char c : text)
    if (IsMark(c)) return false;
  return true;
}

namespace {

// One walk over a label. Pen y is the top of the character cell (the default text alignment).
struct LabelWalk {
  HDC Target;                // fonts are selected here, characters put out here
  HDC Metrics;               // and metric questions answered here
  int Index;
  const ObjectRecord* R;
  float HeightPx, WidthPx;   // font 1 size
  int Escapement;
  int WantDigitAdvance;
  bool Output;
  bool CharHeights;
  float Limit;               // the largest font, in pixels, of the output device
  const RECT* Drawn = nullptr;   // drawing only: the part of the target that output reaches

  float X = 0, Y = 0;        // the pen
  float X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;   // box in pixels, measuring only
  float Centre = 0;
  bool Failed = false;

  bool Select(int role, int index_font) {
    float hf = 1, wf = 1;
    if (role == 1) {
      hf = R->Text.Font2HeightPercent / 100.0f;
      wf = R->Text.Font2WidthPercent / 100.0f;
    }
    const float index = index_font ? R->Text.IndexSizePercent / 100.0f : 1.0f;
    if (!(HeightPx * hf * index <= Limit) || !(WidthPx * wf * index <= Limit)) {
      Failed = true;
      return false;
    }
    int slot = SelectLabelFont(Target, HeightPx * hf, WidthPx * wf, Escapement, WantDigitAdvance, Index, role,
                               index_font);
    if (slot < 0) {
      Failed = true;
      return false;
    }
    SelectObject(Target, FontCache[slot].Font);
    if (Metrics != Target) SelectObject(Metrics, FontCache[slot].Font);
    return true;
  }

  // Whether characters of the selected font put out at (px, py), their ink spread over `spread`
  // pixels along the text, lie far inside the drawn area: then no glyph box is asked for (the ink
  // of a glyph stays near its cell).
  bool FarInside(int px, int py, float spread) const {
    const float reach = 3 * CurrentFont.Ascent + spread + 2;
    return px - reach >= Drawn->left && px + reach <= Drawn->right && py - reach >= Drawn->top &&
           py + reach <= Drawn->bottom;
  }

  // Whether character c of the selected font, put out with its cell's top left corner at (px, py)
  // give or take `slack` pixels, can leave ink in the drawn area. The platform makes the whole
  // glyph of every character it is given, and at a large zoom one glyph is larger than the
  // screen, so characters wholly outside are left out. The ink is taken from the glyph bitmaps the
  // platform draws from (their boxes only: asking for the size makes no bitmap), both the plain
  // and the smoothed form; a character whose box cannot be had, or a raster font (which is not
  // turned), is always put out.
  bool Shows(unsigned char c, int px, int py, float spread, int slack = 0) const {
    if (!Drawn || FarInside(px, py, spread + slack)) return true;
    TEXTMETRICA tm;
    if (!GetTextMetricsA(Target, &tm) || !(tm.tmPitchAndFamily & TMPF_VECTOR)) return true;
    // The bitmap hangs from the baseline point, the cell's top moved down by the ascent across
    // the direction of the text.
    const double turn = Escapement * 3.14159265358979323846 / 1800.0;
    const double base_x = px + tm.tmAscent * std::sin(turn), base_y = py + tm.tmAscent * std::cos(turn);
    // Rounding of the baseline point, and the filters of other smoothing.
    const double margin = 2 + tm.tmHeight / 64.0 + slack;
    for (UINT format : {(UINT)GGO_BITMAP, (UINT)GGO_GRAY8_BITMAP}) {
      GLYPHMETRICS gm;
      if (GetGlyphOutlineA(Target, c, format, &gm, 0, nullptr, &Unturned) == GDI_ERROR) return true;
      const double x0 = base_x + gm.gmptGlyphOrigin.x, y0 = base_y - gm.gmptGlyphOrigin.y;
      if (x0 - margin < Drawn->right && x0 + gm.gmBlackBoxX + margin > Drawn->left && y0 - margin < Drawn->bottom &&
          y0 + gm.gmBlackBoxY + margin > Drawn->top)
        return true;
    }
    return false;
  }

  static constexpr MAT2 Unturned = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};

  void Trace(char c, int px, int py) {
    if (!LabelTraceOn) return;
    char line[80];
    std::snprintf(line, sizeof line, "<%c> x+,y+, k: %4d,%4d %f ", c, px, py, CurrentFont.FontScale);
    TraceLine(line);
  }

  // The walk after the start font is selected and the pen placed. Returns false on a font failure.
  bool Run(const std::string& text) {
    const ObjectRecord& r = *R;
    const bool single = text.size() < 2;   // a one-character label is that character
    int role = 0;
    bool super = false, sub = false, first = true, literal_next = false, marked = false;
    float baseline_move = 0;
    bool baseline_pending = false;
    float last_advance = 0, last_x = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      char c = text[i];
      if (!single && !literal_next && IsMark(c)) {
        if (i + 1 < text.size() && text[i + 1] == c) {
          ++i;   // a doubled mark stands for itself
        } else {
          switch (c) {
            case '^': super = true; break;
            case '_': sub = true; break;
            case '@': {
              float before = CurrentFont.Ascent;
              role ^= 1;
              if (!Select(role, 0)) return false;
              baseline_move += before - CurrentFont.BaseAscent;
              baseline_pending = true;
              if (Y1 - CurrentFont.BaseCapHeight < Y0) Y0 = Y1 - CurrentFont.BaseCapHeight;
              break;
            }
            case '&':
              if (i + 1 == text.size() && !marked)
                Centre = (-last_x - X) / 2;   // a closing mark centres on the last character
              else if (!marked)
                Centre = -X;
              else
                Centre = (Centre - X) / 2;
              marked = true;
              break;
            case '#':
              if (first)
                literal_next = true;
              else
                AdvanceTextPos(&X, -last_advance, &Y, 0, Escapement);
              break;
          }
          continue;
        }
      }
      literal_next = false;

      bool index = super || sub;
      if (index && !Select(role, 1)) return false;
      ABC abc;
      GetCharABC(Metrics, (unsigned char)c, &abc);
      float a = (float)abc.abcA, b = (float)abc.abcB, cw = (float)abc.abcC;
      float digit = CurrentFont.DigitAdvance;
      float dx = 0, dy_index = 0, dy = 0;
      if (first)
        dx = -(a + b / 2);
      else if (r.Text.Proportional == 0)
        dx += (digit - b) / 2 - a;
      if (super)
        dy_index = CurrentFont.IndexShift - r.Text.SuperShiftPercent * CurrentFont.BaseCapHeight / 100;
      else if (sub)
        dy_index = CurrentFont.IndexShift + r.Text.SubShiftPercent * CurrentFont.BaseCapHeight / 100;
      dy = dy_index;
      if (!index && baseline_pending) {
        dy += baseline_move;   // keeps the baselines of both fonts in line; not taken back
        baseline_move = 0;
        baseline_pending = false;
      }
      AdvanceTextPos(&X, dx, &Y, dy, Escapement);
      if (Output) {
        int px = DeviceCoordinate(X + 0.5f), py = DeviceCoordinate(Y + 0.5f);
        if (Shows((unsigned char)c, px, py, std::fabs(a) + b + std::fabs(cw))) {
          TextOutA(Target, px, py, &c, 1);
          Trace(c, px, py);
        }
      }
      if (first) X0 = -b / 2;
      X1 = X + a + b;   // the right end of the black part; a later character always decides
      if (CharHeights) {
        if (Y + CurrentFont.Ascent - CurrentFont.CapHeight < Y0) Y0 = Y + CurrentFont.Ascent - CurrentFont.CapHeight;
        if (Y + CurrentFont.Ascent > Y1) Y1 = Y + CurrentFont.Ascent;
      }
      last_x = X;
      // Fixed spacing counts the advance from the start of the character's cell, and a stacked
      // character goes back to that cell start, so it is centred in the same cell.
      const float in_cell = r.Text.Proportional ? 0 : (digit - b) / 2 - a;
      float advance = r.Text.Proportional ? a + b + cw : digit - in_cell;
      advance += r.Text.Kerning * digit / 100;
      AdvanceTextPos(&X, advance, &Y, -dy_index, Escapement);
      last_advance = advance + in_cell;
      if (index && !Select(role, 0)) return false;
      super = sub = false;
      first = false;
    }
    return true;
  }
};

}  // namespace

// The record's label copied and its variables replaced; false for an empty label.
static bool LabelPrepare(const ObjectRecord& r) {
  const char* label = RecLabel(r);
  size_t length = std::strlen(label);
  if (length == 0) return false;
  size_t capacity = length + 1 > (size_t)LabelMaxBytes ? length + 1 : (size_t)LabelMaxBytes;
  LabelCopy.assign(capacity, '\0');
  std::memcpy(&LabelCopy[0], label, length);
  if (SystemParameters.SubstituteString) SubstituteText(&LabelCopy[0], capacity);
  LabelCopy.resize(std::strlen(LabelCopy.c_str()));
  return !LabelCopy.empty();
}

static bool LabelWantsDigitAdvance(const ObjectRecord& r) { return r.Text.Proportional == 0 || r.Text.Kerning != 0; }

// The largest label font, in pixels of height or width, for the output device: measuring and
// drawing for one device take the same. A raster device draws a character of 16384 pixels in a
// fraction of a second, one of 32000 in seconds, and one stretched far beyond held the program
// for minutes; a metafile only records its text, and its pictures are at most 32000 units wide.
static float LabelFontLimit(HDC output) {
  return GetDeviceCaps(output, TECHNOLOGY) == DT_METAFILE ? LabelFontPixelMax : 16384.0f;
}

int MeasureLabel(HDC dc, const View* view, int index, float box[4], int clearance, int char_heights) {
  box[0] = box[1] = box[2] = box[3] = 0;
  CentreOffset = 0;
  if (index == 0) return 1;
  const ObjectRecord& r = Rec(index);
  if (!LabelPrepare(r)) return 1;
  float w_mm, h_mm;
  LabelSize(r, &w_mm, &h_mm);
  if (w_mm == 0 || h_mm == 0) return 1;

  HDC metrics = FontMetricsDc(dc);
  LabelWalk walk{metrics, metrics, index, &r, std::fabs(h_mm) * view->PixelsPerMmY,
                 std::fabs(w_mm) * view->PixelsPerMmX, 0, LabelWantsDigitAdvance(r), false, char_heights != 0,
                 LabelFontLimit(dc)};
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool ok = walk.Select(0, 0);
  if (ok) {
    walk.Y = CurrentFont.BaseCapHeight * 0.5f - CurrentFont.Ascent;
    walk.Y0 = -CurrentFont.BaseCapHeight / 2;
    walk.Y1 = walk.Y0 + CurrentFont.BaseCapHeight;
    if (LabelIsPlain(r, LabelCopy)) {
      ABC first;
      GetCharABC(metrics, (unsigned char)LabelCopy[0], &first);
      walk.X0 = -(float)first.abcB / 2;
      float extent;
      if (LabelCopy.size() == 1) {
        extent = (float)(first.abcA + (int)first.abcB + first.abcC);
      } else {
        SIZE size = {};
        GetTextExtentPoint32A(metrics, LabelCopy.c_str(), (int)LabelCopy.size(), &size);
        extent = (float)size.cx;
      }
      ABC last;
      GetCharABC(metrics, (unsigned char)LabelCopy.back(), &last);
      walk.X1 = -(float)first.abcB / 2 - first.abcA + extent - last.abcC;
    } else {
      ok = walk.Run(LabelCopy);
    }
  }
  if (ok) {
    CentreOffset = walk.Centre;
    x0 = walk.X0 + CentreOffset;
    x1 = walk.X1 + CentreOffset;
    y0 = walk.Y0;
    y1 = walk.Y1;
    if (y1 - y0 < 3.5f) TraceLine("Small ! ");
    if (y1 - y0 < 12) {   // fonts below 4 pixels are drawn scaled down
      x0 *= CurrentFont.FontScale;
      x1 *= CurrentFont.FontScale;
      y0 *= CurrentFont.FontScale;
      y1 *= CurrentFont.FontScale;
    }
    x0 *= view->MmPerPixelX / w_mm;
    x1 *= view->MmPerPixelX / w_mm;
    y0 *= view->MmPerPixelY / h_mm;
    y1 *= view->MmPerPixelY / h_mm;
    if (clearance) {
      float d = (y1 - y0) * (r.Text.ClearancePercent - 50) / 100.0f;
      y0 -= d;
      y1 += d;
      if (r.Text.ClearancePercent == 0) {
        x0 = -0.000001f;
        x1 = 0.000001f;
      } else {
        x0 -= d;
        x1 += d;
        if (x0 >= 0) x0 = -0.000001f;   // the box always holds the reference point
        if (x1 <= 0) x1 = 0.000001f;
      }
    }
    box[0] = x0;
    box[1] = y0;
    box[2] = x1;
    box[3] = y1;
  } else {
    CentreOffset = 0;
  }
  SelectObject(metrics, GetStockObject(SYSTEM_FONT));
  return 1;
}

// The characters [*from, *to) of a plain label put out at (*px, py) in one output that can leave
// ink in the walk's drawn area; *px moves to the first of them. The platform places each character
// of one output at the sum of the advances before it. Of a font drawn without smoothing these are
// the advances of its glyph bitmaps, so that the output can begin at a later character. Otherwise
// they may differ from the measured advances by a pixel or so, depending on the smoothing the
// platform chooses: then only the characters after the last one that shows are left out, and
// each position is allowed two pixels per character before it.
static void PlainRunShown(const LabelWalk& walk, const std::string& text, int* px, int py, size_t* from,
                          size_t* to) {
  const int n = (int)text.size();
  SIZE size;
  if (!GetTextExtentPoint32A(walk.Target, text.c_str(), n, &size) || walk.FarInside(*px, py, (float)size.cx)) return;
  const bool exact = CurrentFont.LogFont.lfQuality == NONANTIALIASED_QUALITY;
  int x = *px, first = -1, last = -1, first_x = *px;
  for (int i = 0; i < n; ++i) {
    const unsigned char c = (unsigned char)text[i];
    ABC abc;
    GetCharABC(walk.Target, c, &abc);
    int advance = abc.abcA + (int)abc.abcB + abc.abcC;
    if (exact) {
      GLYPHMETRICS gm;
      if (GetGlyphOutlineA(walk.Target, c, GGO_BITMAP, &gm, 0, nullptr, &LabelWalk::Unturned) == GDI_ERROR) return;
      advance = gm.gmCellIncX;
    }
    if (walk.Shows(c, x, py, std::fabs((float)abc.abcA) + abc.abcB + std::fabs((float)abc.abcC), exact ? 0 : 2 * i)) {
      if (first < 0) {
        first = i;
        first_x = x;
      }
      last = i;
    }
    x += advance;
  }
  if (first < 0) {
    *from = *to = 0;
    return;
  }
  if (!exact) {
    first = 0;
    first_x = *px;
  }
  *px = first_x;
  *from = (size_t)first;
  *to = (size_t)last + 1;
}

// The part of hdc that drawing reaches (its clip box, logical units), where characters can be
// left out: not in metafiles, which record every character for any later size, nor while the
// characters are measured on another device.
static bool DrawnArea(HDC hdc, HDC metrics, RECT* area) {
  if (metrics != hdc) return false;
  const DWORD kind = GetObjectType(hdc);
  if (kind != OBJ_DC && kind != OBJ_MEMDC) return false;
  const int clip = GetClipBox(hdc, area);
  return clip == SIMPLEREGION || clip == COMPLEXREGION;
}

// 1 when a corner of the box, through the record's matrix, lies in the view's visible rectangle.
static bool BoxVisible(const ObjectRecord& r, const float box[4], const View* view) {
  const float* m = r.Matrix;
  const float xs[2] = {box[0], box[2]}, ys[2] = {box[1], box[3]};
  for (float x : xs)
    for (float y : ys) {
      float wx = m[0] * x + m[2] * y + r.Text.OriginX, wy = m[1] * x + m[3] * y + r.Text.OriginY;
      if (wx >= view->ViewOriginX && wx <= view->FarX && wy >= view->ViewOriginY && wy <= view->FarY) return true;
    }
  return false;
}

// One edge of the box in the record's frame: a solid line of the record's width.
static void BoxEdge(HDC hdc, int index, float x0, float y0, float x1, float y1, const View* view) {
  DrawThickLine(hdc, index, SegmentMm{x0, y0, x1, y1}, view, PenKindPen, 1, 0);
}

void DrawLabel(HDC hdc, const View* view, int index, COLORREF color, int mode) {
  if (index == 0) return;
  const ObjectRecord& r = Rec(index);
  if (RecLabel(r)[0] == 0) return;
  float box[4];
  MeasureLabel(hdc, view, index, box, 0, 0);
  if (LabelCopy.empty()) return;

  if (ToolState.QuickDisplay || mode == DrawXor || mode == DrawXorTransform) {
    BoxEdge(hdc, index, box[0], box[1], box[2], box[1], view);
    BoxEdge(hdc, index, box[2], box[3], box[2], box[1], view);
    BoxEdge(hdc, index, box[2], box[3], box[0], box[3], view);
    BoxEdge(hdc, index, box[0], box[1], box[0], box[3], view);
    return;
  }
  if (hdc == ShellGdiObjects.CanvasDC && !BoxVisible(r, box, view)) return;

  HBRUSH brush = CreateSolidBrush(color);
  HGDIOBJ old_brush = SelectObject(hdc, brush);
  SetBkMode(hdc, TRANSPARENT);
  const float* m = r.Matrix;
  int escapement = 0;
  if (m[1] != 0 || m[2] != 0) escapement = -(int)(SafeAtan2(m[1], m[0]) * 573 + 0.5);

  float w_mm, h_mm;
  LabelSize(r, &w_mm, &h_mm);
  HDC metrics = FontMetricsDc(hdc);
  LabelWalk walk{hdc, metrics, index, &r, std::fabs(h_mm) * view->PixelsPerMmY,
                 std::fabs(w_mm) * view->PixelsPerMmX, escapement, LabelWantsDigitAdvance(r), true, false,
                 LabelFontLimit(hdc)};
  RECT drawn;
  if (DrawnArea(hdc, metrics, &drawn)) walk.Drawn = &drawn;
  if (walk.Select(0, 0)) {
    walk.X = (r.Text.OriginX - view->ViewOriginX) * view->PixelsPerMmX;
    walk.Y = (r.Text.OriginY - view->ViewOriginY) * view->PixelsPerMmY;
    float start_y = CurrentFont.BaseCapHeight * 0.5f - CurrentFont.Ascent;
    if (escapement == 0 && LabelIsPlain(r, LabelCopy)) {
      ABC first;
      GetCharABC(metrics, (unsigned char)LabelCopy[0], &first);
      AdvanceTextPos(&walk.X, -first.abcA - (float)first.abcB / 2, &walk.Y, start_y, 0);
      int px = DeviceCoordinate(walk.X + 0.5f), py = DeviceCoordinate(walk.Y + 0.5f);
      // One output of the characters from the first to the last that show, at the place where
      // the whole label's output would put the first of them.
      size_t from = 0, to = LabelCopy.size();
      if (walk.Drawn) PlainRunShown(walk, LabelCopy, &px, py, &from, &to);
      if (from < to) {
        TextOutA(hdc, px, py, LabelCopy.c_str() + from, (int)(to - from));
        if (LabelTraceOn) {
          char line[40];
          std::snprintf(line, sizeof line, "<%c> x+ %4d        ", LabelCopy[from], px);
          TraceLine(line);
        }
      }
    } else {
      AdvanceTextPos(&walk.X, CentreOffset, &walk.Y, start_y, escapement);
      walk.Run(LabelCopy);
    }
  }
  SelectObject(hdc, old_brush);
  DeleteObject(brush);
  HGDIOBJ system = GetStockObject(SYSTEM_FONT);
  SelectObject(hdc, system);
  if (metrics != hdc) SelectObject(metrics, system);
}
