// The drawing primitives every object procedure shares: lines of any width and dash pattern, the
// quadrilateral of a frame fill, polygons and closed polylines in an object's frame, the mitre
// join of two thick lines, two line intersections, the background fill and the handle square.
// Points are world millimetres mapped through a View; unless said otherwise the routines draw
// with the pen, brush and raster operation the caller selected.
#pragma once
#include <windows.h>
#include <cstdint>

struct View;

struct PointMm {
  float X, Y;
};
struct SegmentMm {
  float X1, Y1, X2, Y2;
};

// How a line is drawn: with the pen (round ends), as a thin line that also sets its end pixel,
// or as a filled quadrilateral with flat ends.
enum PenKind { PenKindPen = 0, PenKindThin = 1, PenKindQuad = 2 };

// Set by the output code before it draws: 0 preview objects, 1 preview page fill, 2 printing,
// 3 metafile and clipboard. BackgroundFill and the filled polygons read it.
extern int BackgroundFillMode;

// The 4-point device clip rectangle that the neighbourhood redraw switches on around a bond's
// outline; ObjectPolygonDraw clips to it while OutputClipOn is set.
extern POINT OutputClipPolygon[4];
extern int OutputClipOn;

// The print enlargement that line widths are divided by; a factor of 0 or less (a damaged
// settings file) counts as 1, so that no width becomes infinite or vanishes.
float PrintWidthFaktor();

// World to device, one floor per coordinate.
POINT WorldToDevice(const View* view, float x, float y);
// A point of record index's frame taken to world millimetres.
PointMm ObjectPointToWorld(int index, float x, float y);

// A line of the record's width between the two points (in the record's frame when local).
// dash_word 0 or without spacing bits draws solid.
void DrawThickLine(HDC hdc, int index, const SegmentMm& s, const View* view, int pen_kind, int local,
                   uint16_t dash_word);
void ThickLineDrawPlain(HDC hdc, int index, const SegmentMm& s, const View* view, int pen_kind, int local);
void ThickLineDrawPattern(HDC hdc, int index, const SegmentMm& s, const View* view, int pen_kind, int local,
                          uint16_t dash_word);

// Fills the quadrilateral with a solid brush of colour and the null pen.
void QuadFill(HDC hdc, const View* view, const PointMm* points, COLORREF color);
// A filled polygon (at most 8 points; index 0 = world points, else points in that record's frame).
void ObjectPolygonDraw(HDC hdc, const PointMm* points, int count, int index, const View* view);
// The closed outline of a polygon (at most 6 points).
void ObjectPolylineDraw(HDC hdc, const PointMm* points, int count, int index, const View* view);
// The join at p2 of the thick lines p1-p2 and p2-p3 of the record's width: mitred up to
// limit half widths, bevelled beyond.
void ObjectShapeDraw(HDC hdc, int index, PointMm p1, PointMm p2, PointMm p3, const View* view, int local,
                     float limit);

// Intersection of the two infinite lines. 0 (out = (0, 0)) for a zero-length segment or parallel
// lines; else 1 when the point lies ahead of b's first point, -1 when not.
int LineIntersectAhead(const SegmentMm& a, const SegmentMm& b, PointMm* out);
// As LineIntersectAhead for out; the result has bit 0 set when the point lies on segment a and
// bit 1 when it lies on segment b (bounds included), so 3 means the segments cross.
int LineIntersect(const SegmentMm& a, const SegmentMm& b, PointMm* out);

// Fills a device rectangle by the background fill mode: FillRect in modes 0 and 2; in modes 1 and
// 3 Rectangle with the current pen, or with a region the region cut to the rectangle painted.
void BackgroundFill(HDC hdc, const RECT* rect, HBRUSH brush, HRGN region);
// The outline of the square of half size r (mm) about p with a 1-pixel pen of colour and the
// raster operation rop; the DC's pen, raster operation and background mode are kept.
void MarkerSquareDraw(HDC hdc, const View* view, PointMm p, float r, COLORREF color, int rop);
