// The object renderer: colour, pen, brush and raster operation by DrawMode and path, depth
// cueing, and the dispatch to the drawing procedure of each object type.
#include "render/object_renderer.h"
#include "render/atoms_aromatic.h"
#include "render/bond_draw.h"
#include "render/circles_curves.h"
#include "render/labels.h"
#include "render/lines_arrows.h"
#include <cmath>
#include "core/tool_state.h"
#include "render/font_table.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/primitives.h"
#include "render/screen_colors.h"
#include "render/view.h"

// Written as RRGGBB. Row 0 is the grey scale; rows 1..24 are hues at 15-degree steps, each row
// per channel c of the full colour: c/4, c/2, 3c/4, c, c + (255 - c)/4, c + (255 - c)/2,
// c + 3(255 - c)/4 (integer division). Slot 175 is white, "invisible" in the colour chooser.
#define C(rrggbb) RGB(((rrggbb) >> 16) & 0xFF, ((rrggbb) >> 8) & 0xFF, (rrggbb) & 0xFF)
// Both palette arrays take their initialiser from this one macro, so the writable palette starts
// out equal to the default. An index is row * 7 + slot: 24 is row 3, slot 3, 0xFF7F00. That row's
// green has c = 127, which gives 127/4 = 0x1F in slot 0 and 127 + 128/4 = 0x9F in slot 4.
#define QV_PALETTE_BUILT_IN \
    C(0x000000), C(0x404040), C(0x555555), C(0x7F7F7F), C(0xAAAAAA), C(0xEFEFEF), C(0xFFFFFF), \
    C(0x3F0000), C(0x7F0000), C(0xBF0000), C(0xFF0000), C(0xFF3F3F), C(0xFF7F7F), C(0xFFBFBF), \
    C(0x3F0F00), C(0x7F1F00), C(0xBF2F00), C(0xFF3F00), C(0xFF6F3F), C(0xFF9F7F), C(0xFFCFBF), \
    C(0x3F1F00), C(0x7F3F00), C(0xBF5F00), C(0xFF7F00), C(0xFF9F3F), C(0xFFBF7F), C(0xFFDFBF), \
    C(0x3F2F00), C(0x7F5F00), C(0xBF8F00), C(0xFFBF00), C(0xFFCF3F), C(0xFFDF7F), C(0xFFEFBF), \
    C(0x3F3F00), C(0x7F7F00), C(0xBFBF00), C(0xFFFF00), C(0xFFFF3F), C(0xFFFF7F), C(0xFFFFBF), \
    C(0x2F3F00), C(0x5F7F00), C(0x8FBF00), C(0xBFFF00), C(0xCFFF3F), C(0xDFFF7F), C(0xEFFFBF), \
    C(0x1F3F00), C(0x3F7F00), C(0x5FBF00), C(0x7FFF00), C(0x9FFF3F), C(0xBFFF7F), C(0xDFFFBF), \
    C(0x0F3F00), C(0x1F7F00), C(0x2FBF00), C(0x3FFF00), C(0x6FFF3F), C(0x9FFF7F), C(0xCFFFBF), \
    C(0x003F00), C(0x007F00), C(0x00BF00), C(0x00FF00), C(0x3FFF3F), C(0x7FFF7F), C(0xBFFFBF), \
    C(0x003F0F), C(0x007F1F), C(0x00BF2F), C(0x00FF3F), C(0x3FFF6F), C(0x7FFF9F), C(0xBFFFCF), \
    C(0x003F1F), C(0x007F3F), C(0x00BF5F), C(0x00FF7F), C(0x3FFF9F), C(0x7FFFBF), C(0xBFFFDF), \
    C(0x003F2F), C(0x007F5F), C(0x00BF8F), C(0x00FFBF), C(0x3FFFCF), C(0x7FFFDF), C(0xBFFFEF), \
    C(0x003F3F), C(0x007F7F), C(0x00BFBF), C(0x00FFFF), C(0x3FFFFF), C(0x7FFFFF), C(0xBFFFFF), \
    C(0x002F3F), C(0x005F7F), C(0x008FBF), C(0x00BFFF), C(0x3FCFFF), C(0x7FDFFF), C(0xBFEFFF), \
    C(0x001F3F), C(0x003F7F), C(0x005FBF), C(0x007FFF), C(0x3F9FFF), C(0x7FBFFF), C(0xBFDFFF), \
    C(0x000F3F), C(0x001F7F), C(0x002FBF), C(0x003FFF), C(0x3F6FFF), C(0x7F9FFF), C(0xBFCFFF), \
    C(0x00003F), C(0x00007F), C(0x0000BF), C(0x0000FF), C(0x3F3FFF), C(0x7F7FFF), C(0xBFBFFF), \
    C(0x0F003F), C(0x1F007F), C(0x2F00BF), C(0x3F00FF), C(0x6F3FFF), C(0x9F7FFF), C(0xCFBFFF), \
    C(0x1F003F), C(0x3F007F), C(0x5F00BF), C(0x7F00FF), C(0x9F3FFF), C(0xBF7FFF), C(0xDFBFFF), \
    C(0x2F003F), C(0x5F007F), C(0x8F00BF), C(0xBF00FF), C(0xCF3FFF), C(0xDF7FFF), C(0xEFBFFF), \
    C(0x3F003F), C(0x7F007F), C(0xBF00BF), C(0xFF00FF), C(0xFF3FFF), C(0xFF7FFF), C(0xFFBFFF), \
    C(0x3F002F), C(0x7F005F), C(0xBF008F), C(0xFF00BF), C(0xFF3FCF), C(0xFF7FDF), C(0xFFBFEF), \
    C(0x3F001F), C(0x7F003F), C(0xBF005F), C(0xFF007F), C(0xFF3F9F), C(0xFF7FBF), C(0xFFBFDF), \
    C(0x3F000F), C(0x7F001F), C(0xBF002F), C(0xFF003F), C(0xFF3F6F), C(0xFF7F9F), C(0xFFBFCF), \
    C(0xFFFFFF),
