// Exportieren of what a molecule format cannot carry: two bonds between the same two atoms, or a
// bond from an atom to itself, are written as the first bond between them, with one message, in
// every format, and both peers read the files; a symbol wider than the MOLfile's three columns
// refuses the MOLfile with one message and writes nothing. A charge or mass number of a label is
// never written as a smaller one: past what a format holds it is left out or refused as the
// format's other values are, and a charge a file brought in leaves again as that number.
#include <windows.h>
#include <array>
#include <sstream>
#include <string>
#include <vector>
#include "core/command_ids.h"
#include "model/parameter_sets.h"
#include "tests/files/peer_fixture.h"
#include "tests/files/temp_folder.h"
#include "tests/shell/molecule_import_fixture.h"
#include "tests/support/molecule_builder.h"

namespace {

using MoleculeExportLeftOutTest = MoleculeImportTest;

const char* const BondBoundsText = "Wert liegt außerhalb zulässiger Grenzen: \n(0 <-> 1)";
const char* const SymbolBoundsText = "Wert liegt außerhalb zulässiger Grenzen: \n(1 <-> 3)";
const char* const ChargeBoundsText = "Wert liegt außerhalb zulässiger Grenzen: \n(-15 <-> 15)";       // MOLfile
const char* const MassBoundsText = "Wert liegt außerhalb zulässiger Grenzen: \n(1 <-> 999)";          // MOLfile
const char* const LabelChargeBoundsText = "Wert liegt außerhalb zulässiger Grenzen: \n(-9999 <-> 9999)";
const char* const AlchemyBoundsText = "Wert liegt außerhalb zulässiger Grenzen: \n(-999 <-> 9999)";

// The export rows and the peers' names of their formats.
struct Format {
  int Row;
  const char* Name;
  const char* Peer;
};
const Format Formats[] = {{1, "aus.mol", "mol"}, {2, "aus.hin", "hin"}, {3, "aus.alc", "alc"}, {4, "aus.sybyl", "mol"},
                          {5, "aus.ml2", "ml2"}};

// Open Babel's SMILES of the one molecule it read, its atoms' brackets taken off (the formats
// without hydrogens give "[N][C]=O").
std::string PeerSmiles(const std::string& said) {
  std::istringstream lines(said);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("converted") != std::string::npos) continue;
    std::string smiles;
    for (char c : line.substr(0, line.find_first_of(" \t\r")))
      if (c != '[' && c != ']') smiles += c;
    return smiles;
  }
  return "";
}

}  // namespace

