// The element table: element symbols, SYBYL atom type names and codes, atomic numbers and integral
// masses, and the one lookup through which the molecule formats ask it in eight modes.
#pragma once
#include <cstdint>

struct ElementRow {
  char Symbol[3];
  char Subtype[4];
  int32_t Code;
  uint8_t AtomicNumber;
  int32_t Mass;
};
enum { ElementRowCount = 129 };
extern const ElementRow ElementTable[ElementRowCount];

// Modes: 1 symbol and subtype run together (CAR), 2 with a "." (C.ar), 3 exact symbol, 4 exact
// symbol giving the mass, 5 to 7 the row for a symbol and the highest bond order n (5 writes
// "Car", 6 "C.ar", 7 answers the code), 8 the first row of code n. name needs room for 7 bytes;
// modes 1, 2, 5, 6 and 8 write the row's name into it. -1 when no row answers.
int32_t ElementTypeLookup(int mode, char* name, int32_t n);
