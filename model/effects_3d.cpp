// Depth scaling of widths and label sizes, and the foreground sorting of crossing bonds.
#include "model/effects_3d.h"
#include <windows.h>
#include <algorithm>
#include <cmath>
#include <vector>
#include "core/seams.h"
#include "model/geometry.h"
#include "model/model_ops_links.h"
#include "model/object_buffer.h"
#include "model/record_finite.h"
#include "model/parameter_sets.h"
#include "model/parameter_transfer.h"

static bool SHeld() { return KeyStateAsync('S') < 0; }
static void Progress(int code) { OpsProgressStep(code); }

static bool Chosen(const ObjectRecord& r, uint16_t selected_only) {
  return IsLive(r) && (!selected_only || (r.ObjectFlags & FlagSelected));
}
static bool AtomValid(int atom) { return atom >= 1 && atom <= ObjectBuffer.Count && Rec(atom).Type == ObjAtom; }

// The factor of depth z between the far and near percentages of a pair.
static float DepthFactor(float z, float zmin, float zmax, int pair) {
  const float far_pct = ImportExportParameters.Persp_Werte[pair], near_pct = ImportExportParameters.Persp_Werte[pair + 1];
  return (far_pct + (near_pct - far_pct) * (z - zmin) / (zmax - zmin)) / 100;
}

// Scales the axis (x, y) to the length wanted; an axis of no length (or no sensible one) is left.
static void AxisScale(float* x, float* y, float wanted) {
  const float len = std::sqrt(*x * *x + *y * *y);
  if (!(len > 0) || !std::isfinite(len)) return;
  *x *= wanted / len;
  *y *= wanted / len;
}

// A width in 1/100 mm as the 15 bits of a width word hold it: never into the square-end bit.
static uint16_t WidthBits(float hundredths) {
  if (!(hundredths >= 0)) return 0;   // also NaN
  if (hundredths >= 32767.0f) return 0x7FFF;
  return (uint16_t)(int)hundredths;
}

static void DepthScale(RecordsChange& change, uint16_t selected_only);

void Effects3DDepthScale(uint16_t selected_only) {
  RecordsChangeGuarded([&](RecordsChange& change) { DepthScale(change, selected_only); });
}

static void DepthScale(RecordsChange& change, uint16_t selected_only) {
  const ImportExportParameterSet& p = ImportExportParameters;
  if (!p.Persp_SS && !p.Persp_BG && !p.Persp_BP) return;
  ParamGroupsSelect(&WorkSelection, "0000");
  if (p.Persp_SS) WorkSelection.Entry[0] = 1;
  if (p.Persp_BP)
    for (int e = 13; e <= 20; ++e) WorkSelection.Entry[e] = 1;
  // (A reset that would leave a record past the reach is refused and told: nothing is scaled.)
  if (!ParametersApply(&WorkSelection, selected_only)) return;

  float zmax = -99999.0f, zmin = 99999.0f;
  bool any = false;
  const int count = ObjectBuffer.Count;
  for (int i = 1; i <= count; ++i) {
    if (i % 8 == 0 && SHeld()) break;
    const ObjectRecord& r = Rec(i);
    if (r.Type != ObjAtom || !Chosen(r, selected_only) || !std::isfinite(r.Atom.Z)) continue;
    zmax = std::max(zmax, r.Atom.Z);
    zmin = std::min(zmin, r.Atom.Z);
    any = true;
  }
  // Without an atom there is no depth range to scale by.
  if (!any || std::fabs(zmax - zmin) <= 0.1f) return;

  for (int i = 1; i <= count; ++i) {
    if (i % 8 == 0 && SHeld()) return;
    if (!Chosen(Rec(i), selected_only)) continue;
    ObjectRecord& r = change.Alter((uint16_t)i);
    if (r.Type == ObjAtom && p.Persp_BG) {
      const float f = DepthFactor(r.Atom.Z, zmin, zmax, 2);
      AxisScale(&r.Matrix[0], &r.Matrix[1], FontParameters.Width[0] * f);
      AxisScale(&r.Matrix[2], &r.Matrix[3], FontParameters.Height[0] * f);
    } else if (r.Type == ObjBond) {
      BondBody& b = r.Bond;
      b.Recompute = 1;
      if (!AtomValid(b.Atom1) || !AtomValid(b.Atom2)) continue;
      const float zb = (Rec(b.Atom1).Atom.Z + Rec(b.Atom2).Atom.Z) / 2;
      if (p.Persp_SS) {
        const float w = (r.WidthWord & 0x7FFF) * 0.01f;
        r.WidthWord = (uint16_t)((r.WidthWord & 0x8000) | WidthBits(w * DepthFactor(zb, zmin, zmax, 0) * 100 + 0.5f));
      }
      if (p.Persp_BP) {
        const float f = DepthFactor(zb, zmin, zmax, 4);
        b.BondWidth1 *= f;
        b.BondWidth2 *= f;
      }
    }
  }
}

