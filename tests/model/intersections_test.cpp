#include "model/intersections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "model/tolerance.h"
#include "tests/model/geometry_fixtures.h"

namespace {

using geometrytest::MakeOutline;
using geometrytest::PointAt;
using geometrytest::ScopedXarcPieces;

TEST(IntersectLinesTest, ParallelAndNearlyParallelLines) {
  double x = 7, y = 8;
  EXPECT_FALSE(IntersectInfiniteLines(0, 0, 1, 0, 0, 1, 1, 1, x, y));
  EXPECT_EQ(x, 7);  // untouched
  EXPECT_EQ(y, 8);
  ASSERT_TRUE(IntersectInfiniteLines(0, 0, 1, 0, 0, 1, 1, 1 - 1e-9, x, y));
  EXPECT_GT(std::fabs(x), 1e8);  // nearly parallel: far away
  ASSERT_TRUE(IntersectInfiniteLines(0, 0, 2, 2, 0, 2, 2, 0, x, y));
  EXPECT_DOUBLE_EQ(x, 1);
  EXPECT_DOUBLE_EQ(y, 1);
}

TEST(IntersectLinesTest, SegmentFlagRequiresThePointOnBoth) {
  double x = 7, y = 8;
  EXPECT_TRUE(IntersectLines(0, 0, 1, 0, 3, -1, 3, 1, false, x, y));
  EXPECT_EQ(x, 3);
  EXPECT_FALSE(IntersectLines(0, 0, 1, 0, 3, -1, 3, 1, true, x, y));
  EXPECT_EQ(x, 0);  // a miss with the flag clears the point
  EXPECT_EQ(y, 0);
  EXPECT_TRUE(IntersectLines(0, 0, 1, 0, 1, -1, 1, 1, true, x, y));  // at an end
  EXPECT_EQ(x, 1);
}

TEST(WithinSegmentBoxTest, InclusiveAndStrict) {
  struct Case {
    double x, y, x1, y1, x2, y2;
    bool inclusive, expected;
  };
  const Case cases[] = {
      {1, 0, 0, 0, 1, 0, true, true},      // an end, ends included
      {1, 0, 0, 0, 1, 0, false, false},    // an end, strict
      {0.5, 9, 0, 0, 1, 0, false, true},   // horizontal: x alone is tested
      {9, 0.5, 0, 0, 0, 1, false, true},   // vertical: y alone
      {0.5, 0.5, 0, 0, 1, 1, false, true},
      {0.5, 0.5, 0, 0, 1, 0.5, false, false},  // on the top edge of a sloped box
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithinSegmentBox(c.x, c.y, c.x1, c.y1, c.x2, c.y2, c.inclusive), c.expected)
        << c.x << "," << c.y << " in " << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
  }
}

TEST(IsOnSegmentTest, OnTheLineAndWithinTheBox) {
  EXPECT_TRUE(IsOnSegment(0, 0, 2, 2, 1, 1));
  EXPECT_TRUE(IsOnSegment(0, 0, 2, 2, 2, 2));
  EXPECT_FALSE(IsOnSegment(0, 0, 2, 2, 3, 3));
  EXPECT_FALSE(IsOnSegment(0, 0, 2, 2, 1, 1.001));
  // Long lines through the origin: the line constants cancel to nothing there, and
  // a point a hair off the line is still off it.
  EXPECT_TRUE(IsOnSegment(-1000, -1000, 1000, 1000, 0, 0));
  EXPECT_FALSE(IsOnSegment(-1000, -1000, 1000, 1000, 0, 1e-9));
  EXPECT_FALSE(IsOnSegment(-1000, -999.999, 1000, 1000.001, 0, 0.0011));
}

// Every clear crossing of two random segments is found, near the origin too, where
// the line constants of long segments nearly cancel.
TEST(IntersectSegmentsTest, FindsEveryProperCrossing) {
  std::mt19937_64 random(27);
  std::uniform_real_distribution<double> coordinate(-1000, 1000);
  const auto side = [](double ax, double ay, double bx, double by, double px, double py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
  };
  int crossings = 0;
  int missed = 0;
  while (crossings < 50000) {
    double v[8];
    for (double& c : v) c = coordinate(random);
    const auto [ax, ay, bx, by, cx, cy, dx, dy] = v;
    // Clearly proper: each segment's ends lie well apart on both sides of the other.
    const double clear = 1e-3 * std::hypot(bx - ax, by - ay) * std::hypot(dx - cx, dy - cy);
    const double s[4] = {side(ax, ay, bx, by, cx, cy), side(ax, ay, bx, by, dx, dy),
                         side(cx, cy, dx, dy, ax, ay), side(cx, cy, dx, dy, bx, by)};
    if (s[0] * s[1] >= 0 || s[2] * s[3] >= 0) continue;
    if (std::min({std::fabs(s[0]), std::fabs(s[1]), std::fabs(s[2]), std::fabs(s[3])}) < clear) continue;
    ++crossings;
    double x = 0, y = 0;
    if (!IntersectSegments(ax, ay, bx, by, cx, cy, dx, dy, x, y, false)) ++missed;
  }
  EXPECT_EQ(missed, 0);
}

