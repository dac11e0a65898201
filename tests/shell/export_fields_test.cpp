// Exportieren of a drawing whose coordinates, at the chosen Angstrom factor, do not fit the
// format's columns writes nothing: an older file at the target stays as it was, a new one is not
// made, the clipboard keeps what it held, and one message gives the format's bounds. A drawing
// that fits is written as before, and the peers read its atoms where the drawing has them.
#include <windows.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>
#include "core/command_ids.h"
#include "files/document_record.h"
#include "files/document_state.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "tests/files/peer_fixture.h"
#include "tests/files/temp_folder.h"
#include "tests/shell/molecule_import_fixture.h"
#include "tests/support/clipboard_text.h"

namespace {

// Carbon at the origin, oxygen 1.5 Angstrom to its right, nitrogen 1 Angstrom above it and half
// an Angstrom towards the viewer.
const char Molecule[] =
    "Drei Atome\r\n  Test\r\n\r\n  3  2  0  0  0  0  0  0  0  0  0\r\n"
    "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
    "    1.5000    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
    "    0.0000    1.0000    0.5000 N   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
    "  1  2  1  0  0  0  0\r\n  1  3  1  0  0  0  0\r\n";

struct Place {
  double X, Y, Z;
};

// The atoms of a file as Open Babel reads them, from its XYZ output.
std::vector<Place> PeerPlaces(const char* format, const std::string& path) {
  std::istringstream lines(PeerRun(std::string("/usr/bin/obabel -i") + format + " " + PeerUnixPath(path) + " -oxyz"));
  std::vector<Place> places;
  std::string line;
  for (int n = 0; std::getline(lines, line);) {
    if (line.find("converted") != std::string::npos || ++n <= 2) continue;
    std::istringstream f(line);
    std::string symbol;
    Place p = {};
    if (f >> symbol >> p.X >> p.Y >> p.Z) places.push_back(p);
  }
  return places;
}

class ExportFieldsTest : public MoleculeImportTest {
 protected:
  std::string title_;
  void SetUp() override {
    MoleculeImportTest::SetUp();
    title_ = DocumentTitle;
    ImportExportParameters = ImportExportParametersAtStart;
    Import("quelle.mol", Molecule, 0);   // "MDL MOLfile(*.mol;*.sdf)"
    UiFake.Boxes.clear();
  }
  void TearDown() override {
    MoleculeImportTest::TearDown();
    lstrcpynA(DocumentTitle, title_.c_str(), sizeof DocumentTitle);
  }
  // The range messages shown since the last look.
  std::vector<std::string> RangeMessages() {
    std::vector<std::string> said;
    for (const ShownBox& b : UiFake.Boxes)
      if (b.Text.find("Grenzen") != std::string::npos) said.push_back(b.Text);
    UiFake.Boxes.clear();
    return said;
  }
  std::vector<std::string> FolderFiles() {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((folder_.Path() + "\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    while (FindNextFileA(h, &found));
    FindClose(h);
    return names;
  }
};

struct Case {
  int Row;              // of the export list
  const char* Name;     // of the target
  const char* Babel;    // Open Babel's format, or null where it reads none
  float Factor;         // mm per Angstrom
  const char* Bounds;   // of the message, or null where the drawing fits
};

// At the factor of each format's first row the atoms lie just inside the columns (the MOLfile's y
// at -9997, SYBYL MOL's x at -900, Alchemy's y at -60 with a blank before it); at the second they
// pass them (-11997 in ten columns, -1800 in nine, -120 in Alchemy's y, which follows x without a
// blank). HyperChem and MOL2 write numbers as wide as they are. No format writes a place further
// out than the readers take one (65536 Angstrom): the MOLfile's columns would hold 99999, and
// HyperChem and MOL2 any number, but what they wrote would not read back.
const Case Cases[] = {
    {1, "drei.mol", "mol", 0.0012f, nullptr},     {1, "weit.mol", "mol", 0.001f, "(-9999 <-> 65536)"},
    {4, "drei.sy", nullptr, 0.01f, nullptr},      {4, "weit.sy", nullptr, 0.005f, "(-999 <-> 9999)"},
    {3, "drei.alc", "alc", 0.1f, nullptr},        {3, "weit.alc", "alc", 0.05f, "(-99 <-> 999)"},
    {2, "drei.hin", "hin", 0.0012f, nullptr},     {2, "weit.hin", "hin", 0.000001f, "(-65536 <-> 65536)"},
    {5, "drei.ml2", "mol2", 0.0012f, nullptr},    {5, "weit.ml2", "mol2", 0.000001f, "(-65536 <-> 65536)"},
};

}  // namespace

TEST_F(ExportFieldsTest, CoordinatesBeyondTheColumnsWriteNothingAndSaySoOnce) {
  const std::string old_text = "alte Datei\r\n";
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.Name);
    ImportExportParameters.Ang_to_mm = c.Factor;
    const std::string target = folder_.File(c.Name);
    DeleteFileA(target.c_str());
    strcpy(DocumentTitle, "vorher");
    Command(CmdExport, target, c.Row);
    if (!c.Bounds) {
      EXPECT_TRUE(RangeMessages().empty());
      EXPECT_NE(std::string::npos, std::string(DocumentTitle).find("drei")) << DocumentTitle;
      ASSERT_FALSE(TempFolder::Read(target).empty());
      if (!c.Babel) continue;
      // Oxygen 1.5 Angstrom right of carbon, nitrogen 1 above it and 0.5 nearer, at the factor.
      const std::vector<Place> p = PeerPlaces(c.Babel, target);
      ASSERT_EQ(3u, p.size());
      const double scale = 12.0 / c.Factor, within = 1e-5 * scale;
      EXPECT_NEAR(1.5 * scale, p[1].X - p[0].X, within);
      EXPECT_NEAR(0, p[1].Y - p[0].Y, within);
      EXPECT_NEAR(scale, p[2].Y - p[0].Y, within);
      EXPECT_NEAR(0.5 * scale, p[2].Z - p[0].Z, within);
      continue;
    }
    // A new target is not made, an older file stays as it was; each time one message, and the
    // caption does not name a file that was not written.
    EXPECT_STREQ("vorher", DocumentTitle);
    std::vector<std::string> said = RangeMessages();
    EXPECT_EQ(1u, said.size());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(target.c_str()));
    folder_.Write(c.Name, old_text);
    CommandAnswered(CmdExport, target, c.Row, false, {IDYES});   // "Datei existiert bereits. Überschreiben?"
    std::vector<std::string> again = RangeMessages();
    said.insert(said.end(), again.begin(), again.end());
    EXPECT_EQ(2u, said.size());
    for (const std::string& text : said) EXPECT_NE(std::string::npos, text.find(c.Bounds)) << text;
    EXPECT_EQ(old_text, TempFolder::Read(target));
    EXPECT_STREQ("vorher", DocumentTitle);
    DeleteFileA(target.c_str());
  }
  // Nothing else is left in the folder: no temporary beside a target.
  EXPECT_EQ((std::vector<std::string>{"drei.alc", "drei.hin", "drei.ml2", "drei.mol", "drei.sy", "quelle.mol"}), [&] {
    std::vector<std::string> names = FolderFiles();
    std::sort(names.begin(), names.end());
    return names;
  }());
}

