// The output passes: shadow and highlight copies, halos, the repair of bonds around foreground
// bonds, and the foreground objects on top.
#include "render/output_passes.h"
#include <cmath>
#include <vector>
#include "core/app_state.h"
#include "core/gdi_objects.h"
#include "core/seams.h"
#include "core/tool_state.h"
#include "model/atom_bond_index.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/statistics.h"
#include "render/circles_curves.h"
#include "render/filled_polygons.h"
#include "render/font_table.h"
#include "render/labels.h"
#include "render/lines_arrows.h"
#include "render/object_renderer.h"
#include "render/outline_regions.h"
#include "render/primitives.h"
#include "render/view.h"

// Runs the output as up to four passes over the object buffer, each made first with the shifted
// View of the highlight copy, then with that of the shadow copy, then for the drawing itself. When
// there are foreground objects, the drawing's pass 1 draws the others, pass 2 lays halos over
// them, pass 3 repairs the bonds around foreground bonds and pass 4 draws the foreground objects
// on top. DrawAllObjects holds the clip region and the abort flag for the whole run, while
// DrawOutputPass sets the halo brush and JunctionStartShift for one pass and resets them.
HRGN OutputClipRegion = nullptr;
uint16_t OutputProgress = 0;
uint16_t OutputAbortFlag = 0;
uint16_t BandingFlag = 0;
uint16_t ClipRegionsOff = 0;
int JunctionStartShift = 0;

OutputPassHooks OutputPassLinks = {};

static bool KeyHeld(int key) { return KeyStateAsync(key) < 0; }
static bool PreviewShown() { return ToolState.PreviewSwitch != 0; }
static void Progress(int code) {
  if (OutputPassLinks.ProgressStep) OutputPassLinks.ProgressStep(code);
}

// Without scaled line widths the stored shift is divided by the width factor: 1 mm at a factor of
// 0.5 gives 2 mm.
float OutputShadowShift() {
  const PrintParameterSet& p = PrintParameters;
  return p.ScaleLineWidths ? p.ShadowShift : p.ShadowShift / PrintWidthFaktor();
}

// Halo widths of one object (mm): H1 for filled shapes, H2 for stroked lines.
struct HaloWidths {
  float H1, H2;
};
// Level 1 adds no margin and each further level adds 0.1 mm before scaling. With level 3, a width
// word of 40, no scaling and no shadow or highlight, H1 is 0.2 and H2 is 0.2 + 40 * 0.005 = 0.4.
// The mask drops the top bit of the width word.
static HaloWidths HaloWidthsOf(const ObjectRecord& r) {
  const PrintParameterSet& p = PrintParameters;
  const float scale = p.ScaleLineWidths ? PrintWidthFaktor() : 1.0f;
  const float level = (r.ForegroundLevel - 1) * 0.1f * scale;
  float shift = 0;
  // Highlight decides when both effects are on, so the margin then grows by 0.6 d and not by d.
  if (p.Shadow || p.Highlight) shift = p.Highlight ? OutputShadowShift() * 0.6f : OutputShadowShift();
  const float half_width = (r.WidthWord & 0x7FFF) * 0.005f * scale;
  return {level + shift, level + shift + half_width};
}

static void Band(HDC dc, PointMm a, PointMm b, int object, const View* view, float half, float extra,
                 const RECT* out) {
  FillThickLine(dc, {a.X, a.Y, b.X, b.Y}, object, view, half, extra, out);
}

