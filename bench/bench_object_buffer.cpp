// Growing the object buffer record by record and filling the text buffer, as drawing does.
#include "bench/bench.h"
#include "model/object_buffer.h"
#include <cstdio>

QV_BENCH(ObjectBufferAppend) {
  for (int size : {6500, 20000, 65000}) {
    BuffersCreate();
    BuffersLock();
    double t0 = BenchNow();
    for (int i = 1; i <= size; ++i) {
      if (!ObjBufEnsure((uint16_t)(ObjectBuffer.Count + 1), 0)) break;
      ObjectRecord& r = Rec(ObjectBuffer.Count + 1);
      r = ObjectRecord{};
      r.Type = ObjLine;
      ObjectBuffer.Count++;
    }
    BenchReport("ObjectBufferAppend", size, ObjectBuffer.Count, BenchNow() - t0);
    BuffersFree();
  }
}

QV_BENCH(TextBufferAppend) {
  for (int size : {5000, 20000, 50000}) {
    BuffersCreate();
    BuffersLock();
    int n = 0;
    double t0 = BenchNow();
    while (TextBuffer.Used + 10 < size && TextBufAppend("CH_3-NH_2", 0)) ++n;
    BenchReport("TextBufferAppend", size, n, BenchNow() - t0, TextBuffer.Used);
    BuffersFree();
  }
}
