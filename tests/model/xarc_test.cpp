#include "model/xarc.h"

#include <gtest/gtest.h>

#include <atomic>
#include <tuple>
#include <utility>
#include <cmath>
#include <thread>
#include <vector>

#include "model/intersections.h"
#include "model/tolerance.h"
#include "tests/model/geometry_fixtures.h"

namespace {

using geometrytest::MakeOutline;
using geometrytest::PointAt;
using geometrytest::ScopedXarcPieces;
using geometrytest::TypesOf;

constexpr double kPi = 3.141592653589793;
const double kHalfRoot2 = std::sqrt(2.0) / 2;

// ---- The sample table ----

TEST(XarcTable, HoldsTwelvePiecesUntilTheSettingsAreLoaded) {
  EXPECT_EQ(static_cast<int>(XarcPieces), kXarcPiecesAtStart);
  EXPECT_EQ(CurrentXarcSampleTable()->pieces, 12);
}

TEST(XarcTable, SamplesRunFromXToEInEqualSteps) {
  ScopedXarcPieces pieces(36);
  const auto table = CurrentXarcSampleTable();
  ASSERT_EQ(table->pieces, 36);
  ASSERT_EQ(table->cosines.size(), 36u);
  ASSERT_EQ(table->sines.size(), 36u);
  for (int i = 0; i < 36; ++i) {
    const double t = -kPi / 2 - i * (kPi / 2) / 35;  // 2.5 degrees apart
    EXPECT_NEAR(table->cosines[i], std::cos(t), 1e-14) << i;
    EXPECT_NEAR(table->sines[i], std::sin(t), 1e-14) << i;
  }
  // The end samples are the curve's own points, not the table's rounding of them.
  double x = 0, y = 0;
  XarcSamplePoint(x, y, 0.3, 1.7, 0.1, 0.2, 2.9, 0.4, 0);
  EXPECT_EQ(x, 0.3);
  EXPECT_EQ(y, 1.7);
  XarcSamplePoint(x, y, 0.3, 1.7, 0.1, 0.2, 2.9, 0.4, 35);
  EXPECT_EQ(x, 2.9);
  EXPECT_EQ(y, 0.4);
  XarcSamplePoint(x, y, 0.3, 1.7, 0.1, 0.2, 2.9, 0.4, 500);  // beyond the table: E
  EXPECT_EQ(x, 2.9);
}

// The cut engine takes a curve's samples in one call and relies on them being the
// very numbers taken one by one: its results are compared bit for bit.
TEST(XarcTable, SamplesTakenTogetherAreTheSamplesTakenOneByOne) {
  for (const int count : {2, 12, 36}) {
    ScopedXarcPieces pieces(count);
    const double curve[6] = {0.3, 1.7, 0.1, 0.2, 2.9, 0.4};
    std::vector<std::pair<double, double>> samples(static_cast<std::size_t>(count + 4));
    // From before X to beyond E: the ends are X and E themselves.
    XarcSamplePoints(samples.data(), curve[0], curve[1], curve[2], curve[3], curve[4], curve[5], -2,
                     static_cast<int>(samples.size()));
    for (int k = 0; k < static_cast<int>(samples.size()); ++k) {
      double x = 0, y = 0;
      XarcSamplePoint(x, y, curve[0], curve[1], curve[2], curve[3], curve[4], curve[5], k - 2);
      EXPECT_EQ(samples[static_cast<std::size_t>(k)].first, x) << count << " " << k - 2;
      EXPECT_EQ(samples[static_cast<std::size_t>(k)].second, y) << count << " " << k - 2;
    }
  }
}

TEST(XarcTable, RefusesCountsThatCannotMakeATable) {
  ScopedXarcPieces pieces(20);
  for (int bad : {1, 0, -3, kXarcPiecesMax + 1}) {
    EXPECT_FALSE(SetXarcPieces(bad)) << bad;
    EXPECT_EQ(static_cast<int>(XarcPieces), 20) << bad;
    EXPECT_EQ(CurrentXarcSampleTable()->pieces, 20) << bad;
  }
  XarcPieces = 1;  // the assignment form refuses it too
  EXPECT_EQ(static_cast<int>(XarcPieces), 20);
}

TEST(XarcTable, AReleasedTableIsBuiltAgainForTheSameCount) {
  ScopedXarcPieces pieces(30);
  const auto held = CurrentXarcSampleTable();
  ReleaseXarcSampleTable();
  EXPECT_EQ(held->pieces, 30);  // still usable by whoever holds it
  EXPECT_EQ(static_cast<int>(XarcPieces), 30);
  EXPECT_NE(CurrentXarcSampleTable(), held);
  EXPECT_EQ(CurrentXarcSampleTable()->cosines.size(), 30u);
}

TEST(XarcTable, TwoPiecesSampleOnlyTheEnds) {
  ScopedXarcPieces pieces(2);
  double x = 0, y = 0;
  XarcSamplePoint(x, y, 0, 1, 0, 0, 1, 0, 1);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 0);
}

