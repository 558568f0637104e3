// Macros that drive program commands headless: the automatic command host runs
// each command at once through the step machine, fed from the input queue.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/command_palette.h"
#include "core/dialog_abs.h"
#include "core/macro_input.h"
#include "core/select_type.h"
#include "model/graphics.h"
#include "model/undo_store.h"
#include "tests/builtins/builtin_test_run.h"
#include "tests/support/core_services.h"
#include "tests/support/model_builders.h"
#include "tests/support/recording_graphics.h"

using builtintest::Hosts;
using builtintest::RunProgram;
using testsupport::AddOutline;
using Texts = std::vector<std::string>;

namespace {

std::string Xy(double x, double y) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%g,%g", x, y);
  return buffer;
}

// Every record the step machine writes for a command of its own.
class LogSpy : public CommandLog {
 public:
  Texts calls;
  void BeginCommand(TFunction*) override { calls.push_back("BeginCommand"); }
  void CommitCommand(const AnsiString&) override { calls.push_back("CommitCommand"); }
  void AbortCommand(const AnsiString&) override { calls.push_back("AbortCommand"); }
  void AddSingle(int, double) override { calls.push_back("AddSingle"); }
  void AddSelection(int, SelectType*, FuncSelEnum) override { calls.push_back("AddSelection"); }
  void AddMouse(int, SnapType*, double, double, bool) override { calls.push_back("AddMouse"); }
  void BeginDrawing(DrawingData*) override { calls.push_back("BeginDrawing"); }
  void EndCommand(DrawingData*) override { calls.push_back("EndCommand"); }
};

// A small palette: MOVE (objects, base point, destination), PROBE (two point
// steps that record what they take), WIDTH (a value dialog) and ERASE (deletes
// the objects it is given).
class CommandBuiltins : public ::testing::Test {
 protected:
  CommandBuiltins() : system(services.system) {
    UndoStore.Reset();
    MacroInputQueue.Clear();
    SetScreenGraphics(std::make_unique<testsupport::RecordingGraphics>());
    auto spy = std::make_unique<LogSpy>();
    log = spy.get();
    system.Recorder = std::move(spy);

    TFunction& move = Add({.name = "MOVE", .flow = rSelMoveMove, .option = {fHideNoObj}, .selOne = fSelectObj,
                           .changedWhenDone = true});
    move.OnInputOne = [](TFunction* c, double& x, double& y, SelBackup&, SelBackup&, SelBackup&, bool&) {
      c->X[0] = x;
      c->Y[0] = y;
    };
    move.OnInputTwo = [](TFunction* c, double& x, double& y, SelBackup& one, SelBackup&, SelBackup&, bool&) {
      for (ObjectClass* object : one.Tool->SelectedObjects()) CopyPointsOffset(object, object, x - c->X[0], y - c->Y[0]);
    };

    TFunction& probe = Add({.name = "PROBE", .flow = fMoveMove});
    probe.OnInputOne = [this](TFunction*, double& x, double& y, SelBackup&, SelBackup&, SelBackup&, bool&) {
      events.push_back("Input1 " + Xy(x, y));
    };
    probe.OnInputTwo = [this](TFunction*, double& x, double& y, SelBackup&, SelBackup&, SelBackup&, bool&) {
      events.push_back("Input2 " + Xy(x, y));
    };
    probe.OnSingleInputOne = [this](TFunction*, double& v, SelBackup&, SelBackup&, SelBackup&, bool&) {
      events.push_back("Value1 " + Xy(v, 0));
    };
    probe.OnSingleInputTwo = [this](TFunction*, double& v, SelBackup&, SelBackup&, SelBackup&, bool&) {
      events.push_back("Value2 " + Xy(v, 0));
    };

    TFunction& width = Add({.name = "WIDTH"});
    width.OnStart = [this](TFunction*, bool& error) {
      double value = -1;
      AnsiString text = "unchanged";
      DialogService->DialogBegin("Width");
      DialogService->DialogAddDouble("Width", value);
      DialogService->DialogAddDouble("Height", value);
      error = !DialogService->DialogRun();
      events.push_back("Width " + Xy(value, 0));
    };

    TFunction& erase = Add({.name = "ERASE", .flow = fSel, .selOne = fSelectObj});
    erase.OnSelOne = [](TFunction*, SelBackup& one, bool&) {
      const std::vector<ObjectClass*> objects = one.Tool->SelectedObjects();
      one.Tool->UnselectAll(false, false);
      for (ObjectClass* object : objects) CurrentDrawing()->DeleteObject(object);
    };
  }

  ~CommandBuiltins() override {
    system.CommandList.Flush(false);
    system.CommandStack.clear();
    MacroInputQueue.Clear();
    SetScreenGraphics(nullptr);
    UndoStore.Reset();
  }

  TFunction& Add(const CommandRow& row) {
    TFunction& command = palette.Add(row);
    system.CommandList.Add(&command);
    return command;
  }

  // Runs `body` in main() with the globals s, r (selections), a (the first
  // object), d and text.
  std::unique_ptr<builtintest::Run> RunMain(const AnsiString& body) {
    return RunProgram("selection s, r;\nobject a;\ndouble d;\nstring text;\nmain() {\na = first_obj();\n" + body +
                          "\n}\n",
                      hosts);
  }

