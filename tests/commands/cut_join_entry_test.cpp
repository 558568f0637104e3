// Cutting and joining drawing objects through the entry: results in the drawing,
// names, curves and arrows given back, the refusals that leave the drawing alone,
// and the command log's record.
#include "commands/cut_join_entry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/number_text.h"
#include "foundation/yaml_node.h"
#include "foundation/yaml_reader.h"
#include "model/areas.h"
#include "model/drawing.h"
#include "model/object.h"
#include "model/xarc.h"
#include "tests/support/model_builders.h"
#include "tests/support/test_env.h"

namespace {

using testsupport::ScopedCurrentDrawing;

// One point to add to an object: its position, its type character and a name that defaults to
// empty, so brace lists may leave the name out.
struct P {
  double x;
  double y;
  int type;
  const char* name = "";
};

// Appends a new 'P' object at the end of the drawing and adds the given points in order, naming
// each one (unnamed points get ""). The object returned is the one in the drawing, so tests can
// compare it by identity later.
ObjectClass* Add(DrawingData& drawing, std::initializer_list<P> points) {
  ObjectClass* object = drawing.AddObject('P');
  for (const P& p : points) object->AddPoint(p.x, p.y, p.type)->SetName(p.name);
  return object;
}

// The 4 x 4 square with named corners.
ObjectClass* Square(DrawingData& drawing) {
  // The corners run A (0,0), B (4,0), C (4,4), D (0,4), all 'L'. Later tests find them again by
  // these names or positions.
  return Add(drawing, {{0, 0, 'L', "A"}, {4, 0, 'L', "B"}, {4, 4, 'L', "C"}, {0, 4, 'L', "D"}});
}

// Looks up the point within 1e-6 of (x, y). Callers check the result against nullptr before they
// use it.
PointClass* PointNear(const ObjectClass* object, double x, double y) { return object->FindPointNear(x, y, 1e-6); }

// Copies the drawing's objects, in drawing order, into a vector so that ElementsAre can check both
// their order and their identity.
std::vector<const ObjectClass*> ObjectsOf(const DrawingData& drawing) {
  std::vector<const ObjectClass*> list;
  for (const ObjectClass* o : drawing.Objects()) list.push_back(o);
  return list;
}

// A host that reports recording as on, counts calls to the two numbering hooks and keeps the
// record passed to AddCutData. The record stays null when nothing was recorded, which the refusal
// tests rely on.
class RecordingHost : public CutJoinHost {
 public:
  bool IsRecording() const override { return true; }
  void NumberStartPositions() override { ++starts; }
  void NumberEndPositions() override { ++ends; }
  void AddCutData(const pYamlStringList& data) override { record = data; }
  pYamlStringList record;
  int starts = 0;
  int ends = 0;
};

// A square cut by the vertical line x = 2, which reaches past it at both ends. The halves must
// take the square's place in the drawing and keep its layer and corner names.
TEST(CutJoinEntry, LineAcrossAPieceGivesTwoPiecesInItsPlace) {
  ScopedCurrentDrawing drawing;
  // An object added before the piece, to show that the results are put in the piece's slot and not
  // at the end.
  ObjectClass* before = Add(*drawing, {{10, 10, 'L'}, {11, 10, 'O'}, {12, 12, 'O'}});
  ObjectClass* piece = Square(*drawing);
  piece->layer = 5;
  ObjectClass* line = Add(*drawing, {{2, -1, 'L'}, {2, 5, 'L'}});
  // The plain host, with default hooks, for tests that do not look at the record.
  CutJoinHost host;
  // The fourth argument is true for a cut; the join tests pass false.
  const CutJoinOutcome outcome = CutJoinObjects(*drawing, piece, line, true, host);
  ASSERT_EQ(outcome.status, CutJoinStatus::kDone) << outcome.message;
  ASSERT_EQ(outcome.results.size(), 2u);

  // Both results sit between the earlier object and the line, and the piece itself is no longer in
  // the drawing.
  EXPECT_THAT(ObjectsOf(*drawing), ::testing::ElementsAre(before, outcome.results[0], outcome.results[1], line));
  double area = 0;
  std::multiset<std::string> names;
  for (const ObjectClass* result : outcome.results) {
    // The halves are 2 x 4 each, so their areas must add up to the square's 16.
    area += std::fabs(SignedArea(result));
    EXPECT_EQ(result->layer, 5);
    EXPECT_EQ(result->PointCount(), 4);
    for (const PointClass* p : result->Points()) {
      EXPECT_EQ(p->type, 'L');
      names.insert(p->Name());
      // Nothing of the line's extension.
      EXPECT_GT(p->y, -0.05);
      EXPECT_LT(p->y, 4.05);
    }
  }
  EXPECT_NEAR(area, 16.0, 1e-9);
  // Each corner once; the four crossing points stay unnamed.
  EXPECT_THAT(names, ::testing::UnorderedElementsAre("A", "B", "C", "D", "", "", "", ""));
  // The cutting line is back as it was, now an open line.
  EXPECT_EQ(testsupport::TypesOf(line), "LO");
  EXPECT_EQ(line->FirstPoint()->y, -1);
}

TEST(CutJoinEntry, CrossingPointsTakeArrowsInterpolatedAlongThePiece) {
  ScopedCurrentDrawing drawing;
  ObjectClass* piece = Square(*drawing);
  // Arrows only on A and on B. The crossing at (1, 0) lies on edge AB, a quarter of its length of
  // 4 from A.
  piece->FirstPoint()->NewArrow(0, 0, "");
  piece->FirstPoint()->Next()->NewArrow(2, 1, "");
  ObjectClass* line = Add(*drawing, {{1, -1, 'L'}, {1, 5, 'L'}});
  CutJoinHost host;
  const CutJoinOutcome outcome = CutJoinObjects(*drawing, piece, line, true, host);
  ASSERT_EQ(outcome.status, CutJoinStatus::kDone) << outcome.message;
  int graded = 0;
  for (const ObjectClass* result : outcome.results) {
    const PointClass* crossing = PointNear(result, 1, 0);
    ASSERT_NE(crossing, nullptr);
    ASSERT_TRUE(crossing->HasArrow());
    // A quarter of the way from A (not moving) to B (moving by 2, 1).
    EXPECT_NEAR(crossing->Arrow()->GetDx(0), 0.5, 1e-9);
    EXPECT_NEAR(crossing->Arrow()->GetDy(0), 0.25, 1e-9);
    ++graded;
  }
  // The crossing (1, 0) is a point of both halves, so each half must carry its own interpolated
  // arrow.
  EXPECT_EQ(graded, 2);
}

// A piece whose side from (4, 0) to (0, 4) is a quarter circle of radius 4 about the
// origin, bulging towards the named corner at (4, 4).
ObjectClass* RoundedPiece(DrawingData& drawing) {
  // 'X' at (4,0) starts the curve, 'C' at (4,4) is its corner, and the curve ends at the next
  // point, (0,4).
  ObjectClass* piece = Add(drawing, {{0, 0, 'L', "O"}, {4, 0, 'X', "S"}, {4, 4, 'C', "K"}, {0, 4, 'L', "E"}});
  // An arrow on the corner, so the tests can see that it reaches the refitted corners.
  PointNear(piece, 4, 4)->NewArrow(0.5, 0.5, "");
  return piece;
}

TEST(CutJoinEntry, ACurveTheCutCrossesComesBackRefitted) {
  ScopedCurrentDrawing drawing;
  ObjectClass* piece = RoundedPiece(*drawing);
  ObjectClass* line = Add(*drawing, {{2, -1, 'L'}, {2, 6, 'L'}});
  RecordingHost host;
  const CutJoinOutcome outcome = CutJoinObjects(*drawing, piece, line, true, host);
  ASSERT_EQ(outcome.status, CutJoinStatus::kDone) << outcome.message;
  ASSERT_EQ(outcome.results.size(), 2u);
  // The line x = 2 meets the circle x² + y² = 16 at y = sqrt(16 − 4) = sqrt(12), about 3.464.
  const double cutY = std::sqrt(12.0);
  int curves = 0;
  for (const ObjectClass* result : outcome.results) {
    for (const PointClass* x : result->Points()) {
      if (x->type != 'X') continue;
      ++curves;
      const PointClass* c = result->NextPoint(x);
      const PointClass* e = result->NextPoint(c);
      ASSERT_EQ(c->type, 'C');
      EXPECT_EQ(c->Name(), "K");
      EXPECT_TRUE(c->HasArrow());
      // The corner is where the circle's tangents at the run's ends meet.
      const bool rightPart = std::fabs(x->x - 4) < 1e-9 || std::fabs(e->x - 4) < 1e-9;
      if (rightPart) {
        EXPECT_NEAR(c->x, 4.0, 1e-6);
        EXPECT_NEAR(c->y, 8 / cutY, 0.02);
      } else {
        EXPECT_NEAR(c->y, 4.0, 1e-6);
        EXPECT_NEAR(c->x, (16 - 4 * cutY) / 2, 0.02);
      }
      // The run reaches the cut point on the circle.
      const PointClass* cut = std::fabs(x->x - 2) < 1e-9 ? x : e;
      EXPECT_NEAR(cut->x, 2.0, 1e-9);
      EXPECT_NEAR(cut->y, cutY, 0.015);
    }
    // No sample of the old curve is left behind.
    EXPECT_LE(result->PointCount(), 6);
  }
  // One refitted curve in each half.
  EXPECT_EQ(curves, 2);

  // The text lines given to AddCutData are parsed back. "Corners" holds one entry per refitted
  // curve, each with both tangent segments.
  Yaml record(host.record);
  ASSERT_EQ(record.Child("Corners")->SequenceSize(), 2);
  for (const pYamlNode& corner : record.Child("Corners")->Items())
    for (const char* key : {"SegmentOneStart", "SegmentOneCorner", "SegmentOneEnd", "SegmentTwoStart",
                            "SegmentTwoCorner", "SegmentTwoEnd"})
      EXPECT_TRUE(corner->HasKey(key)) << key;
}

// The curve from (6,2) to (4,4), with its corner at (6,4), lies wholly right of x = 2. The cut
// never touches it, so it must come back unchanged.
TEST(CutJoinEntry, ACurveTheCutMissesComesBackWhole) {
  ScopedCurrentDrawing drawing;
  ObjectClass* piece =
      Add(*drawing, {{0, 0, 'L'}, {6, 0, 'L'}, {6, 2, 'X'}, {6, 4, 'C', "K"}, {4, 4, 'L'}, {0, 4, 'L'}});
  ObjectClass* line = Add(*drawing, {{2, -1, 'L'}, {2, 5, 'L'}});
  CutJoinHost host;
  const CutJoinOutcome outcome = CutJoinObjects(*drawing, piece, line, true, host);
  ASSERT_EQ(outcome.status, CutJoinStatus::kDone) << outcome.message;
  // The curve runs from (6, 2) to (4, 4) in either direction, with its corner where
  // it was.
  int curves = 0;
  for (const ObjectClass* result : outcome.results) {
    for (const PointClass* x : result->Points()) {
      if (x->type != 'X') continue;
      const PointClass* c = result->NextPoint(x);
      const PointClass* e = result->NextPoint(c);
      EXPECT_EQ(c->type, 'C');
      EXPECT_NEAR(c->x, 6, 1e-9);
      EXPECT_NEAR(c->y, 4, 1e-9);
      EXPECT_EQ(c->Name(), "K");
      // The ends differ by 2 in x and by 2 in y whichever way the result runs.
      EXPECT_NEAR(std::fabs(x->x - e->x), 2, 1e-9);
      EXPECT_NEAR(std::fabs(x->y - e->y), 2, 1e-9);
      ++curves;
    }
    EXPECT_LE(result->PointCount(), 6);
  }
  EXPECT_EQ(curves, 1);
}

// DecurveObject replaces the curve with sample points, and RefitArcs with no corner list must turn
// the samples back into the source's X and C points.
TEST(CutJoinEntry, RefitWithoutACornerListRestoresADecurvedOutline) {
  ScopedCurrentDrawing drawing;
  ObjectClass* source = RoundedPiece(*drawing);
  ObjectClass copy('P');
  copy.CopyFrom(*source);
  DecurveObject(&copy);
  ASSERT_EQ(copy.PointCount(), 2 + static_cast<int>(XarcPieces) - 1);
  // The null third argument means no corner record is gathered.
  CutClass::RefitArcs(&copy, source, nullptr);
  EXPECT_EQ(testsupport::TypesOf(&copy), "LXCL");
  EXPECT_NEAR(copy.FirstPoint()->Next()->Next()->x, 4, 1e-9);
  EXPECT_NEAR(copy.FirstPoint()->Next()->Next()->y, 4, 1e-9);
}

// Two 4 x 4 squares that overlap in a 2 x 2 square. Their union covers 16 + 16 − 4 = 28, and it
// takes the first object's layer and both objects' point data.
TEST(CutJoinEntry, JoinReplacesBothPiecesWithTheirUnion) {
  ScopedCurrentDrawing drawing;
  ObjectClass* first = Square(*drawing);  // counter-clockwise, as the union comes out
  first->layer = 7;
  first->FirstPoint()->SetNotch(1);
  // A's notch with its direction set; the union must keep both.
  first->FirstPoint()->NotchDir = true;
  // Clockwise: its notch side turns over in the counter-clockwise union.
  ObjectClass* second = Add(*drawing, {{2, 2, 'L'}, {2, 6, 'L'}, {6, 6, 'L', "W"}, {6, 2, 'L'}});
  PointNear(second, 6, 6)->SetNotch(2);
  second->layer = 3;
  CutJoinHost host;
  const CutJoinOutcome outcome = CutJoinObjects(*drawing, first, second, false, host);
  ASSERT_EQ(outcome.status, CutJoinStatus::kDone) << outcome.message;
  ASSERT_EQ(outcome.results.size(), 1u);
  const ObjectClass* joined = outcome.results[0];
  // Both sources leave the drawing, and only the union remains.
  EXPECT_THAT(ObjectsOf(*drawing), ::testing::ElementsAre(joined));
  EXPECT_NEAR(SignedArea(joined), -28.0, 1e-9);
  EXPECT_EQ(joined->layer, 7);
  const PointClass* fromFirst = PointNear(joined, 0, 0);
  ASSERT_NE(fromFirst, nullptr);
  EXPECT_EQ(fromFirst->GetNotch(), 1);
  EXPECT_TRUE(fromFirst->NotchDir);
  const PointClass* fromSecond = PointNear(joined, 6, 6);
  ASSERT_NE(fromSecond, nullptr);
  EXPECT_EQ(fromSecond->Name(), "W");
  EXPECT_EQ(fromSecond->GetNotch(), 2);
  // W's notch direction comes out true because the clockwise second outline runs the other way in
  // the union.
  EXPECT_TRUE(fromSecond->NotchDir);
}

// Each case is refused, and the drawing must match its earlier clone object by object, with empty
// results and nothing recorded.
TEST(CutJoinEntry, RefusalsLeaveTheDrawingAsItWas) {
  struct Case {
    const char* name;
    bool cut;
    std::vector<std::vector<P>> objects;  // the first two are the sources
    CutJoinStatus status;
    const char* message;
  };
  // A triangle 0.0004 across, cut in two; two triangles that do not touch; a square cut by a
  // self-crossing outline with nearly coinciding points; and three far-apart lines, where only the
  // first two are passed.
  const std::vector<Case> cases = {
      {"cut of a piece too small to keep",
       true,
       {{{0, 0, 'L'}, {0.0004, 0, 'L'}, {0.0004, 0.0004, 'L'}}, {{0.0002, -1, 'L'}, {0.0002, 1, 'L'}}},
       CutJoinStatus::kNoResult,
       kCutLeavesNothing},
      {"join of separate pieces",
       false,
       {{{0, 0, 'L'}, {1, 0, 'L'}, {1, 1, 'L'}}, {{5, 0, 'L'}, {6, 0, 'L'}, {6, 1, 'L'}}},
       CutJoinStatus::kNothingJoined,
       kNothingToJoin},
      {"cut by an outline whose points near 0 keep splitting each other's edges",
       true,
       {{{0, 0, 'L'}, {4, 0, 'L'}, {4, 4, 'L'}, {0, 4, 'L'}},
        {{2, -1, 'L'}, {5, 3.5, 'L'}, {4.0000000001, -1, 'L'}, {-1, 4, 'L'}, {0, 3, 'L'}, {2, 1e9, 'L'}}},
       CutJoinStatus::kFailed,
       kSplitsDoNotSettle},
      {"join of lines far apart",
       false,
       {{{0, 0, 'L'}, {1, 0, 'L'}}, {{30, 0, 'L'}, {31, 0, 'L'}}, {{50, 0, 'L'}, {51, 0, 'L'}}},
       CutJoinStatus::kNothingJoined,
       kNothingToJoin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedCurrentDrawing drawing;
    std::vector<ObjectClass*> objects;
    for (const auto& points : c.objects) {
      ObjectClass* object = drawing->AddObject('P');
      for (const P& p : points) object->AddPoint(p.x, p.y, p.type);
      objects.push_back(object);
    }
    // A snapshot of the drawing before the call, for the comparison afterwards.
    auto before = drawing->Clone();
    RecordingHost host;
    const CutJoinOutcome outcome = CutJoinObjects(*drawing, objects[0], objects[1], c.cut, host);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_TRUE(outcome.results.empty());
    // A null record means AddCutData was never called.
    EXPECT_EQ(host.record, nullptr);
    ASSERT_EQ(drawing->ObjectCount(), before->ObjectCount());
    const ObjectClass* was = before->FirstObject();
    // Walks the drawing and the snapshot side by side, comparing each pair of objects and their
    // point type strings.
    for (const ObjectClass* object : drawing->Objects()) {
      EXPECT_TRUE(object->IsSameAs(*was));
      EXPECT_EQ(testsupport::TypesOf(object), testsupport::TypesOf(was));
      was = was->Next();
    }
  }
}

// Points that are NaN, infinite or at 1e200, whether in the piece or in the other object, must
// fail with kOutlineOutOfRange and leave both objects untouched.
TEST(CutJoinEntry, PointsThatAreNoNumberOrTooFarOutAreRefusedAndTheDrawingKept) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    bool cut;
    bool inFirst;  // else in the second object
    P bad;
    // Sets XarcPieces for one case; 0 keeps the global value as it was.
    int pieces = 0;  // the curves' sample count for the case, 0 as it is
  };
  const std::vector<Case> cases = {
      {"cut of a piece with no number", true, true, {nan, 1, 'L'}},
      {"cut by a line with no number", true, false, {2, nan, 'L'}},
      {"cut by a line to infinity", true, false, {2, inf, 'L'}},
      {"join of a piece with a curve corner at infinity", false, true, {-inf, 2, 'C'}},
      // Two samples are the curve's ends: the contour never reads the corner.
      {"join of a piece with a curve corner at infinity left out of the contour", false, true, {-inf, 2, 'C'}, 2},
      {"join of a piece too far out", false, false, {1e200, 2, 'L'}},
  };
  // Saves the global sample count. The loop overwrites it for each case, and it is put back after
  // the loop.
  const int pieces = XarcPieces;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    XarcPieces = c.pieces ? c.pieces : pieces;
    ScopedCurrentDrawing drawing;
    // In the first object the bad point follows an 'X' at (0,0), so in the 'C' cases it is that
    // curve's corner.
    ObjectClass* piece = c.inFirst ? Add(*drawing, {{0, 0, 'X'}, c.bad, {4, 4, 'L'}, {0, 4, 'L'}}) : Square(*drawing);
    ObjectClass* other = c.inFirst ? Add(*drawing, {{2, -1, 'L'}, {2, 5, 'L'}})
                                   : Add(*drawing, {{2, -1, 'L'}, c.bad, {5, 5, c.cut ? 'O' : 'L'}});
    const std::string pieceTypes = testsupport::TypesOf(piece);
    const std::string otherTypes = testsupport::TypesOf(other);
    RecordingHost host;
    const CutJoinOutcome outcome = CutJoinObjects(*drawing, piece, other, c.cut, host);
    EXPECT_EQ(outcome.status, CutJoinStatus::kFailed);
    EXPECT_EQ(outcome.message, kOutlineOutOfRange);
    EXPECT_TRUE(outcome.results.empty());
    EXPECT_EQ(host.record, nullptr);
    EXPECT_THAT(ObjectsOf(*drawing), ::testing::ElementsAre(piece, other));
    EXPECT_EQ(testsupport::TypesOf(piece), pieceTypes);
    EXPECT_EQ(testsupport::TypesOf(other), otherTypes);
    // A refused run must leave no intersection reports behind.
    EXPECT_TRUE(IntersectionReports.Items().empty());
  }
  XarcPieces = pieces;
}

