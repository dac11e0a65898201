// The TEST description reader. Texts, lines and curves go through the plot readers' object adders
// and share their plotter state; atoms and bonds are created directly. The atom table maps the
// file's atom numbers of the current compound to the ordinals of the atoms made from them.
#include "files/exchange/text_graphic_reader.h"
#include "files/exchange/exchange_record.h"
#include "files/exchange/exchange_tables.h"
#include "files/exchange/hpgl_reader.h"
#include "files/exchange/import_driver.h"
#include "files/exchange/line_fields.h"
#include "files/exchange/text_start.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/string_ids.h"
#include "model/object_buffer.h"
#include "model/object_record.h"
#include "model/record_finite.h"
#include <cctype>
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <utility>
#include <vector>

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
  // whole or not at all. Its first atom row follows MoleculeAtoms; a molecule with a damaged
  // statement is left out, and so are its atoms and bonds after that statement.
  uint32_t MoleculeObjects = 0, MoleculeText = 0;
  int32_t MoleculeAtoms = 0;
  bool MoleculeDamaged = false;
  bool StatementDamaged = false;   // the statement being run
  bool Damaged = false;   // a statement or molecule was left out as damaged: told once at the end
  // The pairs of atoms bonded in this reading, and those of them the current molecule bonded.
  std::unordered_set<uint32_t> Pairs;
  std::vector<uint32_t> MoleculePairs;
  int Shape = ShapeNone;
  Point Start, StartIn;   // first point of the path and its incoming control point
  Point Last;             // end of the latest curve
  Point Out;              // outgoing control point of the latest point
  int Offset = OffsetNone;
};
TestReading R;

// What the statement reader met in the statement it gave last: characters past what the line
// keeps, left off; a double quote without its pair, the statement ended at the ";" that ends its
// line.
bool StatementCut = false;
bool StatementQuoteUnpaired = false;

Point ToFrame(float x, float y) { return {PointMm * x, -PointMm * y}; }

bool StartsWith(const char* s, const char* keyword) {
  for (; *keyword; ++s, ++keyword)
    if (!*s || toupper((unsigned char)*s) != *keyword) return false;
  return true;
}

bool Control(char c) { return (unsigned char)c < 32 || c == 127; }
bool Digit(char c) { return c >= '0' && c <= '9'; }

// The number of an escape, from p on within the text (blanks before it passed over): FieldTaken
// and p past it; FieldAbsent, p unchanged, when no number stands there or it is none a float
// holds (a size of infinity would give every later text and atom of the file an infinite
// matrix). The number ends where its characters end, and the escape takes the one character after
// it; a control character there, or among the digits, is damage. So, where strict is set, is a
// decimal comma or a second point with digits after it: the number was not read whole.
int EscapeNumber(const char*& p, const char* end, bool strict, float* value) {
  const char* q = p;
  while (q < end && *q == ' ') ++q;
  if (q < end && Control(*q)) return FieldDamaged;
  const char* start = q;
  if (q < end && (*q == '+' || *q == '-')) ++q;
  int digits = 0;
  for (; q < end && Digit(*q); ++q) ++digits;
  if (q < end && *q == '.')
    for (++q; q < end && Digit(*q); ++q) ++digits;
  if (!digits) return FieldAbsent;
  // Nor is a hexadecimal number ("0x1p200") one the fields hold.
  if (q < end && (*q == 'x' || *q == 'X') && q[-1] == '0' && q - start == 1 + (*start == '+' || *start == '-'))
    return FieldAbsent;
  if (q < end && (*q == 'e' || *q == 'E')) {
    const char* e = q + 1;
    if (e < end && (*e == '+' || *e == '-')) ++e;
    if (e < end && Digit(*e)) {
      while (e < end && Digit(*e)) ++e;
      q = e;
    }
  }
  if (q < end && (Control(*q) || (strict && (*q == ',' || *q == '.') && q + 1 < end && Digit(q[1]))))
    return FieldDamaged;
  float v = 0;
  if (!NumberWhole(start, (size_t)(q - start), &v) || !std::isfinite(v)) return FieldAbsent;
  *value = v;
  p = q;
  return FieldTaken;
}

// The fields of a statement after its keyword, up to its quoted text or its closing ";".
void FieldsOf(const char* statement, size_t keyword, char* fields) {
  const char* p = statement + keyword;
  size_t n = 0;
  for (; p[n] && p[n] != '"' && p[n] != ';' && n < ExchangeLineSize - 1; ++n) fields[n] = p[n];
  fields[n] = 0;
}

