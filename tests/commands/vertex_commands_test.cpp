// The vertex and segment commands of the second palette as a user runs them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "core/poly_options.h"
#include "core/select_type.h"
#include "model/arrow_point.h"
#include "model/xarc.h"
#include "tests/commands/outline_edit_fixture.h"
#include "tests/support/screen_selection_service.h"

namespace {

using outlineedit::OutlineEditTest;
using outlineedit::Xy;
using testing::ElementsAre;

using VertexCommandsTest = OutlineEditTest;

// The distance of (x, y) from (cx, cy).
double From(double x, double y, double cx, double cy) { return std::hypot(x - cx, y - cy); }

TEST_F(VertexCommandsTest, DivideSegmentSplitsALineIntoEqualPartsAndRefusesWhatItCannotDivide) {
  struct Case {
    const char* what;
    std::string types;
    double typed;
    std::string after;  // the outline afterwards
    std::string error;  // the error box, "" for none
  };
  const std::string line = "LO 0,0 3,0";
  const Case cases[] = {
      {"three parts", "LO", 3, "LLLO 0,0 1,0 2,0 3,0", ""},
      {"a fraction is cut to a whole number", "LO", 3.7, "LLLO 0,0 1,0 2,0 3,0", ""},
      {"one part", "LO", 1, line, "Error You must divide into two or more segments"},
      {"no parts", "LO", -4, line, "Error You must divide into two or more segments"},
      {"millions of parts", "LO", 5e6, line, "Error You must divide into two or more segments"},
      {"a curve", "XCO", 3, "XCO 0,0 3,0 3,3", "Error Only lines can be divided"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drawing()->DeleteAllObjects();
    Outline(c.types, {{0, 0}, {3, 0}, {3, 3}});
    dialogs.shown.clear();
    dialogs.valueAnswers = {{true, {}, {c.typed}}};
    Run("DIVIDESEGMENT");
    PickAll({{1.5, 0}});
    ASSERT_EQ(Objects().size(), 1u);
    EXPECT_EQ(Shape(Objects()[0]), c.after);
    if (c.error.empty())
      EXPECT_THAT(dialogs.shown, ElementsAre("Dialog Divide Segment: Number of segments"));
    else
      EXPECT_EQ(dialogs.shown.back(), c.error);
  }
}

TEST_F(VertexCommandsTest, DivideSegmentProposesTheNumberOfItsLastRun) {
  Outline("LO", {{0, 0}, {6, 0}});
  dialogs.valueAnswers = {{true, {}, {3.7}}};
  Run("DIVIDESEGMENT");
  PickAll({{0.5, 0}});
  dialogs.valueAnswers = {{false, {}, {}}};
  Run("DIVIDESEGMENT");
  PickAll({{0.5, 0}});
  EXPECT_THAT(dialogs.offeredNumbers, ElementsAre(3.0));
  EXPECT_EQ(Shape(Objects()[0]), "LLLO 0,0 2,0 4,0 6,0");  // the cancel changed nothing
}

TEST_F(VertexCommandsTest, DeleteSegmentOpensTheOutlineOrCutsItInTwo) {
  struct Case {
    const char* what;
    std::string types;
    Xy on;  // a place on the deleted segment
    std::vector<std::string> after;
  };
  const std::vector<std::pair<double, double>> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const Case cases[] = {
      {"closed outline", "LLLL", {10, 5}, {"LLLO 10,10 0,10 0,0 10,0"}},
      {"open outline", "LLLO", {10, 5}, {"LO 0,0 10,0", "LO 10,10 0,10"}},
      {"last edge of a closed outline", "LLLL", {0, 5}, {"LLLO 0,0 10,0 10,10 0,10"}},
      // The curve from (10, 0) over the corner (10, 10) to (0, 10) goes with its corner.
      {"curve", "LXCL", {7.0711, 7.0711}, {"LLO 0,10 0,0 10,0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drawing()->DeleteAllObjects();
    Outline(c.types, square);
    Run("DELETESEGMENT");
    PickAll({c.on});
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_EQ(Shapes(), c.after);
  }
}

// A run file names the picked point itself, an arc's corner as well as a segment's
// start. DeleteSegment's tool lets go of it before the outline changes: the
// unpicking, which draws the point's look away on the screen, never reaches a
// deleted corner. The same inside POLY, whose outline in progress is kept.
TEST_F(VertexCommandsTest, DeleteSegmentLetsGoOfThePickedPointBeforeTheOutlineChanges) {
  struct Case {
    const char* what;
    std::string types;
    std::vector<std::pair<double, double>> at;
    int picked;  // the index of the picked point
    std::string after;
  };
  const Case cases[] = {
      // The circle's first arc goes with its corner: it opens at its start.
      {"a circle's corner",
       "XCXCXCXC",
       {{10, 0}, {10, 10}, {0, 10}, {-10, 10}, {-10, 0}, {-10, -10}, {0, -10}, {10, -10}},
       1,
       "XCXCXCO 0,10 -10,10 -10,0 -10,-10 0,-10 10,-10 10,0"},
      {"a line's end point", "LO", {{0, 0}, {10, 0}}, 1, "LO 0,0 10,0"},
  };
  testsupport::ScreenSelectionService selection;
  FuncPolyData poly;
  PolyOptions = &poly;
  struct Reset {
    ~Reset() { PolyOptions = nullptr; }
  } reset;
  for (const bool inPoly : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (inPoly ? " inside POLY" : ""));
      Drawing()->DeleteAllObjects();
      UndoStore.ClearHistory();
      ObjectClass* outline = Outline(c.types, c.at);
      if (inPoly) {
        Run("POLY");
        Click(20, 20);
        Move(24, 20);
      }
      Run("DELETESEGMENT");
      ASSERT_NE(system.ActiveSelectionTool, nullptr);
      auto point = outline->Points().begin();
      std::advance(point, c.picked);
      system.ActiveSelectionTool->SelectItem(outline, *point);
      PickAll({});
      if (inPoly) {
        ASSERT_NE(system.CurrentCommand(), nullptr);
        EXPECT_EQ(system.CurrentCommand()->CapName(), "POLY");
        system.OnEscape();
        dialogs.PolyMenuOption("Done");
        Move(24, 20);
      }
      EXPECT_EQ(system.CurrentCommand(), nullptr);
      EXPECT_EQ(selection.goneDrawn, 0) << "marks drawn of a deleted point";
      std::vector<std::string> after = {c.after};
      if (inPoly) after.push_back("L 20,20");
      EXPECT_EQ(Shapes(), after);
    }
  }
}

TEST_F(VertexCommandsTest, DelVertexTakesThePickedPointsOut) {
  AddSquare(*Drawing());
  Run("DELVERTEX");
  PickAll({{10, 10}});
  EXPECT_THAT(Shapes(), ElementsAre("LLL 0,0 10,0 0,10"));
}

TEST_F(VertexCommandsTest, AddVertexOnALineInsertsOneStraightPointAtTheClick) {
  AddSquare(*Drawing());
  Run("ADDVERTEX");
  PickAll({{5, 0.2}});
  Move(6, 1);  // the new point follows the pointer until the click
  Click(4, 0);
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_THAT(Shapes(), ElementsAre("LLLLL 0,0 4,0 10,0 10,10 0,10"));
}

TEST_F(VertexCommandsTest, AddVertexOnACurveSplitsItIntoTwoArcsOfTheSameCurveThroughTheClick) {
  // A quarter circle of radius 10 about (10, 0), from (0, 0) to (10, 10).
  Outline("XCLL", {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
  const double r = 10 / std::sqrt(2.0);
  const Xy click{10 - r, r};
  Run("ADDVERTEX");
  PickAll({click});
  Move(3, 5);
  Click(click.x, click.y);
  ASSERT_EQ(Objects().size(), 1u);
  const ObjectClass* piece = Objects()[0];
  ASSERT_EQ(testsupport::TypesOf(piece), "XCXCLL");
  std::vector<const PointClass*> p(piece->Points().begin(), piece->Points().end());
  EXPECT_NEAR(p[2]->x, click.x, 1e-9);
  EXPECT_NEAR(p[2]->y, click.y, 1e-9);
  // Tangent where they meet: first corner, new vertex and second corner in line.
  const double cross = (p[2]->x - p[1]->x) * (p[3]->y - p[2]->y) - (p[2]->y - p[1]->y) * (p[3]->x - p[2]->x);
  EXPECT_NEAR(cross, 0, 1e-9);
  // Both arcs follow the old curve: a quarter ellipse between the ends of a part of
  // a circle stays within 2 % of its radius, and meets it at the ends.
  EXPECT_EQ(p[0]->x, 0);
  EXPECT_EQ(p[0]->y, 0);
  EXPECT_EQ(p[4]->x, 10);
  EXPECT_EQ(p[4]->y, 10);
  for (int start : {0, 2}) {
    for (int i = 0; i < XarcPieces; ++i) {
      double x = 0, y = 0;
      XarcPoint(x, y, *p[start], *p[start + 1], *p[start + 2], i);
      EXPECT_NEAR(From(x, y, 10, 0), 10, 0.2) << "arc " << start << " sample " << i;
    }
  }
}

TEST_F(VertexCommandsTest, AlignMovesThePointsOntoTheLineThroughTheReference) {
  for (const bool onX : {true, false}) {
    SCOPED_TRACE(onX ? "AlignX" : "AlignY");
    Drawing()->DeleteAllObjects();
    AddSquare(*Drawing());
    Outline("LO", {{2, 3}, {20, 30}});
    Run(onX ? "ALIGNX" : "ALIGNY");
    PickAll({{2, 3}});
    PickAll({{10, 0}, {10, 10}});
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_EQ(Shape(Objects()[0]), onX ? "LLLL 0,0 2,0 2,10 0,10" : "LLLL 0,0 10,3 10,3 0,10");
    EXPECT_EQ(Shape(Objects()[1]), "LO 2,3 20,30");
  }
}

TEST_F(VertexCommandsTest, CornerVertexStraightensAnArcCornerAndLeavesOtherPointsAlone) {
  Outline("LXCL", {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  Run("CORNERVERTEX");
  PickAll({{0, 0}});
  EXPECT_EQ(testsupport::TypesOf(Objects()[0]), "LXCL");
  EXPECT_FALSE(PaneHas("Xarc curve converted to line "));

  Run("CORNERVERTEX");
  PickAll({{10, 10}});
  EXPECT_EQ(testsupport::TypesOf(Objects()[0]), "LLLL");
  EXPECT_TRUE(PaneHas("Xarc curve converted to line "));
}

TEST_F(VertexCommandsTest, RoundVertexOnTheFirstPointMakesTheLastPointTheArcsStart) {
  AddSquare(*Drawing());
  Run("ROUNDVERTEX");
  PickAll({{0, 0}});
  EXPECT_EQ(testsupport::TypesOf(Objects()[0]), "CLLX");
  EXPECT_TRUE(PaneHas("Line converted to arc "));
}

TEST_F(VertexCommandsTest, RoundVertexRefusesPointsThatCanNotTurnIntoACurveAndUndoesTheRun) {
  struct Case {
    const char* what;
    std::string types;
    // The tool hands the points over latest first: the refused point is picked
    // first, so that a good point has been turned before it.
    std::vector<Xy> picks;
  };
  const Case cases[] = {
      {"a curve start", "LXCL", {{10, 0}, {0, 0}}},
      {"a curve corner", "LXCL", {{10, 10}, {0, 0}}},
      // Its previous point is the corner of the curve before it.
      {"a point after a curve", "LXCL", {{0, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drawing()->DeleteAllObjects();
    system.pane.clear();
    Outline(c.types, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    Run("ROUNDVERTEX");
    for (const Xy& p : c.picks) Click(p.x, p.y);
    PickAll({});
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_TRUE(PaneHas("This point can not be turned into a curve!"));
    EXPECT_EQ(testsupport::TypesOf(Objects()[0]), c.types);
  }
}

TEST_F(VertexCommandsTest, MoveVertexEndsAtTheSavedPlacesMovedWhateverTheMovesBefore) {
  AddSquare(*Drawing());
  Run("MOVEVERTEX");
  PickAll({{10, 0}, {10, 10}});
  Click(10, 0);  // base
  for (const Xy& p : std::vector<Xy>{{13.3, 1.7}, {-40, 25.1}, {11.9, -0.3}}) Move(p.x, p.y);
  Click(12.5, 1);
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_THAT(Shapes(), ElementsAre("LLLL 0,0 12.5,1 12.5,11 0,10"));
}

TEST_F(VertexCommandsTest, RotateVertexTurnsThePointsAndTheirArrowOffsets) {
  AddSquare(*Drawing());
  PointClass* corner = Objects()[0]->LastPoint();  // (0, 10)
  corner->NewArrow(1, 0, "a");
  corner->Arrow()->SetBreakPoint(3, 0, 2);
  Run("ROTATEVERTEX");
  PickAll({{0, 10}});
  Click(0, 0);  // centre
  Click(5, 0);  // base direction
  for (const Xy& p : std::vector<Xy>{{3, 3}, {-2, 7}, {1, 9}}) Move(p.x, p.y);
  Click(0, 5);  // a quarter turn
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  const PointClass* turned = Objects()[0]->LastPoint();
  EXPECT_NEAR(turned->x, -10, 1e-9);
  EXPECT_NEAR(turned->y, 0, 1e-9);
  ASSERT_TRUE(turned->HasArrow());
  EXPECT_NEAR(turned->Arrow()->GetDx(0), 0, 1e-9);
  EXPECT_NEAR(turned->Arrow()->GetDy(0), 1, 1e-9);
  EXPECT_NEAR(turned->Arrow()->GetDx(3), -2, 1e-9);
  EXPECT_NEAR(turned->Arrow()->GetDy(3), 0, 1e-9);
}

TEST_F(VertexCommandsTest, RotateVertexDoesNotUnderstandANumberForItsCentre) {
  AddSquare(*Drawing());
  Run("ROTATEVERTEX");
  PickAll({{0, 10}});
  Type("30");
  EXPECT_TRUE(PaneHas("Sorry, didn't understand that."));
  EXPECT_NE(system.CurrentCommand(), nullptr);
  system.OnEscape();
  EXPECT_THAT(Shapes(), ElementsAre("LLLL 0,0 10,0 10,10 0,10"));
}

}  // namespace
