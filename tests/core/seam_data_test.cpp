#include "core/seam_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/t_function.h"
#include "model/areas.h"
#include "model/constructions.h"
#include "model/object.h"
#include "tests/support/core_services.h"
#include "tests/support/model_builders.h"

namespace {

using testsupport::AddOutline;
using testsupport::TypesOf;
using Points = std::vector<std::pair<double, double>>;

// The 10 x 10 square both ways round (counter-clockwise and clockwise).
const Points kSquareCcw = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const Points kSquareCw = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};

PointClass* At(const ObjectClass* object, double x, double y) {
  for (PointClass* p : object->Points())
    if (p->x == x && p->y == y) return p;
  ADD_FAILURE() << "no point at " << x << ", " << y;
  return nullptr;
}

Points Positions(const ObjectClass* object) {
  Points points;
  for (const PointClass* p : object->Points()) points.emplace_back(p->x, p->y);
  return points;
}

MATCHER_P(NearPoints, want, "") {
  if (arg.size() != want.size()) return false;
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (std::fabs(arg[i].first - want[i].first) > 1e-9 || std::fabs(arg[i].second - want[i].second) > 1e-9)
      return false;
  }
  return true;
}

std::string Print(const Points& points) {
  std::string text;
  for (const auto& [x, y] : points) text += "(" + std::to_string(x) + ", " + std::to_string(y) + ") ";
  return text;
}

// A seam or facing command with its first segment tool holding a picked run, as the
// segment tool leaves it: the points that start the run's segments, never a corner.
class SeamTest : public ::testing::Test {
 protected:
  testsupport::CoreServices services;
  testsupport::ScopedCurrentDrawing drawing;
  TFunction command{"SEAM"};
  std::unique_ptr<SelectSegment> first = std::make_unique<SelectSegment>(FuncOptions{});
  std::unique_ptr<SelectSegment> second = std::make_unique<SelectSegment>(FuncOptions{});
  SeamData seam;
  ObjectClass* source = nullptr;

  void SetUp() override {
    SelectType::LinkTools(first.get(), second.get(), nullptr);
    command.SelectionOne.Tool = first.get();
    command.SelectionTwo.Tool = second.get();
    seam.Command = &command;
  }
  // The source outline and the run from (sx, sy) to (ex, ey) walking forwards or
  // backwards round it.
  void Run(const std::string& types, const Points& points, std::pair<double, double> s,
           std::pair<double, double> e, bool forwards) {
    source = AddOutline(*drawing, types, points);
    source->SetName("front");
    PointClass* start = At(source, s.first, s.second);
    PointClass* end = At(source, e.first, e.second);
    first->StartVertex = start;
    first->EndVertex = end;
    first->Direction = forwards ? StepToNextPoint : StepToPreviousPoint;
    for (PointClass* p = first->Direction(source, start); p != end; p = first->Direction(source, p))
      if (p->type != 'C') first->Items.push_front({source, p});
    first->Items.push_front({source, forwards ? start : end});
  }
  ObjectClass* Piece() const { return command.Obj[0]; }
};

