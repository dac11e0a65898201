// The MDL MOLfile reader and writer.
#include "files/exchange/mdl_molfile.h"
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "files/exchange/element_table.h"
#include "files/exchange/exchange_tables.h"
#include "files/exchange/export_driver.h"
#include "files/exchange/import_driver.h"
#include "files/exchange/line_fields.h"
#include "files/exchange/molecule_exchange.h"
#include "model/object_buffer.h"
#include "model/object_record.h"
#include "core/message_ids.h"
#include "core/messages.h"
#include "core/string_ids.h"

void(WINAPI* MolfileClock)(SYSTEMTIME* local) = GetLocalTime;

namespace {

enum { FieldLimit = 999, IsotopeLimit = 32767, ChargeCodeLast = 7 };
const float FloatMax = 3.4028235e38f;

// The integer fields of a line in their three-character columns, when each column holds one
// (blanks, then an optionally signed run of digits, or only blanks for 0): numbers of 100 and
// more that follow a short one ("  1100") are only found so. count fields; true when they all
// stand in their columns. The line is its first n characters (or up to its zero byte).
// The columns are copied once, blanks after the line's end (the loops are not to become calls of
// the runtime).
enum { ColumnFieldsMost = 4 };
__attribute__((optimize("no-tree-loop-distribute-patterns")))
bool ColumnFields(const char* line, size_t n, int count, int* values) {
  if (count > ColumnFieldsMost) count = ColumnFieldsMost;
  const size_t want = (size_t)(3 * count);
  char columns[3 * ColumnFieldsMost];
  size_t length = 0;
  for (; length < want && length < n && line[length]; ++length) columns[length] = line[length];
  if (length + 2 < want) return false;
  for (size_t k = length; k < want; ++k) columns[k] = ' ';
  for (int f = 0; f < count; ++f) {
    const char* field = columns + 3 * f;
    int k = 0;
    while (k < 3 && field[k] == ' ') ++k;
    const bool negative = k < 3 && field[k] == '-';
    const bool sign = k < 3 && (field[k] == '-' || field[k] == '+');
    if (sign) ++k;
    // A sign without digits is no number.
    if (k < 3 ? !(field[k] >= '0' && field[k] <= '9') : sign) return false;
    int value = 0;
    for (; k < 3 && field[k] >= '0' && field[k] <= '9'; ++k) value = value * 10 + (field[k] - '0');
    if (k < 3) return false;
    values[f] = negative ? -value : value;
  }
  return true;
}

// The first count integers of a line: by their columns, else as words (fields that are not in
// their columns but separated by blanks). The number of fields found before the line ends, or -1
// when a word where one stands is no integer.
int IntegerFields(const char* line, int count, int* values) {
  if (ColumnFields(line, LineLength(line, 3 * ColumnFieldsMost), count, values)) return count;
  const char* at = line;
  for (int f = 0; f < count; ++f) {
    const int r = WordInteger(at, &values[f]);
    if (r != FieldTaken) return r == FieldAbsent ? f : -1;
  }
  return count;
}

// The atom line's fields in their columns: x, y and z in ten each (1-30), a blank (31), the symbol
// (32-34), the mass difference (35-36) and the charge code (37-39). Each coordinate must be a
// number and the symbol given; the mass difference and charge code may be blank or missing at the
// line's end. A coordinate that a writer's "%10.4f" gave eleven characters (-10,000 or less) takes
// the column after its ten, and the fields after it stand one column further on. false for a line
// (of length characters) whose fields are not what they hold.
enum { PlaceDecimals = 4, AtomColumns = 42 };
bool AtomFields(const char* line, size_t length, float* x, float* y, float* z, char symbol[4], int* mass,
                int* charge) {
  const size_t n = std::min(length, (size_t)AtomColumns);
  float* const place[3] = {x, y, z};
  size_t at = 0;
  if (!ColumnPlace(line, n, 0, 10, PlaceDecimals, place, &at)) return false;
  return n > at && line[at] == ' ' && ColumnText(line, n, at + 1, 3, symbol, 4) == FieldTaken &&
         ColumnInteger(line, n, at + 4, 2, mass) >= 0 && ColumnInteger(line, n, at + 6, 3, charge) >= 0;
}

// A bond line's (of length characters) first atom, second atom, type and stereo in their three
// columns each; the stereo may be missing at the line's end. A line whose fields an inserted or
// lost character moved out of their columns is none.
bool BondFields(const char* line, size_t length, int values[4]) {
  values[3] = 0;
  const size_t n = std::min(length, (size_t)12);
  return ColumnFields(line, n, n > 9 ? 4 : 3, values);
}

// Whether a line has a bond line's shape (two atoms and a type in their columns): after the bonds'
// count such a line is a bond the count left out.
bool BondShaped(const char* line) {
  int values[3] = {0, 0, 0};
  return ColumnFields(line, LineLength(line, 9), 3, values) && values[0] > 0 && values[1] > 0;
}

// (The first character, as the runtime's comparison folds its case, turns most lines away
// without a call of it.)
bool Prefix(const char* line, const char* prefix) {
  return (line[0] | 0x20) == (prefix[0] | 0x20) && _strnicmp(line, prefix, 6) == 0;
}

// The exchange bond code of a bond line's type and stereo fields. The wedge, hash and wavy marks
// (stereo 1, 6 and 4) belong to single bonds: on a double, triple or aromatic bond, as programs
// write the hash of a sulfoxide's sulphur on its S=O bond, the order stays and the mark goes. A
// stereo value that is no such mark (3, a double bond either cis or trans, among them) keeps the
// type too.
int BondCode(int type, int stereo) {
  if (type >= 2 && type <= 4) return type;
  switch (stereo) {
    case 1: return ExchangeWedge;
    case 4: return ExchangeWavy;
    case 6: return ExchangeHashedWedge;
    default: return type >= 1 && type <= 4 ? type : ExchangeSingle;
  }
}

// A property line of the molecule whose atoms follow row base: "M  CHG", "M  RAD" or "M  ISO"
// entries set charges, radicals or isotopes; the first line of each kind clears that field of
// every atom of the molecule. 0, or 2 for an atom number outside the atom block, an entry that is
// no number, or a radical or mass number that is none.
int PropertyLine(const char* line, int base, bool cleared[3]) {
  static const char* const kinds[3] = {"M  CHG", "M  RAD", "M  ISO"};
  int kind = -1;
  for (int k = 0; k < 3; ++k)
    if (Prefix(line, kinds[k])) kind = k;
  if (kind < 0) return 0;
  ExchangeStateRecord& s = ExchangeState;
  if (!cleared[kind]) {
    cleared[kind] = true;
    for (int i = base + 1; i <= s.AtomCount; ++i) {
      ImportAtom& a = s.AtomTable[i];
      if (kind == 0) a.ChargeValue = 0;
      else if (kind == 1) a.Radical = 0;
      else a.Isotope = 0;
    }
  }
  // The entry count and the entries after the line's six characters, each a number; the line may
  // end before its count of entries, but not within an entry.
  const char* at = line + 6;
  int entries = 0;
  const int counted = WordInteger(at, &entries);
  if (counted == FieldDamaged) return ExchangeFormatError;
  if (counted == FieldAbsent) return 0;
  for (int e = 0; e < entries; ++e) {
    int atom = 0, value = 0;
    const int first = WordInteger(at, &atom);
    const int second = first == FieldTaken ? WordInteger(at, &value) : first;
    if (first == FieldDamaged || second == FieldDamaged) return ExchangeFormatError;
    if (first == FieldAbsent) break;
    // An atom without its value is no entry.
    if (second == FieldAbsent) return ExchangeFormatError;
    if (atom < 1 || atom > s.AtomCount - base) return ExchangeFormatError;
    // A radical is none, a singlet, a doublet or a triplet; a mass number is one the atom can hold.
    ImportAtom& a = s.AtomTable[base + atom];
    if (kind == 1 && (value < 0 || value > 3)) return ExchangeFormatError;
    if (kind == 2 && (value < 0 || value > IsotopeLimit)) return ExchangeFormatError;
    if (kind == 0) a.ChargeValue = (float)value;
    else if (kind == 1) a.Radical = (int8_t)value;
    else a.Isotope = (int16_t)value;
  }
  return 0;
}

// What the file can hold: charges of -15 to 15, mass numbers that fit a property entry's three
// columns, mass differences that fit the atom line's two.
enum { ChargeLimit = 15, MassNumberLimit = 999, MassDifferenceLow = -9, MassDifferenceHigh = 99 };

bool ChargeFits(float v) { return std::fabs(v) < ChargeLimit + 1; }   // not a number fails too
bool IsotopeFits(int v) { return v <= MassNumberLimit; }

// An atom's charge truncated toward zero, its radical or its isotope mass number; 0 for a charge
// or isotope the file cannot hold, which is left out.
int PropertyValue(const ImportAtom& a, int kind) {
  if (kind == 0) return ChargeFits(a.ChargeValue) ? (int)a.ChargeValue : 0;
  return kind == 1 ? a.Radical : IsotopeFits(a.Isotope) ? a.Isotope : 0;
}

// The atom line's mass difference; 0 when it does not fit its columns, where the "M  ISO" entry
// still carries the isotope.
int MassDifference(const ImportAtom& a) {
  const int isotope = PropertyValue(a, 2);
  if (!isotope) return 0;
  char symbol[8];
  StrCopy(symbol, sizeof symbol, a.Symbol);
  const int mass = ElementTypeLookup(4, symbol, 0);
  const int difference = mass < 0 ? 0 : isotope - mass;
  return difference >= MassDifferenceLow && difference <= MassDifferenceHigh ? difference : 0;
}

// Says once that charges or isotopes beyond what the file holds are left out: with the charges'
// bounds when a charge is, else with the mass numbers'.
void LeftOutSay() {
  if (ExportBondsLeftOut()) return;   // said already: one message an export
  const ExchangeStateRecord& s = ExchangeState;
  bool isotope = false;
  for (int i = 1; i <= s.AtomCount; ++i) {
    if (!ChargeFits(s.AtomTable[i].ChargeValue)) {
      MsgBoxRangeInt(GetFocus(), TitleStringId, MsgValueOutOfRange, -ChargeLimit, ChargeLimit);
      return;
    }
    isotope = isotope || !IsotopeFits(s.AtomTable[i].Isotope);
  }
  if (isotope) MsgBoxRangeInt(GetFocus(), TitleStringId, MsgValueOutOfRange, 1, MassNumberLimit);
}

// The entries of one property kind, eight to a line.
int PropertiesWrite(const char* prefix, int kind) {
  const ExchangeStateRecord& s = ExchangeState;
  int entries[8][2];
  int count = 0;
  auto flush = [&]() {
    if (!count) return 0;
    LineBuild line;
    LineStart(line);
    LineText(line, prefix);
    LineInt(line, count, 3);
    for (int e = 0; e < count; ++e) {
      LineChar(line, ' ');
      LineInt(line, entries[e][0], 3);
      LineChar(line, ' ');
      LineInt(line, entries[e][1], 3);
    }
    count = 0;
    return ExportLineWrite(line.Text, line.Length);
  };
  for (int i = 1; i <= s.AtomCount; ++i) {
    const int value = PropertyValue(s.AtomTable[i], kind);
    if (!value) continue;
    entries[count][0] = i;
    entries[count][1] = value;
    if (++count == 8 && flush()) return ExportWriteFailed;
  }
  return flush() ? ExportWriteFailed : 0;
}

int EntryCount(int kind) {
  int n = 0;
  for (int i = 1; i <= ExchangeState.AtomCount; ++i) n += PropertyValue(ExchangeState.AtomTable[i], kind) != 0;
  return n;
}

// The atom line's x, y and z: the upper left corner of the atoms' box at (-5, 3).
void MolfilePlace(const ImportAtom& a, float* v) {
  v[0] = a.X - ExchangeState.XMin - 5.0f;
  v[1] = a.Y - ExchangeState.YMax + 3.0f;
  v[2] = a.Z;
}

// The atom line's ten columns for each coordinate: wider numbers would run into the next field.
const int PlaceWidths[3] = {10, 10, 10};
enum { SymbolWidth = 3 };

// "%02d".
void TwoDigits(LineBuild& line, int value) {
  if (value >= 0 && value < 10) LineChar(line, '0');
  LineInt(line, value, 0);
}

}  // namespace

