// The element table and its lookup.
#include "files/exchange/element_table.h"
#include <cstdio>
#include <cstring>
#include <windows.h>

// Rows of one element follow each other; the order decides which row a lookup finds first.
const ElementRow ElementTable[ElementRowCount] = {
    {"Du", "", 26, 0, 0},
    {"LP", "", 20, 0, 0},
    {"~", "", 26, 0, 0},
    {"*", "", 26, 0, 0},
    {"H", "", 13, 1, 1},
    {"He", "", 984, 2, 4},
    {"Li", "", 24, 3, 7},
    {"Be", "", 985, 4, 9},
    {"B", "", 986, 5, 11},
    {"C", "cat", 33, 6, 12},
    {"C", "1", 4, 6, 12},
    {"C", "2", 2, 6, 12},
    {"C", "3", 1, 6, 12},
    {"C", "ar", 3, 6, 12},
    {"N", "1", 7, 7, 14},
    {"N", "2", 6, 7, 14},
    {"N", "3", 5, 7, 14},
    {"N", "4", 31, 7, 14},
    {"N", "3+", 31, 7, 14},
    {"N", "am", 28, 7, 14},
    {"N", "ar", 11, 7, 14},
    {"N", "pl", 19, 7, 14},
    {"N", "pl3", 19, 7, 14},
    {"O", "2", 9, 8, 16},
    {"O", "3", 8, 8, 16},
    {"O", "co2", 9, 8, 16},
    {"F", "", 16, 9, 19},
    {"Ne", "", 987, 10, 20},
    {"Na", "", 21, 11, 23},
    {"Mg", "", 988, 12, 24},
    {"Al", "", 25, 13, 27},
    {"Si", "", 27, 14, 28},
    {"P", "3", 12, 15, 31},
    {"P", "3D", 12, 15, 31},
    {"P", "4", 12, 15, 31},
    {"S", "2", 18, 16, 32},
    {"S", "3", 10, 16, 32},
    {"S", "o", 29, 16, 32},
    {"S", "o2", 30, 16, 32},
    {"Cl", "", 15, 17, 35},
    {"Ar", "", 990, 18, 40},
    {"K", "", 22, 19, 39},
    {"Ca", "", 23, 20, 40},
    {"Sc", "", 907, 21, 45},
    {"Ti", "oh", 903, 22, 49},
    {"Ti", "th", 902, 22, 49},
    {"V", "", 908, 23, 51},
    {"Cr", "oh", 901, 24, 52},
    {"Cr", "th", 900, 24, 52},
    {"Mn", "", 909, 25, 55},
    {"Fe", "", 910, 26, 56},
    {"Co", "oh", 906, 27, 59},
    {"Ni", "", 911, 28, 59},
    {"Cu", "", 912, 29, 64},
    {"Zn", "", 913, 30, 65},
    {"Ga", "", 914, 31, 70},
    {"Ge", "", 915, 32, 73},
    {"As", "", 916, 33, 75},
    {"Se", "", 917, 34, 79},
    {"Br", "", 14, 35, 80},
    {"Kr", "", 918, 36, 84},
    {"Rb", "", 919, 37, 85},
    {"Sr", "", 920, 38, 88},
    {"Y", "", 921, 39, 89},
    {"Zr", "", 922, 40, 91},
    {"Zr", "oh", 904, 40, 91},
    {"Nb", "", 923, 41, 93},
    {"Mo", "", 924, 42, 96},
    {"Tc", "", 925, 43, 98},
    {"Ru", "oh", 905, 44, 101},
    {"Rh", "", 926, 45, 103},
    {"Pd", "", 927, 46, 106},
    {"Ag", "", 928, 47, 108},
    {"Cd", "", 929, 48, 112},
    {"In", "", 930, 49, 115},
    {"Sn", "", 931, 50, 119},
    {"Sb", "", 932, 51, 122},
    {"Te", "", 933, 52, 128},
    {"I", "", 17, 53, 127},
    {"Xe", "", 934, 54, 131},
    {"Cs", "", 935, 55, 133},
    {"Ba", "", 936, 56, 137},
    {"La", "", 937, 57, 139},
    {"Ce", "", 956, 58, 140},
    {"Pr", "", 957, 59, 141},
    {"Nd", "", 958, 60, 144},
    {"Pm", "", 959, 61, 145},
    {"Sm", "", 960, 62, 150},
    {"Eu", "", 961, 63, 152},
    {"Gd", "", 962, 64, 157},
    {"Tb", "", 963, 65, 159},
    {"Dy", "", 964, 66, 162},
    {"Ho", "", 965, 67, 165},
    {"Er", "", 966, 68, 167},
    {"Tm", "", 967, 69, 169},
    {"Yb", "", 968, 70, 173},
    {"Lu", "", 969, 71, 175},
    {"Hf", "", 938, 72, 178},
    {"Ta", "", 939, 73, 181},
    {"W", "", 940, 74, 184},
    {"Re", "", 941, 75, 186},
    {"Os", "", 942, 76, 190},
    {"Ir", "", 943, 77, 192},
    {"Pt", "", 944, 78, 195},
    {"Au", "", 945, 79, 197},
    {"Hg", "", 946, 80, 201},
    {"Tl", "", 947, 81, 204},
    {"Pb", "", 948, 82, 207},
    {"Bi", "", 949, 83, 209},
    {"Po", "", 950, 84, 209},
    {"At", "", 951, 85, 210},
    {"Rn", "", 952, 86, 222},
    {"Fr", "", 953, 87, 223},
    {"Ra", "", 954, 88, 226},
    {"Ac", "", 955, 89, 227},
    {"Th", "", 970, 90, 232},
    {"Pa", "", 971, 91, 231},
    {"U", "", 972, 92, 238},
    {"Np", "", 973, 93, 237},
    {"Pu", "", 974, 94, 244},
    {"Am", "", 975, 95, 243},
    {"Cm", "", 976, 96, 247},
    {"Bk", "", 977, 97, 247},
    {"Cf", "", 978, 98, 251},
    {"Es", "", 979, 99, 251},
    {"Fm", "", 980, 100, 257},
    {"Md", "", 981, 101, 258},
    {"No", "", 982, 102, 259},
    {"Lr", "", 983, 103, 260},
};

