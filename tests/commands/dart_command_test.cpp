// Dart as a user runs it from the Home palette: three picked points (the point to
// fold, the point to fold to, the apex) close the dart drafted in a piece's outline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "commands/palettes.h"
#include "core/command_palette.h"
#include "model/drawing.h"
#include "model/object.h"
#include "model/undo_store.h"
#include "tests/commands/basic_palette_fixture.h"
#include "tests/support/model_builders.h"

namespace {

using basictest::HomePaletteTest;
using basictest::PointsOf;
using basictest::Xy;
using Points = std::vector<std::pair<double, double>>;

class DartCommandTest : public HomePaletteTest {
 protected:
  void Dart(Xy p1, Xy p2, Xy apex) {
    Run("DART");
    Pick(p1.x, p1.y);
    Pick(p2.x, p2.y);
    Pick(apex.x, apex.y);
  }
  // Nothing is picked or marked any more.
  void ExpectNoSelectionLeft() const {
    EXPECT_EQ(system.ActiveSelectionTool, nullptr);
    for (const ObjectClass* o : Drawing()->Objects()) {
      EXPECT_EQ(o->flags & ObjectClass::kConstructionFlag, 0);
      for (const PointClass* p : o->Points()) EXPECT_EQ(p->HighlightFlags & DrawFlags::kHighlightMask, 0u);
    }
  }
};

Xy Mirror(Xy p, Xy a, Xy b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
  return {2 * (a.x + t * dx) - p.x, 2 * (a.y + t * dy) - p.y};
}

// A 20 x 10 piece with a dart in its bottom seam: ends (8, 0) and (12, 0), apex (10, 5).
// The seam left of the dart slopes down to (0, -2), so each end's seam differs.
const Points kDartPiece = {{0, -2}, {8, 0}, {10, 5}, {12, 0}, {20, 0}, {20, 10}, {0, 10}};

TEST_F(DartCommandTest, AStraightSeamClosesWithTheCapFromTheSeamNextToTheFirstPoint) {
  struct Case {
    const char* name;
    bool clockwise;
    Xy p1, p2, o;  // o: the seam's other end next to p1
  } cases[] = {
      {"counter-clockwise", false, {8, 0}, {12, 0}, {0, -2}},
      {"clockwise", true, {8, 0}, {12, 0}, {0, -2}},
      {"ends swapped", false, {12, 0}, {8, 0}, {20, 0}},
      {"ends swapped clockwise", true, {12, 0}, {8, 0}, {20, 0}},
  };
  const Xy apex{10, 5};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drawing()->DeleteAllObjects();
    Points points = kDartPiece;
    if (c.clockwise) std::reverse(points.begin(), points.end());
    ObjectClass* piece = testsupport::AddOutline(*Drawing(), std::string(points.size(), 'L'), points);
    Dart(c.p1, c.p2, apex);
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    ExpectNoSelectionLeft();

    const std::vector<ObjectClass*> objects = Objects();
    ASSERT_EQ(objects.size(), 2u);
    const std::vector<Xy> outline = PointsOf(piece);
    ASSERT_EQ(outline.size(), 7u);
    // The outline runs P1, K, P2 where the dart was (in its own direction).
    std::size_t at = 0;
    while (at < outline.size() && !(outline[at].x == c.p1.x && outline[at].y == c.p1.y)) ++at;
    ASSERT_LT(at, outline.size());
    const std::size_t n = outline.size();
    const bool forwards = outline[(at + 2) % n].x == c.p2.x;
    const Xy k = outline[forwards ? (at + 1) % n : (at + n - 1) % n];
    const Xy p2 = outline[forwards ? (at + 2) % n : (at + n - 2) % n];
    EXPECT_EQ(p2.x, c.p2.x);
    EXPECT_EQ(p2.y, c.p2.y);
    // K on the centre line (x = 10 here) and on the seam next to P1 folded over A-P1:
    // unfolded again it lies on the line from P1 to O.
    EXPECT_NEAR(k.x, 10, 1e-9);
    const Xy unfolded = Mirror(k, apex, c.p1);
    const double cross = (c.o.x - c.p1.x) * (unfolded.y - c.p1.y) - (c.o.y - c.p1.y) * (unfolded.x - c.p1.x);
    EXPECT_NEAR(cross, 0, 1e-9);
    EXPECT_LT(k.y, 0) << "the cap stands out of the seam";

    // The legs are an open object of their own in the piece's new group.
    ObjectClass* legs = objects[0] == piece ? objects[1] : objects[0];
    const std::vector<Xy> legPoints = PointsOf(legs);
    ASSERT_EQ(legPoints.size(), 3u);
    EXPECT_EQ(legPoints[1].x, apex.x);
    EXPECT_EQ(legPoints[1].y, apex.y);
    EXPECT_EQ(legs->LastPoint()->type, 'O');
    EXPECT_NE(piece->groupId, 0);
    EXPECT_EQ(legs->groupId, piece->groupId);
  }
}

