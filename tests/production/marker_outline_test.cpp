/*
 * Checks how marker pieces become closed outlines and how outlines are measured against each
 * other. Small helpers build an ObjectClass from typed points, or a VirtualObj straight from
 * vertices, and ExpectClosedRing walks any built outline from edge to edge. The tests cover edge
 * counts and curve sampling, the travel distance from DistanceAlong, the single-edge
 * EdgeHitDistance, and the interior-only test of OutlinesOverlap. Curve tests fix the global Xarc
 * piece count through ScopedPieces so that the sample count is known.
 */
#include "production/marker_outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/object.h"
#include "model/xarc.h"

namespace {

struct Vertex {
  double x;
  double y;
  int type;
};

// Every piece gets type 'm'. Each vertex's type goes to AddPoint unchanged, so tests can pass
// point kinds such as 'L', 'X', 'C', 'O' or unknown ones.
std::unique_ptr<ObjectClass> Piece(std::initializer_list<Vertex> points) {
  auto piece = std::make_unique<ObjectClass>('m');
  for (const Vertex& p : points) piece->AddPoint(p.x, p.y, p.type);
  return piece;
}

// The outline of a w x h rectangle with its lower left corner at (x, y).
VirtualObj Box(double x, double y, double w, double h) {
  // Vertices are added counterclockwise, starting at the lower left corner, and LinkEdges then
  // turns them into edges.
  VirtualObj outline;
  for (auto [px, py] : std::initializer_list<std::pair<double, double>>{{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}})
    outline.AddVertex(px, py);
  outline.LinkEdges();
  return outline;
}

// An outline through the given vertices in order.
VirtualObj Ring(std::initializer_list<std::pair<double, double>> vertices) {
  VirtualObj outline;
  for (auto [x, y] : vertices) outline.AddVertex(x, y);
  outline.LinkEdges();
  return outline;
}

// Every edge ends where another starts, and following the ends visits every edge once.
void ExpectClosedRing(const VirtualObj& outline) {
  const auto& edges = outline.Edges();
  // Starts at edge 0 and, for as many steps as there are edges, follows the edge that starts where
  // the current one ends. Coordinates are compared with ==, so the outline must repeat endpoint
  // values exactly. If several edges qualify, the last one in the list wins.
  std::size_t at = 0;
  // An empty outline skips the loop and passes, which the zero-edge cases below rely on.
  for (std::size_t step = 0; step < edges.size(); ++step) {
    std::size_t next = edges.size();
    for (std::size_t j = 0; j < edges.size(); ++j)
      if (edges[j].startX == edges[at].endX && edges[j].startY == edges[at].endY) next = j;
    ASSERT_LT(next, edges.size()) << "edge " << at << " leads nowhere";
    ASSERT_FALSE(edges[at].startX == edges[at].endX && edges[at].startY == edges[at].endY) << "zero-length edge";
    at = next;
  }
  EXPECT_EQ(at, 0u) << "the ring does not close after visiting every edge";
}

// Sets the global Xarc piece count for one test and restores the earlier value on scope exit, so
// curve sampling in other tests is unaffected.
class ScopedPieces {
 public:
  explicit ScopedPieces(int pieces) : old_(XarcPieces) { SetXarcPieces(pieces); }
  ~ScopedPieces() { SetXarcPieces(old_); }

