// The active mark over connected parts of the drawing: whole molecules (atoms joined by bonds and
// the aromatic circles on them), whole groups and the part of a molecule on one side of a bond,
// with the neighbour lists and scratch-word resets that the graph operations share. Marks stay in
// the records (FlagActive, FlagGroupExpansion) until MarksClear or a FragmentMark that clears.
// Called with the buffers locked.
#pragma once
#include <cstdint>

// Fragment options.
enum : uint16_t {
  FragmentWithGroups = 1,       // every object reached pulls in its whole group
  FragmentGroupsAllTypes = 2,   // a group pulls in all its objects, not only atoms, bonds, circles
};
// Neighbour-list flags.
enum : int {
  NeighboursMarkedOnly = 1,     // skip neighbours without the active mark
  NeighboursUnmarkedOnly = 2,   // skip neighbours with the active mark
  NeighboursWithInvisible = 4,  // include invisible bonds (type 12)
  NeighboursAsBonds = 8,        // list the bonds rather than the atoms at their other ends
};

// Clears the active and group-expansion marks of every record, deleted and empty ones included.
void MarksClear();
// kind 12: AtomScratch of every live atom to 0; kind 11: Visited of every live bond to 0.
void ScratchFlagsClear(int kind);
// The neighbours of the atom over its live bonds in index order (the other end, Atom1 for a bond
// from the atom to itself), or the bonds with NeighboursAsBonds. At most room entries are written
// to list and *count says how many; the result is the number found, which may exceed room.
int AtomNeighboursList(uint16_t atom, int* count, uint16_t* list, int room, int flags);
// Marks the fragment of the start object (an aromatic circle stands for its first ring atom);
// clear 1 clears all marks first; selected_only spreads only over selected bonds and atoms and
// needs a selected start. Returns the number of marked records (see FragmentMark in the .cpp).
uint16_t FragmentMark(uint16_t start, uint16_t options, uint16_t clear, uint16_t selected_only);
// Marks the object's whole group: 1 when it marked anything.
uint16_t GroupMembersMark(uint16_t object, uint16_t options);
// Marks the part of the bond's molecule on one side of it, the larger part for mode >= 0, the
// smaller for mode < 0; *out_atom receives the end atom of the marked part (0 for a ring bond
// whose sides cannot be told apart). Returns the number of marked records of the part kept.
uint16_t FragmentSplitAtBond(uint16_t bond, uint16_t* out_atom, int mode);