const COLORREF ColorPaletteDefault[ColorPaletteSize] = {QV_PALETTE_BUILT_IN};
// The working copy, and the one PaletteColor reads. Changing it recolours objects at their next
// draw on the full-render path; the shade lists of the screen path hold their own colours.
COLORREF ColorPalette[ColorPaletteSize] = {QV_PALETTE_BUILT_IN};
#undef QV_PALETTE_BUILT_IN
#undef C

// Negative indices also end at the last slot, so a stored colour byte or a damaged value cannot
// read outside the array.
COLORREF PaletteColor(int index) {
  // Indices past the palette (177 invisible, 254 none, damaged records) read the last slot.
  return ColorPalette[index >= 0 && index < ColorPaletteSize ? index : ColorPaletteSize - 1];
}

HPEN MakePen(int style, int width, COLORREF color) { return CreatePen(style, width ? width : 1, color); }

// Any number other than 2 or 3 means the XOR list. That lets ScreenSetup pass draw modes 5, 7 and
// 8 straight in as list numbers.
static const ShadeList& ShadesOfList(int list) {
  if (list == 2) return RealizedColors.GraphicsShades;
  if (list == 3) return RealizedColors.SelectedShades;
  return RealizedColors.XorShades;
}

// Maps depth to a shade: the largest Z gets index 0, the smallest the last shade. With Z from 0 to
// 10 and 5 shades, an atom at 1.5 gives 8.5/10 * 4 + 0.5 = 3.9, so 3, while an aromatic circle at
// the same depth gives 8.5/10 * 5 = 4.25, so 4. Without shades or extents the result is 0.
int DepthCueIndex(int index, int list) {
  int n = ShadesOfList(list).Count;
  if (n < 1 || !ViewServiceLinks.Extents) return 0;
  float zmin = ViewServiceLinks.Extents[4], zmax = ViewServiceLinks.Extents[5];
  float zr = (zmax - zmin) + 0.000001f;
  // A practically flat drawing gets the full colour throughout; dividing by so small a range would
  // turn tiny Z differences into visible shade steps.
  if (std::fabs(zr) < 0.1f) return 0;
  const ObjectRecord& r = Rec(index);
  int i = 0;
  switch (r.Type) {
    case ObjAtom:   // rounded over n - 1 steps
      i = (int)((zmax - r.Atom.Z) / zr * (n - 1) + 0.5f);
      break;
    case ObjBond: {   // truncated over n steps
      if (r.Bond.BondType == BondInvisible) {
        // One past the end on purpose: the clamp below turns it into n - 1, the last shade.
        i = n;
      } else if (r.Bond.Atom2 == 0) {
        // A bond with a free end has no second atom whose Z could be read, so it keeps the full
        // colour.
        i = 0;
      } else {
        float z1 = Rec(r.Bond.Atom1).Atom.Z, z2 = Rec(r.Bond.Atom2).Atom.Z;
        float zb = (z1 + z2) * 0.5f > zr ? std::fmax(z1, z2) : std::fmin(z1, z2);
        i = (int)((zmax - zb) / zr * n);
      }
      break;
    }
    case ObjAromaticCircle:
      i = (int)((zmax - r.Aromatic.Z) / zr * n);
      break;
    default:
      break;
  }
  if (i < 0) i = 0;
  // Truncating over n steps can yield n itself at the far end of the range, and a Z outside the
  // stored extents can go further still.
  if (i >= n) i = n - 1;
  return i;
}

