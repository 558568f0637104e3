#include "model/constructions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "model/intersections.h"
#include "model/tolerance.h"
#include "tests/model/geometry_fixtures.h"

namespace {

using geometrytest::MakeObject;
using geometrytest::MakeOutline;
using geometrytest::PointAt;
using geometrytest::ScopedXarcPieces;
using geometrytest::TypesOf;

PointClass At(double x, double y) { return PointClass(x, y, 0); }

std::vector<std::pair<double, double>> PositionsOf(const ObjectClass& object) {
  std::vector<std::pair<double, double>> positions;
  for (const PointClass* p = object.FirstPoint(); p != nullptr; p = p->Next()) positions.emplace_back(p->x, p->y);
  return positions;
}

using Positions = std::vector<std::pair<double, double>>;

TEST(PlacedPointsTest, PerpendicularAndBeyond) {
  double x = 0, y = 0;
  PerpendicularPoint(x, y, 0, 0, 10, 0, 12, 3);
  EXPECT_NEAR(x, 10, 1e-12);
  EXPECT_NEAR(y, std::sqrt(13.0), 1e-12);
  PerpendicularPoint(x, y, 0, 0, 10, 0, 12, -3);  // the other side
  EXPECT_NEAR(x, 10, 1e-12);
  EXPECT_NEAR(y, -std::sqrt(13.0), 1e-12);
  PointBeyond(0, 0, 1, 0, 1, 2, x, y);
  EXPECT_DOUBLE_EQ(x, 3);
  EXPECT_NEAR(y, 0, 1e-15);
}

TEST(OffsetCornerTest, Cases) {
  struct Case {
    const char* name;
    double p0x, p0y, p2x, p2y;  // legs from P1 = (0, 0)
    double d1, d2;
    int side;
    double x, y;
  };
  const Case cases[] = {
      {"right angle", 0, 1, 1, 0, 1, 1, 0, 1, 1},
      {"right angle, other side", 0, 1, 1, 0, 1, 1, 1, -1, -1},
      {"right angle, unequal distances", 0, 1, 1, 0, 1, 2, 0, 1, 2},
      // Legs in line: d1 straight out on the bisector, no second correction.
      {"straight corner", -1, 0, 1, 0, 1, 3, 0, 0, 1},
  };
  for (const Case& c : cases) {
    PointClass out;
    OffsetCorner(At(c.p0x, c.p0y), At(0, 0), At(c.p2x, c.p2y), c.d1, c.d2, c.side, out);
    EXPECT_NEAR(out.x, c.x, 1e-12) << c.name;
    EXPECT_NEAR(out.y, c.y, 1e-12) << c.name;
  }
}

TEST(PointAlongSegmentTest, StraightAndCurvedEdges) {
  ScopedXarcPieces pieces(36);
  auto piece = MakeOutline({{0, 0, 'L'}, {3, 4, 'X'}, {3, 5, 'C'}, {4, 5, 'O'}});
  PointClass out;
  EXPECT_TRUE(PointAlongSegment(piece.get(), PointAt(*piece, 0), 2.5, out));
  EXPECT_NEAR(out.x, 1.5, 1e-12);
  EXPECT_NEAR(out.y, 2, 1e-12);
  EXPECT_FALSE(PointAlongSegment(piece.get(), PointAt(*piece, 0), 6, out));  // beyond the edge of length 5
  EXPECT_NEAR(out.x, 3.6, 1e-12);                                            // still placed
  EXPECT_FALSE(PointAlongSegment(piece.get(), PointAt(*piece, 2), 0.1, out));  // 'C'
  EXPECT_FALSE(PointAlongSegment(piece.get(), PointAt(*piece, 3), 0.1, out));  // 'O'
  // Along the curve: by the chords; half way lands on the curve's middle (the chords
  // are symmetric about it), past the end fails, before the start too.
  PointClass* x = PointAt(*piece, 1);
  const double length = SegmentLength(piece.get(), x);
  ASSERT_TRUE(PointAlongSegment(piece.get(), x, length / 2, out));
  EXPECT_NEAR(out.x, 4 - std::sqrt(0.5), 1e-3);
  EXPECT_NEAR(out.y, 4 + std::sqrt(0.5), 1e-3);
  EXPECT_TRUE(PointAlongSegment(piece.get(), x, length, out));
  EXPECT_NEAR(out.x, 4, 1e-9);
  EXPECT_FALSE(PointAlongSegment(piece.get(), x, length + 0.01, out));
  EXPECT_FALSE(PointAlongSegment(piece.get(), x, -0.5, out));
}

TEST(PointAtDistanceFromTest, ChoosesTheWayNearerTheCursor) {
  auto square = MakeOutline({{0, 0, 'L'}, {0, 4, 'L'}, {4, 4, 'L'}, {4, 0, 'L'}});
  PointClass out;
  // From the vertex nearest (0.1, 0.1), 1 inch round the outline: up to (0, 1) or
  // back along the closing edge to (1, 0).
  ASSERT_TRUE(PointAtDistanceFrom(square.get(), At(0.1, 0.1), 1, At(-1, 2), out));
  EXPECT_NEAR(out.x, 0, 1e-12);
  EXPECT_NEAR(out.y, 1, 1e-12);
  ASSERT_TRUE(PointAtDistanceFrom(square.get(), At(0.1, 0.1), 1, At(2, -1), out));
  EXPECT_NEAR(out.x, 1, 1e-12);
  EXPECT_NEAR(out.y, 0, 1e-12);
  // Round a corner: 6 inches forward from (0, 0) is (2, 4).
  ASSERT_TRUE(PointAtDistanceFrom(square.get(), At(0, 0), 6, At(2, 5), out));
  EXPECT_NEAR(out.x, 2, 1e-12);
  EXPECT_NEAR(out.y, 4, 1e-12);
  // A distance of many laps lands where its remainder does, at once.
  ASSERT_TRUE(PointAtDistanceFrom(square.get(), At(0, 0), 16e9 + 6, At(2, 5), out));
  EXPECT_NEAR(out.x, 2, 1e-3);
  EXPECT_NEAR(out.y, 4, 1e-3);
  // No object: the cursor, false.
  EXPECT_FALSE(PointAtDistanceFrom(nullptr, At(0, 0), 1, At(7, 8), out));
  EXPECT_EQ(out.x, 7);
  EXPECT_EQ(out.y, 8);
}

TEST(PointAtDistanceFromTest, AnOpenOutlineStopsAtItsEnds) {
  auto open = MakeOutline({{0, 0, 'L'}, {4, 0, 'O'}});
  PointClass out;
  // Forward runs off the end; backward from (0, 0) meets the open end's zero edge.
  EXPECT_FALSE(PointAtDistanceFrom(open.get(), At(0, 0), 5, At(1, 1), out));
  ASSERT_TRUE(PointAtDistanceFrom(open.get(), At(0, 0), 3, At(9, 9), out));
  EXPECT_NEAR(out.x, 3, 1e-12);
}

TEST(PointAtDistanceFromTest, AnInfiniteDistanceGivesNoPoint) {
  // An outline longer than a double holds, round which an infinite distance was
  // walked edge by edge without end.
  const double far = std::numeric_limits<double>::max();
  auto huge = MakeOutline({{0, 0, 'L'}, {far, 0, 'L'}, {far, 1, 'L'}, {0, 1, 'L'}});
  auto square = MakeOutline({{0, 0, 'L'}, {0, 4, 'L'}, {4, 4, 'L'}, {4, 0, 'L'}});
  for (const ObjectClass* object : {huge.get(), square.get()}) {
    for (double distance : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
      PointClass out(5, 6, 'L');
      EXPECT_FALSE(PointAtDistanceFrom(object, At(0, 0), distance, At(1, 1), out));
      EXPECT_EQ(out.x, 5);
      EXPECT_EQ(out.y, 6);
    }
  }
}

TEST(SubcurveCornerTest, TangentsMeetAtTheCornerOfThePart) {
  // Quarter circle about (1, 1) from (0, 1) to (1, 0): the part between the points at
  // t1 and t2 has its corner on the bisector, 1 / cos(half angle) from the centre.
  const double t1 = -1.8, t2 = -2.6;
  const double p1x = 1 + std::sin(t1), p1y = 1 + std::cos(t1), p2x = 1 + std::sin(t2), p2y = 1 + std::cos(t2);
  double x = 0, y = 0;
  ASSERT_TRUE(SubcurveCorner(0, 1, 0, 0, 1, 0, p1x, p1y, p2x, p2y, x, y));
  const double mid = (t1 + t2) / 2, r = 1 / std::cos((t1 - t2) / 2);
  EXPECT_NEAR(x, 1 + r * std::sin(mid), 1e-12);
  EXPECT_NEAR(y, 1 + r * std::cos(mid), 1e-12);
  // The whole curve's corner is its own.
  ASSERT_TRUE(SubcurveCorner(0, 1, 0, 0, 1, 0, 0, 1, 1, 0, x, y));
  EXPECT_NEAR(x, 0, 1e-12);
  EXPECT_NEAR(y, 0, 1e-12);
  // Collinear curve points (the corner on the chord): the midpoint.
  ASSERT_TRUE(SubcurveCorner(0, 0, 1, 1, 2, 2, 0.5, 0.5, 1.5, 1.5, x, y));
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);
  // One point twice: its tangent meets nothing; false, and the outputs keep what
  // they held.
  x = 7;
  y = 8;
  EXPECT_FALSE(SubcurveCorner(0, 1, 0, 0, 1, 0, p1x, p1y, p1x, p1y, x, y));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
}

