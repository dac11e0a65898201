// The TEST description reader. Texts, lines and curves go through the plot readers' object adders
// and share their plotter state; atoms and bonds are created directly. The atom table maps the
// file's atom numbers of the current compound to the ordinals of the atoms made from them.
#include "files/exchange/text_graphic_reader.h"
#include "files/exchange/exchange_record.h"
#include "files/exchange/exchange_tables.h"
#include "files/exchange/hpgl_reader.h"
#include "files/exchange/import_driver.h"
#include "model/object_buffer.h"
#include "model/object_record.h"
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace {

constexpr float PointMm = 0.3528f;

enum ShapeState { ShapeNone, ShapeOpen, ShapeClosedEmpty, ShapeClosed };
enum OffsetKind { OffsetNone, OffsetLowered, OffsetRaised };
enum Mark : uint8_t { MarkLowered = 1, MarkRaised = 2, MarkFormula = 4 };

struct Point {
  float X = 0, Y = 0;
};

struct TestReading {
  // Where the atoms and bonds read since the last other statement begin: a molecule comes in
  // whole or not at all.
  uint32_t MoleculeObjects = 0, MoleculeText = 0;
  int Shape = ShapeNone;
  Point Start, StartIn;   // first point of the path and its incoming control point
  Point Last;             // end of the latest curve
  Point Out;              // outgoing control point of the latest point
  int Offset = OffsetNone;
};
TestReading R;

Point ToFrame(float x, float y) { return {PointMm * x, -PointMm * y}; }

bool StartsWith(const char* s, const char* keyword) {
  for (; *keyword; ++s, ++keyword)
    if (!*s || toupper((unsigned char)*s) != *keyword) return false;
  return true;
}

// A number at p after blanks: true and p past it, or false with p unchanged. The conversion also
// takes "inf", "nan" and values past the float range; the escapes keep their numbers as floats,
// and a size of infinity would give every later text and atom of the file an infinite matrix:
// such a number counts as none.
bool NumberTake(const char*& p, double* value) {
  char* end = nullptr;
  const double v = strtod(p, &end);
  if (end == p || !std::isfinite((float)v)) return false;
  *value = v;
  p = end;
  return true;
}

// The quoted text of the statement, its escapes applied and its marks turned into label markup.
void TextOfStatement(const char* statement, char* out) {
  out[0] = 0;
  const char* first = strchr(statement, '"');
  const char* last = strrchr(statement, '"');
  if (!first || last == first) return;
  char chars[ExchangeLineSize];
  uint8_t marks[ExchangeLineSize];
  int n = 0;
  uint8_t state = 0;   // the marks every following character gets
  const char* p = first + 1;
  const char* end = last;
  auto drop_one = [&] {   // the single character after an escape, usually its separating blank
    if (p < end) ++p;
  };
  while (p < end) {
    if (*p != '\\') {
      if (n < ExchangeLineSize - 1) {
        chars[n] = *p;
        marks[n++] = state;
      }
      ++p;
      continue;
    }
    const char e = p + 1 < end ? p[1] : 0;
    double v = 0;
    if (e == 'n' || e == 'I' || e == 'U' || e == 'B') {
      p += 2;
    } else if (e == 'f' || e == 's' || e == 'o' || e == 'x' || e == 'y') {
      p += 2;
      // A number runs at most to the closing quote; an escape without one takes nothing more.
      std::string number(p, end);
      const char* q = number.c_str();
      if (NumberTake(q, &v)) {
        p += q - number.c_str();
        drop_one();
        if (e == 's') PlotterState.CharWidth = PlotterState.CharHeight = (float)(PointMm * v);
        if (e == 'o') {
          if (v == 0) {
            if (R.Offset == OffsetLowered) state &= ~MarkLowered;
            if (R.Offset == OffsetRaised) state &= ~MarkRaised;
          } else {
            R.Offset = v > 0 ? OffsetLowered : OffsetRaised;
            state ^= v > 0 ? MarkLowered : MarkRaised;
          }
        }
      }
    } else if (e == 'F' && p + 2 < end && p[2] == 'N') {
      p += 3;
      std::string numbers(p, end);
      const char* q = numbers.c_str();
      double w;
      if (NumberTake(q, &v) && NumberTake(q, &w)) {
        p += q - numbers.c_str();
        drop_one();
      }
      state |= MarkFormula;
    } else if (e == 'F' && p + 2 < end && p[2] == 'F') {
      p += 3;
      drop_one();
      state &= ~MarkFormula;
    } else if (e == 'l') {
      p += 2;
      drop_one();
    } else {
      if (n < ExchangeLineSize - 1) {
        chars[n] = '~';
        marks[n++] = state;
      }
      ++p;
    }
  }
  // Marks to markup: "_" lowers and "^" raises the next character.
  int o = 0;
  bool sign = false;
  auto put = [&](char c) {
    if (o < ExchangeLineSize - 1) out[o++] = c;
  };
  for (int i = 0; i < n; ++i) {
    const char c = chars[i];
    const bool formula = marks[i] & MarkFormula;
    const bool digit = c >= '0' && c <= '9';
    if ((marks[i] & MarkLowered) || (formula && digit)) {
      if (formula && digit && sign) {
        put('^');
        sign = false;
      } else {
        put('_');
      }
    }
    if ((marks[i] & MarkRaised) || (formula && (c == '-' || c == '+'))) {
      put('^');
      if (formula && (c == '-' || c == '+')) sign = true;
    }
    put(c);
  }
  out[o] = 0;
}

void PathClose() {
  PlotterState.PenX = R.Start.X;
  PlotterState.PenY = R.Start.Y;
  ImportBezierAdd(R.StartIn.X, R.StartIn.Y, R.Out.X, R.Out.Y, R.Last.X, R.Last.Y);
  R.Shape = ShapeNone;
}

// The objects this reading made so far, as bonds count their atoms.
int Created() { return (int)ObjectBuffer.Count - ImportBase; }

int BondTypeOf(const char* word) {
  static const struct {
    const char* Word;
    int Type;
  } words[] = {{"normalbond", BondSingle},      {"dashbond", BondBroken},   {"doublebond", BondDouble},
               {"insidebond", BondAsymDouble},  {"triplebond", BondTriple}, {"boldbond", BondThick},
               {"wedgebond", BondWedge},        {"hwedgebond", BondHashedWedge},
               {"hashbond", BondThickHashed},   {"zigzagbond", BondWavy}};
  for (const auto& w : words)
    if (!lstrcmpiA(word, w.Word)) return w.Type;
  return BondSingle;
}

// The ordinal of the last atom of the current compound numbered n; 0 when there is none.
uint16_t AtomOrdinal(int n) {
  for (int k = ExchangeState.AtomCount; k >= 1; --k) {
    const ImportAtom& a = ExchangeState.AtomTable[k];
    if ((int)a.Number == n) return a.Number2;
  }
  return 0;
}

// Runs one statement: 0, 99 when a table cannot grow, ExchangeFull when the object buffer has no
// room for its object.
int StatementRun(const char* s, const char* text) {
  PlotterStateRecord& ps = PlotterState;
  ObjectDescription& d = Description;
  if (StartsWith(s, "FONT") || StartsWith(s, "COLOR") || StartsWith(s, "LINEWIDTH")) return 0;
  if (StartsWith(s, "TEXT")) {
    float x = 0, y = 0;
    sscanf(s + 4, "%f %f", &x, &y);
    lstrcpynA(ps.LabelText, text, sizeof ps.LabelText);
    const Point at = ToFrame(x, y);
    ImportTextAdd(ps.LabelText, at.X, at.Y);
    return 0;
  }
  for (const char* k : {"RECTANGLE", "BRACE", "BRACKET", "PARENTHESES", "OVAL"})
    if (StartsWith(s, k)) return 0;
  if (StartsWith(s, "SHAPE")) {
    char word[16] = "";
    sscanf(s + 5, " %15[^ ;]", word);
    R.Shape = !lstrcmpiA(word, "CLOSED") ? ShapeClosedEmpty : ShapeOpen;
    ps.PenDown = 0;
    return 0;
  }
  if (StartsWith(s, "POINT")) {
    float v[6] = {};
    const int got = sscanf(s + 5, "%f %f %f %f %f %f", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    if (got < 3) {
      const Point p = ToFrame(v[0], v[1]);
      if (ps.PenDown) ImportLineAdd(p.X, p.Y);
      ps.PenX = p.X;
      ps.PenY = p.Y;
      ps.PenDown = 1;
      return 0;
    }
    const Point in = ToFrame(v[0], v[1]), p = ToFrame(v[2], v[3]), out = ToFrame(v[4], v[5]);
    if (!ps.PenDown) {
      R.Start = p;
      R.StartIn = in;
      ps.PenDown = 1;
    } else {
      ImportBezierAdd(R.Out.X, R.Out.Y, in.X, in.Y, p.X, p.Y);
      if (R.Shape == ShapeClosedEmpty) R.Shape = ShapeClosed;
    }
    ps.PenX = p.X;
    ps.PenY = p.Y;
    R.Last = p;
    R.Out = out;
    return 0;
  }
  if (StartsWith(s, "ARROW")) return 0;
  if (StartsWith(s, "COMPOUND")) {
    ExchangeState.AtomCount = 0;
    return 0;
  }
  if (StartsWith(s, "ATOM")) {
    int n = 0;
    float x = 0, y = 0;
    sscanf(s + 4, "%d %f %f", &n, &x, &y);
    const int32_t row = ExchangeState.AtomCount + 1;
    if (!PImportAtomsAlloc(row)) return ExchangeNoMemory;
    ExchangeState.AtomCount = row;
    memset(&d, 0, sizeof d);
    d.Kind = ObjAtom;
    const Point at = ToFrame(x, y);
    d.X1 = at.X;
    d.Y1 = at.Y;
    lstrcpynA(d.Label, text, sizeof d.Label);
    // An atom whose label the text buffer cannot take ends the reading before its molecule.
    if (d.Label[0] && !TextBufFits(TextBuffer.Used, (uint32_t)strlen(d.Label) + 1)) {
      if (!TextBuffer.FullMessageShown) TextBufFullSay();
      return ExchangeFull;
    }
    if (FontParameterSet* f = ExchangeRefs.FontSet) {
      f->Width[0] = f->Width[1] = ps.CharWidth;
      f->Height[0] = f->Height[1] = ps.CharHeight;
    }
    const int before = Created();
    if (ObjectFromRecord(&d, &ExchangeRefs)) return ExchangeFull;
    ExchangeState.ObjectCount = Created();
    ImportAtom& a = ExchangeState.AtomTable[row];
    // A number outside the table's range names no atom; nor does an atom that was not created.
    a.Number = n >= 1 && n <= 65535 ? (uint16_t)n : 0;
    a.Number2 = Created() > before ? (uint16_t)Created() : 0;
    return 0;
  }
  if (StartsWith(s, "BOND")) {
    int a1 = 0, a2 = 0, flag = 0;
    char word[32] = "";
    float f[6];
    const int got = sscanf(s + 4, "%d %d %31[^ ;] %f %f %f %f %f %f %d", &a1, &a2, word, &f[0], &f[1], &f[2], &f[3],
                           &f[4], &f[5], &flag);
    const int values = (got >= 1) + (got >= 2) + (got >= 3) + (got >= 10);
    if (values < 4) {
      lstrcpyA(word, "normalbond");
      flag = 1;
    }
    ++ExchangeState.BondCount;
    uint16_t o1 = a1 >= 1 ? AtomOrdinal(a1) : 0, o2 = a2 >= 1 ? AtomOrdinal(a2) : 0;
    // A bond to an atom this compound has not read is dropped.
    if (!o1 || !o2) return 0;
    const int type = BondTypeOf(word);
    if (flag == 1 && type == BondAsymDouble) std::swap(o1, o2);
    memset(&d, 0, sizeof d);
    d.Kind = ObjBond;
    d.Atom1 = o1;
    d.Atom2 = o2;
    d.BondType = (uint16_t)type;
    if (ObjectFromRecord(&d, &ExchangeRefs)) return ExchangeFull;
    ExchangeState.ObjectCount = Created();
    return 0;
  }
  return 0;   // RING, BEGIN, END and anything else
}

}  // namespace

int ImportStatementRead(char* destination) {
  int n = 0;
  bool quoted = false;
  destination[0] = 0;
  for (;;) {
    char c;
    if (ImportCharGet(&c) != 0) {
      destination[n] = 0;
      return -1;
    }
    if (c == '\t') c = ' ';
    if (c == '"') quoted = !quoted;
    if ((unsigned char)c < 32 || c == 127) continue;
    if (n < ExchangeLineSize - 1) destination[n++] = c;
    if (c == ';' && !quoted) break;
  }
  destination[n] = 0;
  return 0;
}

int ImportTest() {
  PlotterStateRecord& ps = PlotterState;
  ps.PenNumber = 1;
  ps.PenDown = 0;
  if (const FontParameterSet* f = ExchangeRefs.FontSet) {
    ps.CharWidth = f->Width[0];
    ps.CharHeight = f->Height[0];
  }
  ExchangeState.AtomCount = ExchangeState.BondCount = ExchangeState.ObjectCount = 0;
  R = TestReading{};
  R.MoleculeObjects = ObjectBuffer.Count;
  R.MoleculeText = TextBuffer.Used;
  PlotObjectsReset();
  char* statement = ExchangeState.ExchangeLine;
  char text[ExchangeLineSize];
  for (;;) {
    if (ImportStatementRead(statement) != 0) {
      if (R.Shape == ShapeClosed && !StartsWith(statement, "POINT")) PathClose();
      return ImportObjectsFull() ? ExchangeFull : ExchangeOk;
    }
    if (ExchangeStepAborted()) return ExchangeAborted;
    TextOfStatement(statement, text);
    if (R.Shape == ShapeClosed && !StartsWith(statement, "POINT")) {
      PathClose();
      R.MoleculeObjects = ObjectBuffer.Count, R.MoleculeText = TextBuffer.Used;
    }
    const bool molecule = StartsWith(statement, "ATOM") || StartsWith(statement, "BOND");
    int r = StatementRun(statement, text);
    if (!molecule) R.MoleculeObjects = ObjectBuffer.Count, R.MoleculeText = TextBuffer.Used;
    if (!r && ImportObjectsFull()) r = ExchangeFull;
    // A molecule the buffers cannot take whole is taken out again: its atoms and bonds so far.
    if (r == ExchangeFull && molecule) {
      ObjectBuffer.Count = (uint16_t)R.MoleculeObjects;
      TextBuffer.Used = (uint16_t)R.MoleculeText;
      ExchangeState.ObjectCount = Created();
    }
    if (r) return r;
  }
}
