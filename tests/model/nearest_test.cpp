#include "model/nearest.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/model/geometry_fixtures.h"

namespace {

using geometrytest::MakeObject;
using geometrytest::MakeOutline;
using geometrytest::PointAt;
using geometrytest::ScopedXarcPieces;

TEST(DistanceToSegmentTest, Cases) {
  struct Case {
    const char* name;
    double px, py, ax, ay, bx, by;
    double distance, nx, ny;
  };
  const Case cases[] = {
      {"foot inside", 5, 5, 0, 0, 10, 0, 5, 5, 0},
      {"before A", -1, 0, 0, 0, 10, 0, 1, 0, 0},
      {"beyond B", 15, 1, 0, 0, 10, 0, std::hypot(5, 1), 10, 0},
      {"vertical", 3, 4, 0, 0, 0, 10, 3, 0, 4},
      {"sloped", 0, 2, 0, 0, 2, 2, std::sqrt(2.0), 1, 1},
      {"sloped, foot outside", 5, 5, 0, 0, 2, 2, std::hypot(3, 3), 2, 2},
      {"P on A", 0, 0, 0, 0, 2, 2, 0, 0, 0},
      {"zero length", 3, 4, 1, 1, 1, 1, std::hypot(2, 3), 1, 1},
      // Too steep or too flat for a slope, yet neither upright nor level.
      {"nearly level", 5, 6, 0, 5, 10, 5 + 1e-11, 1 - 5e-12, 5, 5 + 5e-12},
      {"nearly upright", 6, 5, 5, 0, 5 + 1e-11, 10, 1 - 5e-12, 5 + 5e-12, 5},
      {"nearly level, far out", 2e6, 1, -1e6, 0, 3e6, 1e-7, 1 - 7.5e-8, 2e6, 7.5e-8},
  };
  for (const Case& c : cases) {
    double nx = 99, ny = 99;
    EXPECT_NEAR(DistanceToSegment(c.px, c.py, c.ax, c.ay, c.bx, c.by, nx, ny), c.distance, 1e-12) << c.name;
    EXPECT_NEAR(nx, c.nx, 1e-12) << c.name;
    EXPECT_NEAR(ny, c.ny, 1e-12) << c.name;
  }
}

TEST(ProjectOntoSegmentTest, Cases) {
  struct Case {
    const char* name;
    double px, py, ax, ay, bx, by;
    double distance, nx, ny;
  };
  const Case cases[] = {
      {"inside", 1, 1, 0, 0, 2, 0, 1, 1, 0},
      {"beyond B", 3, 1, 0, 0, 2, 0, std::sqrt(2.0), 2, 0},
      {"before A", -1, 1, 0, 0, 2, 0, std::sqrt(2.0), 0, 0},
      {"sloped", 0, 2, 0, 0, 2, 2, std::sqrt(2.0), 1, 1},
      {"ends the same point", 3, 4, 0, 0, 0, 0, 5, 0, 0},
  };
  for (const Case& c : cases) {
    double nx = 99, ny = 99;
    EXPECT_NEAR(ProjectOntoSegment(c.px, c.py, c.ax, c.ay, c.bx, c.by, nx, ny), c.distance, 1e-12) << c.name;
    EXPECT_NEAR(nx, c.nx, 1e-12) << c.name;
    EXPECT_NEAR(ny, c.ny, 1e-12) << c.name;
  }
  EXPECT_EQ(SegmentEndDot(0, 0, 2, 0, 3, 5), 2);
}

TEST(NearestOnXarcTest, InsideTheSectorTheChordsOutsideTheNearerEnd) {
  ScopedXarcPieces pieces(36);
  // The quarter circle about (1, 1) from X (0, 1) to E (1, 0), in a piece.
  auto piece = MakeOutline({{0, 1, 'X'}, {0, 0, 'C'}, {1, 0, 'L'}});
  PointClass* x = piece->FirstPoint();
  PointClass p, nearest;
  p.x = -1;
  p.y = -1;  // beyond the arc's middle: the nearest point is on a chord near (1 - r, 1 - r)
  const double d = NearestPointOnXarc(piece.get(), x, p, nearest);
  EXPECT_NEAR(nearest.x, 1 - std::sqrt(0.5), 1e-3);
  EXPECT_NEAR(nearest.y, 1 - std::sqrt(0.5), 1e-3);
  EXPECT_NEAR(d, std::hypot(2, 2) - 1, 1e-3);
  EXPECT_NEAR(nearest.x, nearest.y, 1e-12);
  // Outside the sector: the nearer end (X on a tie).
  const struct {
    double px, py, nx, ny;
  } ends[] = {{-1, 3, 0, 1}, {3, -1, 1, 0}, {1, 1, 0, 1}};
  for (const auto& c : ends) {
    p.x = c.px;
    p.y = c.py;
    NearestPointOnXarc(piece.get(), x, p, nearest);
    EXPECT_EQ(nearest.x, c.nx) << c.px << "," << c.py;
    EXPECT_EQ(nearest.y, c.ny) << c.px << "," << c.py;
  }
}

TEST(NearestOnXarcTest, ADegenerateCurveMeasuresToItsFirstLeg) {
  auto piece = MakeOutline({{0, 0, 'X'}, {2, 0, 'C'}, {4, 0, 'L'}});
  PointClass p, nearest;
  p.x = 1;
  p.y = 3;
  EXPECT_DOUBLE_EQ(NearestPointOnXarc(piece.get(), piece->FirstPoint(), p, nearest), 3);
  EXPECT_DOUBLE_EQ(nearest.x, 1);
}

TEST(NearestPointOnObjectTest, OnAVertexTheFirstEdgeInTheListWins) {
  auto square = MakeOutline({{0, 0, 'L'}, {0, 1, 'L'}, {1, 1, 'L'}, {1, 0, 'L'}});
  double nx = 0, ny = 0;
  PointClass* edge = nullptr;
  // (1, 1) ends the edge of point 1 and starts that of point 2: point 1 comes first.
  EXPECT_EQ(NearestPointOnObject(1, 1, square.get(), nx, ny, &edge), 0);
  EXPECT_EQ(edge, PointAt(*square, 1));
  EXPECT_EQ(nx, 1);
  EXPECT_EQ(ny, 1);
  // (0, 0) starts the first edge and ends the closing one: the first point.
  NearestPointOnObject(0, 0, square.get(), nx, ny, &edge);
  EXPECT_EQ(edge, PointAt(*square, 0));
  // The closing edge from (1, 0) back to (0, 0).
  EXPECT_DOUBLE_EQ(NearestPointOnObject(0.5, -2, square.get(), nx, ny, &edge), 2);
  EXPECT_EQ(edge, PointAt(*square, 3));
  PointClass p;
  p.x = 0.5;
  p.y = 0.25;
  EXPECT_DOUBLE_EQ(NearestPointOnObjectPt(p, square.get(), &edge), 0.25);
  EXPECT_DOUBLE_EQ(p.x, 0.5);
  EXPECT_DOUBLE_EQ(p.y, 0);
}

TEST(NearestPointOnObjectTest, ByPointTypeAndObjectKind) {
  ScopedXarcPieces pieces(36);
  double nx = 0, ny = 0;
  PointClass* edge = nullptr;
  // Untyped points are measured to as points.
  auto dots = MakeOutline({{0, 0, 0}, {3, 4, 0}});
  EXPECT_DOUBLE_EQ(NearestPointOnObject(3, 5, dots.get(), nx, ny, &edge), 1);
  EXPECT_EQ(edge, PointAt(*dots, 1));
  // An open outline has no closing edge.
  auto open = MakeOutline({{0, 0, 'L'}, {4, 0, 'L'}, {4, 4, 'O'}});
  EXPECT_DOUBLE_EQ(NearestPointOnObject(1, 2, open.get(), nx, ny, &edge), 2);
  EXPECT_EQ(edge, PointAt(*open, 0));
  // A curve counts in a piece and a marker piece, not in a dimension.
  for (int kind : {'P', 'm'}) {
    auto curve = MakeObject(kind, {{0, 1, 'X'}, {0, 0, 'C'}, {1, 0, 'O'}});
    EXPECT_NEAR(NearestPointOnObject(-1, -1, curve.get(), nx, ny, &edge), std::hypot(2, 2) - 1, 1e-3) << kind;
    EXPECT_EQ(edge, curve->FirstPoint());
  }
  auto dimension = MakeObject('D', {{0, 1, 'X'}, {0, 0, 'C'}, {1, 0, 'O'}});
  EXPECT_EQ(NearestPointOnObject(-1, -1, dimension.get(), nx, ny, &edge), 1e13);
  EXPECT_EQ(edge, nullptr);
  EXPECT_EQ(nx, 0);
}

TEST(FindPointAtTest, FirstOfCoincidentPoints) {
  auto object = MakeOutline({{1, 1, 'L'}, {2, 2, 'L'}, {2, 2.00001, 'L'}, {3, 3, 'L'}});
  EXPECT_EQ(FindPointAt(object.get(), 2, 2), PointAt(*object, 1));
  EXPECT_EQ(FindPointAt(object.get(), 2, 2.00001), PointAt(*object, 1));  // same to 4 digits
  EXPECT_EQ(FindPointAt(object.get(), 5, 5), nullptr);
  EXPECT_EQ(FindPointAt(nullptr, 1, 1), nullptr);
}

}  // namespace