TEST(XarcTable, AssigningTheCountRebuildsTheTableAtOnce) {
  ScopedXarcPieces pieces(12);
  XarcPieces = 24;
  EXPECT_EQ(CurrentXarcSampleTable()->pieces, 24);
  double x = 0, y = 0;
  XarcSamplePoint(x, y, 0, 1, 0, 0, 1, 0, 12);  // (1 + sin t, 1 + cos t)
  const double t = -kPi / 2 - 12 * (kPi / 2) / 23;
  EXPECT_NEAR(x, 1 + std::sin(t), 1e-12);
  EXPECT_NEAR(y, 1 + std::cos(t), 1e-12);
}

// The macro thread samples curves while the user-interface thread changes the count:
// every reader sees a whole table of the size it says, and the per-thread map cache
// never mixes two curves.
TEST(XarcTable, ReadersAndAWriterOnSeveralThreads) {
  ScopedXarcPieces pieces(12);
  std::atomic<bool> stop{false};
  std::atomic<int> faults{0};
  auto reader = [&](double shift) {
    // Each thread maps its own curve, a quarter circle about (1 + shift, 1).
    while (!stop.load()) {
      const auto table = CurrentXarcSampleTable();
      if (static_cast<int>(table->cosines.size()) != table->pieces ||
          static_cast<int>(table->sines.size()) != table->pieces) {
        ++faults;
      }
      for (int i = 0; i < 40; ++i) {
        double x = 0, y = 0;
        XarcSamplePoint(x, y, shift, 1, shift, 0, 1 + shift, 0, i);
        if (std::fabs(std::hypot(x - 1 - shift, y - 1) - 1) > 1e-12) ++faults;
      }
    }
  };
  std::vector<std::thread> threads;
  for (int k = 0; k < 3; ++k) threads.emplace_back(reader, 10.0 * k);
  for (int round = 0; round < 300; ++round) SetXarcPieces(round % 2 == 0 ? 36 : 13);
  stop = true;
  for (auto& t : threads) t.join();
  EXPECT_EQ(faults.load(), 0);
}

// ---- Map, unmap, tangent and corners ----

TEST(XarcMap, QuarterCircleMiddleAndCentre) {
  // X (0, 1), C (0, 0), E (1, 0): the quarter circle of radius 1 about O = (1, 1).
  double u = 0, v = 0;
  XarcMap(u, v, 0, 1, 0, 0, 1, 0);
  EXPECT_EQ(u, 1);
  EXPECT_EQ(v, 1);
  u = -kHalfRoot2;
  v = -kHalfRoot2;
  XarcMap(u, v, 0, 1, 0, 0, 1, 0);
  EXPECT_NEAR(u, 1 - kHalfRoot2, 1e-15);
  EXPECT_NEAR(v, 1 - kHalfRoot2, 1e-15);
  // (0, -1) is X, (-1, 0) is E and (-1, -1) is C.
  const double cases[3][4] = {{0, -1, 0, 1}, {-1, 0, 1, 0}, {-1, -1, 0, 0}};
  for (const auto& c : cases) {
    u = c[0];
    v = c[1];
    XarcMap(u, v, 0, 1, 0, 0, 1, 0);
    EXPECT_EQ(u, c[2]);
    EXPECT_EQ(v, c[3]);
  }
}

