// The transform commands as a user runs them: offset copies, rotations by pointer,
// typed angle and typed chord, moves, erase with undo and redo.
#include "commands/transform_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/command_palette.h"
#include "model/areas.h"
#include "model/draw_color.h"
#include "model/undo_store.h"
#include "tests/commands/basic_palette_fixture.h"
#include "tests/support/model_builders.h"

namespace {

using basictest::BasicPaletteTest;
using basictest::PointsOf;
using basictest::Xy;


// `ASSERT_EQ` on the sizes returns from this helper only, so the point loop never reads past the
// end. A tolerance of 0 demands exact coordinates.
void ExpectPoints(const ObjectClass* object, const std::vector<Xy>& expected, double tolerance) {
  const std::vector<Xy> actual = PointsOf(object);
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i].x, expected[i].x, tolerance) << "point " << i;
    EXPECT_NEAR(actual[i].y, expected[i].y, tolerance) << "point " << i;
  }
}

// Each test starts with the 10 by 10 square from (0,0) to (10,10) and an empty undo history, so
// UNDO and REDO see only the test's own steps. `Pick(10, 5)` hits the middle of its right side.
class TransformCommandsTest : public BasicPaletteTest {
 protected:
  TransformCommandsTest() {
    square = AddSquare(*Drawing());
    UndoStore.ClearHistory();
  }
  // Matches whole pane lines only, so the expected text includes any trailing space.
  bool PaneHas(const std::string& line) const {
    return std::find(system.pane.begin(), system.pane.end(), line) != system.pane.end();
  }
  ObjectClass* square = nullptr;
};

// ---- Offset ---------------------------------------------------------------------------

TEST_F(TransformCommandsTest, OffsetMakesAParallelSquareOnTheSameSideWhicheverWayTheSourceRuns) {
  std::vector<std::vector<Xy>> boxes;
  // The source square is built once in each direction. The copy must land on the same side both
  // times.
  for (bool clockwise : {false, true}) {
    SCOPED_TRACE(clockwise ? "clockwise" : "counterclockwise");
    Drawing()->DeleteAllObjects();
    ObjectClass* source = AddSquare(*Drawing(), clockwise);
    dialogs.valueAnswers = {{true, {}, {1}}};
    Run("OFFSET");
    Pick(10, 5);
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_EQ(dialogs.valueCaption, "Offset");
    EXPECT_DOUBLE_EQ(Drawing()->OffsetDistance, 1.0);
    ASSERT_EQ(Drawing()->ObjectCount(), 2);
    const ObjectClass* copy = Drawing()->LastObject();
    EXPECT_EQ(PointsOf(source).size(), 4u);
    double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
    for (const Xy& p : PointsOf(copy)) {
      left = std::min(left, p.x);
      right = std::max(right, p.x);
      bottom = std::min(bottom, p.y);
      top = std::max(top, p.y);
    }
    // Every side 1 from the source's: the whole square 1 further out, or 1 further in.
    const double d = left < 0 ? -1 : 1;
    EXPECT_NEAR(left, d, 1e-9);
    EXPECT_NEAR(bottom, d, 1e-9);
    EXPECT_NEAR(right, 10 - d, 1e-9);
    EXPECT_NEAR(top, 10 - d, 1e-9);
    // The area must be 64 for an inner copy (8 by 8) or 144 for an outer one (12 by 12). The sign
    // is dropped because it depends on the copy's direction.
    EXPECT_NEAR(std::fabs(SignedArea(copy)), (10 - 2 * d) * (10 - 2 * d), 1e-9);
    boxes.push_back({{left, bottom}, {right, top}});
  }
  // Equal left edges prove that both runs offset toward the same side.
  EXPECT_DOUBLE_EQ(boxes[0][0].x, boxes[1][0].x) << "the same side for both directions";
}

TEST_F(TransformCommandsTest, TheOffsetCopyIsANewObjectOfTheCurrentStyle) {
  square->color = ColorFromName("RED");
  square->SetName("Front");
  square->layer = 2;
  square->type = 'm';
  // The copy's color and layer come from the drawing's current style, not from the source's red
  // and layer 2.
  Drawing()->Color = ColorFromName("BLUE");
  Drawing()->CurrentLayer = 5;
  dialogs.valueAnswers = {{true, {}, {0.5}}};
  Run("OFFSET");
  Pick(10, 5);
  ASSERT_EQ(Drawing()->ObjectCount(), 2);
  const ObjectClass* copy = Drawing()->LastObject();
  EXPECT_EQ(copy->color, ColorFromName("BLUE"));
  EXPECT_EQ(copy->layer, 5);
  EXPECT_EQ(copy->Name(), "");
  EXPECT_EQ(copy->flags, 0);
  EXPECT_EQ(square->type, 'P') << "an offset marker piece is an ordinary piece again";
}

TEST_F(TransformCommandsTest, OffsetOfOnePointAddsNothingButEndsAsDone) {
  Drawing()->DeleteAllObjects();
  // A one-point object has no side to offset from.
  Drawing()->AddObject('P')->AddPoint(3, 3, 'L');
  dialogs.valueAnswers = {{true, {}, {1}}};
  Run("OFFSET");
  Pick(3, 3);
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_TRUE(PaneHas("Done"));
  EXPECT_EQ(Drawing()->ObjectCount(), 1);
}