namespace {

// The line that ends each record of an SD file.
bool RecordEnd(const char* line) { return line[0] == '$' && strncmp(line, "$$$$", 4) == 0; }

// The lines of one record of an SD file, found up to its "$$$$" line (or the source's end) before
// any of them is parsed: the record's end is found in this one place, wherever it stands. Of each
// line only its place in the source is kept: the record is parsed from the source where its lines
// stand in memory as the line reader gave them (a text in memory, the part of a file read last),
// else each is read again. The lines after the counts line's "M  END", or from the first data item
// (a ">" line) of a record without one, are read to find the end but not kept; nor are lines past
// LineLimit, more than a record the drawing can take has (4 lines of header and counts, as many
// atoms and bonds as a drawing takes, and PropertyLinesLimit lines of the blocks and properties
// after them). What a large record took is given back when the import ends.
enum { PropertyLinesLimit = 4096, LineLimit = 4 + ObjBufMaxRequest + PropertyLinesLimit, LinesKept = 1024 };
struct LinePlace {
  size_t Start, End;   // the line's characters in the source, its line end included
  uint16_t Length;     // the line reader's line
  bool Plain;          // the source holds the line as the line reader gave it
  bool Tab;            // a character of the line was a tab
};
struct RecordLines {
  std::vector<LinePlace> Places;
  int Count = 0;                  // lines kept
  int Head = 0;                   // the record's first line: lines before it stood between records
  bool Closed = false;            // its "$$$$" line was read; else the source ended the record
  bool Long = false;              // lines were left past LineLimit
  bool Split = false;             // a record was split from this source before
  size_t After = 0;               // where the source stands after the record
  int Next = -1;                  // the line the source stands before, -1 for none
  char Line[ExchangeLineSize];    // the line given last
  // Line k.
  const char* At(int k) {
    const LinePlace& p = Places[(size_t)k];
    if (const char* in_place = p.Plain ? ImportSourceSpan(p.Start, p.Start + p.Length) : nullptr) {
      TextCopy(Line, in_place, p.Length);
      Line[p.Length] = 0;
      return Line;
    }
    if (Next != k) ImportSourcePositionSet(p.Start);
    if (ImportTokenRead(Line) != 0) Line[0] = 0;
    Next = k + 1;
    return Line;
  }
  // Line k where it stands in the source when it is there as the line reader gave it (its end
  // not included: its characters are the first length), else as At gives it.
  const char* Span(int k, size_t* length) {
    const LinePlace& p = Places[(size_t)k];
    *length = p.Length;
    if (const char* in_place = p.Plain ? ImportSourceSpan(p.Start, p.Start + p.Length) : nullptr) return in_place;
    const char* line = At(k);
    *length = LineLength(line, p.Length);   // (a line read again that the source no longer gives is empty)
    return line;
  }
  // Whether line k holds a tab: in a line of columns, no blank.
  bool Tabbed(int k) const {
    return Places[(size_t)k].Tab;
  }
};
RecordLines Lines;

// Whether the source holds the line [from, to) that the line reader gave last just as it gave it
// (length characters, then its line end): none of its characters was turned into another, and
// its end is a line feed, a carriage return and line feed or the source's end.
bool LinePlain(size_t length, size_t from, size_t to) {
  const size_t raw = to - from;
  if (!ImportTokenAsRead() || raw < length || raw > length + 2) return false;
  if (raw == length) return true;
  const char* end = ImportSourceSpan(from + length, to);
  return end && (raw == length + 2 ? end[0] == '\r' && end[1] == '\n' : end[0] == '\n');
}

// Reads the next record's lines: false when the source held no line more.
bool RecordSplit(RecordLines& r) {
  if (r.Split) ImportSourcePositionSet(r.After);
  r.Split = true;
  r.Count = r.Head = 0;
  r.Next = -1;
  r.Closed = r.Long = false;
  r.Places.clear();
  bool any = false, data = false;
  char* line = r.Line;
  for (;;) {
    const size_t from = ImportSourcePosition();
    if (ImportTokenRead(line) != 0) break;
    any = true;
    if (RecordEnd(line)) {
      r.Closed = true;
      break;
    }
    if (data) continue;
    if ((r.Count >= 4 && line[0] == '>') || r.Count == LineLimit) {
      r.Long = line[0] != '>';
      data = true;
      continue;
    }
    const size_t to = ImportSourcePosition(), length = ImportTokenLength();
    r.Places.push_back({from, to, (uint16_t)length, LinePlain(length, from, to), ImportTokenTabbed()});
    ++r.Count;
    data = r.Count > 4 && Prefix(line, "M  END");
  }
  r.After = ImportSourcePosition();
  return any;
}

// What the import kept of a large record is given back.
void RecordLinesGiveBack(RecordLines& r) {
  if (r.Places.capacity() > LinesKept) std::vector<LinePlace>().swap(r.Places);
}

// What a record lacks lines for: the format error for a record that has its "$$$$" line, else the
// source ended before it.
int RecordShort(const RecordLines& r) { return r.Closed ? ExchangeFormatError : ExchangeEnded; }

// The blocks of the counts line after the bonds: the atom lists' lines (its third field) and the
// stext entries' two lines each (its sixth); a field that holds no count announces none.
int AnnouncedLines(const char* counts_line) {
  const size_t n = LineLength(counts_line, 18);
  int lists = 0, texts = 0;
  if (ColumnInteger(counts_line, n, 6, 3, &lists) != FieldTaken || lists < 0) lists = 0;
  if (ColumnInteger(counts_line, n, 15, 3, &texts) != FieldTaken || texts < 0) texts = 0;
  return lists + 2 * texts;
}

// One record's atoms after the rows read so far, its bonds and its property lines, from the line
// after its counts line on.
int RecordRead(RecordLines& r, int atoms, int bonds, int announced, int properties) {
  ExchangeStateRecord& s = ExchangeState;
  const int base = s.AtomCount;
  int k = r.Head + 4;
  if (k + atoms + bonds > r.Count) return RecordShort(r);
  for (int i = 1; i <= atoms; ++i, ++k) {
    if (ExchangeStepAborted()) return ExchangeAborted;
    float x = 0, y = 0, z = 0;
    char symbol[4] = "";
    int mass = 0, charge = 0;
    size_t length = 0;
    const char* line = r.Span(k, &length);
    if (!AtomFields(line, length, &x, &y, &z, symbol, &mass, &charge) || r.Tabbed(k)) return ExchangeFormatError;
    // The charge code is one of 0 (none, or a charge the "M  CHG" lines carry), 1 to 3 for +3 to
    // +1, 4 for a doublet radical and 5 to 7 for -1 to -3; any other is no charge.
    if (charge < 0 || charge > ChargeCodeLast) return ExchangeFormatError;
    if (!PImportAtomsAlloc(base + i)) return ExchangeNoMemory;
    ImportAtom& a = s.AtomTable[base + i];
    a = ImportAtom{};
    StrCopy(a.Symbol, sizeof a.Symbol, symbol);
    a.X = x;
    a.Y = y;
    a.Z = z;
    a.ChargeValue = charge == 0 ? 0.0f : (float)(4 - charge);
    a.Radical = charge == 4 ? 1 : 0;
    if (charge == 4) a.ChargeValue = 0;
    if (mass) {
      char name[8];
      StrCopy(name, sizeof name, symbol);
      const int element_mass = ElementTypeLookup(4, name, 0);
      // A mass difference names a mass number from 1 on: one of 0 or less is no atom.
      if (element_mass > 0 && element_mass + mass < 1) return ExchangeFormatError;
      if (element_mass > 0) a.Isotope = (int16_t)(element_mass + mass);
    }
    s.AtomCount = base + i;
  }
  for (int j = 1; j <= bonds; ++j, ++k) {
    if (ExchangeStepAborted()) return ExchangeAborted;
    int fields[4] = {0, 0, 0, 0};
    size_t length = 0;
    const char* line = r.Span(k, &length);
    if (!BondFields(line, length, fields) || r.Tabbed(k)) return ExchangeFormatError;
    const int a1 = fields[0], a2 = fields[1], type = fields[2], stereo = fields[3];
    if (a1 < 1 || a2 < 1) return ExchangeFormatError;
    if (const int e = ImportBondStore(s.BondCount + 1, base + a1, base + a2, base + atoms, BondCode(type, stereo)))
      return e;
  }
  // The blocks the counts line announces are passed over.
  k += announced;
  if (k > r.Count) return RecordShort(r);
  // The properties end with "M  END" (or where the data items begin) or, in files that count them,
  // after their count. "M  CHG", "M  RAD" and "M  ISO" are read; "S  SKP n" passes over the n
  // lines after it, "A  " and "G  " the line of text after them, and every other line of the block
  // is passed over, but for one of a bond line's shape: a bond past the bonds' count is damage.
  bool cleared[3] = {};
  int skip = 0;
  for (int p = 0; properties < 0 || p < properties; ++p, ++k) {
    if (ExchangeStepAborted()) return ExchangeAborted;
    if (k >= r.Count) return properties < 0 ? (int)ExchangeOk : r.Closed ? (int)ExchangeOk : (int)ExchangeEnded;
    const char* line = r.At(k);
    if (skip) {
      --skip;
      continue;
    }
    if (Prefix(line, "M  END")) break;
    if (BondShaped(line)) return ExchangeFormatError;
    if (Prefix(line, "S  SKP")) {
      const char* at = line + 6;
      if (WordInteger(at, &skip) != FieldTaken || skip < 0) return ExchangeFormatError;
      continue;
    }
    if ((line[0] == 'A' || line[0] == 'G') && line[1] == ' ' && line[2] == ' ') skip = 1;
    if (PropertyLine(line, base, cleared) != 0) return ExchangeFormatError;
  }
  return ExchangeOk;
}

// Whether the lines of a record without atoms after its counts line are property lines only.
bool OnlyProperties(RecordLines& r) {
  for (int k = r.Head + 4; k < r.Count; ++k)
    if (strncmp(r.At(k), "M  ", 3) != 0) return false;
  return true;
}

// A line that may stand between records: blank or a comment ("#"). (A DOS end mark there is no
// character of the line: the line reader passes it over at a line's start and before its end.)
bool Between(const char* line) {
  while (*line == ' ') ++line;
  return *line == '#' || !*line;
}

// The counts line's atom and bond counts; false for a line that is none.
bool CountsRead(const char* line, int counts[2]) {
  return !strstr(line, "V3000") && IntegerFields(line, 2, counts) == 2 && counts[0] >= 0 && counts[1] >= 0;
}

// Where the record's header begins: its first line, or, where its counts line is none, after the
// blank lines, comments and end marks before it that make a counts line of the line three after
// them. -1 when every line of the record is such a line.
int RecordHead(RecordLines& r) {
  int lead = 0;
  while (lead < r.Count && Between(r.At(lead))) ++lead;
  if (lead == r.Count) return -1;
  for (int head = 0; head <= lead && head + 3 < r.Count; ++head) {
    int counts[2];
    if (CountsRead(r.At(head + 3), counts)) return head;
  }
  return 0;
}

// A record of an SD file in the tables.
using Record = ImportMolecule;

// The records read and left out; what a large import took of them is given back when it ends.
std::vector<Record> Records;
std::vector<int> RecordsLeft;

// The box of the rows [from, to) in x and y.
struct Box {
  double XMin = FloatMax, XMax = -FloatMax, YMin = FloatMax, YMax = -FloatMax;
  bool Within(float reach) const { return XMin >= -reach && XMax <= reach && YMin >= -reach && YMax <= reach; }
  Box Moved(double dx, double dy) const { return {XMin + dx, XMax + dx, YMin + dy, YMax + dy}; }
};

Box RowsBox(int from, int to) {
  Box b;
  for (int i = from; i < to; ++i) {
    const ImportAtom& a = ExchangeState.AtomTable[i];
    b.XMin = std::min(b.XMin, (double)a.X), b.XMax = std::max(b.XMax, (double)a.X);
    b.YMin = std::min(b.YMin, (double)a.Y), b.YMax = std::max(b.YMax, (double)a.Y);
  }
  return b;
}

int AtomEnd(const std::vector<Record>& records, size_t r) {
  return r + 1 < records.size() ? records[r + 1].Atom : ExchangeState.AtomCount + 1;
}

// How far the whole layout [low, high] must move along one axis to stand within the reach: not at
// all when it does, or when it is wider than the reach (its records then stay where they are).
double IntoReach(double low, double high) {
  const double reach = ImportReachNow();
  if (high - low > 2.0 * reach) return 0;
  if (high > reach) return reach - high;
  if (low < -reach) return -reach - low;
  return 0;
}

// The molecules of an SD file, whose records mostly share one place, side by side: the first
// where it is, the others in rows of as many as the square root of their number asks for, left
// to right and then downwards (y is upward), each a gap from its neighbours. A layout that would
// pass the reach moves as a whole to within it; a record that would still pass it stays where the
// file puts it (every record stands within the reach there).
void RecordsLayOut(const std::vector<Record>& records) {
  const double Gap = 2.0;   // Angstrom
  const int count = (int)records.size();
  if (count < 2) return;
  std::vector<double> dx(count, 0.0), dy(count, 0.0);
  std::vector<Box> boxes(count);
  const int columns = (int)std::ceil(std::sqrt((double)count));
  for (int r = 0; r < count; ++r) boxes[r] = RowsBox(records[r].Atom, AtomEnd(records, r));
  const Box& home = boxes[0];
  double left_edge = home.XMin, top = home.YMax, bottom = home.YMax;
  Box all = home;
  for (int r = 0; r < count; ++r) {
    if (r && r % columns == 0) {
      left_edge = home.XMin;
      top = bottom - Gap;
    }
    const Box& b = boxes[r];
    if (r) {
      dx[r] = left_edge - b.XMin;
      dy[r] = top - b.YMax;
    }
    const Box moved = b.Moved(dx[r], dy[r]);
    all.XMin = std::min(all.XMin, moved.XMin), all.XMax = std::max(all.XMax, moved.XMax);
    all.YMin = std::min(all.YMin, moved.YMin), all.YMax = std::max(all.YMax, moved.YMax);
    left_edge += b.XMax - b.XMin + Gap;
    bottom = std::min(bottom, top - (b.YMax - b.YMin));
  }
  const double sx = IntoReach(all.XMin, all.XMax), sy = IntoReach(all.YMin, all.YMax);
  for (int r = 0; r < count; ++r) {
    dx[r] += sx, dy[r] += sy;
    if (!boxes[r].Moved(dx[r], dy[r]).Within(ImportReachNow())) dx[r] = dy[r] = 0;
    if (dx[r] == 0 && dy[r] == 0) continue;
    for (int i = records[r].Atom; i < AtomEnd(records, r); ++i) {
      ImportAtom& a = ExchangeState.AtomTable[i];
      a.X = (float)(a.X + dx[r]);
      a.Y = (float)(a.Y + dy[r]);
    }
  }
}

}  // namespace