// The shade i of a list, its colour and pen. Mode 5 takes its index over the XOR list's count
// but draws from the graphics list, whose last shade stands in for indices beyond it.
static void ShadeChoose(const ShadeList& list, int i, ObjectDrawSetup* s) {
  // With an empty list the colour is black and the pen null, so DrawRecord selects no pen and the
  // one already in the device context stays.
  if (list.Count < 1) {
    s->Color = 0;
    s->SharedPen = nullptr;
    return;
  }
  // For example, index 6 chosen over 8 XOR shades becomes 4 when the graphics list holds 5.
  if (i >= list.Count) i = list.Count - 1;
  s->Color = list.Colors[i];
  s->SharedPen = list.Pens[i];
}

// Bit 15 of WidthWord marks square-ended lines, which are drawn as filled shapes. The types listed
// first are stroked with the pen even if that bit is set, so their pen must carry the full width.
static bool PenOnlyType(const ObjectRecord& r) {
  switch (r.Type) {
    case ObjText: case ObjCircle: case ObjBezier: case ObjArcArrow: case ObjBezierArrow: case ObjAtom:
    case ObjAromaticCircle:
      return true;
    case ObjBond:   // the wave is drawn with the pen whatever its ends
      return r.Bond.BondType == BondWavy || !(r.WidthWord & 0x8000);
    default:
      return !(r.WidthWord & 0x8000);
  }
}

static int FillColorOf(const ObjectRecord& r) {
  switch (r.Type) {
    case ObjFrame: return r.Frame.FillColor;
    case ObjCircle: return r.Circle.FillColor;
    case ObjBezier: return r.Bezier.FillColor;
    default: return ColorInvisible;
  }
}