TEST(XarcMap, UnmapInvertsTheMapOnASkewedCurve) {
  const double xx = 1, xy = 3, cx = 0.5, cy = 0.2, ex = 4, ey = 0.7;
  for (double t = -kPi / 2; t >= -kPi; t -= 0.3) {
    double x = std::cos(t), y = std::sin(t);
    XarcMap(x, y, xx, xy, cx, cy, ex, ey);
    ASSERT_TRUE(XarcUnmap(x, y, xx, xy, cx, cy, ex, ey));
    EXPECT_NEAR(x, std::cos(t), 1e-12);
    EXPECT_NEAR(y, std::sin(t), 1e-12);
  }
}

TEST(XarcMap, UnmapOfADegenerateCurveFails) {
  double x = 5, y = 6;
  EXPECT_FALSE(XarcUnmap(x, y, 0, 0, 1, 1, 2, 2));  // collinear: left alone
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 6);
  EXPECT_FALSE(XarcUnmap(x, y, 2, 3, 2, 3, 2, 3));  // a single point: set to C
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 3);
}

TEST(XarcTangent, PointsAlongTheTangentAndFailsAtE) {
  const double xx = 0, xy = 1, cx = 0, cy = 0, ex = 1, ey = 0;
  double tx = 0, ty = 0;
  // At X the tangent is the leg XC (the vertical through x = 0).
  ASSERT_TRUE(XarcTangentPoint(xx, xy, cx, cy, ex, ey, 0, 1, tx, ty));
  EXPECT_NEAR(tx, 0, 1e-12);
  // In the middle of a circular arc the tangent is square to the radius.
  const double mx = 1 - kHalfRoot2, my = 1 - kHalfRoot2;
  ASSERT_TRUE(XarcTangentPoint(xx, xy, cx, cy, ex, ey, mx, my, tx, ty));
  EXPECT_NEAR((tx - mx) * (mx - 1) + (ty - my) * (my - 1), 0, 1e-12);
  // At E there is none; the out point is the corner.
  EXPECT_FALSE(XarcTangentPoint(xx, xy, cx, cy, ex, ey, 1, 0, tx, ty));
  EXPECT_EQ(tx, 0);
  EXPECT_EQ(ty, 0);
  // Neither on a degenerate curve.
  EXPECT_FALSE(XarcTangentPoint(0, 0, 1, 1, 2, 2, 1, 1, tx, ty));
}

TEST(XarcCorners, CornerFromMidpointRecoversTheCorner) {
  const double xx = 1, xy = 3, cx = 0.5, cy = 0.2, ex = 4, ey = 0.7;
  double mx = -kHalfRoot2, my = -kHalfRoot2;
  XarcMap(mx, my, xx, xy, cx, cy, ex, ey);
  double kx = 0, ky = 0;
  XarcCornerFromMidpoint(xx, xy, mx, my, kx, ky, ex, ey);
  EXPECT_NEAR(kx, cx, 1e-12);
  EXPECT_NEAR(ky, cy, 1e-12);
}

TEST(XarcCorners, TangentCornerContinuesTheEdge) {
  double x3 = 1, y3 = 2;
  TangentCorner(0, 0, 1, 0, x3, y3);
  EXPECT_NEAR(x3, 2.2, 1e-15);
  EXPECT_NEAR(y3, 0, 1e-15);
}

TEST(XarcStartAngleTest, ByPointType) {
  PointClass p;
  const std::pair<int, double> cases[] = {{'X', -kPi / 2}, {'C', -kPi}, {'L', 0}, {0, 0}};
  for (const auto& [type, angle] : cases) {
    p.type = type;
    EXPECT_EQ(XarcStartAngle(p), angle) << type;
  }
}

// ---- Lengths, flattening and splitting (on outlines) ----