// Every record of the source that the reader can take: a record without atoms brings nothing,
// and a record it cannot take (no usable counts line, one of the version-stamped dialect's
// "V3000" records, a line that names an atom outside it, a field that is not what it holds, a
// place past the reach, a bond it cannot have, counts that are no counts of its lines, a property
// that is none, its end missing) is left out whole, the file's other records coming in as if it
// were not there; the import then says so once, with the format error. A record ends where its
// "$$$$" line stands, whatever comes before it: the file is split into records before each is
// read. Blank lines, comments and DOS end marks between records or after the last make no record;
// any other lines after the last record are one that is damaged.
int ImportMdlMol() {
  ExchangeStateRecord& s = ExchangeState;
  RecordLines& lines = Lines;
  lines.Split = false;
  std::vector<Record>& records = Records;
  std::vector<int>& left = RecordsLeft;
  records.clear();
  left.clear();
  struct GiveBack {
    ~GiveBack() {
      RecordLinesGiveBack(Lines);
      if (Records.capacity() > LinesKept) std::vector<Record>().swap(Records);
      if (RecordsLeft.capacity() > LinesKept) std::vector<int>().swap(RecordsLeft);
    }
  } give_back;
  bool full = false;   // a record was left for the record limit
  int refusal = ExchangeFormatError;   // why the last record left out could not be taken
  for (int ordinal = 0; RecordSplit(lines); ++ordinal) {
    const bool last = !lines.Closed;
    // Blank lines, comments and end marks between records (or after the last) make no record.
    const int head = RecordHead(lines);
    if (head < 0) {
      if (last) break;
      continue;
    }
    lines.Head = head;
    // Fewer lines than the header block and the counts line, or a counts line that is none (also
    // of a record the source's end cuts short): the record is damaged. A lone MOLfile that ends
    // within its header lines ended before the reader had them.
    if (lines.Count - head < 4) {
      if (last && !ordinal) return ExchangeEnded;
      left.push_back(ordinal);
      refusal = ExchangeFormatError;
      continue;
    }
    char counts_line[ExchangeLineSize];
    StrCopy(counts_line, sizeof counts_line, lines.At(head + 3));
    int counts[2] = {0, 0};
    if (!CountsRead(counts_line, counts) || lines.Tabbed(head + 3)) {
      left.push_back(ordinal);
      refusal = ExchangeFormatError;
      continue;
    }
    const int atoms = counts[0], bonds = counts[1];
    // A record more than the drawing takes is left, with the rest; one whose lines were not all
    // kept is no record the drawing could take whole.
    if ((int64_t)atoms + bonds > ObjBufMaxRequest) {
      full = true;
      break;
    }
    if (lines.Long) {
      left.push_back(ordinal);
      refusal = ExchangeFormatError;
      continue;
    }
    // A record without atoms brings nothing; one that counts bonds, or lines that are no
    // properties, is no record without atoms.
    if (!atoms) {
      if (bonds || !OnlyProperties(lines)) left.push_back(ordinal), refusal = ExchangeFormatError;
      continue;
    }
    // A record that would take the drawing past its record limit is left, with the rest.
    if (!records.empty() && ObjectBuffer.Count + s.AtomCount + atoms + s.BondCount + bonds + 2 > ObjBufMaxRequest) {
      full = true;
      break;
    }
    // The program's own files count their property lines; files of the version-stamped dialect
    // carry 999 there (or nothing) and end their properties with "M  END".
    int properties = -1;
    if (ColumnInteger(counts_line, LineLength(counts_line, 33), 30, 3, &properties) != FieldTaken) properties = -1;
    if (properties == FieldLimit || strstr(counts_line, "V2000")) properties = -1;
    const int atom_base = s.AtomCount, bond_base = s.BondCount;
    const int r = RecordRead(lines, atoms, bonds, AnnouncedLines(counts_line), properties);
    if (r == ExchangeAborted || r == ExchangeNoMemory) return r;
    if (r != ExchangeOk) {
      s.AtomCount = atom_base;
      s.BondCount = bond_base;
      left.push_back(ordinal);
      refusal = r;
      continue;
    }
    records.push_back({atom_base + 1, bond_base + 1, ordinal, true});
  }
  // A record that is not sound is left out before the others are laid out.
  const size_t read = records.size();
  ImportMoleculesSift(records, left);
  if (records.size() < read) refusal = ExchangeFormatError;
  if (records.empty()) {
    if (!left.empty()) return refusal;
    // A first record that no drawing takes says the record limit, as a molecule that does not fit.
    if (full) MsgBoxId(GetFocus(), TitleStringId, MsgGraphicMemory);
    return full ? (int)ExchangeFull : (int)ExchangeOk;
  }
  RecordsLayOut(records);
  s.ZKeepMin = -FloatMax;
  s.ZKeepMax = FloatMax;
  return ImportMoleculesTake(records, left, full);
}

