// The step machine's selection steps, driven as a user and as a macro drives them.
#include "core/select_type.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/macro_input.h"
#include "model/drawing.h"
#include "model/undo_store.h"
#include "tests/core/step_test_palette.h"

namespace {

using steptest::StepTest;

// Adds a three-point piece to the current drawing and hooks MOVE's selection-one event before each
// test.
class StepSelectionTest : public StepTest {
 public:
  StepSelectionTest() {
    piece = SystemAbstract::CurrentDrawing()->AddObject('P');
    piece->AddPoint(0, 0, 'L');
    piece->AddPoint(4, 0, 'L');
    piece->AddPoint(4, 3, 'L');
    // The undo history is cleared so that the piece built here counts as the starting state.
    UndoStore.ClearHistory();
    moveCommand->OnSelOne = [this](TFunction*, SelBackup& one, bool&) {
      // The flag is set only when the selection handed to the event is MOVE's own SelectionOne,
      // with a tool present.
      selectedAtSelOne = one.Tool != nullptr && one.Tool == moveCommand->SelectionOne.Tool;
    };
  }
  ObjectClass* piece = nullptr;
  bool selectedAtSelOne = false;
};

TEST_F(StepSelectionTest, MoveTakesAPickedObjectThenItsPoint) {
  // With QuickMenu off, the right button ends the pick; the next test keeps the default and gets
  // the Select menu instead.
  system.QuickMenu = false;
  Run("MOVE");
  ASSERT_NE(system.ActiveSelectionTool, nullptr);
  EXPECT_EQ(system.CurrentIconPage, 1);  // the objects page
  system.OnMouseMove(4, 0);
  system.OnMouseClick();                 // picks the piece
  system.OnEscape();                     // right button, quick menu off: done picking
  EXPECT_EQ(system.ActiveSelectionTool, nullptr);
  system.OnMouseMove(5, 5);              // the selection step finds the pick
  EXPECT_TRUE(selectedAtSelOne);
  EXPECT_EQ(moveCommand->State, csMovingOne);
  // The recorder logs the pick as selection step 1.
  EXPECT_NE(std::find(log->calls.begin(), log->calls.end(), "Selection 1"), log->calls.end());
  system.OnMouseClick();
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  // The click at (5, 5) reaches OnInputOne, which stores x, and ending the command frees the
  // selection and drops its tool.
  EXPECT_EQ(moveCommand->X[0], 5);
  EXPECT_TRUE(moveCommand->SelectionOne.Freed);
  EXPECT_EQ(moveCommand->SelectionOne.Tool, nullptr);
  EXPECT_EQ(system.LastLine(), "Command :");
}

TEST_F(StepSelectionTest, EscWhilePickingOpensTheSelectingMenuAndNothingPickedCancels) {
  Run("MOVE");
  system.OnEscape();
  EXPECT_EQ(services.selection.menus, (std::vector<std::string>{"Select"}));
  ASSERT_EQ(system.CurrentCommand(), moveCommand);
  // Cancelling with nothing picked ends MOVE, puts "*Cancel*" in the pane and leaves the drawing
  // with only the piece.
  system.CancelSelecting();
  EXPECT_EQ(system.ActiveSelectionTool, nullptr);
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_NE(PaneIndex("*Cancel*"), -1);
  EXPECT_EQ(SystemAbstract::CurrentDrawing()->ObjectCount(), 1);
}

// "Done Selecting" from the menu hands the pick to the command at once.
TEST_F(StepSelectionTest, DoneSelectingTakesEffectWithoutAPointerMove) {
  system.QuickMenu = false;
  Run("MOVE");
  system.OnMouseMove(4, 0);
  system.OnMouseClick();
  system.FinishSelecting();
  EXPECT_EQ(system.ActiveSelectionTool, nullptr);
  EXPECT_TRUE(selectedAtSelOne);
  EXPECT_EQ(moveCommand->State, csMovingOne);
  system.OnEscape();
  EXPECT_EQ(system.CurrentCommand(), nullptr);
}

TEST_F(StepSelectionTest, AMacroHandsOverItsSelectionAndPoint) {
  // A macro run takes the queued selection holding the piece, then the queued point, with no
  // pointer or key input.
  std::unique_ptr<SelectType> handed(system.CreateSelectionTool(fSelectObj, {}));
  handed->Items.push_back({piece, nullptr});
  MacroInputQueue.PushBack({.Selection = handed.get(), .Kind = PassSelection});
  MacroInputQueue.PushBack({.X = 2, .Y = 1, .Kind = PassPoint});
  system.RunCommand("MOVE", true);
  EXPECT_TRUE(selectedAtSelOne);
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_EQ(moveCommand->X[0], 2);
  // An empty queue shows that both entries were consumed.
  EXPECT_TRUE(MacroInputQueue.Empty());
  EXPECT_EQ(system.ActiveSelectionTool, nullptr);
}

}  // namespace