TEST(IntersectSegmentsTest, Cases) {
  struct Case {
    const char* name;
    double ax, ay, bx, by, cx, cy, dx, dy;
    bool endsIncluded, hit;
    double x, y;
  };
  const Case cases[] = {
      {"crossing", 0, 0, 2, 2, 0, 2, 2, 0, false, true, 1, 1},
      {"shared end, included", 0, 0, 1, 0, 1, 0, 1, 1, true, true, 1, 0},
      {"shared end, excluded", 0, 0, 1, 0, 1, 0, 1, 1, false, false, 0, 0},
      {"shared start, excluded", 1, 0, 2, 0, 1, 0, 1, 1, false, false, 0, 0},
      {"T-junction counts excluded", 0, 0, 2, 0, 1, 0, 1, 1, false, true, 1, 0},
      {"apart", 0, 0, 1, 0, 2, -1, 2, 1, true, false, 0, 0},
      {"collinear overlap", 0, 0, 2, 0, 1, 0, 3, 0, true, false, 0, 0},
  };
  for (const Case& c : cases) {
    double x = 0, y = 0;
    EXPECT_EQ(IntersectSegments(c.ax, c.ay, c.bx, c.by, c.cx, c.cy, c.dx, c.dy, x, y, c.endsIncluded), c.hit)
        << c.name;
    EXPECT_EQ(SegmentsIntersect(c.ax, c.ay, c.bx, c.by, c.cx, c.cy, c.dx, c.dy, c.endsIncluded), c.hit) << c.name;
    if (c.hit) {
      EXPECT_DOUBLE_EQ(x, c.x) << c.name;
      EXPECT_DOUBLE_EQ(y, c.y) << c.name;
    }
  }
}

TEST(IntersectCirclesTest, Cases) {
  struct Case {
    const char* name;
    double x1, y1, r1, x2, y2, r2;
    int count;
    double px, py, qx, qy;
  };
  const Case cases[] = {
      {"touching", 0, 0, 1, 2, 0, 1, 2, 1, 0, 1, 0},
      {"apart", 0, 0, 1, 3, 0, 1, 0, 0, 0, 0, 0},
      {"one inside the other", 0, 0, 3, 0.5, 0, 1, 0, 0, 0, 0, 0},
      {"crossing", 0, 0, 1, 1, 0, 1, 2, 0.5, std::sqrt(0.75), 0.5, -std::sqrt(0.75)},
      // Same centre: no crossing point, also for equal radii (the chord is undefined).
      {"same circle", 1, 1, 2, 1, 1, 2, 0, 0, 0, 0, 0},
      {"same centre", 1, 1, 2, 1, 1, 3, 0, 0, 0, 0, 0},
      // Touching, with the square under the root rounding to just below zero.
      {"nearly touching", 0, 0, 0.3, 1, 0, 0.7, 2, 0.3, 0, 0.3, 0},
  };
  for (const Case& c : cases) {
    double px = 9, py = 9, qx = 9, qy = 9;
    EXPECT_EQ(IntersectCircles(c.x1, c.y1, c.r1, c.x2, c.y2, c.r2, px, py, qx, qy), c.count) << c.name;
    EXPECT_NEAR(px, c.px, 1e-12) << c.name;
    EXPECT_NEAR(py, c.py, 1e-12) << c.name;
    EXPECT_NEAR(qx, c.qx, 1e-12) << c.name;
    EXPECT_NEAR(qy, c.qy, 1e-12) << c.name;
  }
}

// The quarter circle X (0, 1), C (0, 0), E (1, 0) about (1, 1).
constexpr double kX[2] = {0, 1}, kC[2] = {0, 0}, kE[2] = {1, 0};

int HitCurve(double s1x, double s1y, double s2x, double s2y, double& x1, double& y1, double& x2, double& y2,
             bool endsIncluded) {
  return IntersectSegmentXarc(kX[0], kX[1], kC[0], kC[1], kE[0], kE[1], s1x, s1y, s2x, s2y, x1, y1, x2, y2,
                              endsIncluded);
}