namespace {

// One chosen bond of the crossing search: its segment in the drawing plane and its atoms' depths.
struct CrossingBond {
  uint16_t Index;
  uint16_t Atom1, Atom2;
  float Seg[4];
  float Z1, Z2;
  bool HasSegment;   // both atoms valid and finite coordinates
};

// Buckets of a uniform grid over the segments' bounding boxes, so that each bond meets only the
// bonds whose boxes lie near its own. Segments reaching over many cells are kept apart and met
// by every bond.
class CrossingGrid {
 public:
  explicit CrossingGrid(const std::vector<CrossingBond>& bonds) : bonds_(bonds) {
    bool any = false;
    for (const CrossingBond& b : bonds) {
      if (!b.HasSegment) continue;
      Widen(std::min(b.Seg[0], b.Seg[2]), std::min(b.Seg[1], b.Seg[3]), &any);
      Widen(std::max(b.Seg[0], b.Seg[2]), std::max(b.Seg[1], b.Seg[3]), &any);
    }
    if (!any) return;
    const double scale = std::max({std::fabs(x0_), std::fabs(y0_), std::fabs(x1_), std::fabs(y1_), 1.0});
    slack_ = scale * 1e-5;
    int used = 0;
    for (const CrossingBond& b : bonds) used += b.HasSegment;
    dims_ = std::max(1, std::min(1024, (int)std::ceil(std::sqrt((double)used))));
    cell_w_ = std::max((x1_ - x0_) / dims_, 1e-9);
    cell_h_ = std::max((y1_ - y0_) / dims_, 1e-9);
    cells_.assign((size_t)dims_ * dims_, {});
    for (size_t k = 0; k < bonds.size(); ++k) {
      if (!bonds[k].HasSegment) continue;
      int cx0, cy0, cx1, cy1;
      CellsOf(bonds[k], &cx0, &cy0, &cx1, &cy1);
      if ((long long)(cx1 - cx0 + 1) * (cy1 - cy0 + 1) > 4LL * dims_) {
        wide_.push_back((uint32_t)k);
        continue;
      }
      for (int y = cy0; y <= cy1; ++y)
        for (int x = cx0; x <= cx1; ++x) cells_[(size_t)y * dims_ + x].push_back((uint32_t)k);
    }
    seen_.assign(bonds.size(), 0);
  }

  // The positions (in the bond list) after k of the bonds that may cross bond k, ascending.
  void Candidates(size_t k, std::vector<uint32_t>& out) {
    out.clear();
    if (cells_.empty() || !bonds_[k].HasSegment) return;
    ++stamp_;
    auto take = [&](uint32_t j) {
      if (j > k && seen_[j] != stamp_) {
        seen_[j] = stamp_;
        out.push_back(j);
      }
    };
    if (std::find(wide_.begin(), wide_.end(), (uint32_t)k) != wide_.end()) {
      for (size_t j = k + 1; j < bonds_.size(); ++j) take((uint32_t)j);
    } else {
      int cx0, cy0, cx1, cy1;
      CellsOf(bonds_[k], &cx0, &cy0, &cx1, &cy1);
      for (int y = cy0; y <= cy1; ++y)
        for (int x = cx0; x <= cx1; ++x)
          for (uint32_t j : cells_[(size_t)y * dims_ + x]) take(j);
      for (uint32_t j : wide_) take(j);
    }
    std::sort(out.begin(), out.end());
  }

 private:
  void Widen(double x, double y, bool* any) {
    if (!*any) {
      x0_ = x1_ = x;
      y0_ = y1_ = y;
      *any = true;
      return;
    }
    x0_ = std::min(x0_, x), x1_ = std::max(x1_, x);
    y0_ = std::min(y0_, y), y1_ = std::max(y1_, y);
  }
  int Cell(double v, double origin, double size) const {
    const double c = std::floor((v - origin) / size);
    return (int)std::max(0.0, std::min((double)(dims_ - 1), c));
  }
  void CellsOf(const CrossingBond& b, int* cx0, int* cy0, int* cx1, int* cy1) const {
    *cx0 = Cell(std::min(b.Seg[0], b.Seg[2]) - slack_, x0_, cell_w_);
    *cx1 = Cell(std::max(b.Seg[0], b.Seg[2]) + slack_, x0_, cell_w_);
    *cy0 = Cell(std::min(b.Seg[1], b.Seg[3]) - slack_, y0_, cell_h_);
    *cy1 = Cell(std::max(b.Seg[1], b.Seg[3]) + slack_, y0_, cell_h_);
  }

