// The engine on contours: nodes, the overlap analysis, splitting, linking and face
// tracing, self-crossing contours, and the cut and join operations.
#include "commands/cut_join_engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

namespace {

struct XY {
  double x;
  double y;
};

std::unique_ptr<CutObject> Contour(std::initializer_list<XY> points) {
  auto contour = std::make_unique<CutObject>();
  for (const XY& p : points) contour->AddPoint(p.x, p.y);
  return contour;
}

// Absolute area of a closed contour.
double Area(const CutObject& c) { return std::fabs(c.SignedArea()); }

double TotalArea(const std::deque<std::unique_ptr<CutObject>>& faces) {
  double sum = 0;
  for (const auto& f : faces) sum += Area(*f);
  return sum;
}

bool HasPoint(const CutObject& c, double x, double y) {
  for (const CutPoint& p : c.Points)
    if (std::fabs(p.X - x) < 1e-9 && std::fabs(p.Y - y) < 1e-9) return true;
  return false;
}

std::vector<CutSegment*> ListOf(const CutClass& engine) {
  std::vector<CutSegment*> list;
  for (CutSegment* s = engine.Segments.Head(); s; s = s->NextInList()) list.push_back(s);
  return list;
}

// Every test leaves the global report list as it found it: empty.
class CutEngineTest : public ::testing::Test {
 protected:
  void TearDown() override { IntersectionReports.Clear(); }
};

TEST_F(CutEngineTest, NodesAreSharedOnlyWithinTheRelativeTolerance) {
  CutPointList nodes;
  CutPoint* a = nodes.FindOrAdd(10.0, 20.0);
  EXPECT_EQ(nodes.FindOrAdd(10.0 * (1 + 5e-14), 20.0 * (1 - 5e-14)), a);
  EXPECT_NE(nodes.FindOrAdd(10.0005, 20.0), a);
  EXPECT_EQ(nodes.FindOrAdd(0.0, 0.0), nodes.FindOrAdd(0.0, 1e-14));
  EXPECT_EQ(nodes.Count(), 3u);
  EXPECT_EQ(nodes.FindEqual(10.0005, 20.0), nodes.At(1));
}

TEST_F(CutEngineTest, FarNodesAreSharedOnlyWithinTheRelativeTolerance) {
  // Out where a cell number no longer holds the position, and where the tolerance
  // spans more cells than are worth searching.
  for (double far : {3e9, 1e12, 2e14, 1e20, 1e100}) {
    SCOPED_TRACE(far);
    CutPointList nodes;
    CutPoint* a = nodes.FindOrAdd(far, -far / 3);
    CutPoint* b = nodes.FindOrAdd(-far, 7.0);
    EXPECT_EQ(nodes.FindOrAdd(far * (1 + 5e-14), -far / 3 * (1 - 5e-14)), a);
    EXPECT_EQ(nodes.FindEqual(-far, 7.0), b);
    EXPECT_NE(nodes.FindOrAdd(far * (1 + 1e-11), -far / 3), a);
    EXPECT_EQ(nodes.Count(), 3u);
  }
}

TEST_F(CutEngineTest, ContoursWithPointsThatAreNoNumberOrTooFarOutBuildNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<XY> bad = {{nan, 0}, {0, nan}, {inf, 0}, {0, -inf}, {1e200, 0}, {0, -1.1e100}};
  for (const XY& p : bad) {
    SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
    auto square = [&] { return Contour({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}); };
    auto with = [&] { return Contour({{0, 0}, {4, 0}, p, {0, 4}, {0, 0}}); };
    for (bool cut : {true, false}) {
      for (bool badFirst : {true, false}) {
        CutClass engine(true);
        engine.ObjectOne = badFirst ? with() : square();
        engine.ObjectTwo = badFirst ? square() : with();
        try {
          cut ? engine.Cut() : engine.Join();
          ADD_FAILURE() << "no failure";
        } catch (const CutEngineError& error) {
          EXPECT_STREQ(error.what(), kOutlineOutOfRange);
        }
        EXPECT_TRUE(engine.Results.empty());
        EXPECT_EQ(engine.Segments.Count(), 0u);
      }
    }
    EXPECT_THROW(SplitIntoSimpleContours(*with()), CutEngineError);
  }
  // The limit itself still counts as a position.
  CutClass engine;
  engine.ObjectOne = Contour({{0, 0}, {1e100, 0}, {1e100, 1e100}, {0, 1e100}, {0, 0}});
  engine.ObjectTwo = Contour({{-1e100, 5e99}, {1e100, 5e99}});
  engine.Cut();
  EXPECT_EQ(engine.Results.size(), 2u);
  EXPECT_NEAR(TotalArea(engine.Results), 1e200, 1e188);
}

TEST_F(CutEngineTest, ShortEdgesFarOutAlongOneAxisAreSplitAndCut) {
  // The hair by which boxes may miss each other grows with the distance from the
  // origin: along x here it is some 1e88 times the edges' length.
  CutClass open;
  open.ObjectOne = Contour({{1e100, -1}, {1e100, 2}});
  open.ObjectTwo = Contour({});
  open.Cut();
  ASSERT_EQ(open.Results.size(), 1u);
  EXPECT_EQ(open.Results.front()->Points.size(), 2u);

  for (bool recognise : {true, false}) {
    const auto contours = SplitIntoSimpleContours(*Contour({{1e100, -1}, {1e100, 2}, {1e100, 0.5}, {1e100, -1}}), recognise);
    for (const auto& contour : contours)
      for (const CutPoint& p : contour->Points) EXPECT_EQ(p.X, 1e100);
  }
}

TEST_F(CutEngineTest, SplitsThatNeverSettleFailInsteadOfRunningOn) {
  // Nodes a hair apart near x = 0, each on the other's edges by the tolerance but not
  // equal to each other, kept splitting the same pieces back and forth.
  const std::vector<std::unique_ptr<CutObject>> contours = [] {
    std::vector<std::unique_ptr<CutObject>> list;
    list.push_back(Contour({{2, -1}, {5, 3.5}, {4.0000000001, -1}, {-1, 4}, {0, 3}, {2, 1e9}}));
    list.push_back(Contour({{0, 0}, {-1, 1e15}, {0, -1}, {-1, 1.5}, {1.5, 1.5}}));
    return list;
  }();
  for (const auto& contour : contours) {
    try {
      SplitIntoSimpleContours(*contour, false);
      ADD_FAILURE() << "no failure";
    } catch (const CutEngineError& error) {
      EXPECT_STREQ(error.what(), kSplitsDoNotSettle);
    }
  }
}

TEST_F(CutEngineTest, ContourBasics) {
  EXPECT_TRUE(Contour({{1, 1}})->IsClosed());
  EXPECT_FALSE(Contour({{0, 0}, {1, 0}})->IsClosed());
  // Clockwise with y up is positive.
  EXPECT_DOUBLE_EQ(Contour({{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}})->SignedArea(), 1.0);
  EXPECT_DOUBLE_EQ(Contour({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}})->SignedArea(), -1.0);
}

