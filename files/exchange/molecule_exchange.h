// Molecules between the exchange tables and the drawing: the filter that thins the tables out,
// the build that turns them into atom and bond objects, and the collection that fills them from
// the drawing's atoms and bonds, reading element, charge, radical and isotope out of the labels.
// Files: import_filter.cpp, molecule_build.cpp and molecule_collect.cpp.
#pragma once
#include <cstddef>
#include <cstdint>

struct ImportAtom;

// Drops atoms outside ZKeepMin..ZKeepMax, atoms whose coordinates or charge are not finite, and
// hydrogens on carbon (H_C 0) or on other elements (H_Hetero 0); renumbers, drops their bonds and
// compacts both tables. The count rows of first (rising, molecules' first rows and the row after
// the last) become the rows they begin at after the compaction.
void ImportAtomsFilter(int* first = nullptr, int count = 0);
// Filters the tables and creates one atom object per atom and one bond object per bond: 0, 2 a
// coordinate or charge that is no finite number or an atom beyond the drawing's range, 97 aborted,
// 99 the object buffer has no room (the objects made so far are the driver's to remove).
int ImportMoleculeBuild();
// The same for the molecules whose rows begin at first[0 .. molecules - 1] (first[molecules] the
// row after the last; first is changed to the filtered rows), their bonds stored in their order:
// the molecules that fit whole into the object and text buffers are made, the first that does
// not fit and those after it are not, and then message 923 or 933 (the limit met first) is shown
// once, also for rest_left (the reader left molecules for the record limit), with result 4.
// *built (when given) is the number of molecules made.
int ImportMoleculesBuild(int* first, int molecules, bool rest_left, int* built);
// Fills the tables from the objects ObjectToRecord delivers, a single bond between two ring atoms
// of an aromatic circle as an aromatic bond: 0, 97 aborted, 99 no memory.
int ExportCollect();
// Whether the numbers a writer puts on each collected atom's line fit their fields: values gives
// the count (at most 8) numbers of an atom, field k widths[k] characters wide with decimals places
// (a width of 0: as wide as its number, which then only has to be finite). A number that does
// not fit, or an atom of the collection whose place in Angstrom was no finite number (and which
// the tables therefore lack), is said once with the range message and the bounds of its field:
// the writer then writes nothing.
bool ExportFieldsFit(int count, const int* widths, int decimals, void (*values)(const ImportAtom& atom, float* out));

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
