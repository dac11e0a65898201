// Characters that the drawn area cannot show are left out of a label's output, in every output
// context that has such an area: a screen picture (labels without smoothing), a picture made for
// output (the default quality, which the platform may smooth) and a font asked for smoothed. In
// each, a label drawn into an area cut down to one column or one row of pixels at a time shows in
// it exactly the pixels of the whole label. A character whose ink ends just beside the area is
// still given to the platform (the ink of a turned or smoothed glyph may spread by a pixel or two),
// and a label whose font may be smoothed is put out from its first character on, since the
// platform may place its later characters by other advances than those measured. A metafile has
// no such area: it records every character, even where its recording is clipped.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "core/gdi_objects.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/font_table.h"
#include "render/labels.h"
#include "render/view.h"
#include "tests/render/render_fixture.h"
#include "tests/support/dib.h"
#include "tests/support/value_kept.h"

namespace {

const COLORREF White = RGB(255, 255, 255);

struct Context {
  const char* Name;
  uint16_t ForOutput;    // a picture made for output keeps the default quality
  bool Smoothed;         // the font asked for with antialiasing
};
const Context Contexts[] = {{"screen", 0, false}, {"picture for output", 1, false}, {"smoothed font", 1, true}};

class LabelCulling : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    ASSERT_EQ(1, FontTableAllocate());
    FontCacheFree();
    FontFaceRecord arial = {VARIABLE_PITCH | FF_SWISS, "Arial"};
    FontFaceRecord times = {VARIABLE_PITCH | FF_ROMAN, "Times New Roman"};
    ASSERT_EQ(0, FontTableFindOrAdd(&arial));
    ASSERT_EQ(1, FontTableFindOrAdd(&times));
    SystemParameters.SubstituteString = 0;
    ShellGdiObjects.CanvasDC = nullptr;
  }
  void TearDown() override {
    FontCacheFree();
    FontTableFree();
    RenderTest::TearDown();
  }
  const ValueKept<uint16_t> output_kept_{LabelsForOutput};
  const ValueKept<uint16_t> description_read_kept_{FontDescriptionRead};
  const ValueKept<uint8_t> quality_kept_{FontDescription[3]};
  const ValueKept<uint16_t> metrics_kept_{MetricsFromScreen};

  // A text of size mm at (x, y) mm, turned by degrees, in face 0 (italic when asked).
  int Label(const char* text, float x, float y, float size, float degrees, bool italic) {
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    const uint16_t offset = TextBuffer.Used;
    EXPECT_EQ(1, TextBufAppend(text, 0));
    const int n = ++ObjectBuffer.Count;
    ObjectRecord& r = RecWrite(n);
    r = ObjectRecord{};
    r.Type = ObjText;
    const float turn = degrees * 3.14159265f / 180;
    r.Matrix[0] = size * std::cos(turn), r.Matrix[1] = -size * std::sin(turn);
    r.Matrix[2] = size * std::sin(turn), r.Matrix[3] = size * std::cos(turn);
    r.Text.OriginX = x, r.Text.OriginY = y;
    r.Text.LabelOffset = offset;
    r.Text.FontIndex1 = 0, r.Text.FontIndex2 = 1;
    r.Text.Weight1 = r.Text.Weight2 = 400;
    r.Text.Italic1 = italic ? 1 : 0;
    r.Text.Font2HeightPercent = r.Text.Font2WidthPercent = 100;
    r.Text.Proportional = 1;
    r.Text.IndexSizePercent = 66;
    r.Text.SuperShiftPercent = r.Text.SubShiftPercent = 50;
    r.Text.ClearancePercent = 50;
    return n;
  }
  // The label drawn whole into a fresh picture: its ink's box.
  RECT InkBox(int n) {
    TestDib whole(400, 200);
    SetTextColor(whole.Dc, RGB(0, 0, 0));
    DrawLabel(whole.Dc, &view_, n, RGB(0, 0, 0), 2);
    RECT ink = {whole.Width, whole.Height, -1, -1};
    for (int y = 0; y < whole.Height; ++y)
      for (int x = 0; x < whole.Width; ++x)
        if (whole.Pixel(x, y) != White)
          ink.left = std::min(ink.left, (LONG)x), ink.right = std::max(ink.right, (LONG)x),
          ink.top = std::min(ink.top, (LONG)y), ink.bottom = std::max(ink.bottom, (LONG)y);
    return ink;
  }
  // The lines the label trace gives when the label is drawn into the part of a picture.
  std::vector<std::string> TracedIn(int n, const RECT& part) {
    Traced.clear();
    TestDib cut(400, 200);
    IntersectClipRect(cut.Dc, part.left, part.top, part.right, part.bottom);
    LabelTraceOn = 1;
    LabelTraceText = [](const char* text) { Traced.emplace_back(text); };
    DrawLabel(cut.Dc, &view_, n, RGB(0, 0, 0), 2);
    LabelTraceOn = 0;
    LabelTraceText = nullptr;
    return Traced;
  }
  void QualitySet(const Context& c) {
    LabelsForOutput = c.ForOutput;
    FontDescriptionRead = c.Smoothed ? 1 : 0;
    FontDescription[3] = c.Smoothed ? ANTIALIASED_QUALITY : DEFAULT_QUALITY;
    FontCacheFree();
  }
  static std::vector<std::string> Traced;
  View view_ = ViewOf(4, 400, 200);
};
std::vector<std::string> LabelCulling::Traced;


