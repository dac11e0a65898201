// Printing a drawing on the test printer's port (into a file) and painting the print preview, on
// grids of frames at two sizes: the time per object should not grow with the size. Catalogs of
// 10 and 100 files, several to a page under their names: the time per file should not grow.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <string>
#include <vector>
#include "bench/bench.h"
#include "core/seams.h"
#include "files/document_state.h"
#include "files/drawing_file.h"
#include "files/drawing_stream.h"
#include "files/print/catalog_layout.h"
#include "files/print/print_job.h"
#include "files/print/print_links.h"
#include "files/print/print_preview.h"
#include "files/print/printer_dc.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/output_passes.h"
#include "render/view.h"

static float GridSide = 0;

// Lays the frames out row by row on the smallest square grid that holds them: 6500 records give
// side 81 (80 * 80 is only 6400), 65000 give 255. Record indices start at 1, hence the increment
// before the write. The count plus 3 must fit in 16 bits.
static void FramesGenerate(int records) {
  ObjectBuffer.Count = 0;
  ObjBufEnsure((uint16_t)(records + 3), 0);
  TextBuffer.Used = 0;
  TextBufAppend("", 0);
  int side = 1;
  while (side * side < records) ++side;
  GridSide = side * 1.0f;
  for (int k = 0; k < records; ++k) {
    ObjectRecord& r = RecWrite(++ObjectBuffer.Count);
    r = ObjectRecord{};
    r.Type = ObjFrame;
    r.WidthWord = 10;
    r.Matrix[0] = r.Matrix[3] = 1;
    r.Frame.OriginX = (float)(k % side);
    r.Frame.OriginY = (float)(k / side);
    // Frames of 0.6 at a spacing of 1 never touch, and the last column ends at side - 0.4, inside
    // the extents reported for the grid.
    r.Frame.FrameWidth = r.Frame.FrameHeight = 0.6f;
    r.Frame.FillColor = 177;
  }
}

// The test printer as WIN.INI's default for one benchmark, its job going to a file in the run's
// scratch folder; the drawing buffers, the settings and the extents of the frame grid.
struct TestPrinterJob {
  std::string Saved, Temp, Ps;
  SHORT (*Keys)(int) = nullptr;
  explicit TestPrinterJob(const char* file) {
    ParameterSetsInit();
    LooseSettingsInit();
    BuffersCreate();
    BuffersLock();
    char value[256] = "";
    GetProfileStringA("windows", "Device", "", value, sizeof value);
    Saved = value;
    WriteProfileStringA("windows", "Device", "Qorvanta PS,WINEPS.DRV,FILE:");
    Temp = BenchScratchDir() + "\\";
    Ps = Temp + file;
    // Borrows the string's buffer, so Ps must stay unchanged while the job lives; the destructor
    // clears the pointer before Ps is destroyed.
    PrintOutputFile = Ps.c_str();
    // A lambda without captures converts to a plain function pointer, which is why the side
    // reaches it through a file-level variable.
    PrintServiceLinks.ExtentsCompute = [](uint16_t, float e[4]) {
      e[0] = e[1] = 0;
      e[2] = e[3] = GridSide;
    };
    // No key is held: the S key would end the passes.
    Keys = UiLinks.KeyState;
    UiLinks.KeyState = [](int) -> SHORT { return 0; };
  }
  ~TestPrinterJob() {
    DeleteFileA(Ps.c_str());
    PrintOutputFile = nullptr;
    // A null value deletes the Device entry, so a profile that had none is left without one.
    WriteProfileStringA("windows", "Device", Saved.empty() ? nullptr : Saved.c_str());
    OutputPassLinks = {};
    UiLinks.KeyState = Keys;
    BuffersFree();
  }
};

