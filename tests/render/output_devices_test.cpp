// One drawing with every object type and all print effects comes out alike in a memory DIB, an
// enhanced metafile played back, the placeable Windows metafile rendered by ImageMagick and the
// PostScript file of Wine's printer driver rendered by Ghostscript; and the screen drawing agrees
// with the printed one in ink where the two do not differ on purpose.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "core/seams.h"
#include "model/parameter_sets.h"
#include "render/gradient_fill.h"
#include "render/labels.h"
#include "render/output_passes.h"
#include "render/primitives.h"
#include "tests/render/chemistry_fixture.h"
#include "tests/support/host_program.h"

namespace {

// A picture read back from a BMP file, 32 bits per pixel, top-down.
struct Picture {
  int Width = 0, Height = 0;
  std::vector<COLORREF> Pixels;
  COLORREF At(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return CLR_INVALID;
    return Pixels[(size_t)y * Width + x];
  }
};

Picture FromDib(const TestDib& dib) {
  Picture p;
  p.Width = dib.Width;
  p.Height = dib.Height;
  for (int y = 0; y < dib.Height; ++y)
    for (int x = 0; x < dib.Width; ++x) p.Pixels.push_back(dib.Pixel(x, y));
  return p;
}

bool FromBmpFile(const std::string& path, Picture* p) {
  HBITMAP bmp = (HBITMAP)LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
  if (!bmp) return false;
  BITMAP info;
  GetObjectA(bmp, sizeof info, &info);
  TestDib dib(info.bmWidth, info.bmHeight);
  HDC src = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(src, bmp);
  BitBlt(dib.Dc, 0, 0, info.bmWidth, info.bmHeight, src, 0, 0, SRCCOPY);
  SelectObject(src, old);
  DeleteDC(src);
  DeleteObject(bmp);
  *p = FromDib(dib);
  return true;
}

// The host path of an artefact (the Wine path without its drive).
std::string HostPath(const std::string& wine_path) {
  std::string p = wine_path.size() > 2 && wine_path[1] == ':' ? wine_path.substr(2) : wine_path;
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

// Runs a command of the host system that writes the file output (a Wine path) and waits for the
// file. Wine starts host programs without a process handle to wait on, so the command writes a
// part file that the shell renames when it is complete. The command names the part file as %s.
// false when the file has not come after 60 s.
bool RunHost(const std::string& command_with_part, const std::string& output) {
  const std::string out = HostPath(output), part = out + ".part";
  char command[2048];
  snprintf(command, sizeof command, command_with_part.c_str(), part.c_str());
  const std::string line_text = "/bin/sh -c \"" + std::string(command) + " && mv -f " + part + " " + out + "\"";
  DeleteFileA(output.c_str());
  if (!HostProgramStart(line_text)) return false;
  for (int k = 0; k < 1200; ++k) {
    if (GetFileAttributesA(output.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    Sleep(50);
  }
  return false;
}

bool Close(COLORREF a, COLORREF b, int tolerance) {
  return std::abs((int)GetRValue(a) - GetRValue(b)) <= tolerance &&
         std::abs((int)GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs((int)GetBValue(a) - GetBValue(b)) <= tolerance;
}

// Share of the pixels of a (outside the excluded boxes) that find neither a pixel of their colour
// in b within radius pixels nor lie between the colours found there (an edge smoothed by the
// other renderer); they are saved in red over a grey copy of a as the artefact named.
double Unmatched(const Picture& a, const Picture& b, int radius, const std::vector<RECT>& excluded,
                 const char* artefact) {
  TestDib map(a.Width, a.Height);
  long missing = 0, counted = 0;
  for (int y = 0; y < a.Height; ++y)
    for (int x = 0; x < a.Width; ++x) {
      bool skip = false;
      for (const RECT& r : excluded) skip = skip || (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom);
      if (skip) continue;
      ++counted;
      const COLORREF c = a.At(x, y);
      bool found = false;
      int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
      for (int dy = -radius; dy <= radius && !found; ++dy)
        for (int dx = -radius; dx <= radius && !found; ++dx) {
          const COLORREF n = b.At(x + dx, y + dy);
          if (n == CLR_INVALID) continue;
          found = Close(c, n, 40);
          const int ch[3] = {GetRValue(n), GetGValue(n), GetBValue(n)};
          for (int k = 0; k < 3; ++k) low[k] = std::min(low[k], ch[k]), high[k] = std::max(high[k], ch[k]);
        }
      const int own[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
      if (!found) {
        found = true;
        for (int k = 0; k < 3; ++k) found = found && own[k] >= low[k] - 24 && own[k] <= high[k] + 24;
      }
      missing += !found;
      const int grey = (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 6 + 128;
      SetPixel(map.Dc, x, y, found ? RGB(grey, grey, grey) : RGB(255, 0, 0));
    }
  map.SaveBmp(ArtefactPath(artefact));
  return counted ? (double)missing / counted : 0;
}

// Dark pixels (labels are black) inside a box.
int DarkIn(const Picture& p, const RECT& r) {
  int n = 0;
  for (int y = r.top; y <= r.bottom; ++y)
    for (int x = r.left; x <= r.right; ++x) {
      const COLORREF c = p.At(x, y);
      n += c != CLR_INVALID && GetRValue(c) < 80 && GetGValue(c) < 80 && GetBValue(c) < 80;
    }
  return n;
}

class OutputDevices : public ChemistryTest {
 protected:
  SHORT (*saved_keys_)(int) = nullptr;
  void SetUp() override {
    ChemistryTest::SetUp();
    OutputPassLinks = {};
    // No key is held: the S key would end the passes.
    saved_keys_ = UiLinks.KeyState;
    UiLinks.KeyState = [](int) -> SHORT { return 0; };
  }
  void TearDown() override {
    UiLinks.KeyState = saved_keys_;
    BackgroundFillMode = 0;
    ChemistryTest::TearDown();
  }

  // Every object type within 64 x 48 mm, a foreground bond crossing an ordinary one, a labelled
  // foreground atom, with shadow, highlight and a two-colour page.
  void EveryType() {
    auto place = [](int i, float x, float y) {
      RecWrite(i).Line.OriginX = x;
      RecWrite(i).Line.OriginY = y;
      return i;
    };
    RecWrite(place(MolRecordAdd(ObjLine), 4, 4)).Line.Length = 14;
    const int frame = place(MolRecordAdd(ObjFrame), 4, 8);
    RecWrite(frame).Frame.FrameWidth = 12;
    RecWrite(frame).Frame.FrameHeight = 7;
    RecWrite(frame).Frame.FillColor = 40;
    const int arrow = place(MolRecordAdd(ObjArrow), 22, 6);
    RecWrite(arrow).Arrow.Length = 16;
    RecWrite(arrow).Arrow.HeadStyle = 1;
    RecWrite(arrow).ForegroundLevel = 3;
    const int text = place(MolRecordAdd(ObjText), 42, 8);
    RecWrite(text).Text.LabelOffset = TextBuffer.Used;
    TextBufAppend("Text", 0);
    const int circle = place(MolRecordAdd(ObjCircle), 10, 24);
    RecWrite(circle).Circle.Radius = 5;
    RecWrite(circle).Circle.Step = 3;
    const int arc = place(MolRecordAdd(ObjArcArrow), 26, 24);
    RecWrite(arc).ArcArrow.Radius = 5;
    RecWrite(arc).ArcArrow.StartAngle = (int16_t)AngleToUnits(3.0f);
    RecWrite(arc).ArcArrow.EndAngle = 0;
    RecWrite(arc).ArcArrow.Step = 3;
    RecWrite(arc).ArcArrow.HeadType = 1;
    RecWrite(arc).ArcArrow.HeadWidth = 2;
    RecWrite(arc).ArcArrow.HeadLength = 3;
    for (uint8_t type : {ObjBezier, ObjBezierArrow}) {
      const int b = MolRecordAdd(type);
      const float dx = type == ObjBezier ? 0.0f : 12.0f;
      const float px[4] = {46 + dx, 36 + dx, 38 + dx, 46 + dx}, py[4] = {30, 18, 30, 18};
      for (int k = 0; k < 4; ++k) RecWrite(b).Bezier.PointX[k] = px[k], RecWrite(b).Bezier.PointY[k] = py[k];
      RecWrite(b).Bezier.PointsPlaced = 4;
      if (type == ObjBezierArrow) RecWrite(b).BezierArrow.ArrowHeadWord = ArrowHeadWordMake(1, 2, 3);
    }
    place(MolRecordAdd(ObjAnchor), 60, 4);
    // A ring with an aromatic circle, a labelled atom, and a foreground bond across a bond. In the
  // metafile the gradient halo of the foreground bond covers its whole bounding box (the metafile
  // takes no clip region), hiding that part of the crossing bond.
    std::vector<int> ring = MolRingAtoms(6, 12, 38, 5);
    MolRingBonds(ring, {BondSingle});
    MolAromaticCircle(ring);
    const int oh = MolAtom(24, 38, "OH");
    MolBond(ring[0], oh);
    const int a = MolAtom(32, 34), b = MolAtom(48, 44, "N"), c = MolAtom(27, 46), d = MolAtom(53, 31);
    const int front = MolBond(a, b, BondDouble);
    MolBond(c, d);
    MolBond(b, MolAtom(58, 40));
    RecWrite(front).ForegroundLevel = 4;
    RecWrite(b).ForegroundLevel = 4;
    PrintParameters.Shadow = PrintParameters.Highlight = 1;
    PrintParameters.ShadowShift = 0.5f;
    PrintParameters.Backgroundtyp = 1;
    PrintParameters.BackgroundColors[0] = 13;
    PrintParameters.BackgroundColors[1] = 104;
    PrintParameters.ShadowColor = RGB(90, 90, 90);
    PrintParameters.HighlightColor = RGB(255, 255, 0);
  }

  // The page as printing and the metafile export draw it: the background, then the drawing.
  static void Page(HDC dc, const View* v, int width, int height, int mode) {
    RECT out = {0, 0, width - 1, height - 1};
    BackgroundFillMode = mode == DrawMetafile ? 3 : 2;
    const COLORREF top = PaletteColor(PrintParameters.BackgroundColors[0]);
    const COLORREF bottom = PaletteColor(PrintParameters.BackgroundColors[1]);
    FillGradientRect(dc, &out, top, bottom, 8, nullptr, nullptr);
    DrawAllObjects(dc, v, &out, mode);
    BackgroundFillMode = 0;
  }

  // The rendered picture against the DIB both ways within two pixels, outside the label boxes;
  // every label box holds ink. kind names the artefacts of unmatched pixels.
  static void ExpectAlike(const TestDib& direct, const Picture& rendered, const std::vector<RECT>& labels,
                          const std::string& kind) {
    const Picture dib = FromDib(direct);
    EXPECT_LT(Unmatched(dib, rendered, 2, labels, ("output_unmatched_dib_" + kind + ".bmp").c_str()), 0.01)
        << "DIB pixels without their colour nearby in the " << kind;
    EXPECT_LT(Unmatched(rendered, dib, 2, labels, ("output_unmatched_" + kind + "_dib.bmp").c_str()), 0.01)
        << kind << " pixels without their colour nearby in the DIB";
    for (const RECT& r : labels) EXPECT_GT(DarkIn(rendered, r), 3) << "a label inside its box";
  }

  // The device boxes of the labels, widened a little: fonts of other renderers differ in detail.
  static std::vector<RECT> LabelBoxes(HDC dc, const View* v, int widen) {
    std::vector<RECT> boxes;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) {
      const ObjectRecord& r = Rec(i);
      if (!IsLive(r) || !IsLabelled(r) || !RecLabel(r)[0]) continue;
      float box[4];
      MeasureLabel(dc, v, i, box, 0, 0);
      RECT d = {100000, 100000, -100000, -100000};
      for (int k = 0; k < 4; ++k) {
        const PointMm w = ObjectPointToWorld(i, box[k & 1 ? 2 : 0], box[k & 2 ? 3 : 1]);
        const POINT p = WorldToDevice(v, w.X, w.Y);
        d.left = std::min(d.left, p.x - widen), d.right = std::max(d.right, p.x + widen);
        d.top = std::min(d.top, p.y - widen), d.bottom = std::max(d.bottom, p.y + widen);
      }
      boxes.push_back(d);
    }
    return boxes;
  }
};

// 8 pixels per mm over 512 x 384 pixels: 64 x 48 mm. The metafile's frame in 0.01 mm is chosen
// so that playing it back into the same pixels is the identity on the reference screen.
constexpr int W = 512, H = 384;

TEST_F(OutputDevices, DibMetafileAndPlaceableMetafileShowOnePicture) {
  EveryType();
  const View v = ViewAt(W, H);
  TestDib direct(W, H);
  Page(direct.Dc, &v, W, H, DrawMetafile);
  direct.SaveBmp(ArtefactPath("output_every_type_dib.bmp"));

  HDC screen = GetDC(nullptr);
  const RECT frame = {0, 0, W * GetDeviceCaps(screen, HORZSIZE) * 100 / GetDeviceCaps(screen, HORZRES),
                      H * GetDeviceCaps(screen, VERTSIZE) * 100 / GetDeviceCaps(screen, VERTRES)};
  HDC rec = CreateEnhMetaFileA(screen, nullptr, &frame, nullptr);
  ASSERT_NE(nullptr, rec);
  Page(rec, &v, W, H, DrawMetafile);
  HENHMETAFILE emf = CloseEnhMetaFile(rec);
  ASSERT_NE(nullptr, emf);
  TestDib played(W, H);
  const RECT target = {0, 0, W, H};
  PlayEnhMetaFile(played.Dc, emf, &target);
  played.SaveBmp(ArtefactPath("output_every_type_emf.bmp"));
  EXPECT_EQ(0, direct.Differing(played)) << "pixels that differ between the DIB and the played-back metafile";

  // The placeable Windows metafile: a 22-byte header before the metafile's records.
  const UINT size = GetWinMetaFileBits(emf, 0, nullptr, MM_ANISOTROPIC, screen);
  ASSERT_GT(size, 0u);
  std::vector<BYTE> bits(size);
  GetWinMetaFileBits(emf, size, bits.data(), MM_ANISOTROPIC, screen);
  ReleaseDC(nullptr, screen);
  DeleteEnhMetaFile(emf);
  // The converter keeps the metafile in 0.01 mm: the header's box and units per inch say so.
  const WORD box[4] = {0, 0, (WORD)frame.right, (WORD)frame.bottom};
  WORD header[11] = {0xCDD7, 0x9AC6, 0, box[0], box[1], box[2], box[3], 2540, 0, 0, 0};
  for (int k = 0; k < 10; ++k) header[10] ^= header[k];
  const std::string wmf = ArtefactPath("output_every_type.wmf"), png = ArtefactPath("output_every_type_wmf.bmp");
  FILE* f = fopen(wmf.c_str(), "wb");
  ASSERT_NE(nullptr, f);
  fwrite(header, 1, sizeof header, f);
  fwrite(bits.data(), 1, bits.size(), f);
  fclose(f);
  const double density = 2540.0 * W / frame.right;   // pixels per inch of the DIB
  char command[1024];
  snprintf(command, sizeof command, "/usr/bin/convert +antialias -density %.4f %s -background white -flatten BMP3:%%s",
           density, HostPath(wmf).c_str());
  ASSERT_TRUE(RunHost(command, png)) << command;
  Picture rendered;
  ASSERT_TRUE(FromBmpFile(png, &rendered));
  EXPECT_NEAR(W, rendered.Width, 2);
  EXPECT_NEAR(H, rendered.Height, 2);
  // The converter draws labels in fonts of its own, larger and set higher: their boxes are left
  // out of the comparison, widened by 2 mm, and only checked for ink.
  ExpectAlike(direct, rendered, LabelBoxes(direct.Dc, &v, 16), "wmf");
}

TEST_F(OutputDevices, PostScriptPrinterFileShowsThePictureOfTheDib) {
  EveryType();
  HDC printer = CreateDCA("WINEPS.DRV", "Qorvanta PS", nullptr, nullptr);
  ASSERT_NE(nullptr, printer) << "the test printer of scripts/setup.sh";
  const int pw = GetDeviceCaps(printer, HORZRES), ph = GetDeviceCaps(printer, VERTRES);
  const float ppm = GetDeviceCaps(printer, LOGPIXELSX) / 25.4f;
  View v = ViewOf(ppm, pw, ph);
  const std::string ps = ArtefactPath("output_every_type.ps"), bmp = ArtefactPath("output_every_type_ps.bmp");
  DOCINFOA doc = {sizeof doc, "Qorvanta", ps.c_str(), nullptr, 0};
  ASSERT_GT(StartDocA(printer, &doc), 0);
  StartPage(printer);
  Page(printer, &v, pw, ph, DrawPrint);
  EndPage(printer);
  EndDoc(printer);
  DeleteDC(printer);

  TestDib direct(pw, ph);
  Page(direct.Dc, &v, pw, ph, DrawPrint);
  direct.SaveBmp(ArtefactPath("output_every_type_print_dib.bmp"));
  char command[1024];
  snprintf(command, sizeof command, "/usr/bin/gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bmp16m -r%d -o %%s %s",
           (int)std::lround(ppm * 25.4f), HostPath(ps).c_str());
  ASSERT_TRUE(RunHost(command, bmp)) << command;
  Picture rendered;
  ASSERT_TRUE(FromBmpFile(bmp, &rendered));
  ExpectAlike(direct, rendered, LabelBoxes(direct.Dc, &v, 4), "ps");
}


// Height of the run of dark pixels through (x, y) in a column.
int StrokeHeight(const Picture& p, int x, int y) {
  auto dark = [&](int yy) {
    const COLORREF c = p.At(x, yy);
    return c != CLR_INVALID && GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128;
  };
  if (!dark(y)) return 0;
  int top = y, bottom = y;
  while (dark(top - 1)) --top;
  while (dark(bottom + 1)) ++bottom;
  return bottom - top + 1;
}

// A bond with round ends is as wide on paper and in the metafile as one with square ends: 8 mm
// by 0.5 mm, 95 x 6 pixels at 300 dpi.
TEST_F(OutputDevices, RoundEndedBondPrintsAndExportsAsWideAsASquareEndedOne) {
  for (int round = 0; round < 2; ++round) {
    const float y = 10.0f + 10 * round;
    const int bond = MolBond(MolAtom(10, y), MolAtom(18, y));
    RecWrite(bond).WidthWord = WidthWordFromWidth(0.5f, round == 0);
  }
  HDC printer = CreateDCA("WINEPS.DRV", "Qorvanta PS", nullptr, nullptr);
  ASSERT_NE(nullptr, printer) << "the test printer of scripts/setup.sh";
  const int dpi = GetDeviceCaps(printer, LOGPIXELSX);
  const float ppm = dpi / 25.4f;
  const View pv = ViewOf(ppm, (int)(30 * ppm), (int)(30 * ppm));
  RECT out = {0, 0, (int)(30 * ppm) - 1, (int)(30 * ppm) - 1};
  const std::string ps = ArtefactPath("output_round_bond.ps"), bmp = ArtefactPath("output_round_bond_ps.bmp");
  DOCINFOA doc = {sizeof doc, "Qorvanta", ps.c_str(), nullptr, 0};
  ASSERT_GT(StartDocA(printer, &doc), 0);
  StartPage(printer);
  DrawAllObjects(printer, &pv, &out, DrawPrint);
  EndPage(printer);
  EndDoc(printer);
  DeleteDC(printer);
  char command[1024];
  snprintf(command, sizeof command, "/usr/bin/gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bmp16m -r%d -o %%s %s", dpi,
           HostPath(ps).c_str());
  ASSERT_TRUE(RunHost(command, bmp)) << command;
  Picture paper;
  ASSERT_TRUE(FromBmpFile(bmp, &paper));

  // The enhanced metafile of the export, played back at 8 pixels per mm.
  const View mv = ViewAt(W, H);
  HDC screen = GetDC(nullptr);
  const RECT frame = {0, 0, W * GetDeviceCaps(screen, HORZSIZE) * 100 / GetDeviceCaps(screen, HORZRES),
                      H * GetDeviceCaps(screen, VERTSIZE) * 100 / GetDeviceCaps(screen, VERTRES)};
  HDC rec = CreateEnhMetaFileA(screen, nullptr, &frame, nullptr);
  ReleaseDC(nullptr, screen);
  ASSERT_NE(nullptr, rec);
  RECT mout = {0, 0, W - 1, H - 1};
  DrawAllObjects(rec, &mv, &mout, DrawMetafile);
  HENHMETAFILE emf = CloseEnhMetaFile(rec);
  ASSERT_NE(nullptr, emf);
  TestDib played(W, H);
  const RECT target = {0, 0, W, H};
  PlayEnhMetaFile(played.Dc, emf, &target);
  DeleteEnhMetaFile(emf);
  const Picture metafile = FromDib(played);

  const int square_paper = StrokeHeight(paper, (int)(14 * ppm), (int)(10 * ppm));
  EXPECT_NEAR(6, square_paper, 1);
  EXPECT_NEAR(square_paper, StrokeHeight(paper, (int)(14 * ppm), (int)(20 * ppm)), 1) << "round ends on paper";
  const int square_metafile = StrokeHeight(metafile, Px(14), Px(10));
  EXPECT_NEAR(4, square_metafile, 1);
  EXPECT_NEAR(square_metafile, StrokeHeight(metafile, Px(14), Px(20)), 1) << "round ends in the metafile";
}


// The halo of a foreground bond with round ends leaves the same gap beside its ink as with square
// ends: a horizontal bond in front, one across it behind, the gap counted down the crossing bond.
TEST_F(OutputDevices, RoundEndedForegroundBondsHaloLeavesTheGapOfASquareEndedOne) {
  int gap[2], ink[2];
  for (int round = 0; round < 2; ++round) {
    ObjectBuffer.Count = 0;
    const int front = MolBond(MolAtom(10, 20), MolAtom(30, 20));
    const int behind = MolBond(MolAtom(20, 10), MolAtom(20, 30));
    for (int b : {front, behind}) RecWrite(b).WidthWord = WidthWordFromWidth(0.5f, round == 0);
    RecWrite(front).ForegroundLevel = 3;
    TestDib dib(W, H);
    const View v = ViewAt(W, H);
    RECT out = {0, 0, W - 1, H - 1};
    BackgroundFillMode = 2;
    DrawAllObjects(dib.Dc, &v, &out, DrawPrint);
    gap[round] = ink[round] = 0;
    for (int y = Px(15); y <= Px(25); ++y) {
      const bool white = dib.Pixel(Px(20), y) == RGB(255, 255, 255);
      gap[round] += white;
      ink[round] += !white;
    }
  }
  EXPECT_GT(gap[0], 0);
  EXPECT_NEAR(gap[0], gap[1], 1) << "round ends";
  EXPECT_NEAR(ink[0], ink[1], 1) << "round ends";
}

}  // namespace
