/*
 * Table-driven tests for the geometry tolerance helpers. NearlyEqual compares two non-zero values
 * relative to their size, and compares against an exact zero with an absolute bound. Digits 0
 * behaves like 13 digits. The other tests cover four-digit point comparison, inclusive and strict
 * ranges, direction angles in [0, 2π), and angle normalization. Point templates are run over a
 * small struct whose extra tag field shows that only x and y are read or written.
 */
#include "model/tolerance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

struct NearlyCase {
  double a;
  double b;
  // Significant digits of agreement; 0 in these cases behaves as 13.
  double digits;
  bool equal;
};

TEST(NearlyEqualTest, ComparesRelativelyAndAgainstExactZero) {
  // Worked bounds: 1000 × 10⁻⁴ = 0.1, so 1000.05 matches and 1000.2 does not. 1 × 10⁻³ = 0.001
  // separates 1.0009 from 1.0011. Against zero with 4 digits the bound is 10⁻⁴ absolute, so 5e-5
  // passes and 2e-4 fails.
  const NearlyCase cases[] = {
      {0, 1e-14, 0, true},       // below 1e-13 against exact zero
      {1e-14, 0, 0, true},       // either side may be the zero
      {0, 1e-12, 0, false},
      {1e-14, 2e-14, 0, false},  // two non-zero values are compared relatively
      {1e-6, 2e-6, 4, false},
      {0, 5e-5, 4, true},        // digits 4 against zero: below 1e-4
      {0, 2e-4, 4, false},
      {1000, 1000.05, 4, true},  // tolerance 0.1
      {1000, 1000.2, 4, false},
      {-1000, -1000.05, 4, true},
      {1, 1 + 1e-14, 0, true},
      {1, 1 + 1e-12, 0, false},
      {0, 0, 0, true},
      {5, 5, 3, true},
      {-1, 1, 4, false},
      {1, 1.0009, 3, true},
      {1, 1.0011, 3, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NearlyEqual(c.a, c.b, c.digits), c.equal)
        << c.a << " vs " << c.b << " digits " << c.digits;
  }
}

TEST(NearlyEqualTest, LessOrNearlyEqual) {
  EXPECT_TRUE(LessOrNearlyEqual(1, 2, 4));
  // 1000.05 is above 1000 but within the relative 0.1, so it still counts as less or nearly equal.
  EXPECT_TRUE(LessOrNearlyEqual(1000.05, 1000, 4));
  EXPECT_FALSE(LessOrNearlyEqual(1000.2, 1000, 4));
}

TEST(SamePointTest, AgreesToFourDigitsPerAxis) {
  // Each axis uses a relative bound of about a ten-thousandth: 10 allows 0.001, so 10.002 fails.
  // 0.5 allows 5e-5, so 0.50005 passes and 0.5002 fails. Near zero the bound is 10⁻⁴ absolute.
  EXPECT_TRUE(SamePoint(10, 10, 10.001, 9.999));
  EXPECT_FALSE(SamePoint(10, 10, 10.002, 10));
  EXPECT_TRUE(SamePoint(0.5, 0.5, 0.50005, 0.5));
  EXPECT_FALSE(SamePoint(0.5, 0.5, 0.5, 0.5002));
  EXPECT_TRUE(SamePoint(0, 0, 0.00009, -0.00009));
}

TEST(BetweenTest, InclusiveAndStrict) {
  struct Case {
    double a, b, x;
    bool between, strictly;
  };
  // The ends may come in either order. IsBetween takes the ends, even when reached only within 13
  // digits; IsStrictlyBetween never does, so a == b == x is between but not strictly.
  const Case cases[] = {
      {0, 10, 5, true, true},
      {10, 0, 5, true, true},  // either order
      {0, 10, 0, true, false},
      {0, 10, 10, true, false},
      {0, 10, 10 + 1e-13, true, false},  // an end within 13 digits is reached
      {0, 10, 10.001, false, false},
      {0, 10, -1, false, false},
      {3, 3, 3, true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsBetween(c.a, c.b, c.x), c.between) << c.a << " " << c.b << " " << c.x;
    EXPECT_EQ(IsStrictlyBetween(c.a, c.b, c.x), c.strictly) << c.a << " " << c.b << " " << c.x;
  }
}

