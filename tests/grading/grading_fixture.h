#pragma once
// The fixture of the grading palette's tests: the core's fake services, a recording
// screen renderer, a fresh undo store, the palette filled and registered, and the
// shared table state emptied, so that a test picks and clicks as the user does.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/system_abstract.h"
#include "model/drawing.h"
#include "tests/support/core_services.h"
#include "tests/support/recording_graphics.h"
#include "tests/support/test_env.h"

namespace gradingtest {

struct NamedPoint {
  double x, y;
  std::string name;
};

class GradingTest : public ::testing::Test {
 public:
  GradingTest();
  ~GradingTest() override;

  DrawingData* Drawing() const { return SystemAbstract::CurrentDrawing(); }
  // A closed piece ('P', all points 'L') on the layer, its points named as given.
  ObjectClass* Outline(const std::vector<NamedPoint>& points, int layer = 0);
  // The point of that name in the first object that has one.
  PointClass* Point(const std::string& name) const;
  // Runs a command as the user does (the undo history is cleared first).
  void Run(const std::string& name);
  // Picks the items under the points, ends the picking (right button) and moves the
  // pointer to the last point, which hands the selection to the command.
  void Pick(const std::vector<std::pair<double, double>>& points);
  void Click(double x, double y) {
    system.OnMouseMove(x, y);
    system.OnMouseClick();
  }
  void Esc() { system.OnEscape(); }
  bool PaneHas(const std::string& line) const;
  std::string TempFile(const std::string& name) const { return (temp.path() / name).string(); }

  testsupport::CoreServices services;
  testsupport::FakeSystem& system;
  testsupport::RecordingGraphics* screen = nullptr;
  testsupport::ScopedTempDir temp;
};

}  // namespace gradingtest