TEST_F(CutEngineTest, BuildingSkipsRepeatedNodesAndOnePointContours) {
  CutClass engine;
  engine.ObjectOne = Contour({{0, 0}, {1, 0}, {1, 0}, {1, 1e-14}, {1, 1}, {0, 0}});
  engine.ObjectTwo = Contour({{5, 5}});
  engine.BuildSegments();
  EXPECT_EQ(engine.Segments.Count(), 3u);
  for (CutSegment* s : ListOf(engine)) EXPECT_NE(s->Start, s->End);
  engine.JoinSegments();
  engine.TraceFaces();
  EXPECT_EQ(engine.Results.size(), 2u);  // inside and outside of the triangle
}

struct OverlapCase {
  const char* name;
  XY f0, f1;
  std::uint8_t fSides[2];
  XY s0, s1;
  std::uint8_t sSides[2];
  int answer;
  // The new segments in order: start, end, side sets.
  std::vector<std::pair<std::pair<XY, XY>, std::pair<int, int>>> pieces;
};

TEST_F(CutEngineTest, OverlapAnalysisAnswersAndPieces) {
  const std::vector<OverlapCase> cases = {
      {"collinear with a gap", {0, 0}, {1, 0}, {1, 0}, {2, 0}, {3, 0}, {2, 0}, 0, {}},
      {"twins same way", {0, 0}, {1, 0}, {1, 0}, {0, 0}, {1, 0}, {2, 0}, 1, {{{{0, 0}, {1, 0}}, {3, 0}}}},
      {"twins opposite ways, same value", {0, 0}, {1, 0}, {1, 0}, {1, 0}, {0, 0}, {1, 0}, 1,
       {{{{0, 0}, {1, 0}}, {0, 0}}}},
      {"shared node, not collinear", {0, 0}, {1, 0}, {1, 0}, {0, 0}, {0, 1}, {2, 0}, 2, {}},
      {"shared start, shorter inside", {0, 0}, {2, 0}, {1, 0}, {0, 0}, {1, 0}, {2, 0}, 3,
       {{{{0, 0}, {1, 0}}, {3, 0}}, {{{1, 0}, {2, 0}}, {1, 0}}}},
      {"contained, opposite way", {0, 0}, {3, 0}, {1, 0}, {2, 0}, {1, 0}, {2, 0}, 3,
       {{{{0, 0}, {1, 0}}, {1, 0}}, {{{1, 0}, {2, 0}}, {1, 2}}, {{{2, 0}, {3, 0}}, {1, 0}}}},
      {"contained, opposite way, sloped", {0, 0}, {3, 3}, {1, 0}, {2, 2}, {1, 1}, {2, 0}, 3,
       {{{{0, 0}, {1, 1}}, {1, 0}}, {{{1, 1}, {2, 2}}, {1, 2}}, {{{2, 2}, {3, 3}}, {1, 0}}}},
      {"contained, same way", {0, 0}, {3, 0}, {1, 0}, {1, 0}, {2, 0}, {0, 2}, 3,
       {{{{0, 0}, {1, 0}}, {1, 0}}, {{{1, 0}, {2, 0}}, {1, 2}}, {{{2, 0}, {3, 0}}, {1, 0}}}},
      {"partial overlap, same way", {0, 0}, {2, 0}, {1, 0}, {1, 0}, {3, 0}, {2, 0}, 4,
       {{{{0, 0}, {1, 0}}, {1, 0}}, {{{1, 0}, {2, 0}}, {3, 0}}, {{{2, 0}, {3, 0}}, {2, 0}}}},
      {"partial overlap, opposite ways", {0, 0}, {2, 0}, {1, 0}, {3, 0}, {1, 0}, {2, 0}, 4,
       {{{{0, 0}, {1, 0}}, {1, 0}}, {{{1, 0}, {2, 0}}, {1, 2}}, {{{3, 0}, {2, 0}}, {2, 0}}}},
      {"T-junction", {0, 0}, {2, 0}, {1, 0}, {1, 0}, {1, 1}, {2, 0}, 6,
       {{{{0, 0}, {1, 0}}, {1, 0}}, {{{1, 0}, {2, 0}}, {1, 0}}, {{{1, 0}, {1, 1}}, {2, 0}}}},
  };
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.name);
    CutClass engine;
    auto segment = [&](XY a, XY b, const std::uint8_t sides[2]) {
      auto* s = new CutSegment(engine.Nodes.FindOrAdd(a.x, a.y), engine.Nodes.FindOrAdd(b.x, b.y), true, 0);
      s->Sides[0] = sides[0];
      s->Sides[1] = sides[1];
      engine.Segments.Append(s);
      return s;
    };
    CutSegment* f = segment(c.f0, c.f1, c.fSides);
    CutSegment* s = segment(c.s0, c.s1, c.sSides);
    int answer = engine.OverlapSegments(f, s);
    if (answer == 0) {
      EXPECT_EQ(engine.CrossSegments(f, s), 0);
    }
    EXPECT_EQ(answer, c.answer);
    std::vector<CutSegment*> added = ListOf(engine);
    added.erase(added.begin(), added.begin() + 2);
    // Pieces may come in any order the analysis lists them; compare as a set.
    ASSERT_EQ(added.size(), c.pieces.size());
    for (const auto& [ends, sides] : c.pieces) {
      bool found = false;
      for (CutSegment* piece : added) {
        if (piece->Start->X == ends.first.x && piece->Start->Y == ends.first.y && piece->End->X == ends.second.x &&
            piece->End->Y == ends.second.y) {
          found = true;
          EXPECT_EQ(piece->Sides[0], sides.first);
          EXPECT_EQ(piece->Sides[1], sides.second);
        }
      }
      EXPECT_TRUE(found) << ends.first.x << "," << ends.first.y << " -> " << ends.second.x << "," << ends.second.y;
    }
  }
}

