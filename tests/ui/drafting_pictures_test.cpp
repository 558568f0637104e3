// Pictures of what the drawing commands make, for a person to look at: a POLY piece
// with curves and notches, a circle, a compass arc and a turned text, each drafted
// through the commands as a user types them and painted with QPainter into a PNG
// in the build's test-output folder.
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
#include "core/macro_input.h"
#include "core/poly_options.h"
#include "core/system_abstract.h"
#include "model/drawing.h"
#include "model/embedded_font.h"
#include "model/graphics.h"
#include "model/object.h"
#include "model/undo_store.h"
#include "tests/support/core_services.h"
#include "tests/support/recording_graphics.h"
#include "tests/ui/picture_graphics.h"
#include "tests/ui/ui_test_app.h"
#include "ui/canvas.h"
#include "ui/graphics_imp.h"

namespace {

class DraftingPicturesTest : public ::testing::Test {
 protected:
  DraftingPicturesTest() : system(services.system) {
    UndoStore.Reset();
    MacroInputQueue.Clear();
    SetScreenGraphics(std::make_unique<testsupport::RecordingGraphics>());
    PolyOptions = &poly;
    AddPolyCommands(palette);
    AddShapeCommands(palette);
    AddTextCommands(palette);
    for (const auto& command : palette.Commands()) system.CommandList.Add(command.get());
    Drawing()->VerticesOn = true;
  }
  ~DraftingPicturesTest() override {
    system.CommandList.Flush(false);
    system.CommandStack.clear();
    PolyOptions = nullptr;
    MacroInputQueue.Clear();
    SetScreenGraphics(nullptr);
    UndoStore.Reset();
  }

  static DrawingData* Drawing() { return SystemAbstract::CurrentDrawing(); }
  void Type(const std::string& line) {
    for (char c : line) system.OnKeyPress(c);
    system.OnKeyPress(13);
  }
  void Menu(const std::string& word) {
    system.OnEscape();
    services.dialogs.PolyMenuOption(word);
    system.OnMouseMove(0, 0);
  }

  // Paints the drawing into a PNG of the test-output folder and checks that
  // something was painted. The view shows every point and the extra one.
  void Picture(const std::string& name, double extraX = 0.0, double extraY = 0.0) {
    ASSERT_EQ(system.CurrentCommand(), nullptr);
    ASSERT_GT(Drawing()->ObjectCount(), 0);
    const testsupport::DrawingPicture picture =
        testsupport::PaintDrawingPicture(*Drawing(), TestOutputPath(name), std::make_pair(extraX, extraY));
    EXPECT_GT(picture.painted, 200) << name;
    EXPECT_TRUE(picture.saved) << name;
  }

  testsupport::CoreServices services;
  testsupport::FakeSystem& system;
  FuncPolyData poly;
  CommandPalette palette{"Pictures"};
  VrBorlandFont font;
  testsupport::ScopedTextServices textServices{&font, nullptr};
};

TEST_F(DraftingPicturesTest, PolyPieceWithCurvesAndNotches) {
  system.RunCommand("POLY", false);
  Type("0,0");
  Menu("Notch");
  Type("8,0");
  Menu("Xarc");
  Type("11,0");
  Type("11,3");
  Menu("Line");
  Menu("Double Notch");
  Type("11,8");
  Menu("Zarc");
  Type("7,9.2");
  Type("3,10");
  Menu("Line");
  Menu("Tab Notch");
  Type("0,10");
  Menu("Done");
  Picture("drafting_poly_piece.png");
}

TEST_F(DraftingPicturesTest, Circle) {
  system.RunCommand("CIRCLE", false);
  Type("0,0");
  Type("4");
  Picture("drafting_circle.png");
}

TEST_F(DraftingPicturesTest, CompassArc) {
  system.RunCommand("COMPASS", false);
  Type("0,0");
  Type("4,0");
  Type("135");
  Picture("drafting_compass_arc.png");
}

TEST_F(DraftingPicturesTest, TurnedText) {
  services.dialogs.valueAnswers = {{true, {"Back bodice"}, {1.0, 30}}};
  system.RunCommand("TEXT", false);
  Type("0,0");
  ASSERT_EQ(Drawing()->ObjectCount(), 1);
  // The view reaches past the end of the text's baseline.
  Picture("drafting_turned_text.png", 9, 6);
}

// The drawing area after a command started inside POLY was cancelled: the cancel
// has the area repainted from the drawing, and POLY's band then moves on over it.
// The picture shows the outline and the band to the pointer, and no line back to
// where the band stood when the cancel was chosen. On both backgrounds.
TEST_F(DraftingPicturesTest, TheScreenAfterACommandCancelledInsidePoly) {
  for (const bool white : {false, true}) {
    SCOPED_TRACE(white ? "white background" : "black background");
    const QColor background = white ? Qt::white : Qt::black;
    QImage image(360, 300, QImage::Format_RGB32);
    image.fill(background);
    TCanvas canvas(&image);
    auto owned = std::make_unique<GraphicsImp>(&canvas);
    GraphicsImp& screen = *owned;
    screen.BackgroundWhite = white;
    screen.DeviceHeight = image.height();
    screen.View().OriginX = -1.0;
    screen.View().OriginY = -1.0;
    screen.View().Scale = 30.0;
    SetScreenGraphics(std::move(owned));
    const int repaintsBefore = system.repaints;
    auto at = [&](double x, double y) { system.OnMouseMove(x, y); };
    auto click = [&](double x, double y) {
      at(x, y);
      system.OnMouseClick();
    };
    system.QuickMenu = false;
    system.RunCommand("POLY", false);
    click(0, 0);
    click(4, 0);
    at(4, 3);
    system.RunCommand("CIRCLE", false);
    click(8, 6);
    at(9, 7);
    system.OnEscape();
    ASSERT_EQ(system.CurrentCommand()->CapName(), "POLY");
    at(9, 9);  // where the cancel was chosen
    // The repaint the cancel asked for, as the drawing area makes it.
    ASSERT_GT(system.repaints, repaintsBefore);
    image.fill(background);
    screen.RedrawAll();
    at(5, 5);
    const std::string name =
        white ? "drafting_nested_cancel_white.png" : "drafting_nested_cancel_black.png";
    EXPECT_TRUE(image.save(QString::fromStdString(TestOutputPath(name))));
    auto shows = [&](double x, double y) {
      int dx = 0, dy = 0;
      screen.WorldToDevice(x, y, dx, dy);
      for (int ox = -1; ox <= 1; ++ox)
        for (int oy = -1; oy <= 1; ++oy)
          if (image.pixelColor(dx + ox, dy + oy) != background) return true;
      return false;
    };
    EXPECT_TRUE(shows(2, 0)) << "the placed edge";
    EXPECT_TRUE(shows(4.5, 2.5)) << "the band to the pointer";
    EXPECT_FALSE(shows(4.5, 4.5)) << "no edge back to where the band stood";
    EXPECT_FALSE(shows(6.5, 4.5)) << "no band where it stood";
    Menu("Cancel");
    ASSERT_EQ(system.CurrentCommand(), nullptr);
    SetScreenGraphics(std::make_unique<testsupport::RecordingGraphics>());
    Drawing()->DeleteAllObjects();
  }
}

}  // namespace
