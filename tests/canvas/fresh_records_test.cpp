// Every record a tool makes starts from a cleared slot: drawn after an earlier drawing was closed
// as Neu closes it, each tool's records are byte for byte those it makes in a buffer that never
// held anything, so no saved file carries bytes of a record that went before.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include "canvas/end_modes.h"
#include "canvas/join_molecules.h"
#include "canvas/ring_tool.h"
#include "core/tool_state.h"
#include "files/drawing_file_steps.h"
#include "files/selection_from_path.h"
#include "model/buffer_maintenance.h"
#include "model/object_buffer.h"
#include "tests/canvas/draw_tool_fixture.h"

namespace {


// The text editor answers OK with a short formula.
INT_PTR EditorFormula(LPCSTR, HWND, DLGPROC, LPARAM) {
  std::strcpy(TextScratch, "CH_3");
  return IDOK;
}

void JoinIgnored(int, int, LPARAM, float*, View*, const RECT*, uint16_t) {}

class FreshRecordTest : public DrawToolTest {
 protected:
  void SetUp() override {
    DrawToolTest::SetUp();
    RingJoinTrack = JoinIgnored;
  }
  void TearDown() override {
    RingJoinTrack = TrackJoinMolecules;
    UiFake.DialogDriver = nullptr;
    ToolState.AromaticCircleOption = 0;
    ToolState.RingSize = ToolState.RingSizeChosen = 0;
    DrawToolTest::TearDown();
  }
  // An empty drawing as Neu leaves it: after a program start (a buffer of zero bytes), or after
  // an earlier drawing was made.
  void EmptyDrawing(const std::function<void()>& earlier) {
    EndPendingModes(PendingAll);
    DrawingClear(&CanvasView, 2);
    std::memset(ObjectBuffer.Records, 0, ObjBufCapacity() * sizeof(ObjectRecord));
    if (earlier) {
      ViewSetup(nullptr, &CanvasView, ViewReset);
      ViewSetup(nullptr, &CanvasView, ViewRecompute);
      earlier();
      EndPendingModes(PendingAll);
      ASSERT_GT(ObjectBuffer.Count, 0);
      DrawingClear(&CanvasView, 2);
    }
    ViewSetup(nullptr, &CanvasView, ViewReset);
    ViewSetup(nullptr, &CanvasView, ViewRecompute);
  }
  // The records 1..count as bytes.
  static std::string Records() {
    return std::string((const char*)&Rec(1), ObjectBuffer.Count * sizeof(ObjectRecord));
  }
  static void Read(const std::string& path) {
    ASSERT_TRUE(FileSelectionSet(path.c_str(), nullptr));
    ASSERT_EQ(DrawingFileRead(&CanvasView, 0, 0, 0), 1);
  }
};

// Where two record runs differ first: the record and the byte in it.
std::string FirstDifference(const std::string& a, const std::string& b) {
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (a[i] == b[i]) continue;
    std::ostringstream out;
    out << "record " << i / sizeof(ObjectRecord) + 1 << " byte " << i % sizeof(ObjectRecord) << ": "
        << (int)(uint8_t)a[i] << " fresh, " << (int)(uint8_t)b[i] << " after the earlier drawing";
    return out.str();
  }
  return a.size() == b.size() ? "" : "the counts differ";
}

TEST_F(FreshRecordTest, EachToolsRecordsCarryNoByteOfAnEarlierDrawing) {
  struct Gesture {
    const char* Name;
    std::function<void()> Draw;
  } gestures[] = {
      {"six-ring with its aromatic circle", [&] {
         ToolState.CurrentBondType = BondSingle;
         Tool(ObjBond);
         ToolState.AromaticCircleOption = 1;
         ToolState.RingSize = ToolState.RingSizeChosen = 6;
         ToolState.RingButton = 2;
         Drag(20, 20, 30, 20);
         ToolState.AromaticCircleOption = 0;
       }},
      {"bond chain", [&] {
         ToolState.CurrentBondType = BondDouble;
         Tool(ObjBond);
         Drag(20, 20, 30, 20);
         Drag(30, 20, 35, 30);
         ToolState.CurrentBondType = BondSingle;
       }},
      {"line chain", [&] {
         Tool(ObjLine);
         Click(10, 10);
         Right(30, 10);
         Right(30, 30);
       }},
      {"arrow", [&] {
         Tool(ObjArrow);
         Drag(10, 40, 40, 10);
       }},
      {"frame", [&] {
         Tool(ObjFrame);
         Drag(60, 50, 40, 20);
       }},
      {"circle", [&] {
         Tool(ObjCircle);
         Press(50, 50);
         Move(P(50), P(62), MK_LBUTTON);
         Release(50, 62);
       }},
      {"Bezier curve", [&] {
         Tool(ObjBezier);
         Press(10, 10);
         Move(P(30), P(20), MK_LBUTTON);
         Release(30, 20);
       }},
      {"Bezier arrow", [&] {
         Tool(ObjBezierArrow);
         Click(10, 10);
         Right(40, 10);
         Right(15, 30);
         Right(35, 5);
       }},
      {"text", [&] {
         UiFake.DialogDriver = EditorFormula;
         Tool(ObjText);
         Click(20, 30);
         UiFake.DialogDriver = nullptr;
       }},
      {"anchor", [&] {
         Tool(ObjAnchor);
         Click(30, 30);
       }},
  };
  // The drawings before: the medium's Chinolin, a drawing with an object of every type, and a
  // Bezier curve drawn (whose bytes lie where a bond keeps its scratch fields).
  const Gesture earlier_drawings[] = {
      {"Chinolin", [&] { Read(QV_TEST_DATA "\\..\\..\\resources\\medium\\samples\\Chinolin.qvz"); }},
      {"every type", [&] { Read(QV_TEST_DATA "\\..\\files\\golden\\every_type.qvz"); }},
      {"a Bezier curve", gestures[6].Draw},
  };
  for (const Gesture& g : gestures) {
    SCOPED_TRACE(g.Name);
    EmptyDrawing(nullptr);
    g.Draw();
    EndPendingModes(PendingAll);
    const std::string fresh = Records();
    ASSERT_GT(ObjectBuffer.Count, 0);
    for (const Gesture& earlier : earlier_drawings) {
      SCOPED_TRACE(earlier.Name);
      EmptyDrawing(earlier.Draw);
      g.Draw();
      EndPendingModes(PendingAll);
      EXPECT_EQ(FirstDifference(fresh, Records()), "");
    }
  }
}

}  // namespace