TEST_F(CutEngineTest, CrossingSquaresShareCrossingNodesLinkedCounterClockwise) {
  CutClass engine;
  engine.ObjectOne = Contour({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}});
  engine.ObjectTwo = Contour({{1, 1}, {3, 1}, {3, 3}, {1, 3}, {1, 1}});
  engine.BuildSegments();
  engine.SplitSegments();
  engine.JoinSegments();
  EXPECT_EQ(engine.Segments.Count(), 12u);
  EXPECT_EQ(IntersectionReports.Crossings().size(), 2u);
  for (XY at : {XY{2, 1}, XY{1, 2}}) {
    CutPoint* node = engine.Nodes.FindEqual(at.x, at.y);
    ASSERT_NE(node, nullptr);
    std::vector<CutSegment*> around = engine.SegmentsAt(node);
    ASSERT_EQ(around.size(), 4u);
    double previous = -10;
    for (std::size_t i = 0; i < around.size(); ++i) {
      CutSegment* s = around[i];
      const CutPoint* other = s->Start == node ? s->End : s->Start;
      const double angle = std::atan2(other->Y - node->Y, other->X - node->X);
      EXPECT_GT(angle, previous);
      previous = angle;
      const CutLink& next = s->Start == node ? s->NextAtStart : s->NextAtEnd;
      EXPECT_EQ(next.Segment, around[(i + 1) % 4]);
    }
  }
  engine.TraceFaces();
  // Four faces: the overlap, each square's own part and the outside.
  ASSERT_EQ(engine.Results.size(), 4u);
  std::vector<int> flags;
  for (const auto& face : engine.Results) flags.push_back(face->SideFlags);
  EXPECT_THAT(flags, ::testing::UnorderedElementsAre(0, 1, 2, 3));
  for (const auto& face : engine.Results) {
    EXPECT_TRUE(face->IsClosed());
    // Bounded faces come out clockwise, the outside counter-clockwise.
    if (face->SideFlags == 0)
      EXPECT_LT(face->SignedArea(), 0);
    else
      EXPECT_GT(face->SignedArea(), 0);
  }
}