// Formamide dropped as a TEST description, then a single bond drawn over its C=O and a bond from
// the nitrogen to itself, as a drawing may hold them: every export writes formamide, the first
// bond between carbon and oxygen kept.
TEST_F(MoleculeExportLeftOutTest, BondsNoFormatCarriesAreLeftOutWithOneMessage) {
  FilesDrop(Frame,
            {folder_.Write("formamid.tst", "COMPOUND;ATOM 1 0 0 \"C\";ATOM 2 72 0 \"O\";ATOM 3 0 72 \"N\";"
                                           "BOND 1 2 doublebond 0 0 0 0 0 0 0;BOND 1 3;")},
            {300, 200});
  ASSERT_EQ(3u, Drawing().Atoms.size());
  ASSERT_EQ(2u, Drawing().Bonds.size());
  BuffersLock();
  std::vector<int> atoms;
  for (int i = 1; i <= ObjectBuffer.Count; ++i)
    if (Rec(i).Type == ObjAtom) atoms.push_back(i);
  MolBond(atoms[0], atoms[1]);
  MolBond(atoms[2], atoms[2]);
  BuffersUnlock();
  ASSERT_LE(3u, Drawing().Bonds.size());
  Said();
  for (const Format& f : Formats) {
    SCOPED_TRACE(f.Name);
    const std::string target = folder_.File(f.Name);
    if (f.Row == 4) {
      Command(CmdExport, target, f.Row);
      EXPECT_EQ(std::vector<std::string>{BondBoundsText}, Said());
      // SYBYL MOL is no format either peer reads; its bond block is checked here.
      const std::string text = TempFolder::Read(target);
      EXPECT_NE(std::string::npos, text.find("   2 MOL\r\n")) << text;
      continue;
    }
    Command(CmdExport, target, f.Row);
    EXPECT_EQ(std::vector<std::string>{BondBoundsText}, Said());
    const std::string said = PeerRun(std::string("/usr/bin/obabel -i") + f.Peer + " " + PeerUnixPath(target) + " -ocan");
    EXPECT_EQ("NC=O", PeerSmiles(said)) << said;
    EXPECT_NE(std::string::npos, said.find("1 molecule converted")) << said;
  }
  // A charge beyond what the MOLfile holds as well: still one message.
  New();
  FilesDrop(Frame, {folder_.Write("geladen.tst", "COMPOUND;ATOM 1 0 0 \"C\";ATOM 2 72 0 \"N^1^6^+\";BOND 1 2;")},
            {300, 200});
  BuffersLock();
  atoms.clear();
  for (int i = 1; i <= ObjectBuffer.Count; ++i)
    if (Rec(i).Type == ObjAtom) atoms.push_back(i);
  MolBond(atoms[1], atoms[0]);   // the pair bonded a second time, the other way round
  BuffersUnlock();
  ASSERT_EQ(2u, Drawing().Bonds.size());
  Said();
  Command(CmdExport, folder_.File("geladen.mol"), 1);
  EXPECT_EQ(std::vector<std::string>{BondBoundsText}, Said());
  const std::string rdkit = PeerUnixPath(std::string(QV_TEST_DATA) + "\\..\\files\\exchange\\rdkit_read.py");
  // The file written: one bond between C and N, the charge left out.
  const std::string read = PeerRun("/usr/bin/python3 " + rdkit + " " + PeerUnixPath(folder_.File("geladen.mol")));
  EXPECT_NE(std::string::npos, read.find("atom N 0 0")) << read;
  EXPECT_NE(std::string::npos, read.find("bond 1 2 1.0")) << read;
  EXPECT_EQ(read.find("bond "), read.rfind("bond ")) << read;
  EXPECT_NE(std::string::npos, read.find("smiles CN")) << read;
}

// With "Unbekannte Symbole -> C-Atome" off, a label that names no element keeps its name as the
// atom's symbol: one of more than three characters would push the MOLfile's mass difference and
// charge out of their columns, so the MOLfile is refused with the symbol's bounds and nothing is
// written; the other formats carry the name.
TEST_F(MoleculeExportLeftOutTest, ASymbolWiderThanTheMolfilesColumnsRefusesTheMolfile) {
  ImportExportParameters.Unknown_to_C = 0;
  FilesDrop(Frame, {folder_.Write("trityl.tst", "COMPOUND;ATOM 1 0 0 \"Trityl\";ATOM 2 72 0 \"O\";BOND 1 2;")}, {300, 200});
  ASSERT_EQ(2u, Drawing().Atoms.size());
  Said();
  const std::string target = folder_.File("trityl.mol");
  Command(CmdExport, target, 1);
  EXPECT_EQ(std::vector<std::string>{SymbolBoundsText}, Said());
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(target.c_str()));
  // Three characters still fit.
  New();
  FilesDrop(Frame, {folder_.Write("tri.tst", "COMPOUND;ATOM 1 0 0 \"Tri\";ATOM 2 72 0 \"O\";BOND 1 2;")}, {300, 200});
  Said();
  Command(CmdExport, target, 1);
  EXPECT_TRUE(Said().empty());
  EXPECT_NE(std::string::npos, TempFolder::Read(target).find(" Tri 0  0  0")) << TempFolder::Read(target);
  // HyperChem carries the long name.
  New();
  FilesDrop(Frame, {folder_.Write("trityl2.tst", "COMPOUND;ATOM 1 0 0 \"Trityl\";ATOM 2 72 0 \"O\";BOND 1 2;")}, {300, 200});
  Said();
  const std::string hin = folder_.File("trityl.hin");
  Command(CmdExport, hin, 2);
  EXPECT_TRUE(Said().empty());
  EXPECT_NE(std::string::npos, TempFolder::Read(hin).find(" - Trity ** - ")) << TempFolder::Read(hin);
}

