#pragma once
// A fixture for the drafting commands: the core's fake services, a recording screen
// renderer, a fresh undo store and polyline option state, and the drawing commands
// registered as the user reaches them. Input goes in as the user gives it: typed
// lines, pointer moves and clicks, Esc, and words of the POLY menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/command_palette.h"
#include "core/poly_options.h"
#include "core/system_abstract.h"
#include "model/drawing.h"
#include "tests/support/command_screen.h"
#include "tests/support/core_services.h"
#include "tests/support/recording_graphics.h"

namespace drafting {

class DraftingTest : public ::testing::Test {
 public:
  DraftingTest();
  ~DraftingTest() override;

  void Run(const std::string& name) { system.RunCommand(name, false); }
  // Types the characters and Enter.
  void Type(const std::string& line);
  void Move(double x, double y) { system.OnMouseMove(x, y); }
  void Click(double x, double y) {
    system.OnMouseMove(x, y);
    system.OnMouseClick();
  }
  // A word of the POLY menu, applied as the menu applies it, then a pointer move.
  void Menu(const std::string& word);
  // The current drawing.
  static DrawingData* Drawing() { return SystemAbstract::CurrentDrawing(); }
  // An outline made from point-type letters and positions in the current drawing.
  static ObjectClass* AddOutline(const std::string& types,
                                 const std::vector<std::pair<double, double>>& at,
                                 int objectType = 'P');
  // The points as "x,y,T" texts (%g).
  static std::vector<std::string> PointsOf(const ObjectClass* object);
  // The pane holds a line that equals the text.
  bool PaneHas(const std::string& line) const;
  // The XOR lines and polygon edges the screen still shows, as "x1,y1-x2,y2" texts
  // with the ends in order, sorted, lines of no length left out.
  std::vector<std::string> XorLines() const;

  testsupport::CoreServices services;
  testsupport::FakeSystem& system;
  testsupport::CommandScreen commandScreen;
  testsupport::RecordingGraphics* screen = commandScreen.screen;
  FuncPolyData poly;
  CommandPalette palette{"Drafting"};
};

}  // namespace drafting
