// Bond and label outlines in device space and the repair of a foreground bond's surroundings.
#include "render/outline_regions.h"
#include <algorithm>
#include <cmath>
#include <vector>
#include "model/atom_bond_index.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/filled_polygons.h"
#include "render/labels.h"
#include "render/object_renderer.h"
#include "render/output_passes.h"
#include "render/view.h"

// Turns bonds and labels into device-space quadrilaterals and uses them to redraw what lies around
// a foreground bond. OutlinePoints is shared scratch: the region builders overwrite it, and
// CrossingBox reads the outline built last, so a caller that needs one for longer must copy it.
// RedrawBondSurroundings copies the halo's corners, then has RepairRound intersect them with each
// ordinary bond at the two atoms and redraw that bond inside a small clip box. Labelled atoms get
// a second round against LabelQuad, the label's own outline. Corner order matters throughout,
// because sides 1-2 and 3-0 are taken as the long ones.
OutlinePointSet OutlinePoints = {};
PointMm LabelQuad[5] = {};

static POINT Device(const View* view, PointMm p) { return WorldToDevice(view, p.X, p.Y); }

// Highlight takes precedence and uses 60 percent of the shift: 0.5 becomes 0.3 with
// ScaleLineWidths on. With it off, a PrintWidthFaktor of 2 would first halve the shift, giving
// 0.15.
float HaloShadowShift() {
  const PrintParameterSet& p = PrintParameters;
  if (!p.Shadow && !p.Highlight) return 0;
  float s = p.ScaleLineWidths ? p.ShadowShift : p.ShadowShift / PrintWidthFaktor();
  return p.Highlight ? s * 0.6f : s;
}

// The caller owns the region and must delete it; null means GDI could not make one.
static HRGN RegionOfOutline() { return CreatePolygonRgn(OutlinePoints.Points, OutlinePoints.Count, WINDING); }

// Widens the segment by |r| to both sides and extends it by |r| at the start; the end is extended
// only when r is not negative. From (0,0) to (10,0) with r = 1 the corners are (-1,1), (-1,-1),
// (11,-1), (11,1); with r = -1 the last two lie at x = 10.
HRGN LineQuadRegion(HDC, const SegmentMm& segment, const View* view, float r) {
  const float dx = segment.X2 - segment.X1, dy = segment.Y2 - segment.Y1;
  const float len = std::sqrt(dx * dx + dy * dy);
  // Written as a negation so that a NaN length is rejected as well. OutlinePoints then still holds
  // the previous outline.
  if (!(len >= 1e-6f)) return nullptr;
  const float u = std::fabs(r) / len;
  const PointMm n = {-dy * u, dx * u}, e = {dx * u, dy * u};
  const PointMm end = r < 0 ? PointMm{0, 0} : e;
  const PointMm s = {segment.X1, segment.Y1}, t = {segment.X2, segment.Y2};
  const PointMm c[4] = {{s.X + n.X - e.X, s.Y + n.Y - e.Y}, {s.X - n.X - e.X, s.Y - n.Y - e.Y},
                        {t.X - n.X + end.X, t.Y - n.Y + end.Y}, {t.X + n.X + end.X, t.Y + n.Y + end.Y}};
  for (int i = 0; i < 4; ++i) OutlinePoints.Points[i] = Device(view, c[i]);
  OutlinePoints.Count = 4;
  return RegionOfOutline();
}

// A nonzero object means the points are in that object's own coordinates and are converted first,
// so that d inflates the polygon in world units. Five points is the size of the local buffer.
HRGN ObjectPolygonRegion(HDC, const PointMm* points, int n, int object, const View* view, float d) {
  if (n < 1 || n > 5) return nullptr;
  PointMm world[5];
  for (int i = 0; i < n; ++i) world[i] = object ? ObjectPointToWorld(object, points[i].X, points[i].Y) : points[i];
  InflatePolygon(world, n, d);
  for (int i = 0; i < n; ++i) OutlinePoints.Points[i] = Device(view, world[i]);
  OutlinePoints.Count = n;
  return RegionOfOutline();
}

