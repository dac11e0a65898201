// The file and edit commands over drawings of 6,500 and 65,000 objects: open, save, undo,
// delete, duplicate, to the back and the front, and text substitution. The time per object
// should stay the same as the drawing grows.
#include "bench/bench.h"
#include <functional>
#include <string>
#include <vector>
#include "core/command_ids.h"
#include "core/tool_state.h"
#include "files/document_commands.h"
#include "files/document_state.h"
#include "files/drawing_file.h"
#include "files/drawing_stream.h"
#include "files/snapshots.h"
#include "model/deletion.h"
#include "model/model_ops_links.h"
#include "model/object_buffer.h"
#include "render/view.h"
#include "shell/command_handler.h"

namespace {

const int Sizes[] = {6500, 65000};

// Units of four records: atom "N", unlabelled atom, the bond between them, a line; every unit
// whose number is divisible by select_every is selected.
void DrawingBuild(int records, int select_every) {
  BuffersFree();
  BuffersCreate();
  BuffersLock();
  ObjBufEnsure((uint16_t)(records + 1), 0);
  DeletionCounterReset();
  for (int unit = 0; unit * 4 < records; ++unit) {
    const uint16_t flags = unit % select_every == 0 ? FlagSelected : 0;
    const int base = ObjectBuffer.Count;
    for (int k = 1; k <= 4; ++k) {
      ObjectRecord& r = Rec(base + k);
      r = ObjectRecord{};
      r.ObjectFlags = flags;
      r.Matrix[0] = r.Matrix[3] = 3.5f;
      r.Line.OriginX = (float)(unit % 100);
      r.Line.OriginY = (float)(unit / 100);
    }
    Rec(base + 1).Type = Rec(base + 2).Type = ObjAtom;
    Rec(base + 1).Atom.LabelOffset = TextBuffer.Used;
    TextBufAppend("N", 0);
    Rec(base + 2).Atom.LabelOffset = TextBuffer.Used;
    TextBufAppend("", 0);
    Rec(base + 3).Type = ObjBond;
    Rec(base + 3).Bond.Atom1 = (uint16_t)(base + 1);
    Rec(base + 3).Bond.Atom2 = (uint16_t)(base + 2);
    Rec(base + 4).Type = ObjLine;
    ObjectBuffer.Count = (uint16_t)(base + 4);
  }
  ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
}

void Command(uint16_t id) {
  CommandHandlerFor(id)(nullptr, id, id, 0, &CanvasView);
  BuffersLock();
}

void Measure(const char* name, int select_every, const std::function<void()>& prepare,
             const std::function<void()>& operation) {
  for (int size : Sizes) {
    double spent = 0;
    long long objects = 0;
    while (spent < 0.3) {
      DrawingBuild(size, select_every);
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
  const ModelOpsHooks links = ModelOpsLinks;
  ModelOpsLinks.CursorWait = []() -> HCURSOR { return nullptr; };
  ModelOpsLinks.CursorRestore = [](HCURSOR) {};
  char folder[MAX_PATH];
  GetTempPathA(sizeof folder, folder);
  const std::string file = std::string(folder) + "qv_bench_keep.qvz";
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
  Measure("Duplicate", 20, none, [] { Command(CmdDuplicate); });
  Measure("ToBack", 2, none, [] { Command(CmdToBack); });
  Measure("ToFront", 2, none, [] { Command(CmdToFront); });
  Measure("TexteErsetzen", 1, none, [] { Command(CmdSubstituteTexts); });
  DeleteFileA(file.c_str());
  ModelOpsLinks = links;
}