// The halo of a straight arrow (its frame is the record's).
static void ArrowHalo(HDC dc, int index, const View* view, const RECT* out, const HaloWidths& h) {
  const ArrowBody& a = Rec(index).Arrow;
  if (a.Length == 0) return;
  const int style = a.HeadStyle;
  const float body = a.Length - a.HeadLength;
  const bool broad = style >= 9 && style <= 13;
  if (!broad) {
    Band(dc, {0, 0}, {body, 0}, index, view, -h.H2, 0, out);
  } else {
    const PointMm shaft[4] = {{0, -a.ShaftWidth / 2}, {0, a.ShaftWidth / 2}, {body, a.ShaftWidth / 2},
                              {body, -a.ShaftWidth / 2}};
    FillObjectPolygon(dc, shaft, 4, index, 1, view, h.H1, out);
  }
  // Style 9 has two half heads on opposite sides and at opposite ends, each a stroked line. They
  // take H2, and the filled triangle below is skipped.
  if (style == 9) {
    Band(dc, {a.Length, -a.ShaftWidth / 2}, {body, -a.ShaftWidth / 2 - a.HeadWidth / 2}, index, view, h.H2, 0, out);
    Band(dc, {0, a.ShaftWidth / 2}, {a.HeadLength, a.ShaftWidth / 2 + a.HeadWidth / 2}, index, view, h.H2, 0, out);
    return;
  }
  // A broad arrow's head stands out by HeadWidth / 2 beyond each edge of the shaft. With Length
  // 10, HeadLength 3, HeadWidth 2 and ShaftWidth 1, the base corners are (7, -1.5) and (7, 1.5);
  // for a plain arrow they are (7, -1) and (7, 1).
  const float half = a.HeadWidth / 2 + (broad ? a.ShaftWidth / 2 : 0.0f);
  const PointMm head[3] = {{a.Length, 0}, {body, -half}, {body, half}};
  FillObjectPolygon(dc, head, 3, index, 1, view, h.H1, out);
}

// The halo of a curve arrow's head: a straight arrow of head style 1 in the scratch slot, from the
// head base to the tip. base and tip are in the curve's frame for circle arrows, world for
// Bezier arrows, as the head record expects them.
static void CurveHeadHalo(HDC dc, int curve, PointMm base_world, PointMm d, float head_width, float head_length,
                          uint16_t dash_word, const View* view, const RECT* out) {
  if (d.X == 0 && d.Y == 0) return;
  HeadRecordBuild(curve, base_world, d, HeadFilled, head_width, head_length, dash_word);
  // The scratch slot lies two past the last object, which is why callers must keep the slot count
  // + 2 free. The curve's level is copied in so that HaloWidthsOf gives the head the same margin
  // as its curve.
  const int scratch = ObjectBuffer.Count + 2;
  RecWrite(scratch).ForegroundLevel = Rec(curve).ForegroundLevel;
  ArrowHalo(dc, scratch, view, out, HaloWidthsOf(Rec(scratch)));
}

static float Distance(PointMm a, PointMm b) { return std::sqrt((a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y)); }

static void ArcHalo(HDC dc, int index, const View* view, const RECT* out, const HaloWidths& h) {
  const ObjectRecord& r = Rec(index);
  const CircleBody& c = r.Circle;
  const float two_pi = 6.283186f;
  float a = AngleFromUnits(c.StartAngle), b = AngleFromUnits(c.EndAngle);
  if (a < 0) a += two_pi;
  if (b < 0) b += two_pi;
  // The sweep runs from the end angle b up to the start angle a, so a must not be the smaller one.
  // Start 30 and end 130 degrees give a = 390 and a span of 260; Direction 1 takes the other way
  // round, 260 - 360 = -100 degrees.
  if (a < b) a += two_pi;
  float span = a == b ? two_pi : a - b;
  if (c.Direction == 1) span -= two_pi;
  // Sixty chords make a full circle, so 100 degrees give 16; very short arcs still get two.
  int n = (int)(std::fabs(span) * 60 / two_pi);
  if (n < 2) n = 2;
  std::vector<PointMm> q(n + 1);
  for (int k = 0; k <= n; ++k) {
    const float t = b + k * span / n;
    q[k] = {c.Radius * std::cos(t), c.Radius * std::sin(t)};
  }
  for (int k = 1; k <= n; ++k) Band(dc, q[k - 1], q[k], index, view, h.H2, 0, out);
  if (r.Type != ObjArcArrow) return;
  const ArcArrowBody& aa = r.ArcArrow;
  // q[0], at the end angle, is the tip. The first sample farther from it than the head length
  // becomes the head base; if the whole arc lies closer than that, no head halo is painted.
  for (int k = 1; k <= n; ++k) {
    if (Distance(q[k], q[0]) <= aa.HeadLength) continue;
    const PointMm base = ObjectPointToWorld(index, q[k].X, q[k].Y);
    // The base is passed in world coordinates, but the direction to the tip stays in the curve's
    // own frame.
    CurveHeadHalo(dc, index, base, {q[0].X - q[k].X, q[0].Y - q[k].Y}, aa.HeadWidth, aa.HeadLength, aa.DashWord,
                  view, out);
    return;
  }
}