// Numbers read in turn from the fields: how many were taken before the first that is absent, or
// -1 when one is not wholly a number or lies past the float range. Absent numbers keep their value.
int NumbersRead(const char*& at, float* values, int count) {
  for (int k = 0; k < count; ++k) {
    const int r = WordNumber(at, &values[k]);
    if (r == FieldDamaged || (r == FieldTaken && !std::isfinite(values[k]))) return -1;
    if (r == FieldAbsent) return k;
  }
  return count;
}

// The quoted text of the statement, its escapes applied and its marks turned into label markup;
// false when the number of an escape is damaged, or when the text with its markup is longer than a
// label holds (it is not cut to a shorter one). Control characters are no characters of the text.
bool TextOfStatement(const char* statement, char* out) {
  out[0] = 0;
  const char* first = strchr(statement, '"');
  const char* last = strrchr(statement, '"');
  if (!first) return true;
  // A read statement holds its quotes in pairs, unless it is longer than the line keeps: its text
  // then runs to the line's end, cut there rather than lost.
  if (last == first) last = first + strlen(first);
  char chars[ExchangeLineSize];
  uint8_t marks[ExchangeLineSize];
  int n = 0;
  uint8_t state = 0;   // the marks every following character gets
  const char* p = first + 1;
  const char* end = last;
  auto drop_one = [&] {   // the single character after an escape, usually its separating blank
    if (p < end) ++p;
  };
  bool whole = true;
  while (p < end) {
    if (*p != '\\') {
      if (n < ExchangeLineSize - 1 && !Control(*p)) {
        chars[n] = *p;
        marks[n++] = state;
      }
      ++p;
      continue;
    }
    const char e = p + 1 < end ? p[1] : 0;
    float v = 0;
    if (e == 'n' || e == 'I' || e == 'U' || e == 'B') {
      p += 2;
    } else if (e == 'f' || e == 's' || e == 'o' || e == 'x' || e == 'y') {
      p += 2;
      // The size and the offset place the characters: their numbers are read whole.
      const int r = EscapeNumber(p, end, e == 's' || e == 'o', &v);
      if (r == FieldDamaged) return false;
      if (r == FieldTaken) {
        drop_one();
        if (e == 's') PlotterState.CharWidth = PlotterState.CharHeight = (float)(PointMm * (double)v);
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
      // Both numbers, or neither is taken.
      const char* q = p;
      float w = 0;
      int r = EscapeNumber(q, end, false, &v);
      if (r == FieldTaken) r = EscapeNumber(q, end, false, &w);
      if (r == FieldDamaged) return false;
      if (r == FieldTaken) {
        p = q;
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
    else whole = false;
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
  return whole;
}

// The keywords of the statements, in the order they are compared.
const char* const Keywords[] = {"FONT", "COLOR", "LINEWIDTH", "TEXT", "RECTANGLE", "BRACE",
                                "BRACKET", "PARENTHESES", "OVAL", "SHAPE", "POINT", "ARROW",
                                "COMPOUND", "ATOM", "BOND", "RING", "BEGIN", "END"};

bool Letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Whether a statement begins with one of the keywords (compared over the keyword's length), or
// holds nothing but its ";" (an empty statement, as a doubled ";" leaves).
bool StatementKnown(const char* s) {
  if (s[0] == ';' && !s[1]) return true;
  for (const char* k : Keywords)
    if (StartsWith(s, k)) return true;
  return false;
}

// Whether the quoted text of a statement holds the start of another: a ";" followed, past the
// control characters a statement's start passes over, by a keyword that ends there. Such a text
// lost a quote and took in the statements after it, up to a later one's quote.
bool TextSpansStatements(const char* statement) {
  const char* first = strchr(statement, '"');
  if (!first) return false;
  const char* last = strrchr(statement, '"');
  const char* end = last == first ? first + strlen(first) : last;
  for (const char* p = first + 1; p < end; ++p) {
    if (*p != ';') continue;
    const char* q = p + 1;
    while (q < end && Control(*q)) ++q;
    for (const char* k : Keywords) {
      const size_t n = strlen(k);
      if ((size_t)(end - q) >= n && StartsWith(q, k) && !Letter(q[n])) return true;
    }
  }
  return false;
}

// Whether a statement holds anything but blanks after the fields its keyword reads (at) and
// after the closing quote of its text: a word the statement has no place for, or a number that
// stands after the text, so that the text is not where the statement keeps it.
bool WordsBeyondTheForm(const char* statement, const char* at) {
  while (*at == ' ') ++at;
  if (*at) return true;
  const char* first = strchr(statement, '"');
  const char* last = strrchr(statement, '"');
  if (!first || last == first) return false;
  for (const char* p = last + 1; *p && *p != ';'; ++p)
    if (*p != ' ') return true;
  return false;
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

// The last atom row of the current compound numbered n; null when the compound read none.
const ImportAtom* AtomRow(int n) {
  if (n < 1 || n > 65535) return nullptr;
  for (int k = ExchangeState.AtomCount; k >= 1; --k) {
    const ImportAtom& a = ExchangeState.AtomTable[k];
    if ((int)a.Number == n) return &a;
  }
  return nullptr;
}

// The two atoms of a bond, by their ordinals, whichever way round.
uint32_t PairKey(uint16_t o1, uint16_t o2) { return o1 < o2 ? (uint32_t)o1 << 16 | o2 : (uint32_t)o2 << 16 | o1; }

// The molecule being read is left out as damaged: the objects it made so far are taken out again
// and its atoms name no object, so that no later bond of the compound finds them; its further
// atoms and bonds make nothing.
void MoleculeLeaveOut() {
  ObjectBuffer.Count = (uint16_t)R.MoleculeObjects;
  TextBuffer.Used = (uint16_t)R.MoleculeText;
  ExchangeState.ObjectCount = Created();
  for (int32_t k = R.MoleculeAtoms + 1; k <= ExchangeState.AtomCount; ++k) ExchangeState.AtomTable[k].Number2 = 0;
  for (uint32_t key : R.MoleculePairs) R.Pairs.erase(key);
  R.MoleculePairs.clear();
  R.MoleculeDamaged = true;
}

// Runs one statement: 0, 99 when a table cannot grow, ExchangeFull when the object buffer has no
// room for its object. A statement with a field that is not wholly what it holds, or whose text
// is damaged, sets StatementDamaged: a text or a point makes nothing, an atom or a bond leaves its
// molecule out. Numbers that are absent are 0, as the fields the statement leaves out.
int StatementRun(const char* s, const char* text) {
  PlotterStateRecord& ps = PlotterState;
  ObjectDescription& d = Description;
  char fields[ExchangeLineSize];
  if (StartsWith(s, "FONT") || StartsWith(s, "COLOR") || StartsWith(s, "LINEWIDTH")) return 0;
  if (StartsWith(s, "TEXT")) {
    FieldsOf(s, 4, fields);
    const char* at = fields;
    float xy[2] = {};
    if (NumbersRead(at, xy, 2) < 0 || WordsBeyondTheForm(s, at)) R.StatementDamaged = true;
    if (R.StatementDamaged) return 0;
    lstrcpynA(ps.LabelText, text, sizeof ps.LabelText);
    const Point p = ToFrame(xy[0], xy[1]);
    ImportTextAdd(ps.LabelText, p.X, p.Y);
    return 0;
  }
  for (const char* k : {"RECTANGLE", "BRACE", "BRACKET", "PARENTHESES", "OVAL"})
    if (StartsWith(s, k)) return 0;
  if (StartsWith(s, "SHAPE")) {
    // A word with a control character in it is no "CLOSED": the new path is open.
    FieldsOf(s, 5, fields);
    const char* at = fields;
    char word[16] = "";
    if (WordText(at, word, sizeof word) == FieldDamaged) R.StatementDamaged = true;
    R.Shape = !lstrcmpiA(word, "CLOSED") ? ShapeClosedEmpty : ShapeOpen;
    ps.PenDown = 0;
    return 0;
  }
  if (StartsWith(s, "POINT")) {
    FieldsOf(s, 5, fields);
    const char* at = fields;
    float v[6] = {};
    const int got = NumbersRead(at, v, 6);
    if (got < 0) R.StatementDamaged = true;
    if (R.StatementDamaged) return 0;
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
    FieldsOf(s, 4, fields);
    const char* at = fields;
    int n = 0;
    float xy[2] = {};
    const int number = WordInteger(at, &n);
    if (number == FieldDamaged || (number == FieldTaken && NumbersRead(at, xy, 2) < 0) || WordsBeyondTheForm(s, at))
      R.StatementDamaged = true;
    const int32_t row = ExchangeState.AtomCount + 1;
    if (!PImportAtomsAlloc(row)) return ExchangeNoMemory;
    ExchangeState.AtomCount = row;
    // A number outside the table's range names no atom; nor does an atom that was not created.
    ExchangeState.AtomTable[row].Number = number == FieldTaken && n >= 1 && n <= 65535 ? (uint16_t)n : 0;
    ExchangeState.AtomTable[row].Number2 = 0;
    if (R.StatementDamaged && !R.MoleculeDamaged) MoleculeLeaveOut();
    if (R.MoleculeDamaged) return 0;
    memset(&d, 0, sizeof d);
    d.Kind = ObjAtom;
    const Point p = ToFrame(xy[0], xy[1]);
    d.X1 = p.X;
    d.Y1 = p.Y;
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
    // An atom the drawing cannot hold (a place beyond its reach, or a label size that large)
    // leaves its molecule out, as the molecule formats leave out theirs.
    if (Created() > before && !RecordFinite(Rec(ObjectBuffer.Count))) {
      R.StatementDamaged = true;
      MoleculeLeaveOut();
      return 0;
    }
    ExchangeState.AtomTable[row].Number2 = Created() > before ? (uint16_t)Created() : 0;
    return 0;
  }
  if (StartsWith(s, "BOND")) {
    // The fields in turn, as far as they go: a1 a2 word, six numbers, flag.
    FieldsOf(s, 4, fields);
    const char* at = fields;
    int a1 = 0, a2 = 0, flag = 0, got = 0;
    char word[32] = "";
    float f[6];
    int r = WordInteger(at, &a1);
    if (r == FieldTaken) ++got, r = WordInteger(at, &a2);
    if (r == FieldTaken) ++got, r = WordText(at, word, sizeof word);
    if (r == FieldTaken) {
      ++got;
      const int numbers = NumbersRead(at, f, 6);
      r = numbers < 0 ? FieldDamaged : numbers < 6 ? FieldAbsent : WordInteger(at, &flag);
      if (r == FieldTaken) got = 10;
    }
    ++ExchangeState.BondCount;
    if (r == FieldDamaged) R.StatementDamaged = true;
    if (R.StatementDamaged && !R.MoleculeDamaged) MoleculeLeaveOut();
    if (R.MoleculeDamaged) return 0;
    const int values = (got >= 1) + (got >= 2) + (got >= 3) + (got >= 10);
    if (values < 4) {
      lstrcpyA(word, "normalbond");
      flag = 1;
    }
    // A bond to an atom this compound has not read, from an atom to itself or between two atoms
    // bonded already is damage, as in the molecule formats; one to an atom left out with its
    // molecule goes with it.
    const ImportAtom *row1 = AtomRow(a1), *row2 = AtomRow(a2);
    if (!row1 || !row2) {
      R.StatementDamaged = true;
      MoleculeLeaveOut();
      return 0;
    }
    uint16_t o1 = row1->Number2, o2 = row2->Number2;
    if (!o1 || !o2) return 0;
    if (o1 == o2 || !R.Pairs.insert(PairKey(o1, o2)).second) {
      R.StatementDamaged = true;
      MoleculeLeaveOut();
      return 0;
    }
    R.MoleculePairs.push_back(PairKey(o1, o2));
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
  if (StatementKnown(s)) return 0;   // RING, BEGIN, END and the empty statement
  // A statement that begins with no keyword (a misspelt one, or one led by a letter, digit or sign
  // that no keyword begins with) is damage: what it meant is not known, so the molecule it stands in, the atoms and bonds
  // right before and after it, is left out.
  R.StatementDamaged = true;
  if (!R.MoleculeDamaged) MoleculeLeaveOut();
  return 0;
}

// Whether a statement belongs to the molecule being read rather than ending it: an atom or a bond,
// an empty statement, and one that begins with no keyword (left out with the molecule around it).
bool OfMolecule(const char* s) {
  return StartsWith(s, "ATOM") || StartsWith(s, "BOND") || !strcmp(s, ";") || !StatementKnown(s);
}

// Whether a statement holds nothing but blanks and control characters.
bool StatementBlank(const char* s) {
  for (; *s; ++s)
    if (*s != ' ' && !Control(*s)) return false;
  return true;
}

// The end of a reading that left something out as damaged: the format error, said once after
// what came in; when nothing came in, the driver says it. What came in but reaches beyond the
// drawing is not taken at all: the driver says that instead.
int DamageTold() {
  if (!R.Damaged) return ExchangeOk;
  if (Created() <= 0) return ExchangeFormatError;
  if (!RecordsInReach(ImportBase + 1)) return ExchangeOk;
  MsgBoxId(GetFocus(), TitleStringId, MsgExternalFormatError);
  return ExchangeOk;
}

}  // namespace

int ImportStatementRead(char* destination) {
  int n = 0;
  bool quoted = false;
  StatementCut = StatementQuoteUnpaired = false;
  destination[0] = 0;
  // NULs and end marks read since the statement's last character: no part of it when a line end
  // or the source's end follows them, characters of it (as 0x01) when another character does.
  int held = 0;
  auto put = [&](char c) {
    if (n < ExchangeLineSize - 1) destination[n++] = c;
    else StatementCut = true;
  };
  for (;;) {
    char c;
    if (ImportCharGet(&c) != 0) {
      destination[n] = 0;
      return -1;
    }
    // Before a statement's first character every control character, blank and byte above 0x7F
    // is passed over: the line end after the last ";", the indent of a line, a no-break space,
    // and the byte-order marks and end marks where a text (or a part of files joined into one)
    // begins; no keyword begins with any of them.
    if (!n && (Control(c) || c == ' ' || (unsigned char)c > 0x7F)) continue;
    if (c == '\t') c = ' ';
    if (c == '"') quoted = !quoted;
    // After it a line end (text_start.h says which bytes end a line) separates words as a blank,
    // and within the quotes it is no character of the text; any other control character is kept,
    // so that the field it stands in is damaged rather than joined with its neighbours. A NUL or
    // end mark belongs to the line end only right before it (or the source's end).
    if (TextByteOf((unsigned char)c) == TextByteHeld) {
      ++held;
      continue;
    }
    if (c == '\r' || c == '\n') {
      held = 0;
      if (quoted) {
        // A line that ends with a ";" inside quotes ends a statement whose quote lost its pair
        // (a label's opening or closing quote): the statement ends there, so that the quote does
        // not take the statements of the later lines into its text.
        int last = n;
        while (last > 0 && destination[last - 1] == ' ') --last;
        if (last > 0 && destination[last - 1] == ';') {
          n = last;
          StatementQuoteUnpaired = true;
          break;
        }
        continue;
      }
      c = ' ';
    }
    for (; held; --held) put('\x01');
    put(c);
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
      // A statement or a quoted text that the end of the file cuts is damage: it is not run, and
      // an atom or bond takes its molecule with it. Blanks after the last statement are none.
      if (!StatementBlank(statement)) {
        R.Damaged = true;
        if (OfMolecule(statement) && !R.MoleculeDamaged) MoleculeLeaveOut();
      }
      if (R.Shape == ShapeClosed && !StartsWith(statement, "POINT")) PathClose();
      return ImportObjectsFull() ? (int)ExchangeFull : DamageTold();
    }
    if (ExchangeStepAborted()) return ExchangeAborted;
    // A damaged statement changes nothing of what later ones read: its escapes' size is taken back.
    const float width = ps.CharWidth, height = ps.CharHeight;
    R.StatementDamaged = !TextOfStatement(statement, text) || StatementCut || StatementQuoteUnpaired;
    // A text that took in later statements damages them too: the atoms and bonds after it, up
    // to the next other statement, are of a molecule it cut, and are left out with it.
    const bool spans = TextSpansStatements(statement);
    if (spans) R.StatementDamaged = true;
    if (R.Shape == ShapeClosed && !StartsWith(statement, "POINT")) {
      PathClose();
      R.MoleculeObjects = ObjectBuffer.Count, R.MoleculeText = TextBuffer.Used;
    }
    const bool molecule = OfMolecule(statement);
    int r = StatementRun(statement, text);
    if (R.StatementDamaged) {
      R.Damaged = true;
      ps.CharWidth = width, ps.CharHeight = height;
    }
    if (!molecule) {
      R.MoleculeObjects = ObjectBuffer.Count, R.MoleculeText = TextBuffer.Used;
      R.MoleculeAtoms = ExchangeState.AtomCount;
      R.MoleculeDamaged = false;
      R.MoleculePairs.clear();
    }
    if (spans) R.MoleculeDamaged = true;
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
