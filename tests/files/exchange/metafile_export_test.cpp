// The placeable metafile export: the header, the print scale, the shrinking question, the
// selection, the chunked write and a failed write, and ImageMagick's rendering of the file against
// a DIB rendering of the same drawing.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "core/memory.h"
#include "files/document_state.h"
#include "files/exchange/metafile_export.h"
#include "files/print/print_links.h"
#include "files/print/print_preview.h"
#include "files/print/printer_dc.h"
#include "model/parameter_sets.h"
#include "render/object_renderer.h"
#include "render/output_passes.h"
#include "render/view.h"
#include "tests/files/exchange/exchange_fixture.h"
#include "tests/files/temp_folder.h"
#include "tests/support/dib.h"
#include "tests/support/molecule_builder.h"

namespace {

// The stubbed extents hook hands this rectangle out as x0, y0, x1, y1 in millimetres. It stands
// outside the fixture because the hook's lambda captures nothing.
float TestExtents[4];

// Runs the exporter on a few lines with the outside world replaced: the drawing's size comes from
// TestExtents, message boxes are answered from UiFake.Answers, and writing, allocation and
// metafile creation go through hooks a test may swap. A test adds lines, sets extents to match
// them, queues its answers and calls Export.
class MetafileExport : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    kept_print_ = PrintParameters;
    PrintParameters.Faktor = 1;
    PrintParameters.Backgroundtyp = 0;
    PrintParameters.Shadow = PrintParameters.Highlight = 0;
    // The size reported here is not measured from the lines, so a test that draws beyond 100 x 50
    // mm must call Extents itself. The selection argument is ignored; the selection test installs
    // its own hook.
    PrintServiceLinks.ExtentsCompute = [](uint16_t, float extents[4]) {
      memcpy(extents, TestExtents, sizeof TestExtents);
    };
    Extents(0, 0, 100, 50);
    view_ = View{};
    view_.MmPerPixelX = view_.MmPerPixelY = view_.PixelsPerMmX = view_.PixelsPerMmY = view_.Zoom = 1;
  }
  void TearDown() override {
    // Resetting the hooks here as well covers a test that a failed ASSERT ends before its own
    // reset; otherwise the next test would run with the faulty writer, allocator or creator.
    MetafileWrite = kept_write_;
    MemFaultLinks = MemFaultHooks{};
    MetafileCreate = CreateMetaFileA;
    PrintParameters = kept_print_;
    ExchangeTest::TearDown();
  }
  static void Extents(float x0, float y0, float x1, float y1) {
    TestExtents[0] = x0, TestExtents[1] = y0, TestExtents[2] = x1, TestExtents[3] = y1;
  }
  // A horizontal line from (x, y) of the length, 1 mm wide.
  static int LineAt(float x, float y, float length) {
    // The record's index is returned so that a caller can change its flags, as the selection test
    // does.
    const int i = MolRecordAdd(ObjLine);
    RecWrite(i).Line.OriginX = x;
    RecWrite(i).Line.OriginY = y;
    RecWrite(i).Line.Length = length;
    return i;
  }
  // Exports into the folder as name; the result.
  int Export(const TempFolder& folder, const char* name) {
    std::string dir = folder.Path() + "\\";
    lstrcpynA(FileSelection.Directory, dir.c_str(), FileTextLength);
    lstrcpynA(FileSelection.FileName, name, FileTextLength);
    return ExportMetafile(&view_);
  }
  // The placeable header is 22 bytes, that is eleven 16-bit words. A shorter file gives eleven
  // zeros, which fails the check of the key words instead of reading past the end.
  static std::vector<uint16_t> HeaderWords(const std::string& bytes) {
    std::vector<uint16_t> words(11, 0);
    if (bytes.size() >= 22) memcpy(words.data(), bytes.data(), 22);
    return words;
  }
  View view_;
  PrintParameterSet kept_print_;
  // Initialised when the fixture is constructed, before the test body can replace the writer.
  // GoogleTest builds a new fixture for each test.
  UINT (*kept_write_)(HFILE, const void*, UINT) = MetafileWrite;
};

