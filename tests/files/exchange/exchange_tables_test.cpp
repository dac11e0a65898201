// The exchange tables, the string helpers and the element table.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "files/exchange/element_table.h"
#include "files/exchange/exchange_tables.h"

// Takes the import tables through their life by index alone: 0 makes a table, a larger index makes
// that row usable, and -1 frees it. The current table hangs in the shared ExchangeState, so the
// tests that make one free it at their end. The string helpers edit the caller's buffer in place,
// and the element lookup likewise rewrites the name it is given besides returning a number.
TEST(ExchangeTables, GrowKeepsRowsAndMayMoveTheTable) {
  ImportAtom* first = PImportAtomsAlloc(0);
  ASSERT_NE(nullptr, first);
  EXPECT_EQ(0.0f, first[0].X);
  for (int k = 1; k <= 3000; ++k) {
    // Take the pointer anew on each pass: growing may move the block, and a row written through an
    // older pointer could land outside the table.
    ImportAtom* t = PImportAtomsAlloc(k);
    ASSERT_NE(nullptr, t);
    t[k].X = (float)k;
    ExchangeState.AtomCount = k;
  }
  EXPECT_EQ(ExchangeState.AtomTable, PImportAtomsAlloc(3));   // shrinking asks nothing
  for (int k = 1; k <= 3000; ++k) ASSERT_EQ((float)k, ExchangeState.AtomTable[k].X);
  // A refused index must leave the old table usable, since the next call grows that same table to
  // 65535.
  EXPECT_EQ(nullptr, PImportAtomsAlloc(65536));
  EXPECT_NE(nullptr, PImportAtomsAlloc(65535));
  PImportAtomsAlloc(-1);
  EXPECT_EQ(nullptr, ExchangeState.AtomTable);
  EXPECT_EQ(nullptr, PImportBondsAlloc(1));   // growing a table that does not exist
  ASSERT_NE(nullptr, PImportBondsAlloc(0));
  ASSERT_NE(nullptr, PImportBondsAlloc(3));
  PImportBondsAlloc(-1);
}

// A table made anew is zero-filled in all its first rows, also where the block is the one the
// table before left written; every row of a grown table keeps its value.
TEST(ExchangeTables, ANewTableIsEmptyAfterAWrittenOne) {
  for (int round = 0; round < 3; ++round) {
    ImportAtom* t = PImportAtomsAlloc(0);
    ASSERT_NE(nullptr, t);
    for (int k = 0; k <= 63; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(0.0f, t[k].X);
      EXPECT_EQ(0, t[k].Symbol[0]);
    }
    t = PImportAtomsAlloc(63);
    ASSERT_NE(nullptr, t);
    for (int k = 0; k <= 63; ++k) {
      t[k].X = 7.0f;
      t[k].Symbol[0] = 'C';
    }
    // Only the middle round grows the table, so round 1 starts after a freed table of 64 rows and
    // round 2 after one of 201.
    if (round == 1) {
      t = PImportAtomsAlloc(200);   // a grown table is not kept
      ASSERT_NE(nullptr, t);
      EXPECT_EQ(7.0f, t[63].X);
    }
    PImportAtomsAlloc(-1);
    EXPECT_EQ(nullptr, ExchangeState.AtomTable);
  }
}

TEST(ExchangeTables, FormatNamesAndStringHelpers) {
  EXPECT_EQ(0, FormatNameSet("SYBYL2"));
  EXPECT_STREQ("SYBYL2", ExchangeState.FormatName);
  EXPECT_NE(0, FormatNameSet("ABCDEFGHIJKLMNOP"));
  EXPECT_STREQ("SYBYL2", ExchangeState.FormatName);

  char s[300] = "CH_3H";
  EXPECT_EQ(1, FStrRemove(s, "H"));
  EXPECT_STREQ("C_3H", s);
  EXPECT_EQ(1, FStrRemove(s, "H"));
  EXPECT_STREQ("C_3", s);
  EXPECT_EQ(0, FStrRemove(s, "H"));
  EXPECT_STREQ("C_3", s);

  strcpy(s, "Qorvanta");
  StrPad(s, ' ', 8);
  EXPECT_STREQ("Qorvanta", s);
  // The width is a minimum: eight letters stay whole at width 4, while one letter gets two blanks
  // at width 3.
  StrPad(s, ' ', 4);
  EXPECT_STREQ("Qorvanta", s);
  strcpy(s, "C");
  StrPad(s, ' ', 3);
  EXPECT_STREQ("C  ", s);

  StrPrependChar(s, '^');
  EXPECT_STREQ("^C  ", s);
  std::string full(255, 'x');
  strcpy(s, full.c_str());
  StrPrependChar(s, 'y');
  EXPECT_EQ(256u, strlen(s));
  EXPECT_EQ('y', s[0]);
}

TEST(ElementTable, LookupsInEveryMode) {
  struct Case {
    int mode;
    const char* name;
    int n;
    // -1 means no match, and in those rows the name comes back untouched. Otherwise the meaning
    // depends on the mode: mode 7 turns N with n = 0 into 31, and mode 8 turns 31 back into 7 and
    // the name N.
    int result;
    const char* after;
  } cases[] = {
      {3, "C", 0, 6, "C"},        {3, "c", 0, -1, "c"},       {1, "C", 0, -1, "C"},
      {2, "C", 0, -1, "C"},       {2, "C.3", 0, 6, "C"},      {2, "Zr", 0, 40, "Zr"},
      {2, "n.PL3", 0, 7, "N"},    {1, "CAR", 0, 6, "C"},      {1, "CL", 0, 17, "Cl"},
      {4, "Cl", 0, 35, "Cl"},     {4, "Du", 0, 0, "Du"},      {4, "Xx", 0, -1, "Xx"},
      {8, "", 26, 0, "Du"},       {8, "", 31, 7, "N"},        {8, "", 989, -1, ""},
      {6, "cl", 1, 17, "Cl"},     {5, "C", 4, 6, "Car"},      {5, "C", 3, 6, "C1"},
      {6, "C", 3, 6, "C.1"},      {7, "C", 3, 4, "C"},        {6, "N", 4, 7, "N.ar"},
      {7, "N", 4, 11, "N"},       {6, "O", 2, 8, "O.2"},      {6, "O", 4, 8, "O.2"},
      {6, "P", 2, 15, "P.3"},     {6, "Ti", 1, 22, "Ti.oh"},  {6, "H", 1, 1, "H"},
      {7, "C", 0, 33, "C"},       {7, "N", 0, 31, "N"},       {5, "Qq", 1, -1, "Qq"},
      {9, "C", 0, -1, "C"},       {0, "C", 0, -1, "C"},
  };
  for (const Case& c : cases) {
    // Each case needs its own writable copy, as the lookup overwrites it; the longest result,
    // Ti.oh, takes six bytes with its zero.
    char name[8];
    strcpy(name, c.name);
    EXPECT_EQ(c.result, ElementTypeLookup(c.mode, name, c.n)) << c.mode << " " << c.name << " " << c.n;
    EXPECT_STREQ(c.after, name) << c.mode << " " << c.name << " " << c.n;
  }
  EXPECT_STREQ("Lr", ElementTable[ElementRowCount - 1].Symbol);
  EXPECT_EQ(260, ElementTable[ElementRowCount - 1].Mass);
}