TEST(MatchXarcCornerTest, MovesTheCornerOntoParallelLegs) {
  // Curve 2 is curve 1 moved by (5, 1) with its corner off place.
  PointClass c2 = At(9, 9);
  MatchXarcCorner(At(0, 2), At(0, 0), At(3, 0), At(5, 3), c2, At(8, 1));
  EXPECT_NEAR(c2.x, 5, 1e-12);
  EXPECT_NEAR(c2.y, 1, 1e-12);
  // Legs that cannot meet: the corner stays.
  c2.x = 9;
  c2.y = 9;
  MatchXarcCorner(At(0, 0), At(1, 0), At(2, 0), At(5, 3), c2, At(8, 1));
  EXPECT_EQ(c2.x, 9);
}

TEST(MatchXarcCornerTest, SharedCornersOfCurvesWithOneCommonEnd) {
  auto a = MakeOutline({{0, 2, 'X'}, {0, 0, 'C'}, {3, 0, 'L'}});
  // B's curve shares the end (3, 0) and the corner, but starts elsewhere.
  auto b = MakeOutline({{1, 2, 'X'}, {0, 0, 'C'}, {3, 0, 'L'}});
  MatchSharedXarcCorners(a.get(), b.get());
  EXPECT_NEAR(PointAt(*b, 1)->x, 1, 1e-12);  // leg from X2 parallel to A's vertical leg
  EXPECT_NEAR(PointAt(*b, 1)->y, 0, 1e-12);
  // Both ends shared: nothing to realign.
  auto c = MakeOutline({{0, 2, 'X'}, {0, 0, 'C'}, {3, 0, 'L'}});
  auto d = MakeOutline({{0, 2, 'X'}, {0, 0, 'C'}, {3, 0, 'L'}});
  PointAt(*d, 1)->x = 0.00001;  // still the same corner to 4 digits
  MatchSharedXarcCorners(c.get(), d.get());
  EXPECT_EQ(PointAt(*d, 1)->x, 0.00001);
}