// Picks from the shared pens, so apart from erasing no pen is created per object. The order of the
// tests matters: the first normal branch takes unselected records in modes 2 and 5, which leaves
// only selected ones for the later mode 5 test.
static void ScreenSetup(int index, int mode, int selected, ObjectDrawSetup* s) {
  s->PenWidth = 1;   // every screen object is drawn with thin lines, whatever its width
  s->ColorChosen = 1;
  if (mode == DrawErase || mode == DrawEraseOutput) {
    s->Color = RealizedColors.BackgroundColor;
    s->Rop = R2_COPYPEN;
    s->OwnPenStyle = PS_SOLID;
    s->OwnPenWidth = 1;
    s->SetsTextColor = 1;
  } else if ((mode == DrawNormal || mode == DrawNormalTransform) && !selected) {
    // The mode doubles as the list number: 2 counts over the graphics shades, 5 over the XOR
    // shades.
    ShadeChoose(RealizedColors.GraphicsShades, DepthCueIndex(index, mode), s);
  } else if (mode == DrawNormal) {
    ShadeChoose(RealizedColors.SelectedShades, DepthCueIndex(index, 3), s);
  } else if (mode == DrawNormalTransform || mode == DrawMoving) {
    s->Color = RealizedColors.MovingColor;
    s->SharedPen = RealizedColors.MovingPens[0];
  } else if (mode == DrawXor || mode == DrawXorTransform) {
    // Depth cueing is off while zooming, and while rotating combined with scaling.
    int i = ToolState.ZoomMode || ToolState.RotateMode > 10 ? 0 : DepthCueIndex(index, mode);
    ShadeChoose(RealizedColors.XorShades, i, s);
    // XOR drawing removes itself when repeated, provided the second pass uses the same shade and
    // geometry as the first.
    s->Rop = R2_XORPEN;
  } else {
    // No colour, pen or raster operation is chosen here; the record is still drawn, with whatever
    // the device context holds.
    s->ColorChosen = 0;
  }
  if (mode == DrawNormal || mode == DrawNormalTransform || mode == DrawMoving) {
    s->Rop = R2_COPYPEN;
    s->SetsTextColor = 1;
  }
}

// Decides first whether the record appears in output at all, then gives it a pen of its own at its
// real width. Both early exits clear Draw, and DrawRecord then returns before touching the device
// context.
static void FullSetup(const ObjectRecord& r, const View* view, int mode, int selected, float width,
                      ObjectDrawSetup* s) {
  if (r.Color == ColorInvisible) {
    bool fillable = r.Type == ObjFrame || r.Type == ObjCircle || r.Type == ObjBezier;
    // An invisible outline drops the record unless it is a frame, circle or Bezier curve with a
    // visible fill.
    if (!fillable || FillColorOf(r) == ColorInvisible) {
      s->Draw = 0;
      return;
    }
    s->FillOnly = 1;
  }
  // Anchors, markers and invisible bonds are editing aids and stay out of output and preview. The
  // selected-only setting applies here too, so it also affects the preview's modes below 12.
  if (r.Type == ObjAnchor || r.Type == ObjMarker || (r.Type == ObjBond && r.Bond.BondType == BondInvisible) ||
      (!selected && PrintParameters.SelectedOnly)) {
    s->Draw = 0;
    return;
  }
  float ppm = view->PixelsPerMmX;
  if (mode == DrawErase || mode == DrawEraseOutput || mode == DrawXor || mode == DrawXorTransform) {
    bool erase = mode == DrawErase || mode == DrawEraseOutput;
    s->ColorChosen = 1;
    s->Color = erase ? RealizedColors.BackgroundColor : RealizedColors.XorColor;
    s->Rop = erase ? R2_COPYPEN : R2_XORPEN;
    // Erase and XOR use the plain scaled width, without the PrintWidthFaktor division that the
    // output modes below may apply.
    s->PenWidth = (int)std::floor(ppm * width + 0.5f);
    s->OwnPenStyle = PS_SOLID;
    s->OwnPenWidth = s->PenWidth;
    s->SetsTextColor = erase;
    return;
  }
  switch (mode) {
    case DrawNormal: case DrawPrint: case DrawMetafile:
      s->Color = PrintParameters.Colored ? PaletteColor(r.Color) : PrintParameters.ShadowColor;
      break;
    case 13: case 17: case 19:
      s->Color = PrintParameters.HighlightColor;
      break;
    case 14: case 18:
      s->Color = PrintParameters.ShadowColor;
      break;
    case DrawGrey:
      s->Color = PaletteColor(3);
      break;
    default:   // modes 5 and 6 under the preview, and the modes no caller uses
      s->PenWidth = 1;
      return;
  }
  s->ColorChosen = 1;
  s->Rop = R2_COPYPEN;
  float scaled = ppm * width;
  // Only modes from 12 up can skip the division, and only with ScaleLineWidths on. A 0.3 mm line
  // at 20 pixels per mm is 6 pixels wide; a PrintWidthFaktor of 2 would make it 3.
  if (!(mode >= 12 && PrintParameters.ScaleLineWidths)) scaled /= PrintWidthFaktor();
  int w = (int)std::floor(scaled + 0.5f);
  s->OwnPenStyle = PS_INSIDEFRAME;
  if (PenOnlyType(r) || w <= 1) {
    s->OwnPenWidth = w;
  } else {
    // Square-ended lines are filled quadrilaterals; their outline pen is thin, and 2 pixels where
    // a mixed colour would otherwise dither a ragged edge.
    COLORREF c = s->Color;
    auto pure = [](int v) { return v == 0 || v == 255; };
    s->OwnPenWidth = pure(GetRValue(c)) && pure(GetGValue(c)) && pure(GetBValue(c)) ? 1 : 2;
    // Not the line's real width: any value of 2 or more makes ObjectDrawSetupFor choose
    // PenKindQuad, because bit 15 is set for every record that gets here.
    w = 2;
  }
  s->PenWidth = w;
  s->SetsTextColor = 1;
}