// The chords of the quarter circle of radius 1 at n samples: n - 1 chords of
// 2 sin(step / 2).
double QuarterCircleChordSum(int n) { return (n - 1) * 2 * std::sin(kPi / 2 / (n - 1) / 2); }

TEST(SegmentLengthTest, ByPointType) {
  ScopedXarcPieces pieces(36);
  auto piece = MakeOutline({{0, 1, 'X'}, {0, 0, 'C'}, {1, 0, 'L'}, {1, 1, 'O'}});
  const double curve = SegmentLength(piece.get(), PointAt(*piece, 0));
  EXPECT_NEAR(curve, QuarterCircleChordSum(36), 1e-13);
  EXPECT_LT(curve, kPi / 2);                             // chords, not the arc
  EXPECT_GT(curve, std::sqrt(2.0));                      // longer than |XE|
  EXPECT_EQ(SegmentLength(piece.get(), PointAt(*piece, 1)), 0);  // 'C'
  EXPECT_EQ(SegmentLength(piece.get(), PointAt(*piece, 2)), 1);  // 'L'
  EXPECT_EQ(SegmentLength(piece.get(), PointAt(*piece, 3)), 0);  // 'O'
  EXPECT_EQ(SegmentLength(piece.get(), nullptr), 0);
}

TEST(SegmentLengthTest, FollowsTheSampleCount) {
  auto piece = MakeOutline({{0, 1, 'X'}, {0, 0, 'C'}, {1, 0, 'L'}});
  for (int n : {2, 3, 12, 36, 100}) {
    ScopedXarcPieces pieces(n);
    EXPECT_NEAR(SegmentLength(piece.get(), piece->FirstPoint()), QuarterCircleChordSum(n), 1e-13) << n;
  }
}

TEST(DecurveObjectTest, ReplacesEveryCurveBySampledEdges) {
  ScopedXarcPieces pieces(36);
  auto piece = MakeOutline({{0, 1, 'X'}, {0, 0, 'C'}, {1, 0, 'L'}, {1, 1, 'L'}});
  DecurveObject(piece.get());
  ASSERT_EQ(piece->PointCount(), 4 + 33);
  for (const PointClass* p = piece->FirstPoint(); p != nullptr; p = p->Next()) EXPECT_EQ(p->type, 'L');
  // Every new point lies on the circle, in order from X to E.
  int i = 0;
  for (const PointClass* p = piece->FirstPoint(); i < 36; p = p->Next(), ++i) {
    double x = 0, y = 0;
    XarcSamplePoint(x, y, 0, 1, 0, 0, 1, 0, i);
    EXPECT_EQ(p->x, x) << i;
    EXPECT_EQ(p->y, y) << i;
  }
}

TEST(DecurveObjectTest, TwoCurvesAndACurveThatClosesTheRing) {
  ScopedXarcPieces pieces(12);
  // E of the second curve is the first point: its corner is the last point.
  auto piece = MakeOutline({{0, 0, 'X'}, {0, 1, 'C'}, {1, 1, 'X'}, {2, 1, 'C'}});
  DecurveObject(piece.get());
  EXPECT_EQ(piece->PointCount(), 4 + 2 * 9);
  EXPECT_EQ(TypesOf(*piece), std::vector<int>(22, 'L'));
  EXPECT_EQ(piece->FirstPoint()->x, 0);
  double lastX = 0, lastY = 0;
  XarcSamplePoint(lastX, lastY, 1, 1, 2, 1, 0, 0, 10);
  EXPECT_EQ(piece->LastPoint()->x, lastX);
  EXPECT_EQ(piece->LastPoint()->y, lastY);
}

