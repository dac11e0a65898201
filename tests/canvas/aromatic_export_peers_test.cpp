// Rings drawn with the chemistry tool and "Arom" leave in every molecule export as aromatic rings:
// Open Babel reads the aromatic canonical SMILES back from the MOLfile, MOL2, Alchemy and
// HyperChem files, and RDKit reads the MOLfile.
#include <gtest/gtest.h>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>
#include "canvas/ring_tool.h"
#include "core/tool_state.h"
#include "files/document_state.h"
#include "files/exchange/export_driver.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "tests/canvas/draw_tool_fixture.h"
#include "tests/files/peer_fixture.h"
#include "tests/files/temp_folder.h"

namespace {

class AromaticExportTest : public DrawToolTest {
 protected:
  TempFolder folder_;
  void SetUp() override {
    DrawToolTest::SetUp();
    ImportExportParameters = ImportExportParametersAtStart;
    FileSelection = FileSelectionRecord{};
    ToolState.AromaticCircleOption = 1;   // "Arom" pressed
    ToolState.AutoChemFlags = 0;
  }
  // A six-ring with its first side from (x0, y0) to (x1, y1), on the side left of that direction
  // as seen on the screen; drawn along an existing bond it is fused onto it.
  void Ring(float x0, float y0, float x1, float y1) {
    ToolState.CurrentAtomText[0] = 0;
    ToolState.ConstructionIndex = (uint16_t)(ObjectBuffer.Count + 1);
    ToolState.CurrentBondType = BondSingle;
    Tool(11);
    ToolState.RingSize = ToolState.RingSizeChosen = 6;
    ToolState.RingButton = 2;
    Drag(x0, y0, x1, y1);
  }
  // The chemistry tool with the atom symbol that new and relabelled atoms get.
  void Symbol(const char* text) {
    Tool(11);
    strcpy(ToolState.CurrentAtomText, text);
  }
  // The Unix path of the file that the export in format wrote.
  std::string Export(const char* format, const std::string& name) {
    snprintf(FileSelection.Directory, sizeof FileSelection.Directory, "%s\\", folder_.Path().c_str());
    snprintf(FileSelection.FileName, sizeof FileSelection.FileName, "%s", name.c_str());
    EXPECT_EQ(1, ExportRun(format));
    return PeerUnixPath(folder_.File(name));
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

// Open Babel's canonical SMILES of a SMILES.
std::string Canonical(const std::string& smiles) { return Smiles(PeerRun("/usr/bin/obabel '-:" + smiles + "' -ocan")); }

// The bond types of the file as Open Babel reads it ("1", "2", "ar" ...), in its MOL2 output.
std::vector<std::string> ObabelBondTypes(const char* format, const std::string& file) {
  std::istringstream lines(PeerRun(std::string("/usr/bin/obabel -i") + format + " " + file + " -omol2"));
  std::vector<std::string> types;
  std::string line;
  bool bonds = false;
  while (std::getline(lines, line)) {
    if (line.rfind("@<TRIPOS>", 0) == 0) bonds = line.rfind("@<TRIPOS>BOND", 0) == 0;
    std::istringstream f(line);
    std::string id, a1, a2, type;
    if (bonds && f >> id >> a1 >> a2 >> type) types.push_back(type == "5" ? "ar" : type);
  }
  return types;
}

}  // namespace

// Open Babel reads the aromatic SMILES back from the MOLfile and the MOL2 file, and RDKit from the
// MOLfile. Open Babel knows no aromatic Alchemy atom type and takes the atoms of a HyperChem file
// as carrying all their hydrogens, so from those two files it can only read the ring bonds as
// the aromatic bonds they are.
TEST_F(AromaticExportTest, BenzenePhenolNaphthaleneAndPyridineLeaveAromatic) {
  const std::string rdkit = PeerUnixPath(std::string(QV_TEST_DATA) + "\\..\\files\\exchange\\rdkit_read.py");
  const struct {
    const char* name;
    const char* smiles;
    std::vector<std::string> bonds;   // the ring's bonds first
  } cases[] = {{"benzene", "c1ccccc1", std::vector<std::string>(6, "ar")},
               {"phenol", "Oc1ccccc1", {"ar", "ar", "ar", "ar", "ar", "ar", "1"}},
               {"naphthalene", "c1ccc2ccccc2c1", std::vector<std::string>(11, "ar")},
               {"pyridine", "c1ccncc1", std::vector<std::string>(6, "ar")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
    Ring(20, 20, 30, 20);
    const std::string name = c.name;
    if (name == "phenol") {
      // A bond drawn up from the ring's first atom to a new oxygen.
      Symbol("O");
      Drag(20, 20, 20, 10);
    } else if (name == "naphthalene") {
      Ring(30, 20, 20, 20);   // fused onto the first side, on its other side
    } else if (name == "pyridine") {
      // Two presses on the ring's second atom relabel it.
      Symbol("N");
      Click(30, 20);
      Click(30, 20);
    }
    ASSERT_EQ(name == "naphthalene" ? 2 : 1, Count(ObjAromaticCircle));
    const std::string smiles = Canonical(c.smiles);
    ASSERT_FALSE(smiles.empty());
    const std::string mol = Export("MDLMol", name + ".mol");
    EXPECT_EQ(smiles, Smiles(PeerRun("/usr/bin/obabel -imol " + mol + " -ocan")));
    EXPECT_EQ(smiles, Smiles(PeerRun("/usr/bin/obabel -imol2 " + Export("SYBYL2", name + ".ml2") + " -ocan")));
    EXPECT_EQ(c.bonds, ObabelBondTypes("alc", Export("ALCHEMY", name + ".alc")));
    EXPECT_EQ(c.bonds, ObabelBondTypes("hin", Export("HyperChem", name + ".hin")));
    const std::string read = PeerRun("/usr/bin/python3 " + rdkit + " " + mol);
    const size_t at = read.find("\nsmiles ");
    ASSERT_NE(std::string::npos, at) << read;
    EXPECT_EQ(smiles, Canonical(read.substr(at + 8, read.find('\n', at + 1) - at - 8))) << read;
  }
}
