// Atoms labelled with a charge whose number stands before its sign ("SO_4^2^-", sulphate) leave
// in the molecule exports with that charge and no isotope: the MOLfile's charge properties as
// Open Babel and RDKit read them, the HyperChem charges as Open Babel reads them, and the charge
// column of the Alchemy file; also where more of the label follows the charge ("Fe^3^+Cl_3",
// "Fe^+^3Cl_3"). What the MOLfile cannot hold (charges beyond -15 to 15, mass numbers of four
// digits) is left out and said once.
#include <gtest/gtest.h>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>
#include "core/tool_state.h"
#include "files/document_state.h"
#include "files/exchange/export_driver.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "tests/canvas/draw_tool_fixture.h"
#include "tests/files/peer_fixture.h"
#include "tests/files/temp_folder.h"

namespace {

class LabelChargeExportTest : public DrawToolTest {
 protected:
  TempFolder folder_;
  void SetUp() override {
    DrawToolTest::SetUp();
    ImportExportParameters = ImportExportParametersAtStart;
    FileSelection = FileSelectionRecord{};
    ToolState.AutoChemFlags = 0;
  }
  // An atom put with the chemistry tool and the atom symbol of the palette's button.
  void AtomPut(const char* label, float x, float y) {
    Tool(11);
    strcpy(ToolState.CurrentAtomText, label);
    Click(x, y);
  }
  // Each label as an atom of its own, in a row from the left, step millimetres apart.
  template <size_t n>
  void AtomsPut(const char* const (&labels)[n], float step) {
    float x = 20;
    for (const char* label : labels) {
      AtomPut(label, x, 30);
      x += step;
    }
  }
  std::string Export(const char* format, const std::string& name) {
    snprintf(FileSelection.Directory, sizeof FileSelection.Directory, "%s\\", folder_.Path().c_str());
    snprintf(FileSelection.FileName, sizeof FileSelection.FileName, "%s", name.c_str());
    EXPECT_EQ(1, ExportRun(format));
    return folder_.File(name);
  }
};

// The SMILES of Open Babel's canonical SMILES output: the first word of the first line that is
// not its count of converted molecules.
std::string Smiles(const std::string& said) {
  std::istringstream lines(said);
  std::string line;
  while (std::getline(lines, line))
    if (line.find("converted") == std::string::npos) return line.substr(0, line.find_first_of(" \t\r"));
  return "";
}

// The charges of the atoms of the file as Open Babel reads them, from the last column of the atom
// lines of its MOL2 output (the partial charges it took from the file).
std::vector<double> ObabelCharges(const char* format, const std::string& unix_path) {
  std::istringstream lines(PeerRun(std::string("/usr/bin/obabel -i") + format + " " + unix_path + " -omol2"));
  std::vector<double> charges;
  std::string line;
  bool atoms = false;
  while (std::getline(lines, line)) {
    if (line.rfind("@<TRIPOS>", 0) == 0) atoms = line.rfind("@<TRIPOS>ATOM", 0) == 0;
    std::istringstream f(line);
    std::string id, name, x, y, z, type, sub, sub_name;
    double charge = 0;
    if (atoms && f >> id >> name >> x >> y >> z >> type >> sub >> sub_name >> charge) charges.push_back(charge);
  }
  return charges;
}

// The charge column (the last) of the atom lines of an Alchemy file, which Open Babel does not read.
std::vector<double> AlchemyCharges(const std::string& text) {
  std::istringstream lines(text);
  std::vector<double> charges;
  std::string line;
  std::getline(lines, line);   // the counts
  while (std::getline(lines, line)) {
    std::istringstream f(line);
    std::string id, type;
    double x = 0, y = 0, z = 0, radius = 0, charge = 0;
    if (f >> id >> type >> x >> y >> z >> radius >> charge && type != "BONDS,") charges.push_back(charge);
  }
  return charges;
}

// The atoms of a MOLfile as RDKit reads them: "symbol charge isotope" each.
std::vector<std::string> RdkitAtoms(const std::string& mol) {
  const std::string rdkit = PeerUnixPath(std::string(QV_TEST_DATA) + "\\..\\files\\exchange\\rdkit_read.py");
  std::istringstream read(PeerRun("/usr/bin/python3 " + rdkit + " " + PeerUnixPath(mol)));
  std::vector<std::string> atoms;
  for (std::string line; std::getline(read, line);)
    if (line.rfind("atom ", 0) == 0) atoms.push_back(line.substr(5, line.find_last_not_of("\r") - 4));
  return atoms;
}

}  // namespace