TEST_F(CutEngineTest, SelfCrossingAndSimpleContoursComeOutCounterClockwise) {
  // A bow tie crossing itself at (1, 1).
  auto contours = SplitIntoSimpleContours(*Contour({{0, 0}, {2, 2}, {2, 0}, {0, 2}, {0, 0}}));
  ASSERT_EQ(contours.size(), 1u);
  EXPECT_TRUE(HasPoint(*contours[0], 1, 1));
  EXPECT_LT(contours[0]->SignedArea(), 0);
  EXPECT_NEAR(Area(*contours[0]), 2.0, 1e-12);

  // A simple clockwise square: the same four points, counter-clockwise.
  auto square = SplitIntoSimpleContours(*Contour({{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}));
  ASSERT_EQ(square.size(), 1u);
  EXPECT_EQ(square[0]->Points.size(), 5u);
  EXPECT_NEAR(square[0]->SignedArea(), -1.0, 1e-12);
}

// Whether the point lies inside the closed contour or on it (even-odd rule).
bool InsideOrOn(const CutObject& c, double x, double y) {
  bool inside = false;
  for (std::size_t i = 1; i < c.Points.size(); ++i) {
    const CutPoint& a = c.Points[i - 1];
    const CutPoint& b = c.Points[i];
    const double cross = (b.X - a.X) * (y - a.Y) - (b.Y - a.Y) * (x - a.X);
    if (std::fabs(cross) <= 1e-9 * (std::fabs(b.X - a.X) + std::fabs(b.Y - a.Y) + 1) &&
        std::min(a.X, b.X) - 1e-9 <= x && x <= std::max(a.X, b.X) + 1e-9 && std::min(a.Y, b.Y) - 1e-9 <= y &&
        y <= std::max(a.Y, b.Y) + 1e-9)
      return true;
    if ((a.Y > y) != (b.Y > y) && x < a.X + (y - a.Y) * (b.X - a.X) / (b.Y - a.Y)) inside = !inside;
  }
  return inside;
}

TEST_F(CutEngineTest, ContoursThatCrossThemselvesOftenBecomeTheOutlineOfAllTheyEnclose) {
  // Points drawn at random in a square: the outline crosses itself thousands of
  // times, and every vertex and every crossing lies inside or on the outline of all
  // it encloses. Open contours are resolved the same way.
  std::uint64_t state = 0x9E3779B97F4A7C15ULL;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  };
  for (const bool closed : {true, false}) {
    SCOPED_TRACE(closed ? "closed" : "open");
    CutObject contour;
    for (int i = 0; i < 300; ++i) contour.AddPoint(10 * next(), 10 * next());
    if (closed) contour.AddPoint(contour.Points[0].X, contour.Points[0].Y);
    const auto outlines = SplitIntoSimpleContours(contour);
    ASSERT_EQ(outlines.size(), 1u);
    const CutObject& outline = *outlines[0];
    EXPECT_TRUE(outline.IsClosed());
    EXPECT_LT(outline.SignedArea(), 0);
    EXPECT_GT(IntersectionReports.Crossings().size(), 1000u);
    for (const CutPoint& p : contour.Points) EXPECT_TRUE(InsideOrOn(outline, p.X, p.Y)) << p.X << " " << p.Y;
    for (const CutPoint& p : IntersectionReports.Crossings()) EXPECT_TRUE(InsideOrOn(outline, p.X, p.Y));
    IntersectionReports.Clear();
  }
}

