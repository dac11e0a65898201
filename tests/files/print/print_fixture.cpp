/*
 * Prepares the printing globals for a test, sends drawings to the test printer and turns the
 * result into pixels that can be measured. PrintTest sets parameters, links and replaceable
 * functions to known values and undoes this afterwards; PrintPage adds an output file named after
 * the running test and the measures of the page. A test appends records, prints them into that
 * file and has Ghostscript render it at the printer's own resolution, so that device pixels and
 * picture pixels agree. The page measures belong to one orientation and must be taken again when a
 * test changes it.
 */
#include "tests/files/print/print_fixture.h"
#include <algorithm>
#include <cstdio>
#include "files/print/print_job.h"
#include "files/print/print_links.h"
#include "files/print/printer_dc.h"
#include "model/parameter_sets.h"
#include "render/output_passes.h"
#include "render/primitives.h"
#include "tests/support/dib.h"
#include "tests/support/host_program.h"

// Gives left, top, right and bottom around the live frames, ignoring other object types. A frame
// at 10,20 of 30 by 5 yields 10, 20, 40, 25. Records are counted from 1.
void TestExtents(uint16_t selected_only, float e[4]) {
  // Starts inside out, so the first frame found replaces all four values.
  e[0] = e[1] = 1e30f;
  e[2] = e[3] = -1e30f;
  bool any = false;
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    const ObjectRecord& r = Rec(i);
    if (!IsLive(r) || r.Type != ObjFrame) continue;
    if (selected_only && !(r.ObjectFlags & FlagSelected)) continue;
    any = true;
    e[0] = std::min(e[0], r.Frame.OriginX);
    e[1] = std::min(e[1], r.Frame.OriginY);
    e[2] = std::max(e[2], r.Frame.OriginX + r.Frame.FrameWidth);
    e[3] = std::max(e[3], r.Frame.OriginY + r.Frame.FrameHeight);
  }
  // With nothing to enclose, the left edge lies beyond the right one (1 > 0), which marks the
  // result as empty.
  if (!any) {
    e[0] = e[1] = 1;
    e[2] = e[3] = 0;
  }
}

// The cylinder's loader as the program has it; tests replace it.
static HBITMAP (*const CylinderLoader)() = PrintCylinderLoad;

int AbortDocCalls = 0;
// Counts the call and still passes it on, so the job really is abandoned while a test can check
// that it was.
int WINAPI CountedAbortDoc(HDC dc) {
  ++AbortDocCalls;
  return AbortDoc(dc);
}

void PrintTest::SetUp() {
  DrawingTest::SetUp();
  PrintCylinderLoad = CylinderLoader;
  char value[256] = "";
  // The user's default printer is kept here because DeviceSet overwrites it in the Windows
  // profile; TearDown puts it back.
  GetProfileStringA("windows", "Device", "", value, sizeof value);
  SavedDevice = value;
  PrintServiceLinks.ExtentsCompute = TestExtents;
  // Clears the links first, so that only the progress step set next is connected.
  OutputPassLinks = {};
  OutputPassLinks.PrintProgress = PrintProgressStep;
  PrintParameters = PrintParameterSet{};
  PrintParameters.Faktor = 1;
  PrintParameters.XPosition = PrintParameters.YPosition = 1;
  PrintParameters.Portrait = 1;
  PrintParameters.BackgroundColors[0] = PrintParameters.BackgroundColors[1] = 175;
  PrintDocumentName[0] = 0;
  PrintOutputFile = nullptr;
  PrintEndPage = EndPage;
  PrintAbortDoc = CountedAbortDoc;
  AbortDocCalls = 0;
  PrintCancelled = 0;
}

void PrintTest::TearDown() {
  // A null value deletes the entry, which restores a profile that had no default printer to begin
  // with.
  WriteProfileStringA("windows", "Device", SavedDevice.empty() ? nullptr : SavedDevice.c_str());
  PrinterSelection = PrinterNames{};
  PrinterDefaultNames = PrinterNames{};
  OutputPassLinks = {};
  PrintOutputFile = nullptr;
  PrintEndPage = EndPage;
  PrintAbortDoc = AbortDoc;
  PrintCylinderLoad = CylinderLoader;
  BackgroundFillMode = 0;
  DrawingTest::TearDown();
}

// The names held from the former device are dropped together with the change, so they cannot
// outlive it.
void PrintTest::DeviceSet(const char* value) {
  WriteProfileStringA("windows", "Device", value);
  PrinterSelection = PrinterNames{};
  PrinterDefaultNames = PrinterNames{};
}

// Returns the index of the new record, which the test can pass to Rec.
int PrintTest::Frame(float x, float y, float w, float h, uint8_t fill) {
  const int i = TestRecordAppend(ObjFrame);
  ObjectRecord& r = RecWrite(i);
  r.WidthWord = 50;
  r.Frame.OriginX = x;
  r.Frame.OriginY = y;
  r.Frame.FrameWidth = w;
  r.Frame.FrameHeight = h;
  r.Frame.FillColor = fill;
  return i;
}

