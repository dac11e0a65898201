// MOL2 and HyperChem files that Open Babel wrote, dropped on the main window, are imported by
// their extension: both molecules of a MOL2 file, every atom of a HyperChem file without a view;
// an SD file and a .mol2 file come in as the same file named .mol or .ml2 does.
#include <windows.h>
#include <string>
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "tests/files/temp_folder.h"
#include "tests/shell/frame_fixture.h"

namespace {

// Drops the file on the frame at 300, 200 of its client area (over the canvas).
void Drop(HWND frame, const std::string& file) { FilesDrop(frame, {file}, {300, 200}); }

int Count(uint8_t type) {
  BuffersLock();
  int n = 0;
  for (int i = 1; i <= ObjectBuffer.Count; ++i) n += Rec(i).Type == type && IsLive(Rec(i));
  BuffersUnlock();
  return n;
}

}  // namespace

using DroppedFormatsTest = FrameTest;

TEST_F(DroppedFormatsTest, OpenBabelsMol2AndHyperChemFilesDroppedOnTheWindow) {
  ShowWindow(Frame, SW_SHOW);
  UpdateWindow(Frame);
  UiFake.Boxes.clear();
  TempFolder folder;
  const std::string data = std::string(QV_TEST_DATA) + "\\..\\files\\exchange\\";
  const std::string two = TempFolder::Read(data + "obabel_two.ml2");
  ASSERT_FALSE(two.empty());
  Drop(Frame, folder.Write("zwei.ml2", two));
  EXPECT_EQ(7 + 54, Count(ObjAtom));   // 4-aminopyridinium and a phosphonate ligand
  EXPECT_EQ(7 + 57, Count(ObjBond));
  for (auto& b : UiFake.Boxes) ADD_FAILURE() << b.Text;
  UiFake.Boxes.clear();
  const std::string hin = TempFolder::Read(data + "obabel_ham.hin");
  ASSERT_FALSE(hin.empty());
  const int atoms = Count(ObjAtom), bonds = Count(ObjBond);
  Drop(Frame, folder.Write("ligand.hin", hin));
  EXPECT_EQ(atoms + 54, Count(ObjAtom));
  EXPECT_EQ(bonds + 57, Count(ObjBond));
  for (auto& b : UiFake.Boxes) ADD_FAILURE() << b.Text;
}

TEST_F(DroppedFormatsTest, SdAndMol2FilesDroppedAreImportedLikeMolAndMl2Files) {
  ShowWindow(Frame, SW_SHOW);
  UpdateWindow(Frame);
  UiFake.Boxes.clear();
  TempFolder folder;
  const std::string data = std::string(QV_TEST_DATA) + "\\..\\files\\exchange\\";
  const std::string sd = TempFolder::Read(data + "corpus\\1kmm_ham.sdf"), two = TempFolder::Read(data + "obabel_two.ml2");
  ASSERT_FALSE(sd.empty());
  ASSERT_FALSE(two.empty());
  // Each file under its usual ending, then under the other ending of its format.
  const struct {
    const char* usual;
    const char* other;
    const std::string& text;
  } cases[] = {{"ligand.mol", "LIGAND.SDF", sd}, {"zwei.ml2", "zwei.mol2", two}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.other);
    int atoms = Count(ObjAtom), bonds = Count(ObjBond);
    Drop(Frame, folder.Write(c.usual, c.text));
    const int added_atoms = Count(ObjAtom) - atoms, added_bonds = Count(ObjBond) - bonds;
    ASSERT_GT(added_atoms, 0);
    atoms = Count(ObjAtom), bonds = Count(ObjBond);
    Drop(Frame, folder.Write(c.other, c.text));
    EXPECT_EQ(added_atoms, Count(ObjAtom) - atoms);
    EXPECT_EQ(added_bonds, Count(ObjBond) - bonds);
  }
  for (auto& b : UiFake.Boxes) ADD_FAILURE() << b.Text;
}
