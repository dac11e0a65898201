// The exchange tables: one row per atom and one per bond, filled by a molecule reader and turned
// into objects, or filled from the drawing and formatted by a writer; the exchange state that goes
// with them, the format name, the line buffer and three string helpers the formats share.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>

struct ImportAtom {
  char Symbol[6];          // element symbol or atom name, at most 5 characters
  float X, Y, Z;           // Angstrom; y upward, z towards the viewer
  float ChargeValue;       // elementary charges
  int16_t Isotope;         // mass number, 0 = none
  int8_t Radical;          // 0 none, 1, 2, 3
  uint16_t Number;         // working number of the current step
  uint16_t Number2;
  int32_t Flags;           // import: 1 drop, 2 no bonds, 4 foreground; export: highest bond order
};

struct ImportBond {
  uint16_t Atom1, Atom2;   // atom rows (1-based); a wedge's narrow end is Atom1
  int32_t Type;            // import: exchange bond code; export: drawing bond type
  int32_t Flags;           // import: 4 foreground; export: molecule number
};

// Exchange bond codes of the readers.
enum : int32_t {
  ExchangeSingle = 1, ExchangeDouble = 2, ExchangeTriple = 3, ExchangeAromatic = 4,
  ExchangeWedge = 11, ExchangeWavy = 12, ExchangeHashedWedge = 13,
};

// Result codes of every reader and writer. ExchangeFull: the object buffer had no room for the
// next object (its limit, or memory), which the buffer has told the user; the reading stopped
// there and what it created stays.
enum : int {
  ExchangeOk = 0, ExchangeEnded = 1, ExchangeFormatError = 2, ExchangeSkipped = 3, ExchangeFull = 4,
  ExchangeAborted = 97, ExchangeNoMemory = 99, ExchangeNoFormat = -1,
};

enum { ExchangeRowLimit = 65535, ExchangeLineSize = 256, FormatNameSize = 16 };

struct ExchangeStateRecord {
  HGLOBAL AtomBlock;
  ImportAtom* AtomTable;   // rows 0 .. AtomCount; row 0 unused
  int32_t AtomCount;
  HGLOBAL BondBlock;
  ImportBond* BondTable;
  int32_t BondCount;
  int32_t ObjectCount;     // objects created or delivered in this exchange
  int32_t MoleculeCount;
  float XMin, XMax, YMin, YMax, ZMin, ZMax;
  float CentreX, CentreY, CentreZ;
  float ZKeepMin, ZKeepMax;   // z range the import filter keeps
  char FormatName[FormatNameSize];
  char ExchangeLine[ExchangeLineSize];
  uint32_t AtomRows, BondRows;   // rows the blocks hold
};
extern ExchangeStateRecord ExchangeState;

// n = 0 creates a zero-filled table (with zero-filled room for a small molecule's rows); n >= 1
// makes rows 0..n available (the table may move; rows added beyond that room are not cleared);
// n < 0 frees it (a block of that first size is kept for the next table). The pointer to row 0,
// or null when the table cannot be made or n is beyond 65,535.
ImportAtom* PImportAtomsAlloc(int32_t n);
ImportBond* PImportBondsAlloc(int32_t n);
// A reader's bond row j (rows are read in order from 1): between atoms a1 and a2 of the atoms
// read so far, with the exchange bond code type; the bond count becomes j. ExchangeOk, or
// ExchangeFormatError for an atom outside 1..atoms, ExchangeNoMemory without room for the row.
int ImportBondStore(int j, int a1, int a2, int atoms, int32_t type);

// Copies the name (at most 15 characters); 0, or 1 for a longer name.
int FormatNameSet(const char* name);
// Removes the first occurrence of part from s: 1, or 0 when it does not occur.
int FStrRemove(char* s, const char* part);
// Appends c until s holds at least width characters.
void StrPad(char* s, char c, int width);
// Copies at most size - 1 characters of from and a NUL into to (size at least 1), as snprintf
// with "%s" would.
void StrCopy(char* to, size_t size, const char* from);
// s (at most 255 characters, room for 256 and the NUL) becomes c followed by the old s.
void StrPrependChar(char* s, char c);