TEST_F(CutEngineTest, RecognisedSimpleContoursMatchTheTracedOutline) {
  const std::vector<std::unique_ptr<CutObject>> contours = [] {
    std::vector<std::unique_ptr<CutObject>> list;
    list.push_back(Contour({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}, {0, 0}}));  // counter-clockwise
    list.push_back(Contour({{0, 0}, {0, 3}, {1, 3}, {1, 1}, {3, 1}, {3, 0}, {0, 0}}));  // clockwise
    list.push_back(Contour({{0, 0}, {2, 0}, {2, 0}, {2, 2}, {1, 3}, {0, 2}, {0, 0}}));  // a repeated point
    list.push_back(Contour({{0, 0}, {2, 0}, {2, 2}, {1, 0}, {0, 2}, {0, 0}}));          // touches itself
    list.push_back(Contour({{0, 0}, {3, 0}, {3, 2}, {3, 1}, {1, 1}, {0, 2}, {0, 0}}));  // runs back along itself
    list.push_back(Contour({{0, 0}, {2, 0}, {2, 2}, {1, -1}, {0, 2}, {0, 0}}));         // crosses itself
    list.push_back(Contour({{0, 0}, {4, 0}, {4, 1}, {2, 1e-9}, {0, 1}, {0, 0}}));       // passes close by
    return list;
  }();
  for (const auto& contour : contours) {
    const auto recognised = SplitIntoSimpleContours(*contour);
    const auto traced = SplitIntoSimpleContours(*contour, false);
    ASSERT_EQ(recognised.size(), traced.size());
    for (std::size_t i = 0; i < traced.size(); ++i) {
      ASSERT_EQ(recognised[i]->Points.size(), traced[i]->Points.size());
      for (std::size_t k = 0; k < traced[i]->Points.size(); ++k) {
        EXPECT_EQ(recognised[i]->Points[k].X, traced[i]->Points[k].X);
        EXPECT_EQ(recognised[i]->Points[k].Y, traced[i]->Points[k].Y);
      }
    }
  }
}

TEST_F(CutEngineTest, ClosedCutsKeepTheFacesInsideThePiece) {
  const auto piece = [] { return Contour({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}); };
  struct Case {
    const char* name;
    std::unique_ptr<CutObject> cutter;
    std::size_t results;
  };
  Case cases[] = {
      {"line across", Contour({{2, -1}, {2, 5}}), 2},
      {"line ending inside", Contour({{2, -1}, {2, 2}}), 1},
      {"outline partly inside", Contour({{3, 1}, {6, 1}, {6, 3}, {3, 3}, {3, 1}}), 2},
      {"outline wholly inside", Contour({{1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}}), 1},
      {"line missing the piece", Contour({{6, -1}, {6, 5}}), 1},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    CutClass engine(true);
    engine.ObjectOne = piece();
    engine.ObjectTwo = std::move(c.cutter);
    engine.Cut();
    EXPECT_EQ(engine.Results.size(), c.results);
    EXPECT_NEAR(TotalArea(engine.Results), 16.0, 1e-9);
    for (const auto& face : engine.Results) EXPECT_TRUE(face->SideFlags & 1);
  }
}

