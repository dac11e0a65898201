// Exportieren of what a molecule format cannot carry: two bonds between the same two atoms, or a
// bond from an atom to itself, are written as the first bond between them, with one message, in
// every format, and both peers read the files; a symbol wider than the MOLfile's three columns
// refuses the MOLfile with one message and writes nothing.
#include <windows.h>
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
