// Groups: a shared number 1..255 in the Group byte of the members' records; the GroupTable marks
// the numbers in use. Creating from the selection, dissolving, the clean-up of one-member groups
// and renumbering of arriving objects so that they never merge with groups already present.
#pragma once
#include <cstdint>

struct GroupTableRecord {
  // By group number: 0 free; in use: 1 one member, 2 two or more (after a member count). Entry 0
  // stands for ungrouped objects and is never handed out.
  uint8_t Entries[256];
  uint16_t Count;   // entries 1..255 in use, as last counted
};
extern GroupTableRecord GroupTable;

// Every live selected object into one new group; 0 with message 928 when no number is free.
int GroupCreate();
// Every live selected object out of its group; returns 1.
int GroupDissolve();
// New free numbers for the groups of the objects from first_index on; 0 with message 928.
int GroupsRenumber(int first_index);
// Mode 1 clears every group; mode 3 counts members and dissolves groups below two members; any
// other mode only empties the table.
void GroupsUpdate(int mode);
// Entries 1..255 in use.
uint16_t GroupsCount();
