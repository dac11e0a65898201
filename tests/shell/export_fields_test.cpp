// Exportieren of a drawing whose coordinates, at the chosen Angstrom factor, do not fit the
// format's columns writes nothing: an older file at the target stays as it was, a new one is not
// made, the clipboard keeps what it held, and one message gives the format's bounds. A drawing
// that fits is written as before, and the peers read its atoms where the drawing has them.
#include <windows.h>
#include <algorithm>
#include <cmath>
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
// blank). HyperChem and MOL2 write numbers as wide as they are.
const Case Cases[] = {
    {1, "drei.mol", "mol", 0.0012f, nullptr},     {1, "weit.mol", "mol", 0.001f, "(-9999 <-> 99999)"},
    {4, "drei.sy", nullptr, 0.01f, nullptr},      {4, "weit.sy", nullptr, 0.005f, "(-999 <-> 9999)"},
    {3, "drei.alc", "alc", 0.1f, nullptr},        {3, "weit.alc", "alc", 0.05f, "(-99 <-> 999)"},
    {2, "drei.hin", "hin", 0.000001f, nullptr},   {5, "drei.ml2", "mol2", 0.000001f, nullptr},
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
  EXPECT_NE(std::string::npos, said[0].find("(-9999 <-> 99999)")) << said[0];
  EXPECT_EQ("alter Text", ClipboardText());
  ImportExportParameters.Ang_to_mm = 12.0f;
  Command(CmdExport, target, 1, true);
  EXPECT_TRUE(RangeMessages().empty());
  EXPECT_NE(std::string::npos, ClipboardText().find("\r\nM  END")) << ClipboardText();
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(target.c_str()));
}
