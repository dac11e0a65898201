// Damaged and hostile SYBYL MOL, MOL2, Alchemy and HyperChem files, and the description readers
// over them: no crash, no hang, no read past the input, only the readers' results; every bond of
// an accepted file joins two atoms, and every description ends with its zero within the block.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "files/document_state.h"
#include "files/exchange/exchange_tables.h"
#include "files/exchange/foreign_descriptions.h"
#include "files/exchange/import_driver.h"
#include "model/parameter_sets.h"
#include "tests/files/exchange/exchange_fixture.h"
#include "tests/files/exchange/guarded_block.h"

using MoleculeFormatsHostileTest = ExchangeTest;

namespace {

// One format's test material: Fixtures are whole files to start from, Pieces are fragments handed
// to the mutator along with them.
struct Reader {
  const char* Format;
  std::vector<std::string> Fixtures;
  std::vector<std::string> Pieces;
};

}  // namespace

TEST_F(MoleculeFormatsHostileTest, MutatedFilesAreReadWithinTheirBlock) {
  ImportExportParameters.Charge = 1;
  // Fragments for every format: an overlong word, values that overflow a float, such as 1.0e39, a
  // number that is not one, and 65535, the largest value of a 16-bit atom index.
  const std::vector<std::string> common = {"\r\n", std::string(400, 'x'), "          ", "\t\t\t", "-99999999 ",
                                           " 1.0e39 -1.e39 nan ", "65535 ", "0 "};
  // A small consistent file, with 3 atoms and 2 bonds as its count line says. Used twice in a row
  // it gives a file of two molecules.
  const std::string three = "@<TRIPOS>MOLECULE\r\nx\r\n3 2\r\n@<TRIPOS>ATOM\r\n1 C 0 0 0 C.3\r\n2 O 1 0 0 O.2\r\n"
                            "3 N 2 0 0 N.ar\r\n@<TRIPOS>BOND\r\n1 1 2 2\r\n2 2 3 ar\r\n";
  // The pieces contradict the files they go into: counts far above what follows, bonds to atoms
  // that do not exist, names too long for a symbol. One HyperChem atom claims 99 neighbours and
  // lists five.
  Reader readers[] = {
      {"SYBYL2", {DataRead("golden_export.ml2"), three + three},
       {"@<TRIPOS>MOLECULE\r\n", "@<TRIPOS>ATOM\r\n", "@<TRIPOS>BOND\r\n", "9999 9999 1 0 0\r\n",
        "1 C1 0 0 0 C.abcdefghijklmnop 1 <1> 0\r\n", "2 2 1 ar\r\n"}},
      {"HyperChem", {DataRead("golden_export.hin"), DataRead("descriptions\\comment.hin")},
       {"mol 1\r\n", "endmol 1\r\n", "view 40 0.2 40 15 0 1 0 -1 0 0 0 0 1 0 0 -40\r\n", "view 1 2\r\n",
        "atom 3 - C ** - 0 0 0 0 99 1 s 2 d 3 t 4 a 99999 s\r\n", "atom 99999 - Xyzxyzxyz ** - 0 0 0 0 0\r\n",
        "1 s 2 d "}},
      {"ALCHEMY", {DataRead("golden_export.alc"), DataRead("descriptions\\alchemy.alc")},
       {"99999 ATOMS, 99999 BONDS,\r\n", "    1 Cabcdefghijklmnopq 0 0 0 0 9\r\n", "    1     1     2  AMIDE\r\n",
        "    1     0 99999  DOUBLE\r\n"}},
      {"SYBYL", {DataRead("golden_export.sybyl.mol"), DataRead("descriptions\\sybyl.mol")},
       {"   0 MOL\r\n", "9999 MOL\r\n", "   1  -1   0.0000   0.0000   0.0000Abcdefghijkl\r\n",
        "   1   0   0.0000\r\n", "   1   1   2            5\r\n", "   1   199999            2\r\n"}},
  };
  DWORD slowest = 0;
  for (Reader& r : readers) {
    for (const std::string& f : r.Fixtures) ASSERT_FALSE(f.empty()) << r.Format;
    r.Pieces.insert(r.Pieces.end(), common.begin(), common.end());
    // The seed is fixed and each format gets its own mutator, so its inputs do not depend on the
    // formats read before it.
    Mutator m(7001);
    const int runs = 1500;
    int accepted = 0;
    for (int run = 0; run < runs; ++run) {
      // Every format has two fixtures, so even runs start from the first and odd runs from the
      // second.
      const std::string input = m.Mutate(r.Fixtures[run % r.Fixtures.size()], r.Pieces);
      DWORD took = 0;
      const int result = ImportGuarded(r.Format, input, &took);
      slowest = std::max(slowest, took);
      // A molecule that claims more atoms than the drawing takes stops the reading: the molecules
      // before it come in, with one message. A damaged molecule beside good ones is left out,
      // with one message too.
      ASSERT_TRUE(result == 0 || result == 1 || result == 2 || result == 4)
          << r.Format << " run " << run << " result " << result;
      // Success may come with one message or none, result 4 comes with exactly one, and results 1
      // and 2 with none.
      if (result == 0) ASSERT_GE(1u, UiFake.Boxes.size()) << r.Format << " run " << run;
      else ASSERT_EQ(result == 4 ? 1u : 0u, UiFake.Boxes.size()) << r.Format << " run " << run;
      // Cleared on each run, so that the counts above belong to one file only.
      UiFake.Boxes.clear();
      // Only 0 and 4 leave a drawing to examine.
      if (result != 0 && result != 4) continue;
      ++accepted;
      for (int i = 1; i <= ObjectBuffer.Count; ++i) {
        const ObjectRecord& o = Rec(i);
        if (o.Type == ObjBond) {
          // The range is tested before the record is looked up, so a wild index fails the test
          // instead of being followed.
          ASSERT_TRUE(o.Bond.Atom1 >= 1 && o.Bond.Atom1 <= ObjectBuffer.Count && Rec(o.Bond.Atom1).Type == ObjAtom)
              << r.Format << " run " << run;
          ASSERT_TRUE(o.Bond.Atom2 >= 1 && o.Bond.Atom2 <= ObjectBuffer.Count && Rec(o.Bond.Atom2).Type == ObjAtom)
              << r.Format << " run " << run;
        } else {
          ASSERT_EQ(ObjAtom, o.Type) << r.Format << " run " << run;
          // Coordinates such as nan or 1.0e39 in the input must not reach the drawing.
          ASSERT_TRUE(std::isfinite(o.Atom.OriginX) && std::isfinite(o.Atom.OriginY) && std::isfinite(o.Atom.Z))
              << r.Format << " run " << run;
        }
      }
    }
    // More than 150 of the 1500 files must be accepted; otherwise the checks on the drawing would
    // hardly ever run.
    EXPECT_GT(accepted, runs / 10) << r.Format;   // the mutations leave many files readable
  }
  // The limit is on the slowest single file of all formats, which catches a reader that nearly
  // hangs on one input.
  EXPECT_LT(slowest, 2000u);
}

