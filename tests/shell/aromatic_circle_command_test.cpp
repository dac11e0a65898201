// "Aromatenkreis einfügen" through the edit menu's handler: the circle is added to the selected
// ring, its screen cells are computed and the drawing is marked changed.
#include "tests/shell/frame_fixture.h"
#include "core/app_state.h"
#include "core/command_ids.h"
#include "core/tool_state.h"
#include "files/document_state.h"
#include "model/object_buffer.h"
#include "render/view.h"
#include "shell/command_handler.h"
#include "tests/support/molecule_builder.h"

TEST_F(FrameTest, AromaticCircleCommandAddsTheCircleWithItsCells) {
  ASSERT_EQ(1, BuffersLock());
  ObjectBuffer.Count = 0;
  ViewSetup(nullptr, &CanvasView, ViewReset);
  ViewSetup(nullptr, &CanvasView, ViewRecompute);
  const float cx = CanvasView.ViewOriginX + 15, cy = CanvasView.ViewOriginY + 15;
  for (int a : MolRingAtoms(6, cx, cy, 5)) RecFlags(a) |= FlagSelected;
  ShowWindow(Frame, SW_SHOWNA);
  FDirtySet(0);
  EditCommand(Frame, CmdAromaticCircle, CmdAromaticCircle, 0, &CanvasView);
  ASSERT_EQ(7, ObjectBuffer.Count);
  const ObjectRecord& c = Rec(7);
  EXPECT_EQ(ObjAromaticCircle, c.Type);
  // The circle lies in the top left cell of the canvas only.
  EXPECT_EQ(1, c.ObjectFlags & RegionBitsMask);
  EXPECT_EQ(ObjBond, ToolState.CurrentTool);
  EXPECT_EQ(1, FDirtySet(1));
  BuffersUnlock();
}
