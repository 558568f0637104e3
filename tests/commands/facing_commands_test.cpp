// Facing, CurvedFacing and ButtonLine as a user runs them from the Home palette.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "commands/palettes.h"
#include "core/command_palette.h"
#include "core/snap_modes.h"
#include "model/drawing.h"
#include "model/object.h"
#include "model/undo_store.h"
#include "tests/commands/basic_palette_fixture.h"

namespace {

using basictest::HomePaletteTest;
using basictest::PointsOf;
using basictest::Xy;

class FacingCommandsTest : public HomePaletteTest {
 protected:
  // Places a button line at (x, y) with the number and distance answered.
  void ButtonLine(double x, double y, double number, double distance) {
    // The answer is queued before Run so that the dialog the command opens finds it; OK carries
    // the two values in the order number, then distance.
    dialogs.valueAnswers = {{true, {}, {number, distance}}};
    Run("BUTTONLINE");
    Click(x, y);
  }
};

// Each coordinate is allowed an error of 1e-9. Lists of different lengths never match, so a
// missing or extra button fails even when the shared points agree.
bool Near(const std::vector<Xy>& got, const std::vector<Xy>& want) {
  if (got.size() != want.size()) return false;
  for (std::size_t i = 0; i < got.size(); ++i)
    if (std::fabs(got[i].x - want[i].x) > 1e-9 || std::fabs(got[i].y - want[i].y) > 1e-9) return false;
  return true;
}

TEST_F(FacingCommandsTest, ButtonLineRunsDownFromTheClickWithAButtonholeOnEveryPoint) {
  ButtonLine(0, 0, 3, 2);
  EXPECT_EQ(system.CurrentCommand(), nullptr) << "it does not repeat";
  ASSERT_EQ(Objects().size(), 1u);
  ObjectClass* line = Objects()[0];
  // With 3 buttons over a distance of 2 the step is 2 / (3 - 1) = 1, so the points fall at y 0, -1
  // and -2, straight below the click.
  EXPECT_TRUE(Near(PointsOf(line), {{0, 0}, {0, -1}, {0, -2}}));
  std::string types;
  for (const PointClass* p : line->Points()) {
    types += static_cast<char>(p->type);
    EXPECT_EQ(p->GetNotch(), 5);
  }
  EXPECT_EQ(types, "LLO");
  EXPECT_EQ(line->flags & ObjectClass::kConstructionFlag, 0) << "the buttons are snap targets after Done";

  // A click with no command running does not start another line.
  Click(5, 5);
  EXPECT_EQ(Objects().size(), 1u);
}

// A fraction adds one button and the step is distance / (number - 1). So 3.5 gives four points 2 /
// 2.5 = 0.8 apart, and 1.5 gives two points 4 apart. A count of 1 gives the click alone; 0.5, 0,
// -2 and 1e12 are refused with the range error.
TEST_F(FacingCommandsTest, ButtonNumbersWithAFractionBelowTwoOrOutOfRange) {
  struct Case {
    double number;
    std::vector<Xy> points;  // none: refused
  } cases[] = {
      {3.5, {{0, 0}, {0, -0.8}, {0, -1.6}, {0, -2.4}}},  // four buttons, step 2 / 2.5
      {1.5, {{0, 0}, {0, -4}}},
      {1, {{0, 0}}},
      {0.5, {}},
      {0, {}},
      {-2, {}},
      {1e12, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // Each case starts from an empty drawing and an empty dialog record, so the checks see only
    // this case's object or error.
    Drawing()->DeleteAllObjects();
    dialogs.shown.clear();
    ButtonLine(0, 0, c.number, 2);
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    if (c.points.empty()) {
      EXPECT_TRUE(Objects().empty());
      ASSERT_FALSE(dialogs.shown.empty());
      EXPECT_EQ(dialogs.shown.back(), "Error The number of buttons must be from 1 to 1000");
      continue;
    }
    ASSERT_EQ(Objects().size(), 1u);
    EXPECT_TRUE(Near(PointsOf(Objects()[0]), c.points));
    // Whatever the count, the line ends on an 'O' point.
    EXPECT_EQ(Objects()[0]->LastPoint()->type, 'O');
  }
}

TEST_F(FacingCommandsTest, TheButtonDistanceKeepsItsLengthInMetricUnitsAndACancelAddsNothing) {
  system.Units = duCentimeters;
  system.TestMode = false;
  dialogs.valueAnswers = {{true, {}, {2, 2.54}}};
  Run("BUTTONLINE");
  Click(0, 0);
  EXPECT_DOUBLE_EQ(dialogs.offeredNumbers.at(1), 1.0) << "the first run shows 1";
  // Each OK on the shown values must offer 2.54 again and end 1.0 below the click. The distance is
  // kept as 1 inch, and 2 buttons give a single step of 1, so repeated runs do not drift.
  for (int run = 0; run < 3; ++run) {
    dialogs.valueAnswers = {{true, {}, {}}};  // OK on what is shown
    Run("BUTTONLINE");
    Click(10, 0);
    EXPECT_NEAR(dialogs.offeredNumbers.at(1), 2.54, 1e-9);
    EXPECT_NEAR(Objects().back()->LastPoint()->y, -1.0, 1e-9);
  }
  const std::size_t before = Objects().size();
  // Cancelling the dialog must end the command without adding an object.
  dialogs.valueAnswers = {{false, {}, {}}};
  Run("BUTTONLINE");
  Click(20, 0);
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_EQ(Objects().size(), before);
}

TEST_F(FacingCommandsTest, FacingsRefuseAHiddenCurrentLayerAndCancelWithTheirDialogs) {
  for (const char* name : {"FACING", "CURVEDFACING"}) {
    SCOPED_TRACE(name);
    Drawing()->DeleteAllObjects();
    AddSquare(*Drawing());
    dialogs.shown.clear();
    // With the current layer off, both commands must refuse at once. The layer is turned back on
    // for the cancel check that follows.
    Drawing()->Layer(Drawing()->CurrentLayer).layerOn = 0;
    Run(name);
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back(), "Error Turn the current layer on");
    Drawing()->Layer(Drawing()->CurrentLayer).layerOn = 1;

    // With the layer on, the facing's width dialog is asked after the run is picked;
    // its cancel leaves the drawing as it was.
    dialogs.valueAnswers = {{false, {}, {}}};
    Run(name);
    Pick(0, 0);
    Pick(10, 0);
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    // Only the square from AddSquare remains.
    EXPECT_EQ(Objects().size(), 1u);
  }
}

TEST_F(FacingCommandsTest, AStraightFacingIsABandInsideTheRun) {
  AddSquare(*Drawing());
  dialogs.valueAnswers = {{true, {}, {1}}};
  Run("FACING");
  Pick(0, 0);
  Pick(10, 0);
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  ASSERT_EQ(Objects().size(), 2u);
  ObjectClass* facing = Objects()[1];
  // The bounds start at opposite extremes so the first point sets both. A width of 1 along the
  // picked bottom edge gives a band from y 0 to 1.
  double bottom = 1e9, top = -1e9;
  for (const Xy& p : PointsOf(facing)) {
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
  }
  EXPECT_NEAR(bottom, 0, 1e-9);
  EXPECT_NEAR(top, 1, 1e-9);
}

}  // namespace