// Exported to the clipboard, a drawing that does not fit leaves the text the clipboard held; one
// that fits replaces it.
TEST_F(ExportFieldsTest, ARefusedExportToTheClipboardLeavesWhatTheClipboardHeld) {
  ASSERT_TRUE(ClipboardTextPut("alter Text"));
  const std::string target = folder_.File("ablage.mol");
  ImportExportParameters.Ang_to_mm = 0.001f;
  Command(CmdExport, target, 1, true);
  const std::vector<std::string> said = RangeMessages();
  ASSERT_EQ(1u, said.size());
  EXPECT_NE(std::string::npos, said[0].find("(-9999 <-> 65536)")) << said[0];
  EXPECT_EQ("alter Text", ClipboardText());
  ImportExportParameters.Ang_to_mm = 12.0f;
  Command(CmdExport, target, 1, true);
  EXPECT_TRUE(RangeMessages().empty());
  EXPECT_NE(std::string::npos, ClipboardText().find("\r\nM  END")) << ClipboardText();
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(target.c_str()));
}

namespace {

struct Written {
  const char* Symbol;
  double X, Y, Z;   // in Angstrom, as the writer puts them into the file
};

// The atoms of a round trip at a writer's bounds, in the file's own frame.
struct Trip {
  int ExportRow, ImportRow;
  const char* Name;
  const char* Babel;   // Open Babel's format, or null where it reads none
  bool Rdkit;          // RDKit reads the file too
  double Scale;        // Angstrom of the file per Angstrom of the source
  Written Atoms[3];
};

// The MOLfile puts the leftmost atom at x = -5 and the topmost at y = 3; the others centre x and
// y. Each number fills its columns where the writer still writes it, right after a number that
// does not (a z of 19998 after a y of 3, the MOLfile's widest within the readers' reach and its lowest; SYBYL MOL's 9999.9
// and 1000.5 after a y of 0; Alchemy's eight columns of y and z); HyperChem and MOL2 write numbers as
// wide as they are.
const Trip Trips[] = {
    {1, 0, "grenzen.mol", "mol", true, 1000, {{"N", -5, 3, 19998}, {"C", 65535.9, -9999.9, -9999.9}, {"O", -3.5, 2, 65535.9}}},
    {4, 4, "grenzen.sy", nullptr, false, 100, {{"N", 999.9, 0, 9999.9}, {"C", -999.9, 999.9, -999.9}, {"O", 0, -999.9, 1000.5}}},
    {3, 3, "grenzen.alc", "alc", false, 10, {{"N", 999.9, 0, 999.9}, {"C", -999.9, 99.9, -99.9}, {"O", 0, -99.9, 0}}},
    {2, 1, "grenzen.hin", "hin", false, 1000, {{"N", 0, 0, 19998}, {"C", 65535.9, -9999.9, -9999.9}, {"O", -49999.9, 9999.9, 65535.9}}},
    {5, 5, "grenzen.ml2", "mol2", true, 1000, {{"N", 0, 0, 19998}, {"C", 65535.9, -9999.9, -9999.9}, {"O", -49999.9, 9999.9, 65535.9}}},
};

// The atoms as RDKit reads them.
std::vector<Place> RdkitPlaces(const std::string& path) {
  const std::string script = PeerUnixPath(std::string(QV_TEST_DATA) + "\\..\\files\\exchange\\rdkit_read.py");
  std::istringstream lines(PeerRun("/usr/bin/python3 " + script + " --places " + PeerUnixPath(path)));
  std::vector<Place> places;
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream f(line);
    std::string word, symbol;
    int charge = 0, isotope = 0;
    Place p = {};
    if (f >> word >> symbol >> charge >> isotope >> p.X >> p.Y >> p.Z && word == "atom") places.push_back(p);
  }
  return places;
}

}  // namespace