TEST_F(MetafileExport, HeaderCarriesTheSizeOnPaperAtTheFactor) {
  LineAt(0, 25, 100);
  TempFolder folder;
  // Sizes are in hundredths of a millimetre: 100 x 50 mm at Faktor 1 gives 10000 x 5000, and
  // Faktor 2 doubles both.
  struct Case { float faktor; int w, h; } cases[] = {{1, 10000, 5000}, {2, 20000, 10000}};
  for (const Case& c : cases) {
    PrintParameters.Faktor = c.faktor;
    // The second pass finds a.wmf from the first one, so the overwrite question needs a yes.
    UiFake.Answers = {IDYES};
    ASSERT_EQ(1, Export(folder, "a.wmf"));
    const std::string bytes = TempFolder::Read(folder.File("a.wmf"));
    ASSERT_GT(bytes.size(), 22u + 18u);
    const std::vector<uint16_t> w = HeaderWords(bytes);
    // The key 0x9AC6CDD7 is stored low word first, so its lower half comes at word 0.
    EXPECT_EQ(0xCDD7, w[0]);
    EXPECT_EQ(0x9AC6, w[1]);
    EXPECT_EQ(0, w[2]);
    EXPECT_EQ(0, w[3]);
    EXPECT_EQ(0, w[4]);
    EXPECT_EQ(c.w, w[5]);
    EXPECT_EQ(c.h, w[6]);
    // Units per inch: 25.4 mm of 100 units each, which makes one unit a hundredth of a millimetre.
    EXPECT_EQ(2540, w[7]);
    EXPECT_EQ(0, w[8]);
    EXPECT_EQ(0, w[9]);
    uint16_t sum = 0;
    // The checksum in the last word is the exclusive or of the ten words before it.
    for (int k = 0; k < 10; ++k) sum ^= w[k];
    EXPECT_EQ(sum, w[10]);
    EXPECT_EQ(c.faktor, PrintParameters.Faktor);
    // The metafile's own header follows: type 1 (memory) or 2, header size 9 words.
    uint16_t mf[2];
    memcpy(mf, bytes.data() + 22, 4);
    EXPECT_EQ(9, mf[1]);
  }
}

TEST_F(MetafileExport, TooLargeAsksAndShrinksOrWritesNothing) {
  // 400 x 50 mm would need 40000 x 5000 units. The width is brought down to 32000, a factor of
  // 0.8, so the height becomes 4000; the test allows one unit for rounding.
  LineAt(0, 25, 400);
  Extents(0, 0, 400, 50);
  TempFolder folder;
  UiFake.Answers = {IDNO};
  EXPECT_EQ(0, Export(folder, "no.wmf"));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(folder.File("no.wmf").c_str()));
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_NE(std::string::npos, UiFake.Boxes[0].Text.find("Automatisch verkleinern?"));
  UiFake.Boxes.clear();
  UiFake.Answers = {IDYES};
  ASSERT_EQ(1, Export(folder, "yes.wmf"));
  const std::vector<uint16_t> w = HeaderWords(TempFolder::Read(folder.File("yes.wmf")));
  EXPECT_EQ(32000, w[5]);
  EXPECT_NEAR(4000, w[6], 1);
  // Shrinking applies to the one export only: the user's Faktor is still 1 afterwards.
  EXPECT_EQ(1.0f, PrintParameters.Faktor);
  EXPECT_EQ(0, ClipRegionsOff);
}

TEST_F(MetafileExport, EmptyDrawingHasNoSize) {
  // The corners differ by about a millionth of a millimetre, which is not zero but far below one
  // unit, so both sides come out as 0 and the export still succeeds.
  Extents(5, 5, 5.000001f, 5.000001f);
  TempFolder folder;
  ASSERT_EQ(1, Export(folder, "empty.wmf"));
  const std::vector<uint16_t> w = HeaderWords(TempFolder::Read(folder.File("empty.wmf")));
  EXPECT_EQ(0, w[5]);
  EXPECT_EQ(0, w[6]);
}

// Sizes of the writes in call order. Global because the replaced writer is a plain function
// pointer and its lambdas cannot capture.
std::vector<UINT> Chunks;