struct LabelCase {
  const char* Text;
  float X, Y, Size, Degrees;
  bool Italic;
};

// Every column and every row through the label and three pixels around it: drawn alone, each
// shows the pixels of the whole label there and nothing beside.
TEST_F(LabelCulling, EachColumnAndRowOfTheDrawnAreaShowsWhatTheWholeLabelShowsThere) {
  const LabelCase labels[] = {
      {"Wasserstoff", 10, 25, 8, 0, false}, {"#Wasserstoff", 10, 25, 8, 0, false},
      {"Amino\xE4ure", 15, 40, 8, 30, false}, {"WWWW", 60, 8, 8, -120, false},
      {"fjord", 20, 25, 12, 0, true},      {"Ch_3", 30, 45, 10, 90, false},
  };
  for (const Context& c : Contexts) {
    QualitySet(c);
    for (const LabelCase& l : labels) {
      SCOPED_TRACE(testing::Message() << c.Name << ", " << l.Text << " at " << l.Degrees << " degrees");
      const int n = Label(l.Text, l.X, l.Y, l.Size, l.Degrees, l.Italic);
      TestDib whole(400, 200);
      SetTextColor(whole.Dc, RGB(0, 0, 0));
      DrawLabel(whole.Dc, &view_, n, RGB(0, 0, 0), 2);
      int x0 = whole.Width, y0 = whole.Height, x1 = -1, y1 = -1;
      for (int y = 0; y < whole.Height; ++y)
        for (int x = 0; x < whole.Width; ++x)
          if (whole.Pixel(x, y) != White) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      ASSERT_GT(x1, 0);
      ASSERT_TRUE(x0 > 3 && y0 > 3 && x1 < whole.Width - 4 && y1 < whole.Height - 4) << "all inside";
      std::vector<RECT> parts;
      for (int x = x0 - 3; x <= x1 + 3; ++x) parts.push_back({x, 0, x + 1, whole.Height});
      for (int y = y0 - 3; y <= y1 + 3; ++y) parts.push_back({0, y, whole.Width, y + 1});
      int wrong = 0;
      TestDib cut(400, 200);
      SetTextColor(cut.Dc, RGB(0, 0, 0));
      for (const RECT& part : parts) {
        cut.Fill(White);
        SelectClipRgn(cut.Dc, nullptr);
        IntersectClipRect(cut.Dc, part.left, part.top, part.right, part.bottom);
        DrawLabel(cut.Dc, &view_, n, RGB(0, 0, 0), 2);
        for (int y = part.top; y < part.bottom; ++y)
          for (int x = part.left; x < part.right; ++x)
            if (cut.Pixel(x, y) != whole.Pixel(x, y)) ++wrong;
      }
      EXPECT_EQ(0, wrong);
    }
  }
}

