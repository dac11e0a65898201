// The file and edit commands over drawings of 6,500 and 65,000 objects (the duplicate over 6,000
// and 60,000, as its copy must fit): open, save, undo, delete, duplicate, to the back and the
// front, and text substitution. The time per object
// should stay the same as the drawing grows.
#include "bench/bench.h"
#include <functional>
#include <string>
#include <vector>
#include "core/command_ids.h"
#include "core/tool_state.h"
#include "files/named_open.h"
#include "files/selection_from_path.h"
#include "files/document_state.h"
#include "files/drawing_file.h"
#include "files/drawing_stream.h"
#include "files/snapshots.h"
#include "model/deletion.h"
#include "core/seams.h"
#include "model/object_buffer.h"
#include "render/view.h"
#include "shell/command_handler.h"

namespace {

const std::vector<int> Sizes = {6500, 65000};
// The duplicate of every twentieth unit has to fit below the record limit with its original:
// 65,000 records and their copy would not, and the command would only refuse.
const std::vector<int> DuplicateSizes = {6000, 60000};

void Command(uint16_t id) {
  CommandHandlerFor(id)(nullptr, id, id, 0, &CanvasView);
  BuffersLock();
}

void Measure(const char* name, int select_every, const std::function<void()>& prepare,
             const std::function<void()>& operation, const std::vector<int>& sizes = Sizes) {
  for (int size : sizes) {
    double spent = 0;
    long long objects = 0;
    while (spent < 0.3) {
      BenchUnitsBuild(size, select_every);
      prepare();
      const int count = ObjectBuffer.Count;
      const double t0 = BenchNow();
      operation();
      spent += BenchNow() - t0;
      objects += count;
    }
    BenchReport(name, size, objects, spent);
  }
  SnapshotFree(StreamUndo);
  BuffersFree();
}

}  // namespace

QV_BENCH(KeepWork) {
  // The wait cursor costs the same on every long walk whatever its length; leave it out.
  const UiHooks ui = UiLinks;
  UiLinks.CursorShowing = []() -> HCURSOR { return nullptr; };
  UiLinks.CursorShow = [](HCURSOR) {};
  const std::string file = BenchScratchDir() + "\\qv_bench_keep.qvz";
  auto none = [] {};
  auto save = [&] {
    FileSelectionSet(file.c_str(), nullptr);
    uint32_t size = 0;
    FDrawingWrite(StreamFileKnown, 0, 1, &size);
  };
  Measure("Save", 2, none, save);
  Measure("Open", 2, save, [&] { StartDatei(file.c_str(), 0); });
  Measure("Undo", 2, [] { SnapshotSave(StreamUndo); }, [] { Command(CmdUndo); });
  Measure("Delete", 2, none, [] { Command(CmdDelete); });
  Measure("Duplicate", 20, none, [] { Command(CmdDuplicate); }, DuplicateSizes);
  Measure("ToBack", 2, none, [] { Command(CmdToBack); });
  Measure("ToFront", 2, none, [] { Command(CmdToFront); });
  Measure("TexteErsetzen", 1, none, [] { Command(CmdSubstituteTexts); });
  DeleteFileA(file.c_str());
  UiLinks = ui;
}