TEST(IntersectSegmentXarcTest, OneCrossingLandsOnTheChordBetweenNeighbouringSamples) {
  ScopedXarcPieces pieces(36);
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ASSERT_EQ(HitCurve(0.5, -1, 0.5, 2, x1, y1, x2, y2, false), 1);
  EXPECT_DOUBLE_EQ(x1, 0.5);
  // On the chord between the samples whose x bracket 0.5, a hair inside the circle.
  int i = 0;
  double ax = 0, ay = 1, bx = 0, by = 0;
  for (;; ++i) {
    XarcSamplePoint(bx, by, kX[0], kX[1], kC[0], kC[1], kE[0], kE[1], i + 1);
    if (bx >= 0.5) break;
    ax = bx;
    ay = by;
  }
  EXPECT_TRUE(IsOnSegment(ax, ay, bx, by, x1, y1));
  EXPECT_GT(y1, 1 - std::sqrt(0.75));
  EXPECT_LT(y1, 1 - std::sqrt(0.75) + 1e-3);
}

TEST(IntersectSegmentXarcTest, TwoCrossingsInChordOrder) {
  ScopedXarcPieces pieces(36);
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // The line x + y = 0.8 cuts the bulge of the arc twice.
  ASSERT_EQ(HitCurve(-0.2, 1.0, 1.0, -0.2, x1, y1, x2, y2, true), 2);
  EXPECT_GT(y1, y2);  // the first hit is the one nearer X
  EXPECT_NEAR(std::hypot(x1 - 1, y1 - 1), 1, 1e-3);
  EXPECT_NEAR(std::hypot(x2 - 1, y2 - 1), 1, 1e-3);
  EXPECT_NEAR(x1 + y1, 0.8, 1e-12);
}

TEST(IntersectSegmentXarcTest, ASegmentThatOnlyMeetsTheCurvesEnd) {
  ScopedXarcPieces pieces(36);
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  EXPECT_EQ(HitCurve(0, 1, -1, 2, x1, y1, x2, y2, true), 1);
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(y1, 1);
  EXPECT_EQ(HitCurve(0, 1, -1, 2, x1, y1, x2, y2, false), 0);
  EXPECT_EQ(HitCurve(5, 5, 6, 6, x1, y1, x2, y2, true), 0);  // far away
}

TEST(IntersectXarcsTest, TwoCrossingArcs) {
  ScopedXarcPieces pieces(36);
  // Curve 2: the lower right quarter of the circle of radius 1 about (0.5, 1).
  double hx[4] = {}, hy[4] = {};
  ASSERT_EQ(IntersectXarcs(kX[0], kX[1], kC[0], kC[1], kE[0], kE[1], 0.5, 0, 1.5, 0, 1.5, 1, hx, hy, false), 1);
  EXPECT_NEAR(hx[0], 0.75, 5e-3);
  EXPECT_NEAR(hy[0], 1 - std::sqrt(1 - 0.0625), 5e-3);
}

TEST(IntersectObjectSegmentsTest, DispatchesOnThePointTypes) {
  ScopedXarcPieces pieces(36);
  // A: a quarter-circle piece; B: a straight slash through it and a vertical.
  auto a = MakeOutline({{0, 1, 'X'}, {0, 0, 'C'}, {1, 0, 'L'}, {1, 1, 'L'}});
  auto b = MakeOutline({{-0.2, 1.0, 'L'}, {1.0, -0.2, 'L'}, {0.5, 2, 'O'}});
  auto c = MakeOutline({{0.5, 0, 'X'}, {1.5, 0, 'C'}, {1.5, 1, 'L'}});
  PointClass p1, p2, p3, p4;
  struct Case {
    const char* name;
    const ObjectClass* a;
    int pa;
    const ObjectClass* b;
    int pb;
    int hits;
  };
  const Case cases[] = {
      {"curve with straight", a.get(), 0, b.get(), 0, 2},
      {"straight with curve", b.get(), 0, a.get(), 0, 2},
      {"straight with straight", a.get(), 3, b.get(), 1, 1},  // (1, 1)-(0, 1) with (1, -0.2)-(0.5, 2)
      {"curve with curve", a.get(), 0, c.get(), 0, 1},
      {"corner starts nothing", a.get(), 1, b.get(), 0, 0},
      {"open point starts nothing", b.get(), 2, a.get(), 0, 0},
  };
  for (const Case& t : cases) {
    EXPECT_EQ(IntersectObjectSegments(t.a, PointAt(*t.a, t.pa), t.b, PointAt(*t.b, t.pb), p1, p2, p3, p4, true),
              t.hits)
        << t.name;
  }
  ASSERT_EQ(IntersectObjectSegments(a.get(), PointAt(*a, 3), b.get(), PointAt(*b, 1), p1, p2, p3, p4, true), 1);
  EXPECT_DOUBLE_EQ(p1.y, 1);
  EXPECT_NEAR(p1.x, 1 - 0.5 * 1.2 / 2.2, 1e-12);
}

}  // namespace