TEST(CopyPointsOffsetTest, PairwiseWhileBothLast) {
  auto target = MakeOutline({{0, 0, 'L'}, {0, 0, 'L'}, {9, 9, 'L'}});
  auto source = MakeOutline({{1, 2, 'L'}, {3, 4, 'L'}});
  target->AddPlaidPoint(0, 0);
  source->AddPlaidPoint(5, 5);
  source->AddPlaidPoint(6, 6);
  CopyPointsOffset(target.get(), source.get(), 10, 20);
  EXPECT_EQ(PositionsOf(*target), (Positions{{11, 22}, {13, 24}, {9, 9}}));
  EXPECT_EQ(target->PlaidPoints().First()->x, 15);
  EXPECT_EQ(target->PlaidPoints().First()->y, 25);
}

TEST(MergeObjectsTest, SquaresSharingAnEdge) {
  auto a = MakeOutline({{0, 0, 'L'}, {1, 0, 'L'}, {1, 1, 'L'}, {0, 1, 'L'}});
  auto b = MakeOutline({{1, 0, 'L'}, {2, 0, 'L'}, {2, 1, 'L'}, {1, 1, 'L'}});
  MergeObjects(a.get(), b.get());
  EXPECT_EQ(PositionsOf(*a), (Positions{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}}));
  EXPECT_EQ(PositionsOf(*b), (Positions{{1, 0}, {1, 1}}));
}

