// AutoChem placement of the end atom of a bond.
#include "canvas/autochem_placement.h"
#include <windows.h>
#include <cmath>
#include <cstdio>
#include "canvas/canvas_context.h"
#include "core/app_state.h"
#include "core/seams.h"
#include "core/tool_state.h"
#include "model/autochem_geometry.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/primitives.h"
#include "render/screen_colors.h"
#include "render/view.h"

// Works out where the free end of a bond can go around its start atom, then either lists and draws
// those places or moves the caller's point onto the nearest one. AutoChemSnap checks the state and
// finds the centre atom; AutoChemSnap2D handles the flat case from the neighbours' directions, and
// NewAtomPlace3D supplies the places for a compass type. The list keeps the centre in entry 0 and
// the places from entry 1. An erase repaints from this list, so drawn lines must be erased before
// the list is filled again.
AutoChemCandidateList AutoChemCandidates = {};

namespace {

constexpr float Pi = 3.1415929f;
constexpr float TwoPi = 6.283186f;
constexpr double HalfPi = 1.5707964897155762;
constexpr float DegreeFactor = 3.1415929f / 180.0f;
// About 3.6 degrees in radians; a direction closer than this to an existing bond is refused.
constexpr double MinGap = 0.06283185958862304;
constexpr float PointerTolerance = 1e-6f;
enum : uint16_t { AutoDistanceBit = 1, AutoAngleBit = 2 };
enum { AngleFieldId = 4 };

// Degrees from the x axis, ended by -1. Both 0 and 360 are present because the search compares
// plain differences: a pointer at 350 degrees is 10 from 360, but without that entry it would go
// to 330.
const float NoBondTable[] = {0, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 360, -1};
// Degrees relative to the line from the neighbour through the centre, so 0 runs straight on and 60
// or 300 leaves 120 degrees between the two bonds.
const float OneBondTable[] = {0, 60, 90, 270, 300, 360, -1};

// Set by a compute that drew nothing, so that the erase after it only empties the list.
bool Forced = false;

// Direction from q to p in radians, with negative results of atan2 lifted by a full turn.
// Coinciding points give 0, so callers that must tell them apart test for that first.
float Direction(float px, float py, float qx, float qy) {
  if (px == qx && py == qy) return 0;
  float a = std::atan2(py - qy, px - qx);
  if (a < 0) a += TwoPi;
  return a;
}

// The bond length of the candidates: the grid's point distance or AutoDistance.
float BondLength() {
  return SystemParameters.Auto_like_Grid ? GridParameters.PointDistance[ToolState.CurrentGrid & 1]
                                         : SystemParameters.AutoDistance;
}

// A thin line from the candidate to the centre in colour, with the copy pen.
void CandidateLine(const View* view, const float c[3], const float centre[3], COLORREF color) {
  HDC dc = CanvasFeedbackDc();
  if (!dc || !view) return;
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ old_pen = SelectObject(dc, pen);
  const int old_rop = SetROP2(dc, R2_COPYPEN);
  const SegmentMm s = {c[0], c[1], centre[0], centre[1]};
  DrawThickLine(dc, 0, s, view, PenKindThin, 0, 0);
  SetROP2(dc, old_rop);
  // The old pen goes back before the delete, since a pen still selected into a device context must
  // not be deleted.
  SelectObject(dc, old_pen);
  DeleteObject(pen);
}

bool Listing(int op) { return op == AutoChemShow || op == AutoChemShowReset || op == AutoChemCompute; }
bool Drawing(int op) { return op == AutoChemShow || op == AutoChemShowReset; }

// Appends the candidate at the direction and draws it for the show operations.
void Candidate(int op, const View* view, const float c[3], float length, float direction) {
  AutoChemCandidateList& l = AutoChemCandidates;
  // Entry 0 belongs to the centre, hence the increment before use. The longest flat table has 13
  // directions, so it fits below this limit; further candidates would be dropped without a line.
  if (l.Count >= 14) return;
  float* p = l.Points[++l.Count];
  p[0] = c[0] + length * std::cos(direction);
  p[1] = c[1] + length * std::sin(direction);
  p[2] = c[2];
  if (Drawing(op)) CandidateLine(view, p, c, RealizedColors.GridColor);
}

void PlaceAt(float point[3], const float c[3], float length, float direction) {
  point[0] = c[0] + length * std::cos(direction);
  point[1] = c[1] + length * std::sin(direction);
  point[2] = c[2];
}

}  // namespace

// The smaller angle between two directions given within one turn: 350 and 10 degrees differ by
// 340, which folds to 20.
float AngleDifference(float a, float b) {
  float d = a - b;
  if (d < 0) d += TwoPi;
  if (d > Pi) d = TwoPi - d;
  return d;
}

