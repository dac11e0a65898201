// Writing and reading back a large drawing through the native format, to a file and to a memory
// block: throughput and time per record at a tenth and at the full size (65,000 records with
// 50,000 label bytes), so that growth with size is visible.
#include "bench/bench.h"
#include <algorithm>
#include <vector>
#include "files/document_state.h"
#include "files/drawing_file.h"
#include "files/drawing_stream.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// records objects: one atom labelled "CH3" (4 label bytes) in every 5.2 records, each atom
// bonded to the one before it, lines for the rest.
void DrawingBuild(int records) {
  const int atoms = (int)((long long)records * 50000 / 65000 / 4);
  int last_atom = 0;
  for (int i = 1; i <= records; ++i) {
    ObjectRecord& r = RecWrite(i);
    r = ObjectRecord{};
    r.Matrix[0] = r.Matrix[3] = 1;
    const int kind = i % 5;
    if (kind == 1 && i / 5 < atoms) {
      r.Type = ObjAtom;
      r.Atom.OriginX = (float)(i % 300);
      r.Atom.OriginY = (float)(i / 300);
      r.Atom.LabelOffset = TextBuffer.Used;
      TextBufAppend("CH3", 0);
      last_atom = i;
    } else if (kind == 2 && last_atom > 5) {
      r.Type = ObjBond;
      r.Bond.Atom1 = (uint16_t)(last_atom - 5);
      r.Bond.Atom2 = (uint16_t)last_atom;
      r.Bond.BondType = BondDouble;
    } else {
      r.Type = ObjLine;
      r.Line.OriginX = (float)i;
      r.Line.Length = 5;
    }
    ObjectBuffer.Count = (uint16_t)i;
  }
}

void Prepare(int records) {
  BuffersCreate();
  BuffersLock();
  ObjBufEnsure((uint16_t)(records + 1), 0);
  DrawingBuild(records);
}

}  // namespace

QV_BENCH(DrawingFile) {
  ParameterSetsInit();
  CommentBufferCreate();
  CommentBufferSet("Benchmark");
  const std::string folder = BenchScratchDir() + "\\";
  lstrcpyA(FileSelection.Directory, folder.c_str());
  lstrcpyA(FileSelection.FileName, "qv_bench.qvz");
  snprintf(FileSelection.FullPath, sizeof FileSelection.FullPath, "%sqv_bench.qvz", folder.c_str());
  for (int records : {6500, 65000}) {
    Prepare(records);
    const uint16_t labels = TextBuffer.Used;
    uint32_t size = 0;
    // The median of five runs, so that neither the first file creation of the process nor one
    // noisy run decides.
    std::vector<double> times[4];
    bool ok = true;
    HGLOBAL block = nullptr;
    for (int run = 0; run < 5; ++run) {
      double t0 = BenchNow();
      ok &= FDrawingWrite(StreamFileKnown, 0, 1, &size) == 1;
      times[0].push_back(BenchNow() - t0);
      ObjectBuffer.Count = 0;
      TextBuffer.Used = 0;
      t0 = BenchNow();
      ok &= FDrawingRead(HFILE_ERROR, 0, 0, nullptr, StreamFileChosen, 0) == 1 && ObjectBuffer.Count == records;
      times[1].push_back(BenchNow() - t0);

      uint32_t measured = 0;
      t0 = BenchNow();
      FDrawingWrite(StreamMemory, 0, 0, &measured);
      if (block) GlobalFree(block);
      block = DrawingBlockAlloc(measured);
      StreamBlockLock(block);
      ok &= FDrawingWrite(StreamMemory, 0, 1, &size) == 1;
      StreamBlockUnlock();
      times[2].push_back(BenchNow() - t0);
      ObjectBuffer.Count = 0;
      TextBuffer.Used = 0;
      t0 = BenchNow();
      StreamBlockLock(block);
      ok &= FDrawingRead(HFILE_ERROR, 0, 0, nullptr, StreamMemory, 0) == 1 && ObjectBuffer.Count == records;
      StreamBlockUnlock();
      times[3].push_back(BenchNow() - t0);
    }
    const char* names[4] = {"DrawingWriteFile", "DrawingReadFile", "DrawingWriteMemory", "DrawingReadMemory"};
    for (int i = 0; i < 4; ++i) {
      std::sort(times[i].begin(), times[i].end());
      BenchReport(names[i], labels, records, times[i][times[i].size() / 2], size);
    }
    BenchCheck(ok, "DrawingFile: a write failed or a read did not bring every record back");
    GlobalFree(block);
    BuffersFree();
  }
  DeleteFileA(FileSelection.FullPath);
}