// The base class must run first, since it resets PrintOutputFile. Deleting the old output keeps a
// failed print from being judged by the file of an earlier run.
void PrintPage::SetUp() {
  PrintTest::SetUp();
  TestPrinterSet();
  Ps = ArtefactPath(std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".ps");
  DeleteFileA(Ps.c_str());
  // Points into Ps, so Ps must not be changed while printing may still use it.
  PrintOutputFile = Ps.c_str();
  PageMeasure(1);
}

// Dx and Dy are device pixels per millimetre: 600 pixels over 50 mm would give 12. A failed ASSERT
// leaves only this function, and the measures then keep their former values.
void PrintPage::PageMeasure(int portrait) {
  HDC dc = PrinterGetDC(1, portrait);
  ASSERT_NE(nullptr, dc) << "the test printer of scripts/setup.sh";
  PageW = (float)GetDeviceCaps(dc, HORZSIZE);
  PageH = (float)GetDeviceCaps(dc, VERTSIZE);
  Dx = GetDeviceCaps(dc, HORZRES) / PageW;
  Dy = GetDeviceCaps(dc, VERTRES) / PageH;
  Dpi = GetDeviceCaps(dc, LOGPIXELSX);
  POINT offset = {0, 0};
  // Asks the driver how far the printable area lies from the corner of the paper, in device
  // pixels.
  Escape(dc, GETPRINTINGOFFSET, 0, nullptr, &offset);
  Offset = offset;
  DeleteDC(dc);
}

Picture PrintPage::PrintAndRender() {
  PrintDrawing(nullptr, nullptr, nullptr, 0);
  Picture p;
  // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value;
  // after a failure the caller gets the picture as it stands.
  EXPECT_TRUE(PostScriptRender(Ps, Dpi, &p));
  return p;
}

// Drops the drive and turns the backslashes, so "Z:\tmp\a.ps" becomes "/tmp/a.ps". This fits only
// a drive that is mapped to the Unix root.
static std::string HostPath(const std::string& wine_path) {
  std::string p = wine_path.size() > 2 && wine_path[1] == ':' ? wine_path.substr(2) : wine_path;
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

bool PostScriptRender(const std::string& ps, int dpi, Picture* picture) {
  const std::string bmp = ps + ".bmp", out = HostPath(bmp);
  // The loop below takes the mere presence of this name as success, so a picture from an earlier
  // run has to go first.
  DeleteFileA(bmp.c_str());
  char command[2048];
  // Ghostscript writes under a .part name, and the file is renamed only if it succeeded. The final
  // name therefore appears with the picture complete, never half written.
  snprintf(command, sizeof command,
           "/bin/sh -c \"/usr/bin/gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bmp16m -r%d -o %s.part %s && mv -f %s.part %s\"",
           dpi, out.c_str(), HostPath(ps).c_str(), out.c_str(), out.c_str());
  if (!HostProgramStart(command)) return false;
  bool found = false;
  // Waits up to 1200 times 50 ms, one minute; a failed rendering also ends here, since its file
  // never appears.
  for (int k = 0; k < 1200 && !found; ++k) {
    found = GetFileAttributesA(bmp.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (!found) Sleep(50);
  }
  if (!found) return false;
  HBITMAP image = (HBITMAP)LoadImageA(nullptr, bmp.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
  if (!image) return false;
  BITMAP info;
  GetObjectA(image, sizeof info, &info);
  TestDib dib(info.bmWidth, info.bmHeight);
  HDC src = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(src, image);
  BitBlt(dib.Dc, 0, 0, info.bmWidth, info.bmHeight, src, 0, 0, SRCCOPY);
  // The bitmap must be out of the device context before it can be deleted.
  SelectObject(src, old);
  DeleteDC(src);
  DeleteObject(image);
  picture->Width = dib.Width;
  picture->Height = dib.Height;
  // Pixels are stored row by row, y * Width + x; the cast keeps the product from overflowing an
  // int on large pages.
  picture->Pixels.resize((size_t)dib.Width * dib.Height);
  for (int y = 0; y < dib.Height; ++y)
    for (int x = 0; x < dib.Width; ++x) picture->Pixels[(size_t)y * dib.Width + x] = dib.Pixel(x, y);
  return true;
}

// The edges are inclusive, unlike the usual RECT: one dark pixel at 3,4 gives 3,4,3,4. With no
// ink, right stays -1 and so lies left of left. All three channels must be under the threshold, so
// pure red does not count as ink.
RECT InkBox(const Picture& p, int threshold) {
  RECT box = {p.Width, p.Height, -1, -1};
  for (int y = 0; y < p.Height; ++y)
    for (int x = 0; x < p.Width; ++x) {
      const COLORREF c = p.At(x, y);
      if (GetRValue(c) < threshold && GetGValue(c) < threshold && GetBValue(c) < threshold) {
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x);
        box.bottom = std::max<LONG>(box.bottom, y);
      }
    }
  return box;
}

// Reads in binary, so line ends and zero bytes arrive unchanged. A file that cannot be opened
// gives the same empty text as an empty one.
std::string FileText(const std::string& path) {
  std::string text;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return text;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  fclose(f);
  return text;
}