TEST_F(CutEngineTest, OpenCutsSplitAtCrossingsAndSharedVertices) {
  // A zigzag crossed three times by a horizontal line.
  {
    CutClass engine(true);
    engine.ObjectOne = Contour({{0, 0}, {1, 2}, {2, 0}, {3, 2}});
    engine.ObjectTwo = Contour({{-1, 1}, {4, 1}});
    engine.Cut();
    ASSERT_EQ(engine.Results.size(), 4u);
    for (const auto& piece : engine.Results) {
      EXPECT_EQ(piece->SideFlags, 1);
      EXPECT_FALSE(piece->IsClosed());
    }
  }
  // A vertex of the polyline on a vertex of the cutter splits there; one on the
  // inside of the cutter's edge does not.
  for (bool onVertex : {true, false}) {
    CutClass engine(true);
    engine.ObjectOne = Contour({{0, 0}, {1, 2}, {2, 0}});
    engine.ObjectTwo = onVertex ? Contour({{-1, 3}, {1, 2}, {3, 3}}) : Contour({{0, 2}, {2, 2}});
    engine.Cut();
    EXPECT_EQ(engine.Results.size(), onVertex ? 2u : 1u);
  }
}

TEST_F(CutEngineTest, OpenJoinsReachTwentyFourInches) {
  struct Case {
    const char* name;
    double gap;
    std::size_t results;
    bool meet;
  };
  for (const Case& c : {Case{"at 24.0", 24.0, 1, true}, Case{"at 24.001", 24.001, 2, false}}) {
    SCOPED_TRACE(c.name);
    CutClass engine;
    engine.ObjectOne = Contour({{0, 0}, {1, 0}});
    engine.ObjectTwo = Contour({{1 + c.gap, 0}, {2 + c.gap, 0}});
    engine.Join();
    EXPECT_EQ(engine.Results.size(), c.results);
    EXPECT_EQ(engine.InputsMeet(), c.meet);
  }
  // d1 equal to d2 and smallest: first then second, the first not reversed.
  CutClass engine;
  engine.ObjectOne = Contour({{-1, 0}, {1, 0}});
  engine.ObjectTwo = Contour({{0, 1}, {0, 5}});
  engine.Join();
  ASSERT_EQ(engine.Results.size(), 1u);
  const auto& joined = engine.Results.front()->Points;
  ASSERT_EQ(joined.size(), 4u);
  EXPECT_EQ(joined[0].X, -1);
  EXPECT_EQ(joined[2].Y, 1);
}

