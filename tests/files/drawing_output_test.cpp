// A drawing saved and read back comes out of the output passes alike in a memory DIB and in a
// played-back metafile, with shadow, highlight, halos and gradient; damaged records and a settings
// file with an enlargement factor of 0 finish the passes without fault or leaked GDI objects.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include "files/drawing_file.h"
#include "files/files_links.h"
#include "files/progress.h"
#include "files/settings_format.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/gradient_fill.h"
#include "render/object_renderer.h"
#include "render/output_passes.h"
#include "render/primitives.h"
#include "render/view.h"
#include "tests/files/drawing_file_fixture.h"
#include "tests/support/dib.h"
#include "tests/support/gdi_count.h"

namespace {

class DrawingOutput : public DrawingFileTest {
 protected:
  void SetUp() override {
    DrawingFileTest::SetUp();
    OutputPassLinks = {};
  }
  void TearDown() override {
    OutputPassLinks = {};
    BackgroundFillMode = 0;
    DrawingFileTest::TearDown();
  }
  static View Scaled(float ppm, int w, int h) {
    View v = {};
    v.PixelsPerMmX = v.PixelsPerMmY = ppm;
    v.MmPerPixelX = v.MmPerPixelY = 1 / ppm;
    v.FarX = w / ppm;
    v.FarY = h / ppm;
    v.Zoom = 1;
    return v;
  }
  static void Page(HDC dc, const View* v, int w, int h) {
    const RECT out = {0, 0, w - 1, h - 1};
    BackgroundFillMode = 3;
    FillGradientRect(dc, &out, PaletteColor(PrintParameters.BackgroundColors[0]),
                     PaletteColor(PrintParameters.BackgroundColors[1]), 8, nullptr, nullptr);
    DrawAllObjects(dc, v, &out, DrawMetafile);
    BackgroundFillMode = 0;
  }
};

TEST_F(DrawingOutput, SavedDrawingComesOutAlikeInTheDibAndTheMetafile) {
  EveryTypeBuild();
  for (int i = 1; i <= ObjectBuffer.Count; ++i)
    if (Rec(i).Type == ObjBond || Rec(i).Type == ObjText) RecWrite(i).ForegroundLevel = 3;
  PrintParameters.Shadow = PrintParameters.Highlight = 1;
  PrintParameters.ShadowShift = 0.5f;
  PrintParameters.Backgroundtyp = 1;
  PrintParameters.BackgroundColors[0] = 13;
  PrintParameters.BackgroundColors[1] = 104;
  const Bytes saved = WriteMemory();
  ASSERT_FALSE(saved.empty());
  Empty();
  ASSERT_EQ(1, ReadMemory(saved, 0, 0, 5, 1));
  ASSERT_GT(ObjectBuffer.Count, 10);

  // 512 x 384 pixels: the metafile's frame then plays back as the identity on the screen.
  constexpr int W = 512, H = 384;
  const View v = Scaled(4, W, H);
  const int gdi = GdiObjectCount();
  int differ = 0, ink = 0;
  {
    TestDib direct(W, H);
  Page(direct.Dc, &v, W, H);
  HDC screen = GetDC(nullptr);
  const RECT frame = {0, 0, W * GetDeviceCaps(screen, HORZSIZE) * 100 / GetDeviceCaps(screen, HORZRES),
                      H * GetDeviceCaps(screen, VERTSIZE) * 100 / GetDeviceCaps(screen, VERTRES)};
  HDC rec = CreateEnhMetaFileA(screen, nullptr, &frame, nullptr);
  ReleaseDC(nullptr, screen);
  Page(rec, &v, W, H);
  HENHMETAFILE emf = CloseEnhMetaFile(rec);
  TestDib played(W, H);
  const RECT target = {0, 0, W, H};
  PlayEnhMetaFile(played.Dc, emf, &target);
  DeleteEnhMetaFile(emf);
  direct.SaveBmp(ArtefactPath("saved_drawing_output.bmp"));
  differ = direct.Differing(played);
  ink = direct.Count(RGB(0, 0, 0));
  }
  EXPECT_EQ(0, differ);
  EXPECT_GT(ink, 200) << "the drawing is there";
  EXPECT_LE(GdiObjectCount(), gdi + 8) << "only the label fonts of the font cache stay";
}

TEST_F(DrawingOutput, DamagedRecordsAndAZeroFactorFromASettingsFileFinish) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const int a = AtomAdd(5, 5, "C"), b = AtomAdd(1e30f, -1e30f, "O"), c = AtomAdd(10, 10, "");
  for (int bond : {BondAdd(a, b, BondWedge), BondAdd(b, c, BondAsymDouble), BondAdd(a, c, BondDouble)}) {
    RecWrite(bond).ForegroundLevel = 255;
    RecWrite(bond).WidthWord = 0xFFFF;
    RecWrite(bond).Bond.BondWidth1 = -1e25f;
  }
  const int line = LineAdd();
  RecWrite(line).Line.Length = 1e35f;
  RecWrite(line).ForegroundLevel = 255;
  // Numbers that are not finite or lie beyond the reach of a drawing the reader refuses; the
  // output meets them all the same.
  RecWrite(a).Atom.OriginX = nan;
  RecWrite(line).Line.OriginX = nan;

  SelectFile("kaputt.ini");
  FileWrite(PathOf("kaputt.ini"),
            Bytes{} = [] {
              const std::string t =
                  "[PrintParameters]\r\nFaktor=0\r\nShadow=1\r\nHighlight=1\r\nShadowShift=-1e30\r\n"
                  "Backgroundtyp=1\r\nBackground Colors=-3,900\r\n";
              return Bytes(t.begin(), t.end());
            }());
  const float shift = ParameterShadows.PrintParameters.ShadowShift;
  ASSERT_EQ(1, SettingsFileIO(0, 0, 0));
  ParametersFromShadows(0x08);
  // A factor of 0 is taken as a drawing's set takes it, a shift beyond the reach is not; the
  // output meets them all the same.
  EXPECT_EQ(0.0f, PrintParameters.Faktor);
  EXPECT_EQ(shift, PrintParameters.ShadowShift);
  PrintParameters.Faktor = 0;
  PrintParameters.ShadowShift = -1e30f;
  const View v = Scaled(4, 200, 200);
  const int gdi = GdiObjectCount();
  for (int mode : {DrawPrint, DrawMetafile}) {
    TestDib dib(200, 200);
    const RECT out = {0, 0, 199, 199};
    BackgroundFillMode = mode == DrawMetafile ? 3 : 2;
    DrawAllObjects(dib.Dc, &v, &out, mode);
  }
  EXPECT_LE(GdiObjectCount(), gdi + 8);
}

TEST_F(DrawingOutput, FileLinksGiveThePassesTheInfoLineCounter) {
  FilesLinksInstall();
  EXPECT_EQ(&ProgressStep, OutputPassLinks.ProgressStep);
}

}  // namespace