TEST_F(DartCommandTest, APieceInAGroupKeepsItAndTheLegsJoinIt) {
  ObjectClass* piece = testsupport::AddOutline(*Drawing(), "LLLLLLL", kDartPiece);
  const int group = Drawing()->NewGroup();
  piece->SetGroupId(group);
  Dart({8, 0}, {12, 0}, {10, 5});
  ASSERT_EQ(Objects().size(), 2u);
  for (ObjectClass* o : Objects()) EXPECT_EQ(o->groupId, group);
}

TEST_F(DartCommandTest, ACurvedSeamGivesACurveToTheCapPointThenALine) {
  // The seam before P1 is the curve (0, 0), (4, -1), (8, 0).
  ObjectClass* piece = testsupport::AddOutline(
      *Drawing(), "XCLLLLLL", {{0, 0}, {4, -1}, {8, 0}, {10, 5}, {12, 0}, {20, 0}, {20, 10}, {0, 10}});
  Dart({8, 0}, {12, 0}, {10, 5});
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  ExpectNoSelectionLeft();
  ASSERT_EQ(Objects().size(), 2u);
  std::string types;
  for (const PointClass* p : piece->Points()) types += static_cast<char>(p->type);
  EXPECT_EQ(types, "XCXCLLLLL");
  const std::vector<Xy> outline = PointsOf(piece);
  EXPECT_EQ(outline[2].x, 8);  // P1 starts the cap's curve
  EXPECT_NEAR(outline[4].x, 10, 1e-9);  // K on the centre line
  EXPECT_EQ(outline[5].x, 12);
}

TEST_F(DartCommandTest, RefusalsSayWhyAndLeaveTheDrawingAsItWas) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, Points>> outlines;
    Xy p1, p2, apex;
    const char* message;
  } cases[] = {
      {"points on two objects",
       {{"LLLLLLL", kDartPiece}, {"LLLL", {{30, 0}, {40, 0}, {40, 10}, {30, 10}}}},
       {8, 0},
       {40, 0},
       {10, 5},
       "Points aren't on the same object"},
      {"a folded curve that never meets the centre line",
       {{"XCLLLLLL", {{9, -3}, {8.8, -1.5}, {8, 0}, {10, 5}, {12, 0}, {20, 0}, {20, 10}, {0, 10}}}},
       {8, 0},
       {12, 0},
       {10, 5},
       "The folded seam does not meet the dart's centre line"},
      {"an end on a curve corner",
       {{"LLLXCLLL", {{0, 0}, {8, 0}, {10, 5}, {11, 0}, {12, 0}, {13, 0}, {20, 10}, {0, 10}}}},
       {8, 0},
       {12, 0},
       {10, 5},
       "The dart's points must be vertices of the outline, not curve corners"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drawing()->DeleteAllObjects();
    dialogs.shown.clear();
    std::vector<std::vector<Xy>> before;
    for (const auto& [types, points] : c.outlines)
      before.push_back(PointsOf(testsupport::AddOutline(*Drawing(), types, points)));
    Dart(c.p1, c.p2, c.apex);
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back(), std::string("Error ") + c.message);
    const std::vector<ObjectClass*> objects = Objects();
    ASSERT_EQ(objects.size(), before.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
      const std::vector<Xy> after = PointsOf(objects[i]);
      ASSERT_EQ(after.size(), before[i].size());
      for (std::size_t j = 0; j < after.size(); ++j) EXPECT_EQ(after[j].x, before[i][j].x);
    }
    ExpectNoSelectionLeft();
  }
}

}  // namespace
