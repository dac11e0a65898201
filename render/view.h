// The View: the mapping between world millimetres (x to the right, y downward) and the device
// pixels of one window or output device, its recomputation, zooming, scrolling through the canvas
// scroll bars and the small conversions between the pointer and the world. The canvas owns
// CanvasView; every drawing and conversion call takes a View by pointer, and callers keep whole
// copies of it (previous views, snapshots, output devices).
#pragma once
#include <windows.h>
#include <cmath>
#include <cstdint>

struct View {
  float ViewOriginX, ViewOriginY;    // world point at client pixel (0, 0), mm
  float FarX, FarY;                  // world point at the client's right and bottom edge
  float CentreX, CentreY;
  float MmPerPixelX, MmPerPixelY;
  float PixelsPerMmX, PixelsPerMmY;  // calibration x zoom
  float Zoom;                        // 1.0 = true size on a calibrated screen
  float ClientHeightMm;              // kept up to date in the canvas's View only
  float Cells[4][3][4];              // [row][column] {x0, y0, x1, y1}, widened by CellMargin
};

extern View CanvasView;

// Figures of the last reset (HotSpotRadius, CellOverlap, RulerTickLengths) and of the last
// recomputation (CellMargin).
extern int32_t HotSpotRadius;        // pixels, the canvas's handle search
extern int32_t CellOverlap;          // pixels
extern float CellMargin;             // mm
extern float HitTolerance;           // mm, half the side of a click's hit square (as CellMargin)
extern int16_t RulerTickLengths[5];  // pixels of 3, 1, 1.5, 2.4 mm and the 3.6 mm pointer mark

enum { ViewReset = 2, ViewRecompute = 4 };

// Device coordinates are kept within +-2^21 pixels: far beyond any drawing at the largest zoom,
// yet GDI fills a polygon reaching to the ends of the integer range (a damaged record's huge or
// NaN coordinates) only after seconds. NaN becomes the lower limit.
constexpr float DeviceCoordinateLimit = 2097152.0f;
inline int DeviceCoordinate(float pixels) {
  if (!(pixels > -DeviceCoordinateLimit)) return -(int)DeviceCoordinateLimit;
  if (pixels > DeviceCoordinateLimit) return (int)DeviceCoordinateLimit;
  return (int)pixels;
}
// World to device: floor((w - origin) x pixels per mm + 0.5) on each axis.
inline int ViewDeviceX(const View* v, float x) {
  return DeviceCoordinate(std::floor((x - v->ViewOriginX) * v->PixelsPerMmX + 0.5f));
}
inline int ViewDeviceY(const View* v, float y) {
  return DeviceCoordinate(std::floor((y - v->ViewOriginY) * v->PixelsPerMmY + 0.5f));
}
// Device to world, no rounding.
inline float ViewWorldX(const View* v, float px) { return px * v->MmPerPixelX + v->ViewOriginX; }
inline float ViewWorldY(const View* v, float py) { return py * v->MmPerPixelY + v->ViewOriginY; }

// Recomputes the view; flags ViewReset (2) resets origin, zoom and the per-program figures, any
// other value only recomputes. The device context is read only on a reset with a zero calibration.
void ViewSetup(HDC dc, View* view, int flags);
// Screen pixels per mm that the calibration of ColorParameters stands for on axis 0 (x) or 1
// (y): its own figure, or where it is 0 the display's, as the canvas View uses it.
float CalibrationPixelsPerMm(int axis);
// Zooms so that rect {x0, y0, x1, y1} (mm) fills the view, centred; how: ZoomKeep never magnifies
// beyond the current zoom, ZoomEnlarge may, and ZoomChosen is the view that the program chooses
// for a drawing just opened, imported or pasted: it never magnifies either, and a rect too large
// for the smallest zoom is shown about its centre at that zoom without a word. Returns 1 when the
// view changed; message 910 below the limit for a zoom the user asked for.
enum { ZoomKeep = 0, ZoomEnlarge = 1, ZoomChosen = 2 };
int ViewZoomToRect(const float rect[4], View* view, int how);
// Zooms in or out by 3 about point (world x, y), which receives the new centre. 0 when refused.
int ViewZoomStep(HWND window, View* view, float point[2], int zoom_in);
// Scrolls the canvas's view: axes holds "H", "V" or both; request is the scroll message's wParam
// (code in the low word, thumb position in the high word) or the code 99 alone.
void ViewScroll(const char* axes, uint32_t request, uint16_t redraw, uint16_t recompute);
// The packed client position (x low, y high, both unsigned) in world mm through CanvasView; z = 0.
void ViewPixelToWorld(uint32_t packed, float point[3]);
// Row (0..4) and column (0..3) of the canvas's cells under the packed position.
void ViewCellFromPixel(uint32_t packed, int* row, int* column);
// Moves the mouse pointer onto the world point (x, y) of the window.
void ViewCursorToPoint(HWND window, const View* view, const float point[2]);

// What the view asks of the layers above: the shell's full redraw and the drawing extents of the
// canvas. Start-up fills every member (ShellLinksInstall); tests install recorders. A null member
// means: nothing is redrawn, no extents are computed, and the extents read as none.
struct ViewServiceHooks {
  void (*DrawingRedraw)(int erase);  // redraw the whole canvas at once
  void (*ExtentsCompute)();          // extents of all objects with widths and print shifts
  float* Extents;                    // where ExtentsCompute leaves x0, y0, x1, y1, z0, z1 (mm)
};
extern ViewServiceHooks ViewServiceLinks;
// The whole canvas redrawn at once through the shell's redraw; nothing before start-up fills it.
void ViewDrawingRedraw(int erase);
// The statistics recounted (under the buffers' lock, taken for the count when not held); returns
// the live objects. The scroll bars ask for it.
uint16_t LiveCountRecounted();
