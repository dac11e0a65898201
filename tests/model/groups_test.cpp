// Creating, dissolving, cleaning up and renumbering groups.
#include "tests/model/model_ops_fixture.h"

namespace {

class Groups : public ModelOpsTest {
 protected:
  // Writes the group number into the record but leaves GroupTable alone. A test that relies on the
  // table has to call GroupsUpdate or fill the entries itself.
  int Member(uint8_t group, bool selected = false) {
    const int i = LineAdd(selected);
    RecWrite(i).Group = group;
    return i;
  }
};

TEST_F(Groups, GroupingOneObjectCreatesNoGroup) {
  const int a = Member(0, true);
  Member(0);
  // One selected object is no error, so the answer is still 1, but no number is used up.
  EXPECT_EQ(1, GroupCreate());
  EXPECT_EQ(0, Rec(a).Group);
  EXPECT_EQ(0, GroupTable.Count);
}

TEST_F(Groups, GroupingTakesMembersOutOfTheirGroupsAndCleansUp) {
  const int a = Member(3, true), b = Member(3, true), c = Member(5, true), d = Member(5);
  const int e = Member(7), f = Member(7);
  // Recounts the table from the records: groups 3, 5 and 7.
  GroupsUpdate(3);
  ASSERT_EQ(3, GroupTable.Count);
  EXPECT_EQ(1, GroupCreate());
  EXPECT_EQ(1, Rec(a).Group);   // 1 was the smallest free number
  EXPECT_EQ(1, Rec(b).Group);
  EXPECT_EQ(1, Rec(c).Group);
  EXPECT_EQ(0, Rec(d).Group);   // group 5 lost its other member
  EXPECT_EQ(7, Rec(e).Group);
  EXPECT_EQ(7, Rec(f).Group);
  // Group 3 is empty, group 5 is dissolved with its single member left, and the new group 1 joins
  // group 7.
  EXPECT_EQ(2, GroupTable.Count);
  EXPECT_EQ(0, GroupTable.Entries[3]);
  EXPECT_EQ(1, GroupDissolve());
  EXPECT_EQ(0, Rec(a).Group);
  EXPECT_EQ(1, GroupsCount());
  EXPECT_EQ(7, Rec(e).Group);
}

TEST_F(Groups, TheLastNumberIsHandedOutThenMessage928) {
  const int a = Member(0, true), b = Member(0, true);
  // Fills the table directly, without objects, so that 255 is the one number left.
  for (int g = 1; g <= 254; ++g) GroupTable.Entries[g] = 2;
  EXPECT_EQ(1, GroupCreate());
  EXPECT_EQ(255, Rec(a).Group);
  EXPECT_EQ(255, Rec(b).Group);
  for (int g = 1; g <= 255; ++g) GroupTable.Entries[g] = 2;
  // A group number set beforehand shows that a refused call leaves the old membership in place.
  RecWrite(a).Group = 9;
  EXPECT_EQ(0, GroupCreate());
  EXPECT_EQ(9, Rec(a).Group);
  EXPECT_EQ(255, Rec(b).Group);
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ("Zuviele Gruppen!   Max.: 255", UiFake.Boxes[0].Text);
}

TEST_F(Groups, RenumberingGivesArrivingGroupsFreeNumbers) {
  Member(1);
  Member(1);
  GroupsUpdate(3);
  // Arriving objects are appended behind the existing ones, and renumbering starts at the first of
  // them. Old group 1 becomes 2 and old group 2 becomes 3; the two must not run together when the
  // number 2 is reused. Objects without a group stay without.
  const int p1 = Member(1), p2 = Member(1), p3 = Member(2), p4 = Member(0), p5 = Member(2);
  EXPECT_EQ(1, GroupsRenumber(p1));
  EXPECT_EQ(2, Rec(p1).Group);
  EXPECT_EQ(2, Rec(p2).Group);
  EXPECT_EQ(3, Rec(p3).Group);
  EXPECT_EQ(0, Rec(p4).Group);
  EXPECT_EQ(3, Rec(p5).Group);
  EXPECT_EQ(1, Rec(1).Group);
  EXPECT_EQ(3, GroupTable.Count);
}

TEST_F(Groups, RenumberingLeavesArrivingGroupsWhenNumbersRunOut) {
  // Just one number is free for two arriving groups. Both have to keep their old numbers, not only
  // the second.
  for (int g = 1; g <= 254; ++g) GroupTable.Entries[g] = 2;
  const int p1 = Member(4), p2 = Member(8);
  EXPECT_EQ(0, GroupsRenumber(p1));
  EXPECT_EQ(4, Rec(p1).Group);
  EXPECT_EQ(8, Rec(p2).Group);
  EXPECT_EQ(0, GroupTable.Entries[255]);   // the number taken for group 4 is free again
  EXPECT_EQ(1u, UiFake.Boxes.size());
}

TEST_F(Groups, DeletedObjectsLeaveTheirGroupInEveryOperation) {
  struct Case {
    const char* Name;
    void (*Run)(int first);
  } cases[] = {
      {"create", [](int) { GroupCreate(); }},
      {"dissolve", [](int) { GroupDissolve(); }},
      {"update", [](int) { GroupsUpdate(3); }},
      {"clear", [](int) { GroupsUpdate(1); }},
      {"renumber", [](int first) { GroupsRenumber(first); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ObjectBuffer.Count = 0;
    // The table has to be reset along with the buffer, or counts from the case before would carry
    // over.
    GroupsUpdate(0);
    const int gone = Member(6, true);
    // The deleted member is still selected and comes first in the buffer, so an operation that
    // went by selection alone would take it along.
    RecWrite(gone).DeletionGeneration = 2;
    Member(6, true);
    Member(6);
    c.Run(gone);
    EXPECT_EQ(0, Rec(gone).Group);
  }
}

}  // namespace