  const std::vector<CrossingBond>& bonds_;
  double x0_ = 0, y0_ = 0, x1_ = 0, y1_ = 0, slack_ = 0, cell_w_ = 1, cell_h_ = 1;
  int dims_ = 0;
  std::vector<std::vector<uint32_t>> cells_;
  std::vector<uint32_t> wide_;
  std::vector<uint32_t> seen_;
  uint32_t stamp_ = 0;
};

// Position of the crossing point along a segment, by x unless the segment is vertical; false for
// a segment of no length in the plane.
bool AlongSegment(const float s[4], float x, float y, float* t) {
  if (std::fabs(s[2] - s[0]) >= 0.000001f) {
    *t = (x - s[0]) / (s[2] - s[0]);
    return true;
  }
  if (std::fabs(s[3] - s[1]) >= 0.000001f) {
    *t = (y - s[1]) / (s[3] - s[1]);
    return true;
  }
  return false;
}

void PairSort(const CrossingBond& a, const CrossingBond& b) {
  float x, y, s, t, la, lb;
  if (!LineIntersectParams(a.Seg, b.Seg, &x, &y, &s, &t, &la, &lb)) return;
  if (!(0 <= s && s <= la && 0 <= t && t <= lb)) return;   // the segments do not cross
  float ta, tb;
  if (!AlongSegment(a.Seg, x, y, &ta) || !AlongSegment(b.Seg, x, y, &tb)) return;
  const float zi = a.Z1 + (a.Z2 - a.Z1) * ta, zj = b.Z1 + (b.Z2 - b.Z1) * tb;
  uint16_t& vi = RecWrite(a.Index).Bond.Visited;
  uint16_t& vj = RecWrite(b.Index).Bond.Visited;
  if (zi <= zj) {
    if (vj != 0) vj = 2;
    vi = 0;
  } else {
    if (vi != 0) vi = 2;
    vj = 0;
  }
}

}  // namespace

static void Crossings(uint16_t selected_only);

void Effects3DCrossings(uint16_t selected_only) {
  RecordsChangeGuarded([&](RecordsChange&) { Crossings(selected_only); });
}

static void Crossings(uint16_t selected_only) {
  if (!ImportExportParameters.Persp_H) return;
  const int count = ObjectBuffer.Count;
  std::vector<CrossingBond> bonds;
  std::vector<int> position(count + 1, -1);
  for (int i = 1; i <= count; ++i) {
    ObjectRecord& r = RecWrite(i);
    if (!IsLive(r)) continue;
    if (r.ObjectFlags & FlagSelected) r.ForegroundLevel = 0;
    if (r.Type != ObjBond || !Chosen(r, selected_only)) continue;
    r.Bond.Visited = 1;
    CrossingBond b = {};
    b.Index = (uint16_t)i;
    b.Atom1 = r.Bond.Atom1;
    b.Atom2 = r.Bond.Atom2;
    b.HasSegment = AtomValid(b.Atom1) && AtomValid(b.Atom2);
    if (b.HasSegment) {
      const ObjectRecord &a1 = Rec(b.Atom1), &a2 = Rec(b.Atom2);
      b.Seg[0] = a1.Atom.OriginX, b.Seg[1] = a1.Atom.OriginY, b.Seg[2] = a2.Atom.OriginX, b.Seg[3] = a2.Atom.OriginY;
      b.Z1 = a1.Atom.Z, b.Z2 = a2.Atom.Z;
      for (float v : b.Seg) b.HasSegment = b.HasSegment && std::isfinite(v);
    }
    position[i] = (int)bonds.size();
    bonds.push_back(b);
  }
  Progress(0);
  CrossingGrid grid(bonds);
  std::vector<uint32_t> nearby;
  for (int i = 1; i <= count; ++i) {
    if (i % 8 == 0 && SHeld()) break;
    if (position[i] < 0) continue;
    Progress(1);
    const size_t k = (size_t)position[i];
    const CrossingBond& a = bonds[k];
    grid.Candidates(k, nearby);
    for (uint32_t j : nearby) {
      const CrossingBond& b = bonds[j];
      if (b.Atom1 == a.Atom1 || b.Atom1 == a.Atom2 || b.Atom2 == a.Atom1 || b.Atom2 == a.Atom2) continue;
      PairSort(a, b);
    }
  }
  // Foreground level of the halo clearance in tenths of a millimetre, within the byte it lives in.
  const float spacing = GraphicParameters.HiddenSpacing * 10;
  const uint8_t level = !(spacing >= 0) ? 1 : spacing >= 254 ? 255 : (uint8_t)((int)spacing + 1);
  for (int i = 1; i <= count; ++i) {
    if (i % 8 == 0 && SHeld()) break;
    ObjectRecord& r = RecWrite(i);
    if (r.Type != ObjBond || !IsLive(r) || !(r.ObjectFlags & FlagSelected)) continue;
    if (r.Bond.Visited == 2) {
      r.ForegroundLevel = level;
      if (AtomValid(r.Bond.Atom1)) RecWrite(r.Bond.Atom1).ForegroundLevel = level;
      if (AtomValid(r.Bond.Atom2)) RecWrite(r.Bond.Atom2).ForegroundLevel = level;
    }
    r.Bond.Visited = 0;
  }
}