// Sulphate, barium, iron(III), calcium written with the number after its sign, carbon 13, oxide
// and ammonium, each put as an atom of its own: every export carries each charge whole, and only
// carbon 13 an isotope.
TEST_F(LabelChargeExportTest, AChargesNumberIsItsMagnitudeAndNoMassNumber) {
  const char* const labels[] = {"SO_4^2^-", "Ba^2^+", "Fe^3^+", "Ca^+^2", "^1^3&C&", "O^-^-", "NH_4^+"};
  AtomsPut(labels, 20);
  ASSERT_EQ(7, Count(ObjAtom));
  const std::string mol = Export("MDLMol", "ionen.mol");
  const std::string text = TempFolder::Read(mol);
  EXPECT_NE(std::string::npos, text.find("\r\nM  CHG  6   1  -2   2   2   3   3   4   2   6  -2   7   1\r\n")) << text;
  EXPECT_NE(std::string::npos, text.find("\r\nM  ISO  1   5  13\r\n")) << text;
  EXPECT_NE(std::string::npos, text.find(" S   0  6  0")) << text;   // no mass difference, charge code of -2
  EXPECT_EQ((std::vector<std::string>{"S -2 0", "Ba 2 0", "Fe 3 0", "Ca 2 0", "C 0 13", "O -2 0", "N 1 0"}),
            RdkitAtoms(mol));
  const std::string want = Smiles(PeerRun("/usr/bin/obabel '-:[S-2].[Ba+2].[Fe+3].[Ca+2].[13CH4].[O-2].[NH4+]' -ocan"));
  ASSERT_FALSE(want.empty());
  EXPECT_EQ(want, Smiles(PeerRun("/usr/bin/obabel -imol " + PeerUnixPath(mol) + " -ocan")));
  const std::vector<double> charges = {-2, 2, 3, 2, 0, -2, 1};
  EXPECT_EQ(charges, ObabelCharges("hin", PeerUnixPath(Export("HyperChem", "ionen.hin"))));
  EXPECT_EQ(charges, AlchemyCharges(TempFolder::Read(Export("ALCHEMY", "ionen.alc"))));
}

// Hydroxide, iron(III) chloride and copper(II) chloride, each written with its charge inside the
// label: the number before the sign is the charge's magnitude wherever the label goes on, and no
// mass number.
TEST_F(LabelChargeExportTest, AChargesNumberIsItsMagnitudeWhereMoreOfTheLabelFollows) {
  const char* const labels[] = {"O^2^-H", "Fe^3^+Cl_3", "Cu^2^+Cl"};
  AtomsPut(labels, 30);
  ASSERT_EQ(3, Count(ObjAtom));
  const std::string mol = Export("MDLMol", "salze.mol");
  const std::string text = TempFolder::Read(mol);
  EXPECT_NE(std::string::npos, text.find("\r\nM  CHG  3   1  -2   2   3   3   2\r\n")) << text;
  EXPECT_EQ(std::string::npos, text.find("M  ISO")) << text;
  EXPECT_EQ((std::vector<std::string>{"O -2 0", "Fe 3 0", "Cu 2 0"}), RdkitAtoms(mol));
  const std::string want = Smiles(PeerRun("/usr/bin/obabel '-:[O-2].[Fe+3].[Cu+2]' -ocan"));
  ASSERT_FALSE(want.empty());
  EXPECT_EQ(want, Smiles(PeerRun("/usr/bin/obabel -imol " + PeerUnixPath(mol) + " -ocan")));
}

