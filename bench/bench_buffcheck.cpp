// The buffer listing of test mode over large drawings: the lines of every record and label and
// the whole BUFFCHECK dialog with its list boxes. The time per record at 65,000 records should
// stay within 1.3 times that at 6,500.
#include <windows.h>
#include <cstdio>
#include "bench/bench.h"
#include "core/seams.h"
#include "model/object_buffer.h"
#include "shell/dialogs/diagnostics_dialogs.h"

namespace {

void DrawingMake(int records) {
  BuffersFree();
  BuffersCreate();
  BuffersLock();
  ObjBufEnsure((uint16_t)(records + 3), 0);
  for (int i = 1; i <= records; ++i) {
    ObjectRecord& r = RecWrite(i);
    r = ObjectRecord{};
    r.Type = (uint8_t)(1 + i % 15);
    r.Color = (uint8_t)(i % 175);
    r.WidthWord = (uint16_t)(i & 0x7FFF);
    r.Matrix[0] = r.Matrix[3] = 1;
    if (i % 10 == 0) {
      r.Type = ObjText;
      r.Text.LabelOffset = TextBuffer.Used;
      char label[16];
      snprintf(label, sizeof label, "T%d", i);
      if (TextBuffer.Used < 50000) TextBufAppend(label, 0);
    }
  }
  ObjectBuffer.Count = (uint16_t)records;
}

}  // namespace

QV_BENCH(buffcheck) {
  for (int records : {6500, 65000}) {
    DrawingMake(records);
    double start = BenchNow();
    size_t lines = BuffCheckRecordLines().size() + BuffCheckTextLines().size();
    for (int i = 1; i <= records; i += 97) lines += BuffCheckFieldLines(i).size();
    BenchReport("buffcheck lines", records, records, BenchNow() - start);
    start = BenchNow();
    HWND dialog = CreateDialogParamA(ResourceInstance(), "BUFFCHECK", nullptr, BuffCheckDlgProc, 0);
    const bool shown = dialog != nullptr;
    DestroyWindow(dialog);
    BenchReport("buffcheck dialog", records, records, BenchNow() - start);
    BenchCheck(lines >= (size_t)records, "buffcheck lines: fewer lines than records");
    BenchCheck(shown, "buffcheck dialog: the dialog was not made");
  }
  BuffersFree();
}
