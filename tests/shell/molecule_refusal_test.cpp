// Molecule files that a reader cannot take whole, brought in as the user brings them: a coordinate
// that is no number refuses its molecule with the format error; a file that was read but is not in
// the chosen format says the format error, one that cannot be opened or read the access error; a
// file of more molecules than the drawing takes brings those that fit whole, with one message.
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "core/command_ids.h"
#include "model/object_buffer.h"
#include "model/parameter_sets.h"
#include "tests/shell/molecule_import_fixture.h"

namespace {

using MoleculeRefusalTest = MoleculeImportTest;

// The import rows of the dialog.
enum { RowMolfile = 0, RowHyperChem = 1, RowHpgl = 2, RowAlchemy = 3, RowSybyl = 4, RowSybyl2 = 5 };

// C-C-O in a molecule format, the second atom's x, y and z as given (each as wide as the format's
// field for it, where it has one).
std::string Molecule(int row, const std::string& x, const std::string& y, const std::string& z) {
  auto wide = [](const std::string& v, int width) { return std::string(width > (int)v.size() ? width - v.size() : 0, ' ') + v; };
  switch (row) {
    case RowMolfile:
      return "CCO\r\n  Probe\r\n\r\n  3  2  0  0  0  0  0  0  0  0999 V2000\r\n"
             "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\r\n" +
             wide(x, 10) + wide(y, 10) + wide(z, 10) +
             " C   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
             "    3.0000    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
             "  1  2  1  0\r\n  2  3  1  0\r\nM  END\r\n";
    case RowHyperChem:
      return "mol 1\r\natom 1 - C ** - 0 0 0 0 1 2 s\r\natom 2 - C ** - 0 " + x + " " + y + " " + z +
             " 2 1 s 3 s\r\natom 3 - O ** - 0 3 0 0 1 2 s\r\nendmol 1\r\n";
    case RowAlchemy:
      return "    3 ATOMS,     2 BONDS,     0 CHARGES\r\n    1 C3      0.0000   0.0000   0.0000     0.0000     0.0000\r\n"
             "    2 C3    " + x + " " + y + " " + z + "     0.0000     0.0000\r\n"
             "    3 O3      3.0000   0.0000   0.0000     0.0000     0.0000\r\n"
             "    1     1     2  SINGLE\r\n    2     2     3  SINGLE\r\n";
    case RowSybyl:
      return "   3 MOL\r\n   1   1   0.0000   0.0000   0.0000C\r\n   2   1" + wide(x, 9) + wide(y, 9) + wide(z, 9) +
             "C\r\n   3   8   3.0000   0.0000   0.0000O\r\n   2 MOL\r\n   1   1   2            1\r\n"
             "   2   2   3            1\r\n   0 MOL\r\n";
    default:
      return "@<TRIPOS>MOLECULE\r\nCCO\r\n3 2 1 0 0\r\nSMALL\r\nNO_CHARGES\r\n\r\n\r\n@<TRIPOS>ATOM\r\n"
             "1 C1 0 0 0 C.3\r\n2 C2 " + x + " " + y + " " + z + " C.3\r\n3 O3 3 0 0 O.3\r\n"
             "@<TRIPOS>BOND\r\n1 1 2 1\r\n2 2 3 1\r\n";
  }
}

const int MoleculeRows[] = {RowMolfile, RowHyperChem, RowAlchemy, RowSybyl, RowSybyl2};

// n molecules, each a chain of length atoms, as one file of a format that holds several.
std::string Chains(int row, int n, int length) {
  std::string text;
  char line[160];
  for (int m = 1; m <= n; ++m) {
    if (row == RowHyperChem) {
      snprintf(line, sizeof line, "mol %d\r\n", m);
      text += line;
      for (int i = 1; i <= length; ++i) {
        const int neighbours = (i > 1) + (i < length);
        int at = snprintf(line, sizeof line, "atom %d - C ** - 0 %.3f %.3f 0 %d ", i, 1.299 * i, i % 2 ? 0.75 : 0.0, neighbours);
        if (i > 1) at += snprintf(line + at, sizeof line - at, "%d s ", i - 1);
        if (i < length) snprintf(line + at, sizeof line - at, "%d s ", i + 1);
        text += std::string(line) + "\r\n";
      }
      snprintf(line, sizeof line, "endmol %d\r\n", m);
      text += line;
    } else if (row == RowSybyl2) {
      snprintf(line, sizeof line, "@<TRIPOS>MOLECULE\r\nKette\r\n%d %d 1 0 0\r\nSMALL\r\nNO_CHARGES\r\n\r\n\r\n@<TRIPOS>ATOM\r\n",
               length, length - 1);
      text += line;
      for (int i = 1; i <= length; ++i) {
        snprintf(line, sizeof line, "%d C%d %.3f %.3f 0 C.3\r\n", i, i, 1.299 * i, i % 2 ? 0.75 : 0.0);
        text += line;
      }
      text += "@<TRIPOS>BOND\r\n";
      for (int i = 1; i < length; ++i) {
        snprintf(line, sizeof line, "%d %d %d 1\r\n", i, i, i + 1);
        text += line;
      }
    } else {
      snprintf(line, sizeof line, "Kette\r\n  Probe\r\n\r\n%3d%3d  0  0  0  0  0  0  0  0999 V2000\r\n", length, length - 1);
      text += line;
      for (int i = 1; i <= length; ++i) {
        snprintf(line, sizeof line, "%10.4f%10.4f%10.4f C   0  0  0  0  0  0  0  0  0  0  0  0\r\n", 1.299 * i,
                 i % 2 ? 0.75 : 0.0, 0.0);
        text += line;
      }
      for (int i = 1; i < length; ++i) {
        snprintf(line, sizeof line, "%3d%3d  1  0\r\n", i, i + 1);
        text += line;
      }
      text += "M  END\r\n$$$$\r\n";
    }
  }
  return text;
}

}  // namespace

