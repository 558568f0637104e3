/*
 * Checks the arithmetic and geometry built-ins by running each call in a small macro through
 * RunStatements, then reading r, x and y. The parameterised table covers results and result
 * registers for edge inputs: zero, values out of range, the origin, tangent circles and segments
 * meeting at an end. The separate tests cover an error that stops the macro, registers left alone
 * when nothing is found, numbered arc hits with XarcPieces set, and a string variable becoming a
 * double.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "model/xarc.h"
#include "tests/builtins/builtin_test_run.h"

using builtintest::RunStatements;

namespace {

constexpr double kPi = 3.14159265358979323846;
// A built-in without a result leaves the fresh value it is evaluated into: 0.
constexpr double kNoResult = 0;

struct Case {
  const char* name;
  const char* call;
  double result;
  double x = 0;  // the registers afterwards (they start at 0)
  double y = 0;
};

// Gives each parameter its name in the test output.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class ArithmeticBuiltins : public ::testing::TestWithParam<Case> {};

TEST_P(ArithmeticBuiltins, GiveTheDocumentedResultAndRegisters) {
  const Case& c = GetParam();
  // r is set to -777 first, so a call that returns nothing shows as 0 (kNoResult) and not as the
  // starting value.
  const auto run = RunStatements("r = -777;\nr = " + AnsiString(c.call) + ";");
  ASSERT_EQ(run->error, "") << c.call;
  EXPECT_NEAR(run->Var("r").Number, c.result, 1e-9) << c.call;
  EXPECT_NEAR(run->Var("x").Number, c.x, 1e-9) << c.call;
  EXPECT_NEAR(run->Var("y").Number, c.y, 1e-9) << c.call;
}

// Worked rows: polar(1, 1, 0, 3) goes distance 3 at angle 0 from (1, 1), which reaches (4, 1). The
// radius-5 circles about (0, 0) and (8, 0) meet at x 4 and y ±3, since 4² + 3² = 25, and the last
// argument picks the sign. The two segments across the square from (0, 0) to (2, 2) cross at (1,
// 1). A last intersect argument of 1 requires the hit to lie on both segments, while 0 takes the
// lines. integer is clamped to the int range, and asin and acos clamp their argument to [-1, 1].
INSTANTIATE_TEST_SUITE_P(
    Calls, ArithmeticBuiltins,
    ::testing::Values(
        Case{"SqrtOfZero", "sqrt(0)", 0}, Case{"Sqrt", "sqrt(2.25)", 1.5},
        Case{"IntegerOfNegative", "integer(-2.7)", -2}, Case{"IntegerBelowWhole", "integer(2.99999)", 2},
        Case{"IntegerBeyondInt", "integer(1e12)", 2147483647.0},
        Case{"IntegerOfInfinity", "integer(-1e300 * 1e300)", -2147483648.0},
        Case{"Sin", "sin(0.5)", std::sin(0.5)}, Case{"Cos", "cos(0.5)", std::cos(0.5)},
        Case{"AtanLeft", "atan(0, -1)", kPi}, Case{"AtanDown", "atan(-1, 0)", -kPi / 2},
        Case{"AtanOfOrigin", "atan(0, 0)", 0}, Case{"AtanNearlyOrigin", "atan(1e-14, 0)", 0},
        Case{"Asin", "asin(0.5)", std::asin(0.5)}, Case{"AsinBeyondOne", "asin(1.0000001)", kPi / 2},
        Case{"AcosBeyondMinusOne", "acos(-3)", kPi},
        Case{"PolarTakesDirectionThenDistance", "polar(1, 1, 0, 3)", kNoResult, 4, 1},
        Case{"PolarAngle", "polar(0, 0, 0.5, 2)", kNoResult, 2 * std::cos(0.5), 2 * std::sin(0.5)},
        Case{"Distance", "distance(0, 0, 3, 4)", 5},
        Case{"AngleDown", "angle(0, 0, 0, -1)", 1.5 * kPi}, Case{"AngleOfOnePoint", "angle(0, 0, 0, 0)", 0.5 * kPi},
        Case{"AngleDiagonal", "angle(0, 0, -1, -1)", 1.25 * kPi},
        Case{"NormalizeNegative", "normalizeangle(-0.5)", 2 * kPi - 0.5},
        Case{"NormalizeFullTurn", "normalizeangle(6.283185307179586)", 0},
        Case{"NormalizeSeven", "normalizeangle(7)", 7 - 2 * kPi},
        Case{"InterceptLine", "interceptline(0, 3, 5)", 4}, Case{"InterceptLineMissing", "interceptline(0, 5, 3)", 4},
        Case{"IntersectSegments", "intersect(0, 0, 2, 2, 0, 2, 2, 0, 1)", 1, 1, 1},
        Case{"IntersectSegmentsApart", "intersect(0, 0, 0.5, 0.5, 0, 2, 0.5, 1.5, 1)", 0, 0, 0},
        Case{"IntersectLines", "intersect(0, 0, 0.5, 0.5, 0, 2, 0.5, 1.5, 0)", 1, 1, 1},
        Case{"IntersectSegmentEndOnOther", "intersect(0, 0, 2, 0, 1, 0, 1, 5, 1)", 1, 1, 0},
        Case{"CirclesLeft", "circlesintersect(0, 0, 5, 8, 0, 5, 1)", 2, 4, 3},
        Case{"CirclesRight", "circlesintersect(0, 0, 5, 8, 0, 5, 0)", 2, 4, -3},
        Case{"CirclesApart", "circlesintersect(0, 0, 3, 10, 0, 4, 1)", 0},
        Case{"CirclesSameCentre", "circlesintersect(1, 1, 2, 1, 1, 2, 1)", 0},
        Case{"CirclesTouching", "circlesintersect(0, 0, 1, 2, 0, 1, 1)", 2, 1, 0},
        Case{"PlaceCornerOfStraightCurve", "place_corner(0, 0, 1, 1, 2, 2, 0.5, 0.5, 1.5, 1.5)", kNoResult, 1, 1},
        Case{"GetResultBeforeAnyWrite", "getresultx() + getresulty()", 0}));

TEST(ArithmeticBuiltins, SqrtOfANegativeNumberStopsTheMacro) {
  const auto run = RunStatements("r = 5;\nr = sqrt(-0.0001);");
  // The negative argument ends the run with the call's text in the message. The assignment never
  // happens, so r keeps 5.
  EXPECT_EQ(run->error, "Error on code: sqrt(-0.0001)\nThe pattern can not be drawn with these measurements.");
  EXPECT_EQ(run->Var("r").Number, 5);
}

TEST(ArithmeticBuiltins, ParallelLinesLeaveTheRegistersAlone) {
  // polar with distance 0 sets the registers to (7, 8). The parallel lines y = 0 and y = 1 give 0
  // and leave the registers as they were.
  const auto run = RunStatements("polar(7, 8, 0, 0);\nr = intersect(0, 0, 1, 0, 0, 1, 1, 1, 1);");
  EXPECT_EQ(run->Var("r").Number, 0);
  EXPECT_EQ(run->Var("x").Number, 7);
  EXPECT_EQ(run->Var("y").Number, 8);
}

// The quarter ellipse from (0, 10) over the corner (10, 10) to (10, 0) is the
// circle of radius 10 about (10, 0) from its top to its left.
TEST(ArithmeticBuiltins, ArcIntersectionsNumberTheirHits) {
  // XarcPieces is set before each run because it is global. Hit positions are compared with a 0.05
  // tolerance: at x = 5 the expected y is √75, from 10² − 5² = 75.
  XarcPieces = 36;
  const char* arc = "0, 10, 10, 10, 10, 0";
  // A vertical line through the curve, and a segment that crosses it twice.
  const auto one = RunStatements("r = arc_line_intersect(" + AnsiString(arc) + ", 5, 0, 5, 20, 1);");
  EXPECT_EQ(one->Var("r").Number, 1);
  EXPECT_NEAR(one->Var("x").Number, 5, 1e-9);
  EXPECT_NEAR(one->Var("y").Number, std::sqrt(75.0), 0.05);
  const auto second = RunStatements("r = arc_line_intersect(" + AnsiString(arc) + ", 5, 0, 5, 20, 2);");
  EXPECT_EQ(second->Var("r").Number, 0);  // only one hit
  // The segment from (0, 10.5) to (10.5, 0) crosses the curve twice, so asking for hit 3 gives 0.
  // r is set to -1 first so that the 0 comes from the call.
  const auto third = RunStatements("polar(3, 3, 0, 0);\nr = -1;\nr = arc_line_intersect(" + AnsiString(arc) +
                                   ", 0, 10.5, 10.5, 0, 3);");
  EXPECT_EQ(third->Var("r").Number, 0);  // two hits, the third asked for
  // Hits are numbered from 1. Asking for hit 0 sets neither the result nor the registers, which
  // keep polar's (3, 3).
  const auto odd = RunStatements("polar(3, 3, 0, 0);\nr = -1;\nr = arc_line_intersect(" + AnsiString(arc) +
                                 ", 0, 10.5, 10.5, 0, 0);");
  EXPECT_EQ(odd->Var("r").Number, 0);  // neither result nor registers
  EXPECT_EQ(odd->Var("x").Number, 3);
  const auto both = RunStatements("r = arc_line_intersect(" + AnsiString(arc) + ", 0, 10.5, 10.5, 0, 2);");
  EXPECT_EQ(both->Var("r").Number, 1);
  EXPECT_GT(both->Var("x").Number, both->Var("y").Number);  // the last hit lies nearer the end
  // The same circle's curve mirrored meets the first one once, on x = 10 - x.
  const auto arcs = RunStatements("r = arc_arc_intersect(" + AnsiString(arc) + ", 20, 10, 10, 10, 10, 0, 1);");
  // The second curve runs from (20, 10) over (10, 10) to (10, 0). The thirteen arguments are six
  // for each curve plus the hit number.
  EXPECT_EQ(arcs->Var("r").Number, 1);
  EXPECT_NEAR(arcs->Var("x").Number, 10, 0.05);
  const auto none = RunStatements("r = arc_arc_intersect(" + AnsiString(arc) + ", 20, 10, 10, 10, 10, 0, 4);");
  // With only one meeting, asking for hit 4 gives 0.
  EXPECT_EQ(none->Var("r").Number, 0);
}

TEST(ArithmeticBuiltins, PlaceCornerMeetsTheTangents) {
  XarcPieces = 36;
  // At the curve's ends the tangents are its legs, which meet at the corner.
  const auto run = RunStatements("place_corner(0, 10, 10, 10, 10, 0, 0, 10, 10, 0);");
  EXPECT_NEAR(run->Var("x").Number, 10, 1e-9);
  EXPECT_NEAR(run->Var("y").Number, 10, 1e-9);
}

TEST(ArithmeticBuiltins, ResultsOfNumbersMakeTheReceiverADouble) {
  // s is declared a string and first holds text. Assigning sqrt's number turns it into a double
  // that holds 2.
  const auto run = builtintest::RunProgram("string s;\nmain() { s = \"text\"; s = sqrt(4); }\n");
  EXPECT_EQ(run->Var("s").Type, GenericVarType::kDouble);
  EXPECT_EQ(run->Var("s").Number, 2);
}

}  // namespace