// Each scale s is a square of side 4s cut down its middle, so each half has area 2s · 4s = 8s².
// The tolerance grows with s² as well.
TEST(CutJoinEntry, PiecesFarOutAreCutLikeNearOnes) {
  // Positions whose cells, scaled to the engine's and the refit's grids, no longer
  // fit a whole number.
  for (double s : {1e8, 1e17, 1e60}) {
    SCOPED_TRACE(s);
    ScopedCurrentDrawing drawing;
    ObjectClass* piece = Add(*drawing, {{s, s, 'L'}, {5 * s, s, 'L'}, {5 * s, 5 * s, 'L'}, {s, 5 * s, 'L'}});
    ObjectClass* line = Add(*drawing, {{3 * s, 0.5 * s, 'L'}, {3 * s, 5.5 * s, 'L'}});
    CutJoinHost host;
    const CutJoinOutcome outcome = CutJoinObjects(*drawing, piece, line, true, host);
    ASSERT_EQ(outcome.status, CutJoinStatus::kDone) << outcome.message;
    ASSERT_EQ(outcome.results.size(), 2u);
    for (const ObjectClass* result : outcome.results) EXPECT_NEAR(std::fabs(SignedArea(result)), 8 * s * s, 1e-9 * s * s);
  }
}

// The exception thrown from NumberStartPositions becomes the outcome's message, and the drawing is
// rolled back. The line is "LL" again, not the "LO" of a finished cut.
TEST(CutJoinEntry, AFailureOnTheWayRestoresTheDrawingAndGivesItsText) {
  class FailingHost : public CutJoinHost {
    // Throws from the first numbering hook.
    void NumberStartPositions() override { throw std::runtime_error("numbering failed"); }
  };
  ScopedCurrentDrawing drawing;
  ObjectClass* piece = Square(*drawing);
  ObjectClass* line = Add(*drawing, {{2, -1, 'L'}, {2, 5, 'L'}});
  FailingHost host;
  const CutJoinOutcome outcome = CutJoinObjects(*drawing, piece, line, true, host);
  EXPECT_EQ(outcome.status, CutJoinStatus::kFailed);
  EXPECT_EQ(outcome.message, "numbering failed");
  EXPECT_THAT(ObjectsOf(*drawing), ::testing::ElementsAre(piece, line));
  // The line's point count and types are as they were before the call.
  EXPECT_EQ(testsupport::TypesOf(line), "LL");
  EXPECT_EQ(line->PointCount(), 2);
  EXPECT_TRUE(IntersectionReports.Items().empty());
}