TEST_F(CutEngineTest, ClosedJoinsGiveTheUnionOutlineOrBothOutlines) {
  {
    CutClass engine(true);
    engine.ObjectOne = Contour({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}});
    engine.ObjectTwo = Contour({{1, 1}, {3, 1}, {3, 3}, {1, 3}, {1, 1}});
    engine.Join();
    EXPECT_EQ(engine.Results.size(), 1u);
    EXPECT_NEAR(Area(*engine.Results[0]), 7.0, 1e-12);
    EXPECT_TRUE(engine.InputsMeet());
  }
  {
    // Twin edges: two squares side by side join into one rectangle.
    CutClass engine(true);
    engine.ObjectOne = Contour({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    engine.ObjectTwo = Contour({{1, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 0}});
    engine.Join();
    EXPECT_EQ(engine.Results.size(), 1u);
    EXPECT_NEAR(Area(*engine.Results[0]), 2.0, 1e-12);
  }
  {
    CutClass engine(true);
    engine.ObjectOne = Contour({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    engine.ObjectTwo = Contour({{5, 0}, {6, 0}, {6, 1}, {5, 1}, {5, 0}});
    engine.Join();
    EXPECT_EQ(engine.Results.size(), 2u);
    EXPECT_FALSE(engine.InputsMeet());
  }
}

TEST_F(CutEngineTest, FigureEightJoinsAStarThatItsTipsTouch) {
  // A figure eight crossing itself at the centre, its tips on two points of a star
  // about the same centre. Sines of whole turns round to ~1e-15, so each tip is two
  // nodes 6e-16 apart; a crossing beside them that rounded onto one of them once
  // split an edge that only the other ends, and the pieces overlapped and crossed
  // back into the same segments without end. The join must end with the faces of
  // the same outlines with the tips a hair further out, where no nodes are that close.
  const double pi = std::acos(-1.0);
  constexpr int kCount = 20;
  CutObject eight;
  CutObject star;
  for (int i = 0; i <= kCount; ++i) {
    const double t = 2 * pi * (i % kCount) / kCount;
    eight.AddPoint(10 * std::sin(t), 10 * std::sin(t) * std::cos(t));
    const double r = i % 4 == 3 ? 10.05 : (i % 8 < 4 ? 10.0 : 9.8);
    star.AddPoint(r * std::cos(t), r * std::sin(t));
  }
  CutObject wider = eight;
  for (CutPoint& p : wider.Points) p.X *= 1 + 1e-9;
  auto areas = [](const CutObject& one, const CutObject& two) {
    CutClass engine(true);
    engine.ObjectOne = std::make_unique<CutObject>(one);
    engine.ObjectTwo = std::make_unique<CutObject>(two);
    engine.Join();
    EXPECT_TRUE(engine.InputsMeet());
    std::vector<double> list;
    for (const auto& face : engine.Results) list.push_back(face->SignedArea());
    std::sort(list.begin(), list.end());
    return list;
  };
  const std::vector<double> expected = areas(wider, star);
  for (bool eightFirst : {true, false}) {
    SCOPED_TRACE(eightFirst ? "eight first" : "star first");
    const std::vector<double> got = eightFirst ? areas(eight, star) : areas(star, eight);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], expected[k], 1e-6);
  }
}

TEST_F(CutEngineTest, JoiningAPieceWithOneItContainsGivesTheContainingOutline) {
  // A closed star of 20 points about the origin, a figure eight crossing itself at
  // the origin with its tips on two of the star's points, and a square whose sides
  // the star's four outer tips touch.
  const double pi = std::acos(-1.0);
  constexpr int kCount = 20;
  CutObject eight;
  CutObject star;
  for (int i = 0; i <= kCount; ++i) {
    const int k = i % kCount;
    const double t = 2 * pi * k / kCount;
    eight.AddPoint(10 * std::sin(t), 2 * std::sin(t) * std::cos(t));
    const double r = k % 5 == 0 ? 10.0 : (k % 2 == 0 ? 8.0 : 9.0);
    star.AddPoint(r * std::cos(t), r * std::sin(t));
  }
  const std::unique_ptr<CutObject> square = Contour({{-10, -10}, {10, -10}, {10, 10}, {-10, 10}, {-10, -10}});
  struct Case {
    const char* name;
    const CutObject* inner;
    const CutObject* outer;
  };
  for (const Case& c : {Case{"eight in star", &eight, &star}, Case{"star in square", &star, square.get()}}) {
    for (bool innerFirst : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (innerFirst ? ", inner first" : ", outer first"));
      CutClass engine(true);
      engine.ObjectOne = std::make_unique<CutObject>(innerFirst ? *c.inner : *c.outer);
      engine.ObjectTwo = std::make_unique<CutObject>(innerFirst ? *c.outer : *c.inner);
      engine.Join();
      EXPECT_TRUE(engine.InputsMeet());
      ASSERT_EQ(engine.Results.size(), 1u);
      EXPECT_EQ(engine.Results[0]->SideFlags, 0);
      EXPECT_NEAR(engine.Results[0]->SignedArea(), -Area(*c.outer), 1e-9);
      for (const CutPoint& p : c.outer->Points) EXPECT_TRUE(HasPoint(*engine.Results[0], p.X, p.Y));
    }
  }
}

TEST_F(CutEngineTest, TopLevelEngineEmptiesTheReportsOnEveryWayOut) {
  {
    CutClass engine(true);
    engine.ObjectOne = Contour({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}});
    engine.ObjectTwo = Contour({{1, -1}, {1, 3}});
    engine.Cut();
    EXPECT_FALSE(IntersectionReports.Crossings().empty());
  }
  EXPECT_TRUE(IntersectionReports.Items().empty());
  try {
    CutClass engine(true);
    IntersectionReports.Add({{1, 1}, IntersectionReport::kCrossing, {}, {}, {}, {}});
    throw std::runtime_error("failure inside an operation");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(IntersectionReports.Items().empty());
  EXPECT_FALSE(IsAtCrossing(1, 1));
}

}  // namespace