// Makes all the choices without touching a device context. The zeroed start matters: a Rop of 0, a
// null SharedPen and an OwnPenStyle of -1 each tell DrawRecord to leave that setting alone.
ObjectDrawSetup ObjectDrawSetupFor(int index, const View* view, int mode, int selected) {
  ObjectDrawSetup s = {};
  s.Draw = 1;
  s.OwnPenStyle = -1;
  s.PenWidth = 1;
  s.BondRecompute = !(mode == DrawNormal || (mode >= 12 && mode <= 19));
  const ObjectRecord& r = Rec(index);
  // The low 15 bits hold the width in hundredths of a millimetre: 0x8023 is a square-ended line of
  // 35, or 0.35 mm.
  float width = (r.WidthWord & 0x7FFF) * 0.01f;
  if (!ToolState.PreviewSwitch && mode < 12)
    ScreenSetup(index, mode, selected, &s);
  else
    FullSetup(r, view, mode, selected, width, &s);
  // The screen path leaves PenWidth at 1, so its objects are always thin. Otherwise bit 15 alone
  // decides, and a pen-only type carrying it also gets PenKindQuad while keeping its full-width
  // pen.
  if (s.PenWidth < 2)
    s.PenKind = PenKindThin;
  else if (!(r.WidthWord & 0x8000))
    s.PenKind = PenKindPen;
  else
    s.PenKind = PenKindQuad;
  s.PlainLines = ToolState.QuickDisplay || mode == DrawXor || mode == DrawXorTransform;
  return s;
}

// The early return keeps one brush per call, however often a drawing procedure asks; a second
// brush would overwrite the handle and leak the first. If creation fails the handle stays null and
// the next request tries again.
void ObjectFillBrushEnsure(ObjectDrawContext& c) {
  if (c.OwnBrush) return;
  c.OwnBrush = CreateSolidBrush(c.Color);
  if (c.OwnBrush) SelectObject(c.Dc, c.OwnBrush);
}

static void Dispatch(ObjectDrawContext& c) {
  switch (Rec(c.Index).Type) {
    case ObjLine: DrawLineObject(c); break;
    case ObjFrame: DrawFrameObject(c); break;
    case ObjArrow: DrawArrowObject(c); break;
    case ObjText: DrawLabel(c.Dc, c.Map, c.Index, c.Color, c.Mode); break;
    case ObjCircle: DrawCircleObject(c, 1); break;
    case ObjBezier: DrawBezierObject(c); break;
    case ObjAnchor: DrawAnchorObject(c); break;
    case ObjArcArrow: DrawArcArrowObject(c); break;
    case ObjBezierArrow: DrawBezierArrowObject(c); break;
    case ObjBond: DrawBondObject(c); break;
    case ObjAtom: DrawAtomObject(c); break;
    case ObjAromaticCircle: DrawAromaticCircleObject(c); break;
    case ObjMarker: DrawMarkerObject(c); break;
    default: break;   // 7 file objects of old drawings, 13 plain bonds of files, unknown types
  }
}

