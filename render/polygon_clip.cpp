// Clipping of small device polygons to the output clip rectangle.
#include "render/polygon_clip.h"
#include <cmath>
#include <cstring>
#include "render/primitives.h"

int PointInRect(int x, int y, const POINT* clip) {
  int left = clip[0].x, right = clip[1].x, top = clip[0].y, bottom = clip[3].y;
  return left <= x && x <= right && top <= y && y <= bottom ? 1 : 0;
}

int EdgeCrossing(int x1, int y1, int x2, int y2, const POINT* clip, int clip_count, POINT* crossing) {
  SegmentMm s = {(float)x1, (float)y1, (float)x2, (float)y2};
  for (int k = 0; k < clip_count; ++k) {
    const POINT& p = clip[k];
    const POINT& q = clip[(k + 1) % clip_count];
    SegmentMm edge = {(float)p.x, (float)p.y, (float)q.x, (float)q.y};
    PointMm m;
    if (LineIntersect(s, edge, &m) == 3) {
      crossing->x = (LONG)std::floor(m.X + 0.5f);
      crossing->y = (LONG)std::floor(m.Y + 0.5f);
      return k;
    }
  }
  return clip_count;
}

// The crossing of the boundary between an inside point and an outside one. Rounding can leave a
// segment whose inside end lies on (or a hair from) the boundary without a crossing; the inside
// point then stands for the crossing, on the edge it lies nearest to.
static int BoundaryCrossing(POINT from, POINT to, POINT inside, const POINT* clip, int m, POINT* crossing) {
  int e = EdgeCrossing(from.x, from.y, to.x, to.y, clip, m, crossing);
  if (e < m) return e;
  *crossing = inside;
  long d[4] = {inside.y - clip[0].y, clip[1].x - inside.x, clip[3].y - inside.y, inside.x - clip[0].x};
  int best = 0;
  for (int k = 1; k < 4; ++k)
    if (d[k] < d[best]) best = k;
  return m == 4 ? best : 0;
}

void PolygonClip(const POINT* clip, const POINT* subject, POINT* result, int clip_count, int subject_count,
                 int* result_count) {
  int n = subject_count, m = clip_count;
  int i0 = -1;
  for (int i = 0; i < n; ++i)
    if (!PointInRect(subject[i].x, subject[i].y, clip)) {
      i0 = i;
      break;
    }
  if (i0 < 0) {
    if (result != subject) memmove(result, subject, n * sizeof(POINT));
    *result_count = n;
    return;
  }
  int o = i0, walked = 1;
  while (walked < n && !PointInRect(subject[(o + 1) % n].x, subject[(o + 1) % n].y, clip)) {
    o = (o + 1) % n;
    ++walked;
  }
  if (walked == n) {
    *result_count = 0;
    return;
  }
  POINT out[PolygonClipResultMax];
  int count = 0;
  int a = (o + 1) % n;
  int e1 = BoundaryCrossing(subject[a], subject[o], subject[a], clip, m, &out[count++]);
  int b = a;
  out[count++] = subject[a];
  // (Longer subjects than the drawing primitives pass lose the end of their inside run.)
  while (PointInRect(subject[(b + 1) % n].x, subject[(b + 1) % n].y, clip) && count < PolygonClipResultMax - 2) {
    b = (b + 1) % n;
    out[count++] = subject[b];
  }
  int c = (b + 1) % n;
  int e2 = BoundaryCrossing(subject[c], subject[b], subject[b], clip, m, &out[count++]);
  if (e2 != e1) out[count++] = (e1 + 1) % m == e2 ? clip[e2] : clip[e1];
  memcpy(result, out, count * sizeof(POINT));
  *result_count = count;
}
