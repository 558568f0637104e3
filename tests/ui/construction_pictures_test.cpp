// Pictures of the piece constructions, for a person to look at: a closed dart, a
// spread pleat and a button line, each made through its command as a user picks and
// clicks, and painted with QPainter into a PNG in the build's test-output folder.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "commands/command_families.h"
#include "core/command_palette.h"
#include "core/system_abstract.h"
#include "model/drawing.h"
#include "model/embedded_font.h"
#include "model/graphics.h"
#include "model/object.h"
#include "tests/support/command_screen.h"
#include "tests/support/core_services.h"
#include "tests/support/model_builders.h"
#include "tests/ui/picture_graphics.h"
#include "tests/ui/ui_test_app.h"

namespace {

class ConstructionPicturesTest : public ::testing::Test {
 protected:
  ConstructionPicturesTest() : system(services.system) {
    system.viewFollowsScreen = true;
    system.QuickMenu = false;
    AddDartCommands(palette);
    AddPleatCommands(palette);
    AddFacingCommands(palette);
    for (const auto& command : palette.Commands()) system.CommandList.Add(command.get());
    Drawing()->VerticesOn = true;
  }
  ~ConstructionPicturesTest() override {
    system.CommandList.Flush(false);
    system.CommandStack.clear();
  }

  static DrawingData* Drawing() { return SystemAbstract::CurrentDrawing(); }
  void Click(double x, double y) {
    system.OnMouseMove(x, y);
    system.OnMouseClick();
  }
  // Picks the item under (x, y) in a selection step and ends the picking.
  void Pick(double x, double y) {
    Click(x, y);
    if (system.ActiveSelectionTool) system.OnEscape();
    system.OnMouseMove(x, y);
  }

  // Paints the drawing into a PNG of the test-output folder and checks that
  // something was painted.
  void Picture(const std::string& name) {
    ASSERT_EQ(system.CurrentCommand(), nullptr);
    ASSERT_GT(Drawing()->ObjectCount(), 0);
    const testsupport::DrawingPicture picture =
        testsupport::PaintDrawingPicture(*Drawing(), TestOutputPath(name));
    EXPECT_GT(picture.painted, 200) << name;
    EXPECT_TRUE(picture.saved) << name;
  }

  testsupport::CoreServices services;
  testsupport::FakeSystem& system;
  testsupport::CommandScreen commandScreen;
  CommandPalette palette{"Pictures"};
  VrBorlandFont font;
  testsupport::ScopedTextServices textServices{&font, nullptr};
};

TEST_F(ConstructionPicturesTest, ClosedDart) {
  // A bodice front with a waist dart, the seam left of the dart a curve.
  testsupport::AddOutline(*Drawing(), "XCLLLLLL",
                          {{0, 0}, {4, -0.6}, {8, 0}, {10, 6}, {12, 0}, {20, 0}, {20, 14}, {0, 14}});
  system.RunCommand("DART", false);
  Pick(8, 0);
  Pick(12, 0);
  Pick(10, 6);
  ASSERT_EQ(Drawing()->ObjectCount(), 2);
  Picture("construction_closed_dart.png");
}

TEST_F(ConstructionPicturesTest, SpreadPleat) {
  ObjectClass* piece = testsupport::AddOutline(*Drawing(), "LLLL", {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  ObjectClass* grain = testsupport::AddOutline(*Drawing(), "LO", {{8, 3}, {8, 7}});
  const int group = Drawing()->NewGroup();
  piece->SetGroupId(group);
  grain->SetGroupId(group);
  services.dialogs.valueAnswers = {{true, {}, {1.5}}};
  services.dialogs.yesNoCancelAnswers = {0, 1};
  system.RunCommand("PLEAT", false);
  Pick(0, 5);
  Click(4, 0);
  Click(4, 10);
  ASSERT_EQ(Drawing()->ObjectCount(), 5);
  Picture("construction_spread_pleat.png");
}

TEST_F(ConstructionPicturesTest, ButtonLine) {
  testsupport::AddOutline(*Drawing(), "LLLL", {{-3, -9}, {3, -9}, {3, 1}, {-3, 1}});
  services.dialogs.valueAnswers = {{true, {}, {5, 8}}};
  system.RunCommand("BUTTONLINE", false);
  Click(0, 0);
  ASSERT_EQ(Drawing()->ObjectCount(), 2);
  Picture("construction_button_line.png");
}

}  // namespace