TEST_F(SeamTest, DoneOpenAlongTwoSidesOffsetsTheCornersOutwardOnBothTurningDirections) {
  struct Case {
    const char* name;
    const Points& square;
    std::pair<double, double> s, e;
    bool forwards;
    Points want;
  };
  const Points bottomThenRight = {{-0.5, -0.5}, {10.5, -0.5}, {10.5, 10.5}};
  const Points rightThenBottom = {{10.5, 10.5}, {10.5, -0.5}, {-0.5, -0.5}};
  const Case cases[] = {
      {"ccw forwards", kSquareCcw, {0, 0}, {10, 10}, true, bottomThenRight},
      {"ccw backwards", kSquareCcw, {10, 10}, {0, 0}, false, rightThenBottom},
      {"cw forwards", kSquareCw, {10, 10}, {0, 0}, true, rightThenBottom},
      {"cw backwards", kSquareCw, {0, 0}, {10, 10}, false, bottomThenRight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    drawing->DeleteAllObjects();
    first->Items.clear();
    command.FlowIndex = 3;
    Run("LLLL", c.square, c.s, c.e, c.forwards);
    services.dialogs.seamAllowanceAnswers = {3};
    services.dialogs.valueAnswers = {{true, {}, {0.5}}};
    bool error = false;
    seam.SeamAllowance(error);
    ASSERT_FALSE(error);
    ASSERT_NE(Piece(), nullptr);
    EXPECT_THAT(Positions(Piece()), NearPoints(c.want)) << Print(Positions(Piece()));
    EXPECT_EQ(TypesOf(Piece()), "LLO");
    EXPECT_EQ(Piece()->Name(), "front");  // the source's attributes
    EXPECT_EQ(command.FlowIndex, 4);      // the second selection is skipped
    EXPECT_EQ(seam.FirstDistance, 0.5);
    // Each vertex is the offset corner of the source vertex between its walk neighbours.
    const PointClass* s = At(source, c.s.first, c.s.second);
    const PointClass* back = c.forwards ? StepToPreviousPoint(source, s) : StepToNextPoint(source, s);
    PointClass expected;
    OffsetCorner(*back, *s, *first->Direction(source, s), 0.5, 0.5, (seam.SideFlag == c.forwards) ? 1 : 0,
                 expected);
    EXPECT_NEAR(Piece()->FirstPoint()->x, expected.x, 1e-12);
    EXPECT_NEAR(Piece()->FirstPoint()->y, expected.y, 1e-12);
  }
}

TEST_F(SeamTest, DoneClosedRunsRoundTheRestAtTheSecondDistance) {
  struct Case {
    const char* name;
    const Points& square;
    std::pair<double, double> s, e;
    Points want;
  };
  const Case cases[] = {
      {"ccw", kSquareCcw, {0, 0}, {10, 10}, {{10.5, -0.5}, {10.5, 11}, {-1, 11}, {-1, -0.5}}},
      {"cw", kSquareCw, {10, 10}, {0, 0}, {{10.5, -0.5}, {-1, -0.5}, {-1, 11}, {10.5, 11}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    drawing->DeleteAllObjects();
    first->Items.clear();
    command.FlowIndex = 3;
    Run("LLLL", c.square, c.s, c.e, true);
    services.dialogs.seamAllowanceAnswers = {2};
    services.dialogs.valueAnswers = {{true, {}, {0.5}}, {true, {}, {1.0}}};
    bool error = false;
    seam.SeamAllowance(error);
    ASSERT_FALSE(error);
    EXPECT_THAT(Positions(Piece()), NearPoints(c.want)) << Print(Positions(Piece()));
    EXPECT_EQ(TypesOf(Piece()), "LLLL");
    EXPECT_EQ(command.FlowIndex, 4);
    EXPECT_EQ(services.dialogs.shown.back(), "Dialog Offset last segment: Offset Distance :");
  }
}

TEST_F(SeamTest, ContinueWaitsForASecondRunFromTheFirstRunsEnd) {
  Run("LLLL", kSquareCcw, {0, 0}, {10, 10}, true);
  command.FlowIndex = 3;
  services.dialogs.seamAllowanceAnswers = {1};
  services.dialogs.valueAnswers = {{true, {}, {0.5}}};
  bool error = false;
  seam.SeamAllowance(error);
  ASSERT_FALSE(error);
  EXPECT_EQ(command.FlowIndex, 3);
  EXPECT_EQ(TypesOf(Piece()), "LLO");
  EXPECT_EQ(second->StartVertex, At(source, 10, 10));
  EXPECT_FALSE(second->PickingStart);
  EXPECT_TRUE(second->NoConfirm);

  // The second run goes on from the last offset vertex.
  const PointClass* e = At(source, 10, 10);
  seam.OffsetVertex(source, const_cast<PointClass*>(e), 0.5, 0.5);
  EXPECT_EQ(TypesOf(Piece()), "LLLO");
}

TEST_F(SeamTest, ContinueOnARunThatEndsNextToItsStartClosesWithoutAsking) {
  // Three sides: the point after the end is the start.
  Run("LLLL", kSquareCcw, {0, 0}, {0, 10}, true);
  command.FlowIndex = 3;
  services.dialogs.seamAllowanceAnswers = {1};
  services.dialogs.valueAnswers = {{true, {}, {0.5}}};
  bool error = false;
  seam.SeamAllowance(error);
  EXPECT_FALSE(error);
  EXPECT_EQ(command.FlowIndex, 4);
  EXPECT_EQ(services.dialogs.shown, (std::vector<std::string>{"SeamAllowance 1"}));
}

TEST_F(SeamTest, AlongACurveTheOffsetCurveEndsAtOffsetCornersWithParallelLegs) {
  // The edge into the curve bends, so the curve's offset start is a true offset
  // corner, not the plain offset of the curve's first leg.
  const Points outline = {{0, -2}, {10, 0}, {14, 0}, {14, 4}, {14, 10}, {0, 10}};
  struct Case {
    bool forwards;
    std::pair<double, double> s, e;
    std::string types;
  };
  for (const Case& c : {Case{true, {0, -2}, {14, 10}, "LXCLO"}, Case{false, {14, 10}, {0, -2}, "LXCLO"}}) {
    SCOPED_TRACE(c.forwards);
    drawing->DeleteAllObjects();
    first->Items.clear();
    Run("LXCLLL", outline, c.s, c.e, c.forwards);
    services.dialogs.seamAllowanceAnswers = {3};
    services.dialogs.valueAnswers = {{true, {}, {0.5}}};
    bool error = false;
    seam.SeamAllowance(error);
    ASSERT_FALSE(error);
    ASSERT_EQ(TypesOf(Piece()), c.types);

    // In walk order the curve runs from a to b round the corner k.
    const PointClass* a = At(source, c.forwards ? 10 : 14, c.forwards ? 0 : 4);
    const PointClass* k = At(source, 14, 0);
    const PointClass* b = At(source, c.forwards ? 14 : 10, c.forwards ? 4 : 0);
    const OutlineStep walk = first->Direction;
    const OutlineStep back = c.forwards ? StepToPreviousPoint : StepToNextPoint;
    const int side = seam.SideFlag == c.forwards ? 1 : 0;
    PointClass wantA, wantB;
    OffsetCorner(*back(source, a), *a, *walk(source, a), 0.5, 0.5, side, wantA);
    OffsetCorner(*back(source, b), *b, *walk(source, b), 0.5, 0.5, side, wantB);

    const PointClass* x = Piece()->FirstPoint()->Next();
    const PointClass* corner = x->Next();
    const PointClass* e = corner->Next();
    EXPECT_NEAR(x->x, wantA.x, 1e-12);
    EXPECT_NEAR(x->y, wantA.y, 1e-12);
    EXPECT_NEAR(e->x, wantB.x, 1e-12);
    EXPECT_NEAR(e->y, wantB.y, 1e-12);
    EXPECT_FALSE(PointInObject(source, x->x, x->y));
    const auto cross = [](const PointClass& p, const PointClass& q, const PointClass& r, const PointClass& s) {
      return (q.x - p.x) * (s.y - r.y) - (q.y - p.y) * (s.x - r.x);
    };
    EXPECT_NEAR(cross(*x, *corner, *a, *k), 0.0, 1e-9);
    EXPECT_NEAR(cross(*corner, *e, *k, *b), 0.0, 1e-9);
  }
}

TEST_F(SeamTest, AStraightFacingEndMovesOntoTheOutlineOnlyBetween45And135Degrees) {
  struct Case {
    double degrees;
    bool moves;
  };
  const Case cases[] = {{30, false}, {44, false}, {46, true}, {90, true}, {134, true}, {136, false}, {150, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    drawing->DeleteAllObjects();
    first->Items.clear();
    // The edge before S leaves S at the angle against the run along the x axis.
    const double a = c.degrees * std::acos(-1.0) / 180;
    const Points outline = {{0, 0}, {10, 0}, {10, 10}, {5 * std::cos(a), 5 * std::sin(a)}};
    Run("LLLL", outline, {0, 0}, {10, 10}, true);
    services.dialogs.valueAnswers = {{true, {}, {1.0}}};
    bool error = false;
    seam.StraightFacing(error);
    ASSERT_FALSE(error);
    // Closed: the offset line from E's end back to S's, then the run S to E itself.
    ASSERT_EQ(Piece()->PointCount(), 6);
    EXPECT_EQ(TypesOf(Piece()), "LLLLLL");
    const PointClass* h = Piece()->Points().At(2);
    if (c.moves) {
      EXPECT_NEAR(h->x, std::cos(a), 1e-9);
      EXPECT_NEAR(h->y, std::sin(a), 1e-9);
    } else {
      EXPECT_NEAR(h->y, 1.0, 1e-9);  // the inside offset corner, on the run's offset line
    }
    EXPECT_THAT((Points{{Piece()->Points().At(3)->x, Piece()->Points().At(3)->y},
                        {Piece()->LastPoint()->x, Piece()->LastPoint()->y}}),
                NearPoints(Points{{0, 0}, {10, 10}}));
  }
}

TEST_F(SeamTest, AStraightFacingEndingOnACurveFollowsItWithACornerOfItsOwn) {
  // The outline leaves the run's right end up a curve: (10, 0) X, (10, 4) C, (6, 8).
  const Points outline = {{0, 0}, {10, 0}, {10, 4}, {6, 8}, {0, 8}};
  struct Case {
    bool forwards;
    std::pair<double, double> s, e;
  };
  for (const Case& c : {Case{true, {0, 0}, {10, 0}}, Case{false, {10, 0}, {0, 0}}}) {
    SCOPED_TRACE(c.forwards);
    drawing->DeleteAllObjects();
    first->Items.clear();
    Run("LXCLL", outline, c.s, c.e, c.forwards);
    services.dialogs.valueAnswers = {{true, {}, {1.0}}};
    bool error = false;
    seam.StraightFacing(error);
    ASSERT_FALSE(error);
    // Both ends turn away from the run: one moves up the left edge, the other up
    // the curve, an inch along the outline from the run's ends.
    ASSERT_EQ(TypesOf(Piece()), "LLLXC");
    const PointClass* onCurve = Piece()->FirstPoint();
    const PointClass* onEdge = Piece()->Points().At(1);
    EXPECT_NEAR(onEdge->x, 0.0, 1e-9);
    EXPECT_NEAR(onEdge->y, 1.0, 1e-9);
    EXPECT_GT(onCurve->y, 0.9);
    EXPECT_LT(onCurve->y, 1.0);
    EXPECT_LT(onCurve->x, 10.0);
    // The closing curve starts at the run's end (10, 0), tangent to the source
    // curve there, so its corner lies on the vertical through it, below the end.
    const PointClass* x = Piece()->Points().At(3);
    const PointClass* corner = Piece()->LastPoint();
    EXPECT_EQ(x->x, 10.0);
    EXPECT_EQ(x->y, 0.0);
    EXPECT_NEAR(corner->x, 10.0, 1e-9);
    EXPECT_GT(corner->y, 0.0);
    EXPECT_LT(corner->y, onCurve->y);
  }
}

TEST_F(SeamTest, FacingWidthsAreOfferedInDisplayUnitsAndKeptInInches) {
  Run("LLLL", kSquareCcw, {0, 0}, {10, 10}, true);
  // The width variable the dialog was bound to is gone once the command returns.
  const auto offered = [&] { return services.dialogs.offeredNumbers.at(0); };
  bool error = false;
  // Nothing stored: 1 display unit.
  services.dialogs.valueAnswers = {{false, {}, {}}};
  seam.StraightFacing(error);
  EXPECT_TRUE(error);
  EXPECT_EQ(offered(), 1.0);
  EXPECT_EQ(Piece(), nullptr);

  services.system.Units = duCentimeters;
  seam.FacingWidth = 1.0;
  services.dialogs.valueAnswers = {{false, {}, {}}};
  seam.StraightFacing(error);
  EXPECT_NEAR(offered(), 2.54, 1e-12);
  EXPECT_EQ(seam.FacingWidth, 1.0);

  error = false;
  services.dialogs.valueAnswers = {{true, {}, {5.08}}};
  seam.StraightFacing(error);
  EXPECT_FALSE(error);
  EXPECT_NEAR(seam.FacingWidth, 2.0, 1e-12);

  // A width of 0 is taken for this run; the next offers 1 again.
  services.dialogs.valueAnswers = {{true, {}, {0}}};
  seam.StraightFacing(error);
  EXPECT_EQ(seam.FacingWidth, 0.0);
  services.dialogs.valueAnswers = {{false, {}, {}}};
  seam.StraightFacing(error);
  EXPECT_EQ(offered(), 1.0);

  // The curved facing offers both ends from End One's state.
  seam.EndOneWidth = 0.0;
  seam.EndTwoWidth = 3.0;
  services.dialogs.valueAnswers = {{false, {}, {}}};
  seam.CurvedFacing(error);
  EXPECT_EQ(services.dialogs.shown.back(), "Dialog Width of Facing: End One, End Two");
  EXPECT_EQ(services.dialogs.offeredNumbers.at(1), 1.0);
}

TEST_F(SeamTest, ACurvedFacingBendsItsInnerEdgeRoundTheCornerOfTheEndLines) {
  Run("LLLL", kSquareCcw, {0, 0}, {10, 10}, true);
  services.dialogs.valueAnswers = {{true, {}, {1.0, 2.0}}};
  bool error = false;
  seam.CurvedFacing(error);
  ASSERT_FALSE(error);
  EXPECT_THAT(Positions(Piece()),
              NearPoints(Points{{8, 10}, {8, 1}, {0, 1}, {0, 0}, {10, 0}, {10, 10}}))
      << Print(Positions(Piece()));
  EXPECT_EQ(TypesOf(Piece()), "XCLLLL");
  EXPECT_EQ(services.system.beeps, 0);
}

TEST_F(SeamTest, ACurvedFacingAlongAStraightEdgeAsksToExtendToItsEnd) {
  // The run ends at (10, 0) in the middle of the bottom edge, which goes on to (20, 0).
  const Points outline = {{0, 0}, {10, 0}, {20, 0}, {20, 10}, {0, 10}};
  struct Case {
    bool extend;
    std::string types;
    Points want;
  };
  const Case cases[] = {
      {true, "LXCLLLLL", {{20, 2}, {10, 2}, {1, 2}, {1, 10}, {0, 10}, {0, 0}, {10, 0}, {20, 0}}},
      {false, "XCLLLL", {{10, 2}, {1, 2}, {1, 10}, {0, 10}, {0, 0}, {10, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extend);
    drawing->DeleteAllObjects();
    first->Items.clear();
    services.dialogs.shown.clear();
    Run("LLLLL", outline, {0, 10}, {10, 0}, true);
    services.dialogs.valueAnswers = {{true, {}, {1.0, 2.0}}};
    services.dialogs.yesNoAnswers = {c.extend};
    bool error = false;
    seam.CurvedFacing(error);
    ASSERT_FALSE(error);
    EXPECT_EQ(services.dialogs.shown.back(), "YesNo Do you want to extend this facing?");
    EXPECT_EQ(TypesOf(Piece()), c.types);
    EXPECT_THAT(Positions(Piece()), NearPoints(c.want)) << Print(Positions(Piece()));
  }
}

TEST_F(SeamTest, ACurvedFacingCornerOutsideThePieceIsDrawnAfterAWarning) {
  Run("LLLL", {{0, 0}, {10, 0}, {10, 10}, {5, 10}}, {0, 0}, {10, 10}, true);
  services.dialogs.valueAnswers = {{true, {}, {1.0, 1.0}}};
  bool error = false;
  seam.CurvedFacing(error);
  ASSERT_FALSE(error);
  EXPECT_EQ(services.system.beeps, 1);
  EXPECT_EQ(services.system.pane.back(), "Facing corner point should be moved :");
  EXPECT_EQ(TypesOf(Piece()), "XCLLLL");
  EXPECT_LT(Piece()->Points().At(1)->y, 0.0);
}

TEST_F(SeamTest, ACurvedFacingWhoseEndLinesAreParallelIsAnError) {
  // Along the bottom only: both end lines run across the square horizontally.
  Run("LLLL", kSquareCcw, {0, 0}, {10, 0}, true);
  const int objects = drawing->ObjectCount();
  services.dialogs.valueAnswers = {{true, {}, {1.0, 2.0}}};
  bool error = false;
  seam.CurvedFacing(error);
  EXPECT_TRUE(error);
  EXPECT_EQ(Piece(), nullptr);
  EXPECT_EQ(drawing->ObjectCount(), objects);
}

TEST_F(SeamTest, WithoutARunNoPieceIsMadeAndTheCommandErrs) {
  source = AddOutline(*drawing, "LLLL", kSquareCcw);
  const int objects = drawing->ObjectCount();
  for (int operation = 0; operation < 3; ++operation) {
    SCOPED_TRACE(operation);
    services.dialogs.seamAllowanceAnswers = {3};
    services.dialogs.valueAnswers = {{true, {}, {0.5, 0.5}}, {true, {}, {0.5, 0.5}}};
    bool error = false;
    if (operation == 0) seam.SeamAllowance(error);
    if (operation == 1) seam.StraightFacing(error);
    if (operation == 2) seam.CurvedFacing(error);
    EXPECT_TRUE(error);
    EXPECT_EQ(Piece(), nullptr);
    EXPECT_EQ(drawing->ObjectCount(), objects);
  }
}

TEST(DirectionsDiffer, BetweenFortyFiveAndOneHundredThirtyFiveDegrees) {
  struct Case {
    double degrees;
    bool differ;
  };
  // Compared through the sine of the difference: a direction and its opposite
  // count alike.
  const Case cases[] = {{0, false},   {30, false},  {44, false}, {46, true},   {90, true},   {134, true},
                        {136, false}, {180, false}, {240, true}, {270, true}, {320, false}};
  const PointClass p(0, 0, 0), r(5, 5, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    const double a = c.degrees * std::acos(-1.0) / 180;
    const PointClass q(std::cos(a), std::sin(a), 0);
    const PointClass s(6, 5, 0);  // along the x axis
    EXPECT_EQ(DirectionsDiffer(p, q, r, s), c.differ);
  }
}

}  // namespace