// After a split each new corner lies on the old curve's tangent at its end (the legs
// XC and CE) and on the tangent at S.
TEST(SplitXarcTest, NewCornersStayOnTheOriginalTangents) {
  const double xx = 1, xy = 3, cx = 0.5, cy = 0.2, ex = 4, ey = 0.7;
  for (double t : {-1.65, -2.0, -2.356, -2.8, -3.1}) {
    auto piece = MakeOutline({{xx, xy, 'X'}, {cx, cy, 'C'}, {0, 0, 'X'}, {0, 0, 'C'}, {ex, ey, 'L'}});
    PointClass* x = PointAt(*piece, 0);
    PointClass* c = PointAt(*piece, 1);
    PointClass* s = PointAt(*piece, 2);
    PointClass* c2 = PointAt(*piece, 3);
    PointClass* e = PointAt(*piece, 4);
    double px = std::cos(t), py = std::sin(t);
    XarcMap(px, py, xx, xy, cx, cy, ex, ey);
    SplitXarc(piece.get(), x, c, e, c, s, c2, px, py);
    EXPECT_NEAR(s->x, px, 1e-9) << t;
    EXPECT_NEAR(s->y, py, 1e-9) << t;
    EXPECT_TRUE(IsOnSegment(xx, xy, cx + 10 * (cx - xx), cy + 10 * (cy - xy), c->x, c->y)) << t;
    EXPECT_TRUE(IsOnSegment(ex, ey, cx + 10 * (cx - ex), cy + 10 * (cy - ey), c2->x, c2->y)) << t;
    // Both corners on the tangent at S.
    double tx = 0, ty = 0;
    ASSERT_TRUE(XarcTangentPoint(xx, xy, cx, cy, ex, ey, px, py, tx, ty));
    const double cross1 = (tx - px) * (c->y - py) - (ty - py) * (c->x - px);
    const double cross2 = (tx - px) * (c2->y - py) - (ty - py) * (c2->x - px);
    EXPECT_NEAR(cross1, 0, 1e-9) << t;
    EXPECT_NEAR(cross2, 0, 1e-9) << t;
    // Each half is a quarter ellipse with the old curve's ends and tangents, so it
    // stays close to it.
    for (const auto& [a, k, b] : {std::tuple{x, c, s}, std::tuple{s, c2, e}}) {
      double mx = -kHalfRoot2, my = -kHalfRoot2;
      XarcMapPts(mx, my, *a, *k, *b);
      ASSERT_TRUE(XarcUnmap(mx, my, xx, xy, cx, cy, ex, ey));
      EXPECT_NEAR(std::hypot(mx, my), 1, 0.02) << t;
    }
  }
}

TEST(SplitXarcTest, AtTheEndTheCornersFallOnTheEnds) {
  auto piece = MakeOutline({{0, 1, 'X'}, {0, 0, 'C'}, {0, 0, 'X'}, {0, 0, 'C'}, {1, 0, 'L'}});
  PointClass* c = PointAt(*piece, 1);
  SplitXarc(piece.get(), PointAt(*piece, 0), c, PointAt(*piece, 4), c, PointAt(*piece, 2), PointAt(*piece, 3),
            1, 0);
  EXPECT_EQ(PointAt(*piece, 2)->x, 1);
  EXPECT_NEAR(c->x, 0, 1e-15);
  EXPECT_NEAR(c->y, 1, 1e-15);
  EXPECT_NEAR(PointAt(*piece, 3)->x, 1, 1e-15);
  EXPECT_NEAR(PointAt(*piece, 3)->y, 0, 1e-15);
}

TEST(XarcObjectForms, MapAtTakesTheEndFromTheRing) {
  auto piece = MakeOutline({{1, 0, 'L'}, {0, 1, 'X'}, {0, 0, 'C'}});  // E wraps to the first point
  double u = -1, v = 0;
  XarcMapAt(u, v, piece.get(), PointAt(*piece, 1), PointAt(*piece, 2));
  EXPECT_EQ(u, 1);
  EXPECT_EQ(v, 0);
  double x = 1 - kHalfRoot2, y = 1 - kHalfRoot2;
  ASSERT_TRUE(XarcUnmapAt(x, y, piece.get(), PointAt(*piece, 1), PointAt(*piece, 2)));
  EXPECT_NEAR(x, -kHalfRoot2, 1e-15);
  EXPECT_NEAR(y, -kHalfRoot2, 1e-15);
}

}  // namespace