namespace {

// Names of letters, digits and the marks the table uses compare as the platform compares them
// without regard to case; any other name is left to the platform's comparison, which knows more
// than letter case. A lookup runs over every row for every atom of a molecule file.
bool Plain(const char* s) {
  for (; *s; ++s) {
    const char c = *s;
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '+' ||
          c == '*' || c == '~'))
      return false;
  }
  return true;
}

char Folded(char c) { return c >= 'a' && c <= 'z' ? (char)(c - 32) : c; }

// The length of the part of name that equals part without regard to case, or -1.
int PartMatch(const char* name, const char* part) {
  int k = 0;
  for (; part[k]; ++k)
    if (Folded(name[k]) != Folded(part[k])) return -1;
  return k;
}

// Whether name equals symbol, sep (0: none) and subtype run together, without regard to case.
bool JoinedIs(const char* name, bool plain, const char* symbol, char sep, const char* subtype) {
  if (!plain) {
    char joined[8];
    snprintf(joined, sizeof joined, "%s%s%s", symbol, sep ? "." : "", subtype);
    return lstrcmpiA(joined, name) == 0;
  }
  int at = PartMatch(name, symbol);
  if (at < 0) return false;
  if (sep) {
    if (name[at] != sep) return false;
    ++at;
  }
  const int rest = PartMatch(name + at, subtype);
  return rest >= 0 && name[at + rest] == 0;
}

bool SameNoCase(const char* a, bool plain, const char* b) { return JoinedIs(a, plain, b, 0, ""); }

// Whether name is the row's symbol to the letter, compared here: the symbols have one or two
// characters, and a lookup compares every row until one answers.
bool SymbolIs(const ElementRow& e, const char* name) {
  if (e.Symbol[0] != name[0]) return false;
  if (!name[0]) return true;
  if (e.Symbol[1] != name[1]) return false;
  return !name[1] || !name[2];
}

// Row of the element for a symbol and the highest bond order, or -1.
int RowForBondOrder(const char* name, int32_t n) {
  char wanted[12];
  if (n == 4) strcpy(wanted, "ar");
  else if (n >= -5 && n < 4) wanted[0] = (char)('0' + (4 - n)), wanted[1] = 0;
  else snprintf(wanted, sizeof wanted, "%d", (int)(4 - n));
  const bool plain = Plain(name);
  const char letter = Folded(name[0]);
  int first = -1;
  for (int i = 0; i < ElementRowCount; ++i)
    if ((!plain || !ElementTable[i].Symbol[0] || Folded(ElementTable[i].Symbol[0]) == letter) &&
        SameNoCase(name, plain, ElementTable[i].Symbol)) {
      first = i;
      break;
    }
  if (first < 0) return -1;
  const bool plain_wanted = Plain(wanted);
  for (int i = first; i < ElementRowCount && SameNoCase(name, plain, ElementTable[i].Symbol); ++i)
    if (SameNoCase(wanted, plain_wanted, ElementTable[i].Subtype)) return i;
  return first;
}

}  // namespace

int32_t ElementTypeLookup(int mode, char* name, int32_t n) {
  char joined[8];
  switch (mode) {
    case 1:
    case 2: {
      const bool plain = Plain(name);
      const char first = Folded(name[0]);
      for (int i = 0; i < ElementRowCount; ++i) {
        const ElementRow& e = ElementTable[i];
        // A plain name whose first letter is not the symbol's cannot be its row: most rows end there.
        if (plain && e.Symbol[0] && Folded(e.Symbol[0]) != first) continue;
        if (JoinedIs(name, plain, e.Symbol, mode == 2 && e.Subtype[0] ? '.' : 0, e.Subtype)) {
          strcpy(name, e.Symbol);
          return e.AtomicNumber;
        }
      }
      return -1;
    }
    case 3:
    case 4:
      for (int i = 0; i < ElementRowCount; ++i)
        if (SymbolIs(ElementTable[i], name)) return mode == 3 ? ElementTable[i].AtomicNumber : ElementTable[i].Mass;
      return -1;
    case 5:
    case 6:
    case 7: {
      int i = RowForBondOrder(name, n);
      if (i < 0) return -1;
      const ElementRow& e = ElementTable[i];
      if (mode == 7) return e.Code;
      if (mode == 6 && e.Subtype[0]) snprintf(joined, sizeof joined, "%s.%s", e.Symbol, e.Subtype);
      else snprintf(joined, sizeof joined, "%s%s", e.Symbol, e.Subtype);
      strcpy(name, joined);
      return e.AtomicNumber;
    }
    case 8:
      for (int i = 0; i < ElementRowCount; ++i)
        if (ElementTable[i].Code == n) {
          strcpy(name, ElementTable[i].Symbol);
          return ElementTable[i].AtomicNumber;
        }
      return -1;
    default:
      return -1;
  }
}
