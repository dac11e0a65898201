// Group numbers of the records and the table of numbers in use.
#include "model/groups.h"
#include "model/object_buffer.h"
#include "core/app_state.h"
#include "core/message_ids.h"
#include "core/messages.h"

GroupTableRecord GroupTable = {};

uint16_t GroupsCount() {
  uint16_t n = 0;
  for (int g = 1; g < 256; ++g)
    if (GroupTable.Entries[g]) ++n;
  return n;
}

// The smallest free number in 1..255, or 0 (message 928 shown) when every number is in use.
static int GroupFree() {
  // Only looks the number up: the caller must mark the entry before asking again, or it gets the
  // same number twice.
  for (int g = 1; g < 256; ++g)
    if (!GroupTable.Entries[g]) return g;
  MsgBoxId(ShellWindows.Canvas, TitleStringId, MsgTooManyGroups);
  return 0;
}

static bool IsSelectedLive(const ObjectRecord& r) { return IsLive(r) && (r.ObjectFlags & FlagSelected); }

int GroupCreate() {
  const int g = GroupFree();
  if (!g) return 0;
  // A provisional mark; GroupsUpdate(3) below rebuilds the table from the records. That also
  // dissolves old groups left with one member, and the new group itself if fewer than two objects
  // were selected, with 1 still returned.
  GroupTable.Entries[g] = 1;
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    ObjectRecord& r = RecWrite(i);
    if (r.Type == ObjEmpty) continue;
    if (r.DeletionGeneration) r.Group = 0;
    else if (r.ObjectFlags & FlagSelected) r.Group = (uint8_t)g;
  }
  GroupsUpdate(3);
  GroupTable.Count = GroupsCount();
  return 1;
}

int GroupDissolve() {
  for (int i = 1; i <= ObjectBuffer.Count; ++i)
    if (IsSelectedLive(Rec(i))) RecWrite(i).Group = 0;
  GroupsUpdate(3);
  GroupTable.Count = GroupsCount();
  return 1;
}

void GroupsUpdate(int mode) {
  // Emptied in every mode. For modes other than 1 and 3 the records keep their numbers although
  // the table now shows them as free.
  GroupTable = GroupTableRecord{};
  if (mode == 1) {
    for (int i = 1; i <= ObjectBuffer.Count; ++i)
      if (Rec(i).Type != ObjEmpty) RecWrite(i).Group = 0;
    return;
  }
  if (mode != 3) return;
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    ObjectRecord& r = RecWrite(i);
    if (r.Type == ObjEmpty) continue;
    if (r.DeletionGeneration) r.Group = 0;
    // Counting stops at 2, which is all the test below needs and keeps the byte from wrapping in
    // large groups.
    if (GroupTable.Entries[r.Group] < 2) GroupTable.Entries[r.Group]++;
  }
  // Ungrouped records were counted here too; clearing the entry keeps 0 from looking like a group.
  GroupTable.Entries[0] = 0;
  for (int g = 1; g < 256; ++g) {
    if (GroupTable.Entries[g] < 2) GroupTable.Entries[g] = 0;
    else GroupTable.Count++;
  }
  for (int i = 1; i <= ObjectBuffer.Count; ++i) {
    ObjectRecord& r = RecWrite(i);
    if (r.Type != ObjEmpty && !GroupTable.Entries[r.Group]) r.Group = 0;
  }
}

int GroupsRenumber(int first_index) {
  const int first = first_index < 1 ? 1 : first_index;
  // Old number to new number, filled completely before any live record changes, so running out of
  // numbers leaves live groups as they were. With 1 and 2 in use, arriving groups 1 and 4 become 3
  // and 4. Entry 0 stays 0, which keeps ungrouped objects ungrouped.
  uint8_t map[256] = {};
  for (int i = first; i <= ObjectBuffer.Count; ++i) {
    ObjectRecord& r = RecWrite(i);
    if (r.Type == ObjEmpty) continue;
    if (r.DeletionGeneration) {
      r.Group = 0;
      continue;
    }
    if (!r.Group || map[r.Group]) continue;
    const int g = GroupFree();
    if (!g) {
      // The numbers marked so far belong to no record: free them again.
      for (int n = 1; n < 256; ++n)
        if (map[n]) GroupTable.Entries[map[n]] = 0;
      return 0;
    }
    map[r.Group] = (uint8_t)g;
    // Marked at once so that the next GroupFree passes over it.
    GroupTable.Entries[g] = 1;
  }
  for (int i = first; i <= ObjectBuffer.Count; ++i)
    if (IsLive(Rec(i))) RecWrite(i).Group = map[Rec(i).Group];
  GroupTable.Count = GroupsCount();
  return 1;
}
