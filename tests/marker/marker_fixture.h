#pragma once
// The fixture of the marker palette's tests: the core's fake services, a recording
// screen renderer, a fresh undo store, the palette filled and registered, and the
// tool buttons of the arranging pages with their accelerator keys, so that a test
// picks, clicks and types as the user does.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/system_abstract.h"
#include "model/drawing.h"
#include "tests/support/core_services.h"
#include "tests/support/recording_graphics.h"

namespace markertest {

class MarkerTest : public ::testing::Test {
 public:
  MarkerTest();
  ~MarkerTest() override;

  DrawingData* Drawing() const { return SystemAbstract::CurrentDrawing(); }
  // A w x h marker piece ('m', or `type`) with its lower-left corner at (x, y).
  ObjectClass* Piece(double x, double y, double w, double h, int type = 'm');
  // A text object at (x, y) grouped with the object in a new group of that name.
  ObjectClass* GroupedText(ObjectClass* piece, double x, double y, const AnsiString& group = "Front");
  // Runs a command as the user does (the undo history is cleared first, so that one
  // Undo takes back exactly this command).
  void Run(const std::string& name);
  // Picks the objects under the points, ends the picking (right button) and moves
  // the pointer to the last point, which hands the selection to the command.
  void Pick(const std::vector<std::pair<double, double>>& points);
  void Move(double x, double y) { system.OnMouseMove(x, y); }
  void Click(double x, double y) {
    system.OnMouseMove(x, y);
    system.OnMouseClick();
  }
  void Key(char key) { system.OnKeyPress(key); }
  void Esc() { system.OnEscape(); }
  bool PaneHas(const std::string& line) const;
  // The points of an object as "x,y" texts with 3 decimals.
  static std::vector<std::string> Points(const ObjectClass* object);
  // Writes the marker (fabric edges, used length, pieces) as a PNG to the test-output
  // folder, `scale` pixels an inch, from 2 inches left of and 4 below the origin.
  void WritePicture(const std::string& fileName, double scale = 10.0, int width = 900, int height = 700);

  testsupport::CoreServices services;
  testsupport::FakeSystem& system;
  testsupport::RecordingGraphics* screen = nullptr;
};

}  // namespace markertest