TEST(MergeObjectsTest, SameWayEdgeIsWalkedBackward) {
  // B runs along the shared edge in the same direction as A.
  auto a = MakeOutline({{0, 0, 'L'}, {1, 0, 'L'}, {1, 1, 'L'}, {0, 1, 'L'}});
  auto b = MakeOutline({{1, 0, 'L'}, {1, 1, 'L'}, {2, 1, 'L'}, {2, 0, 'L'}});
  MergeObjects(a.get(), b.get());
  EXPECT_EQ(PositionsOf(*a), (Positions{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}}));
  EXPECT_EQ(b->PointCount(), 2);
}

TEST(MergeObjectsTest, WithoutACommonEdgeJoinsAtTheClosestPoints) {
  auto a = MakeOutline({{0, 0, 'L'}, {1, 0, 'L'}, {1, 1, 'L'}, {0, 1, 'L'}});
  auto b = MakeOutline({{3, 0, 'L'}, {4, 0, 'L'}, {4, 1, 'L'}, {3, 1, 'L'}});
  MergeObjects(a.get(), b.get());
  // The closest pair is (1, 0)-(3, 0); their neighbours (1, 1) and (3, 1) are nearest,
  // so B's far side goes in between, walked from (3, 0) round to (3, 1).
  EXPECT_EQ(a->PointCount(), 6);
  EXPECT_EQ(b->PointCount(), 2);
  EXPECT_EQ(PositionsOf(*a), (Positions{{0, 0}, {1, 0}, {4, 0}, {4, 1}, {1, 1}, {0, 1}}));
}

TEST(MergeObjectsTest, MovedCornersKeepTheirCurves) {
  auto a = MakeOutline({{0, 0, 'L'}, {1, 0, 'L'}, {1, 1, 'L'}, {0, 1, 'L'}});
  // B (opposite way along the shared edge) has a curve on its far side.
  auto b = MakeOutline({{1, 0, 'X'}, {2, 0, 'C'}, {2, 1, 'L'}, {1, 1, 'L'}});
  MergeObjects(a.get(), b.get());
  EXPECT_EQ(TypesOf(*a), (std::vector<int>{'L', 'X', 'C', 'L', 'L', 'L'}));
  EXPECT_EQ(TypesOf(*b), (std::vector<int>{'L', 'L'}));
}

