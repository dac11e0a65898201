// Reading version-4 drawings of 6,500 and of 65,000 records from a file: the time per record at
// both sizes, so that growth with size is visible.
#include "bench/bench.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "files/document_state.h"
#include "files/drawing_file.h"
#include "files/drawing_stream.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"

namespace {

// Appends values in the byte order of the file. F32 copies the float as it lies in memory, which
// suits the little-endian machines Windows runs on.
struct Bytes {
  std::string Data;
  void U8(int v) { Data += (char)v; }
  // Low byte first: 300 becomes 44, then 1. Bits above the sixteenth are dropped, so counts and
  // offsets must stay below 65536.
  void U16(int v) { U8(v & 255); U8(v >> 8 & 255); }
  void F32(float v) { Data.append((const char*)&v, 4); }
  void Header(int type) { U8(type); U8(3); U16(25); U8(0); U8(0); }
  void Placement(float x, float y) { F32(1); F32(0); F32(0); F32(1); F32(x); F32(y); }
};

// Magic, comment, four unused words, no faces, labels "CH3", then one atom in every five records
// (49-byte payload), a bond to the atom before it after each atom (13 bytes), lines (30 bytes).
std::string Version4Drawing(int records) {
  Bytes b;
  // The explicit length keeps the zero byte inside the literal, which a plain append would stop
  // at.
  b.Data.append("#!4x\0", 5);
  b.U16(5);
  b.Data += "Bench";
  for (int i = 0; i < 4; ++i) b.U16(0);
  b.U16(0);
  std::string labels;
  std::vector<int> kinds(records + 1);
  int atoms = 0;
  for (int i = 1; i <= records; ++i) {
    // Kinds are settled in a pass of their own because the labels and their length precede the
    // records in the file. The cap keeps label offsets within 16 bits; 65,000 records need 13,000
    // labels, or 52,000 bytes. A bond needs two atoms before it, so record 2 becomes a line and
    // the first bond is record 7, joining atoms 1 and 6.
    kinds[i] = i % 5 == 1 && labels.size() + 4 < 65000 ? ObjAtom : i % 5 == 2 && atoms > 1 ? ObjBond : ObjLine;
    if (kinds[i] == ObjAtom) {
      // Four bytes take in the terminating zero; the label offset below advances by the same four.
      labels.append("CH3", 4);
      ++atoms;
    }
  }
  b.U16((int)labels.size());
  b.Data += labels;
  b.U16(records);
  int label = 0, last_atom = 0, previous_atom = 0;
  for (int i = 1; i <= records; ++i) {
    b.Header(kinds[i]);
    if (kinds[i] == ObjAtom) {
      b.Placement((float)(i % 300), (float)(i / 300));
      b.U16(label);
      label += 4;
      for (int k = 0; k < 19; ++k) b.U8(0);
      b.F32(0);
      previous_atom = last_atom;
      last_atom = i;
    } else if (kinds[i] == ObjBond) {
      b.U16(previous_atom);
      b.U16(last_atom);
      b.U8(BondDouble);
      b.F32(0);
      b.F32(0);
    } else {
      b.Placement((float)i, 0);
      b.F32(5);
      b.U16(0);
    }
  }
  return b.Data;
}

}  // namespace

QV_BENCH(OldDrawingRead) {
  ParameterSetsInit();
  CommentBufferCreate();
  const std::string folder = BenchScratchDir() + "\\";
  lstrcpyA(FileSelection.Directory, folder.c_str());
  lstrcpyA(FileSelection.FileName, "qv_bench_v4.qvz");
  snprintf(FileSelection.FullPath, sizeof FileSelection.FullPath, "%sqv_bench_v4.qvz", folder.c_str());
  double first = 0;
  for (int records : {6500, 65000}) {
    const std::string bytes = Version4Drawing(records);
    // The file is written once per size, before the clock runs, so only reading is timed.
    HANDLE h = CreateFileA(FileSelection.FullPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD done = 0;
    WriteFile(h, bytes.data(), (DWORD)bytes.size(), &done, nullptr);
    CloseHandle(h);
    BuffersCreate();
    BuffersLock();
    bool ok = true;
    const double seconds = BenchMedian(5, [&] {
      // No open handle is passed, so the names set in FileSelection above must be in place first.
      // A single failed or short round leaves ok false for this size.
      ObjectBuffer.Count = 0;
      TextBuffer.Used = 0;
      ok &= FDrawingRead(HFILE_ERROR, 0, 0, nullptr, StreamFileChosen, 0) == 1 && ObjectBuffer.Count == records;
    });
    BenchReport("OldDrawingReadVersion4", records, records, seconds, bytes.size());
    BenchCheck(ok, "OldDrawingReadVersion4: the drawing was refused or came in short");
    const double per = seconds / records;
    // Zero marks that no size has been measured yet: the 6500 run stores the baseline and the next
    // prints its ratio to it.
    if (!first) first = per;
    else printf("OldDrawingRead: time per record at %d is %.2fx that at 6500 (goal: within 1.3x)\n", records, per / first);
    BuffersFree();
  }
  DeleteFileA(FileSelection.FullPath);
  CommentBufferFree();
}
