#pragma once
// A small palette for the tests of the step machine, the input handlers and the
// registry, written to the commands' handler contracts: POLY over FuncPolyData,
// MOVE with an object selection, a view command that may run nested, UNDO, and a
// configurable PROBE command that records every event it receives.
//
// The fixture installs the core's fake services, a recording screen renderer, a
// fresh undo store, an empty macro queue and the polyline option state, and takes
// them all down again.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/command_palette.h"
#include "core/poly_options.h"
#include "core/system_abstract.h"
#include "tests/support/command_screen.h"
#include "tests/support/core_services.h"
#include "tests/support/recording_graphics.h"

namespace steptest {

// Records the recorder calls the machine makes, by name.
class LogSpy : public CommandLog {
 public:
  std::vector<std::string> calls;
  void BeginCommand(TFunction*) override { calls.push_back("BeginCommand"); }
  void CommitCommand(const AnsiString& name) override { calls.push_back("Commit " + name); }
  void AbortCommand(const AnsiString& name) override { calls.push_back("Abort " + name); }
  void AddDrawing(DrawingData*) override { calls.push_back("AddDrawing"); }
  void AddAccelerator(int step, const AnsiString& key) override {
    calls.push_back("Accel " + std::to_string(step) + " " + key);
  }
  void AddTyped(int step, double, double) override {
    calls.push_back("Typed " + std::to_string(step));
  }
  void AddSingle(int step, double) override { calls.push_back("Single " + std::to_string(step)); }
  void AddSelection(int step, SelectType*, FuncSelEnum) override {
    calls.push_back("Selection " + std::to_string(step));
  }
  void EndCommand(DrawingData*) override { calls.push_back("EndCommand"); }
  void BeginDrawing(DrawingData*) override { calls.push_back("BeginDrawing"); }
  void AddMouse(int step, SnapType*, double, double, bool relative) override {
    calls.push_back("Mouse " + std::to_string(step) + (relative ? " relative" : ""));
  }
  void NumberStartPositions() override { calls.push_back("NumberStart"); }
  void NumberEndPositions() override { calls.push_back("NumberEnd"); }
};

class StepTest : public ::testing::Test {
 public:
  StepTest();
  ~StepTest() override;

  // Adds a command to the test palette and registers it.
  TFunction& Add(const CommandRow& row);
  // Types the characters and Enter, as the user does on the command line.
  void Type(const std::string& line);
  // Runs a command as the user does.
  void Run(const std::string& name) { system.RunCommand(name, false); }
  // The events PROBE received, in order ("Start", "Moving1 2,3", "Input1 2,3" ...).
  const std::vector<std::string>& Events() const { return events_; }
  void ClearEvents() { events_.clear(); }
  // Positions of the pane line in order; -1 when absent.
  int PaneIndex(const std::string& line, int from = 0) const;
  // The POLY outline's points as "x,y,T" texts.
  static std::vector<std::string> Points(const ObjectClass* object);

  testsupport::CoreServices services;
  testsupport::FakeSystem& system;
  testsupport::CommandScreen commandScreen;
  testsupport::RecordingGraphics* screen = commandScreen.screen;
  LogSpy* log;
  FuncPolyData poly;
  CommandPalette palette{"Test"};
  TFunction* polyCommand = nullptr;
  TFunction* moveCommand = nullptr;
  TFunction* viewCommand = nullptr;
  TFunction* undoCommand = nullptr;
  // Configured per test: flow, handlers; its events are recorded.
  TFunction* probe = nullptr;
  int viewRuns = 0;

 private:
  void AddPoly();
  void AddProbe();
  std::vector<std::string> events_;
};

}  // namespace steptest