TEST_F(TransformCommandsTest, WithOffsetLinesOnACurvedOutlineIsOffsetInStraightSegments) {
  for (bool straight : {false, true}) {
    SCOPED_TRACE(straight ? "OffsetLines on" : "OffsetLines off");
    Drawing()->DeleteAllObjects();
    Drawing()->OffsetLinesOn = straight;
    // In "LXCL", the X and C points mark a curve through (14,5).
    testsupport::AddOutline(*Drawing(), "LXCL", {{0, 0}, {10, 0}, {14, 5}, {10, 10}});
    dialogs.valueAnswers = {{true, {}, {1}}};
    Run("OFFSET");
    Pick(0, 5);
    ASSERT_EQ(Drawing()->ObjectCount(), 2);
    const std::string types = testsupport::TypesOf(Drawing()->LastObject());
    // With OffsetLines on, the copy has no curve point types (X, C or E). With it off, some
    // remain.
    EXPECT_EQ(types.find_first_of("XCE") == std::string::npos, straight) << types;
    EXPECT_EQ(testsupport::TypesOf(Drawing()->FirstObject()), "LXCL") << "the source keeps its curve";
  }
}

TEST_F(TransformCommandsTest, OffsetRefusesAHiddenLayerAndACancelledDialogLeavesNoCopy) {
  // The current layer is hidden first. It is turned back on before the cancelled-dialog case.
  Drawing()->Layer(0).layerOn = 0;
  Run("OFFSET");
  EXPECT_NE(std::find(dialogs.shown.begin(), dialogs.shown.end(), "Error Turn the current layer on"),
            dialogs.shown.end());
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  Drawing()->Layer(0).layerOn = 1;
  dialogs.valueAnswers = {{false, {}, {}}};
  Run("OFFSET");
  Pick(10, 5);
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_TRUE(PaneHas("*Cancel*"));
  EXPECT_EQ(Drawing()->ObjectCount(), 1);
}

// ---- Rotate ---------------------------------------------------------------------------

TEST_F(TransformCommandsTest, NinetyTypedTurnsAQuarterTurnInEveryUnitMode) {
  // Angles do not depend on length units, so 90 gives the same counterclockwise quarter turn in
  // both modes: (10,0) goes to (0,10).
  for (int units : {duInches, duCentimeters}) {
    SCOPED_TRACE(units);
    system.Units = units;
    Drawing()->DeleteAllObjects();
    square = AddSquare(*Drawing());
    Run("ROTATE");
    Pick(10, 5);
    Type("0,0");
    Type("90");
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    ExpectPoints(square, {{0, 0}, {0, 10}, {-10, 10}, {-10, 0}}, 1e-9);
    EXPECT_EQ(Drawing()->ObjectCount(), 1) << "the rubber line is gone";
  }
}

TEST_F(TransformCommandsTest, ANumberForTheCentreTurnsAboutTheMeanOfThePoints) {
  Run("ROTATE");
  Pick(10, 5);
  // Typing a number where the centre is asked turns about the points' mean, (5,5). (0,0) moves to
  // (5,5) + rot90(-5,-5) = (10,0).
  Type("90");
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  ExpectPoints(square, {{10, 0}, {10, 10}, {0, 10}, {0, 0}}, 1e-9);
}