TEST(AngleTest, DirectionAngles) {
  struct Case {
    double x1, y1, x2, y2, angle;
  };
  // Exactly equal points give π/2. Differences that both lie below 1e-13 give 0. A tiny dy with a
  // real dx is kept as the angle 1e-14.
  const Case cases[] = {
      {0, 0, 0, -1, 1.5 * kPi},
      {0, 0, 0, 1, 0.5 * kPi},
      {0, 0, 0, 0, 0.5 * kPi},       // equal points
      {0, 0, 1e-14, 1e-14, 0},       // both differences below 1e-13
      {0, 0, 1, 1e-14, 1e-14},
      {0, 0, 1, 0, 0},
      {0, 0, -1, 0, kPi},
      {1, 1, 2, 2, kPi / 4},
      {0, 0, 1, -1, 1.75 * kPi},     // below the x axis comes out positive
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(AngleOf(c.x1, c.y1, c.x2, c.y2), c.angle)
        << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
  }
  EXPECT_EQ(AngleOf(0, 0, 0, -1), 1.5 * kPi);  // exactly
}

TEST(AngleTest, NormalizeAngle) {
  // Results land in [0, 2π). 2π itself maps to exactly 0, 5π to π, and −4.5π to 1.5π.
  EXPECT_DOUBLE_EQ(NormalizeAngle(-0.5), 2 * kPi - 0.5);
  EXPECT_EQ(NormalizeAngle(2 * kPi), 0.0);
  EXPECT_DOUBLE_EQ(NormalizeAngle(5 * kPi), kPi);
  EXPECT_DOUBLE_EQ(NormalizeAngle(-4.5 * kPi), 1.5 * kPi);
  EXPECT_EQ(NormalizeAngle(1.0), 1.0);
  // The loops give up after 1000 turns in all.
  const double far = -2000 * 2 * kPi;
  EXPECT_LT(NormalizeAngle(far), 0.0);
  EXPECT_GT(NormalizeAngle(-far), 2 * kPi);
}

TEST(DistanceTest, DistanceAndPolarPoint) {
  // A 3-4-5 triangle. PolarPoint from (1, 1) with length 2 at π/2 gives (1, 3); a negative length
  // goes the opposite way, giving (−1, 1).
  EXPECT_DOUBLE_EQ(Distance(1, 2, 4, 6), 5.0);
  double x = 0;
  double y = 0;
  PolarPoint(1, 1, 2, kPi / 2, x, y);
  EXPECT_NEAR(x, 1, 1e-15);
  EXPECT_DOUBLE_EQ(y, 3);
  PolarPoint(1, 1, -2, 0, x, y);
  EXPECT_DOUBLE_EQ(x, -1);
  EXPECT_DOUBLE_EQ(y, 1);
}

TEST(IsLeftOfTest, SidesOfARay) {
  EXPECT_TRUE(IsLeftOf(0, 0, 1, 0, 0.5, 1));
  EXPECT_FALSE(IsLeftOf(0, 0, 1, 0, 0.5, -1));
  // Points on the ray's line count as left when beyond P2 and not left when behind P1.
  EXPECT_TRUE(IsLeftOf(0, 0, 1, 0, 5, 0));    // on the ray beyond P2
  EXPECT_FALSE(IsLeftOf(0, 0, 1, 0, -1, 0));  // straight behind P1
  EXPECT_TRUE(IsLeftOf(0, 0, 0, -1, 1, -1));  // ray pointing down: +x is left
}

TEST(PerpendicularFootTest, FootOnTheLineOrNone) {
  double x = 0;
  double y = 0;
  // The foot is on the infinite line: (2, 0) onto the line through (0, 0) and (2, 2) gives (1, 1),
  // beyond the segment's end.
  ASSERT_TRUE(PerpendicularFoot(0, 0, 10, 0, 3, 4, x, y));
  EXPECT_NEAR(x, 3, 1e-12);
  EXPECT_NEAR(y, 0, 1e-12);
  ASSERT_TRUE(PerpendicularFoot(0, 0, 2, 2, 2, 0, x, y));  // beyond the segment is fine
  EXPECT_NEAR(x, 1, 1e-12);
  EXPECT_NEAR(y, 1, 1e-12);

  x = 7;
  y = 8;
  // Two equal points define no line, so the call returns false and leaves the outputs untouched.
  EXPECT_FALSE(PerpendicularFoot(1, 1, 1, 1, 3, 4, x, y));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
}