// Points are dropped by their distance from the last point kept, not from their neighbour.
// Otherwise the whole run of 0.0006 steps would shrink away.
TEST(CutJoinEntry, ContoursDropOnlyPointsCloseToThePointKept) {
  ScopedCurrentDrawing drawing;
  // A run of points 0.0006 apart: each is close to its predecessor, but together
  // they span 0.006, which must not be lost.
  ObjectClass* run = drawing->AddObject('P');
  // Eleven points from 0 to 0.006; the final 'O' makes the object an open line.
  for (int i = 0; i <= 10; ++i) run->AddPoint(i * 0.0006, 0, i == 10 ? 'O' : 'L');
  auto contour = ContourOfObject(*run);
  EXPECT_FALSE(contour->IsClosed());
  ASSERT_GE(contour->Points.size(), 5u);
  EXPECT_GE(contour->Points.back().X, 0.0054);

  // A closed outline whose last point is a hair from its first stays closed.
  ObjectClass* piece = Add(*drawing, {{0, 0, 'L'}, {1, 0, 'L'}, {1, 1, 'L'}, {0.0005, 0.0005, 'L'}});
  auto closed = ContourOfObject(*piece);
  EXPECT_TRUE(closed->IsClosed());
  EXPECT_EQ(closed->Points.size(), 4u);
}

