/*
 * Checks how an arrow point keeps size-keyed break points of dx and dy. The records stay sorted by
 * size, one per size, and a size is looked up as the last break point at or below it. Size 0 acts
 * as the base, and -1 names that base in SetDx and SetDy. MakeArrow sets its records in the given
 * order, so a later record for the same size overwrites an earlier one, as the second record for
 * size 2 does in the shuffled arrow.
 */
#include "model/arrow_point.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

ArrowPointClass MakeArrow(std::initializer_list<ArrowBreakPoint> records, const AnsiString& name = "") {
  ArrowPointClass arrow;
  arrow.SetName(name);
  for (const ArrowBreakPoint& b : records) arrow.SetBreakPoint(b.size, b.dx, b.dy);
  return arrow;
}

TEST(ArrowPointTest, ValueAtSizeIsThatOfTheLastBreakPointNotAboveIt) {
  const ArrowPointClass arrow = MakeArrow({{3, 0.75, 0.25}, {0, 0.5, 0.0}});
  struct Case {
    int size;
    double dx, dy;
  };
  // A size below the first break point, -1 here, still reads the base values.
  for (const Case& c : {Case{-1, 0.5, 0.0}, Case{0, 0.5, 0.0}, Case{2, 0.5, 0.0},
                        Case{3, 0.75, 0.25}, Case{23, 0.75, 0.25}}) {
    SCOPED_TRACE(c.size);
    EXPECT_EQ(arrow.GetDx(c.size), c.dx);
    EXPECT_EQ(arrow.GetDy(c.size), c.dy);
  }
  // Records stay sorted whatever order they were set in.
  ASSERT_EQ(arrow.BreakPoints().size(), 2u);
  EXPECT_EQ(arrow.BreakPoints()[0].size, 0);
  const ArrowPointClass shuffled = MakeArrow({{7, 0, 0}, {2, 0, 0}, {9, 0, 0}, {5, 0, 0}, {2, 1, 1}});
  std::vector<int> sizes;
  for (const ArrowBreakPoint& b : shuffled.BreakPoints()) sizes.push_back(b.size);
  EXPECT_EQ(sizes, (std::vector<int>{2, 5, 7, 9}));
  EXPECT_EQ(shuffled.GetDx(2), 1.0);

  // Without a size-0 record, sizes below the first break read 0, as does an arrow with no records.
  const ArrowPointClass noBase = MakeArrow({{5, 1.0, 2.0}});
  EXPECT_EQ(noBase.GetDx(4), 0.0);
  EXPECT_EQ(noBase.GetDy(5), 2.0);
  EXPECT_EQ(ArrowPointClass().GetDx(7), 0.0);
}

TEST(ArrowPointTest, SettingOneComponentKeepsTheOtherInForce) {
  ArrowPointClass arrow = MakeArrow({{0, 0.0, 0.1}});
  // SetDx at size 5 adds a record there, carrying over dy 0.1 from the break point in force.
  arrow.SetDx(0.2, 5);
  EXPECT_EQ(arrow.BreakPoints(),
            (std::vector<ArrowBreakPoint>{{0, 0.0, 0.1}, {5, 0.2, 0.1}}));

  arrow.SetDy(0.3, -1);  // -1 is the base size
  EXPECT_EQ(arrow.BreakPoints()[0], (ArrowBreakPoint{0, 0.0, 0.3}));

  // SetBreak with size -1 changes nothing, unlike SetDy, which takes -1 as the base.
  arrow.SetBreak(9.0, 9.0, -1);  // ignored
  arrow.SetBreakPoint(5, 1.0, 1.5);  // overwrites
  EXPECT_EQ(arrow.BreakPoints(), (std::vector<ArrowBreakPoint>{{0, 0.0, 0.3}, {5, 1.0, 1.5}}));

  arrow.RemoveBreakPoint(5);
  arrow.RemoveBreakPoint(11);  // missing: nothing
  EXPECT_EQ(arrow.BreakPoints().size(), 1u);
}

TEST(ArrowPointTest, BaseSizeAlwaysCountsAsABreakPoint) {
  const ArrowPointClass empty;
  // An arrow with no records still reports a break point at 0, the base size.
  EXPECT_TRUE(empty.HasBreakPoint(0));
  EXPECT_FALSE(empty.HasBreakPoint(-1));
  EXPECT_FALSE(empty.HasBreakPoint(4));
  EXPECT_TRUE(MakeArrow({{4, 1, 1}}).HasBreakPoint(4));
}

TEST(ArrowPointTest, EqualsComparesOnlyTheOtherArrowsBreakPoints) {
  const ArrowPointClass first = MakeArrow({{0, 1, 2}, {3, 4, 5}, {7, 6, 6}}, "A");
  const ArrowPointClass second = MakeArrow({{0, 1, 2}, {3, 4, 5}}, "A");
  // first has a record that second lacks, yet first.Equals(second) holds: only second's records
  // are sought in first, the names must match, and values compare exactly.
  EXPECT_TRUE(first.Equals(second));
  EXPECT_FALSE(second.Equals(first));

  EXPECT_FALSE(first.Equals(MakeArrow({{0, 1, 2}, {3, 4, 5}}, "B")));
  EXPECT_FALSE(second.Equals(MakeArrow({{0, 1, 2}, {3, 4, 5.0000001}}, "A")));
}

TEST(ArrowPointTest, CopyFromLaysTheOtherArrowOverThisOne) {
  ArrowPointClass target = MakeArrow({{0, 9, 9}, {2, 8, 8}, {6, 7, 7}}, "old");
  const ArrowPointClass source = MakeArrow({{0, 1, 1}, {6, 2, 2}, {10, 3, 3}}, "new");
  target.CopyFrom(source);
  EXPECT_EQ(target.Name(), "new");
  // Sizes in both take the source's values, size 2 (only in the target) stays, and the source's
  // size 10 is added.
  EXPECT_EQ(target.BreakPoints(),
            (std::vector<ArrowBreakPoint>{{0, 1, 1}, {2, 8, 8}, {6, 2, 2}, {10, 3, 3}}));
}

}  // namespace