TEST(MergeObjectsTest, CurvesWalkedBackwardArriveReversed) {
  // B runs the same way as A along the shared edge (1, 0)-(1, 1), so its far side
  // arrives walked backward and each of its curves must start at its old end.
  struct Case {
    const char* name;
    std::initializer_list<geometrytest::Pt> b;
    std::vector<int> types;  // A's types afterwards
  } cases[] = {
      {"a curve inside the run",
       {{1, 0, 'L'}, {1, 1, 'L'}, {2, 1, 'X'}, {2.5, 0.5, 'C'}, {2, 0, 'L'}},
       {'L', 'L', 'X', 'C', 'L', 'L', 'L'}},
      {"a curve ending at the run's first end",
       {{1, 1, 'L'}, {2, 1, 'L'}, {2, 0, 'X'}, {1.5, -0.5, 'C'}, {1, 0, 'L'}},
       {'L', 'X', 'C', 'L', 'L', 'L', 'L'}},
      {"a curve starting at the run's last end",
       {{1, 1, 'X'}, {1.5, 1.5, 'C'}, {2, 1, 'L'}, {2, 0, 'L'}, {1, 0, 'L'}},
       {'L', 'L', 'L', 'X', 'C', 'L', 'L'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto a = MakeOutline({{0, 0, 'L'}, {1, 0, 'L'}, {1, 1, 'L'}, {0, 1, 'L'}});
    auto b = MakeOutline(c.b);
    MergeObjects(a.get(), b.get());
    EXPECT_EQ(a->PointCount(), 7);
    EXPECT_EQ(TypesOf(*a), c.types);
    EXPECT_EQ(TypesOf(*b), (std::vector<int>{'L', 'L'}));
  }
}

TEST(SplitObjectByLineTest, AStraightCutThroughASquare) {
  auto square = MakeOutline({{0, 0, 'L'}, {0, 2, 'L'}, {2, 2, 'L'}, {2, 0, 'L'}});
  auto line = MakeOutline({{1, 2, 'L'}, {1, 0, 'O'}});  // from the top edge down to the bottom
  auto result = MakeOutline({});
  square->SetName("Front");
  SplitObjectByLine(result.get(), square.get(), line.get());
  EXPECT_EQ(PositionsOf(*result), (Positions{{1, 0}, {0, 0}, {0, 2}, {1, 2}}));
  EXPECT_EQ(PositionsOf(*square), (Positions{{1, 2}, {2, 2}, {2, 0}, {1, 0}}));
  EXPECT_EQ(result->GetName(), "Front");
}

TEST(SplitObjectByLineTest, ACutThroughACurveSplitsIt) {
  ScopedXarcPieces pieces(36);
  // A quarter circle about (1, 1) from (0, 1) to (1, 0), closed by two straight edges,
  // cut from the right edge at (1, 0.5) to the curve's middle.
  const double m = 1 - std::sqrt(0.5);
  auto piece = MakeOutline({{0, 1, 'X'}, {0, 0, 'C'}, {1, 0, 'L'}, {1, 1, 'L'}});
  auto line = MakeOutline({{1, 0.5, 'L'}, {m, m, 'O'}});
  auto result = MakeOutline({});
  SplitObjectByLine(result.get(), piece.get(), line.get());
  // The source keeps the first half of the curve, the cut and the top; the result the
  // second half and the lower part of the right edge.
  EXPECT_EQ(TypesOf(*piece), (std::vector<int>{'X', 'C', 'L', 'L', 'L'}));
  EXPECT_EQ(TypesOf(*result), (std::vector<int>{'X', 'C', 'L', 'L'}));
  EXPECT_NEAR(PointAt(*piece, 2)->x, m, 1e-3);
  EXPECT_NEAR(PointAt(*piece, 2)->y, m, 1e-3);
  EXPECT_EQ(PointAt(*piece, 2)->x, PointAt(*result, 0)->x);  // the cut point in both
  EXPECT_EQ(PointAt(*piece, 3)->y, 0.5);
  EXPECT_EQ(PointAt(*result, 3)->x, 1);  // the line's start
  EXPECT_EQ(PointAt(*result, 3)->y, 0.5);
  // The halves keep to the old curve: their corners lie on its legs (up to the cut
  // point's place on a chord rather than on the curve itself).
  EXPECT_NEAR(PointAt(*piece, 1)->x, 0, 1e-3);
  EXPECT_NEAR(PointAt(*result, 1)->y, 0, 1e-3);
}

TEST(ReplacePointRunTest, SwapsARunForAChain) {
  auto a = MakeOutline({{0, 0, 'L'}, {1, 0, 'L'}, {2, 0, 'X'}, {3, 0, 'C'}, {4, 0, 'O'}});
  auto b = MakeOutline({{9, 9, 'L'}});
  auto chain = MakeOutline({{1, 1, 'L'}, {2, 2, 'L'}, {3, 3, 'O'}});
  ReplacePointRun(a.get(), PointAt(*a, 1), PointAt(*a, 2), b.get(), chain->FirstPoint(), PointAt(*chain, 2));
  EXPECT_EQ(PositionsOf(*a), (Positions{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {3, 0}, {4, 0}}));
  EXPECT_EQ(TypesOf(*a), (std::vector<int>{'L', 'L', 'L', 'X', 'C', 'O'}));  // last copy takes Q's type
  EXPECT_EQ(PositionsOf(*b), (Positions{{1, 0}, {2, 0}}));
  EXPECT_EQ(TypesOf(*b), (std::vector<int>{'L', 'O'}));  // B's last takes R's type
}

TEST(ReplacePointRunTest, ARunThatWrapsAndOneThatTakesEverything) {
  auto a = MakeOutline({{0, 0, 'L'}, {1, 0, 'L'}, {2, 0, 'L'}, {3, 0, 'L'}});
  auto b = MakeOutline({});
  auto chain = MakeOutline({{5, 5, 'L'}});
  // From the last point round to the first.
  ReplacePointRun(a.get(), PointAt(*a, 3), PointAt(*a, 0), b.get(), chain->FirstPoint(), nullptr);
  EXPECT_EQ(PositionsOf(*a), (Positions{{1, 0}, {2, 0}, {5, 5}}));
  EXPECT_EQ(PositionsOf(*b), (Positions{{3, 0}, {0, 0}}));
  // The whole ring: the chain is all that is left.
  ReplacePointRun(a.get(), PointAt(*a, 0), PointAt(*a, 2), b.get(), chain->FirstPoint(), nullptr);
  EXPECT_EQ(PositionsOf(*a), (Positions{{5, 5}}));
  EXPECT_EQ(b->PointCount(), 3);
}

TEST(ClipLineToObjectTest, StretchesAcrossAndEndsOnTheOutline) {
  ScopedXarcPieces pieces(36);
  auto diamond = MakeOutline({{0, 1, 'L'}, {1, 2, 'L'}, {2, 1, 'L'}, {1, 0, 'L'}});
  // A short vertical line inside: first stretched to the box (top, then bottom), then
  // ended at the two edges it meets.
  auto vertical = MakeOutline({{0.5, 1, 'L'}, {0.5, 1.2, 'O'}});
  ClipLineToObject(diamond.get(), vertical.get());
  EXPECT_EQ(PositionsOf(*vertical), (Positions{{0.5, 1.5}, {0.5, 0.5}}));
  // A horizontal line uses the box's left and right edges, then ends on the two edges
  // below the top vertex.
  auto horizontal = MakeOutline({{0.9, 1.9, 'L'}, {1.1, 1.9, 'O'}});
  ClipLineToObject(diamond.get(), horizontal.get());
  EXPECT_NEAR(PointAt(*horizontal, 0)->x, 0.9, 1e-12);
  EXPECT_NEAR(PointAt(*horizontal, 1)->x, 1.1, 1e-12);
  // A line that misses the outline stays stretched to the box.
  auto outside = MakeOutline({{5, 1.5, 'L'}, {6, 1.5, 'O'}});
  auto square = MakeOutline({{0, 0, 'L'}, {0, 1, 'L'}, {1, 1, 'L'}, {1, 0, 'L'}});
  ClipLineToObject(square.get(), outside.get());
  EXPECT_EQ(PositionsOf(*outside), (Positions{{0, 1.5}, {1, 1.5}}));
  // The line's edge is the one its first point starts: a line whose first point
  // starts none meets no edge and stays stretched to the box.
  auto untyped = MakeOutline({{0.5, 1, 0}, {0.5, 1.2, 0}});
  ClipLineToObject(diamond.get(), untyped.get());
  EXPECT_EQ(PositionsOf(*untyped), (Positions{{0.5, 2}, {0.5, 0}}));
  // A curved edge ends the line on its chords: the quarter circle about (1, 1) from
  // (0, 1) to (1, 0), closed by the straight edge back to (0, 1).
  auto lens = MakeOutline({{0, 1, 'X'}, {0, 0, 'C'}, {1, 0, 'L'}});
  auto across = MakeOutline({{0.5, 0.1, 'L'}, {0.5, 0.2, 'O'}});
  ClipLineToObject(lens.get(), across.get());
  EXPECT_NEAR(PointAt(*across, 0)->x, 0.5, 1e-12);
  EXPECT_NEAR(PointAt(*across, 0)->y, 1 - std::sqrt(0.75), 2e-3);  // on the curve
  EXPECT_NEAR(PointAt(*across, 1)->y, 0.5, 1e-12);                  // on the chord's edge
}

}  // namespace
