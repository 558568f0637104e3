// The broad phase: every pair of boxes that meet is found once, near the origin and
// far from it, and nodes filed one by one are found again after the grid has grown.
#include "commands/cut_join_broad_phase.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "commands/cut_join_engine.h"

namespace {

struct Segment {
  CutPoint* Start;
  CutPoint* End;
};

TEST(CutBroadPhaseTest, EveryPairWhoseBoxesMeetIsFoundOnce) {
  struct Case {
    double origin;
    double scale;  // of the spread of the segments
    double length;
  };
  for (const Case c : {Case{0, 10, 0.5}, Case{-3, 10, 20}, Case{1e6, 1, 0.1}, Case{0, 1e-6, 1e-7}}) {
    SCOPED_TRACE(c.origin);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> spread(-c.scale, c.scale);
    std::uniform_real_distribution<double> step(-c.length, c.length);
    std::vector<CutPoint> points;
    points.reserve(600);
    for (int i = 0; i < 300; ++i) {
      const double x = c.origin + spread(random);
      const double y = spread(random);
      points.push_back({x, y});
      // Every tenth a point, or the end of an edge that touches the next one's box.
      points.push_back(i % 10 == 0 ? CutPoint{x, y} : CutPoint{x + step(random), y + step(random)});
    }
    std::vector<Segment> segments;
    for (std::size_t i = 0; i < points.size(); i += 2) segments.push_back({&points[i], &points[i + 1]});
    std::set<std::pair<std::uint32_t, std::uint32_t>> found;
    std::size_t calls = 0;
    ForEachPairWhoseBoxesMeet(segments, [&](std::uint32_t e, std::uint32_t o) {
      EXPECT_LT(e, o);
      found.insert({e, o});
      ++calls;
      return false;
    });
    std::set<std::pair<std::uint32_t, std::uint32_t>> expected;
    for (std::uint32_t e = 0; e < segments.size(); ++e)
      for (std::uint32_t o = e + 1; o < segments.size(); ++o)
        if (SegmentBoxesMeet(&segments[e], &segments[o])) expected.insert({e, o});
    EXPECT_EQ(found, expected);
    EXPECT_EQ(calls, found.size());
    EXPECT_FALSE(expected.empty());
  }
}

TEST(CutBroadPhaseTest, AVisitThatAnswersTrueStopsTheSearch) {
  std::vector<CutPoint> points = {{0, 0}, {1, 1}, {0, 1}, {1, 0}, {0.5, 0}, {0.5, 1}};
  std::vector<Segment> segments = {{&points[0], &points[1]}, {&points[2], &points[3]}, {&points[4], &points[5]}};
  int calls = 0;
  ForEachPairWhoseBoxesMeet(segments, [&](std::uint32_t, std::uint32_t) { return ++calls == 2; });
  EXPECT_EQ(calls, 2);
}

TEST(CutBroadPhaseTest, NodesAreFoundAgainAfterTheIndexGrows) {
  // Far more nodes than the index starts with room for, some within the tolerance
  // of a cell's border, and some taken out again.
  CutPointList nodes;
  std::vector<CutPoint*> made;
  for (int i = 0; i < 20000; ++i) {
    // On a cell's border (up to rounding), or in its middle.
    const double x = (i % 200) * 1e-6 + (i % 2 == 0 ? 0.0 : 0.5e-6);
    const double y = (i / 200) * 0.25 - 7 + (i % 2) * 1e-9;
    bool added = false;
    made.push_back(nodes.FindOrAdd(x, y, added));
    ASSERT_TRUE(added) << i;
  }
  for (int i = 0; i < 20000; ++i) {
    const CutPoint* node = made[static_cast<std::size_t>(i)];
    EXPECT_EQ(nodes.FindEqual(node->X * (1 + 2e-14), node->Y), node) << i;
  }
  nodes.DropFrom(10000);
  EXPECT_EQ(nodes.FindEqual(made[15000]->X, made[15000]->Y), nullptr);
  EXPECT_EQ(nodes.FindEqual(made[5000]->X, made[5000]->Y), made[5000]);
  const CutPoint* again = nodes.FindOrAdd(made[15000]->X, made[15000]->Y);
  ASSERT_EQ(nodes.Count(), 10001u);
  EXPECT_EQ(again, nodes.At(10000));
}

}  // namespace