// The upper limit also excludes the scratch slots past the count.
static bool AtomIndexValid(int atom) {
  return atom >= 1 && atom <= ObjectBuffer.Count && Rec(atom).Type == ObjAtom;
}

// The drawn ends of a bond: the atoms' positions plus the end offsets the bond renderer left.
static bool BondDrawnEnds(int bond, PointMm* s, PointMm* e) {
  const BondBody& b = Rec(bond).Bond;
  if (!AtomIndexValid(b.Atom1)) return false;
  const ObjectRecord& a1 = Rec(b.Atom1);
  *s = {a1.Atom.OriginX + b.StartX, a1.Atom.OriginY + b.StartY};
  // A free end has no atom to be relative to, so EndX and EndY are the position itself here, not
  // an offset.
  if (b.Atom2 == 0) {
    *e = {b.EndX, b.EndY};
    return true;
  }
  if (!AtomIndexValid(b.Atom2)) return false;
  const ObjectRecord& a2 = Rec(b.Atom2);
  *e = {a2.Atom.OriginX + b.EndX, a2.Atom.OriginY + b.EndY};
  return true;
}

// Builds the bond's outline into OutlinePoints; the region when one could be made.
static HRGN BondOutlineBuild(HDC dc, int bond, const View* view, int with_halo, bool* built) {
  *built = false;
  const ObjectRecord& r = Rec(bond);
  PointMm s, e;
  if (r.Bond.BondType == BondInvisible || !BondDrawnEnds(bond, &s, &e)) return nullptr;
  const PointMm d = {e.X - s.X, e.Y - s.Y};
  float len = std::sqrt(d.X * d.X + d.Y * d.Y);
  // Keeps the divisions below finite for a bond of no length. LineQuadRegion measures the segment
  // again and still refuses it.
  if (!(len > 1e-6f)) len = 1e-6f;
  const float w1 = r.Bond.BondWidth1;
  const float k = w1 / len;
  // Perpendicular to the bond and w1 long: d = (10,0) with w1 = 2 gives (0,2).
  const PointMm n = {-d.Y * k, d.X * k};
  // Half the line width: 0.005 is half of a hundredth of a millimetre, so a width word of 35 gives
  // 0.175 mm.
  const float hw = (r.WidthWord & 0x7FFF) * 0.005f;
  // Each foreground level above the first adds 0.1 mm of halo: level 3 gives 0.2, levels 0 and 1
  // give none.
  const float h = r.ForegroundLevel ? (r.ForegroundLevel - 1) * 0.1f : 0.0f;
  const float x = with_halo ? h + HaloShadowShift() : 0.0f;
  HRGN region = nullptr;
  switch (r.Bond.BondType) {
    case BondSingle: case BondBroken:
      region = LineQuadRegion(dc, {s.X, s.Y, e.X, e.Y}, view, hw + x);
      break;
    case BondDouble: case BondTriple: case BondThick: case BondThickHashed: case BondZigzag: case BondWavy:
      region = LineQuadRegion(dc, {s.X, s.Y, e.X, e.Y}, view, w1 * 0.5f + hw + x);
      break;
    case BondAsymDouble: case BondAromatic: case BondDragAsymDouble: case BondDragAromatic: {
      // The second line lies on one side only, so the centre line moves by half of w1 and each end
      // is pulled in by 0.577 * w1, the tangent of 30 degrees. For a bond from (0,0) to (10,0)
      // with w1 = 2 it runs from about (1.15,1) to (8.85,1).
      const float t = 0.57735f * k;
      region = LineQuadRegion(dc, {s.X + n.X / 2 + t * d.X, s.Y + n.Y / 2 + t * d.Y,
                                   e.X + n.X / 2 - t * d.X, e.Y + n.Y / 2 - t * d.Y}, view, w1 * 0.5f + hw + x);
      break;
    }
    case BondWedge: case BondHashedWedge: {
      const float q = hw / len;
      const PointMm m = {-d.Y * q, d.X * q};
      // The wide end is at e and the narrow one at s. Listed this way, sides 1-2 and 3-0 are the
      // slanted long ones, matching LineQuadRegion.
      const PointMm p[4] = {{e.X + n.X / 2, e.Y + n.Y / 2}, {e.X - n.X / 2, e.Y - n.Y / 2},
                            {s.X - m.X, s.Y - m.Y}, {s.X + m.X, s.Y + m.Y}};
      region = ObjectPolygonRegion(dc, p, 4, 0, view, x);
      break;
    }
    default:
      return nullptr;
  }
  *built = region != nullptr;
  return region;
}