// Returns 0 when no place is found, 1 for an ordinary result and 2 for the two-neighbour case that
// BondToolComplete turns into a chain mark. The point may be null except for a snap; phi then
// stays 0.
int16_t AutoChemSnap2D(float point[3], uint16_t centre, int op, const View* view) {
  const ToolStateRecord& t = ToolState;
  const ObjectRecord& cr = Rec(centre);
  const float c[3] = {cr.Atom.OriginX, cr.Atom.OriginY, cr.Atom.Z};
  float phi = 0;
  if (point) {
    if (point[0] == c[0] && point[1] == c[1]) return 0;
    phi = Direction(point[0], point[1], c[0], c[1]);
  }
  const float length = BondLength();
  // Drawn candidates use the fixed length, but a snapped point keeps the pointer's own distance
  // unless automatic distance is on.
  const float snap_length = (t.AutoChemFlags & AutoDistanceBit) || !point
                                ? length
                                : std::hypot(point[0] - c[0], point[1] - c[1]);
  const bool angle = (t.AutoChemFlags & AutoAngleBit) != 0;
  // With automatic angles off the point stays on its own ray and just its distance may change. A
  // compute goes on, because it needs the directions whatever the switches say.
  if (!angle && op != AutoChemCompute) {
    if (point) PlaceAt(point, c, snap_length, phi);
    return 1;
  }
  if (Listing(op)) {
    AutoChemCandidates.Count = 0;
    for (int k = 0; k < 3; ++k) AutoChemCandidates.Points[0][k] = c[k];
  }

  // The neighbours in buffer order, invisible bonds included.
  uint16_t atoms[6] = {}, bonds[6] = {};
  float alpha[6] = {};
  int n = 0, marked = -1;
  // Holding Shift, or the ignore flag, leaves the neighbour list empty, so the centre is treated
  // as an atom without bonds and gets the fixed 30-degree directions.
  const bool shift = (KeyStateAsync(VK_SHIFT) & 0x8000) != 0;
  if (!shift && !t.AutoChemIgnoreNeighbours) {
    uint16_t it = 0;
    for (AtomNextBond(centre, &it); it; AtomNextBond(centre, &it)) {
      // The arrays hold six neighbours; a seventh ends the search without a place.
      if (n == 6) return 0;
      const ObjectRecord& b = Rec(it);
      const uint16_t other = b.Bond.Atom1 == centre ? b.Bond.Atom2 : b.Bond.Atom1;
      const ObjectRecord& o = Rec(other);
      if (o.Atom.OriginX == c[0] && o.Atom.OriginY == c[1]) return 0;
      atoms[n] = other;
      bonds[n] = it;
      alpha[n] = Direction(o.Atom.OriginX, o.Atom.OriginY, c[0], c[1]);
      if (b.Bond.ChainMark) marked = n;
      ++n;
    }
  }
  int effective = n;
  bool mirrored = false;
  // The marked bond moves to slot 2 and the other two define the bisector. Its angle to that
  // bisector then becomes w, so the new bond can mirror it. Bonds at 30 and 150 with the marked
  // one at 240 degrees give s = 270 and w = 30: 300 is offered, and 240 is refused as occupied.
  if (marked >= 0 && n == 3) {
    std::swap(atoms[marked], atoms[2]);
    std::swap(bonds[marked], bonds[2]);
    std::swap(alpha[marked], alpha[2]);
    effective = 2;
    mirrored = true;
  } else if (marked >= 0 && n > 0 && op == AutoChemSnapPoint) {
    RecWrite(bonds[marked]).Bond.ChainMark = 0;
  }
  const bool ring = t.RingSize != 0 && t.JoinMode == 0;
  // Half the interior angle of a regular ring: for six members 90 - 30 = 60 degrees. The first
  // ring side is turned by this from the ring's axis. The 1 merely avoids a division by zero when
  // no ring is chosen.
  const float ring_turn = (float)(HalfPi - Pi / (t.RingSize ? t.RingSize : 1));

  if (effective == 0) {
    float target = 0, best = HUGE_VALF;
    for (const float* a = NoBondTable; *a >= 0; ++a) {
      const float d = *a * DegreeFactor;
      if (Drawing(op)) Candidate(op, view, c, length, d);
      if (std::fabs(d - phi) < best) {
        best = std::fabs(d - phi);
        target = d;
      }
    }
    if (op == AutoChemSnapPoint) PlaceAt(point, c, snap_length, target);
    return 1;
  }
  if (effective == 1) {
    const ObjectRecord& o = Rec(atoms[0]);
    const float theta = Direction(c[0], c[1], o.Atom.OriginX, o.Atom.OriginY);
    float target;
    if (ring) {
      target = theta - ring_turn;
      if (target < 0) target += TwoPi;
      if (Drawing(op)) Candidate(op, view, c, length, target);
    } else {
      // The pointer is measured from the straight-on direction to match the table. With theta 30
      // and phi 80 degrees, rho is 50, the nearest entry is 60 and the target becomes 90.
      float rho = phi - theta;
      if (rho < 0) rho += TwoPi;
      float best = HUGE_VALF, chosen = 0;
      for (const float* a = OneBondTable; *a >= 0; ++a) {
        const float d = *a * DegreeFactor;
        if (Drawing(op)) Candidate(op, view, c, length, theta + d);
        if (std::fabs(d - rho) < best) {
          best = std::fabs(d - rho);
          chosen = d;
        }
      }
      target = theta + chosen;
      if (target < 0) target += TwoPi;
    }
    if (op == AutoChemSnapPoint) PlaceAt(point, c, snap_length, target);
    return 1;
  }
  if (effective > 3) return 0;

  float directions[4];
  int count = 0;
  bool larger_first = false;
  if (effective == 2) {
    float a0 = alpha[0], a1 = alpha[1];
    if (a0 > a1) std::swap(a0, a1);
    const float b0 = (a0 + a1) * 0.5f;
    float b1 = b0 + Pi;
    if (b1 >= TwoPi) b1 -= TwoPi;
    float g = b0 - a0;
    if (g < 0) g += TwoPi;
    // s points into the wider opening between the two bonds. For 30 and 150 degrees, b0 is 90 and
    // g is 60, so s is b1 = 270; for 30 and 330, g is 150 and s is b0 = 180.
    const float s = g <= HalfPi ? b1 : b0;
    larger_first = s == b1;
    const float w = mirrored ? AngleDifference(alpha[2], s) : SystemParameters.AutoPhi * 0.5f;
    if (ring) {
      float d = s - ring_turn;
      if (d < 0) d += TwoPi;
      directions[count++] = d;
    } else {
      // The order matters: the return value recognises the pair s + w and s - w by their positions
      // 2 and 3.
      directions[count++] = b0;
      directions[count++] = b1;
      directions[count++] = s + w;
      directions[count++] = s - w;
    }
  } else {
    for (int k = 0; k < 3; ++k) {
      // Each place lies opposite one bond: bonds at 0, 120 and 240 degrees give 180, 300 and 60.
      float d = alpha[k] + Pi;
      if (d >= TwoPi) d -= TwoPi;
      directions[count++] = d;
    }
  }

  int listed = 0, chosen = -1;
  float target = 0, best = HUGE_VALF;
  for (int k = 0; k < count; ++k) {
    float d = directions[k];
    bool blocked = false;
    // The test runs over n, not effective, so the marked bond set aside above still blocks its own
    // direction.
    for (int j = 0; j < n; ++j) blocked = blocked || AngleDifference(d, alpha[j]) < MinGap;
    if (blocked) continue;
    if (Listing(op)) {
      Candidate(op, view, c, length, d);
      ++listed;
    }
    if (d > TwoPi) d -= TwoPi;
    float delta = std::fabs(d - phi);
    if (delta > Pi) delta = TwoPi - delta;
    if (delta < best) {
      best = delta;
      target = d;
      chosen = k;
    }
  }
  // When both bisectors are listed, this puts the one in the wider opening first. The lines are
  // already drawn, so just the list order changes.
  if (effective == 2 && larger_first && listed >= 2) {
    float* p1 = AutoChemCandidates.Points[1];
    float* p2 = AutoChemCandidates.Points[2];
    for (int k = 0; k < 3; ++k) std::swap(p1[k], p2[k]);
  }
  if (chosen < 0) return 0;
  if (op != AutoChemSnapPoint) return 1;
  PlaceAt(point, c, snap_length, target);
  // A 2 makes BondToolComplete mark the new bond and start the next from the same atom. That atom
  // then has three bonds, one of them marked, which is the mirrored case above.
  return n == 2 && !ring && effective == 2 && (chosen == 2 || chosen == 3) ? 2 : 1;
}

