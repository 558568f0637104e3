// Line, Dim and Grid, and the drawing-start check that every drawing command runs.
#include <gtest/gtest.h>

#include "model/object.h"
#include "tests/commands/drafting_fixture.h"

namespace {

using drafting::DraftingTest;
using Texts = std::vector<std::string>;

class LineCommandsTest : public DraftingTest {};

TEST_F(LineCommandsTest, LineIsAnOpenTwoPointPolylineAndRepeats) {
  Run("LINE");
  Type("1,1");
  for (double y : {2.0, 3.0, 4.0}) Move(5, y);
  // Three moves leave a single band, "1,1-5,4", because each move erases the previous XOR image
  // before drawing the next. Typing the second point ends the command with one polyline.
  EXPECT_EQ(XorLines(), (Texts{"1,1-5,4"})) << "one image of the rubber band";
  Type("4,5");
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  ASSERT_EQ(Drawing()->ObjectCount(), 1);
  const ObjectClass* line = Drawing()->FirstObject();
  EXPECT_EQ(line->type, 'P');
  // The first point is stored with type L and the end point with type O.
  EXPECT_EQ(PointsOf(line), (Texts{"1,1,L", "4,5,O"}));
  EXPECT_EQ(line->flags & ObjectClass::kConstructionFlag, 0);
  // A click with no command running draws the next line.
  Click(7, 7);
  // The click restarts LINE with (7,7) as its first point, so one typed point finishes a second
  // line.
  EXPECT_EQ(system.CurrentCommand(), system.FindCommand("LINE"));
  Type("8,8");
  EXPECT_EQ(Drawing()->ObjectCount(), 2);
  EXPECT_EQ(PointsOf(Drawing()->LastObject()), (Texts{"7,7,L", "8,8,O"}));
}

TEST_F(LineCommandsTest, DimStoresSecondPointFirstPointAndLabel) {
  Run("DIM");
  Type("0,0");
  Move(3, 1);
  Type("4,0");
  Move(2, 1);
  Type("2,2");
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  ASSERT_EQ(Drawing()->ObjectCount(), 1);
  const ObjectClass* dim = Drawing()->FirstObject();
  EXPECT_EQ(dim->type, 'D');
  EXPECT_EQ(dim->DimType, 'A');
  // The points are stored as the second click (4,0), then the first (0,0), then the label position
  // (2,2). The moves in between add no points.
  EXPECT_EQ(PointsOf(dim), (Texts{"4,0,L", "0,0,L", "2,2,L"}));
}

// Each limit is accepted and each value just past it is rejected. Inches and centimetres are both
// tried, and the pane line names the unit taken from system.Units.
TEST_F(LineCommandsTest, GridSpacingMustLieBetweenAThousandthAndTenThousand) {
  struct Case {
    double value;
    bool metric;
    bool accepted;
    const char* line;
  } cases[] = {
      {0.001, false, true, "Grid set to 0.001000 inches"},
      {10000, true, true, "Grid set to 10000.000000 cm"},
      {0.0009, false, false, "Grid must be between .001 and 10,000 inches"},
      {10001, true, false, "Grid must be between .001 and 10,000 cm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    system.Units = c.metric ? duCentimeters : duInches;
    // Spacing and GridOn are reset on every pass, so a rejected value shows 0.5 kept and the grid
    // still hidden.
    Drawing()->GridSpacing = 0.5;
    Drawing()->GridOn = false;
    services.drawingInterface.notifications.clear();
    services.dialogs.valueAnswers = {{true, {}, {c.value}}};
    Run("GRID");
    EXPECT_EQ(services.dialogs.valueCaption, "Grid");
    ASSERT_EQ(services.dialogs.valueNumbers.size(), 1u);
    EXPECT_EQ(services.dialogs.valueNumbers[0].first, "Grid Spacing:");
    EXPECT_TRUE(PaneHas(c.line));
    EXPECT_EQ(Drawing()->GridSpacing, c.accepted ? c.value : 0.5);
    // Setting the grid while it is hidden shows it.
    EXPECT_EQ(Drawing()->GridOn, c.accepted);
    // Only an accepted value sends one notification; a rejected one sends none.
    EXPECT_EQ(services.drawingInterface.notifications.size(), c.accepted ? 1u : 0u);
  }
}

// The dimension settings change the drawing only when the dialog is confirmed.
TEST_F(LineCommandsTest, DimSettingsMarkTheDrawingOnlyWhenConfirmed) {
  for (const bool accept : {false, true}) {
    SCOPED_TRACE(accept ? "confirmed" : "cancelled");
    // Modified is cleared each round, so it can only be true afterwards if the confirmed dialog
    // set it.
    system.ClearRecords();
    Drawing()->Modified = false;
    screen->DimTextSize = 0.5;
    services.dialogs.valueAnswers = {{accept, {}, {0.75}}};
    Run("DimSettings");
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_EQ(Drawing()->Modified, accept);
    EXPECT_EQ(screen->DimTextSize, accept ? 0.75 : 0.5);
    EXPECT_EQ(PaneHas("*Cancel*"), !accept);
  }
}

TEST_F(LineCommandsTest, GridDialogCancelledKeepsTheSpacing) {
  Drawing()->GridSpacing = 0.25;
  services.dialogs.valueAnswers = {{false, {}, {}}};
  Run("GRID");
  EXPECT_EQ(Drawing()->GridSpacing, 0.25);
  EXPECT_TRUE(PaneHas("*Cancel*"));
}

TEST_F(LineCommandsTest, DimSettingsAndSnapModeOpenTheirDialogs) {
  Run("DIMSETTINGS");
  EXPECT_EQ(services.dialogs.valueCaption, "Dimension line settings");
  services.dialogs.listAnswers = {2};
  Run("SNAPMODE");
  EXPECT_EQ(services.dialogs.listTitle, "Snap");
  // The list answer 2 selects the snap mode whose Id is 2.
  ASSERT_NE(system.Snap, nullptr);
  EXPECT_EQ(system.Snap->Id(), 2);
  EXPECT_EQ(system.CurrentCommand(), nullptr);
}

// Every command in the list must stop at its start check, showing exactly one error and leaving no
// running command. The square added beforehand must still be the only object, with its four
// points.
TEST_F(LineCommandsTest, DrawingCommandsRefuseAHiddenLayerAndMarkerMode) {
  const char* commands[] = {"POLY", "LINE",  "DIM",        "RECT",    "DOT",
                            "CIRCLE", "TEXT", "RIGHTANGLE", "CONTINUE"};
  AddOutline("LLLL", {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  struct Mode {
    bool layerOn;
    bool marker;
    const char* message;
  } modes[] = {
      {false, false, "Error Turn the current layer on"},
      {true, true, "Error Use draw mode to draw new objects"},
  };
  for (const Mode& mode : modes) {
    for (const char* name : commands) {
      SCOPED_TRACE(std::string(name) + " " + mode.message);
      // The first mode turns the current layer off. The second turns it on but switches on marker
      // mode, so each check is met on its own.
      Drawing()->Layer(Drawing()->CurrentLayer).layerOn = mode.layerOn ? 1 : 0;
      system.MarkerMode = mode.marker;
      services.dialogs.shown.clear();
      Run(name);
      EXPECT_EQ(system.CurrentCommand(), nullptr);
      EXPECT_EQ(services.dialogs.shown, (Texts{mode.message}));
      EXPECT_EQ(Drawing()->ObjectCount(), 1);
      EXPECT_EQ(PointsOf(Drawing()->FirstObject()).size(), 4u);
    }
  }
}

}  // namespace
