// HyperChem files with a damaged molecule among good ones, brought in with Importieren, by a drop
// and from the clipboard: a neighbour count that is not its list's, a pair listed with two bond
// letters, a block without its "mol" or "endmol" record, a neighbour that is the atom itself, and
// a molecule that reaches beyond the view's depth are each left out whole, first, in the middle or
// last, and told once; the good molecules come in exactly as from the file without it. A view
// record that cannot be read leaves them all out.
#include <windows.h>
#include <string>
#include <vector>
#include "core/command_ids.h"
#include "tests/shell/molecule_import_fixture.h"

namespace {

using HyperChemDamageTest = MoleculeImportTest;

enum { RowHyperChem = 1 };

// The view the program's own export writes for a drawing within 15 Angstrom of its plane.
const std::string View = "view 40 0.2164502 40 15 1 0 0 0 1 0 0 0 1 0 0 -40\r\n";
const std::string Ethane = "mol 1\r\natom 1 - C ** - 0 0.0000 0.0000 0.0000 1 2 s\r\n"
                           "atom 2 - C ** - 0 1.2990 0.7500 0.0000 1 1 s\r\nendmol 1\r\n";
const std::string Butane = "mol 3\r\natom 1 - C ** - 0 0.0000 6.0000 0.0000 1 2 s\r\n"
                           "atom 2 - C ** - 0 1.2990 6.7500 1.0000 2 1 s 3 d\r\n"
                           "atom 3 - C ** - 0 2.5980 6.0000 -1.0000 2 2 d 4 s\r\n"
                           "atom 4 - C ** - 0 3.8970 6.7500 0.0000 1 3 s\r\nendmol 3\r\n";

// C-C-O at y = 3 with the lines given (empty: left out); the atoms' z as given.
std::string Cco(const std::string& atom1, const std::string& atom2, const std::string& atom3,
                const std::string& head = "mol 2\r\n", const std::string& tail = "endmol 2\r\n") {
  std::string text = head;
  for (const std::string* line : {&atom1, &atom2, &atom3})
    if (!line->empty()) text += *line + "\r\n";
  return text + tail;
}
const std::string Atom1 = "atom 1 - C ** - 0 0.0000 3.0000 0.0000 1 2 s";
const std::string Atom2 = "atom 2 - C ** - 0 1.5000 3.0000 0.0000 2 1 s 3 s";
const std::string Atom3 = "atom 3 - O ** - 0 3.0000 3.0000 0.0000 1 2 s";

}  // namespace

TEST_F(HyperChemDamageTest, ADamagedMoleculeIsLeftOutWholeWhereverItStandsAndToldOnce) {
  const std::string deep =
      Cco("atom 1 - Mo ** - 0 0.0000 3.0000 108.0000 1 2 s", "atom 2 - C ** - 0 1.5000 3.0000 108.0000 2 1 s 3 s",
          "atom 3 - O ** - 0 3.0000 3.0000 108.0000 1 2 s");
  struct Damage {
    const char* Name;
    std::string Text;
  } damages[] = {
      {"a neighbour count below its list", Cco(Atom1, "atom 2 - C ** - 0 1.5000 3.0000 0.0000 0 1 s 3 s", Atom3)},
      {"a neighbour count of -1", Cco(Atom1, "atom 2 - C ** - 0 1.5000 3.0000 0.0000 -1 1 s 3 s", Atom3)},
      {"a neighbour count of -1 before no list", Cco(Atom1, Atom2, "atom 3 - O ** - 0 3.0000 3.0000 0.0000 -1")},
      {"a neighbour count one below its list", Cco(Atom1, "atom 2 - C ** - 0 1.5000 3.0000 0.0000 1 1 s 3 s", Atom3)},
      {"a neighbour count above its list", Cco(Atom1, "atom 2 - C ** - 0 1.5000 3.0000 0.0000 3 1 s 3 s", Atom3)},
      // Only a line the line reader cut (253 characters kept) may end within its list.
      {"a neighbour count above its list on a line of 252 characters",
       Cco(Atom1, "atom 2 - C ** - 0 1.5000 3.0000 0.0000 3 1 s 3 s" + std::string(204, ' '), Atom3)},
      {"a pair listed s at one atom and d at the other", Cco(Atom1, Atom2, "atom 3 - O ** - 0 3.0000 3.0000 0.0000 1 2 d")},
      {"a neighbour that is the atom itself",
       Cco(Atom1, "atom 2 - C ** - 0 1.5000 3.0000 0.0000 3 1 s 3 s 2 s", Atom3)},
      {"no endmol", Cco(Atom1, Atom2, Atom3, "mol 2\r\n", "")},
      {"no mol", Cco(Atom1, Atom2, Atom3, "")},
      {"an atom beyond the view's depth", Cco(Atom1, Atom2, "atom 3 - O ** - 0 3.0000 3.0000 20.0000 1 2 s")},
      {"every atom beyond the view's depth", deep},
  };
  const std::vector<std::string> told = {FormatErrorText}, silent;
  Import("gut.hin", View + Ethane + Butane, RowHyperChem);
  const Drawn good = Drawing();
  ASSERT_EQ(6u, good.Atoms.size());
  ASSERT_EQ(4u, good.Bonds.size());
  ASSERT_EQ(silent, Said());
  New();
  FilesDrop(Frame, {folder_.Write("gut.hin", View + Ethane + Butane)}, {300, 200});
  const Drawn good_dropped = Drawing();
  ASSERT_EQ(6u, good_dropped.Atoms.size());
  ASSERT_EQ(silent, Said());
  // The same C-C-O whole comes in with them.
  Import("ganz.hin", View + Ethane + Cco(Atom1, Atom2, Atom3) + Butane, RowHyperChem);
  ASSERT_EQ(9u, Drawing().Atoms.size());
  ASSERT_EQ(6u, Drawing().Bonds.size());
  ASSERT_EQ(silent, Said());
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.Name);
    for (const std::string& text : {View + d.Text + Ethane + Butane, View + Ethane + d.Text + Butane,
                                    View + Ethane + Butane + d.Text}) {
      SCOPED_TRACE(text);
      ImportedAsGood("kaputt.hin", text, View + Ethane + Butane, RowHyperChem, told);
    }
    // Alone, and beside a molecule beyond the view: nothing comes in, the drawing stays as it
    // was, and the format error is said once.
    Import("gut.hin", View + Ethane, RowHyperChem);
    const Drawn before = Drawing();
    Said();
    for (const std::string& text : {View + d.Text, View + deep + d.Text}) {
      Import("allein.hin", text, RowHyperChem);
      EXPECT_TRUE(Drawing() == before);
      EXPECT_EQ(told, Said());
      ImportClipboard(text, RowHyperChem);
      EXPECT_TRUE(Drawing() == before);
      EXPECT_EQ(told, Said());
    }
  }
}