// Each contour must equal, bit for bit, the points of a decurved copy, with the first point
// repeated at the end unless the copy ends in 'O'.
TEST(CutJoinEntry, ContoursFollowTheDecurvedObject) {
  // The contour is read from the object without decurving a copy: it must be the
  // decurved copy's points, for curves that follow each other, a curve whose corner
  // is the last point, an open end after a curve and an 'O' point taken as a corner.
  ScopedCurrentDrawing drawing;
  // Two curves in a row, a curve whose corner is the last point, a curve ending at an 'O', an 'O'
  // read as a corner, and two 'X' points in a row.
  const std::vector<std::vector<P>> objects = {
      {{0, 0, 'X'}, {1, 1, 'C'}, {2, 0, 'X'}, {3, -1, 'C'}, {4, 0, 'L'}, {2, 3, 'L'}},
      {{0, 0, 'L'}, {4, 0, 'L'}, {4, 4, 'X'}, {2, 5, 'C'}},
      {{0, 0, 'L'}, {1, 0, 'X'}, {2, 1, 'C'}, {3, 0, 'O'}},
      {{0, 0, 'L'}, {1, 0, 'X'}, {2, 1, 'O'}},
      {{0, 0, 'X'}, {1, 1, 'X'}, {2, 0, 'C'}, {1, -1, 'L'}},
  };
  for (const auto& points : objects) {
    ObjectClass* object = drawing->AddObject('P');
    for (const P& p : points) object->AddPoint(p.x, p.y, p.type);
    ObjectClass copy(object->type);
    copy.CopyFrom(*object);
    DecurveObject(&copy);
    std::vector<CutPoint> expected;
    for (const PointClass* p : copy.Points()) expected.push_back({p->x, p->y});
    // A closed outline's contour repeats its first point at the end.
    if (copy.LastPoint()->type != 'O') expected.push_back(expected.front());
    const auto contour = ContourOfObject(*object);
    ASSERT_EQ(contour->Points.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      // Exact equality, not a near match: the contour must use the very same numbers.
      EXPECT_EQ(contour->Points[i].X, expected[i].X) << i;
      EXPECT_EQ(contour->Points[i].Y, expected[i].Y) << i;
    }
  }
}