QV_BENCH(Printing) {
  const TestPrinterJob job("qv_bench_print.ps");
  HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
  BenchDib dib = BenchDibCreate();
  for (int size : {6500, 65000}) {
    FramesGenerate(size);
    // About 0.49 for side 81 and 0.16 for side 255, so both sizes cover the same paper.
    PrintParameters.Faktor = 40.0f / GridSide;   // the grid fills 40 mm of paper
    PrintParameters.XPosition = PrintParameters.YPosition = 1;
    // Ten passes at 6500 and one at 65000: both sizes handle 65,000 objects in all.
    const int passes = 65000 / size;
    // Removes the previous size's output, so that the check below cannot pass on an old file.
    DeleteFileA(job.Ps.c_str());
    double t0 = BenchNow();
    for (int pass = 0; pass < passes; ++pass) PrintDrawing(nullptr, nullptr, nullptr, 0);
    BenchReport("PrintDrawing", size, (long long)passes * size, BenchNow() - t0);
    BenchCheck(BenchFileText(job.Ps).size() > 0, "PrintDrawing: the printer's port got nothing");
    View view = {};
    view.PixelsPerMmX = view.PixelsPerMmY = 4;
    view.MmPerPixelX = view.MmPerPixelY = 0.25f;
    view.FarX = 200;
    view.FarY = 150;
    BenchCanvasMark(dib.Dc, 800, 600);
    t0 = BenchNow();
    for (int pass = 0; pass < passes; ++pass) PrintPreviewDraw(window, dib.Dc, &view, 1);
    // GDI may batch calls; flushing before the clock is read counts the drawing still pending.
    GdiFlush();
    BenchReport("PrintPreviewDraw", size, (long long)passes * size, BenchNow() - t0);
    BenchCheck(BenchCanvasMarked(dib.Dc, 800, 600) < 800 * 600 && BenchCanvasColours(dib.Dc, 800, 600) >= 2,
               "PrintPreviewDraw: the page was not drawn");
  }
  BenchDibDelete(dib);
  DestroyWindow(window);
}

namespace {

std::string CatalogFolder;
// Answers the folder query as a common file dialog would: wparam is the buffer's size, lparam the
// buffer, and the result is the length needed including the terminating zero.
LRESULT CALLBACK CatalogDialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == CDM_GETFOLDERPATH) {
    lstrcpynA((char*)lparam, CatalogFolder.c_str(), (int)wparam);
    return (LRESULT)CatalogFolder.size() + 1;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace

QV_BENCH(CatalogPrinting) {
  CommentBufferCreate();
  const TestPrinterJob job("qv_bench_catalog.ps");
  CatalogFolder = job.Temp + "qv_bench_catalog";
  CreateDirectoryA(CatalogFolder.c_str(), nullptr);
  // One drawing of 100 frames with a two-line comment, copied under 100 names.
  FramesGenerate(100);
  CommentBufferSet("Katalog\nzweite Zeile");
  FileSelection = FileSelectionRecord{};
  lstrcpynA(FileSelection.FileName, (CatalogFolder + "\\k0.qvz").c_str(), sizeof FileSelection.FileName);
  uint32_t size = 0;
  FDrawingWrite(StreamFileKnown, 0, 1, &size);
  WNDCLASSA c = {};
  c.lpfnWndProc = CatalogDialogProc;
  c.lpszClassName = "QvBenchCatalog";
  RegisterClassA(&c);
  HWND dialog = CreateWindowA("QvBenchCatalog", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HWND list = CreateWindowA(WC_LISTVIEWA, "", WS_POPUP | LVS_REPORT, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  LVCOLUMNA column = {};
  SendMessageA(list, LVM_INSERTCOLUMNA, 0, (LPARAM)&column);
  std::vector<int32_t> items;
  for (int i = 0; i < 100; ++i) {
    std::string name = "k" + std::to_string(i) + ".qvz";
    // The first name is the source itself and is skipped; FALSE lets a copy replace a file left
    // from an earlier run.
    if (i) CopyFileA((CatalogFolder + "\\k0.qvz").c_str(), (CatalogFolder + "\\" + name).c_str(), FALSE);
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = (char*)name.c_str();
    // The list view keeps its own copy of the text, so name may go out of scope after this call.
    SendMessageA(list, LVM_INSERTITEMA, 0, (LPARAM)&item);
    items.push_back(i);
  }
  CatalogOptions = {1, 1, 1, 1};
  PrintParameters.Faktor = 0.05f;
  PrintParameters.XPosition = PrintParameters.YPosition = 1;
  for (int files : {10, 100}) {
    // Ten passes of 10 files or one of 100, so each timed run prints 100 files.
    const int passes = 100 / files;
    DeleteFileA(job.Ps.c_str());
    const double t = BenchMedian(3, [&] {
      for (int pass = 0; pass < passes; ++pass) PrintDrawing(dialog, list, items.data(), files);
    });
    BenchReport("PrintDrawing catalog", files, (long long)passes * files, t);
    BenchCheck(BenchFileText(job.Ps).size() > 0, "PrintDrawing catalog: the printer's port got nothing");
  }
  CatalogOptions = {0, 0, 0, 0};
  DestroyWindow(list);
  DestroyWindow(dialog);
  // The files go first, since RemoveDirectoryA removes only an empty folder.
  for (int i = 0; i < 100; ++i) DeleteFileA((CatalogFolder + "\\k" + std::to_string(i) + ".qvz").c_str());
  RemoveDirectoryA(CatalogFolder.c_str());
}
