// The SYBYL MOL, MOL2, Alchemy and HyperChem readers and writers: golden exports of one drawing,
// what each reads back, and tables of the readers' edge cases.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "files/document_state.h"
#include "files/exchange/exchange_tables.h"
#include "files/exchange/export_driver.h"
#include "files/exchange/import_driver.h"
#include "model/parameter_sets.h"
#include "tests/files/exchange/exchange_fixture.h"
#include "tests/files/temp_folder.h"

namespace {

void FileWrite(const std::string& path, const std::string& text) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD done = 0;
  WriteFile(h, text.data(), (DWORD)text.size(), &done, nullptr);
  CloseHandle(h);
}

struct Format {
  const char* Name;
  const char* Golden;
};
const Format Formats[] = {
    {"SYBYL", "golden_export.sybyl.mol"},
    {"SYBYL2", "golden_export.ml2"},
    {"ALCHEMY", "golden_export.alc"},
    {"HyperChem", "golden_export.hin"},
};

class MoleculeFormatsTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    ImportExportParameters.Charge = 1;
    ImportExportParameters.Unknown_to_C = 0;
  }
  // Two molecules whose atoms alternate in the drawing, an isolated carbon and a sodium ion;
  // charges and every bond class.
  static void DrawingBuild() {
    const int c1 = AtomAt(0, 0, ""), n1 = AtomAt(0, 40, "N");
    const int c2 = AtomAt(12, 0, ""), c5 = AtomAt(12, 40, "");
    const int o = AtomAt(24, 0, "O"), xx = AtomAt(24, 40, "Xx", 2.5f);
    const int c3 = AtomAt(0, 12, ""), n3 = AtomAt(0, 24, "N");
    const int np = AtomAt(24, 12, "N^+"), om = AtomAt(36, 40, "O^-");
    AtomAt(48, 0, "");
    AtomAt(48, 24, "Na^+");
    BondOf(c1, c2, BondAromatic);
    BondOf(c2, o, BondDouble);
    BondOf(c1, c3, BondSingle);
    BondOf(c3, n3, BondTriple);
    BondOf(c2, np, BondWedge);
    BondOf(n1, c5, BondAromatic);
    BondOf(c5, xx, BondHashedWedge);
    BondOf(xx, om, BondAsymDouble);
    BondOf(n1, om, BondWavy);
  }
  static std::vector<std::string> Labels() {
    std::vector<std::string> labels;
    for (int i = 1; i <= ObjectBuffer.Count; ++i)
      if (Rec(i).Type == ObjAtom) labels.push_back(Label(i));
    return labels;
  }
  // Bonds as "atom1 atom2 type" by the ordinals of their atoms among the atoms.
  static std::vector<std::string> Bonds() {
    std::vector<int> ordinal(ObjectBuffer.Count + 1, 0);
    int n = 0;
    for (int i = 1; i <= ObjectBuffer.Count; ++i)
      if (Rec(i).Type == ObjAtom) ordinal[i] = ++n;
    std::vector<std::string> bonds;
    for (int i = 1; i <= ObjectBuffer.Count; ++i)
      if (Rec(i).Type == ObjBond)
        bonds.push_back(std::to_string(ordinal[Rec(i).Bond.Atom1]) + " " + std::to_string(ordinal[Rec(i).Bond.Atom2]) +
                        " " + std::to_string(Rec(i).Bond.BondType));
    return bonds;
  }
  // Each atom as "label x y", x and y from the corner of the atoms' box in tenths of a mm;
  // charges taken off the labels unless kept.
  static std::vector<std::string> Points(bool charges) {
    float x0 = 1e30f, y0 = 1e30f;
    for (int i = 1; i <= ObjectBuffer.Count; ++i)
      if (Rec(i).Type == ObjAtom) {
        x0 = std::min(x0, Rec(i).Atom.OriginX);
        y0 = std::min(y0, Rec(i).Atom.OriginY);
      }
    std::vector<std::string> points;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) {
      if (Rec(i).Type != ObjAtom) continue;
      std::string label = Label(i).empty() ? "C" : Label(i);
      for (const char* charge : {"^+", "^-"})
        for (size_t at; !charges && (at = label.find(charge)) != std::string::npos;) label.erase(at, 2);
      char text[64];
      snprintf(text, sizeof text, " %.0f %.0f", (Rec(i).Atom.OriginX - x0) * 10, (Rec(i).Atom.OriginY - y0) * 10);
      points.push_back(label + text);
    }
    std::sort(points.begin(), points.end());
    return points;
  }
  // Bonds as "symbol symbol type", sorted.
  static std::vector<std::string> SortedBonds() {
    std::vector<std::string> bonds;
    for (int i = 1; i <= ObjectBuffer.Count; ++i) {
      if (Rec(i).Type != ObjBond) continue;
      std::string a = (Label(Rec(i).Bond.Atom1) + "C").substr(0, 1), b = (Label(Rec(i).Bond.Atom2) + "C").substr(0, 1);
      if (b < a) std::swap(a, b);
      int type = Rec(i).Bond.BondType;
      if (type == BondWedge || type == BondHashedWedge || type == BondWavy) type = BondSingle;
      if (type == BondAsymDouble) type = BondDouble;
      bonds.push_back(a + " " + b + " " + std::to_string(type));
    }
    std::sort(bonds.begin(), bonds.end());
    return bonds;
  }
  static void Clear() {
    ObjectBuffer.Count = 0;
    TextBuffer.Used = 0;
  }
};

}  // namespace

TEST_F(MoleculeFormatsTest, GoldenExports) {
  for (const Format& f : Formats) {
    SCOPED_TRACE(f.Name);
    Clear();
    CommentBufferSet("Testmolekül mit einem langen Kommentar über 34 Zeichen\r\nzweite Zeile");
    DrawingBuild();
    std::string text;
    ASSERT_EQ(0, ExportText(f.Name, &text));
    FileWrite(std::string(QV_ARTEFACTS) + "\\" + f.Golden, text);   // for a person to compare
    EXPECT_EQ(DataRead(f.Golden), text);
  }
}

TEST_F(MoleculeFormatsTest, ExportsReadBackWithTheirAtomsAndBonds) {
  // What each format carries: SYBYL MOL and MOL2 read no charges.
  struct Case {
    const char* format;
    bool charges;
  } cases[] = {{"SYBYL", false}, {"SYBYL2", false}, {"ALCHEMY", true}, {"HyperChem", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    Clear();
    DrawingBuild();
    const std::vector<std::string> want = Points(c.charges), want_bonds = SortedBonds();
    std::string text;
    ASSERT_EQ(0, ExportText(c.format, &text));
    Clear();
    ASSERT_EQ(0, ImportText(c.format, text));
    EXPECT_EQ(want, Points(true));
    // Wedges, hashes and wavy bonds become single, the asymmetric double double.
    EXPECT_EQ(want_bonds, SortedBonds());
  }
}