// With a comma locale active, the record must still write numbers with a decimal point.
TEST(CutJoinEntry, RecordListsCrossingsAndPointOriginsWithDecimalPoints) {
  testsupport::ScopedCommaLocale comma;
  ScopedCurrentDrawing drawing;
  ObjectClass* piece = Square(*drawing);
  ObjectClass* line = Add(*drawing, {{2.5, -1, 'L'}, {2.5, 5, 'L'}});
  RecordingHost host;
  const CutJoinOutcome outcome = CutJoinObjects(*drawing, piece, line, true, host);
  ASSERT_EQ(outcome.status, CutJoinStatus::kDone) << outcome.message;
  // Each numbering hook runs once in a recorded cut.
  EXPECT_EQ(host.starts, 1);
  EXPECT_EQ(host.ends, 1);
  ASSERT_NE(host.record, nullptr);

  const std::string text = host.record->JoinLines();
  // rfind with position 0 checks that the text starts with "Intersections:".
  EXPECT_EQ(text.rfind("Intersections:", 0), 0u) << text;
  // The "Cut Objects" section comes before "Corners".
  EXPECT_LT(text.find("\nCut Objects:"), text.find("\nCorners:"));
  EXPECT_NE(text.find("X: 2.5\n"), std::string::npos);
  EXPECT_EQ(text.find("2,5"), std::string::npos);

  Yaml record(host.record);
  const pYamlNode& crossings = record.Child("Intersections");
  ASSERT_EQ(crossings->SequenceSize(), 2);
  for (int i = 0; i < 2; ++i) {
    const pYamlNode& crossing = crossings->Items()[i];
    EXPECT_EQ(crossing->Child("Index")->Text().view(), std::to_string(i));
    // The keys as the record spells them, "Segement" included.
    for (const char* key : {"Intersection1", "SegmentOneType", "SegmentTwoType", "SegementOneStart",
                            "SegementOneEnd", "SegementTwoStart", "SegementTwoEnd"})
      EXPECT_TRUE(crossing->HasKey(key)) << key;
  }
  const pYamlNode& cutObjects = record.Child("Cut Objects");
  ASSERT_EQ(cutObjects->SequenceSize(), 2);
  std::multiset<std::string> types;
  for (const pYamlNode& result : cutObjects->Items())
    for (const pYamlNode& point : result->Child("Points")->Items()) {
      types.insert(std::string(point->Child("Type")->Text().view()));
      if (point->Child("Type")->Text().view() == "Intersection") {
        EXPECT_EQ(point->Child("Placement")->Text().view(), "One");
      }
    }
  // Four corners of the square, plus each of the two crossings once in each half.
  EXPECT_EQ(types.count("Cut Object"), 4u);
  EXPECT_EQ(types.count("Intersection"), 4u);
  // No curves were cut, so there are no corner entries.
  EXPECT_EQ(record.Child("Corners")->SequenceSize(), 0);
}

}  // namespace