 private:
  int old_;
};

TEST(MarkerOutline, EdgesFollowThePointsWithCurvesSampledAndRepeatsDropped) {
  ScopedPieces pieces(36);
  struct Case {
    std::string what;
    std::unique_ptr<ObjectClass> piece;
    std::size_t edges;
  };
  // Worked count for the curve case: one edge runs from (0,0) to the first sample at X, 35 edges
  // join the 36 samples, then two run from (8,4) to (0,4) and back to (0,0), 38 in all. A closing
  // point equal to the first point is dropped like any doubled corner, leaving 4.
  Case cases[] = {
      {"square", Piece({{0, 0, 'L'}, {4, 0, 'L'}, {4, 4, 'L'}, {0, 4, 'L'}}), 4},
      {"square with a doubled corner", Piece({{0, 0, 'L'}, {4, 0, 'L'}, {4, 0, 'L'}, {4, 4, 'L'}, {0, 4, 'L'}}), 4},
      {"doubled corner across the ring's ends", Piece({{0, 0, 'L'}, {4, 0, 'L'}, {4, 4, 'L'}, {0, 4, 'L'}, {0, 0, 'L'}}),
       4},
      {"an open point still closes the ring", Piece({{0, 0, 'L'}, {4, 0, 'L'}, {4, 4, 'O'}}), 3},
      // L, X, C, E(L), L: the curve's 36 samples run from X to E, E repeats the last sample.
      {"one curve", Piece({{0, 0, 'L'}, {4, 0, 'X'}, {8, 0, 'C'}, {8, 4, 'L'}, {0, 4, 'L'}}), 35 + 3},
      {"one point", Piece({{1, 1, 'L'}}), 0},
      {"all points alike", Piece({{1, 1, 'L'}, {1, 1, 'L'}, {1, 1, 'L'}}), 0},
      {"no points", Piece({}), 0},
      {"only unknown types", Piece({{0, 0, 'I'}, {4, 0, 'I'}, {4, 4, 'I'}}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const VirtualObj outline(c.piece.get());
    EXPECT_EQ(outline.Edges().size(), c.edges);
    ExpectClosedRing(outline);
  }
}

TEST(MarkerOutline, CurveSamplesAreTheDrawnOnes) {
  ScopedPieces pieces(12);
  const auto piece = Piece({{0, 0, 'L'}, {4, 0, 'X'}, {8, 0, 'C'}, {8, 4, 'L'}, {0, 4, 'L'}});
  const VirtualObj outline(piece.get());
  // x is the piece's second point, the 'X'. With its next two points it goes to XarcPoint, the
  // routine the curve is drawn with, and each sample must appear bit for bit as some edge's start.
  const PointClass* x = piece->FirstPoint()->Next();
  for (int i = 0; i < 12; ++i) {
    double sx = 0.0;
    double sy = 0.0;
    XarcPoint(sx, sy, *x, *x->Next(), *x->Next()->Next(), i);
    bool found = false;
    for (const VirtualPoint& e : outline.Edges()) found = found || (e.startX == sx && e.startY == sy);
    EXPECT_TRUE(found) << "sample " << i;
  }
}

TEST(MarkerOutline, DistanceAlongIsTheGapAlongTheDirection) {
  // Left spans x 0..1 and right spans 3..4, so the gap along +x is 2, and a direction of (5, 0)
  // gives the same 2. Along (1, -0.5) left's upper corner (1,1) reaches right's corner (3,0) after
  // a move of (2,-1), a length of sqrt(5), while left's lower corner passes below right.
  const VirtualObj left = Box(0, 0, 1, 1);
  const VirtualObj right = Box(3, 0, 1, 1);
  // A diamond whose tip points at the big square's flat side: only the diamond's vertex
  // travelling back toward the square's edge finds the contact.
  const VirtualObj square = Box(0, 0, 4, 4);
  const VirtualObj diamond = Ring({{6, 2}, {7, 1}, {8, 2}, {7, 3}});
  struct Case {
    std::string what;
    const VirtualObj* a;
    const VirtualObj* b;
    double dx;
    double dy;
    bool found;
    double distance;
  };
  const Case cases[] = {
      {"toward the other", &left, &right, 1, 0, true, 2.0},
      {"away from it", &left, &right, -1, 0, false, 0},
      {"beside it", &left, &right, 0, 1, false, 0},
      {"a long direction vector", &left, &right, 5, 0, true, 2.0},
      {"from the other side", &right, &left, -1, 0, true, 2.0},
      {"slantwise: the upper corner meets first", &left, &right, 1, -0.5, true, std::hypot(2.0, 1.0)},
      {"square toward a diamond's tip", &square, &diamond, 1, 0, true, 2.0},
      {"diamond's tip toward the square", &diamond, &square, -1, 0, true, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double d = -1.0;
    EXPECT_EQ(VirtualObj::DistanceAlong(*c.a, *c.b, c.dx, c.dy, d), c.found);
    if (c.found) {
      EXPECT_NEAR(d, c.distance, 1e-12);
    }
  }
}

TEST(MarkerOutline, OutlinesThatTouchAreAtDistanceZero) {
  // The boxes share the line x = 1, so they meet at once in either direction and the result must
  // be exactly zero.
  const VirtualObj a = Box(0, 0, 1, 1);
  const VirtualObj b = Box(1, 0, 1, 1);
  double d = -1.0;
  ASSERT_TRUE(VirtualObj::DistanceAlong(a, b, 1, 0, d));
  EXPECT_EQ(d, 0.0);
  ASSERT_TRUE(VirtualObj::DistanceAlong(b, a, -1, 0, d));
  EXPECT_EQ(d, 0.0);
  // Far along x the contact tolerance (3 digits of x) swallows the pack margin.
  const VirtualObj far = Box(10.005, 0, 1, 1);
  const VirtualObj near = Box(9, 0, 1, 1);
  ASSERT_TRUE(VirtualObj::DistanceAlong(far, near, -1, 0, d));
  EXPECT_EQ(d, 0.0);
}

TEST(MarkerOutline, EmptyOutlineMeetsNothing) {
  // A single point yields no edges. Neither argument order finds a contact, and d keeps its -1
  // through both calls.
  const auto lone = Piece({{5, 5, 'L'}});
  const VirtualObj empty(lone.get());
  const VirtualObj box = Box(0, 0, 10, 10);
  double d = -1.0;
  EXPECT_FALSE(VirtualObj::DistanceAlong(empty, box, 1, 0, d));
  EXPECT_FALSE(VirtualObj::DistanceAlong(box, empty, 1, 0, d));
  EXPECT_EQ(d, -1.0);
}

TEST(MarkerOutline, EdgeHitDistanceOfAVerticalRayOnAVerticalEdge) {
  // The meeting point is the end of the edge nearer to the moving vertex in y.
  VirtualPoint edge;
  edge.startX = 2;
  edge.startY = 5;
  edge.endX = 2;
  edge.endY = 8;
  // ComputeLine fills the line data, including the vertical flag that sends EdgeHitDistance down
  // its vertical-ray path.
  edge.ComputeLine();
  ASSERT_EQ(edge.vertical, 1);
  struct Case {
    double px, py, a, b;
    bool hit;
    double distance;
  };
  // The edge lies on x = 2 for y 5..8. Rising from (2,0) the ray reaches y 5 after 5. Falling from
  // (2,10) it reaches y 8 after 2. A ray at x = 3 never lies on that line.
  const Case cases[] = {
      {2, 0, 0, 1, true, 5.0},    // up: meets the lower end
      {2, 10, 0, -1, true, 2.0},  // down: meets the upper end
      {2, 10, 0, 1, false, 0},    // away
      {3, 0, 0, 1, false, 0},     // on another vertical line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "P (" << c.px << ", " << c.py << ") along (" << c.a << ", " << c.b << ")");
    VirtualPoint moving;
    moving.startX = c.px;
    moving.startY = c.py;
    moving.endX = c.px + 1;  // the vertex's own edge runs off to the side
    moving.endY = c.py;
    moving.ComputeLine();
    double d = -1.0;
    EXPECT_EQ(EdgeHitDistance(edge, moving, c.a, c.b, d), c.hit);
    if (c.hit) {
      EXPECT_DOUBLE_EQ(d, c.distance);
    }
  }
}

TEST(MarkerOutline, OverlapOfInteriorsNotOfBoundaries) {
  const VirtualObj unit = Box(0, 0, 1, 1);
  // An L: the 2 x 2 square without its upper right quarter.
  const VirtualObj ell = Ring({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
  struct Case {
    std::string what;
    VirtualObj b;
    double dx;
    double dy;
    bool overlap;
  };
  // unit is [0,1] x [0,1]. Touching along an edge, touching at a corner, or lying 0.005 apart does
  // not count; only shared area does. The offset shifts unit against b: with b at x 5, dx 5 makes
  // them coincide, and with b at x 0.5, dx 1.5 leaves them edge to edge.
  const Case cases[] = {
      {"apart", Box(3, 0, 1, 1), 0, 0, false},
      {"sharing an edge", Box(1, 0, 1, 1), 0, 0, false},
      {"sharing a corner", Box(1, 1, 1, 1), 0, 0, false},
      {"the margin apart", Box(1.005, 0, 1, 1), 0, 0, false},
      {"same height, sliding over", Box(0.9, 0, 1, 1), 0, 0, true},
      {"inside", Box(0.25, 0.25, 0.5, 0.5), 0, 0, true},
      {"around", Box(-1, -1, 3, 3), 0, 0, true},
      {"crossing", Box(0.4, -1, 0.2, 3), 0, 0, true},
      {"the same box", Box(0, 0, 1, 1), 0, 0, true},
      {"moved onto it", Box(5, 0, 1, 1), 5, 0, true},
      {"moved to touch it", Box(0.5, 0, 1, 1), 1.5, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(OutlinesOverlap(unit, c.b, c.dx, c.dy), c.overlap);
  }
  // The notch is [1,2] x [1,2], so the box there touches the L only along edges. The box at x 0.5
  // covers half of the L's upper arm [0,1] x [1,2].
  EXPECT_FALSE(OutlinesOverlap(ell, Box(1, 1, 1, 1))) << "a square in the L's notch";
  EXPECT_FALSE(OutlinesOverlap(Box(1, 1, 1, 1), ell));
  EXPECT_TRUE(OutlinesOverlap(ell, Box(0.5, 1, 1, 1))) << "half in the notch";
}

}  // namespace