static void BezierHalo(HDC dc, int index, const View* view, const RECT* out, const HaloWidths& h) {
  std::vector<PointMm> q;
  for (int k = 0; k <= 100; ++k) q.push_back(BezierPoint(index, k * 0.01f));
  // Object 0 marks the points as world points, unlike the arc, whose points are in the object's
  // frame.
  for (size_t k = 1; k < q.size(); ++k) Band(dc, q[k - 1], q[k], 0, view, h.H2, 0, out);
  Band(dc, q.back(), BezierPoint(index, 1.0f), 0, view, h.H2, 0, out);
  const ObjectRecord& r = Rec(index);
  if (r.Type != ObjBezierArrow) return;
  const uint32_t word = r.BezierArrow.ArrowHeadWord;
  const float length = ArrowHeadLength(word);
  // The tip is at curve parameter 0, and the base is searched from there as in ArcHalo.
  for (size_t k = 1; k < q.size(); ++k) {
    if (Distance(q[k], q[0]) <= length) continue;
    CurveHeadHalo(dc, index, q[k], {q[0].X - q[k].X, q[0].Y - q[k].Y}, ArrowHeadWidth(word), length,
                  r.BezierArrow.DashWord, view, out);
    return;
  }
}

static bool AtomValid(int atom) { return atom >= 1 && atom <= ObjectBuffer.Count && Rec(atom).Type == ObjAtom; }

static void BondHalo(HDC dc, int index, const View* view, const RECT* out, const HaloWidths& h) {
  const ObjectRecord& r = Rec(index);
  const BondBody& b = r.Bond;
  // Atom2 may be 0 for a bond with a free end, whose EndX and EndY are then absolute; otherwise
  // they are offsets from the second atom. A stale atom index leaves the bond without a halo.
  if (!AtomValid(b.Atom1) || (b.Atom2 != 0 && !AtomValid(b.Atom2))) return;
  const ObjectRecord& a1 = Rec(b.Atom1);
  const PointMm s = {a1.Atom.OriginX + b.StartX, a1.Atom.OriginY + b.StartY};
  PointMm e = {b.EndX, b.EndY};
  if (b.Atom2) e = {Rec(b.Atom2).Atom.OriginX + b.EndX, Rec(b.Atom2).Atom.OriginY + b.EndY};
  const PointMm d = {e.X - s.X, e.Y - s.Y};
  float len = std::sqrt(d.X * d.X + d.Y * d.Y);
  // The negated test also catches a NaN length, and the floor keeps the divisions by len below
  // finite.
  if (!(len >= 0.000001f)) len = 0.000001f;
  const float q = b.BondWidth1 / len;
  // n is perpendicular to the bond and BondWidth1 long: d = (3, 4) with width 1 gives q = 0.2 and
  // n = (-0.8, 0.6).
  const PointMm n = {-d.Y * q, d.X * q};
  const float scale = PrintParameters.ScaleLineWidths ? PrintWidthFaktor() : 1.0f;
  const float w = (r.WidthWord & 0x7FFF) * 0.005f * scale;
  switch (b.BondType) {
    case BondSingle: case BondBroken:
      Band(dc, s, e, 0, view, h.H2, 0, out);
      break;
    case BondDouble: case BondTriple: case BondZigzag: case BondWavy:
      Band(dc, s, e, 0, view, h.H2, b.BondWidth1 / 2, out);
      break;
    case BondThick: case BondThickHashed:
      Band(dc, s, e, 0, view, h.H1, b.BondWidth1 / 2, out);
      break;
    case BondWedge: case BondHashedWedge: {
      // The narrow end at s is as wide as the bond's line, w to each side, while the wide end at e
      // spans BondWidth1.
      const PointMm m = {-d.Y * w / len, d.X * w / len};
      const PointMm p[4] = {{e.X + n.X / 2, e.Y + n.Y / 2}, {e.X - n.X / 2, e.Y - n.Y / 2}, {s.X - m.X, s.Y - m.Y},
                            {s.X + m.X, s.Y + m.Y}};
      FillObjectPolygon(dc, p, 4, 0, 0, view, h.H1, out);
      break;
    }
    case BondAsymDouble: case BondAromatic: case BondDragAsymDouble: case BondDragAromatic: {
      // The second line lies on the n side and is shorter, so the band is centred half of n off
      // the axis and drawn in by BondWidth1 / √3 at both ends, 0.577 mm for a width of 1 mm.
      const PointMm t = {d.X * q * 0.57735f, d.Y * q * 0.57735f};
      Band(dc, {s.X + n.X / 2 + t.X, s.Y + n.Y / 2 + t.Y}, {e.X + n.X / 2 - t.X, e.Y + n.Y / 2 - t.Y}, 0, view, h.H2,
           b.BondWidth1 / 2, out);
      break;
    }
    default:   // invisible bonds have no halo
      break;
  }
}

