#pragma once
// Fixture drawings and helpers for the tests of the selection tools: the services
// and a current drawing, pointer input as the step machine feeds it, items read
// back as names, and a selection service that draws on a recording renderer so that
// XOR residue can be checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/select_type.h"
#include "model/draw_color.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "model/object.h"
#include "tests/support/core_services.h"
#include "tests/support/model_builders.h"
#include "tests/support/recording_graphics.h"

namespace selecttest {

using Pairs = std::vector<std::pair<double, double>>;

inline PointClass* PointAt(const ObjectClass* object, int index) {
  int i = 0;
  for (PointClass* p : object->Points())
    if (i++ == index) return p;
  return nullptr;
}

// The items as "object.point" names ("A.p0"; "A" for an object item), newest first.
inline std::vector<std::string> ItemNames(const SelectType& tool) {
  std::vector<std::string> names;
  for (const Select& item : tool.Items)
    names.push_back(item.object->Name() + (item.point ? "." + item.point->Name() : ""));
  return names;
}

// Start positions as the recorder numbers them: objects in list order from 0, each
// point by its index in its object.
inline void NumberStartPositions(DrawingData& drawing) {
  int n = 0;
  for (ObjectClass* object : drawing.Objects()) {
    object->StartPos = n++;
    int i = 0;
    for (PointClass* p : object->Points()) p->StartPos = i++;
  }
}

class SelectToolTest : public ::testing::Test {
 public:
  // A click as the step machine hands it over; a key of the icon page; a move.
  static void Click(SelectType& tool, double x, double y) {
    tool.InputState = 1;
    tool.OnInput(x, y, 0);
  }
  static void Key(SelectType& tool, char key) {
    tool.InputState = 1;
    tool.OnInput(0, 0, key);
  }
  static void Move(SelectType& tool, double x, double y) {
    tool.InputState = 2;
    tool.OnInput(x, y, 0);
  }

 protected:
  SelectToolTest() {
    // 10 pixels per inch: the pick tolerance is 10 inches.
    services.system.viewScale = 10.0;
  }

  ObjectClass* AddPiece(const std::string& name, const std::string& types, const Pairs& at,
                        int objectType = 'P') {
    ObjectClass* object = testsupport::AddOutline(*drawing, types, at, objectType);
    object->SetName(name);
    return object;
  }
  // "A" (0,0)-(4,4) and "B" (4,4)-(8,8), sharing the vertex (4, 4): A.p2 and B.p0.
  void AddTwoSquares() {
    a = AddPiece("A", "LLLL", {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    b = AddPiece("B", "LLLL", {{4, 4}, {8, 4}, {8, 8}, {4, 8}});
  }
  testsupport::CoreServices services;
  testsupport::ScopedCurrentDrawing drawing;
  ObjectClass* a = nullptr;
  ObjectClass* b = nullptr;
};

// A selection service whose drawing goes to a recording renderer the way the
// screen's does: highlights in XOR white, point marks in their own colours.
class ScreenSelection : public testsupport::FakeSelectionService {
 public:
  ScreenSelection() : previous_(SelectionService) { SelectionService = this; }
  ~ScreenSelection() override { SelectionService = previous_; }

  // Each drawing starts from the same pen, whatever the one before left behind.
  void DrawPointMarks(PointClass* point, ObjectClass* object) override {
    FakeSelectionService::DrawPointMarks(point, object);
    screen.SetLineStyle(0);
    screen.SetLineWidth(1);
    screen.DrawPointMarks(point, object, 0);
  }
  void DrawHighlighted(ObjectClass* object, PointClass* point, int mode) override {
    FakeSelectionService::DrawHighlighted(object, point, mode);
    screen.DrawObject(object, ColorFromName("WHITE"), 1, point, mode, 0);
  }

  testsupport::RecordingGraphics screen;

 private:
  SelectIterface* previous_;
};

}  // namespace selecttest