// Labels typed with a charge past what a label carries (9999) or a mass number past what the
// MOLfile holds: no export writes a smaller number in its place. The MOLfile leaves such a charge
// or mass number out with one message of its bounds, as any past them; HyperChem and MOL2 write
// nothing, with one message of a label's charges, and Alchemy nothing with one of its charge's
// columns; SYBYL MOL carries neither. A charge of 9999 leaves as it is.
TEST_F(MoleculeExportLeftOutTest, ChargesAndMassNumbersPastALabelsAreNotCut) {
  // What each format (in the order of Formats) says and what its file holds: nullptr, nothing
  // written.
  struct Out {
    const char* Said;
    const char* Holds;
  };
  const Out refused = {LabelChargeBoundsText, nullptr}, alchemy_refused = {AlchemyBoundsText, nullptr},
            molfile_charge = {ChargeBoundsText, "M  END"}, sybyl = {nullptr, " MOL"};
  struct Row {
    const char* Label;   // of the oxygen of C-O
    std::array<Out, 5> Outs;
  };
  // A mass number: the others write the neutral oxygen.
  const std::array<Out, 5> isotope = {Out{MassBoundsText, "M  END"}, {nullptr, " O ** - 0.000000 "},
                                      {nullptr, " 0.0000\r\n"}, sybyl, {nullptr, " 0.000000\r\n"}};
  const Row rows[] = {
      {"O^9^9^9^9^9^+", {molfile_charge, refused, alchemy_refused, sybyl, refused}},
      {"O^1^0^0^0^0^-", {molfile_charge, refused, alchemy_refused, sybyl, refused}},
      {"O^+^1^0^0^0^0^0^0^0^0^0^0^0", {molfile_charge, refused, alchemy_refused, sybyl, refused}},
      {"O^+^4^2^9^4^9^6^7^2^9^7", {molfile_charge, refused, alchemy_refused, sybyl, refused}},   // 2^32 + 1
      {"O^9^9^9^9^+^+", {molfile_charge, refused, alchemy_refused, sybyl, refused}},
      {"O^9^9^9^9^+",
       {molfile_charge, {nullptr, " 9999.000000 "}, {nullptr, " 9999.0000\r\n"}, sybyl, {nullptr, " 9999.000000\r\n"}}},
      {"O^-^9^9^9^9",
       {molfile_charge, {nullptr, " -9999.000000 "}, alchemy_refused, sybyl, {nullptr, " -9999.000000\r\n"}}},
      {"^9^9^9^9^9&O&", isotope},
      {"^3^2^7^6^8&O&", isotope},
      {"^1^0^0^0&O&", isotope},
  };
  int serial = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Label);
    New();
    const std::string description = std::string("COMPOUND;ATOM 1 0 0 \"C\";ATOM 2 72 0 \"") + r.Label + "\";BOND 1 2;";
    FilesDrop(Frame, {folder_.Write("getippt.tst", description)}, {300, 200});
    ASSERT_EQ(2u, Drawing().Atoms.size());
    Said();
    for (int f = 0; f < 5; ++f) {
      SCOPED_TRACE(Formats[f].Name);
      const std::string target = folder_.File(std::to_string(++serial) + Formats[f].Name);
      Command(CmdExport, target, Formats[f].Row);
      const Out& o = r.Outs[f];
      EXPECT_EQ(o.Said ? std::vector<std::string>{o.Said} : std::vector<std::string>{}, Said());
      if (!o.Holds) {
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(target.c_str()));
        continue;
      }
      const std::string text = TempFolder::Read(target);
      EXPECT_NE(std::string::npos, text.find(o.Holds)) << text;
      // Neither a charge nor a mass number the MOLfile cannot hold stands in it.
      if (f == 0) {
        EXPECT_EQ(std::string::npos, text.find("M  CHG")) << text;
        EXPECT_EQ(std::string::npos, text.find("M  ISO")) << text;
      }
    }
  }
}