int ExportMdlMol() {
  const int collected = ExportCollect();
  if (collected != 0) return collected;
  const ExchangeStateRecord& s = ExchangeState;
  if (s.AtomCount > FieldLimit || s.BondCount > FieldLimit) {
    MsgBoxRangeInt(GetFocus(), TitleStringId, MsgValueOutOfRange, 0, FieldLimit);
    return ExportRefused;
  }
  // A symbol wider than its three columns would push the mass difference and the charge out of theirs.
  for (int k = 1; k <= s.AtomCount; ++k)
    if (strlen(s.AtomTable[k].Symbol) > SymbolWidth) {
      MsgBoxRangeInt(GetFocus(), TitleStringId, MsgValueOutOfRange, 1, SymbolWidth);
      return ExportRefused;
    }
  if (!ExportFieldsFit(3, PlaceWidths, PlaceDecimals, MolfilePlace)) return ExportRefused;
  LeftOutSay();
  char line[ExchangeLineSize];
  LineBuild out;
  if (ExportLineWrite("", 0)) return ExportWriteFailed;
  char name[StringLimit + 1];
  if (!StringLoad(ProgramNameStringId, name)) name[0] = 0;
  name[8] = 0;
  StrPad(name, ' ', 8);
  SYSTEMTIME t;
  MolfileClock(&t);
  LineStart(out);
  LineText(out, "  ");
  LineText(out, name);
  for (int v : {(int)t.wMonth, (int)t.wDay, t.wYear % 100, (int)t.wHour, (int)t.wMinute}) TwoDigits(out, v);
  if (ExportLineWrite(out.Text, out.Length)) return ExportWriteFailed;
  CommentLineRead(line, 80);
  if (ExportLineWrite(line)) return ExportWriteFailed;
  const int c = EntryCount(0), r = EntryCount(1), i = EntryCount(2);
  const int properties = (c + 7) / 8 + (r + 7) / 8 + (i + 7) / 8;
  LineStart(out);
  LineInt(out, s.AtomCount, 3);
  LineInt(out, s.BondCount, 3);
  LineText(out, "  0  0  0  0  0  0  0  0");
  LineInt(out, properties, 3);
  if (ExportLineWrite(out.Text, out.Length)) return ExportWriteFailed;
  for (int k = 1; k <= s.AtomCount; ++k) {
    if (ExchangeStepAborted()) return ExchangeAborted;
    const ImportAtom& a = s.AtomTable[k];
    const int charge = PropertyValue(a, 0);
    const int code = charge != 0 ? (charge >= -3 && charge <= 3 ? 4 - charge : 0) : (a.Radical == 1 ? 4 : 0);
    LineStart(out);
    float place[3];
    MolfilePlace(a, place);
    for (int k = 0; k < 3; ++k) LineFixed(out, place[k], PlaceWidths[k], PlaceDecimals);
    LineChar(out, ' ');
    // "%-3s": the symbol, three characters at least.
    const size_t symbol_start = out.Length;
    LineText(out, a.Symbol);
    while (out.Length < symbol_start + SymbolWidth) LineChar(out, ' ');
    LineInt(out, MassDifference(a), 2);
    LineInt(out, code, 3);
    static const char atom_rest[] = "  0  0  0  0  0  0  0  0  0  0";
    LineText(out, atom_rest, sizeof atom_rest - 1);
    if (ExportLineWrite(out.Text, out.Length)) return ExportWriteFailed;
  }
  for (int k = 1; k <= s.BondCount; ++k) {
    if (ExchangeStepAborted()) return ExchangeAborted;
    const ImportBond& b = s.BondTable[k];
    int type = 1, stereo = 0;
    switch (b.Type) {
      case BondDouble:
      case BondAsymDouble: type = 2; break;
      case BondTriple: type = 3; break;
      case BondWedge: stereo = 1; break;
      case BondHashedWedge: stereo = 6; break;
      case BondZigzag:
      case BondWavy: stereo = 4; break;
      case BondAromatic: type = 4; break;
      default: break;
    }
    LineStart(out);
    LineInt(out, b.Atom1, 3);
    LineInt(out, b.Atom2, 3);
    LineInt(out, type, 3);
    LineInt(out, stereo, 3);
    static const char bond_rest[] = "  0  0  0";
    LineText(out, bond_rest, sizeof bond_rest - 1);
    if (ExportLineWrite(out.Text, out.Length)) return ExportWriteFailed;
  }
  if (PropertiesWrite("M  CHG", 0) || PropertiesWrite("M  RAD", 1) || PropertiesWrite("M  ISO", 2))
    return ExportWriteFailed;
  return ExportLineWrite("M  END", 6) ? (int)ExportWriteFailed : (int)ExchangeOk;
}
