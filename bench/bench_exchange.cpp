// Importing foreign files: HP-GL plots of growing size read from a file, time per object.
#include "bench/bench.h"
#include <windows.h>
#include <cstdio>
#include <string>
#include "canvas/tool_state.h"
#include "files/document_state.h"
#include "files/exchange/exchange_links.h"
#include "files/exchange/import_driver.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/view.h"

namespace {

void ExchangeBenchStart() {
  ParameterSetsInit();
  ImportExportParameters = ImportExportParametersAtStart;
  ExchangeLinksInstall();
  ExchangeLinks.InfoMessage = nullptr;
  CanvasView.ClientHeightMm = 200;
  CommentBufferCreate();
  BuffersCreate();
  BuffersLock();
}

void ExchangeBenchEnd() {
  BuffersFree();
  CommentBufferFree();
}

std::string TempFile(const char* name) {
  char folder[MAX_PATH];
  GetTempPathA(sizeof folder, folder);
  return std::string(folder) + name;
}

void FileWrite(const std::string& path, const std::string& text) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD done = 0;
  WriteFile(h, text.data(), (DWORD)text.size(), &done, nullptr);
  CloseHandle(h);
}

}  // namespace

// Imports a plot of the given number of strokes from a file; seconds, objects created.
static double HpglImportOnce(int strokes, int* objects) {
  std::string plot = "IN;SP1;PU0,0;";
  char pair[64];
  for (int i = 0; i < strokes; ++i) {
    snprintf(pair, sizeof pair, "PD%d,%d;\n", (i * 37) % 8000, (i * 53) % 6000);
    plot += pair;
  }
  const std::string path = TempFile("qv_bench_plot.hpg");
  FileWrite(path, plot);
  ExchangeBenchStart();
  FileSelection = FileSelectionRecord{};
  lstrcpynA(FileSelection.FullPath, path.c_str(), sizeof FileSelection.FullPath);
  const double t0 = BenchNow();
  ImportRun("HPGL");
  const double seconds = BenchNow() - t0;
  *objects = ObjectBuffer.Count;
  ExchangeBenchEnd();
  DeleteFileA(path.c_str());
  return seconds;
}

QV_BENCH(HpglImport) {
  int objects = 0;
  HpglImportOnce(1000, &objects);   // warm-up
  double first = 0;
  for (int strokes : {1000, 10000}) {
    const double seconds = HpglImportOnce(strokes, &objects);
    const double per_object = objects ? seconds / objects : 0;
    BenchReport("HpglImport", strokes, objects, seconds);
    if (!first) first = per_object;
    else printf("HpglImport: time per object at %d strokes is %.2fx that at 1000 (goal: within 1.3x)\n", strokes,
                per_object / first);
  }
}
