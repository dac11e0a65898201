// The SYBYL MOL, SYBYL MOL2, Alchemy and HyperChem molecule files: each reader fills the exchange
// tables from the import source and has them built into atoms and bonds; each writer formats the
// atoms and bonds collected from the drawing. Results: 0 done; 1 the source ended before a needed
// line; 2 a format error; 97 aborted; 99 no memory; a writer's 1 is a failed write, its -2 a
// refusal said with a message before anything was written (a coordinate, or Alchemy's charge,
// wider than its columns, or one that is no finite number). Each format has its file:
// sybyl_mol.cpp, sybyl_mol2.cpp, alchemy.cpp and hyperchem.cpp; what they share is in
// molecule_formats.cpp.
#pragma once
#include <vector>

struct ImportAtom;
struct ImportMolecule;

// One molecule: atom count line, atoms with SYBYL type codes, bond count line, bonds. The writer
// refuses more than 9,999 atoms or bonds with a message (-2), as its fields hold no more.
int ImportSybylMol();
int ExportSybylMol();
// Every molecule of the file, one after the other; one MOLECULE to SUBSTRUCTURE block per molecule.
int ImportSybylMol2();
int ExportSybylMol2();
// One molecule with atom types, coordinates and charges, bonds by word.
int ImportAlchemy();
int ExportAlchemy();
// Every "mol" block; atoms with charges and neighbour lists, turned by the file's view.
int ImportHyperChem();
int ExportHyperChem();

// Shared by the readers and writers of these formats.
namespace molecule_format {
// The element symbol for a foreign atom type: the lookup's symbol (mode 1 or 2), else the type
// itself, cut to the symbol field.
void TypeSymbol(const char* type, int mode, char* symbol);
// The comment lines of the drawing, each written behind prefix, up to the first empty one.
int CommentLinesWrite(char prefix);
// The numbers of an atom's line: x and y about the centre of the atoms' box, z, and the charge.
void CentredNumbers(const ImportAtom& atom, float* v);
// Sets the z range to every finite float and builds the tables.
int TablesBuild();
// The same for the molecules of a file of several: those that are not sound are left out, their
// ordinals onto left (those the reader left out), and the others taken (ImportMoleculesTake).
int MoleculesBuild(std::vector<ImportMolecule>& molecules, std::vector<int>& left, bool rest_left);
}  // namespace molecule_format
