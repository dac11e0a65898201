// Molecules between the exchange tables and the drawing: the filter that thins the tables out,
// the build that turns them into atom and bond objects, and the collection that fills them from
// the drawing's atoms and bonds, reading element, charge, radical and isotope out of the labels.
// Files: import_filter.cpp, molecule_build.cpp and molecule_collect.cpp.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct ImportAtom;

// Drops atoms outside ZKeepMin..ZKeepMax, atoms whose coordinates or charge are not finite, and
// hydrogens on carbon (H_C 0) or on other elements (H_Hetero 0); renumbers, drops their bonds and
// compacts both tables. The count rows of first (rising, molecules' first rows and the row after
// the last) become the rows they begin at after the compaction.
void ImportAtomsFilter(int* first = nullptr, int count = 0);
// How far from the drawing's origin, in Angstrom, an imported atom may stand in x, y and z: up to
// there a float keeps an atom's place to a hundredth of an Angstrom, so that a molecule keeps its
// shape wherever it stands or is moved to, and its drawing stays within every computation's range.
const float ImportReach = 65536.0f;
// The reach at the current factor of mm per Angstrom: ImportReach, or less where the factor would
// take a place within it beyond the drawing's reach.
float ImportReachNow();
// The largest charge an atom's label carries (as a number of four digits beside its sign, as the
// build writes it; the collection reads a longer number as one past it); a charge past it is no
// charge a molecule file means.
const float ImportChargeReach = 9999.0f;
// Whether atom rows [atom_from, atom_to) and bond rows [bond_from, bond_to) make a molecule the
// build can take: every atom's x, y and z a number within ImportReachNow() and its charge a number
// that rounds to within ImportChargeReach, every bond between two different atoms of these rows, no pair of atoms bonded twice.
bool ImportMoleculeSound(int atom_from, int atom_to, int bond_from, int bond_to);
// The whole tables as one molecule: filtered, and one atom object per atom and one bond object
// per bond created: 0, 2 a molecule that is not sound (ImportMoleculeSound) or an atom beyond the
// drawing's range, 1 the source failed to read, 4 the object or text buffer had no room for it
// whole (the user told once: 923 or 933), 97 aborted, 99 the object buffer has no room (the
// objects made so far are the driver's to remove).
int ImportMoleculeBuild();

// A molecule of a file that holds several, in the exchange tables: its first atom and bond rows,
// its place among the file's molecules (those left out counted too), whether it is kept.
struct ImportMolecule {
  int Atom, Bond, Ordinal;
  bool Kept;
};
// Takes the molecules that are not kept out of the tables, their ordinals onto left: the atoms
// and bonds of the others move up, their bonds to the rows their atoms moved to.
void ImportMoleculesCompact(std::vector<ImportMolecule>& molecules, std::vector<int>& left);
// Leaves out every molecule that is not sound (ImportMoleculeSound) as ImportMoleculesCompact does.
void ImportMoleculesSift(std::vector<ImportMolecule>& molecules, std::vector<int>& left);
// Builds the molecules in their order as ImportMoleculeBuild builds one: those that fit the object
// and text buffers whole come in, the first that does not fit and those after it do not. rest_left:
// the reader left the molecules after these for the record limit. Then the import says once what
// it met first in the file: the format error 907 when a molecule of left (the ordinals of those
// the reader left out as damaged) stands before the first molecule not made, else the limit
// (923 or 933) when one was not made. 0; 4 when a limit stopped it; 2 when nothing was to be
// made but molecules were left out; otherwise as ImportMoleculeBuild.
int ImportMoleculesTake(std::vector<ImportMolecule>& molecules, const std::vector<int>& left, bool rest_left);
// Fills the tables from the objects ObjectToRecord delivers, a single bond between two ring atoms
// of an aromatic circle as an aromatic bond: 0, 97 aborted, 99 no memory.
int ExportCollect();
// Whether the numbers a writer puts on each collected atom's line fit their fields: values gives
// the count (at most 8) numbers of an atom, field k widths[k] characters wide with decimals places
// (a width of 0: as wide as its number, which then only has to be finite). A number that does
// not fit, or an atom of the collection whose place in Angstrom was no finite number (and which
// the tables therefore lack), is said once with the range message and the bounds of its field:
// the writer then writes nothing. A fourth number is the atom's charge, which fits no further out
// than ImportChargeReach (said with its bounds) whatever its field holds.
// When they fit and the collection left bonds out (ExportBondsLeftOut), that is said once with
// the range message (0 <-> 1).
bool ExportFieldsFit(int count, const int* widths, int decimals, void (*values)(const ImportAtom& atom, float* out));
// Whether the last collection left out a bond from an atom to itself or a second bond between the
// same two atoms (the first drawn stays), which no format carries.
bool ExportBondsLeftOut();

// ElementTypeLookup (mode 5, 6 or 7) for an export row's symbol and highest bond order, with the
// name it writes (the symbol itself when no row answers), name holding 8 bytes. The answers of the
// last symbols asked for are kept: the lookup goes through the element table row by row, and a
// drawing's atoms have few different symbols.
int32_t ExportTypeLookup(int mode, const ImportAtom& atom, char* name);

// The label markup of an atom of the row's element, isotope, charge (when shown) and radical, as
// the build writes it; the whole label of at most size - 1 characters.
void AtomLabelBuild(int row, bool with_charge, char* label, size_t size);
// Reads an atom label back into row: symbol, charge, radical and isotope.
void AtomLabelRead(const char* label, int row);
