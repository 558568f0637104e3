// Rect, Dot, CloseObj, Circle, Compass, RightAngle and Continue, and the curve-to-line
// helper of the vertex commands.
#include "commands/shape_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "model/object.h"
#include "tests/commands/drafting_fixture.h"

namespace {

using drafting::DraftingTest;
using Texts = std::vector<std::string>;

// Adds to the drafting fixture a segment pick made as a user makes it and a stock square whose
// bottom edge, (0,0) to (10,0), the tests below pick.
class ShapeCommandsTest : public DraftingTest {
 protected:
  // Picks the segment under (x, y) for the running command's selection step, as the
  // user does: a click, then the right button with the quick menu off.
  void PickSegment(double x, double y) {
    system.QuickMenu = false;
    Click(x, y);
    // The escape is sent only while a selection tool is still active; the closing Move then hands
    // the next step a cursor at the pick.
    if (system.ActiveSelectionTool) system.OnEscape();
    Move(x, y);
  }
  // A 10 x 10 square piece.
  ObjectClass* AddSquare() { return AddOutline("LLLL", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}); }
};

TEST_F(ShapeCommandsTest, CircleFromItsCentreAndATypedRadius) {
  // Eight points round the centre: X points on the axes at radius r and C points at the corners
  // (±r, ±r), starting at (r, 0) and going counterclockwise.
  const Texts r5 = {"5,0,X", "5,5,C", "0,5,X", "-5,5,C", "-5,0,X", "-5,-5,C", "0,-5,X", "5,-5,C"};
  struct Case {
    const char* radius;
    Texts points;
  } cases[] = {
      {"5", r5},
      {"-5", r5},
      {"0", {"0,0,X", "0,0,C", "0,0,X", "0,0,C", "0,0,X", "0,0,C", "0,0,X", "0,0,C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    Drawing()->DeleteAllObjects();
    Run("CIRCLE");
    Type("0,0");
    // The cursor at (3,4) is already 5 from the centre, so the 0 row shows the typed radius wins
    // over the cursor; −5 draws the same circle as 5.
    Move(3, 4);
    Type(c.radius);
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    ASSERT_EQ(Drawing()->ObjectCount(), 1);
    EXPECT_EQ(PointsOf(Drawing()->FirstObject()), c.points);
  }
}

TEST_F(ShapeCommandsTest, CircleThroughAClickedRimPoint) {
  Run("CIRCLE");
  Type("1,1");
  for (double x : {2.0, 3.0}) Move(x, 1);
  // The click at (1,3) sets the radius to 2, its distance from (1,1); the moves before it only
  // drag the rubber band.
  Click(1, 3);
  ASSERT_EQ(Drawing()->ObjectCount(), 1);
  EXPECT_EQ(PointsOf(Drawing()->FirstObject()),
            (Texts{"3,1,X", "3,3,C", "1,3,X", "-1,3,C", "-1,1,X", "-1,-1,C", "1,-1,X", "3,-1,C"}));
}

TEST_F(ShapeCommandsTest, RectangleRunsFromTheDiagonalCornerBackToTheFirstClick) {
  Run("RECT");
  Type("0,0");
  for (double x : {1.0, 2.0, 5.0}) Move(x, 1);
  // After three moves the XOR lines show just the rectangle to (5,1), so each earlier image was
  // taken off before the next was drawn.
  EXPECT_EQ(XorLines(), (Texts{"0,0-0,1", "0,0-5,0", "0,1-5,1", "5,0-5,1"}))
      << "one image of the rubber band";
  Type("3,2");
  ASSERT_EQ(Drawing()->ObjectCount(), 1);
  // The outline goes round from (3,0) and ends at the first click (0,0), with every point of kind
  // L.
  EXPECT_EQ(PointsOf(Drawing()->FirstObject()), (Texts{"3,0,L", "3,2,L", "0,2,L", "0,0,L"}));
}

TEST_F(ShapeCommandsTest, DotIsOnePoint) {
  Run("DOT");
  Type("2,3");
  ASSERT_EQ(Drawing()->ObjectCount(), 1);
  EXPECT_EQ(PointsOf(Drawing()->FirstObject()), (Texts{"2,3,L"}));
}

TEST_F(ShapeCommandsTest, CloseObjClosesEveryOpenPointOfThePickedOutline) {
  // Two of its six points are O and both become L; the other outline, not picked, keeps its O.
  ObjectClass* open = AddOutline("LLOLLO", {{0, 0}, {4, 0}, {4, 4}, {8, 4}, {8, 8}, {0, 8}});
  ObjectClass* other = AddOutline("LO", {{20, 20}, {24, 20}});
  Run("CLOSEOBJ");
  PickSegment(2, 0);
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_EQ(PointsOf(open), (Texts{"0,0,L", "4,0,L", "4,4,L", "8,4,L", "8,8,L", "0,8,L"}));
  EXPECT_EQ(PointsOf(other), (Texts{"20,20,L", "24,20,O"}));
}

// Only a C point of a longer outline converts, and then its X and C both become L and the pane
// says so; an X start point, a two-point outline or a 'T' object stays as it was, with no message.
TEST_F(ShapeCommandsTest, ConvertCurveToLineOnlyAtACurvesCorner) {
  struct Case {
    const char* what;
    const char* types;
    int type;
    int at;  // the point handed over
    const char* result;
    bool said;
  } cases[] = {
      {"corner of a curve", "LXCL", 'P', 2, "LLLL", true},
      {"start of a curve", "LXCL", 'P', 1, "LXCL", false},
      {"corner on a marker piece", "XCL", 'm', 1, "LLL", true},
      {"two points", "XC", 'P', 1, "XC", false},
      {"a text", "LXCL", 'T', 2, "LXCL", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    system.pane.clear();
    std::vector<std::pair<double, double>> at;
    // Point i goes to (i, i % 2), a zigzag, so the points are all distinct.
    for (std::size_t i = 0; c.types[i]; ++i) at.emplace_back(i, i % 2);
    ObjectClass* object = AddOutline(c.types, at, c.type);
    PointClass* point = *std::next(object->Points().begin(), c.at);
    ConvertCurveToLine(object, point);
    std::string types;
    for (const PointClass* p : object->Points()) types += static_cast<char>(p->type);
    EXPECT_EQ(types, c.result);
    EXPECT_EQ(PaneHas("Xarc curve converted to line "), c.said);
  }
}

class CompassTest : public ShapeCommandsTest {
 protected:
  // The arc is the last object made; Angle reads the x,y at the front of a point text and returns
  // its polar angle about the origin.
  const ObjectClass* Arc() const { return Drawing()->LastObject(); }
  static double Angle(const std::string& point) {
    double x = 0, y = 0;
    std::sscanf(point.c_str(), "%lf,%lf", &x, &y);
    return std::atan2(y, x);
  }
};

TEST_F(CompassTest, ArcsRunCounterclockwiseFromStartToEnd) {
  struct Case {
    const char* what;
    const char* start;
    const char* end;
    std::size_t count;  // points of the arc
    const char* last;
  } cases[] = {
      // 0 to 3pi/2: 48 points 0.1 apart, then the end.
      {"end after start", "5,0", "0,-7", 49, "0,-5,O"},
      // pi/2 to 0: the end angle gets 2pi, so the arc goes round by 3pi/2.
      {"end below start", "0,5", "9,0", 49, "5,0,O"},
      {"equal angles", "5,0", "7,0", 1, "5,0,O"},
  };
  // Points run 0.1 radians apart. From 0 to 3π/2 ≈ 4.712 that is 0, 0.1, …, 4.7, 48 points, plus
  // the end: 49. From π/2 to 0 the end becomes 2π, again a 3π/2 sweep of 49 points. Equal angles
  // leave only the end point.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drawing()->DeleteAllObjects();
    Run("COMPASS");
    Type("0,0");
    Move(1, 1);
    Type(c.start);  // a click in step two: the start, and with it the radius
    Move(1, 2);
    // The end direction's length is ignored: (0,−7) and (9,0) still put the end on the radius-5
    // circle.
    Type(c.end);
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    ASSERT_EQ(Drawing()->ObjectCount(), 1) << "the construction line is gone";
    const Texts points = PointsOf(Arc());
    ASSERT_EQ(points.size(), c.count);
    EXPECT_EQ(points.back(), c.last);
    EXPECT_EQ(points.front().substr(0, 3), std::string(c.start).substr(0, 3));
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      SCOPED_TRACE(points[i]);
      double x = 0, y = 0;
      std::sscanf(points[i].c_str(), "%lf,%lf", &x, &y);
      EXPECT_NEAR(std::hypot(x, y), 5.0, 1e-4);
      EXPECT_EQ(points[i].back(), 'L');
    }
    if (c.count > 2) {
      // Counterclockwise: each point a little further round than the one before.
      const double turn = std::remainder(Angle(points[1]) - Angle(points[0]), 2 * std::numbers::pi);
      EXPECT_NEAR(turn, 0.1, 1e-3);
    }
  }
}

TEST_F(CompassTest, TypedRadiusAndAngleInDegreesInEveryUnit) {
  for (int units : {duInches, duCentimeters}) {
    SCOPED_TRACE(units);
    system.Units = units;
    Drawing()->DeleteAllObjects();
    Run("COMPASS");
    Type("0,0");
    Type("3");    // the radius, in display units
    Type("9,0");  // the start direction
    Type("90");   // degrees whatever the units
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    const Texts points = PointsOf(Arc());
    ASSERT_EQ(points.size(), 17u);  // 0 .. 1.5 radians, then the end at pi/2
    // A typed radius is in display units, so 3 cm is 3/2.54 ≈ 1.181; 0 to 1.5 radians in steps of
    // 0.1 is 16 points, then the end makes 17.
    const double r = units == duCentimeters ? 3 / 2.54 : 3.0;
    char start[64], end[64];
    std::snprintf(start, sizeof start, "%g,0,L", r);
    std::snprintf(end, sizeof end, "0,%g,O", r);
    EXPECT_EQ(points.front(), start);
    EXPECT_EQ(points.back(), end);
  }
}

TEST_F(CompassTest, AnAngleOfManyTurnsIsRefusedAndTheStepRepeats) {
  Run("COMPASS");
  Type("0,0");
  Type("5,0");
  Move(0, 5);
  const Texts before = PointsOf(Arc());
  // A million degrees lies outside ±3600, so the pane warns, the command stays in its fourth step
  // and the preview arc is untouched.
  Type("1000000");
  EXPECT_TRUE(PaneHas("The arc angle must be between -3600 and 3600 degrees"));
  ASSERT_NE(system.CurrentCommand(), nullptr);
  EXPECT_EQ(system.CurrentCommand()->State, csMovingFour);
  EXPECT_EQ(PointsOf(Arc()), before);
  Type("-90");  // a negative angle is a whole turn less
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_EQ(PointsOf(Arc()).back(), "0,-5,O");
}

TEST_F(ShapeCommandsTest, RightAngleStartsOnTheSegmentOrItsExtension) {
  AddSquare();
  struct Case {
    double sx, sy;  // cursor for the start point
    double dx, dy;  // cursor for the direction and length
    Texts line;
  } cases[] = {
      {4, 3, 4, 6, {"4,6,L", "4,0,O"}},      // inside: up by 6
      {15, 3, 15, -2, {"15,-2,L", "15,0,O"}},  // on the extension, down by 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sx);
    Run("RIGHTANGLE");
    // The start is the start cursor dropped onto the bottom edge's line, (4,0) or (15,0) past the
    // edge's end; the direction cursor then sets how far the line goes, 6 up or 2 down.
    PickSegment(5, 0.2);
    Move(c.sx + 1, c.sy);
    Click(c.sx, c.sy);
    Move(c.dx + 0.5, c.dy);
    Click(c.dx, c.dy);
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_EQ(PointsOf(Drawing()->LastObject()), c.line);
  }
}

TEST_F(ShapeCommandsTest, RightAngleOnACurveLeavesAlongItsNormal) {
  // A quarter circle of radius 4 about (0, 0) from (4, 0) to (0, 4).
  AddOutline("XCO", {{4, 0}, {4, 4}, {0, 4}});
  Run("RIGHTANGLE");
  PickSegment(2.9, 2.9);
  Click(6, 6);  // the start is where the line to the centre crosses the curve
  Click(8, 8);
  ASSERT_EQ(system.CurrentCommand(), nullptr);
  const ObjectClass* line = Drawing()->LastObject();
  // The line is listed from its far end back to its open start; the start should sit near (2.83,
  // 2.83), 4 from the centre on y = x.
  const PointClass* end = line->FirstPoint();
  const PointClass* start = line->LastPoint();
  EXPECT_NEAR(start->x, start->y, 0.05);
  EXPECT_NEAR(std::hypot(start->x, start->y), 4.0, 0.05);
  // Outward along the radius.
  EXPECT_NEAR(std::atan2(end->y - start->y, end->x - start->x), std::numbers::pi / 4, 0.02);
}

TEST_F(ShapeCommandsTest, ATypedLengthGoesInTheDirectionTheCursorGave) {
  AddSquare();
  struct Case {
    const char* command;
    Texts line;
  } cases[] = {
      {"RIGHTANGLE", {"5,4,L", "5,0,O"}},
      {"CONTINUE", {"10,0,L", "14,0,O"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Run(c.command);
    PickSegment(2, 0.2);
    // RIGHTANGLE needs a start first, and (5,1) drops to (5,0). The cursor at (12,0.5) then gives
    // only a direction, up from the edge or on past (10,0), and the typed 4 is the length.
    if (std::string(c.command) == "RIGHTANGLE") Click(5, 1);
    Move(12, 0.5);
    Type("4");
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_EQ(PointsOf(Drawing()->LastObject()), c.line);
  }
}

TEST_F(ShapeCommandsTest, ContinueProlongsOrRunsBackFromTheNearerEnd) {
  AddSquare();
  struct Case {
    const char* what;
    double x, y;
    Texts line;
  } cases[] = {
      {"beyond the end", 13, -0.5, {"10,0,L", "13,0,O"}},
      {"beyond the start", -2, 0.5, {"0,0,L", "-2,0,O"}},
      {"beside the middle, nearer the end", 6, 0.5, {"10,0,L", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run("CONTINUE");
    PickSegment(5, 0.2);
    // The click's projection onto the edge's line decides: (13,−0.5) gives (13,0) past the end,
    // (−2,0.5) gives (−2,0) before the start, and (6,0.5) goes back from (10,0) by hypot(4, 0.5) ≈
    // 4.031, to x ≈ 5.969.
    Click(c.x, c.y);
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    Texts line = PointsOf(Drawing()->LastObject());
    ASSERT_EQ(line.size(), 2u);
    if (c.line[1].empty()) {
      // Back along the segment from (10, 0), the cursor's distance from the base point.
      double x = 0, y = 0;
      std::sscanf(line[1].c_str(), "%lf,%lf", &x, &y);
      EXPECT_NEAR(x, 10 - std::hypot(4, 0.5), 1e-5);
      EXPECT_NEAR(y, 0, 1e-5);
      // Once the computed end is checked, blanking it leaves the last compare to check the base
      // point and the count.
      line[1].clear();
    }
    EXPECT_EQ(line, c.line);
  }
}

}  // namespace
