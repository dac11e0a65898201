// Object buffer, view, screen colours and the GDI call recorder of the drawing tests.
#include "tests/render/draw_support.h"
#include "model/object_buffer.h"
#include "render/object_renderer.h"
#include "render/screen_colors.h"

// Captures GDI output by drawing into an in-memory enhanced metafile, then walks its records with
// a callback that turns each into a GdiCall; the free functions count those calls or regroup them
// into polygons and strokes. Calls joins the steps: it opens a recording, runs DrawObject on its
// Dc and returns what Stop reads back. Stop must follow the last drawing call, because it closes
// the metafile and clears Dc. SetUp fixes the view and colours, so coordinates and pens are
// predictable.
GdiRecording::GdiRecording() { Dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr); }

GdiRecording::~GdiRecording() {
  // Dc is still set here only if Stop never ran; closing it yields the handle that the next line
  // deletes.
  if (Dc) done_ = CloseEnhMetaFile(Dc);
  if (done_) DeleteEnhMetaFile(done_);
}

static int CALLBACK CollectRecord(HDC, HANDLETABLE*, const ENHMETARECORD* rec, int, LPARAM param) {
  auto* calls = (std::vector<GdiCall>*)param;
  GdiCall call = {rec->iType, {}, {}};
  switch (rec->iType) {
    // Move and line records share one layout with a single point, so one cast serves both.
    case EMR_MOVETOEX: case EMR_LINETO: {
      const EMRLINETO* m = (const EMRLINETO*)rec;
      call.Points.push_back({m->ptl.x, m->ptl.y});
      break;
    }
    // The 16-bit records are widened to POINT, so callers compare coordinates the same way for
    // either record size.
    case EMR_POLYGON16: case EMR_POLYLINE16: {
      const EMRPOLYGON16* p = (const EMRPOLYGON16*)rec;
      for (DWORD i = 0; i < p->cpts; ++i) call.Points.push_back({p->apts[i].x, p->apts[i].y});
      break;
    }
    case EMR_POLYGON: case EMR_POLYLINE: {
      const EMRPOLYGON* p = (const EMRPOLYGON*)rec;
      for (DWORD i = 0; i < p->cptl; ++i) call.Points.push_back({p->aptl[i].x, p->aptl[i].y});
      break;
    }
    case EMR_CREATEPEN:
      call.Pen = ((const EMRCREATEPEN*)rec)->lopn;
      break;
    default:
      break;
  }
  // Records without a case of their own are kept too, with just their type, so CallCount can count
  // brush creations, for example.
  calls->push_back(call);
  return 1;
}

std::vector<GdiCall> GdiRecording::Stop() {
  std::vector<GdiCall> calls;
  done_ = CloseEnhMetaFile(Dc);
  Dc = nullptr;
  EnumEnhMetaFile(nullptr, done_, CollectRecord, &calls, nullptr);
  return calls;
}

int CallCount(const std::vector<GdiCall>& calls, DWORD type) {
  int n = 0;
  for (const GdiCall& c : calls) n += c.Type == type;
  return n;
}

std::vector<std::vector<POINT>> Polygons(const std::vector<GdiCall>& calls) {
  std::vector<std::vector<POINT>> out;
  for (const GdiCall& c : calls)
    if (c.Type == EMR_POLYGON16 || c.Type == EMR_POLYGON) out.push_back(c.Points);
  return out;
}

std::vector<std::vector<POINT>> Strokes(const std::vector<GdiCall>& calls) {
  std::vector<std::vector<POINT>> out;
  for (const GdiCall& c : calls) {
    // A move to A with lines to B and C gives one stroke of three points; a line before the first
    // move is dropped.
    if (c.Type == EMR_MOVETOEX) out.push_back(c.Points);
    else if (c.Type == EMR_LINETO && !out.empty()) out.back().push_back(c.Points[0]);
  }
  return out;
}

int StrokeCount(const std::vector<GdiCall>& calls, size_t n) {
  int count = 0;
  for (const auto& s : Strokes(calls)) count += s.size() == n;
  return count;
}

void DrawTest::SetUp() {
  RenderTest::SetUp();
  Map = ViewOf(4, 400, 400);
  RealizedColorSet& c = RealizedColors;
  c.BackgroundColor = RGB(255, 255, 255);
  c.GraphicsColor = RGB(0, 0, 0);
  c.MovingColor = RGB(255, 0, 0);
  c.XorColor = RGB(0, 255, 255);
  c.GridColor = RGB(0, 0, 255);
  c.GraphicsShades = {{RGB(0, 0, 0)}, 1, {}};
  c.SelectedShades = {{RGB(255, 0, 0)}, 1, {}};
  c.XorShades = {{RGB(0, 255, 255)}, 1, {}};
  c.GridShades = {{RGB(0, 0, 255), RGB(128, 128, 255)}, 2, {}};
  ScreenPensCreate();
}

int DrawTest::Add(uint8_t type, float x, float y, uint16_t width_word, uint8_t color) {
  int i = RenderTest::Add(type);
  ObjectRecord& r = RecWrite(i);
  r.Color = color;
  r.WidthWord = width_word;
  r.Line.OriginX = x;
  r.Line.OriginY = y;
  return i;
}

ObjectRecord& DrawTest::R(int index) { return RecWrite(index); }

std::vector<GdiCall> DrawTest::Calls(int index, int mode) {
  GdiRecording rec;
  DrawObject(rec.Dc, index, &Map, mode);
  return rec.Stop();
}