TEST_F(MetafileExport, BitsGoOutInChunksAndAShortWriteKeepsTheOldFile) {
  std::vector<uint8_t> bits(70000, 0x5A);
  PlaceableHeader header;
  PlaceableHeaderBuild(&header, 10, 10);
  Chunks.clear();
  MetafileWrite = [](HFILE, const void*, UINT n) { Chunks.push_back(n); return n; };
  // The fake writer never touches the file, so an invalid handle will do. The header goes out
  // first, then 70000 bytes as 32000 + 32000 + 6000.
  EXPECT_EQ(1, MetafileFileWrite(HFILE_ERROR, &header, bits.data(), (uint32_t)bits.size()));
  EXPECT_EQ((std::vector<UINT>{22, 32000, 32000, 6000}), Chunks);

  LineAt(0, 25, 100);
  TempFolder folder;
  const std::string old = folder.Write("kept.wmf", "the earlier picture");
  Chunks.clear();
  UiFake.Answers = {IDYES};
  MetafileWrite = [](HFILE file, const void* bytes, UINT n) {
    Chunks.push_back(n);
    // The header is really written and the first block of bits then reports only half its bytes,
    // so the failure comes when the output has already been started.
    return Chunks.size() == 1 ? _lwrite(file, static_cast<LPCCH>(bytes), n) : n / 2;
  };
  EXPECT_EQ(0, Export(folder, "kept.wmf"));
  EXPECT_EQ("the earlier picture", TempFolder::Read(old));
  const std::vector<std::string> boxes = BoxTexts();
  ASSERT_EQ(2u, boxes.size()) << "the overwrite question, then the error";
  EXPECT_EQ("Fehler beim Exportieren einer WMF-Datei", boxes[1]);
  WIN32_FIND_DATAA found;
  HANDLE find = FindFirstFileA(folder.File("*").c_str(), &found);
  int files = 0;
  if (find != INVALID_HANDLE_VALUE) {
    // Folders are left out of the count, which also drops the entries "." and "..".
    do files += !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    while (FindNextFileA(find, &found));
    FindClose(find);
  }
  EXPECT_EQ(1, files) << "no temporary file left behind";
}

TEST_F(MetafileExport, KeptFileMissingFolderAndNoMemoryWriteNothing) {
  LineAt(0, 25, 100);
  TempFolder folder;
  const std::string old = folder.Write("old.wmf", "kept");
  UiFake.Answers = {IDNO};
  EXPECT_EQ(0, Export(folder, "old.wmf"));
  EXPECT_EQ("kept", TempFolder::Read(old));
  EXPECT_EQ(1u, BoxTexts().size()) << "only the overwrite question";
  lstrcpynA(FileSelection.Directory, (folder.Path() + "\\missing\\").c_str(), FileTextLength);
  lstrcpynA(FileSelection.FileName, "a.wmf", FileTextLength);
  EXPECT_EQ(0, ExportMetafile(&view_));
  EXPECT_EQ((std::vector<std::string>{"Fehler beim Exportieren einer WMF-Datei"}), BoxTexts());
  // No block for the metafile's bits: told, and the earlier file stays.
  UiFake.Boxes.clear();
  UiFake.Answers = {IDYES};
  // Each allocation that asks this hook is refused until the hooks are reset below.
  MemFaultLinks.Alloc = [](SIZE_T) { return false; };
  EXPECT_EQ(0, Export(folder, "old.wmf"));
  MemFaultLinks = MemFaultHooks{};
  EXPECT_EQ("kept", TempFolder::Read(old));
  const std::vector<std::string> boxes = BoxTexts();
  ASSERT_EQ(2u, boxes.size());
  EXPECT_EQ("Fehler beim Exportieren einer WMF-Datei", boxes[1]);
  // No memory metafile: a failure without a message of its own.
  UiFake.Boxes.clear();
  UiFake.Answers = {IDYES};
  MetafileCreate = [](LPCSTR) WINAPI -> HDC { return nullptr; };
  EXPECT_EQ(0, Export(folder, "old.wmf"));
  MetafileCreate = CreateMetaFileA;
  EXPECT_EQ(1u, BoxTexts().size()) << "only the overwrite question";
  EXPECT_EQ("kept", TempFolder::Read(old));
}