namespace {

// A piece whose own outline touches itself so that merging the touching faces
// gives back faces that touch again: the merge must end all the same.
TEST(CutJoinEntry, FacesThatTouchAgainAfterAMergeEndTheMerge) {
  // A cut and a join of the same self-touching piece. Only that the call ends with kDone or
  // kFailed is checked.
  for (const bool cut : {true, false}) {
    SCOPED_TRACE(cut);
    ScopedCurrentDrawing drawing;
    // The outline crosses itself, and it has points 0.0005 off other points and edges.
    ObjectClass* piece = Add(*drawing, {{6.5, 3, 'L'}, {-1, 5, 'L'}, {0, -1, 'L'}, {2.0005, 1.5, 'X'},
                                        {-1, -1, 'L'}, {2.0005, 2.0005, 'L'}, {2, -1, 'L'}});
    ObjectClass* other = Add(*drawing, {{-3, -3, 'L'}, {9, -3, 'L'}, {9, 9, 'L'}, {-3, 9, 'L'}});
    // For a cut, the other object becomes a line at y = 4; the big square stays in the drawing
    // unused.
    if (cut) other = Add(*drawing, {{-3, 4, 'L'}, {9, 4, 'L'}});
    CutJoinHost host;
    const CutJoinOutcome outcome = CutJoinObjects(*drawing, piece, other, cut, host);
    EXPECT_TRUE(outcome.status == CutJoinStatus::kDone || outcome.status == CutJoinStatus::kFailed);
  }
}

}  // namespace

