// Dist and AddMeasureVertex as a user runs them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/arrow_point.h"
#include "model/xarc.h"
#include "tests/commands/outline_edit_fixture.h"

namespace {

using outlineedit::OutlineEditTest;
using outlineedit::Xy;
using testing::ElementsAre;

using SectionCommandsTest = OutlineEditTest;

// Copies the object's points into a vector in outline order, so a test can reach the first, middle
// or last one by index.
std::vector<const PointClass*> PointList(const ObjectClass* object) {
  return {object->Points().begin(), object->Points().end()};
}

// ---- Dist ------------------------------------------------------------------------------------

TEST_F(SectionCommandsTest, DistOnOneStraightSegmentOnlyReportsItsLengthInDisplayUnits) {
  // One row per display unit: the same 3.33-long segment must be reported in whichever unit
  // system.Units names.
  struct Case {
    const char* what;
    int units;
    std::string shown;
  };
  const Case cases[] = {
      {"inches", duInches, "Inform Section Length=3.330000|Vestrel"},
      // 3.33 in = 8.4582 cm, rounded to two decimals.
      {"centimetres", duCentimeters, "Inform Section Length=8.460000|Vestrel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each pass starts from an empty drawing, a clear undo history and no shown dialogs, so
    // nothing from the previous unit's run is counted.
    Drawing()->DeleteAllObjects();
    Outline("LO", {{0, 0}, {3.33, 0}});
    UndoStore.ClearHistory();
    system.Units = c.units;
    dialogs.shown.clear();
    Run("DIST");
    PickRun({0, 0}, {3.33, 0});
    // A run made only of a straight segment is just reported: the command is already over, no
    // length dialog was opened, and the outline is unchanged.
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_THAT(dialogs.shown, ElementsAre(c.shown));
    EXPECT_THAT(Shapes(), ElementsAre("LO 0,0 3.33,0"));
  }
}

// When the run is a curve, the length goes into a value dialog rather than an Inform line; the
// scripted answer declines it.
TEST_F(SectionCommandsTest, DistOnOneCurveAsksForItsLength) {
  Outline("XCO", {{0, 0}, {0, 10}, {10, 10}});
  dialogs.valueAnswers = {{false, {}, {}}};
  Run("DIST");
  PickRun({0, 0}, {10, 10});
  EXPECT_THAT(dialogs.shown, ElementsAre("Dialog Section Length: Length"));
  ASSERT_EQ(dialogs.offeredNumbers.size(), 1u);
  // The sampled length of a quarter circle of radius 10, to two decimals.
  EXPECT_NEAR(dialogs.offeredNumbers[0], 5 * 3.14159265, 0.05);
  // The offered number must equal itself rounded to hundredths: for a length near 5π ≈ 15.708, a
  // value such as 15.71 passes.
  EXPECT_EQ(dialogs.offeredNumbers[0], std::round(dialogs.offeredNumbers[0] * 100) / 100);
}

TEST_F(SectionCommandsTest, DistStretchesTheInnerPointsAboutTheMiddleOfTheEnds) {
  struct Case {
    const char* what;
    double length;
    double y;  // the middle point's height afterwards
  };
  // The ends (0,0) and (6,0) stay, the middle point keeps x = 3, and each half becomes half the
  // new length. Both halves are 5 now; for 12 each half is 6, so y = √(36 − 9) = √27; for 8 each
  // half is 4, so y = √(16 − 9) = √7.
  const Case cases[] = {
      {"longer", 12, std::sqrt(27.0)},
      // Shorter than now (10) but longer than the ends' distance (6): between -1 and 0.
      {"shorter", 8, std::sqrt(7.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drawing()->DeleteAllObjects();
    ObjectClass* line = Outline("LLO", {{0, 0}, {3, 4}, {6, 0}});
    // An arrow on the middle point checks that moving a point keeps its arrow's offsets and name,
    // and that no other point gains one.
    line->FirstPoint()->Next()->NewArrow(0.5, 0.25, "up");
    dialogs.valueAnswers = {{true, {}, {c.length}}};
    Run("DIST");
    PickRun({0, 0}, {6, 0});
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    ASSERT_EQ(Objects().size(), 1u);
    const std::vector<const PointClass*> p = PointList(Objects()[0]);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0]->x, 0);  // the ends never move
    EXPECT_EQ(p[0]->y, 0);
    EXPECT_EQ(p[2]->x, 6);
    EXPECT_EQ(p[2]->y, 0);
    EXPECT_NEAR(p[1]->x, 3, 1e-6);
    EXPECT_NEAR(p[1]->y, c.y, 1e-6);
    ASSERT_TRUE(p[1]->HasArrow());
    EXPECT_EQ(p[1]->Arrow()->GetDx(0), 0.5);
    EXPECT_EQ(p[1]->Arrow()->GetDy(0), 0.25);
    EXPECT_EQ(p[1]->Arrow()->Name(), "up");
    EXPECT_FALSE(p[0]->HasArrow());
  }
}

TEST_F(SectionCommandsTest, DistStretchesASectionAcrossTheStartOfAClosedOutline) {
  // The way from (0, 10) to (10, 0) runs over the corner (0, 0) and the ring's wrap...
  Outline("LLLL", {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  // The way is 20 now, 10 down the left side and 10 along the bottom. For 30 each end must be 15
  // from the corner, which moves along y = x: t² + (10 − t)² = 225 gives t = 5 − 5√3.5 ≈ −4.35.
  dialogs.valueAnswers = {{true, {}, {30}}};
  Run("DIST");
  PickRun({0, 10}, {10, 0});
  const std::vector<const PointClass*> p = PointList(Objects()[0]);
  // ... and the corner moves away from the middle of the ends until the way is 30.
  EXPECT_NEAR(p[0]->x, 5 - 5 * std::sqrt(3.5), 1e-6);
  EXPECT_NEAR(p[0]->y, p[0]->x, 1e-6);
  // The type string still starts with LLLL: stretching moves points and leaves their kinds as they
  // were.
  EXPECT_EQ(Shape(Objects()[0]).substr(0, 4), "LLLL");
  EXPECT_EQ(p[2]->x, 10);
  EXPECT_EQ(p[2]->y, 10);
}

TEST_F(SectionCommandsTest, DistRefusesTheSameLengthAndOneShorterThanTheWayBetweenTheEnds) {
  struct Case {
    const char* what;
    double length;
    std::vector<std::string> shown;
  };
  // The way is 10 and the ends are 6 apart: 10.0005 counts as no change and ends quietly after the
  // dialog, while 5.9 gets an Inform.
  const Case cases[] = {
      {"the same length", 10.0005, {"Dialog Section Length: Length"}},
      {"too short", 5.9, {"Dialog Section Length: Length", "Inform Can not make the length that short!|Vestrel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drawing()->DeleteAllObjects();
    Outline("LLO", {{0, 0}, {3, 4}, {6, 0}});
    // Clearing the history makes CanUndo report only this run, so a refused length must leave no
    // undo step behind.
    UndoStore.ClearHistory();
    dialogs.shown.clear();
    dialogs.valueAnswers = {{true, {}, {c.length}}};
    Run("DIST");
    PickRun({0, 0}, {6, 0});
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_EQ(dialogs.shown, c.shown);
    EXPECT_THAT(Shapes(), ElementsAre("LLO 0,0 3,4 6,0"));
    EXPECT_FALSE(UndoStore.CanUndo());
  }
}

// ---- AddMeasureVertex --------------------------------------------------------------------------

TEST_F(SectionCommandsTest, AddMeasureVertexInsertsAtTheDistanceFromTheEndNearerThePointer) {
  struct Case {
    const char* what;
    double distance;
    Xy cursor;
    std::string after;
  };
  // The segment runs from 0 to 10, and the new point lies the distance from whichever end the
  // click is nearer: 2 from (0,0) gives x = 2, 2 from (10,0) gives x = 8; at 5 both ends give the
  // same point.
  const Case cases[] = {
      {"near the start", 2, {1, 1}, "LLO 0,0 2,0 10,0"},
      {"near the end", 2, {9.5, -1}, "LLO 0,0 8,0 10,0"},
      {"half way, near the start", 5, {0, 0}, "LLO 0,0 5,0 10,0"},
      {"half way, near the end", 5, {10, 0}, "LLO 0,0 5,0 10,0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drawing()->DeleteAllObjects();
    Outline("LO", {{0, 0}, {10, 0}});
    dialogs.valueAnswers = {{true, {}, {c.distance}}};
    Run("ADDMEASUREVERTEX");
    PickAll({{5, 0.1}});
    Move(c.cursor.x + 3, c.cursor.y);
    Click(c.cursor.x, c.cursor.y);
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_THAT(Shapes(), ElementsAre(c.after));
  }
}

TEST_F(SectionCommandsTest, AddMeasureVertexRefusesADistanceLongerThanTheSegmentOrNone) {
  struct Case {
    double distance;
    std::vector<std::string> shown;
  };
  // 10.5 is longer than the 10-long segment and gets an Error; zero and negative distances end the
  // command after the dialog with no message.
  const Case cases[] = {
      {10.5, {"Dialog Snap to Measured Distance: Distance :", "Error Distance greater than segment"}},
      {0, {"Dialog Snap to Measured Distance: Distance :"}},
      {-2, {"Dialog Snap to Measured Distance: Distance :"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    Drawing()->DeleteAllObjects();
    Outline("LO", {{0, 0}, {10, 0}});
    dialogs.shown.clear();
    dialogs.valueAnswers = {{true, {}, {c.distance}}};
    Run("ADDMEASUREVERTEX");
    PickAll({{5, 0.1}});
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_EQ(dialogs.shown, c.shown);
    EXPECT_THAT(Shapes(), ElementsAre("LO 0,0 10,0"));
  }
}

TEST_F(SectionCommandsTest, AddMeasureVertexRemembersTheDistanceAsTyped) {
  // In centimetres the typed 5.08 becomes 2 inches for the point, yet the next run offers 5.08
  // again, as typed.
  system.Units = duCentimeters;
  Outline("LO", {{0, 0}, {10, 0}});
  dialogs.valueAnswers = {{true, {}, {5.08}}, {false, {}, {}}};
  Run("ADDMEASUREVERTEX");
  PickAll({{5, 0.1}});
  Click(0, 0);
  EXPECT_THAT(Shapes(), ElementsAre("LLO 0,0 2,0 10,0"));  // 5.08 cm is 2 in
  Run("ADDMEASUREVERTEX");
  PickAll({{5, 0.1}});
  EXPECT_THAT(dialogs.offeredNumbers, ElementsAre(5.08));
}

TEST_F(SectionCommandsTest, AddMeasureVertexSplitsACurveIntoTwoArcsOfIt) {
  // A quarter circle of radius 10 about (10, 0), from (0, 0) to (10, 10).
  Outline("XCLO", {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
  dialogs.valueAnswers = {{true, {}, {4}}};
  Run("ADDMEASUREVERTEX");
  // (2.9289, 7.0711) lies on the circle at 45°, so the pick lands on the curve; the click at (0,2)
  // is nearer its start.
  PickAll({{10 - 7.0711, 7.0711}});
  Click(0, 2);
  ASSERT_EQ(Objects().size(), 1u);
  const ObjectClass* piece = Objects()[0];
  // The one curve is replaced by two, and the new point N is p[2].
  ASSERT_EQ(testsupport::TypesOf(piece), "XCXCLO");
  const std::vector<const PointClass*> p = PointList(piece);
  // N lies 4 along the curve from its start: an angle of 0.4 radians round it.
  const double chordSag = 10 * (1 - std::cos(3.14159265 / 4 / (XarcPieces - 1)));
  EXPECT_NEAR(std::hypot(p[2]->x - 10, p[2]->y), 10, chordSag + 1e-9);
  // atan2(y, 10 − x) is the angle about the centre, 0 at the start (0,0) and π/2 at (10,10); 4
  // along radius 10 is 0.4.
  EXPECT_NEAR(std::atan2(p[2]->y, 10 - p[2]->x), 0.4, 0.01);
  // Both parts follow the old curve (a quarter ellipse between the ends of a part of
  // a circle stays within 2 % of its radius).
  for (int start : {0, 2}) {
    for (int i = 0; i < XarcPieces; ++i) {
      double x = 0, y = 0;
      // Sample i of the part whose three points begin at p[start]; the two parts begin at p[0] and
      // p[2].
      XarcPoint(x, y, *p[start], *p[start + 1], *p[start + 2], i);
      EXPECT_NEAR(std::hypot(x - 10, y), 10, 0.2) << "part " << start << " sample " << i;
    }
  }
}

}  // namespace