TEST_F(MoleculeFormatsHostileTest, DescriptionsOfMutatedFilesEndWithinTheBlock) {
  const std::vector<std::string> fixtures = {
      DataRead("descriptions\\title.mol"), DataRead("descriptions\\sybyl.mol"), DataRead("descriptions\\comment.ml2"),
      DataRead("descriptions\\comment.hin"), DataRead("descriptions\\alchemy.alc")};
  // The two long comment lines, 300 and 260 characters, exceed the 255 that a description may
  // take.
  const std::vector<std::string> pieces = {";", "#", "\r\n", ";" + std::string(300, 'k') + "\r\n",
                                           "#" + std::string(260, 'm') + "\r\n", std::string(60, ' '), "\t", "\0"};
  const char* const formats[] = {"MDLMol", "SYBYL", "SYBYL2", "HyperChem", "ALCHEMY", "HPGL", "TEST"};
  Mutator m(9001);
  // Five fixtures and seven format names have no common factor, so every file meets every format
  // within 35 runs. In most runs the reader gets a file of another format.
  for (int run = 0; run < 2000; ++run) {
    const std::string input = m.Mutate(fixtures[run % fixtures.size()], pieces);
    GuardedBlock block(input);
    CommentBufferSet("");
    // The length is set to 0 before each reading, so that a result from the run before cannot
    // satisfy the checks.
    CommentBuffer.Length = 0;
    FormatNameSet(formats[run % 7]);
    // The source reads from the guarded block, so it is closed while the block still exists.
    ImportSourceMemory(block.Data(), block.Size());
    const int r = ForeignCommentRead();
    ImportSourceClose();
    ASSERT_TRUE(r == 0 || r == 1) << run;
    // The limit holds for both results, also where no description was found.
    ASSERT_LE(CommentBuffer.Length, 255) << run;
    if (r == 0) {
      // The length includes the closing zero, so even an empty description counts 1, and the index
      // below stays valid.
      ASSERT_GE(CommentBuffer.Length, 1) << run;
      const char* text = (const char*)GlobalLock(CommentBuffer.Handle);
      // Copied out before the unlock, because the pointer is good only while the handle is locked.
      const char last = text[CommentBuffer.Length - 1];
      GlobalUnlock(CommentBuffer.Handle);
      ASSERT_EQ(0, last) << run;
    }
  }
}
