// Atom and aromatic circle drawing, and the aromatic circle's geometry from its ring atoms.
#include "render/atoms_aromatic.h"
#include <cmath>
#include <cstring>
#include "model/geometry.h"
#include "model/object_buffer.h"
#include "model/record_finite.h"
#include "render/object_renderer.h"
#include "render/circles_curves.h"
#include "render/labels.h"
#include "render/primitives.h"

void DrawAtomObject(ObjectDrawContext& c) {
  const ObjectRecord& r = Rec(c.Index);
  if (RecLabel(r)[0]) {
    DrawLabel(c.Dc, c.Map, c.Index, c.Color, c.Mode);
    return;
  }
  // Printed output never shows a bare atom; on the screen a selected one shows its square (in
  // the erase modes the colour is the background, so the square goes away).
  if (!c.Selected || c.Mode >= 12) return;
  const int rop = c.Mode == DrawXor || c.Mode == DrawXorTransform ? R2_XORPEN : R2_COPYPEN;
  MarkerSquareDraw(c.Dc, c.Map, PointMm{r.Atom.OriginX, r.Atom.OriginY}, c.MarkerHalf, c.Color, rop);
}

void DrawAromaticCircleObject(ObjectDrawContext& c) {
  // Outline only: the circle body's fill colour byte is part of the aromatic circle's depth.
  DrawCircleObject(c, 0);
}

namespace {

// The circle's centre, depth, radius and matrix from its ring atoms and SizePercent, into rec (a
// copy of the circle). False when it has no ring atoms, or one of them is no atom of the drawing
// (a damaged record): the circle keeps the shape it has.
bool CircleShape(ObjectRecord& rec) {
  AromaticCircleBody& a = rec.Aromatic;
  int n = 0;
  for (; n < 7 && a.RingAtoms[n] != 0; ++n)
    if (a.RingAtoms[n] > ObjectBuffer.Count || Rec(a.RingAtoms[n]).Type != ObjAtom) return false;
  if (n == 0) return false;
  float cx = 0, cy = 0, cz = 0;
  for (int i = 0; i < n; ++i) {
    const TextBody& t = Rec(a.RingAtoms[i]).Atom;
    cx += t.OriginX;
    cy += t.OriginY;
    cz += t.Z;
  }
  cx /= n;
  cy /= n;
  cz /= n;
  a.OriginX = cx;
  a.OriginY = cy;
  a.Z = cz;
  a.StartAngle = a.EndAngle = 0;
  a.Radius = 1.0f;
  const float size = a.SizePercent * 0.01f;

  for (int i = 0; i < n; ++i) {
    const TextBody& ai = Rec(a.RingAtoms[i]).Atom;
    const TextBody& aj = Rec(a.RingAtoms[(i + 1) % n]).Atom;
    if (!(std::fabs(ai.Z - aj.Z) > 1e-6f)) continue;
    // The tilted ring: the first edge with a depth difference decides. P, on the edge's line at
    // the centre's depth, lies with the centre on a line parallel to the drawing: the unshortened
    // radius. Q, a quarter turn from it in the drawing plane, turned into the ring's plane, gives
    // the foreshortened one.
    const float f = (ai.Z - cz) / (ai.Z - aj.Z);
    const float px = ai.OriginX + f * (aj.OriginX - ai.OriginX), py = ai.OriginY + f * (aj.OriginY - ai.OriginY);
    const float mx = (ai.OriginX + aj.OriginX) / 2 - cx, my = (ai.OriginY + aj.OriginY) / 2 - cy,
                mz = (ai.Z + aj.Z) / 2 - cz;
    const float r = std::sqrt(mx * mx + my * my + mz * mz);
    const float pd = std::hypot(px - cx, py - cy);
    if (!(pd > 1e-6f)) break;   // a ring collapsed onto its centre: taken as flat
    const float alpha = (float)SafeAtan2(py - cy, px - cx);
    float q[3] = {cx + r * -(py - cy) / pd, cy + r * (px - cx) / pd, cz};
    const float centre[3] = {cx, cy, cz}, level[3] = {px, py, cz}, ideal[3] = {q[0], q[1], q[2]};
    const float corner[3] = {aj.OriginX, aj.OriginY, aj.Z};
    PointFrameMap(q, centre, level, corner, centre, level, ideal);
    const float b0 = std::hypot(q[0] - cx, q[1] - cy);
    const float ma = size * r, mb = size * b0;
    rec.Matrix[0] = ma * std::cos(alpha);
    rec.Matrix[1] = ma * std::sin(alpha);
    rec.Matrix[2] = -mb * std::sin(alpha);
    rec.Matrix[3] = mb * std::cos(alpha);
    return true;
  }
  // Flat ring: the inner radius of a regular n-gon whose corners lie as far out as the first atom.
  const TextBody& first = Rec(a.RingAtoms[0]).Atom;
  const float d = std::hypot(first.OriginX - cx, first.OriginY - cy);
  const float s = d * std::sin(ModelPi / n);
  const float r = std::sqrt(std::fmax(d * d - s * s, 0.0f));
  rec.Matrix[0] = rec.Matrix[3] = size * r;
  rec.Matrix[1] = rec.Matrix[2] = 0.0f;
  return true;
}

}  // namespace

void UpdateAromaticCircle(int index) {
  ObjectRecord shaped = Rec(index);
  if (!CircleShape(shaped) || !memcmp(&shaped, &Rec(index), sizeof shaped)) return;
  // Written as a change of its own: a shape past the drawing's reach (a ring drawn out far, a large
  // size) is not taken, the circle keeps the shape it had, and the drawing stays one that saves.
  RecordsChange change(RecordsChange::Some);
  change.Alter((uint16_t)index) = shaped;
  change.Holds();
}
