/*
 * Tests the display-unit conversions, the unit choice dialog and the view commands on a recorded
 * screen. The ViewCommands fixture sets up a 1000 x 500 pixel renderer at 1000/60 pixels per inch,
 * so the view spans 60 x 30 inches from the origin. Each test then drives the pan, zoom or
 * zoom-all calls and checks the view's origin, scale and visible edges, the pane text and the
 * repaint count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/system_abstract.h"
#include "model/drawing.h"
#include "model/graphics.h"
#include "tests/support/core_services.h"
#include "tests/support/model_builders.h"
#include "tests/support/recording_graphics.h"

namespace {

using testsupport::AddOutline;
using testsupport::CoreServices;
using testsupport::RecordingGraphics;
using testsupport::ScopedCurrentDrawing;

TEST(DisplayUnits, ConvertOnlyForAMetricDisplayOutsideTestMode) {
  CoreServices services;
  SystemAbstract& system = services.system;
  struct Case {
    int units;
    bool testMode;
    bool ignoreTestMode;
    double shown;  // 1 inch in display units
  };
  // Both metric units show 2.54 for an inch. Test mode keeps inches unless the call ignores it.
  const Case cases[] = {
      {-1, false, false, 1.0},  // not chosen yet
      {duInchesNoFractions, false, true, 1.0},
      {duInches, false, false, 1.0},
      {duFeetInches, false, false, 1.0},
      {duMeters, false, false, 2.54},  // centimetre values for both metric units
      {duCentimeters, false, false, 2.54},
      {duCentimeters, true, false, 1.0},  // test mode keeps inches
      {duCentimeters, true, true, 2.54},
      {duMeters, true, true, 2.54},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.units) + (c.testMode ? " test" : "") +
                 (c.ignoreTestMode ? " ignoring it" : ""));
    system.Units = c.units;
    system.TestMode = c.testMode;
    // Exact equality is expected here, and -4 inches checks that the factor applies to negative
    // lengths as well.
    EXPECT_EQ(system.ToDisplayUnits(1.0, c.ignoreTestMode), c.shown);
    EXPECT_EQ(system.ToDisplayUnits(-4.0, c.ignoreTestMode), -4.0 * c.shown);
    const double back = system.ToInternalUnits(c.shown, c.ignoreTestMode);
    EXPECT_NEAR(back, 1.0, 1e-15);
    // IsMetric is false in test mode even for a metric unit, so it is not the same as
    // UnitsAreMetric.
    EXPECT_EQ(system.IsMetric(), !c.testMode && system.UnitsAreMetric());
  }
}

TEST(DisplayUnits, AskUnitsListsTheTranslatedNamesAndTakesTheChoice) {
  CoreServices services;
  ScopedCurrentDrawing drawing;
  SystemAbstract& system = services.system;
  // Only the Centimeters name has a translation, so only that entry of the list changes.
  services.system.translations["Centimeters"] = "Zentimeter";
  system.Units = duInches;

  // Answer 0 makes AskUnits return false and leaves units, the drawing's modified flag and the
  // screen alone.
  services.dialogs.listAnswers.push_back(0);
  EXPECT_FALSE(system.AskUnits());
  EXPECT_EQ(services.dialogs.listTitle, "Dimension Units");
  EXPECT_EQ(services.dialogs.listItems,
            (std::vector<AnsiString>{"Inches, no fractions", "Inches (recommended)",
                                     "Feet & Inches", "Meters", "Zentimeter"}));
  EXPECT_EQ(services.dialogs.listPreselect, duInches);
  EXPECT_EQ(system.Units, duInches);
  EXPECT_FALSE(drawing->Modified);
  EXPECT_EQ(services.system.repaints, 0);

  // Answer 5 picks the fifth listed name; the change is announced with a trailing space, marks the
  // drawing modified and repaints once.
  services.dialogs.listAnswers.push_back(5);
  EXPECT_TRUE(system.AskUnits());
  EXPECT_EQ(system.Units, duCentimeters);
  EXPECT_EQ(services.system.pane, std::vector<std::string>{"Selected units = Zentimeter "});
  EXPECT_TRUE(drawing->Modified);
  EXPECT_TRUE(services.system.Called("ShowYardage"));
  EXPECT_EQ(services.system.repaints, 1);
}

// A screen of 1000 x 500 pixels showing 60 x 30 inches from (0, 0).
class ViewCommands : public ::testing::Test {
 protected:
  // At 1000/60 pixels per inch, the 1000-pixel width covers 60 inches and the 500-pixel height
  // covers 30.
  ViewCommands() {
    auto renderer = std::make_unique<RecordingGraphics>(1000, 500);
    screen = renderer.get();
    screen->View().Scale = 1000.0 / 60.0;
    SetScreenGraphics(std::move(renderer));
  }
  ~ViewCommands() override { SetScreenGraphics(nullptr); }

  GraphicsTabData& view() { return screen->View(); }

  CoreServices services;
  SystemAbstract& system = services.system;
  ScopedCurrentDrawing drawing;
  RecordingGraphics* screen = nullptr;
};

TEST_F(ViewCommands, PanMovesTheOriginBySixthsOfTheView) {
  struct Case {
    std::function<void(SystemAbstract&)> pan;
    double dx, dy;
    std::string status;
  };
  // A sixth of the 60-inch width is 10 and a sixth of the 30-inch height is 5, so each pan moves
  // the origin by that much.
  const Case cases[] = {
      {[](SystemAbstract& s) { s.PanRight(); }, 10, 0, " Pan Right -"},
      {[](SystemAbstract& s) { s.PanLeft(); }, -10, 0, " Pan Left -"},
      {[](SystemAbstract& s) { s.PanUp(); }, 0, 5, " Pan Up -"},
      {[](SystemAbstract& s) { s.PanDown(); }, 0, -5, " Pan Down -"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    view() = GraphicsTabData{};
    view().Scale = 1000.0 / 60.0;
    services.system.ClearRecords();
    c.pan(system);
    EXPECT_NEAR(view().OriginX, c.dx, 1e-9);
    EXPECT_NEAR(view().OriginY, c.dy, 1e-9);
    EXPECT_EQ(view().PreviousOriginX, 0.0);  // the old view is kept for Zoom Previous
    EXPECT_EQ(services.system.pane, std::vector<std::string>{c.status});
    EXPECT_EQ(services.system.repaints, 1);
  }
  services.system.ClearRecords();
  view().OriginX = 3.0;
  // Directions -1 and 4 are ignored, so the origin keeps its 3.0 and nothing is repainted.
  for (int direction : {-1, 4}) system.Pan(direction);
  EXPECT_EQ(view().OriginX, 3.0);
  EXPECT_EQ(services.system.repaints, 0);
}

TEST_F(ViewCommands, ZoomsKeepTheirCentreOrPoint) {
  const double scale = view().Scale;
  system.ZoomIn();
  // ZoomIn multiplies the scale by 1.2 and keeps the view centred on x = 30.
  EXPECT_DOUBLE_EQ(view().Scale, scale * 1.2);
  EXPECT_NEAR((screen->ViewLeft() + screen->ViewRight()) / 2, 30.0, 0.1);
  system.ZoomOut();
  EXPECT_NEAR(view().Scale, scale, scale * 1e-15);
  EXPECT_EQ(services.system.pane, std::vector<std::string>{" Zoom In - Zoom Out -"});
  EXPECT_EQ(services.system.repaints, 2);

  // A zoom factor of 0 leaves the scale unchanged.
  system.ZoomBy(0.0);
  EXPECT_NEAR(view().Scale, scale, scale * 1e-15);

  system.SetZoomScale(2.0);
  EXPECT_DOUBLE_EQ(view().Scale, 28.6);
  EXPECT_NEAR((screen->ViewBottom() + screen->ViewTop()) / 2, 15.0, 0.1);

  // Zoom to the mouse keeps the snapped pointer on its pixel.
  screen->SnapCursorX = 12.0;
  screen->SnapCursorY = 7.0;
  int beforeX = 0, beforeY = 0, afterX = 0, afterY = 0;
  screen->WorldToDevice(12.0, 7.0, beforeX, beforeY);
  // ZoomCenter multiplies the scale, doubling 28.6 to 57.2, and keeps the snapped pointer fixed on
  // screen.
  system.ZoomCenter(2.0);
  screen->WorldToDevice(12.0, 7.0, afterX, afterY);
  EXPECT_DOUBLE_EQ(view().Scale, 57.2);
  EXPECT_EQ(afterX, beforeX);
  EXPECT_EQ(afterY, beforeY);

  // ZoomTo halves 57.2 back to 28.6 and centres the view on the given point (100, 50).
  system.ZoomTo(0.5, 100.0, 50.0);
  EXPECT_DOUBLE_EQ(view().Scale, 28.6);
  EXPECT_NEAR((screen->ViewLeft() + screen->ViewRight()) / 2, 100.0, 0.1);
  EXPECT_NEAR((screen->ViewBottom() + screen->ViewTop()) / 2, 50.0, 0.1);
}

TEST_F(ViewCommands, ZoomAllFitsTheDrawingAndTheFabric) {
  // Nothing to show: the view stays.
  system.ZoomAll();
  EXPECT_EQ(view().OriginX, 0.0);
  EXPECT_EQ(view().Scale, 1000.0 / 60.0);
  // Even with nothing to fit, ZoomAll repaints once.
  EXPECT_EQ(services.system.repaints, 1);

  // One small piece near x = 100.
  AddOutline(*drawing, "LLLL", {{100, 10}, {104, 10}, {104, 12}, {100, 12}});
  system.ZoomAll();
  EXPECT_LT(screen->ViewLeft(), 100.0);
  EXPECT_GT(screen->ViewRight(), 104.0);
  EXPECT_GT(screen->ViewLeft(), 95.0);  // fitted tightly, not from the origin
  EXPECT_NEAR((screen->ViewLeft() + screen->ViewRight()) / 2, 102.0, 0.1);

  // With the marker area shown the fit reaches back to x = 0 and spans the fabric.
  drawing->MarkerAreaOn = true;
  drawing->MarkerArea.width = 45.0;
  // With two views and view 1 current, the marker fit is made in view 0. View 1 stays current with
  // its scale of 3 untouched.
  screen->Views.resize(2);
  screen->CurrentView = 1;
  screen->View().Scale = 3.0;
  system.ZoomAll();
  EXPECT_EQ(screen->CurrentView, 1);
  EXPECT_EQ(screen->Views[1].Scale, 3.0);  // the marker fit is made in view 0
  screen->CurrentView = 0;
  EXPECT_LE(screen->ViewLeft(), 0.0);
  EXPECT_GE(screen->ViewRight(), 104.0);
  EXPECT_LE(screen->ViewBottom(), 0.0);
  EXPECT_GE(screen->ViewTop(), 45.0);
}

}  // namespace