// Stands in for a point of an outline: the twins read and write only x and y.
struct Pt {
  double x = 0;
  double y = 0;
  // Never read or written by the helpers; tests check it keeps its value through each call.
  int tag = 0;
};

TEST(PointTwinsTest, ReadAndWriteOnlyXAndY) {
  const Pt a{1, 2, 1};
  const Pt b{4, 6, 2};
  EXPECT_DOUBLE_EQ(PointDistance(a, b), 5);
  EXPECT_DOUBLE_EQ(PointAngle(a, b), AngleOf(1, 2, 4, 6));
  EXPECT_TRUE(SamePointPt(Pt{10, 10}, Pt{10.001, 9.999}));
  EXPECT_FALSE(SamePointPt(a, b));

  Pt out{0, 0, 7};
  PolarPointTo(1, 1, 2, 0, out);
  EXPECT_DOUBLE_EQ(out.x, 3);
  EXPECT_DOUBLE_EQ(out.y, 1);
  EXPECT_EQ(out.tag, 7);
  // Source and destination are the same object, so the helper must read the start before writing:
  // (3, 1) moved 1 at π/2 gives (3, 2).
  PolarPointFrom(out, 1, kPi / 2, out);  // from and out the same point
  EXPECT_DOUBLE_EQ(out.x, 3);
  EXPECT_DOUBLE_EQ(out.y, 2);

  ASSERT_TRUE(PerpendicularFootPt(Pt{0, 0}, Pt{10, 0}, Pt{3, 4}, out));
  EXPECT_NEAR(out.x, 3, 1e-12);
  EXPECT_NEAR(out.y, 0, 1e-12);
  EXPECT_EQ(out.tag, 7);
}

TEST(MirrorPointTest, MirrorsInTheLine) {
  struct Case {
    Pt p1, p2, p3, image;
  };
  // Reflection in the line through p1 and p2: across y = x, (2, 0) becomes (0, 2); across the y
  // axis, (2, 1) becomes (−2, 1).
  const Case cases[] = {
      {{0, 0}, {10, 0}, {3, 4}, {3, -4}},
      {{0, 0}, {0, 5}, {2, 1}, {-2, 1}},
      {{0, 0}, {1, 1}, {2, 0}, {0, 2}},
      {{0, 0}, {10, 0}, {3, 0}, {3, 0}},  // a point on the line is its own image
  };
  for (const auto& c : cases) {
    Pt out{0, 0, 5};
    EXPECT_TRUE(MirrorPoint(out, c.p1, c.p2, c.p3));
    EXPECT_NEAR(out.x, c.image.x, 1e-12) << c.p3.x << "," << c.p3.y;
    EXPECT_NEAR(out.y, c.image.y, 1e-12) << c.p3.x << "," << c.p3.y;
    EXPECT_EQ(out.tag, 5);
  }
  Pt p3{3, 4};
  // The point being mirrored and the output are the same object, so (3, 4) becomes (3, −4) in
  // place.
  EXPECT_TRUE(MirrorPoint(p3, Pt{0, 0}, Pt{10, 0}, p3));  // in place
  EXPECT_NEAR(p3.y, -4, 1e-12);
}

TEST(MirrorPointTest, NoLineWhenTheTwoPointsCoincide) {
  Pt out{9, 9};
  // With no line the call returns false, yet out still takes p3's coordinates.
  EXPECT_FALSE(MirrorPoint(out, Pt{1, 1}, Pt{1, 1}, Pt{3, 4}));
  EXPECT_EQ(out.x, 3);
  EXPECT_EQ(out.y, 4);
}

TEST(DimensionLengthTest, ByKindLetter) {
  // 'H' gives |dx|, 'V' gives |dy|, and any other letter, including 0, gives the straight
  // distance: 5 for (3, 4).
  EXPECT_EQ(DimensionLength(0, 0, -3, 4, 'H'), 3);
  EXPECT_EQ(DimensionLength(0, 0, 3, -4, 'V'), 4);
  EXPECT_DOUBLE_EQ(DimensionLength(0, 0, 3, 4, 'A'), 5);
  EXPECT_DOUBLE_EQ(DimensionLength(0, 0, 3, 4, 0), 5);
}

}  // namespace
