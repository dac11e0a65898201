// The bounded walk of broken lines: clipping per chain segment, then the pattern units that fall
// in the visible part only. Measures are doubles, so that a pattern position far along a long line
// is still exact to well below a pixel.
#include "render/dash_walk.h"
#include <algorithm>
#include <cmath>
#include <vector>
#include "render/view.h"

bool DashClipRect(HDC hdc, const View* view, float margin, double rect[4]) {
  // A metafile's clip box is that of its reference device, not of the picture it records.
  const DWORD kind_of_dc = GetObjectType(hdc);
  if (kind_of_dc == OBJ_ENHMETADC || kind_of_dc == OBJ_METADC) return false;
  RECT box;
  int kind = GetClipBox(hdc, &box);
  if (kind != SIMPLEREGION && kind != COMPLEXREGION) return false;
  double px = view->PixelsPerMmX, py = view->PixelsPerMmY;
  if (!std::isfinite(px) || !std::isfinite(py) || std::fabs(px) < 1e-9 || std::fabs(py) < 1e-9) return false;
  double x0 = view->ViewOriginX + box.left / px, x1 = view->ViewOriginX + box.right / px;
  double y0 = view->ViewOriginY + box.top / py, y1 = view->ViewOriginY + box.bottom / py;
  // A pixel beyond the box on every side covers the rounding of the device mapping.
  double m = std::fabs((double)margin) + 1 / std::fabs(px) + 1 / std::fabs(py);
  if (!std::isfinite(m)) return false;
  rect[0] = std::min(x0, x1) - m;
  rect[1] = std::min(y0, y1) - m;
  rect[2] = std::max(x0, x1) + m;
  rect[3] = std::max(y0, y1) + m;
  return true;
}

namespace {

// The parameter range [*t0, *t1] of segment a-b inside the rectangle (Liang-Barsky); false when
// no part lies inside.
bool SegmentClip(const double a[2], const double b[2], const double* r, double* t0, double* t1) {
  *t0 = 0;
  *t1 = 1;
  if (!r) return true;
  double d[2] = {b[0] - a[0], b[1] - a[1]};
  for (int axis = 0; axis < 2; ++axis) {
    double lo = r[axis], hi = r[axis + 2];
    if (d[axis] == 0) {
      if (a[axis] < lo || a[axis] > hi) return false;
      continue;
    }
    double u0 = (lo - a[axis]) / d[axis], u1 = (hi - a[axis]) / d[axis];
    if (u0 > u1) std::swap(u0, u1);
    *t0 = std::max(*t0, u0);
    *t1 = std::min(*t1, u1);
    if (*t0 > *t1) return false;
  }
  return std::isfinite(*t0) && std::isfinite(*t1);
}

struct Segment {
  double A[2], B[2];
  double S0, M;     // measure at A and the segment's measure
  double T0, T1;    // visible parameter range
  PointMm At(double s) const {
    double t = M > 0 ? (s - S0) / M : 0;
    return {(float)(A[0] + (B[0] - A[0]) * t), (float)(A[1] + (B[1] - A[1]) * t)};
  }
  PointMm Direction() const {
    double dx = B[0] - A[0], dy = B[1] - A[1], l = std::sqrt(dx * dx + dy * dy);
    return l > 0 ? PointMm{(float)(dx / l), (float)(dy / l)} : PointMm{1, 0};
  }
};

}  // namespace

int DashWalk(const PointMm* chain, int count, const double* measure, const DashPattern& pattern,
             const double* clip, DashSink& sink) {
  const double u = pattern.Unit;
  if (count < 2 || pattern.Type < 1 || pattern.Type > 3) return 0;
  std::vector<Segment> visible;
  double s = pattern.Phase, shown = 0;
  for (int i = 1; i < count; ++i) {
    Segment g;
    g.A[0] = chain[i - 1].X;
    g.A[1] = chain[i - 1].Y;
    g.B[0] = chain[i].X;
    g.B[1] = chain[i].Y;
    double dx = g.B[0] - g.A[0], dy = g.B[1] - g.A[1];
    g.M = measure ? measure[i - 1] : std::sqrt(dx * dx + dy * dy);
    if (!std::isfinite(g.M) || g.M < 0) g.M = 0;
    g.S0 = s;
    s += g.M;
    if (g.M <= 0 || !SegmentClip(g.A, g.B, clip, &g.T0, &g.T1)) continue;
    shown += (g.T1 - g.T0) * g.M;
    visible.push_back(g);
  }
  const double end = s;
  int drawn = 0;
  // A pattern too fine to walk, or without a usable unit, shows as unbroken pieces.
  if (!(u > 0) || !std::isfinite(u) || shown / u > DashPieceLimit || !std::isfinite(shown)) {
    for (const Segment& g : visible) {
      sink.Piece(g.At(g.S0 + g.T0 * g.M), g.At(g.S0 + g.T1 * g.M), 0, 0);
      ++drawn;
    }
    return drawn;
  }
  const double eps = 1e-7 * u;
  double last_dot = -1;   // index of the last dot drawn; a dot on a chain point is drawn once
  for (const Segment& g : visible) {
    double v0 = g.S0 + g.T0 * g.M, v1 = g.S0 + g.T1 * g.M;
    if (pattern.Type != 2) {
      for (double j = std::floor(v0 / (2 * u)); 2 * j * u < v1; ++j) {
        double d0 = 2 * j * u, d1 = d0 + u;
        double a = std::max(d0, v0), b = std::min(d1, v1);
        if (b - a <= eps) continue;
        sink.Piece(g.At(a), g.At(b), a <= d0 + eps, b >= d1 - eps);
        ++drawn;
      }
    }
    if (pattern.Type == 1) continue;
    PointMm dir = g.Direction();
    if (pattern.Type == 2) {
      for (double j = std::max(std::ceil((v0 - eps) / u), last_dot + 1); j * u <= v1 + eps; ++j) {
        double p = j * u;
        if (p < pattern.Phase - eps) continue;
        if (!pattern.DotAtStart && std::fabs(p) <= eps) continue;
        if (!pattern.DotAtEnd && p >= end - eps) continue;
        sink.Dot(g.At(std::min(std::max(p, v0), v1)), dir);
        last_dot = j;
        ++drawn;
      }
    } else {
      // The dot of gap j lies at (2j + 1.5) u, when the gap ends before the chain does.
      for (double j = std::max(std::ceil((v0 - eps) / (2 * u) - 0.75), last_dot + 1);
           (2 * j + 1.5) * u <= v1 + eps; ++j) {
        double p = (2 * j + 1.5) * u;
        if (p < v0 - eps || (2 * j + 2) * u > end + eps) continue;
        sink.Dot(g.At(std::min(std::max(p, v0), v1)), dir);
        last_dot = j;
        ++drawn;
      }
    }
  }
  return drawn;
}