// C-C-O whose middle atom has a coordinate that is no number, or not wholly one, or one no drawing
// holds: from a file and from the clipboard, in every molecule format, nothing of it comes in and
// the import says the format error once; the drawing before stays as it was. With numbers it comes
// in whole.
TEST_F(MoleculeRefusalTest, ACoordinateThatIsNoNumberRefusesTheMoleculeWithTheFormatError) {
  struct Bad {
    const char* X;
    const char* Y;
    const char* Z;
  } bad[] = {{"nan", "0.0000", "0.0000"}, {"1.5000", "inf", "0.0000"}, {"1.5000", "0.0000", "-inf"},
             {"1.0e39", "0.0000", "0.0000"}, {"1.5000", "-nan", "0.0000"}, {"3.0e38", "0.0000", "0.0000"},
             // Not wholly a number: text, decimal commas (as a German locale writes them), a blank
             // field, digits after the number, a control character between digits.
             {"abc", "0.0000", "0.0000"}, {"1,5000", "0,7500", "0,0000"}, {"1.5000", "", "0.0000"},
             {"1.5000", "0.0000", "1.5abc"}, {"62\x13" "6126", "0.0000", "0.0000"}, {"1.5000", "-", "0.0000"}};
  for (int row : MoleculeRows) {
    SCOPED_TRACE(row);
    Import("gut.mol", Molecule(row, "1.5000", "0.0000", "0.0000"), row);
    const Drawn good = Drawing();
    ASSERT_EQ(3u, good.Atoms.size());
    EXPECT_EQ(2u, good.Bonds.size());
    EXPECT_TRUE(Said().empty());
    for (const Bad& b : bad) {
      // Alchemy's numbers are split at blanks, as other programs read them: a blank y lets the
      // fields after it move up, which no reader can tell from a line without a charge.
      if (row == RowAlchemy && !*b.Y) continue;
      SCOPED_TRACE(std::string(b.X) + " " + b.Y + " " + b.Z);
      Import("kaputt.mol", Molecule(row, b.X, b.Y, b.Z), row);
      EXPECT_TRUE(Drawing() == good);
      EXPECT_EQ(std::vector<std::string>{FormatErrorText}, Said());
      ImportClipboard(Molecule(row, b.X, b.Y, b.Z), row);
      EXPECT_TRUE(Drawing() == good);
      EXPECT_EQ(std::vector<std::string>{FormatErrorText}, Said());
    }
  }
}