// The index names an atom or the bond record under construction. The result depends on the
// operation: an erase gives the number of lines removed, a flat search its own code, and a compass
// search 1 for a snap, 4 for a compute or the number of places drawn.
int AutoChemSnap(float point[3], uint16_t index, int op, const View* view) {
  ToolStateRecord& t = ToolState;
  AutoChemCandidateList& l = AutoChemCandidates;
  if (op == AutoChemCompute) Forced = true;
  if (op == AutoChemSnapPoint || op == AutoChemShow || op == AutoChemShowReset) Forced = false;

  // The erase always goes through, so that no mark outlives a switch that turned AutoChem off.
  if (op == AutoChemErase) {
    if (Forced) l.Count = 0;
    Forced = false;
    const int erased = l.Count;
    for (int i = 1; i <= erased; ++i) CandidateLine(view, l.Points[i], l.Points[0], RealizedColors.BackgroundColor);
    // Lines in the background colour also paint over objects beneath them, so the redraw index is
    // set to the full object count.
    if (erased) BackgroundRedrawIndex = ObjectBuffer.Count;
    l.Count = 0;
    return erased;
  }
  if (op < 0 || op > AutoChemCompute) return 0;
  // A compute passes these switches, so it can list places while AutoChem is off or the grid is
  // shown.
  if (op != AutoChemCompute &&
      (t.AutoChemFlags == 0 || ObjectBuffer.Count == 0 || t.GridShown || t.AutoChemSuspended))
    return 0;
  if (op == AutoChemSnapPoint && !point) return 0;

  // The centre: the first atom of the bond under construction, or the atom itself.
  if (index == 0 || index > ObjectBuffer.Count + 1) return 0;
  const ObjectRecord& r = Rec(index);
  uint16_t centre = 0;
  if (r.Type == ObjBond)
    centre = r.Bond.Atom1;
  else if (r.Type == ObjAtom)
    centre = index;
  if (centre == 0 || centre > ObjectBuffer.Count || Rec(centre).Type != ObjAtom) return 0;

  // A bond without a usable length would stack the new atom on the start atom or lose it.
  const float length = BondLength();
  if (!std::isfinite(length) || !(length > 0)) return 0;

  if (op == AutoChemShowReset) {
    t.CompassTorsion = 0;
    if (ShellWindows.Compass) SetDlgItemTextA(ShellWindows.Compass, AngleFieldId, "0.0");
  }

  int type = (t.AutoChemFlags & AutoAngleBit) ? t.CompassType : 0;
  if (type == 0) {
    const int16_t result = AutoChemSnap2D(point, centre, op, view);
    // A compute lists nothing for a centre with no or one neighbour, so in join mode it goes on to
    // the linear compass placement.
    const bool none = Listing(op) ? l.Count == 0 : result == 0;
    if (!(t.JoinMode != 0 && none)) return result;
    type = CompassLinear;
  }
  if (type < 0 || type > CompassInverting) return 0;

  const ObjectRecord& cr = Rec(centre);
  const float c[3] = {cr.Atom.OriginX, cr.Atom.OriginY, cr.Atom.Z};
  float factor = 1;
  if (op == AutoChemSnapPoint && !(t.AutoChemFlags & AutoDistanceBit)) {
    const float d = std::hypot(point[0] - c[0], point[1] - c[1]);
    // The scale is the pointer's distance over the standard length: 3 against 1.5 gives 2. A
    // pointer practically on the centre keeps 1, as a factor near 0 would collapse the bond.
    if (d > PointerTolerance) factor = d / length;
  }
  float places[AutoChemPlacesMax][3];
  int n = 0;
  const float torsion = std::isfinite(t.CompassTorsion) ? t.CompassTorsion : 0.0f;
  NewAtomPlace3D(c[0], c[1], c[2], centre, type, length, torsion, &n, places);
  if (n <= 0) return 0;
  // A snap overwrites the list here too, so a following erase works from these places.
  l.Count = n;
  for (int k = 0; k < 3; ++k) l.Points[0][k] = c[k];
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < 3; ++k) l.Points[i + 1][k] = places[i][k];
  if (t.CompassType == 0) {
    l.Points[1][0] += PointerTolerance;
    l.Points[1][2] = c[2];
  }

  if (op == AutoChemSnapPoint) {
    int best = 1;
    float best_d = HUGE_VALF;
    for (int i = 1; i <= n; ++i) {
      // Distance is measured in the drawing plane, ignoring depth. If two places project onto the
      // same spot, the earlier one wins because the comparison is strict.
      const float d = std::hypot(l.Points[i][0] - point[0], l.Points[i][1] - point[1]);
      if (d < best_d) {
        best_d = d;
        best = i;
      }
    }
    for (int k = 0; k < 3; ++k) point[k] = l.Points[best][k];
    if (factor != 1)
      for (int k = 0; k < 3; ++k) point[k] = c[k] + (point[k] - c[k]) * factor;
    return 1;
  }
  if (op == AutoChemCompute) return 4;
  const ShadeList& shades = RealizedColors.GridShades;
  const COLORREF near_color = shades.Count ? shades.Colors[0] : RealizedColors.GridColor;
  const COLORREF far_color = shades.Count ? shades.Colors[shades.Count - 1] : RealizedColors.GridColor;
  // A place with smaller z than the centre takes the last shade, and one level with it or above
  // takes the first.
  for (int i = 1; i <= n; ++i) CandidateLine(view, l.Points[i], c, l.Points[i][2] < c[2] ? far_color : near_color);
  return n;
}