// A view whose depth reaches far enough keeps every molecule: the program's own export writes such
// a view for a drawing deeper than 15 Angstrom, and its file comes in whole.
TEST_F(HyperChemDamageTest, ADeepMoleculeComesInWholeThroughTheViewItsExportWrote) {
  const std::string deep = Cco(Atom1, Atom2, "atom 3 - O ** - 0 3.0000 3.0000 20.0000 1 2 s");
  Import("tief.hin", "view 40 0.2164502 40 21 1 0 0 0 1 0 0 0 1 0 0 -40\r\n" + Ethane + deep, RowHyperChem);
  EXPECT_EQ(5u, Drawing().Atoms.size());
  EXPECT_EQ(3u, Drawing().Bonds.size());
  EXPECT_TRUE(Said().empty());
  // Without a view every z is kept.
  Import("tief.hin", Ethane + deep, RowHyperChem);
  EXPECT_EQ(5u, Drawing().Atoms.size());
  EXPECT_TRUE(Said().empty());
}

// A view record that cannot be read would leave every molecule unturned and every depth shown:
// nothing comes in, a planar molecule at z = 0 neither, the drawing stays, and the format error
// is said once.
TEST_F(HyperChemDamageTest, AViewThatCannotBeReadLeavesEveryMoleculeOutWithOneMessage) {
  // The drawing before is none that the files could give: ethane, planar at z = 0, lies within
  // any depth, so that only the rule for the view itself leaves it out.
  Import("gut.hin", View + Butane, RowHyperChem);
  const Drawn before = Drawing();
  ASSERT_EQ(4u, before.Atoms.size());
  ASSERT_TRUE(Said().empty());
  for (const std::string& view : {std::string("view 40 0,2164502 40 15 1 0 0 0 1 0 0 0 1 0 0 -40\r\n"),
                                  std::string("view 40 0.2164502 40 15 0 1 0 -1 0 0 0 0 1\r\n"),
                                  std::string("view 40 0.2164502 40 15 0 1 0 -1 0 0 0 0 1 0 0 x40\r\n")}) {
    SCOPED_TRACE(view);
    for (const std::string& text :
         {view + Ethane + Butane, Ethane + Butane + view, View + Ethane + view + Butane, view + Ethane}) {
      SCOPED_TRACE(text);
      Import("sicht.hin", text, RowHyperChem);
      EXPECT_TRUE(Drawing() == before);
      EXPECT_EQ(std::vector<std::string>{FormatErrorText}, Said());
      ImportClipboard(text, RowHyperChem);
      EXPECT_TRUE(Drawing() == before);
      EXPECT_EQ(std::vector<std::string>{FormatErrorText}, Said());
    }
  }
}