// A molecule whose numbers reach each writer's bounds goes out through Exportieren and comes back
// through Importieren with every atom where the file puts it and as the element it names, the
// drawing as it was; the peers read the same places.
TEST_F(ExportFieldsTest, WhatEachWriterWritesAtItsBoundsReadsBackAsWritten) {
  for (const Trip& t : Trips) {
    SCOPED_TRACE(t.Name);
    // The source, small, in MOL2: exported at the trip's scale its atoms land where the file wants them.
    std::string source = "@<TRIPOS>MOLECULE\r\nGrenzen\r\n3 2 1 0 0\r\nSMALL\r\nNO_CHARGES\r\n\r\n\r\n@<TRIPOS>ATOM\r\n";
    for (int k = 0; k < 3; ++k) {
      const Written& a = t.Atoms[k];
      char line[160];
      snprintf(line, sizeof line, "%d %s%d %.7f %.7f %.7f %s.3\r\n", k + 1, a.Symbol, k + 1, a.X / t.Scale, a.Y / t.Scale,
               a.Z / t.Scale, a.Symbol);
      source += line;
    }
    source += "@<TRIPOS>BOND\r\n1 1 2 1\r\n2 1 3 1\r\n";
    New();
    ImportExportParameters = ImportExportParametersAtStart;
    Import("quelle.ml2", source, 5);   // "SYBYL MOL2"
    const Drawn before = Drawing();
    ASSERT_EQ(3u, before.Atoms.size());
    EXPECT_TRUE(Said().empty());
    const float factor = ImportExportParameters.Ang_to_mm;
    ImportExportParameters.Ang_to_mm = (float)(factor / t.Scale);
    const std::string target = folder_.File(t.Name);
    Command(CmdExport, target, t.ExportRow);
    EXPECT_TRUE(RangeMessages().empty());
    ASSERT_FALSE(TempFolder::Read(target).empty());
    New();
    Command(CmdImport, target, t.ImportRow);
    EXPECT_TRUE(Said().empty());
    const Drawn after = Drawing();
    ASSERT_EQ(3u, after.Atoms.size());
    EXPECT_TRUE(before.Bonds == after.Bonds);
    // Places within the file's four decimals and a float's last place, relative to the first atom.
    const double within = 0.002 * factor;
    for (size_t k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(before.Atoms[k].Label, after.Atoms[k].Label);
      EXPECT_NEAR(before.Atoms[k].X - before.Atoms[0].X, after.Atoms[k].X - after.Atoms[0].X, within);
      EXPECT_NEAR(before.Atoms[k].Y - before.Atoms[0].Y, after.Atoms[k].Y - after.Atoms[0].Y, within);
      EXPECT_NEAR(before.Atoms[k].Z, after.Atoms[k].Z, within);
    }
    std::vector<std::vector<Place>> peers;
    if (t.Babel) peers.push_back(PeerPlaces(t.Babel, target));
    if (t.Rdkit) peers.push_back(RdkitPlaces(target));
    for (const std::vector<Place>& p : peers) {
      ASSERT_EQ(3u, p.size());
      for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(t.Atoms[k].X - t.Atoms[0].X, p[k].X - p[0].X, 0.05);
        EXPECT_NEAR(t.Atoms[k].Y - t.Atoms[0].Y, p[k].Y - p[0].Y, 0.05);
        EXPECT_NEAR(t.Atoms[k].Z, p[k].Z, 0.05);
      }
    }
  }
}

