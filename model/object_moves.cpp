// Planar and spatial moves of object ranges, turning single objects, and the centroid.
#include "model/object_moves.h"
#include <cmath>
#include "model/geometry.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "model/record_finite.h"

namespace {

// Shifts and turns drawing records in place and averages their positions. The range moves test
// each record number against the filter and take a record from the caller's change only when it
// passes; the single-record moves go straight to the same shifting helper. Turning works on one
// record the caller already holds and keeps the sine and cosine of the last angle in a file-wide
// cache, so turning many records by one angle computes them once. The centroid uses the same
// filter but alters nothing.
bool PassesFilter(const ObjectRecord& r, uint16_t filter) {
  if (!IsLive(r)) return false;
  if (filter == MoveFilterSelected) return (r.ObjectFlags & FlagSelected) != 0;
  if (filter == MoveFilterActive) return (r.ObjectFlags & FlagActive) != 0;
  return true;
}

bool HasOrigin(uint8_t type) { return RecordHasOrigin(type); }

bool HasFourPoints(uint8_t type) { return type == ObjBezier || type == ObjBezierArrow; }

// Reaches the origin of each origin type through Line, since those bodies all begin with the same
// OriginX, OriginY pair. A spatial move leaves bonds untouched, without even setting Recompute.
void MoveRecord(ObjectRecord& r, float dx, float dy, float dz, bool spatial) {
  if (HasOrigin(r.Type)) {
    r.Line.OriginX += dx;
    r.Line.OriginY += dy;
    if (spatial && r.Type == ObjAtom) r.Atom.Z += dz;   // a circle keeps its own depth
  } else if (HasFourPoints(r.Type)) {
    for (int i = 0; i < 4; ++i) {
      r.Bezier.PointX[i] += dx;
      r.Bezier.PointY[i] += dy;
    }
  } else if (r.Type == ObjBond && !spatial) {
    r.Bond.Recompute = 1;
  }
}

// The last angle ObjectRotate was given, with sine and cosine of its negation.
struct RotationCache {
  // Starts false with the rest of the zeroed cache. Without it a first turn by 0 would match the
  // zero Angle and use a Cos of 0, which collapses points onto the centre.
  bool Valid;
  float Angle, Sin, Cos;
} Cache;

// Needs a filled Cache. Both offsets are taken before x is overwritten, because the new y depends
// on the old x. For a quarter turn Sin is -1 and Cos 0, so a point 10 to the right of the centre
// goes to cy - 10.
void TurnPoint(float& x, float& y, float cx, float cy) {
  float ox = x - cx, oy = y - cy;
  x = cx + Cache.Cos * ox - Cache.Sin * oy;
  y = cy + Cache.Sin * ox + Cache.Cos * oy;
}

// The two axes are directions, not positions, so they turn about (0, 0) and keep their lengths.
void TurnMatrix(ObjectRecord& r) {
  TurnPoint(r.Matrix[0], r.Matrix[1], 0.0f, 0.0f);
  TurnPoint(r.Matrix[2], r.Matrix[3], 0.0f, 0.0f);
}

}  // namespace

void ObjectsMove(RecordsChange& change, uint16_t first, uint16_t last, float dx, float dy, uint16_t filter) {
  if (first == 0) first = 1;
  if (last == 0) last = ObjectBuffer.Count;
  // The 32-bit counter lets the loop end when last is 65535; a 16-bit one would wrap to 0 and
  // never pass it.
  for (uint32_t i = first; i <= last; ++i)
    if (PassesFilter(Rec(i), filter)) MoveRecord(change.Alter((uint16_t)i), dx, dy, 0.0f, false);
}

void ObjectsMove3D(RecordsChange& change, uint16_t first, uint16_t last, const float delta[3], uint16_t filter) {
  for (uint32_t i = first; i <= last; ++i)
    if (PassesFilter(Rec(i), filter)) MoveRecord(change.Alter((uint16_t)i), delta[0], delta[1], delta[2], true);
}