// Without the halo the call serves only to leave the outline in OutlinePoints; the region is
// dropped and null returned even on success.
HRGN BondOutlineRegion(HDC dc, int bond, const View* view, int with_halo) {
  bool built;
  HRGN region = BondOutlineBuild(dc, bond, view, with_halo, &built);
  if (with_halo) return region;
  if (region) DeleteObject(region);
  return nullptr;
}

int AtomLabelQuad(HDC dc, int atom, const View* view) {
  float box[4];
  MeasureLabel(dc, view, atom, box, 0, 0);
  PointMm q[4] = {{box[0], box[3]}, {box[2], box[3]}, {box[2], box[1]}, {box[0], box[1]}};
  for (PointMm& p : q) p = ObjectPointToWorld(atom, p.X, p.Y);
  const PrintParameterSet& pp = PrintParameters;
  float level = (Rec(atom).ForegroundLevel - 1) * 0.1f;
  // Cancels the division by the same factor in the next statement, so with ScaleLineWidths on the
  // level keeps its 0.1 mm steps.
  if (pp.ScaleLineWidths) level *= PrintWidthFaktor();
  InflatePolygon(q, 4, std::fabs(HaloShadowShift() + level) / PrintWidthFaktor());
  for (int i = 0; i < 4; ++i)
    LabelQuad[i] = {(q[i].X - view->ViewOriginX) * view->PixelsPerMmX, (q[i].Y - view->ViewOriginY) * view->PixelsPerMmY};
  // Repeating the first corner lets CrossingBox walk four edges without wrapping the index.
  LabelQuad[4] = LabelQuad[0];
  return 1;
}

static bool HasLabel(int atom) { return RecLabel(Rec(atom))[0] != 0; }

// Where the long sides of the outline in OutlinePoints cross the four edges: the box around
// those points, widened by m pixels. Empty when x0 > x1.
static RECT CrossingBox(const PointMm edges[5], int m) {
  // Starts inside out, so an outline that crosses no edge leaves left greater than right and the
  // caller skips it.
  RECT box = {32000, 32000, -32000, -32000};
  const POINT* q = OutlinePoints.Points;
  const SegmentMm sides[2] = {{(float)q[1].x, (float)q[1].y, (float)q[2].x, (float)q[2].y},
                              {(float)q[3].x, (float)q[3].y, (float)q[0].x, (float)q[0].y}};
  for (int k = 0; k < 4; ++k) {
    const SegmentMm edge = {edges[k].X, edges[k].Y, edges[k + 1].X, edges[k + 1].Y};
    for (const SegmentMm& side : sides) {
      PointMm p;
      if (!(LineIntersect(edge, side, &p) & 1)) continue;
      const LONG x = DeviceCoordinate(std::trunc(p.X)), y = DeviceCoordinate(std::trunc(p.Y));
      // A crossing at (120.7, 80.2) with m = 5 gives a box from 115 to 125 and from 75 to 85;
      // further crossings only enlarge it.
      box.left = std::min(box.left, x - m);
      box.top = std::min(box.top, y - m);
      box.right = std::max(box.right, x + m);
      box.bottom = std::max(box.bottom, y + m);
    }
  }
  return box;
}

