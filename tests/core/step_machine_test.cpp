#include <gtest/gtest.h>

#include "core/macro_input.h"
#include "core/mouse_guard.h"
#include "core/recovery_copy.h"
#include "model/drawing.h"
#include "model/undo_store.h"
#include "tests/core/step_test_palette.h"

namespace {

using steptest::StepTest;
using Texts = std::vector<std::string>;

class StepMachineTest : public StepTest {
 protected:
  DrawingData* Drawing() const { return SystemAbstract::CurrentDrawing(); }
  // PROBE's first input adds a line object and fails, handing the error to OnError,
  // which picks the given action.
  void FailFirstInput(int errorAction) {
    probe->ChangedWhenDone = true;
    probe->OnInputOne = [](TFunction*, double& x, double& y, SelBackup&, SelBackup&,
                           SelBackup&, bool& error) {
      SystemAbstract::CurrentDrawing()->AddObject('P')->AddPoint(x, y, 'L');
      error = true;
    };
    auto recordError = probe->OnError;
    probe->OnError = [recordError, errorAction](TFunction* sender, SelBackup& a, SelBackup& b,
                                                SelBackup& c, bool& error) {
      recordError(sender, a, b, c, error);
      sender->ErrorAction = errorAction;
    };
  }
};

TEST_F(StepMachineTest, ADoneCommandRunsToItsEndOnOneInput) {
  probe->Flow = fDone;
  system.MarkerMode = true;
  Run("PROBE");
  EXPECT_EQ(Events(), (Texts{"Start", "Done", "CleanUp"}));
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_EQ(system.pane, (Texts{"PROBE", "Done", "Command :"}));
  EXPECT_TRUE(system.Called("ShowYardage"));
  EXPECT_EQ(system.CurrentIconPage, 8);  // page 7 in marker mode
  EXPECT_EQ(log->calls, (Texts{"NumberStart", "BeginCommand", "BeginDrawing", "NumberEnd",
                               "EndCommand", "Commit PROBE"}));
  EXPECT_EQ(UndoStore.StateCount(), 2);
  EXPECT_FALSE(UndoStore.HasPendingCopy());
}

TEST_F(StepMachineTest, ANestedCommandPrintsNothingAndHandsBackToTheOuterOne) {
  Run("PROBE");
  ASSERT_EQ(system.CurrentCommand(), probe);
  system.ClearRecords();
  Run("ZOOMALL");
  EXPECT_EQ(viewRuns, 1);
  EXPECT_TRUE(system.pane.empty());
  EXPECT_EQ(system.CurrentCommand(), probe);
  EXPECT_EQ(system.CurrentIconPage, 0);  // the nested command changed no page
  system.OnMouseClick();
  EXPECT_EQ(probe->State, csMovingTwo);
}

// The command that start-up runs for the file named on the command line leaves a
// drawing that file makes again: from its end on, only a command that changes the
// drawing makes it the user's work. Commands it ran inside count as its own.
TEST_F(StepMachineTest, TheCommandLinesRunEndsWhereTheUsersChangesBegin) {
  TFunction& mark = Add({.name = "MARK", .changedWhenDone = true});
  mark.OnStart = [](TFunction*, bool&) { SystemAbstract::CurrentDrawing()->AddObject('P'); };
  probe->ChangedWhenDone = true;
  system.QuickMenu = false;
  EXPECT_FALSE(system.DrawingAsReadLeftIt()) << "no file was named";

  system.CommandLineRunGoes = true;
  Run("PROBE");
  Run("MARK");
  EXPECT_FALSE(system.DrawingAsReadLeftIt()) << "the run goes on";
  for (const double x : {1.0, 2.0}) {
    system.OnMouseMove(x, 1);
    system.OnMouseClick();
  }
  ASSERT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_FALSE(system.CommandLineRunGoes);
  EXPECT_TRUE(Drawing()->Modified);
  EXPECT_TRUE(system.DrawingAsReadLeftIt());

  Run("ZOOMALL");  // looks, changes nothing
  EXPECT_TRUE(system.DrawingAsReadLeftIt());
  // Cancelled at its Done, a command's undo copy puts the drawing back: no change.
  TFunction& refused = Add({.name = "REFUSED", .changedWhenDone = true});
  refused.OnStart = mark.OnStart;
  refused.OnDone = [](TFunction*, SelBackup&, SelBackup&, SelBackup&, bool& error) { error = true; };
  Run("REFUSED");
  ASSERT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_TRUE(system.DrawingAsReadLeftIt());
  Run("MARK");
  EXPECT_FALSE(system.DrawingAsReadLeftIt());

  // A run stopped part-way (its dialog cancelled by the close) left the user's work.
  system.CommandLineRunGoes = true;
  Run("PROBE");
  system.MacroRunFailed = true;
  system.OnEscape();
  system.OnEscape();
  ASSERT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_FALSE(system.CommandLineRunGoes);
  EXPECT_FALSE(system.DrawingAsReadLeftIt());
  system.MacroRunFailed = false;
}

// A file read into the drawing (Open's pattern, a macro's file) that a signal cuts
// short drew nothing anyone asked for: with no unsaved work under it, the drawing it
// leaves is no unsaved work until the user changes it; the user's unsaved work
// under it is put back as the read found it. A read that ends by itself, whole or
// failed, leaves the drawing as before: a macro's drawing is the user's.
TEST_F(StepMachineTest, AReadCutShortIsNobodysWorkButTheWorkUnderItStays) {
  TFunction& read = Add({.name = "READ", .flow = fMove, .changedWhenDone = true, .standsAlone = true});
  read.OnStart = [this](TFunction*, bool&) {
    system.BeginRead();
    for (int i = 0; i < 2; ++i) Drawing()->AddObject('P')->AddPoint(i, i, 'L');
  };
  TFunction& mark = Add({.name = "MARK", .changedWhenDone = true});
  mark.OnStart = [](TFunction*, bool&) { SystemAbstract::CurrentDrawing()->AddObject('P')->AddPoint(9, 9, 'L'); };
  EXPECT_FALSE(system.CutReadShort()) << "no read under way";

  const struct {
    const char* what;
    bool workUnder;
    bool cut;
    bool failed;
    int objects;  // when the read's command has ended
    bool unsaved;
  } cases[] = {
      {"cut short, nothing under it", false, true, true, 2, false},
      {"cut short over unsaved work", true, true, true, 1, true},
      {"ended whole", false, false, false, 2, true},
      {"failed by itself", false, false, true, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UndoStore.Reset();
    Drawing()->Modified = false;
    if (c.workUnder) Run("MARK");
    Run("READ");
    ASSERT_EQ(system.CurrentCommand(), &read);
    if (c.cut) {
      EXPECT_TRUE(system.CutReadShort());
    }
    system.FinishMacroRun(c.failed);
    ASSERT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_EQ(Drawing()->ObjectCount(), c.objects);
    EXPECT_EQ(HasUnsavedDrawing(system), c.unsaved);
    EXPECT_FALSE(system.CutReadShort()) << "the read ended with its command";
    if (!c.unsaved) {
      Run("MARK");
      EXPECT_TRUE(HasUnsavedDrawing(system)) << "a change of the user's";
    }
  }
  system.MacroRunFailed = false;
}

// A read that asked the user something drew the user's answers, which its file
// alone does not make again: the command line's run then leaves unsaved work, and a
// signal that comes while the run draws on keeps what it drew, and the work under
// it. A run that asked nothing keeps the rules above.
TEST_F(StepMachineTest, AReadThatAskedTheUserIsTheUsersWork) {
  TFunction& read = Add({.name = "READ", .flow = fMove, .changedWhenDone = true, .standsAlone = true});
  read.OnStart = [this](TFunction*, bool&) {
    system.BeginRead();
    Drawing()->AddObject('P')->AddPoint(1, 1, 'L');
  };
  TFunction& mark = Add({.name = "MARK", .changedWhenDone = true});
  mark.OnStart = [](TFunction*, bool&) { SystemAbstract::CurrentDrawing()->AddObject('P')->AddPoint(9, 9, 'L'); };

  const struct {
    const char* what;
    bool commandLine;
    bool workUnder;
    bool asked;
    bool cut;     // a signal comes as the run draws
    int objects;  // when the read's command has ended
    bool unsaved;
  } cases[] = {
      {"the command line's run, asked nothing", true, false, false, false, 1, false},
      {"the command line's run, answered", true, false, true, false, 1, true},
      {"the command line's run, answered, then a signal", true, false, true, true, 1, true},
      {"a macro over unsaved work, answered, then a signal", false, true, true, true, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UndoStore.Reset();
    Drawing()->Modified = false;
    if (c.workUnder) Run("MARK");
    system.CommandLineRunGoes = c.commandLine;
    system.ReadAskedUser();  // no read under way: nothing
    Run("READ");
    ASSERT_EQ(system.CurrentCommand(), &read);
    if (c.asked) system.ReadAskedUser();
    if (c.cut) {
      EXPECT_FALSE(system.CutReadShort()) << "what the answered run drew is kept";
    }
    system.FinishMacroRun(c.cut);
    ASSERT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_FALSE(system.CommandLineRunGoes);
    EXPECT_EQ(Drawing()->ObjectCount(), c.objects);
    EXPECT_EQ(HasUnsavedDrawing(system), c.unsaved);
  }
  system.MacroRunFailed = false;
}

// A command that a macro runs asks the user when it takes the user's click (in a
// step the macro left to the user, or with nothing queued) or waits for the user's
// selection; fed by the queue alone it asks nothing.
TEST_F(StepMachineTest, AMacrosCommandAsksTheUserWhenItTakesTheUsersInput) {
  TFunction& read = Add({.name = "READ", .flow = fMove, .standsAlone = true});
  read.OnStart = [this](TFunction*, bool&) { system.BeginRead(); };
  const PassToFuncType point{.X = 2, .Y = 3, .Kind = PassPoint};
  const PassToFuncType user{.Kind = PassUserInput};
  const struct {
    const char* what;
    const char* command;
    std::vector<PassToFuncType> queued;
    int clicks;
    bool asked;
  } cases[] = {
      {"fed by the queue", "PROBE", {point, point}, 0, false},
      {"a step left to the user", "PROBE", {point, user}, 1, true},
      {"nothing queued", "PROBE", {}, 2, true},
      {"a selection left to the user", "MOVE", {}, 0, true},
  };
  Drawing()->AddObject('P')->AddPoint(5, 5, 'L');  // for MOVE to pick
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Run("READ");
    for (const PassToFuncType& record : c.queued) MacroInputQueue.PushBack(record);
    system.RunCommand(c.command, true);
    for (int i = 0; i < c.clicks; ++i) {
      system.OnMouseMove(5, 5);
      system.OnMouseClick();
    }
    if (system.ActiveSelectionTool) system.CancelSelecting();
    ASSERT_EQ(system.CurrentCommand(), &read);
    EXPECT_EQ(system.CutReadShort(), !c.asked);
    system.FinishMacroRun(false);
    ASSERT_EQ(system.CurrentCommand(), nullptr);
  }
}

// A command the user starts inside another works within the outer command's undo
// step, whether the outer one ends or is cancelled, and the recorder hears of it
// inside the outer command's entry (no drawings, no entry of its own); Undo and
// Redo cannot start inside a command.
TEST_F(StepMachineTest, ACommandStartedInsideAnotherBelongsToItsUndoStep) {
  TFunction& mark = Add({.name = "MARK", .changedWhenDone = true});
  mark.OnStart = [](TFunction*, bool&) {
    SystemAbstract::CurrentDrawing()->AddObject('P')->AddPoint(9, 9, 'L');
  };
  probe->ChangedWhenDone = true;
  probe->OnInputOne = [](TFunction*, double& x, double& y, SelBackup&, SelBackup&, SelBackup&,
                         bool&) { SystemAbstract::CurrentDrawing()->AddObject('P')->AddPoint(x, y, 'L'); };
  system.QuickMenu = false;
  Run("MARK");  // one finished command before: the state the Esc must give back
  ASSERT_EQ(Drawing()->ObjectCount(), 1);
  ASSERT_EQ(UndoStore.StateCount(), 2);

  for (const bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "Esc on the outer command" : "the outer command ends");
    log->calls.clear();
    Run("PROBE");
    system.OnMouseMove(1, 1);
    system.OnMouseClick();
    Run("MARK");
    Run("MARK");
    ASSERT_EQ(Drawing()->ObjectCount(), 4);
    system.ClearRecords();
    Run("UNDO");
    EXPECT_NE(PaneIndex("Can not run command now"), -1);
    EXPECT_EQ(system.CurrentCommand(), probe);
    EXPECT_TRUE(UndoStore.HasPendingCopy());
    if (cancel) {
      system.OnEscape();
      EXPECT_EQ(Drawing()->ObjectCount(), 1);
      EXPECT_EQ(UndoStore.StateCount(), 2);
      EXPECT_EQ(log->calls, (Texts{"NumberStart", "BeginCommand", "BeginDrawing", "Mouse 1",
                                   "NumberStart", "BeginCommand", "NumberEnd", "Commit MARK",
                                   "NumberStart", "BeginCommand", "NumberEnd", "Commit MARK",
                                   "Abort PROBE"}));
    } else {
      system.OnMouseMove(2, 2);
      system.OnMouseClick();
      EXPECT_EQ(Drawing()->ObjectCount(), 4);
      EXPECT_EQ(UndoStore.StateCount(), 3);
      EXPECT_EQ(log->calls, (Texts{"NumberStart", "BeginCommand", "BeginDrawing", "Mouse 1",
                                   "NumberStart", "BeginCommand", "NumberEnd", "Commit MARK",
                                   "NumberStart", "BeginCommand", "NumberEnd", "Commit MARK",
                                   "Mouse 2", "NumberEnd", "EndCommand", "Commit PROBE"}));
      // Undo and Redo step over the whole outer command.
      UndoStore.UndoStep();
      EXPECT_EQ(Drawing()->ObjectCount(), 1);
      UndoStore.RedoStep();
      EXPECT_EQ(Drawing()->ObjectCount(), 4);
    }
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_FALSE(UndoStore.HasPendingCopy());
  }
}

TEST_F(StepMachineTest, AMacroCommandTakesQueuedInputsInOrderWithoutAnUndoStep) {
  probe->OnSingleInputTwo = [&](TFunction* sender, double& value, SelBackup&, SelBackup&,
                                SelBackup&, bool&) {
    system.PrintFormatted("Single2 %g", value);
    --sender->FlowIndex;  // stay in step two
  };
  MacroInputQueue.PushBack({.X = 1, .Y = 2, .Kind = PassPoint});
  MacroInputQueue.PushBack({.X = 5, .Kind = PassValue});
  MacroInputQueue.PushBack({.X = 3, .Y = 4, .Kind = PassPoint});
  system.RunCommand("PROBE", true);
  // A value that leads into a moving step is not taken as a move: the machine waits.
  EXPECT_EQ(Events(), (Texts{"Start", "Moving1 0,0", "Input1 1,2", "Moving2 1,2"}));
  EXPECT_NE(PaneIndex("Single2 5"), -1);
  EXPECT_EQ(MacroInputQueue.Size(), 1u);
  system.OnMouseMove(8, 8);
  EXPECT_EQ(Events().back(), "CleanUp");
  EXPECT_EQ(Events()[Events().size() - 4], "Moving2 8,8");
  EXPECT_EQ(Events()[Events().size() - 3], "Input2 3,4");
  EXPECT_TRUE(MacroInputQueue.Empty());
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_EQ(log->calls, (Texts{"NumberEnd"}));
  EXPECT_EQ(UndoStore.StateCount(), 1);
  EXPECT_FALSE(UndoStore.CanUndo());
}

TEST_F(StepMachineTest, AQueuedUserInputWaitsForARealClick) {
  MacroInputQueue.PushBack({.Kind = PassUserInput});
  system.RunCommand("PROBE", true);
  EXPECT_EQ(Events(), (Texts{"Start", "Moving1 0,0"}));
  system.OnMouseMove(2, 3);
  EXPECT_EQ(MacroInputQueue.Size(), 1u);
  system.OnMouseClick();
  EXPECT_TRUE(MacroInputQueue.Empty());
  EXPECT_EQ(Events().back(), "Moving2 2,3");
  EXPECT_EQ(Events()[Events().size() - 2], "Input1 2,3");
}

TEST_F(StepMachineTest, AnUnhandledValueRepeatsTheStepAndIsNotAMove) {
  Run("PROBE");
  const Texts before = Events();
  Type("3.5");
  EXPECT_EQ(Events(), before);
  const int sorry = PaneIndex("Sorry, didn't understand that.");
  ASSERT_NE(sorry, -1);
  EXPECT_EQ(PaneIndex("Enter a point, <ESC> to cancel :", sorry), sorry + 1);
  EXPECT_EQ(probe->State, csMovingOne);
  Type("1,1");
  EXPECT_EQ(Events().back(), "Moving2 1,1");
}

TEST_F(StepMachineTest, ErrorActionsDecideWhatFollowsAnError) {
  struct Case {
    int action;
    Texts events;
    bool running;     // the command is still on the stack
    int objects;      // objects in the drawing afterwards
    bool modified;
    Texts logTail;    // the last recorder calls
    bool pendingUndo; // the undo copy is neither committed nor put back
  } cases[] = {
      {eaCancel, {"Start", "Moving1 0,0", "Error", "CleanUp"}, false, 0, false,
       {"Mouse 1", "Abort PROBE"}, false},
      {eaFinishDone, {"Start", "Moving1 0,0", "Error", "Done", "CleanUp"}, false, 1, true,
       {"AddDrawing", "Commit PROBE"}, false},
      {eaGoOn, {"Start", "Moving1 0,0", "Error", "Moving2 0,0"}, true, 1, false,
       {"Mouse 1"}, true},
      {eaEnd, {"Start", "Moving1 0,0", "Error"}, false, 1, false, {"Mouse 1"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    UndoStore.Reset();
    system.CommandStack.clear();
    log->calls.clear();
    system.ClearRecords();
    FailFirstInput(c.action);
    ClearEvents();
    Run("PROBE");
    system.OnMouseClick();
    EXPECT_EQ(Events(), c.events);
    EXPECT_EQ(system.CurrentCommand() != nullptr, c.running);
    EXPECT_EQ(Drawing()->ObjectCount(), c.objects);
    EXPECT_EQ(Drawing()->Modified, c.modified);
    ASSERT_GE(log->calls.size(), c.logTail.size());
    EXPECT_EQ(Texts(log->calls.end() - static_cast<long>(c.logTail.size()), log->calls.end()),
              c.logTail);
    EXPECT_EQ(UndoStore.HasPendingCopy(), c.pendingUndo);
    EXPECT_EQ(system.beeps, c.action == eaCancel ? 1 : 0);
    if (!c.running) {
      EXPECT_EQ(system.LastLine(), "Command :");
    }
    EXPECT_FALSE(system.Called("ShowYardage"));
  }
}

TEST_F(StepMachineTest, AFlowIndexOutsideTheStepListCancelsTheCommand) {
  for (int index : {kFlowStepCount, -1}) {
    SCOPED_TRACE(index);
    system.ClearRecords();
    probe->OnInputOne = [index](TFunction* sender, double&, double&, SelBackup&, SelBackup&,
                                SelBackup&, bool&) { sender->FlowIndex = index; };
    Run("PROBE");
    system.OnMouseClick();
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_NE(PaneIndex("*Cancel*"), -1);
    EXPECT_EQ(system.LastLine(), "Command :");
  }
}

TEST_F(StepMachineTest, EscapeOpensTheCommandMenuOrCancels) {
  Run("PROBE");
  system.OnEscape();
  EXPECT_TRUE(system.Called("PopupCommandMenu"));
  EXPECT_EQ(system.CurrentCommand(), probe);

  system.QuickMenu = false;
  system.OnEscape();
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_NE(PaneIndex("*Cancel*"), -1);

  // With no command, Esc opens the general menu only with the quick menu on.
  system.ClearRecords();
  system.OnEscape();
  EXPECT_FALSE(system.Called("PopupGeneralMenu"));
  system.QuickMenu = true;
  system.OnEscape();
  EXPECT_TRUE(system.Called("PopupGeneralMenu"));
}

TEST_F(StepMachineTest, InputIsDroppedWhileADialogIsOpenOrAMacroRuns) {
  Run("PROBE");
  const Texts before = Events();
  {
    StopMouseEvent guard;
    system.OnMouseMove(5, 5);
    system.OnMouseClick();
    system.OnEscape();
  }
  system.MacroRunning = true;
  system.OnMouseClick();
  system.OnEscape();
  system.MacroRunning = false;
  EXPECT_EQ(Events(), before);
  EXPECT_EQ(system.CurrentCommand(), probe);
}

}  // namespace
