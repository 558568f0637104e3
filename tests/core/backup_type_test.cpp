/*
 * Checks BackupType, which snapshots the items held by a selection tool as pairs of a copy and its
 * live original, read back one by one through NextObjectPair or NextPointPair and a running index.
 * Built with true, the copies are added to the drawing, each just before its original and given
 * new groups with the old names. Built with false, the drawing is left as it was. A test moves the
 * live items and then restores them from the copies. Selecting a grouped object also brings in the
 * rest of its group.
 */
#include "core/backup_type.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "core/select_objects.h"
#include "core/select_points.h"
#include "model/group.h"
#include "tests/core/select_fixtures.h"

namespace {

using selecttest::PointAt;

// A fixture of four three-line pieces in two groups, so that group handling can be observed.
class BackupTypeTest : public selecttest::SelectToolTest {
 protected:
  // "F1" and "F2" in group 5 ("five"), "S" in group 7 ("seven"), "U" in none.
  void AddGroups() {
    f1 = AddPiece("F1", "LLL", {{0, 0}, {1, 0}, {1, 1}});
    f2 = AddPiece("F2", "LLL", {{2, 0}, {3, 0}, {3, 1}});
    s = AddPiece("S", "LLL", {{4, 0}, {5, 0}, {5, 1}});
    u = AddPiece("U", "LLL", {{6, 0}, {7, 0}, {7, 1}});
    drawing->AddGroup(std::make_shared<GroupClass>(5, "five"));
    drawing->AddGroup(std::make_shared<GroupClass>(7, "seven"));
    f1->SetGroupId(5);
    f2->SetGroupId(5);
    s->SetGroupId(7);
  }
  ObjectClass *f1 = nullptr, *f2 = nullptr, *s = nullptr, *u = nullptr;
};

TEST_F(BackupTypeTest, CopiesOfTwoGroupsGetTwoNewGroupsWithTheSameNames) {
  AddGroups();
  SelectObj tool(FuncOptions{});
  // F1 brings its group mate F2 along, so three selections make four pairs.
  for (ObjectClass* object : {f1, s, u}) tool.SelectItem(object, nullptr);
  {
    // The backup lives only inside this block. The object count afterwards shows that the copies
    // stay in the drawing after it is destroyed.
    BackupType backup(&tool, true);
    ASSERT_EQ(backup.Pairs().size(), 4u);
    // Each copy lies just before its original and is grouped apart from it.
    std::vector<std::string> order;
    for (const ObjectClass* object : drawing->Objects()) order.push_back(object->Name());
    EXPECT_EQ(order, (std::vector<std::string>{"F1", "F1", "F2", "F2", "S", "S", "U", "U"}));
    std::set<int> newGroups;
    int index = 0;
    ObjectClass *copy = nullptr, *live = nullptr;
    // The loop advances index itself, and it ends at 4, one past the last pair.
    while (backup.NextObjectPair(copy, live, index)) {
      EXPECT_EQ(drawing->Objects().Contains(copy), true);
      if (live->groupId == 0) {
        EXPECT_EQ(copy->groupId, 0) << live->Name();
        continue;
      }
      EXPECT_NE(copy->groupId, live->groupId) << live->Name();
      EXPECT_EQ(drawing->GroupName(copy->groupId), drawing->GroupName(live->groupId));
      newGroups.insert(copy->groupId);
    }
    EXPECT_EQ(index, 4);
    EXPECT_EQ(newGroups.size(), 2u);
    EXPECT_EQ(drawing->GroupMember(*newGroups.begin(), 3), nullptr);
    // Because copies come first, the drawing's first object is F1's copy and its third is F2's
    // copy.
    ObjectClass* copyOfF1 = drawing->Objects().First();
    EXPECT_EQ(copyOfF1->groupId, drawing->Objects().First()->Next()->Next()->groupId)
        << "the copies of F1 and F2 share their new group";
  }
  EXPECT_EQ(drawing->ObjectCount(), 8) << "added copies belong to the drawing";
}

TEST_F(BackupTypeTest, RestoringFromTheSnapshotGivesTheOriginalPoints) {
  AddTwoSquares();
  const int objectsBefore = drawing->ObjectCount();
  const auto positions = [](const ObjectClass* object) {
    std::vector<std::pair<double, double>> at;
    for (const PointClass* p : object->Points()) at.emplace_back(p->x, p->y);
    return at;
  };
  const auto original = positions(a);

  // Points: the live points move, their copies do not.
  SelectPoint points(FuncOptions{});
  points.SelectItem(a, PointAt(a, 1));
  points.SelectItem(a, PointAt(a, 2));
  // False: the copies stay out of the drawing, which is what the final object count checks.
  BackupType pointBackup(&points, false);
  PointAt(a, 1)->x += 3.5;
  PointAt(a, 2)->y -= 1.25;
  int index = 0;
  PointClass *copy = nullptr, *live = nullptr;
  std::vector<PointClass*> restored;
  while (pointBackup.NextPointPair(copy, live, index)) {
    live->x = copy->x;
    live->y = copy->y;
    restored.push_back(live);
  }
  EXPECT_EQ(restored, (std::vector<PointClass*>{PointAt(a, 1), PointAt(a, 2)}))
      << "newest first, the reverse of the tool's items";
  EXPECT_EQ(positions(a), original);
  ObjectClass *objectCopy = nullptr, *objectLive = nullptr;
  index = 0;
  // A point backup still yields one object step, but with a null copy.
  ASSERT_TRUE(pointBackup.NextObjectPair(objectCopy, objectLive, index));
  EXPECT_EQ(objectCopy, nullptr) << "a point pair has no objects";

  // Objects: the copy keeps the outline while the live object is dragged.
  SelectObj objects(FuncOptions{});
  objects.SelectItem(a, nullptr);
  BackupType objectBackup(&objects, false);
  for (PointClass* p : a->Points()) p->x += 10.0;
  index = 0;
  while (objectBackup.NextObjectPair(objectCopy, objectLive, index))
    CopyPointsOffset(objectLive, objectCopy, 0.0, 0.0);
  EXPECT_EQ(positions(a), original);
  EXPECT_EQ(drawing->ObjectCount(), objectsBefore) << "without copies the drawing is untouched";
}

TEST_F(BackupTypeTest, AnEmptySelectionHasNoPairs) {
  SelectObj tool(FuncOptions{});
  BackupType backup(&tool, true);
  ObjectClass *copy = nullptr, *live = nullptr;
  PointClass *pointCopy = nullptr, *pointLive = nullptr;
  int index = 0;
  EXPECT_FALSE(backup.NextObjectPair(copy, live, index));
  EXPECT_FALSE(backup.NextPointPair(pointCopy, pointLive, index));
  // A negative index yields no pair either.
  index = -1;
  EXPECT_FALSE(backup.NextObjectPair(copy, live, index));
  EXPECT_EQ(drawing->ObjectCount(), 0);
}

}  // namespace