// Selects no pen or brush itself; DrawOutputPass selects the null pen and the background brush
// before its loop.
int DrawHalo(HDC dc, int index, const View* view, const RECT* out) {
  if (index == 0) return 0;
  const ObjectRecord& r = Rec(index);
  const HaloWidths h = HaloWidthsOf(r);
  switch (r.Type) {
    case ObjLine:
      Band(dc, {0, 0}, {r.Line.Length, 0}, index, view, h.H2, 0, out);
      break;
    case ObjFrame: {
      const float w = r.Frame.FrameWidth, ht = r.Frame.FrameHeight;
      const PointMm c[5] = {{w, ht}, {0, ht}, {0, 0}, {w, 0}, {w, ht}};
      // Only the four sides get bands, so whatever lies inside the frame stays visible.
      for (int k = 0; k < 4; ++k) Band(dc, c[k], c[k + 1], index, view, h.H2, 0, out);
      break;
    }
    case ObjArrow:
      ArrowHalo(dc, index, view, out, h);
      break;
    case ObjText: case ObjAtom: {
      if (RecLabel(r)[0] == 0) break;
      float box[4];
      MeasureLabel(dc, view, index, box, 0, 0);
      const PointMm p[4] = {{box[0], box[1]}, {box[0], box[3]}, {box[2], box[3]}, {box[2], box[1]}};
      FillObjectPolygon(dc, p, 4, index, 1, view, h.H1, out);
      break;
    }
    case ObjCircle: case ObjAromaticCircle: case ObjArcArrow:
      ArcHalo(dc, index, view, out, h);
      break;
    case ObjBezier: case ObjBezierArrow:
      BezierHalo(dc, index, view, out, h);
      break;
    case ObjBond:
      BondHalo(dc, index, view, out, h);
      break;
    default:   // file objects, anchors, plain bonds and markers have none
      break;
  }
  return 0;
}

// On the canvas, passes 1 and 2 leave out objects whose region bits are valid but all clear.
// Objects past RegionBitsValidTo have no valid bits yet and are drawn.
static bool OnlyThroughRegions(HDC dc, int index, int pass) {
  if (pass > 2 || !ShellGdiObjects.CanvasDC || dc != ShellGdiObjects.CanvasDC) return false;
  const int fresh = RegionBitsValidTo;
  return index <= fresh && (Rec(index).ObjectFlags & RegionBitsMask) == 0;
}