TEST_F(TransformCommandsTest, ATypedChordTurnsByTheAngleItSpansOnTheBaseCircle) {
  struct Case {
    const char* what;
    int units;
    const char* chord;
    // The base circle's radius is the distance from the centre to the base point: 10, or 0 in the
    // last case.
    double baseX;  // the base point (baseX, 0); the centre is (0, 0)
    bool turns;    // else "Can not rotate that far! " and a cancel
  };
  const Case cases[] = {
      {"chord equal to the radius: 60 degrees", duInches, "10", 10, true},
      {"the same chord in centimetres", duCentimeters, "25.4", 10, true},
      {"longer than the diameter", duInches, "20.5", 10, false},
      {"no circle: the base point on the centre", duInches, "0.5", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    system.Units = c.units;
    Drawing()->DeleteAllObjects();
    square = AddSquare(*Drawing());
    // History and records are cleared each round so that the undo copy and the pane belong to this
    // case.
    UndoStore.ClearHistory();
    system.ClearRecords();
    Run("ROTATE");
    Pick(10, 5);
    Type("0,0");
    Click(c.baseX, 0);
    // The pointer moves in between do not affect the turn; only the typed chord decides it.
    Move(3, 7);
    Move(-4, 2);
    Type(c.chord);
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    if (c.turns) {
      const double s = std::sqrt(3.0) / 2.0;
      // A turn of 60 degrees about the origin, with s = sin 60: (10,0) goes to (5, 10s) and
      // (10,10) goes to (5 - 10s, 5 + 10s).
      ExpectPoints(square, {{0, 0}, {5, 10 * s}, {5 - 10 * s, 5 + 10 * s}, {-10 * s, 5}}, 1e-9);
    } else {
      EXPECT_TRUE(PaneHas("Can not rotate that far! "));
      EXPECT_TRUE(PaneHas("*Cancel*"));
      // The drawing came back from the undo copy.
      ExpectPoints(Drawing()->FirstObject(), {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 0);
    }
  }
}

TEST_F(TransformCommandsTest, RotatingByPointerEndsWhereTheEndDirectionSaysHoweverLongThePreview) {
  Run("ROTATE");
  Pick(10, 5);
  // Centre (0,0) and start direction (10,0). The final click's direction sets the angle, whatever
  // its distance or the preview moves before it.
  Click(0, 0);
  Click(10, 0);
  for (int i = 0; i < 40; ++i) Move(std::cos(i * 0.7) * 5, std::sin(i * 0.7) * 5);
  Click(0, 3);  // a quarter turn
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  ExpectPoints(square, {{0, 0}, {0, 10}, {-10, 10}, {-10, 0}}, 1e-9);
  // The turn is one undo step.
  Run("UNDO");
  ExpectPoints(Drawing()->FirstObject(), {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 0);
}

TEST_F(TransformCommandsTest, WithoutASelectionTheRotateStepsMeasureTheAngle) {
  CommandPalette measuring{"Measure"};
  // A local palette built with the rotate handlers but no selection step reports the angle instead
  // of turning anything.
  TFunction& measure = measuring.Add(
      {.name = "MEASUREANGLE", .flow = fMoveMoveMove, .prompts = {"The angle is %f degrees"}});
  SetRotateHandlers(measure);
  system.CommandList.Add(&measure);
  struct Case {
    double endX, endY;
    const char* shown;
  };
  // The angle is measured counterclockwise from the start direction and given in 0 to 360, so
  // straight down reads 270, not -90.
  for (const Case& c : {Case{0, -10, "Inform The angle is 270.000000 degrees|Vestrel"},
                        Case{0, 10, "Inform The angle is 90.000000 degrees|Vestrel"},
                        Case{10, 0.0, "Inform The angle is 0.000000 degrees|Vestrel"}}) {
    dialogs.shown.clear();
    Run("MEASUREANGLE");
    Click(0, 0);
    Click(10, 0);
    Click(c.endX, c.endY);
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{c.shown});
  }
  ExpectPoints(square, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 0);
  // `measuring` is local, so its command pointer is flushed before it goes out of scope. The basic
  // commands are then put back for the fixture.
  system.CommandList.Flush(false);
  for (const auto& command : BasicFunctions.Commands()) system.CommandList.Add(command.get());
}

// ---- Move -----------------------------------------------------------------------------

TEST_F(TransformCommandsTest, MoveEndsExactlyAtTheSavedPositionsPlusTheWayWhateverCameBefore) {
  // Both commands take a pick, the base point (1,1), 60 preview moves and an end point (4.25,5.5).
  // The square must end exactly shifted by (3.25,4.5) from its saved positions, with tolerance 0.
  for (const char* command : {"MOVE", "MOVETEXTURE"}) {
    SCOPED_TRACE(command);
    Drawing()->DeleteAllObjects();
    square = AddSquare(*Drawing());
    Run(command);
    Pick(10, 5);
    Type("1,1");
    for (int i = 0; i < 60; ++i) {
      Move(1 + std::sin(i * 0.37) * 7.3, 1 + std::cos(i * 0.91) * 3.1);
      if (std::string(command) == "MOVETEXTURE") {
        EXPECT_DOUBLE_EQ(square->FirstPoint()->x, 0.0) << "the texture moves at the end only";
      }
    }
    Type("4.25,5.5");
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    ExpectPoints(square, {{3.25, 4.5}, {13.25, 4.5}, {13.25, 14.5}, {3.25, 14.5}}, 0);
    EXPECT_EQ(Drawing()->ObjectCount(), 1) << "the rubber line is gone";
    EXPECT_EQ(square->flags, 0) << "the highlight is cleared";
  }
}

// ---- Erase, Undo, Redo ------------------------------------------------------------------

TEST_F(TransformCommandsTest, EraseIsOneUndoStepThatRedoRepeats) {
  // A second square lies on the first, so the pick at (10,5) erases one of the two. History is
  // cleared so that ERASE is the only undo step.
  AddSquare(*Drawing())->SetName("second");
  UndoStore.ClearHistory();
  Run("ERASE");
  Pick(10, 5);
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_TRUE(PaneHas(" - Erased - "));
  EXPECT_EQ(Drawing()->ObjectCount(), 1);
  EXPECT_TRUE(Drawing()->Modified);
  Run("UNDO");
  EXPECT_EQ(Drawing()->ObjectCount(), 2);
  Run("REDO");
  EXPECT_EQ(Drawing()->ObjectCount(), 1);
  // Nothing more to redo: the command cannot start.
  system.ClearRecords();
  Run("REDO");
  EXPECT_TRUE(PaneHas("Can not run command now"));
  EXPECT_EQ(Drawing()->ObjectCount(), 1);
}

}  // namespace
