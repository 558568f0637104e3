#include "model/areas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/model/geometry_fixtures.h"

namespace {

using geometrytest::MakeOutline;
using geometrytest::ScopedXarcPieces;

TEST(SignedAreaTest, ClockwiseIsPositive) {
  auto clockwise = MakeOutline({{0, 0, 'L'}, {0, 1, 'L'}, {1, 1, 'L'}, {1, 0, 'L'}});
  auto counter = MakeOutline({{0, 0, 'L'}, {1, 0, 'L'}, {1, 1, 'L'}, {0, 1, 'L'}});
  EXPECT_DOUBLE_EQ(SignedArea(clockwise.get()), 1);
  EXPECT_DOUBLE_EQ(SignedArea(counter.get()), -1);
  // An open outline has no closing edge: only the two edges from (0, 0) up and across.
  auto open = MakeOutline({{0, 0, 'L'}, {0, 1, 'L'}, {1, 1, 'O'}});
  EXPECT_DOUBLE_EQ(SignedArea(open.get()), 1);
}

TEST(SignedAreaTest, CurvesCountAsTheirChords) {
  ScopedXarcPieces pieces(36);
  // The corner square (0, 0)-(1, 1) less the quarter disc about (1, 1), clockwise: its
  // area is 1 - pi/4 less the slivers between arc and chords.
  auto piece = MakeOutline({{0, 0, 'L'}, {0, 1, 'X'}, {0, 0, 'C'}, {1, 0, 'L'}});
  const double step = 3.141592653589793 / 2 / 35;
  const double sliver = 0.5 * (step - std::sin(step));  // between one chord and its arc
  EXPECT_NEAR(SignedArea(piece.get()), 1 - 3.141592653589793 / 4 + 35 * sliver, 1e-12);
}

TEST(CentroidTest, MeansAndBoxes) {
  auto a = MakeOutline({{0, 0, 'L'}, {4, 0, 'L'}, {4, 2, 'L'}});
  auto b = MakeOutline({{10, 10, 'X'}, {12, 10, 'C'}, {12, 12, 'L'}});
  double x = 0, y = 0;
  ASSERT_TRUE(ObjectCentroid(a.get(), x, y));
  EXPECT_DOUBLE_EQ(x, 8.0 / 3);
  EXPECT_DOUBLE_EQ(y, 2.0 / 3);
  const std::vector<ObjectClass*> both = {a.get(), b.get()};
  ASSERT_TRUE(VertexCentroid(both, x, y));
  EXPECT_DOUBLE_EQ(x, (8.0 + 34) / 6);
  EXPECT_DOUBLE_EQ(y, (2.0 + 32) / 6);
  ASSERT_TRUE(ExtentCentre(both, x, y));  // corners count, curve samples do not
  EXPECT_DOUBLE_EQ(x, 6);
  EXPECT_DOUBLE_EQ(y, 6);
  PointClass centre;
  ASSERT_TRUE(ExtentCentrePt(both, centre));
  EXPECT_DOUBLE_EQ(centre.x, 6);
  // Nothing to average: false, outputs untouched.
  auto empty = MakeOutline({});
  x = y = 7;
  EXPECT_FALSE(ObjectCentroid(empty.get(), x, y));
  EXPECT_FALSE(VertexCentroid(std::vector<ObjectClass*>{}, x, y));
  EXPECT_FALSE(ExtentCentre(std::vector<ObjectClass*>{empty.get()}, x, y));
  EXPECT_EQ(x, 7);
}

TEST(CountCrossingsTest, EndsExcluded) {
  auto square = MakeOutline({{0, 0, 'L'}, {0, 2, 'L'}, {2, 2, 'L'}, {2, 0, 'L'}});
  EXPECT_EQ(CountCrossings(square.get(), -1, 1, 3, 1), 2);
  EXPECT_EQ(CountCrossings(square.get(), 1, 1, 3, 1), 1);
  EXPECT_EQ(CountCrossings(square.get(), 1, 1, 1.5, 1), 0);
  // A segment from a corner outwards touches the two edges there only at their
  // shared end with it: no crossing.
  EXPECT_EQ(CountCrossings(square.get(), 2, 2, 3, 3), 0);
}

TEST(PointInObjectTest, Cases) {
  ScopedXarcPieces pieces(36);
  // The ray runs from the point to one inch beyond the box's top-left corner, (-1, 3)
  // for the square: from its centre it passes exactly through the vertex (0, 2), where
  // the outline crosses it: one crossing, not one per edge.
  auto square = MakeOutline({{0, 0, 'L'}, {0, 2, 'L'}, {2, 2, 'L'}, {2, 0, 'L'}});
  // The ray from (0.25, 0.5) toward (-1, 3) only touches the diamond's vertex (0, 1).
  auto diamond = MakeOutline({{0, 1, 'L'}, {1, 2, 'L'}, {2, 1, 'L'}, {1, 0, 'L'}});
  // The ray from (2.6, 0.2) toward (-1, 5) touches the notch's tip (2, 1) from below.
  auto notched = MakeOutline({{0, 0, 'L'}, {0, 4, 'L'}, {2, 1, 'L'}, {4, 4, 'L'}, {4, 0, 'L'}});
  // The quarter disc's complement in the unit square (a curve).
  auto curved = MakeOutline({{0, 0, 'L'}, {0, 1, 'X'}, {0, 0, 'C'}, {1, 0, 'L'}});
  struct Case {
    const char* name;
    ObjectClass* object;
    double x, y;
    bool inside;
  };
  const Case cases[] = {
      {"square centre: ray through a crossing vertex", square.get(), 1, 1, true},
      {"ray through the same vertex from lower right", square.get(), 1.5, 0.5, true},
      {"ray through no vertex", square.get(), 1.5, 1, true},
      {"outside the extent", square.get(), 5, 1, false},
      {"below the extent", square.get(), 1, -0.5, false},
      // On an edge: the edge itself is crossed where the ray starts.
      {"on the left edge", square.get(), 0, 1, true},
      {"on the bottom edge, the ray crossing the left one too", square.get(), 1, 0, false},
      {"diamond centre", diamond.get(), 1, 1, true},
      {"ray touching a vertex from outside", diamond.get(), 0.25, 0.5, false},
      {"diamond corner region", diamond.get(), 0.2, 0.2, false},
      {"ray touching a notch tip from inside", notched.get(), 2.6, 0.2, true},
      {"in the notch", notched.get(), 2, 3, false},
      {"inside the curved corner", curved.get(), 0.1, 0.1, true},
      {"beyond the curve", curved.get(), 0.9, 0.9, false},
  };
  for (const Case& c : cases) EXPECT_EQ(PointInObject(c.object, c.x, c.y), c.inside) << c.name;
  EXPECT_TRUE(square->extent.computed);  // the containment test refreshes the box
  EXPECT_EQ(square->extent.right, 2);

  // Counted edge by edge, the centre's ray meets the two edges at (0, 2) once each.
  EXPECT_EQ(CountCrossings(square.get(), 1, 1, -1, 3), 2);
}

TEST(IsEvenTest, Values) {
  EXPECT_TRUE(IsEven(0));
  EXPECT_TRUE(IsEven(-2));
  EXPECT_FALSE(IsEven(3));
  EXPECT_FALSE(IsEven(-1));
}

}  // namespace
