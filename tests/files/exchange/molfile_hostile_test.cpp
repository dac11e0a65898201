// Damaged and hostile MOLfiles: counts, atom numbers, property entries, blank fields, cut lines
// and "$$$$" anywhere. No crash, no hang, no read past the input, only the reader's results, and
// every bond of an accepted file joins two atoms of the same import.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "files/document_state.h"
#include "files/exchange/exchange_tables.h"
#include "files/exchange/import_driver.h"
#include "model/parameter_sets.h"
#include "tests/files/exchange/exchange_fixture.h"
#include "tests/files/exchange/guarded_block.h"
#include "tests/files/temp_folder.h"

using MolfileHostileTest = ExchangeTest;

TEST_F(MolfileHostileTest, MutatedMolfilesAreReadWithinTheirBlock) {
  ImportExportParameters.Charge = 1;
  std::vector<std::string> fixtures;
  for (const char* name : {"10gs_vww", "1d0x_mnq", "1kmm_ham", "1aeg_4ap"})
    fixtures.push_back(DataRead(std::string("corpus\\") + name + ".sdf"));
  fixtures.push_back(DataRead("golden_export.mol"));
  for (const std::string& f : fixtures) ASSERT_FALSE(f.empty());
  const std::vector<std::string> pieces = {
      "$$$$\r\n", "M  END\r\n", "M  CHG  8   1   1   2   2   3   3\r\n", "M  CHG999 999 999\r\n",
      "M  ISO  1   1 99999\r\n", "M  RAD  1   0   9\r\n", "  0  0  0  0  0  0            999 V2000\r\n",
      "999999 99999\r\n", "   1.0e39   -1.e39    nan       C   0  0\r\n", "\r\n", std::string(400, ' '),
      "  1 65535  1  0\r\n", "-99 -99  9  9\r\n", "          ", "\t\t\t"};
  Mutator m(4001);
  const int runs = 3000;
  DWORD slowest = 0;
  int accepted = 0;
  for (int run = 0; run < runs; ++run) {
    const std::string input = m.Mutate(fixtures[run % fixtures.size()], pieces);
    DWORD took = 0;
    const int r = ImportGuarded("MDLMol", input, &took);
    slowest = std::max(slowest, took);
    // The reader itself says only that records were left out (with objects in) or that the
    // drawing is full, once.
    ASSERT_TRUE(r == 0 || r == 1 || r == 2 || r == 4) << "run " << run << " result " << r;
    ASSERT_LE(UiFake.Boxes.size(), r == 0 || r == 4 ? 1u : 0u) << "run " << run << ": " << UiFake.Boxes[0].Text;
    if (r == 4) {
      ASSERT_EQ(1u, UiFake.Boxes.size()) << "run " << run;
    }
    for (const auto& box : UiFake.Boxes)
      ASSERT_TRUE(box.Text.find(r == 0 ? "Formatfehler" : "Speicher") != std::string::npos ||
                  (r == 4 && box.Text == "Kein Platz im Textpuffer!"))
          << "run " << run << ": " << box.Text;
    UiFake.Boxes.clear();
    if (r != 0 && r != 4) continue;
    ++accepted;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) {
      const ObjectRecord& o = Rec(i);
      if (o.Type == ObjBond) {
        ASSERT_TRUE(o.Bond.Atom1 >= 1 && o.Bond.Atom1 <= ObjectBuffer.Count && Rec(o.Bond.Atom1).Type == ObjAtom)
            << "run " << run;
        ASSERT_TRUE(o.Bond.Atom2 >= 1 && o.Bond.Atom2 <= ObjectBuffer.Count && Rec(o.Bond.Atom2).Type == ObjAtom)
            << "run " << run;
      } else {
        ASSERT_EQ(ObjAtom, o.Type) << "run " << run;
        ASSERT_TRUE(std::isfinite(o.Atom.OriginX) && std::isfinite(o.Atom.OriginY) && std::isfinite(o.Atom.Z))
            << "run " << run;
        ASSERT_LE(strlen(RecLabel(o)), 255u);
      }
    }
  }
  EXPECT_GT(accepted, runs / 10);   // the mutations leave many files readable
  EXPECT_LT(slowest, 2000u);
}

TEST_F(MolfileHostileTest, NothingIsImportedAfterARefusal) {
  TempFolder folder;
  TestRecordAppend(ObjLine);
  const std::string good = DataRead("corpus\\1aeg_4ap.sdf");
  // Cut inside the bond block, and an atom number beyond the atoms.
  for (const std::string& bad : {good.substr(0, good.find("M  CHG") - 30),
                                 good.substr(0, good.find("M  CHG")) + "M  CHG  1  99   1\r\nM  END\r\n"}) {
    strcpy(FileSelection.FullPath, folder.Write("bad.mol", bad).c_str());
    EXPECT_EQ(0, ImportRun("MDLMol"));
    EXPECT_EQ(1, ObjectBuffer.Count);
    EXPECT_EQ(1u, BoxTexts().size());
  }
}