// The same molecule with another of its fields not wholly what it holds, in each format: a bond's
// atom or type, a mass difference, a charge, a neighbour's number, a symbol with a control
// character. Nothing of it comes in, with the format error once.
TEST_F(MoleculeRefusalTest, AnyFieldThatIsNotWhollyWhatItHoldsRefusesTheMolecule) {
  struct Case {
    int Row;
    const char* Good;
    const char* Bad;
  } cases[] = {
      {RowMolfile, "  1  2  1  0", "  1  2  x  0"},
      {RowMolfile, "  1  2  1  0", "  1  2  1 -"},
      {RowMolfile, " O   0  0", " O   x  0"},
      {RowMolfile, " O   0  0", " O   0 +x"},
      {RowMolfile, " O   0  0", " O\x01  0  0"},
      {RowSybyl, "   2   2   3            1", "   2   2   3            x"},
      {RowSybyl, "   2   2   3            1", "   2   2   3"},
      {RowSybyl, "   3   8   3.0000   0.0000   0.0000O", "   3 999   3.0000   0.0000   0.0000"},
      {RowSybyl, "   3 MOL", "   + MOL"},
      {RowSybyl2, "2 2 3 1", "2 2 z 1"},
      {RowSybyl2, "3 O3 3 0 0 O.3", "3 O3 3 0 0 O\x02.3"},
      {RowAlchemy, "    2     2     3  SINGLE", "    2     2     3x SINGLE"},
      {RowAlchemy, "0.0000     0.0000\r\n    3 O3", "0.0000     0,0000\r\n    3 O3"},
      {RowHyperChem, "atom 3 - O ** - 0 3 0 0 1 2 s", "atom 3 - O ** - x 3 0 0 1 2 s"},
      {RowHyperChem, "atom 3 - O ** - 0 3 0 0 1 2 s", "atom 3 - O ** - 0 3 0 0 1 2x s"},
      {RowHyperChem, "atom 3 - O ** - 0 3 0 0 1 2 s", "atom 3 - O ** - 0 3 0 0 one 2 s"},
      {RowHyperChem, "atom 3 - O ** - 0 3 0 0 1 2 s", "atom 3 - O\x7f ** - 0 3 0 0 1 2 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Bad);
    const std::string good = Molecule(c.Row, "1.5000", "0.0000", "0.0000");
    Import("gut.mol", good, c.Row);
    const Drawn before = Drawing();
    ASSERT_EQ(3u, before.Atoms.size());
    EXPECT_TRUE(Said().empty());
    std::string bad = good;
    const size_t at = bad.find(c.Good);
    ASSERT_NE(std::string::npos, at);
    bad.replace(at, strlen(c.Good), c.Bad);
    Import("kaputt.mol", bad, c.Row);
    EXPECT_TRUE(Drawing() == before);
    EXPECT_EQ(std::vector<std::string>{FormatErrorText}, Said());
  }
}

// A text that is no molecule, and molecule files cut off before their end, imported in every
// format of the dialog, from a file and from the clipboard, and dropped: the file was read, so the
// format error. A file that cannot be opened says the access error.
TEST_F(MoleculeRefusalTest, AFileThatWasReadButIsNotInTheFormatSaysTheFormatError) {
  const std::string note = "Nur eine Notiz, kein Molekül.\r\n";
  const std::vector<std::string> format_error = {FormatErrorText}, access_error = {AccessErrorText};
  for (int row : {RowMolfile, RowHyperChem, RowHpgl, RowAlchemy, RowSybyl, RowSybyl2}) {
    SCOPED_TRACE(row);
    Import("notiz.txt", note, row);
    EXPECT_TRUE(Drawing().Atoms.empty());
    EXPECT_EQ(format_error, Said());
    ImportClipboard(note, row);
    EXPECT_EQ(format_error, Said());
  }
  for (const char* name : {"notiz.mol", "notiz.sdf", "notiz.ml2", "notiz.hin", "notiz.hpg", "notiz.tst"}) {
    SCOPED_TRACE(name);
    FilesDrop(Frame, {folder_.Write(name, note)}, {300, 200});
    EXPECT_EQ(format_error, Said());
  }
  // Cut off where the reader still needs lines (a plot inside its label).
  for (int row : {RowMolfile, RowAlchemy, RowSybyl, RowSybyl2, RowHpgl}) {
    SCOPED_TRACE(row);
    std::string text = row == RowHpgl ? std::string("IN;PD400,0;LBabc") : Molecule(row, "1.5000", "0.0000", "0.0000");
    if (row != RowHpgl) text = text.substr(0, text.find(row == RowSybyl2 ? "3 O3" : "3.0000"));
    Import("abgebrochen.mol", text, row);
    EXPECT_EQ(format_error, Said());
    ImportClipboard(text, row);
    EXPECT_EQ(format_error, Said());
  }
  // A molecule file another program holds open without sharing it.
  const std::string held = folder_.Write("gesperrt.mol", Molecule(RowMolfile, "1.5000", "0.0000", "0.0000"));
  struct Held {
    HANDLE Handle;
    ~Held() { CloseHandle(Handle); }
  } h = {CreateFileA(held.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr)};
  ASSERT_NE(INVALID_HANDLE_VALUE, h.Handle);
  Command(CmdImport, held, RowMolfile);
  EXPECT_EQ(access_error, Said());
  FilesDrop(Frame, {held}, {300, 200});
  EXPECT_EQ(access_error, Said());
  EXPECT_TRUE(Drawing().Atoms.empty());
}

// Files of many chains in the formats that hold several molecules, dropped on an empty drawing:
// with labelled carbons the text buffer fills first, with carbons as points the record limit;
// either way the molecules before the first that does not fit whole come in, every atom with its
// label, and the import says which limit it met, once.
TEST_F(MoleculeRefusalTest, AFileOfMoreMoleculesThanTheDrawingTakesBringsThoseThatFitWhole) {
  struct Case {
    int Points;   // "Symbole -> Punktatome: C"
    int Molecules, Length, Fit;
    const char* Said;
  } cases[] = {
      // 50 labels of two bytes each: appends stop once 60,000 bytes are in use.
      {0, 700, 50, 600, "Kein Platz im Textpuffer!"},
      // 1,997 records a chain: 32 of them below the record limit.
      {1, 40, 999, (ObjBufMaxRequest - 2) / 1997, "Nicht genügend Speicher für Grafikpuffer"},
  };
  for (int row : {RowMolfile, RowHyperChem, RowSybyl2}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(row) + " " + c.Said);
      ImportExportParameters.C_to_Point = (int16_t)c.Points;
      New();
      const char* name = row == RowHyperChem ? "ketten.hin" : row == RowSybyl2 ? "ketten.ml2" : "ketten.sdf";
      FilesDrop(Frame, {folder_.Write(name, Chains(row, c.Molecules, c.Length))}, {300, 200});
      const Drawn d = Drawing();
      EXPECT_EQ((size_t)(c.Fit * c.Length), d.Atoms.size());
      EXPECT_EQ((size_t)(c.Fit * (c.Length - 1)), d.Bonds.size());
      int labelled = 0;
      for (const DrawnAtom& a : d.Atoms) labelled += a.Label == (c.Points ? "" : "C");
      EXPECT_EQ((int)d.Atoms.size(), labelled);
      EXPECT_EQ(std::vector<std::string>{c.Said}, Said());
    }
  }
}