// Stock objects go in first because GDI does not delete a pen or brush while it is selected.
// Shared shade pens are only deselected. Nulling the handles makes a second call harmless, which
// curves with arrow heads depend on: they are released before the head and again at the end.
static void ReleaseOwn(ObjectDrawContext& c) {
  SelectObject(c.Dc, GetStockObject(BLACK_PEN));
  if (c.OwnPen) DeleteObject(c.OwnPen);
  c.OwnPen = nullptr;
  SelectObject(c.Dc, GetStockObject(BLACK_BRUSH));
  if (c.OwnBrush) DeleteObject(c.OwnBrush);
  c.OwnBrush = nullptr;
}

// From the choice of path on: colour, pen, brush, the type's drawing and the clean-up.
static void DrawRecord(HDC hdc, int index, const View* view, int mode, int selected, int head_only) {
  ObjectDrawSetup s = ObjectDrawSetupFor(index, view, mode, selected);
  if (!s.Draw) return;
  ObjectDrawContext c = {};
  c.Dc = hdc;
  c.Index = index;
  c.Map = view;
  c.Mode = mode;
  c.Color = s.Color;
  c.PenKind = s.PenKind;
  c.PlainLines = s.PlainLines;
  c.FillOnly = s.FillOnly;
  c.BondRecompute = s.BondRecompute;
  c.Selected = selected;
  c.HeadOnly = head_only;
  c.MarkerHalf = 0.6f * view->MmPerPixelX;
  // The raster operation and text colour are not put back afterwards, so a later draw that leaves
  // them alone inherits them.
  if (s.Rop) SetROP2(hdc, s.Rop);
  if (s.OwnPenStyle >= 0) {
    c.OwnPen = MakePen(s.OwnPenStyle, s.OwnPenWidth, s.Color);
    if (c.OwnPen) SelectObject(hdc, c.OwnPen);
  } else if (s.SharedPen) {
    SelectObject(hdc, s.SharedPen);
  }
  if (s.SetsTextColor) SetTextColor(hdc, s.Color);
  // Quad lines need their brush from the start. Other fills create it on demand through the
  // context, which is passed by reference so that ReleaseOwn finds it.
  if (s.PenKind == PenKindQuad) ObjectFillBrushEnsure(c);
  Dispatch(c);
  ReleaseOwn(c);
}

void DrawObject(HDC hdc, int index, const View* view, int mode) {
  if (index == 0) return;
  const ObjectRecord& r = Rec(index);
  if (r.DeletionGeneration != 0 || r.Type == ObjEmpty) return;
  // Runs before the setup because depth cueing reads the circle's Z from the record.
  if (r.Type == ObjAromaticCircle) UpdateAromaticCircle(index);
  // LabelsForOutput is global, so the caller's value is kept and restored; otherwise one printed
  // object would switch later screen labels to output form.
  const uint16_t output = LabelsForOutput;
  if (ToolState.PreviewSwitch || mode >= 12) LabelsForOutput = 1;
  DrawRecord(hdc, index, view, mode, (r.ObjectFlags & FlagSelected) != 0, 0);
  LabelsForOutput = output;
}

// Goes straight to DrawRecord, since the scratch slot lies past the count and takes its selected
// flag from the curve. The nested call ends with stock pen and brush selected, so the curve must
// have finished its own stroke before calling this.
void ObjectArrowHeadDraw(ObjectDrawContext& curve) {
  ReleaseOwn(curve);
  DrawRecord(curve.Dc, ObjectBuffer.Count + 2, curve.Map, curve.Mode, curve.Selected, 1);
}
