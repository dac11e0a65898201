// Ground of the object drawing tests over the renderer fixture: records built by hand, a View of
// 4 pixels per mm over a 400 x 400 pixel area (so 0.25 mm steps are exact), fixed screen colours
// with their shade pens, and a recorder of the GDI calls of a drawing (an enhanced metafile read
// back record by record).
#pragma once
#include <windows.h>
#include <gtest/gtest.h>
#include <vector>
#include "model/object_record.h"
#include "render/view.h"
#include "tests/render/render_fixture.h"

struct GdiCall {
  DWORD Type;                  // EMR_MOVETOEX, EMR_LINETO, EMR_POLYGON16, EMR_CREATEPEN, ...
  std::vector<POINT> Points;   // moves, lines, polygons, polylines
  LOGPEN Pen;                  // EMR_CREATEPEN
};

// Drawing calls made on Dc between construction and Stop.
class GdiRecording {
 public:
  GdiRecording();
  ~GdiRecording();
  HDC Dc;
  std::vector<GdiCall> Stop();
 private:
  HENHMETAFILE done_ = nullptr;
};

int CallCount(const std::vector<GdiCall>& calls, DWORD type);
// Polygons (EMR_POLYGON or EMR_POLYGON16) in order.
std::vector<std::vector<POINT>> Polygons(const std::vector<GdiCall>& calls);
// Strokes of n points: a curve segment or dot has 2, a thin line 3, a handle square 5.
int StrokeCount(const std::vector<GdiCall>& calls, size_t n);
// Each MoveTo with the LineTo points that follow it: the polylines drawn with the pen.
std::vector<std::vector<POINT>> Strokes(const std::vector<GdiCall>& calls);

class DrawTest : public RenderTest {
 protected:
  void SetUp() override;
  // A new record at the end of the buffer with the identity matrix and its origin at (x, y).
  int Add(uint8_t type, float x = 0, float y = 0, uint16_t width_word = 10, uint8_t color = 0);
  ObjectRecord& R(int index);
  // The calls of DrawObject(index) in mode.
  std::vector<GdiCall> Calls(int index, int mode);
  View Map = {};
};