// A charge past 20 brought in from a MOLfile, HyperChem or Alchemy ("Ladungen" ticked), which the
// label then holds as its number, leaves again as that number in every format that carries it
// (the MOLfile leaves it out with its one message, Alchemy refuses what its columns cannot hold),
// and HyperChem and Alchemy bring it back in as the same label.
TEST_F(MoleculeExportLeftOutTest, ChargesBroughtInLeaveAsTheSameNumber) {
  ImportExportParameters.Charge = 1;
  struct Source {
    int Row;
    const char* Name;
    std::string (*Text)(int charge);
  } sources[] = {
      {0, "ein.sdf",
       [](int charge) {
         return "Molekuel\r\n  Probe\r\n\r\n  2  1  0  0  0  0  0  0  0  0999 V2000\r\n"
                "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
                "    1.4000    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
                "  1  2  1  0\r\nM  CHG  1   2 " +
                std::to_string(charge) + "\r\nM  END\r\n$$$$\r\n";
       }},
      {1, "ein.hin",
       [](int charge) {
         return "mol 1\r\natom 1 - C ** - 0 0.0000 0.0000 0.0000 1 2 s\r\natom 2 - O ** - " + std::to_string(charge) +
                " 1.4000 0.0000 0.0000 1 1 s\r\nendmol 1\r\n";
       }},
      {3, "ein.alc",
       [](int charge) {
         return "    2 ATOMS,     1 BONDS,     0 CHARGES\r\n"
                "    1 C3      0.0000   0.0000   0.0000     0.0000     0.0000\r\n"
                "    2 O3      1.4000   0.0000   0.0000     0.0000 " +
                std::to_string(charge) + ".0000\r\n    1     1     2  SINGLE\r\n";
       }},
  };
  int serial = 0;
  for (int charge : {21, -21, 999, -999, 1000, -1000, 9999, -9999}) {
    std::string label = "O";
    for (char digit : std::to_string(charge < 0 ? -charge : charge)) label += std::string("^") + digit;
    label += charge < 0 ? "^-" : "^+";
    const std::string number = std::to_string(charge);
    for (const Source& source : sources) {
      SCOPED_TRACE(std::string(source.Name) + " " + number);
      Import(source.Name, source.Text(charge), source.Row);
      ASSERT_EQ(2u, Drawing().Atoms.size());
      ASSERT_EQ(label, Drawing().Atoms[1].Label);
      EXPECT_TRUE(Said().empty());
      const std::string stem = folder_.File("aus" + std::to_string(++serial));
      Command(CmdExport, stem + ".mol", 1);
      EXPECT_EQ(std::vector<std::string>{ChargeBoundsText}, Said());
      EXPECT_EQ(std::string::npos, TempFolder::Read(stem + ".mol").find("M  CHG")) << TempFolder::Read(stem + ".mol");
      Command(CmdExport, stem + ".ml2", 5);
      EXPECT_TRUE(Said().empty());
      EXPECT_NE(std::string::npos, TempFolder::Read(stem + ".ml2").find(" " + number + ".000000\r\n"))
          << TempFolder::Read(stem + ".ml2");
      Command(CmdExport, stem + ".alc", 3);
      if (charge < -999) {
        EXPECT_EQ(std::vector<std::string>{AlchemyBoundsText}, Said());
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((stem + ".alc").c_str()));
      } else {
        EXPECT_TRUE(Said().empty());
        EXPECT_NE(std::string::npos, TempFolder::Read(stem + ".alc").find(" " + number + ".0000\r\n"))
            << TempFolder::Read(stem + ".alc");
      }
      Command(CmdExport, stem + ".hin", 2);
      EXPECT_TRUE(Said().empty());
      const std::string hin = TempFolder::Read(stem + ".hin");
      EXPECT_NE(std::string::npos, hin.find(" O ** - " + number + ".000000 ")) << hin;
      // Read back: the same label.
      Command(CmdImport, stem + ".hin", 1);
      EXPECT_TRUE(Said().empty());
      ASSERT_EQ(2u, Drawing().Atoms.size());
      EXPECT_EQ(label, Drawing().Atoms[1].Label);
      if (charge < -999) continue;
      Command(CmdImport, stem + ".alc", 3);
      EXPECT_TRUE(Said().empty());
      ASSERT_EQ(2u, Drawing().Atoms.size());
      EXPECT_EQ(label, Drawing().Atoms[1].Label);
    }
  }
}
