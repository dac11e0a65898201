// A small drawing built record by record, on fresh locked buffers, for the tests of the whole-buffer operations, and a
// recorder of their calls into the renderer, the canvas and the file code. The tool state they read and write is
// the real one, put back after each test.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "model/deletion.h"
#include "model/groups.h"
#include "model/model_ops_links.h"
#include "core/tool_state.h"
#include "model/object_buffer.h"
#include "tests/support/drawing_fixture.h"

struct DrawCall {
  int Index;
  int Mode;
  bool Selected;   // the record's selected flag during the call
  bool Waiting;    // the wait cursor was the canvas's cursor during the call
};

struct OpsRecorder {
  std::vector<DrawCall> Draws;
  std::vector<uint16_t> Dirty;
  std::vector<int> Progress;
  int Untitled = 0;
  int ViewResets = 0;
  int Shown = 0;
};
extern OpsRecorder Ops;

void OpsRecorderInstall();

class ModelOpsTest : public DrawingTest {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:

  int Add(uint8_t type, uint16_t flags = 0);
  int AtomAdd(const char* label, bool selected = false);
  int TextAdd(const char* label, bool selected = false);
  int BondAdd(int a1, int a2, bool selected = false);
  int LineAdd(bool selected = false);
  int RingAdd(std::initializer_list<int> atoms, bool selected = false);
  void SelectAll();
  std::string LabelOf(int i) const;
  static bool Selected(int i) { return (Rec(i).ObjectFlags & FlagSelected) != 0; }
  static bool Deleted(int i) { return Rec(i).DeletionGeneration != 0; }
};
