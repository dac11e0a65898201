// A plot file dropped on the main window is imported into the drawing (onto an empty drawing in
// its place, centred on the drop point; onto a drawing inserted and selected); a damaged one is
// refused and leaves the drawing as it was.
#include <windows.h>
#include <string>
#include "render/view.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include <cstdio>
#include <cstring>
#include "tests/files/temp_folder.h"
#include "tests/shell/frame_fixture.h"
#include "tests/support/value_kept.h"
#include "canvas/extents.h"
#include "shell/main_frame.h"

namespace {

// Drops the file on the frame at 300, 200 of its client area (over the canvas).
void Drop(HWND frame, const std::string& file) { FilesDrop(frame, {file}, {300, 200}); }

// Live objects of the type; only the selected ones unless all is set.
int Count(uint8_t type, bool all = false) {
  BuffersLock();
  int n = 0;
  for (int i = 1; i <= ObjectBuffer.Count; ++i)
    n += Rec(i).Type == type && IsLive(Rec(i)) && (all || (Rec(i).ObjectFlags & FlagSelected));
  BuffersUnlock();
  return n;
}

}  // namespace

using DroppedImportTest = FrameTest;

TEST_F(DroppedImportTest, AGnuplotPlotDroppedOnTheWindowShowsThePlot) {
  UiFake.Boxes.clear();   // what the frame's creation had to say
  ShowWindow(Frame, SW_SHOW);   // the canvas takes its size and its view
  UpdateWindow(Frame);
  UiFake.Boxes.clear();
  const std::string plot = TempFolder::Read(std::string(QV_TEST_DATA) + "\\..\\files\\exchange\\gnuplot_sin.hpg");
  ASSERT_FALSE(plot.empty());
  TempFolder folder;
  Drop(Frame, folder.Write("sinus.hpg", plot));
  // Onto the empty drawing the plot replaces it, centred on the drop point.
  EXPECT_GT(Count(ObjLine, true), 100);
  EXPECT_EQ(20, Count(ObjText, true));
  BuffersLock();
  ExtentsCompute(0, 0, 1, &PrintParameters, 0);
  EXPECT_NEAR((DrawingExtents[0] + DrawingExtents[2]) / 2, ViewWorldX(&CanvasView, (float)DropPoint.x), 0.5f);
  EXPECT_NEAR((DrawingExtents[1] + DrawingExtents[3]) / 2, ViewWorldY(&CanvasView, (float)DropPoint.y), 0.5f);
  BuffersUnlock();
  for (auto& b : UiFake.Boxes) ADD_FAILURE() << b.Text;
  UiFake.Boxes.clear();

  // The same plot cut off inside its last label: the file was read, but it is no whole plot.
  const uint16_t before = ObjectBuffer.Count;
  Drop(Frame, folder.Write("kaputt.hpg", plot.substr(0, plot.rfind("LBSinus") + 4)));
  EXPECT_EQ(before, ObjectBuffer.Count);
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ("Formatfehler bei externer Datei (evtl. falscher Dateityp?)", UiFake.Boxes[0].Text);
  // A ligand saved as a MOLfile, with the charge option on.
  const ValueKept<int16_t> charge_kept(ImportExportParameters.Charge);
  ImportExportParameters.Charge = 1;
  const std::string ligand = TempFolder::Read(std::string(QV_TEST_DATA) + "\\..\\files\\exchange\\corpus\\1aeg_4ap.sdf");
  ASSERT_FALSE(ligand.empty());
  UiFake.Boxes.clear();
  Drop(Frame, folder.Write("ligand.mol", ligand));
  EXPECT_EQ(7, Count(ObjAtom));   // 4-aminopyridinium
  EXPECT_EQ(7, Count(ObjBond));
  BuffersLock();
  int charged = 0;
  for (int i = before + 1; i <= ObjectBuffer.Count; ++i)
    if (Rec(i).Type == ObjAtom) charged += strcmp(RecLabel(Rec(i)), "N^+") == 0;
  BuffersUnlock();
  EXPECT_EQ(1, charged);
  EXPECT_TRUE(UiFake.Boxes.empty());
  ImportExportParameters.Charge = 0;
  // A file of no import format is passed over.
  const uint16_t with_ligand = ObjectBuffer.Count;
  UiFake.Boxes.clear();
  Drop(Frame, folder.Write("notiz.txt", "IN;PD400,0;"));
  EXPECT_EQ(with_ligand, ObjectBuffer.Count);
  EXPECT_TRUE(UiFake.Boxes.empty());
}

TEST_F(DroppedImportTest, ATestDescriptionDroppedOnTheWindowShowsItsCompound) {
  ShowWindow(Frame, SW_SHOW);
  UpdateWindow(Frame);
  UiFake.Boxes.clear();
  TempFolder folder;
  Drop(Frame, folder.Write("wasser.tst", "COMPOUND;\r\nATOM 1 0 0 \"O\";\r\nATOM 2 72 0 \"H\";\r\nATOM 3 0 72 \"H\";\r\n"
                                         "BOND 1 2;\r\nBOND 1 3;\r\nTEXT 0 144 \"H\\o3 2\\o0 O\";\r\n"));
  EXPECT_EQ(3, Count(ObjAtom, true));
  EXPECT_EQ(2, Count(ObjBond, true));
  EXPECT_EQ(1, Count(ObjText, true));
  for (auto& b : UiFake.Boxes) ADD_FAILURE() << b.Text;
}

// A plot far past the record limit dropped on the window: the part that fits is shown, after the
// one message of the full object buffer.
TEST_F(DroppedImportTest, AHugePlotDroppedOnTheWindowShowsWhatFitsWithOneMessage) {
  ShowWindow(Frame, SW_SHOW);
  UpdateWindow(Frame);
  UiFake.Boxes.clear();
  std::string plot = "IN;PU0,0;";
  char element[32];
  for (int i = 0; plot.size() < 10000000; ++i) {
    snprintf(element, sizeof element, "PD%d,%d;", i % 4000, i % 3000);
    plot += element;
  }
  TempFolder folder;
  Drop(Frame, folder.Write("riesig.hpg", plot));
  EXPECT_EQ(ObjBufMaxRequest, ObjectBuffer.Count);
  EXPECT_EQ(ObjBufMaxRequest, Count(ObjLine, true));
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ("Nicht genügend Speicher für Grafikpuffer", UiFake.Boxes[0].Text);
}