  testsupport::CoreServices services;
  testsupport::FakeSystem& system;
  LogSpy* log = nullptr;
  CommandPalette palette{"Test"};
  Texts events;
  Hosts hosts;
};

TEST_F(CommandBuiltins, AQueuedSelectionAndPointsMoveAPieceThatTheResultSelectionFinds) {
  DrawingData& drawing = *CurrentDrawing();
  ObjectClass* piece = AddOutline(drawing, "LLL", {{0, 0}, {2, 0}, {2, 1}});
  piece->SetName("P");
  AddOutline(drawing, "LL")->SetName("Q");
  UndoStore.BeginUndoStep("MACRO");
  const auto run = RunMain(
      "r = newselection(\"OBJECT\");\nget_result_selection(r);\nd = loop_sel(r);\n"
      "s = newselection(\"OBJECT\");\nselect(s, a);\n"
      "sel_push(s);\nvar_push(0, 0);\nvar_push(3, 4);\nrun_command(\"Move\");\n"
      "get_result_selection(r);\ntext = \"\";\n"
      "while (loop_sel(r)) { text = text + get_object_name(get_sel_obj()); }");
  UndoStore.CommitUndoStep();
  ASSERT_EQ(run->error, "");
  EXPECT_EQ(run->Var("d").Number, 0);  // no command has run yet: nothing to report
  EXPECT_EQ(run->Var("text").Text, "P");
  EXPECT_EQ(piece->FirstPoint()->x, 3);
  EXPECT_EQ(piece->LastPoint()->y, 5);
  EXPECT_TRUE(MacroInputQueue.Empty());
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  // The macro's own step is the only one; the command wrote nothing to the log.
  EXPECT_EQ(UndoStore.StateCount(), 2);
  EXPECT_EQ(log->calls, Texts{});
}

TEST_F(CommandBuiltins, AUserInputEntryLeavesItsStepToTheUser) {
  int turns = 0;
  hosts.commands->UserTurn = [&] {
    ++turns;
    system.OnMouseMove(7, 8);
    system.OnMouseClick();
    return true;
  };
  const auto run = RunMain("user_input();\nvar_push(2);\nrun_command(\"probe\");");
  ASSERT_EQ(run->error, "");
  EXPECT_EQ(turns, 1);
  EXPECT_EQ(events, (Texts{"Input1 7,8", "Value2 2,0"}));
  EXPECT_TRUE(MacroInputQueue.Empty());
}

TEST_F(CommandBuiltins, LeftOverEntriesFeedTheNextCommandAndItsValueDialog) {
  const auto run = RunMain(
      "var_push(5);\nvar_push(1, 2);\nvar_push(6);\nrun_command(\"PROBE\");\nd = 1;\n"
      "run_command(\"WIDTH\");\nvar_push(1, 2, 3);\nrun_command(\"WIDTH\");");
  ASSERT_EQ(run->error, "");
  // PROBE takes a value and a point; WIDTH's two fields take 6 and then nothing is
  // left for the second field, which keeps its value; the point (1, 2) answers
  // the second WIDTH, its third argument unused.
  EXPECT_EQ(events, (Texts{"Value1 5,0", "Input2 1,2", "Width 6,0", "Width 1,0"}));
  EXPECT_TRUE(MacroInputQueue.Empty());
}

TEST_F(CommandBuiltins, UnknownRefusedAndUnansweredCommandsLetTheMacroGoOn) {
  const auto run = RunMain("run_command(\"NoSuchCommand\");\nrun_command(\"Move\");\nrun_command(\"Probe\");\nd = 1;");
  ASSERT_EQ(run->error, "");
  EXPECT_EQ(run->Var("d").Number, 1);
  // MOVE needs an object; PROBE waited for a user that a headless run has not and
  // was cancelled.
  EXPECT_NE(std::find(system.pane.begin(), system.pane.end(), "Can not run command now"), system.pane.end());
  EXPECT_NE(std::find(system.pane.begin(), system.pane.end(), "*Cancel*"), system.pane.end());
  EXPECT_EQ(events, Texts{});
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_EQ(hosts.commands->Refreshes, 0);
}

TEST_F(CommandBuiltins, WhatACommandDeletedIsForgottenByTheMacro) {
  DrawingData& drawing = *CurrentDrawing();
  AddOutline(drawing, "LL")->SetName("A");
  AddOutline(drawing, "LL")->SetName("B");
  const auto run = RunMain(
      "s = newselection(\"OBJECT\");\nselect(s, a);\nselect(s, next_obj(a));\nr = newselection(\"POINT\");\n"
      "select(r, a, first_point(a));\nsel_push(s);\nrun_command(\"erase\");\n"
      "d = loop_sel(s) * 10 + loop_sel(r);\nrefresh_drawing();\ntest();\ntext = get_object_name(a);");
  EXPECT_EQ(drawing.ObjectCount(), 0);
  EXPECT_EQ(run->Var("d").Number, 0);
  EXPECT_EQ(hosts.commands->Refreshes, 2);
  EXPECT_EQ(run->error, "Error on code: get_object_name(a)\nFunction expecting type");
}

}  // namespace