void DrawOutputPass(HDC dc, const View* draw_view, const View* base_view, int mode, int foreground,
                    const RECT* out_rect, int pass) {
  if (!foreground && pass != 1) return;
  const bool report = mode >= DrawPrint && mode <= DrawShadow && BandingFlag == 0;
  HBRUSH halo_brush = nullptr;
  if (pass == 2) {
    const COLORREF c = PrintParameters.Backgroundtyp == 0 ? RGB(255, 255, 255)
                                                         : PaletteColor(PrintParameters.BackgroundColors[0]);
    halo_brush = CreateSolidBrush(c);
    SelectObject(dc, GetStockObject(NULL_PEN));
    if (halo_brush) SelectObject(dc, halo_brush);
  }
  if (pass == 3) JunctionStartShift = 1;
  if (pass == 4) JunctionStartShift = 2;
  Progress(0);
  const int count = ObjectBuffer.Count;
  for (int i = 1; i <= count; ++i) {
    // Leaving the loop instead of returning lets the resets after it run. The S key ends just this
    // pass here; DrawAllObjects decides in Aborted whether the later ones follow.
    if (OutputAbortFlag) break;
    if (i % 8 == 0 && KeyHeld('S')) break;
    const ObjectRecord& r = Rec(i);
    if (!IsLive(r)) continue;
    if (PrintParameters.SelectedOnly && !(r.ObjectFlags & FlagSelected)) continue;
    if (report && i % 4 == 0 && (pass != 3 || r.Type == ObjBond)) {
      ++OutputProgress;
      if (OutputPassLinks.PrintProgress) OutputPassLinks.PrintProgress(OutputProgress);
    }
    if (OnlyThroughRegions(dc, i, pass)) continue;
    const bool front = r.ForegroundLevel != 0;
    bool drawn = true;
    if (!foreground || (pass == 1 && !front)) {
      DrawObject(dc, i, draw_view, mode);
    } else if (pass == 2 && front) {
      DrawHalo(dc, i, draw_view, out_rect);
    } else if (pass == 3 && front && r.Type == ObjBond) {
      RedrawBondSurroundings(dc, draw_view, base_view, i, mode);
    } else if (pass == 4 && front) {
      // The output rectangle is selected again before each foreground object, so a clip region
      // left by an earlier step cannot cut it.
      if (mode < DrawMetafile) SelectClipRgn(dc, OutputClipRegion);
      DrawObject(dc, i, draw_view, mode);
    } else {
      drawn = false;
    }
    if (drawn) Progress(1);
  }
  if (pass == 3 || pass == 4) JunctionStartShift = 0;
  if (pass == 2) {
    // A brush must not be deleted while it is selected, so a stock brush takes its place first.
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    if (halo_brush) DeleteObject(halo_brush);
  }
}

static bool Aborted() { return OutputAbortFlag || (PreviewShown() && KeyHeld('S')); }

void DrawAllObjects(HDC dc, const View* view, const RECT* out_rect, int mode) {
  // Drawing changes no bond: the passes look up the bonds at an atom in the index throughout.
  AtomBondIndexScope bonds_at_atoms;
  const uint16_t labels_for_output = LabelsForOutput;
  LabelsForOutput = 1;   // the halos measure labels as the output draws them
  const PrintParameterSet& p = PrintParameters;
  const float d = OutputShadowShift();
  OutputClipRegion = CreateRectRgnIndirect(out_rect);
  OutputProgress = 0;
  BufferStatistics();
  const int foreground = ObjectStatistics.ForegroundObjects;
  bool stopped = false;
  for (int pass = 1; pass <= 4 && !stopped; ++pass) {
    if (p.Highlight) {
      if ((stopped = Aborted())) break;
      View copy = *view;
      copy.ViewOriginX += 0.6f * d;
      copy.ViewOriginY += 0.6f * d;
      // The copies get foreground 0 in passes 1 and 2: pass 1 then draws the foreground objects'
      // copies too, and pass 2 returns at once, so copies have no halos.
      DrawOutputPass(dc, &copy, view, mode + 1, pass >= 3, out_rect, pass);
    }
    if (p.Shadow) {
      if ((stopped = Aborted())) break;
      View copy = *view;
      copy.ViewOriginX -= d;
      copy.ViewOriginY -= d;
      DrawOutputPass(dc, &copy, view, mode + 2, pass >= 3, out_rect, pass);
    }
    if ((stopped = Aborted())) break;
    DrawOutputPass(dc, view, view, mode, foreground, out_rect, pass);
  }
  // With copies drawn, the repair runs once more for the unshifted drawing after pass 4.
  if (!stopped && (p.Shadow || p.Highlight) && !Aborted()) DrawOutputPass(dc, view, view, mode, foreground, out_rect, 3);
  if (mode < DrawMetafile) SelectClipRgn(dc, nullptr);
  if (OutputClipRegion) DeleteObject(OutputClipRegion);
  OutputClipRegion = nullptr;
  // Cleared at the end so that a cancelled run does not stop the next one.
  OutputAbortFlag = 0;
  LabelsForOutput = labels_for_output;
}