// One round over the ordinary bonds at the atom against the four edges.
static void RepairRound(HDC dc, const View* view, const View* base_view, int bond, int atom, const PointMm edges[5],
                        int m, int mode) {
  static std::vector<uint16_t> bonds;
  AtomBondsCollect(atom, bonds);
  const std::vector<uint16_t> around = bonds;   // DrawObject may collect again
  for (uint16_t x : around) {
    const ObjectRecord& r = Rec(x);
    // Foreground bonds are left out, the one being repaired among them, so only level 0 bonds are
    // redrawn over the halo's edge.
    if (x == bond || r.ForegroundLevel != 0 || r.Bond.BondType == BondInvisible) continue;
    bool built;
    HRGN outline = BondOutlineBuild(dc, x, base_view, 0, &built);
    if (outline) DeleteObject(outline);
    // After a failed build OutlinePoints may still describe another bond, so it must not reach
    // CrossingBox.
    if (!built) continue;
    RECT box = CrossingBox(edges, m);
    if (box.left > box.right || box.top > box.bottom) continue;
    OutputClipPolygon[0] = {box.left, box.top};
    OutputClipPolygon[1] = {box.right, box.top};
    OutputClipPolygon[2] = {box.right, box.bottom};
    OutputClipPolygon[3] = {box.left, box.bottom};
    // The clip polygon must be filled before this is switched on. It is switched off right after
    // the draw so that the box affects this one bond only.
    OutputClipOn = 1;
    if (mode < DrawMetafile) SelectClipRgn(dc, OutputClipRegion);
    DrawObject(dc, x, view, mode);
    OutputClipOn = 0;
  }
}

void RedrawBondSurroundings(HDC dc, const View* view, const View* base_view, int bond, int mode) {
  // Half a millimetre in whole pixels, so 10 pixels per mm give 5.
  const int m = (int)(base_view->PixelsPerMmX / 2);
  bool built;
  HRGN halo = BondOutlineBuild(dc, bond, base_view, 1, &built);
  if (!halo) return;
  PointMm qb[5];
  // Copied at once, because RepairRound builds other bonds' outlines into the same array.
  for (int i = 0; i < 4; ++i) qb[i] = {(float)OutlinePoints.Points[i].x, (float)OutlinePoints.Points[i].y};
  qb[4] = qb[0];
  const BondBody& b = Rec(bond).Bond;
  const int atoms[2] = {b.Atom1, b.Atom2};
  for (int atom : atoms) {
    // Also skips the missing second atom of a bond with a free end.
    if (!AtomIndexValid(atom)) continue;
    RepairRound(dc, view, base_view, bond, atom, qb, m, mode);
    if (!HasLabel(atom)) continue;
    AtomLabelQuad(dc, atom, view);
    PointMm lq[5];
    for (int i = 0; i < 5; ++i) lq[i] = LabelQuad[i];
    RepairRound(dc, view, base_view, bond, atom, lq, m, mode);
    if (Rec(atom).ForegroundLevel != 0) continue;
    // The ordinary label of a foreground bond's atom, again inside the halo.
    if (mode < DrawMetafile && !ClipRegionsOff) {
      // SelectClipRgn works on a copy, so halo stays ours: it can be used again for the second
      // atom and is deleted at the end.
      SelectClipRgn(dc, halo);
      DrawObject(dc, atom, view, mode);
      SelectClipRgn(dc, OutputClipRegion);
    } else {
      if (mode < DrawMetafile) SelectClipRgn(dc, nullptr);
      DrawObject(dc, atom, view, mode);
      if (mode < DrawMetafile) SelectClipRgn(dc, OutputClipRegion);
    }
  }
  DeleteObject(halo);
}
