// Growing the object buffer record by record and filling the text buffer, as drawing does.
#include "bench/bench.h"
#include "model/object_buffer.h"
#include <cstdio>

// Each round creates, fills and frees the buffers, so all growth from the starting size is inside
// the time.
QV_BENCH(ObjectBufferAppend) {
  for (int size : {6500, 20000, 65000}) {
    int count = 0;
    double t = BenchMedian(5, [&] {
      BuffersCreate();
      BuffersLock();
      for (int i = 1; i <= size; ++i) {
        // Room is secured before the record is touched; a refusal ends the loop and leaves the
        // count short, which the check below reports.
        if (!ObjBufEnsure((uint16_t)(ObjectBuffer.Count + 1), 0)) break;
        ObjectRecord& r = RecWrite(ObjectBuffer.Count + 1);
        r = ObjectRecord{};
        r.Type = ObjLine;
        ObjectBuffer.Count++;
      }
      count = ObjectBuffer.Count;
      BuffersFree();
    });
    BenchReport("ObjectBufferAppend", size, count, t);
    BenchCheck(count == size, "ObjectBufferAppend: the buffer did not take every record");
  }
}

QV_BENCH(TextBufferAppend) {
  for (int size : {5000, 20000, 50000}) {
    int n = 0, used = 0;
    double t = BenchMedian(5, [&] {
      BuffersCreate();
      BuffersLock();
      n = 0;
      while (TextBuffer.Used + 10 < size && TextBufAppend("CH_3-NH_2", 0)) ++n;
      // Read before BuffersFree, while the buffer still exists.
      used = TextBuffer.Used;
      BuffersFree();
    });
    BenchReport("TextBufferAppend", size, n, t, used);
    // The loop ends normally only once this holds: at 5000, with 4990 or more used.
    BenchCheck(used + 10 >= size, "TextBufferAppend: the buffer did not take every label");
  }
}