// The same salts written with the sign first, and iron(II) chloride with a plain "+" after the
// raised number: a number directly after its sign is the charge's magnitude wherever the label goes
// on, in the MOLfile as the peers read it, in the HyperChem charges and the Alchemy charge column;
// no digit that stands before anything but an element symbol is a mass number.
TEST_F(LabelChargeExportTest, AChargesNumberAfterItsSignIsItsMagnitudeWhereMoreOfTheLabelFollows) {
  const char* const labels[] = {"O^-^2H", "Fe^+^3Cl_3", "Cu^+^2Cl", "Fe^2+Cl_2"};
  AtomsPut(labels, 30);
  ASSERT_EQ(4, Count(ObjAtom));
  const std::string mol = Export("MDLMol", "vorzeichen.mol");
  const std::string text = TempFolder::Read(mol);
  EXPECT_NE(std::string::npos, text.find("\r\nM  CHG  3   1  -2   2   3   3   2\r\n")) << text;
  EXPECT_EQ(std::string::npos, text.find("M  ISO")) << text;
  EXPECT_EQ((std::vector<std::string>{"O -2 0", "Fe 3 0", "Cu 2 0", "Fe 0 0"}), RdkitAtoms(mol));
  const std::string want = Smiles(PeerRun("/usr/bin/obabel '-:[O-2].[Fe+3].[Cu+2].[Fe]' -ocan"));
  ASSERT_FALSE(want.empty());
  EXPECT_EQ(want, Smiles(PeerRun("/usr/bin/obabel -imol " + PeerUnixPath(mol) + " -ocan")));
  const std::vector<double> charges = {-2, 3, 2, 0};
  EXPECT_EQ(charges, ObabelCharges("hin", PeerUnixPath(Export("HyperChem", "vorzeichen.hin"))));
  EXPECT_EQ(charges, AlchemyCharges(TempFolder::Read(Export("ALCHEMY", "vorzeichen.alc"))));
}

// Charges beyond -15 to 15 (16, and -9999 of a long superscript run) and a mass number of four
// digits do not fit the MOLfile: they are left out, said once, and every line keeps its columns;
// a mass number whose difference does not fit the atom line stays in the isotope property.
TEST_F(LabelChargeExportTest, WhatTheMolfileCannotHoldIsLeftOutAndSaidOnce) {
  const char* const labels[] = {"N^1^6^+", "N^1^5^+", "^1^5^0&C&", "^1^2^3^4&C&", "S^9^9^9^9^-"};
  AtomsPut(labels, 30);
  ASSERT_EQ(5, Count(ObjAtom));
  UiFake.Boxes.clear();
  const std::string mol = Export("MDLMol", "grenzen.mol");
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_NE(std::string::npos, UiFake.Boxes[0].Text.find("(-15 <-> 15)")) << UiFake.Boxes[0].Text;
  const std::string text = TempFolder::Read(mol);
  std::istringstream lines(text);
  std::string line;
  for (int n = 1; n <= 4; ++n) std::getline(lines, line);
  for (int n = 1; n <= 5 && std::getline(lines, line); ++n)
    EXPECT_EQ(69u + 1u, line.size()) << "atom line " << n << ": " << line;   // with its CR
  EXPECT_NE(std::string::npos, text.find(" C   0  0  0")) << text;   // carbon 150: no mass difference
  EXPECT_NE(std::string::npos, text.find("\r\nM  CHG  1   2  15\r\n")) << text;
  EXPECT_NE(std::string::npos, text.find("\r\nM  ISO  1   3 150\r\n")) << text;
  EXPECT_EQ(std::string::npos, text.find("1234")) << text;
  EXPECT_EQ((std::vector<std::string>{"N 0 0", "N 15 0", "C 0 150", "C 0 0", "S 0 0"}), RdkitAtoms(mol));
  // Open Babel's canonical SMILES of N.[N+15].[150CH4].C.S (which it reads with a warning).
  EXPECT_EQ("[N+15].S.N.C.[150CH4]", Smiles(PeerRun("/usr/bin/obabel -imol " + PeerUnixPath(mol) + " -ocan")));
}