// The characters of a metafile record, counted.
int CALLBACK CharactersCount(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM count) {
  if (record->iType == EMR_EXTTEXTOUTA || record->iType == EMR_EXTTEXTOUTW)
    *(int*)count += (int)((const EMREXTTEXTOUTA*)record)->emrtext.nChars;
  return 1;
}

// A label recorded into a metafile whose recording is clipped to a corner that shows a few of its
// characters, plain and turned, of the default and the smoothed quality: every character is
// recorded, for any later size.
TEST_F(LabelCulling, AMetafileRecordsEveryCharacterWhereverTheLabelLies) {
  MetricsFromScreen = 0;
  LabelsForOutput = 1;
  for (bool smoothed : {false, true})
    for (float degrees : {0.0f, 30.0f}) {
      SCOPED_TRACE(testing::Message() << (smoothed ? "smoothed" : "default") << ", " << degrees << " degrees");
      QualitySet({"", 1, smoothed});
      const char* text = "#ABCDEFGHIJKLMNOPQRSTUVWXYZ";
      const int n = Label(text + (degrees == 0 ? 1 : 0), 10, 25, 8, degrees, false);
      HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
      ASSERT_NE(dc, nullptr);
      IntersectClipRect(dc, 0, 0, 60, 200);
      DrawLabel(dc, &view_, n, RGB(0, 0, 0), 2);
      HENHMETAFILE emf = CloseEnhMetaFile(dc);
      ASSERT_NE(emf, nullptr);
      int characters = 0;
      EnumEnhMetaFile(nullptr, emf, CharactersCount, &characters, nullptr);
      DeleteEnhMetaFile(emf);
      EXPECT_EQ(26, characters);
    }
}

// A character whose ink ends one or two pixels beside the drawn area, at either side, is still put
// out, in each context: a "W", whose smoothed glyph is no wider than its plain one.
TEST_F(LabelCulling, ACharacterJustBesideTheDrawnAreaIsStillPutOut) {
  for (const Context& c : Contexts) {
    QualitySet(c);
    const int n = Label("W", 40, 25, 8, 0, false);
    const RECT ink = InkBox(n);
    ASSERT_GT(ink.right, 0);
    for (int gap : {1, 2}) {
      SCOPED_TRACE(testing::Message() << c.Name << ", " << gap << " pixels beside");
      EXPECT_EQ(1u, TracedIn(n, {ink.right + gap, 0, ink.right + gap + 1, 200}).size()) << "right";
      EXPECT_EQ(1u, TracedIn(n, {ink.left - gap, 0, ink.left - gap + 1, 200}).size()) << "left";
    }
    // Far beside, nothing is put out.
    EXPECT_EQ(0u, TracedIn(n, {ink.right + 40, 0, ink.right + 41, 200}).size()) << c.Name;
  }
}

// A plain label drawn into an area over its last characters: on the screen its one output starts
// at a later character; with a font that may be smoothed (a picture for output, a font asked for
// smoothed) it starts at the first one.
TEST_F(LabelCulling, ASmoothedLabelIsPutOutFromItsFirstCharacter) {
  for (const Context& c : Contexts) {
    SCOPED_TRACE(c.Name);
    QualitySet(c);
    const int n = Label("ABCDEFGHIJKL", 10, 25, 8, 0, false);
    const RECT ink = InkBox(n);
    const int w = ink.right - ink.left;
    const std::vector<std::string> traced = TracedIn(n, {ink.left + 2 * w / 3, 0, ink.left + 2 * w / 3 + 4, 200});
    ASSERT_EQ(1u, traced.size());
    const bool from_first = traced[0].rfind("<A>", 0) == 0;
    EXPECT_EQ(c.ForOutput != 0, from_first) << traced[0];
  }
}

}  // namespace