namespace {

// The key's text, or "" when the key is missing, so absent fields show up as empty in the lines
// built below.
std::string TextOf(const pYamlNode& map, const char* key) {
  return map->HasKey(key) ? std::string(map->Child(key)->Text().view()) : "";
}

// Each result of a record as one line per point: "x y Type Position [Placement]".
std::vector<std::vector<std::string>> CutObjectLines(Yaml& record) {
  std::vector<std::vector<std::string>> results;
  for (const pYamlNode& result : record.Child("Cut Objects")->Items()) {
    results.emplace_back();
    for (const pYamlNode& point : result->Child("Points")->Items()) {
      std::string line = TextOf(point, "X") + " " + TextOf(point, "Y") + " " + TextOf(point, "Type") + " " +
                         TextOf(point, "Position");
      // Only points that carry a "Placement" get the fifth field.
      if (point->HasKey("Placement")) line += " " + TextOf(point, "Placement");
      results.back().push_back(line);
    }
  }
  return results;
}

// Each crossing of a record as "Index x y" of its point, then the names of the
// first object's edge ends.
std::vector<std::string> CrossingLines(Yaml& record) {
  std::vector<std::string> lines;
  for (const pYamlNode& crossing : record.Child("Intersections")->Items()) {
    const pYamlNode& point = crossing->Child("Intersection1");
    lines.push_back(TextOf(crossing, "Index") + " " + TextOf(point, "X") + " " + TextOf(point, "Y") + " " +
                    TextOf(crossing->Child("SegementOneStart"), "Name") +
                    TextOf(crossing->Child("SegementOneEnd"), "Name"));
  }
  return lines;
}

// The record's values on two small cases: the crossings by their numbers, every
// result point's origin with its 0-based position, the results listed last first,
// and a point as near to a vertex of each source recorded as the cut object's.
TEST(CutJoinEntry, RecordGivesEachPointItsOriginAndPosition) {
  struct Case {
    const char* name;
    bool cut;
    std::vector<std::string> crossings;
    std::vector<std::vector<std::string>> results;  // in drawing order
  };
  // Cutting at x = 2.5 gives crossing 0 at (2.5, 4) on C→D and crossing 1 at (2.5, 0) on A→B. In
  // the join, the shared corners (4,0) and (4,4) are recorded as the cut object's positions 1 and
  // 2.
  const Case cases[] = {
      {"square cut by a line",
       true,
       {"0 2.5 4 CD", "1 2.5 0 AB"},
       {{"0 4 Cut Object 3", "2.5 4 Intersection 0 One", "2.5 0 Intersection 1 One", "0 0 Cut Object 0"},
        {"4 0 Cut Object 1", "2.5 0 Intersection 1 One", "2.5 4 Intersection 0 One", "4 4 Cut Object 2"}}},
      {"squares side by side joined",
       false,
       {},
       {{"4 0 Cut Object 1", "8 0 With Object 1", "8 4 With Object 2", "4 4 Cut Object 2", "0 4 Cut Object 3",
         "0 0 Cut Object 0"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedCurrentDrawing drawing;
    ObjectClass* piece = Square(*drawing);
    // For a join, a second square that touches the first along x = 4.
    ObjectClass* other = c.cut ? Add(*drawing, {{2.5, -1, 'L'}, {2.5, 5, 'L'}})
                               : Add(*drawing, {{4, 0, 'L'}, {8, 0, 'L'}, {8, 4, 'L'}, {4, 4, 'L'}});
    RecordingHost host;
    const CutJoinOutcome outcome = CutJoinObjects(*drawing, piece, other, c.cut, host);
    ASSERT_EQ(outcome.status, CutJoinStatus::kDone) << outcome.message;
    ASSERT_NE(host.record, nullptr);
    Yaml record(host.record);
    EXPECT_EQ(CrossingLines(record), c.crossings);
    std::vector<std::vector<std::string>> listed = CutObjectLines(record);
    // The record lists results last first; reversing puts them in drawing order.
    std::reverse(listed.begin(), listed.end());
    EXPECT_EQ(listed, c.results);
    ASSERT_EQ(outcome.results.size(), c.results.size());
    for (std::size_t r = 0; r < c.results.size(); ++r) {
      std::vector<std::string> places;
      for (const PointClass* p : outcome.results[r]->Points())
        places.push_back(GeneralNumberText(p->x, 15) + " " + GeneralNumberText(p->y, 15));
      ASSERT_EQ(places.size(), c.results[r].size());
      // rfind with position 0 checks that the expected line starts with the point's "x y " text.
      for (std::size_t k = 0; k < places.size(); ++k) EXPECT_EQ(c.results[r][k].rfind(places[k] + " ", 0), 0u) << k;
    }
  }
}

}  // namespace