TEST_F(MetafileExport, OnlyTheSelectionWhenChosen) {
  const int a = LineAt(0, 10, 40);
  LineAt(0, 40, 40);
  RecFlags(a) |= FlagSelected;
  // The selection alone measures 40 x 2 mm; the renderer leaves the other line out.
  PrintServiceLinks.ExtentsCompute = [](uint16_t selected, float e[4]) {
    e[0] = 0, e[1] = 9, e[2] = 40, e[3] = selected ? 11 : 41;
  };
  int W = 0, H = 0, outcome = -1;
  HMETAFILE mf = MetafilePictureMake(&view_, 1, &W, &H, &outcome);
  ASSERT_NE(nullptr, mf);
  EXPECT_EQ(4000, W);
  EXPECT_EQ(200, H);
  EXPECT_EQ(0, PrintParameters.SelectedOnly);
  // Played into a DIB of the picture's size: one line's ink across the middle.
  TestDib dib(400, 20);
  // Window and viewport extents take effect only in a scalable mapping mode; with 4000 x 200 units
  // on 400 x 20 pixels, ten units make one pixel.
  SetMapMode(dib.Dc, MM_ANISOTROPIC);
  SetViewportExtEx(dib.Dc, 400, 20, nullptr);
  SetWindowExtEx(dib.Dc, W, H, nullptr);
  PlayMetaFile(dib.Dc, mf);
  DeleteMetaFile(mf);
  // A single row of pixels across the picture would give 400 at most, so the line must also have
  // thickness.
  EXPECT_GT(dib.CountNot(RGB(255, 255, 255)), 400);
}