void ObjectRotate(ObjectRecord& r, const float centre[3], const float* axis_point, float angle) {
  if (!IsLive(r)) return;
  if (!Cache.Valid || Cache.Angle != angle) {
    Cache.Valid = true;
    Cache.Angle = angle;
    Cache.Sin = std::sin(-angle);
    Cache.Cos = std::cos(-angle);
  }
  float cx = centre[0], cy = centre[1];
  switch (r.Type) {
    case ObjLine: case ObjFrame: case ObjArrow: case ObjText: case ObjCircle: case ObjAnchor:
    case ObjArcArrow:
      TurnPoint(r.Line.OriginX, r.Line.OriginY, cx, cy);
      TurnMatrix(r);
      break;
    case ObjBezier: case ObjBezierArrow:
      for (int i = 0; i < 4; ++i) TurnPoint(r.Bezier.PointX[i], r.Bezier.PointY[i], cx, cy);
      if (r.Type == ObjBezier) TurnMatrix(r);
      break;
    case ObjAtom: {
      bool planar = axis_point == nullptr || (axis_point[0] == cx && axis_point[1] == cy);
      if (planar) {
        TurnPoint(r.Atom.OriginX, r.Atom.OriginY, cx, cy);
        if (SystemParameters.Atom_like_Text) TurnMatrix(r);
        break;
      }
      float d[3] = {axis_point[0] - centre[0], axis_point[1] - centre[1], axis_point[2] - centre[2]};
      float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      // So short an axis gives no reliable direction to divide out, so the atom stays where it is.
      if (std::fabs(length) < 0.000001f) break;
      float p[3] = {r.Atom.OriginX, r.Atom.OriginY, r.Atom.Z};
      // Reversing the unit axis has the same effect as negating the angle, which the cache does
      // for planar turns.
      RotatePoint3D(p, centre, -d[0] / length, -d[1] / length, -d[2] / length, angle);
      r.Atom.OriginX = p[0];
      r.Atom.OriginY = p[1];
      r.Atom.Z = p[2];
      // The label frame keeps its matrix after a turn in space, also for an atom left in the plane.
      break;
    }
    default:
      break;   // file objects, bonds, aromatic circles, markers
  }
}

// MoveRecord writes through Line for the types listed here, so a type may be added only if its
// body starts with the origin pair.
bool RecordHasOrigin(uint8_t type) {
  switch (type) {
    case ObjLine: case ObjFrame: case ObjArrow: case ObjText: case ObjCircle: case ObjAnchor:
    case ObjArcArrow: case ObjAtom: case ObjAromaticCircle:
      return true;
    default:
      return false;
  }
}

void RecordMove(ObjectRecord& r, float dx, float dy) { MoveRecord(r, dx, dy, 0.0f, false); }
void RecordMove3D(ObjectRecord& r, const float delta[3]) { MoveRecord(r, delta[0], delta[1], delta[2], true); }

uint16_t ObjectsCentroid(float out[3], uint16_t filter) {
  double sx = 0.0, sy = 0.0, sz = 0.0;
  uint32_t count = 0;
  auto add = [&](float x, float y) {
    sx += x;
    sy += y;
    ++count;
  };
  for (uint32_t i = 1; i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& r = Rec(i);
    if (!PassesFilter(r, filter)) continue;
    switch (r.Type) {
      case ObjLine: case ObjArrow: {
        float length = r.Type == ObjLine ? r.Line.Length : r.Arrow.Length;
        add(r.Line.OriginX, r.Line.OriginY);
        add(r.Line.OriginX + length * r.Matrix[0], r.Line.OriginY + length * r.Matrix[1]);
        break;
      }
      case ObjFrame: {
        float x = r.Frame.OriginX, y = r.Frame.OriginY;
        float wx = r.Frame.FrameWidth * r.Matrix[0], wy = r.Frame.FrameWidth * r.Matrix[1];
        float hx = r.Frame.FrameHeight * r.Matrix[2], hy = r.Frame.FrameHeight * r.Matrix[3];
        add(x, y);
        add(x + wx, y + wy);
        add(x + wx + hx, y + wy + hy);
        add(x + hx, y + hy);
        break;
      }
      case ObjText: case ObjCircle: case ObjArcArrow:
        add(r.Line.OriginX, r.Line.OriginY);
        break;
      case ObjAtom:
        add(r.Atom.OriginX, r.Atom.OriginY);
        sz += r.Atom.Z;
        break;
      case ObjBezier: case ObjBezierArrow:
        add(r.Bezier.PointX[0], r.Bezier.PointY[0]);
        add(r.Bezier.PointX[1], r.Bezier.PointY[1]);
        break;
      default:
        break;   // anchors, bonds, aromatic circles, markers, file objects
    }
  }
  if (count == 0) {
    out[0] = out[1] = out[2] = 0.0f;
    return 0;
  }
  out[0] = (float)(sx / count);
  out[1] = (float)(sy / count);
  // One atom at depth 3 and one line make 3 points, so z becomes 1, not 3.
  out[2] = (float)(sz / count);
  return (uint16_t)count;
}
