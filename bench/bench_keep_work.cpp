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

// What an operation must have made, asked after each size's first run (the others are made alike)
// with the drawing's digest before it.
using Made = std::function<bool(uint64_t before)>;
bool Changed(uint64_t before) { return BenchDrawingDigest() != before; }

void Measure(const char* name, int select_every, const std::function<void()>& prepare,
             const std::function<void()>& operation, const Made& made, const std::vector<int>& sizes = Sizes) {
  for (int size : sizes) {
    double spent = 0;
    long long objects = 0;
    bool held = true, first = true;
    while (spent < 0.3) {
      BenchUnitsBuild(size, select_every);
      prepare();
      const int count = ObjectBuffer.Count;
      const uint64_t before = first ? BenchDrawingDigest() : 0;
      const double t0 = BenchNow();
      operation();
      spent += BenchNow() - t0;
      objects += count;
      if (first) held = made(before);
      first = false;
    }
    BenchReport(name, size, objects, spent);
    BenchCheck(held, (std::string(name) + ": the command did not do its work").c_str());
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
  bool saved = false;
  auto save = [&] {
    FileSelectionSet(file.c_str(), nullptr);
    uint32_t size = 0;
    saved = FDrawingWrite(StreamFileKnown, 0, 1, &size) == 1 && size > 0;
  };
  // Open: the drawing saved comes back whole over one with a record taken away. Undo: the
  // snapshot taken comes back over a drawing with its first record moved since.
  int saved_count = 0;
  float saved_x = 0;
  auto save_then_change = [&] {
    save();
    saved_count = ObjectBuffer.Count--;
  };
  auto snapshot_then_change = [&] {
    SnapshotSave(StreamUndo);
    saved_count = ObjectBuffer.Count;
    saved_x = Rec(1).Line.OriginX;
    RecWrite(1).Line.OriginX += 1;
  };
  auto opened = [&](uint64_t) { return saved && ObjectBuffer.Count == saved_count; };
  auto undone = [&](uint64_t) { return ObjectBuffer.Count == saved_count && Rec(1).Line.OriginX == saved_x; };
  Measure("Save", 2, none, save, [&](uint64_t) { return saved; });
  Measure("Open", 2, save_then_change, [&] { StartDatei(file.c_str(), 0); }, opened);
  Measure("Undo", 2, snapshot_then_change, [] { Command(CmdUndo); }, undone);
  Measure("Delete", 2, none, [] { Command(CmdDelete); }, Changed);
  Measure("Duplicate", 20, none, [] { Command(CmdDuplicate); }, Changed, DuplicateSizes);
  Measure("ToBack", 2, none, [] { Command(CmdToBack); }, Changed);
  Measure("ToFront", 2, none, [] { Command(CmdToFront); }, Changed);
  Measure("TexteErsetzen", 1, none, [] { Command(CmdSubstituteTexts); }, Changed);
  DeleteFileA(file.c_str());
  UiLinks = ui;
}