TEST_F(MetafileExport, ImageMagickRendersItWhereTheDibHasIt) {
  // A frame of lines 100 x 50 mm with a stroke across it at Faktor 2, filling the picture; and a
  // short stroke inside wide margins, whose picture ImageMagick must not fit to the ink.
  struct Case {
    const char* name;
    float faktor, extents[4];
  } cases[] = {{"frame", 2, {0, 0, 100, 50}}, {"margins", 1, {-10, -20, 110, 70}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the drawing so that the second case does not keep the frame's lines.
    ObjectBuffer.Count = 0;
    if (c.name[0] == 'f') LineAt(0, 0, 100), LineAt(0, 50, 100);
    LineAt(20, 25, 40);
    const float* e = c.extents;
    Extents(e[0], e[1], e[2], e[3]);
    PrintParameters.Faktor = c.faktor;
    TempFolder folder;
    UiFake.Answers = {IDYES};
    ASSERT_EQ(1, Export(folder, "pic.wmf"));
    const std::string kept = std::string("metafile_export_") + c.name;
    CopyFileA(folder.File("pic.wmf").c_str(), ArtefactPath(kept + ".wmf").c_str(), FALSE);
    const std::string wmf = UnixPath(folder.File("pic.wmf")), bmp_path = UnixPath(folder.File("pic.bmp"));
    DWORD code = 1;
    // Antialiasing is off so that strokes stay plainly dark, and the density fixes the pixel size
    // checked below.
    Peer("/usr/bin/convert +antialias -density 96 '" + wmf + "' -background white -flatten BMP3:'" + bmp_path + "'", &code);
    ASSERT_EQ(0u, code);
    HBITMAP bmp = (HBITMAP)LoadImageA(nullptr, folder.File("pic.bmp").c_str(), IMAGE_BITMAP, 0, 0,
                                      LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    ASSERT_NE(nullptr, bmp);
    BITMAP info;
    GetObjectA(bmp, sizeof info, &info);
    // The size on paper at 96 dpi (frame: 200 x 100 mm, 2:1).
    const float w_mm = (e[2] - e[0]) * c.faktor, h_mm = (e[3] - e[1]) * c.faktor;
    // The frame is 200 mm wide on paper: 200 * 96 / 25.4 is about 756 pixels. The margins case
    // gives 120 mm, about 454.
    EXPECT_NEAR(w_mm * 96 / 25.4, info.bmWidth, 3);
    EXPECT_NEAR(h_mm * 96 / 25.4, info.bmHeight, 3);
    TestDib rendered(info.bmWidth, info.bmHeight);
    HDC src = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(src, bmp);
    BitBlt(rendered.Dc, 0, 0, info.bmWidth, info.bmHeight, src, 0, 0, SRCCOPY);
    // A bitmap must be out of its device context before it can be deleted.
    SelectObject(src, old);
    DeleteDC(src);
    DeleteObject(bmp);

    // The same drawing straight into a DIB of that size through a View at that scale.
    TestDib direct(info.bmWidth, info.bmHeight);
    View v = view_;
    v.ViewOriginX = e[0], v.ViewOriginY = e[1];
    // The scale is taken from the bitmap's real size, so Faktor and rounding are already in it:
    // about 756 pixels over 100 mm is 7.56 per millimetre.
    v.PixelsPerMmX = (float)info.bmWidth / (e[2] - e[0]), v.PixelsPerMmY = (float)info.bmHeight / (e[3] - e[1]);
    v.MmPerPixelX = 1 / v.PixelsPerMmX, v.MmPerPixelY = 1 / v.PixelsPerMmY;
    v.FarX = e[2], v.FarY = e[3];
    const RECT out = {0, 0, info.bmWidth, info.bmHeight};
    DrawAllObjects(direct.Dc, &v, &out, DrawMetafile);
    auto dark = [](const TestDib& d, int x, int y) {
      if (x < 0 || y < 0 || x >= d.Width || y >= d.Height) return false;
      const COLORREF px = d.Pixel(x, y);
      return GetRValue(px) < 128 && GetGValue(px) < 128 && GetBValue(px) < 128;
    };
    // Counts the dark pixels of a with no dark pixel of b within three pixels in either direction.
    // It is called both ways round, since one way would miss strokes that only the other picture
    // has. The minimum of 100 dark pixels keeps a blank picture from passing with nothing
    // unmatched.
    auto unmatched = [&](const TestDib& a, const TestDib& b) {
      int n = 0, all = 0;
      for (int y = 0; y < a.Height; ++y)
        for (int x = 0; x < a.Width; ++x) {
          if (!dark(a, x, y)) continue;
          ++all;
          bool close = false;
          for (int dy = -3; dy <= 3 && !close; ++dy)
            for (int dx = -3; dx <= 3 && !close; ++dx) close = dark(b, x + dx, y + dy);
          n += !close;
        }
      EXPECT_GT(all, 100);
      return n;
    };
    // Both pictures are saved before the comparison, so they are there to look at when it fails.
    rendered.SaveBmp(ArtefactPath(kept + "_magick.bmp"));
    direct.SaveBmp(ArtefactPath(kept + "_dib.bmp"));
    EXPECT_LT(unmatched(rendered, direct), 20) << "ImageMagick's dark pixels without one in the DIB";
    EXPECT_LT(unmatched(direct, rendered), 20) << "the DIB's dark pixels without one in ImageMagick's";
  }
}

TEST_F(MetafileExport, ClipRegionsOffOnlyForAPostScriptPrinterWithTheSwitch) {
  LineAt(0, 25, 100);
  const PrintParameterSet before = PrintParameters;
  char device[256] = "";
  GetProfileStringA("windows", "Device", "", device, sizeof device);
  WriteProfileStringA("windows", "Device", "Qorvanta PS,WINEPS.DRV,FILE:");
  HDC printer = PrinterGetDC(1, 1);
  ASSERT_NE(nullptr, printer) << "the test printer of scripts/setup.sh";
  DeleteDC(printer);
  // Wine's printer driver answers "PostScript": the switch alone decides, while drawing.
  static int seen;
  // Samples the flag during drawing, because it is back to 0 once the picture is made. The -1 set
  // before each run shows if the hook was never called.
  OutputPassLinks.ProgressStep = [](int) { seen = ClipRegionsOff; };
  for (int16_t unclipped : {0, 1}) {
    SystemParameters.PostScriptUnclipped = unclipped;
    seen = -1;
    int W, H, outcome;
    HMETAFILE mf = MetafilePictureMake(&view_, 0, &W, &H, &outcome);
    ASSERT_NE(nullptr, mf);
    DeleteMetaFile(mf);
    EXPECT_EQ(unclipped, seen);
    EXPECT_EQ(0, ClipRegionsOff);
    EXPECT_EQ(0, memcmp(&before, &PrintParameters, sizeof before));
  }
  SystemParameters.PostScriptUnclipped = 0;
  OutputPassLinks = {};
  // Puts the user's default printer back; a null value removes the entry where there was none.
  WriteProfileStringA("windows", "Device", device[0] ? device : nullptr);
}

}  // namespace