// A MOLfile whose y fills its ten columns right after an x that does not, as other programs
// write far atoms: Importieren reads each number from its own columns, as both peers do.
TEST_F(ExportFieldsTest, AMolfileNumberThatFillsItsColumnsIsReadWhole) {
  const std::string text =
      "Weit\r\n  Probe\r\n\r\n  2  1  0  0  0  0  0  0  0  0999 V2000\r\n"
      "    0.000019998.0000    0.0000 N   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
      "    1.5000    0.0000-1234.5678 C   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
      "  1  2  1  0  0  0  0\r\nM  END\r\n";
  New();
  // A hundredth of a millimetre per Angstrom: the molecule stays within the zoom's reach.
  const float factor = 0.01f;
  ImportExportParameters.Ang_to_mm = factor;
  const std::string path = folder_.Write("weit.mol", text);
  Command(CmdImport, path, 0);
  EXPECT_TRUE(Said().empty());
  const Drawn d = Drawing();
  ASSERT_EQ(2u, d.Atoms.size());
  EXPECT_EQ("N", d.Atoms[0].Label);
  EXPECT_NEAR(1.5 * factor, d.Atoms[1].X - d.Atoms[0].X, 1e-4);
  EXPECT_NEAR(19998.0 * factor, std::fabs(d.Atoms[1].Y - d.Atoms[0].Y), 1e-3);
  EXPECT_NEAR(-1234.5678 * factor, d.Atoms[1].Z - d.Atoms[0].Z, 1e-3);
  for (const std::vector<Place>& p : {PeerPlaces("mol", path), RdkitPlaces(path)}) {
    ASSERT_EQ(2u, p.size());
    EXPECT_NEAR(19998.0, p[0].Y - p[1].Y, 0.01);
    EXPECT_NEAR(-1234.5678, p[1].Z - p[0].Z, 0.01);
  }
}

// A molecule whose z alone passes a writer's columns (SYBYL MOL's nine) or the readers' reach
// (HyperChem and MOL2, which write any number): nothing is written, with one message of the
// bounds; just within them the file is written.
TEST_F(ExportFieldsTest, AZAloneBeyondItsColumnsOrTheReachWritesNothing) {
  New();
  Import("tief.mol",
         "Tief\r\n  Test\r\n\r\n  3  2  0  0  0  0  0  0  0  0  0\r\n"
         "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
         "    1.0000    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
         "    0.0000    0.0000   -5.0000 N   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
         "  1  2  1  0  0  0  0\r\n  1  3  1  0  0  0  0\r\n",
         0);
  UiFake.Boxes.clear();
  // z = -5 * 12 / factor Angstrom.
  const Case cases[] = {
      {4, "tief.sy", nullptr, 0.06f, "(-999 <-> 9999)"},          // -1000
      {4, "flach.sy", nullptr, 0.0601f, nullptr},                 // -998.3
      {2, "tief.hin", nullptr, 60.0f / 70000, "(-65536 <-> 65536)"},   // -70000
      {2, "flach.hin", nullptr, 60.0f / 65000, nullptr},               // -65000
      {5, "tief.ml2", nullptr, 60.0f / 70000, "(-65536 <-> 65536)"},
      {5, "flach.ml2", nullptr, 60.0f / 65000, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ImportExportParameters.Ang_to_mm = c.Factor;
    const std::string target = folder_.File(c.Name);
    Command(CmdExport, target, c.Row);
    const std::vector<std::string> said = RangeMessages();
    if (!c.Bounds) {
      EXPECT_TRUE(said.empty());
      EXPECT_FALSE(TempFolder::Read(target).empty());
      continue;
    }
    ASSERT_EQ(1u, said.size());
    EXPECT_NE(std::string::npos, said[0].find(c.Bounds)) << said[0];
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(target.c_str()));
  }
}
