// Copy to the clipboard, paste back and the placeable metafile export of a large drawing of
// lines, at a tenth and at the full size (65,000 records), so that growth with size is visible.
#include "bench/bench.h"
#include <cstdio>
#include "core/app_state.h"
#include "files/document_state.h"
#include "files/exchange/clipboard.h"
#include "files/exchange/metafile_export.h"
#include "files/print/print_links.h"
#include "files/print/print_preview.h"
#include "files/print/printer_dc.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/view.h"

namespace {

// Fills records 1 to records and leaves Count at the last one. The caller must have made room
// first. Origins stay within 0-249 by 0-179, inside the 255 x 180 box that the benchmark's
// ExtentsCompute gives.
void LinesBuild(int records) {
  for (int i = 1; i <= records; ++i) {
    ObjectRecord& r = RecWrite(i);
    r = ObjectRecord{};
    r.Matrix[0] = r.Matrix[3] = 1;
    r.Type = ObjLine;
    r.ObjectFlags = FlagSelected;
    r.Line.OriginX = (float)(i % 250);
    r.Line.OriginY = (float)(i % 180);
    r.Line.Length = 5;
    ObjectBuffer.Count = (uint16_t)i;
  }
}

}  // namespace

QV_BENCH(Clipboard) {
  ParameterSetsInit();
  CommentBufferCreate();
  if (!AppState.ClipFormat) AppState.ClipFormat = (uint16_t)RegisterClipboardFormatA("Qorvanta_2");
  // A constant box, given without walking the records, so finding the extents adds no time that
  // grows with the drawing.
  PrintServiceLinks.ExtentsCompute = [](uint16_t, float e[4]) { e[0] = e[1] = 0, e[2] = 255, e[3] = 180; };
  const std::string folder = BenchScratchDir() + "\\";
  lstrcpyA(FileSelection.Directory, folder.c_str());
  lstrcpyA(FileSelection.FileName, "qv_bench.wmf");
  const std::string file = folder + "qv_bench.wmf";
  const char* path = file.c_str();
  View view = {};
  view.MmPerPixelX = view.MmPerPixelY = view.PixelsPerMmX = view.PixelsPerMmY = view.Zoom = 1;
  for (int records : {6500, 65000}) {
    BuffersCreate();
    BuffersLock();
    // The largest request, 65,000 + 3 = 65,003, still fits the 16-bit argument (at most 65,535).
    ObjBufEnsure((uint16_t)(records + 3), 0);
    LinesBuild(records);
    bool ok = true;
    // The order matters: the copy fills the clipboard that the paste reads, and the last paste
    // leaves the drawing that the export writes. With &= one failed run of the three keeps ok
    // false.
    const double copy = BenchMedian(3, [&] { ok &= Cliphdl(&view, ClipMenuMode, 0) == 1; });
    const double paste = BenchMedian(3, [&] {
      // Emptied before each run, so that Count afterwards is what this paste alone brought.
      ObjectBuffer.Count = 0;
      TextBuffer.Used = 0;
      ok &= ClipPaste() == 1 && ObjectBuffer.Count == records;
    });
    const double wmf = BenchMedian(3, [&] {
      DeleteFileA(path);   // no overwrite question
      ok &= ExportMetafile(&view) == 1;
    });
    BenchReport("ClipboardCopy", records, records, copy);
    BenchReport("ClipboardPaste", records, records, paste);
    BenchReport("MetafileExport", records, records, wmf);
    BenchCheck(ok, "Clipboard: a copy, paste or metafile export failed or brought fewer records");
    BuffersFree();
  }
  DeleteFileA(path);
}
