// The grading-arrow commands and the arrow display switches.
#include <gtest/gtest.h>

#include "core/select_type.h"
#include "model/undo_store.h"
#include "production/grading/expert_functions.h"
#include "tests/grading/grading_fixture.h"

namespace {

using gradingtest::GradingTest;
using Texts = std::vector<std::string>;
using Breaks = std::vector<ArrowBreakPoint>;

// The fixture draws a four-point outline whose third point has no name and a three-point outline
// beside it. The undo history is then cleared, so undo steps in a test start from these outlines.
class ArrowTest : public GradingTest {
 protected:
  ArrowTest() {
    Outline({{0, 0, "A"}, {10, 0, "B"}, {10, 10, ""}, {0, 10, "D"}});
    Outline({{20, 0, "E"}, {30, 0, "F"}, {30, 10, "G"}});
    UndoStore.ClearHistory();
  }
  // Gives an empty list for a missing point or arrow, so cases compare without null checks.
  static Breaks BreaksOf(const PointClass* point) {
    return point && point->Arrow() ? point->Arrow()->BreakPoints() : Breaks{};
  }
  static std::string NameOf(const PointClass* point) {
    return point && point->Arrow() ? point->Arrow()->Name() : "-";
  }
  // The first point at (x, y) of the current drawing (after a cancel the drawing is a
  // copy, so points are found again by place).
  PointClass* At(double x, double y) const {
    // Coordinates are compared exactly, since every point here was placed at whole-number values.
    for (ObjectClass* object : Drawing()->Objects())
      for (PointClass* p : object->Points())
        if (p->x == x && p->y == y) return p;
    return nullptr;
  }
};

// With yes, the arrow at B becomes a fresh tack with the single break point {0,0,0} but keeps the
// name Old. With no, the command cancels and both break points stay. The pane ends with "Command
// :", so the line before that is the command's last.
TEST_F(ArrowTest, AddTackReplacesAnArrowOnlyWhenAskedAndKeepsItsName) {
  struct Case {
    bool yes;
    std::string name;
    Breaks breaks;
    std::string last;  // the command's last line before "Command :"
  };
  const Case cases[] = {
      {true, "Old", {{0, 0, 0}}, "Done"},
      {false, "Old", {{0, 1, 2}, {3, 4, 5}}, "*Cancel*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yes);
    // The arrow is set up again in each round, so the second case starts from the same state even
    // after the first one replaced it.
    At(10, 0)->NewArrow(1, 2, "Old");
    At(10, 0)->Arrow()->SetBreakPoint(3, 4, 5);
    services.dialogs.yesNoAnswers = {c.yes};
    system.pane.clear();
    Run("ADDTACK");
    Pick({{10, 0}});
    EXPECT_EQ(services.dialogs.shown.back(), "YesNo Redefine Arrow?");
    EXPECT_EQ(NameOf(At(10, 0)), c.name);
    EXPECT_EQ(BreaksOf(At(10, 0)), c.breaks);
    EXPECT_EQ(system.pane[system.pane.size() - 2], c.last);
    EXPECT_EQ(PaneHas("Previous grading arrow replaced. "), c.yes);
  }
  // A point without an arrow gets a tack named "ARROW", unasked.
  services.dialogs.shown.clear();
  // The dialog log was cleared just before, so any question asked here would show up in shown.
  Run("ADDTACK");
  Pick({{0, 10}});
  EXPECT_EQ(NameOf(At(0, 10)), "ARROW");
  EXPECT_TRUE(services.dialogs.shown.empty());
}

// Without the form, the break point is the end point minus the point. Clicking (12,3) for B at
// (10,0) gives 2,3, and typing 12,3 for A at (0,0) gives 12,3. The form left unedited gives
// {0,0,0} and takes the point's name, or Arrow when the point has none.
TEST_F(ArrowTest, AddArrowTakesItsOffsetFromTheFormOrTheEndPoint) {
  struct Case {
    std::string what;
    bool form;
    double x, y;  // the point
    std::string name;
    Breaks breaks;
  };
  const Case cases[] = {
      {"form, unedited", true, 10, 0, "B", {{0, 0, 0}}},
      {"form, no point name", true, 10, 10, "Arrow", {{0, 0, 0}}},
      {"end point clicked", false, 10, 0, "B", {{0, 2, 3}}},
      {"end point typed", false, 0, 0, "A", {{0, 12, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    At(c.x, c.y)->NewArrow(9, 9, "Old");  // replaced without a question
    system.ShowAddArrowForm = c.form;
    services.dialogs.confirmAnswers = {true};
    services.dialogs.shown.clear();
    Run("ADDARROW");
    Pick({{c.x, c.y}});
    if (!c.form) {
      if (c.what == "end point clicked") {
        Click(12, 3);
      } else {
        for (char k : std::string("12,3")) system.OnKeyPress(k);
        // Key code 13, a carriage return, ends the typed coordinate.
        system.OnKeyPress(13);
      }
    }
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_EQ(NameOf(At(c.x, c.y)), c.name);
    EXPECT_EQ(BreaksOf(At(c.x, c.y)), c.breaks);
    EXPECT_EQ(services.dialogs.shown, c.form ? Texts{"EditGradingArrow"} : Texts{});
  }
  // The form closed other than with OK cancels: the arrow before is back.
  system.ShowAddArrowForm = true;
  services.dialogs.confirmAnswers = {false};
  Run("ADDARROW");
  Pick({{10, 0}});
  EXPECT_TRUE(PaneHas("*Cancel*"));
  EXPECT_EQ(NameOf(At(10, 0)), "B");
  EXPECT_EQ(BreaksOf(At(10, 0)), (Breaks{{0, 2, 3}}));
}

TEST_F(ArrowTest, CopyKeepsTheSourceAndMoveEmptiesIt) {
  struct Case {
    std::string command;
    bool sourceKept;
  };
  // The target E loses its arrow first in each round, so a kept arrow there can only come from the
  // command.
  for (const Case& c : {Case{"COPYARROW", true}, Case{"MOVEARROW", false}}) {
    SCOPED_TRACE(c.command);
    At(0, 0)->NewArrow(1, 2, "Front");
    At(0, 0)->Arrow()->SetBreakPoint(4, 3, 3);
    At(20, 0)->RemoveArrow();
    const Breaks breaks = BreaksOf(At(0, 0));
    Run(c.command);
    Pick({{0, 0}});
    Pick({{20, 0}});
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_EQ(NameOf(At(20, 0)), "Front");
    EXPECT_EQ(BreaksOf(At(20, 0)), breaks);
    EXPECT_EQ(At(0, 0)->HasArrow(), c.sourceKept);
  }
}

TEST_F(ArrowTest, InterpArrowCopiesEqualArrowsAndRefusesRepeatedPoints) {
  At(20, 0)->NewArrow(1, 2, "E");
  At(20, 0)->Arrow()->SetBreakPoint(5, 3, 4);
  // SetArrow gives G an equal arrow, so both control points agree and F must get the same break
  // points.
  At(30, 10)->SetArrow(*At(20, 0)->Arrow());
  Run("INTERPARROW");
  Pick({{30, 0}});   // the target, F
  Pick({{20, 0}});   // first control point
  Pick({{30, 10}});  // second
  EXPECT_EQ(NameOf(At(30, 0)), "F");
  EXPECT_EQ(BreaksOf(At(30, 0)), BreaksOf(At(20, 0)));

  // The selection tools never hand in one point twice; a selection that bypasses
  // them is refused all the same.
  struct Case {
    std::string what;
    double bx, by;  // the second control point
  };
  for (const Case& c : {Case{"same as the first", 20, 0}, Case{"same as the target", 10, 0}}) {
    SCOPED_TRACE(c.what);
    services.dialogs.shown.clear();
    // Builds a selection by selecting the point in its object directly, without the picking steps
    // a command would use.
    auto pick = [&](double x, double y) {
      SelBackup selection{system.CreateSelectionTool(fSelectOnePoint, {}), nullptr, false};
      for (ObjectClass* object : Drawing()->Objects())
        if (object->HasPoint(At(x, y))) selection.Tool->Select(object, false, At(x, y), 0);
      return selection;
    };
    SelBackup target = pick(10, 0), first = pick(20, 0), second = pick(c.bx, c.by);
    bool error = false;
    // Called directly, with a null first argument, on selections that repeat a point.
    TExpertFunctions::InterpArrowSelThree(nullptr, target, first, second, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(services.dialogs.shown, Texts{"Inform Points must be different|Vestrel"});
    // B had no arrow to begin with, and the refusal leaves it without one.
    EXPECT_FALSE(At(10, 0)->HasArrow());
    // Clearing all three selections keeps them from carrying into the next case.
    for (SelBackup* selection : {&target, &first, &second}) selection->Tool->UnselectAll(false, true);
  }
}

TEST_F(ArrowTest, DeleteArrowRemovesEverySelectedArrowInOneUndoStep) {
  At(0, 0)->NewArrow(1, 1, "A");
  At(10, 0)->NewArrow(1, 1, "B");
  At(30, 0)->NewArrow(1, 1, "F");
  Run("DELETEARROW");
  // Both points are picked in one step, so one undo step below must restore both arrows.
  Pick({{0, 0}, {10, 0}});
  EXPECT_TRUE(PaneHas(" - Erased -"));
  EXPECT_FALSE(At(0, 0)->HasArrow());
  EXPECT_FALSE(At(10, 0)->HasArrow());
  EXPECT_TRUE(At(30, 0)->HasArrow());
  UndoStore.UndoStep();
  EXPECT_TRUE(At(0, 0)->HasArrow());
  EXPECT_TRUE(At(10, 0)->HasArrow());
}

// Starting from 7, the display toggle and ARROWOFF clear bit 1, TOGGLEARROWTEXT clears bit 2, and
// TOGGLEARROWVALUE clears bit 4. ARROWON and SHOWARROWNAME set their bits back.
TEST_F(ArrowTest, DisplaySwitchesChangeOnlyTheirOwnBits) {
  struct Case {
    std::vector<std::string> commands;
    int flags;  // from arrows, names and values all shown (7)
  };
  const Case cases[] = {
      {{"TOGGLEARROWDISPLAY"}, 6},
      {{"TOGGLEARROWDISPLAY", "TOGGLEARROWDISPLAY"}, 7},
      {{"ARROWOFF"}, 6},
      {{"ARROWOFF", "ARROWON"}, 7},
      {{"TOGGLEARROWVALUE"}, 3},
      {{"TOGGLEARROWTEXT"}, 5},
      {{"TOGGLEARROWTEXT", "SHOWARROWNAME"}, 7},
  };
  for (const Case& c : cases) {
    // The flags are reset before each case, so no case depends on the one before.
    system.ArrowDisplayFlags = 7;
    for (const std::string& command : c.commands) Run(command);
    EXPECT_EQ(system.ArrowDisplayFlags, c.flags) << c.commands.back();
  }
  // An arrow command shows the arrows first.
  At(0, 0)->NewArrow(1, 1, "A");
  // 6 has the arrow bit cleared, and starting EDITARROW must set it back to 7.
  system.ArrowDisplayFlags = 6;
  Run("EDITARROW");
  EXPECT_EQ(system.ArrowDisplayFlags, 7);
  // Ends the still-open EDITARROW command so the fixture is left idle.
  Esc();
}

}  // namespace
