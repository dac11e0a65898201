// The steps the exchange benchmarks share: a text read into an emptied drawing from memory, and
// the drawing's molecules written into memory, each in a named format.
#include "bench/bench.h"
#include <cstdio>
#include "core/seams.h"
#include "files/files_links.h"
#include "files/document_state.h"
#include "files/exchange/exchange_tables.h"
#include "files/exchange/export_driver.h"
#include "files/exchange/import_driver.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "render/view.h"

// A box in an exchange benchmark would wait for a person: it is printed and answered Yes (the
// rows that replace a target answer the overwrite question so), and the next row's line names it:
// a row that met a message timed it instead of its reading or writing.
static int BoxPrinted(HWND, const char* text, const char*, UINT) {
  printf("box: %s\n", text);
  BenchMessageNote(text);
  return IDYES;
}

// The box the rows before found, given back at the end.
static decltype(UiLinks.Box) BoxBefore = nullptr;

void ExchangeBenchStart() {
  if (UiLinks.Box != BoxPrinted) BoxBefore = UiLinks.Box;
  UiLinks.Box = BoxPrinted;
  // The state a started program has, whatever the benchmarks before this one left.
  ParameterSetsInit();
  LooseSettingsInit();
  ImportExportParameters = ImportExportParametersAtStart;
  FilesLinksInstall();
  CanvasView.ClientHeightMm = 200;
  // The comment is written into every molecule file: the one a benchmark before left goes.
  CommentBufferFree();
  CommentBufferCreate();
  BuffersCreate();
  BuffersLock();
}

void ExchangeBenchEnd() {
  BuffersFree();
  CommentBufferFree();
  if (BoxBefore) UiLinks.Box = BoxBefore;
}

int BenchImportMemory(const char* format, const std::string& text) {
  ObjectBuffer.Count = 0;
  TextBuffer.Used = 0;
  const ParameterSetRefs refs = {&FontParameters, &BondParameters, &GraphicParameters};
  FormatNameSet(format);
  ImportSourceMemory(text.data(), text.size());
  ImportBase = 0;
  const int r = ImportByFormat(&ImportExportParameters, &refs);
  ImportSourceClose();
  return r;
}

int BenchExportMemory(const char* format, std::string* out) {
  const ParameterSetRefs refs = {&FontParameters, &BondParameters, &GraphicParameters};
  out->clear();
  ExportTargetMemory(out);
  FormatNameSet(format);
  ExportObjectsNumber();
  ExportCursor = 0;
  const int r = ExportByFormat(&ImportExportParameters, &refs);
  ExportTargetClose();
  return r;
}
