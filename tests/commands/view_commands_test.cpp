// The view commands as a user runs them: the zoom window and its accelerators,
// the fixed zooms, pan, and the display toggles with the notifications they send.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/commands/basic_palette_fixture.h"

namespace {

using basictest::BasicPaletteTest;
using testsupport::FakeDrawingInterface;

// Tolerance for comparing view scales and centres, which come out of floating-point divisions such
// as 1000 / 14.3 and are never exact.
constexpr double kTolerance = 1e-6;

// Each test starts with the view at origin (0, 0) and 14.3 pixels per inch. Views are checked by
// their centre and scale, not their origin, because a zoom moves the origin.
class ViewCommandsTest : public BasicPaletteTest {
 protected:
  ViewCommandsTest() { SetView(0, 0, 14.3); }

  // Writes the origin and scale straight into the screen's view data, without running any command,
  // so a case can start from a known view.
  void SetView(double originX, double originY, double scale) {
    GraphicsTabData& view = screen->View();
    view.OriginX = originX;
    view.OriginY = originY;
    view.Scale = scale;
  }
  // The origin plus half the view's width in world units; for example, origin -3 and a width of
  // 69.93 inches give a centre of 31.97.
  double CentreX() const { return screen->View().OriginX + screen->ViewWidth() / 2.0; }
  double CentreY() const { return screen->View().OriginY + screen->ViewHeight() / 2.0; }
  void ExpectView(double centreX, double centreY, double scale) const {
    EXPECT_NEAR(screen->View().Scale, scale, kTolerance);
    EXPECT_NEAR(CentreX(), centreX, kTolerance);
    EXPECT_NEAR(CentreY(), centreY, kTolerance);
  }
  // True only if some pane line matches the text exactly, trailing spaces included.
  bool PaneHas(const std::string& line) const {
    return std::find(system.pane.begin(), system.pane.end(), line) != system.pane.end();
  }
  // Zoom through a window dragged from the first corner to the second.
  void ZoomWindow(double x1, double y1, double x2, double y2) {
    // The move between the clicks goes to a point off the window's middle, so the result must come
    // from the two clicks alone while the rubber rectangle is still drawn.
    Run("ZOOM");
    Click(x1, y1);
    Move((x1 + x2) / 2.0, (y1 + y2) / 3.0);
    Click(x2, y2);
  }
};

TEST_F(ViewCommandsTest, AZoomWindowFillsTheViewAlongItsTighterSide) {
  struct Case {
    const char* what;
    double x1, y1, x2, y2;
    bool changes;
    double centreX, centreY;  // whole units, halved and truncated
    double factor;
  };
  // The view is 1000 x 500 pixels: 69.93 x 34.97 inches at 14.3 pixels per inch.
  const double width = 1000.0 / 14.3, height = 500.0 / 14.3;
  // The expected values truncate each corner to whole units and then halve the sum. For example,
  // 2.5 to 12.5 gives (2 + 12) / 2 = 7 and 3.5 to 8.5 gives (3 + 8) / 2 = 5. 0.2 to 0.7 truncates
  // to a window of no size, and 3.1 to 3.9 to one of no height, so neither changes the view. The
  // 10 x 5 window has the view's own 2 : 1 shape, so both sides give a factor of 6.99.
  const Case cases[] = {
      {"inside one unit", 0.2, 0.2, 0.7, 0.7, false, 0, 0, 1},
      {"no height", 2.4, 3.1, 12.2, 3.9, false, 0, 0, 1},
      {"left to right, bottom to top", 2.5, 3.5, 12.5, 8.5, true, 7, 5, std::min(width / 10, height / 5)},
      {"right to left, top to bottom", 12.5, 8.5, 2.5, 3.5, true, 7, 5, std::min(width / 10, height / 5)},
      {"right to left, bottom to top", 12.5, 3.5, 2.5, 8.5, true, 7, 5, std::min(width / 10, height / 5)},
      {"tall and narrow: by its height", -1.5, 0, 1.5, 30, true, 0, 15, height / 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from origin (-3, -4), so the unchanged cases compare against that centre.
    SetView(-3, -4, 14.3);
    const double unchangedX = CentreX(), unchangedY = CentreY();
    ZoomWindow(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    // The zoom must remove its temporary rubber rectangle object from the drawing.
    EXPECT_EQ(Drawing()->ObjectCount(), 0) << "the rubber rectangle is gone";
    if (c.changes)
      ExpectView(c.centreX, c.centreY, 14.3 * c.factor);
    else
      ExpectView(unchangedX, unchangedY, 14.3);
  }
  // The tall window fits its height exactly.
  EXPECT_NEAR(screen->ViewHeight(), 30.0, kTolerance);
}

TEST_F(ViewCommandsTest, TheRubberRectangleFollowsThePointerAndErasesItsFormerSelf) {
  Run("ZOOM");
  EXPECT_EQ(system.CurrentIconPage, 4);
  Click(1, 1);
  EXPECT_EQ(system.CurrentIconPage, 0);
  Move(3, 2);
  Move(5, 4);
  // XOR drawings cancel in pairs, so what is left is only what is still visible. If the rectangle
  // to (3, 2) had not been erased, its corner coordinates would show up here.
  const auto residue = screen->XorResidue();
  ASSERT_FALSE(residue.empty());
  // What is left on the screen is the rectangle from (1, 1) to (5, 4) alone.
  for (const auto& primitive : residue)
    for (const WorldPoint& p : primitive.Points) {
      EXPECT_TRUE(p.X == 1 || p.X == 5) << p.X;
      EXPECT_TRUE(p.Y == 1 || p.Y == 4) << p.Y;
    }
  // The rubber rectangle lives in the drawing as an object on layer -1.
  ObjectClass* window = Drawing()->LastObject();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Name(), "ZoomWindow");
  EXPECT_EQ(window->layer, -1);
}

TEST_F(ViewCommandsTest, TheFactorAcceleratorSetsAnAbsoluteZoom) {
  struct Case {
    const char* what;
    bool accept;
    std::vector<double> numbers;  // empty: confirmed as offered
    bool ends;
    double scale;
  };
  // Each case starts at 28.6 = 2 × 14.3, so the dialog offers factor 2. A typed 3 gives 42.9,
  // while 0 or a negative number leaves 28.6. Cancelling the dialog keeps ZOOM waiting for its
  // first corner.
  const Case cases[] = {
      {"confirmed unchanged", true, {}, true, 28.6},
      {"a new factor", true, {3}, true, 3 * 14.3},
      {"factor 0 cancels", true, {0}, true, 28.6},
      {"a negative factor cancels", true, {-2}, true, 28.6},
      {"dialog cancelled: first corner again", false, {}, false, 28.6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetView(5, 6, 28.6);
    const double centreX = CentreX(), centreY = CentreY();
    system.ClearRecords();
    // One dialog answer: whether it is accepted, and the numbers typed in it.
    dialogs.valueAnswers = {{c.accept, {}, c.numbers}};
    Run("ZOOM");
    system.SendAccelerator('F');
    EXPECT_EQ(dialogs.valueCaption, "Scale Factor");
    EXPECT_EQ(system.CurrentCommand() == nullptr, c.ends);
    ExpectView(centreX, centreY, c.scale);
    if (std::string(c.what) == "confirmed unchanged") {
      EXPECT_TRUE(PaneHas("Zooming to scale=2.000000 "));
    }
    if (c.numbers == std::vector<double>{0}) {
      EXPECT_TRUE(PaneHas("*Cancel*"));
    }
    // The still-running ZOOM is escaped so that the next case starts with no command.
    if (!c.ends) {
      EXPECT_EQ(system.CurrentCommand()->State, csMovingOne);
      system.OnEscape();
    }
  }
}

TEST_F(ViewCommandsTest, TheOtherAcceleratorsAndKeys) {
  AddSquare(*Drawing());
  // 'A' fits the drawing.
  Run("ZOOM");
  system.SendAccelerator('A');
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  // AddSquare spans (0, 0) to (10, 10), so fitting it centres the view on (5, 5) and enlarges it.
  ExpectView(5, 5, screen->View().Scale);
  EXPECT_GT(screen->View().Scale, 14.3);

  // 'P' goes back to the view before.
  const GraphicsTabData fitted = screen->View();
  Run("ZOOM");
  system.SendAccelerator('P');
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  // 'P' swaps the views: the scale is back at 14.3 and the fitted scale becomes the previous one.
  EXPECT_NEAR(screen->View().Scale, 14.3, kTolerance);
  EXPECT_NEAR(screen->View().PreviousScale, fitted.Scale, kTolerance);

  // 'N' re-centres on the next point and keeps the scale.
  SetView(0, 0, 20);
  Run("ZOOM");
  system.SendAccelerator('N');
  ASSERT_NE(system.CurrentCommand(), nullptr);
  Type("30,40");
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_TRUE(PaneHas("Zooming "));
  ExpectView(30, 40, 20);

  // 'W' asks the first corner again; another key goes to the command line.
  Run("ZOOM");
  system.SendAccelerator('W');
  EXPECT_EQ(system.CurrentCommand()->State, csMovingOne);
  // 'q' is not one of ZOOM's accelerators, so it lands in the typed text while the command keeps
  // waiting.
  system.OnKeyPress('q');
  EXPECT_EQ(system.CurrentCommand()->State, csMovingOne);
  EXPECT_EQ(system.TypedText, "q");
  // Key code 27 is Escape, which ends ZOOM.
  system.OnKeyPress(27);
  EXPECT_EQ(system.CurrentCommand(), nullptr);
}

TEST_F(ViewCommandsTest, PanCentresTheTypedPointAtTheSameScale) {
  SetView(-7, 3, 40);
  Run("PAN");
  Type("20,10");
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  ExpectView(20, 10, 40);
}

// ZOOMIN multiplies the scale by 1.2. Each ZOOMPREVIOUS swaps the current and previous views, so
// two of them return to the zoomed view. ZOOMOUT then divides 17.16 by 1.2 to get back to 14.3.
TEST_F(ViewCommandsTest, ZoomPreviousTwiceRestoresTheView) {
  SetView(2, 3, 14.3);
  Run("ZOOMIN");
  const GraphicsTabData zoomed = screen->View();
  EXPECT_NEAR(zoomed.Scale, 14.3 * 1.2, kTolerance);
  Run("ZOOMPREVIOUS");
  EXPECT_NEAR(screen->View().Scale, 14.3, kTolerance);
  EXPECT_NEAR(screen->View().OriginX, 2, kTolerance);
  Run("ZOOMPREVIOUS");
  EXPECT_NEAR(screen->View().Scale, zoomed.Scale, kTolerance);
  EXPECT_NEAR(screen->View().OriginX, zoomed.OriginX, kTolerance);
  Run("ZOOMOUT");
  EXPECT_NEAR(screen->View().Scale, 14.3, kTolerance);
  // ZoomCenter doubles about the pointer, which stays where it was on the screen.
  Move(4, 5);
  int beforeX = 0, beforeY = 0;
  // The pointer's pixel position before and after ZOOMCENTER must be equal, so the zoom keeps that
  // world point fixed on the screen.
  screen->WorldToDevice(4, 5, beforeX, beforeY);
  Run("ZOOMCENTER");
  EXPECT_NEAR(screen->View().Scale, 28.6, kTolerance);
  int afterX = 0, afterY = 0;
  screen->WorldToDevice(4, 5, afterX, afterY);
  EXPECT_EQ(afterX, beforeX);
  EXPECT_EQ(afterY, beforeY);
  EXPECT_TRUE(PaneHas("Zooming in on mouse "));
}

TEST_F(ViewCommandsTest, TheTogglesFlipTheirSwitchAndSayTheNewValue) {
  using Notification = FakeDrawingInterface::Notification;
  struct Case {
    const char* command;
    // Reads the drawing's flag for the toggle, so one loop can check each switch.
    bool (*value)(const DrawingData&);
    Notification first;  // the notification of the first run
  };
  const Case cases[] = {
      {"TOGGLEGRID", [](const DrawingData& d) { return d.GridOn; }, {"Grid", true}},
      {"SHOWVERTEX", [](const DrawingData& d) { return d.VerticesOn; }, {"Vertices", true, false}},
      {"SHOWPOINTNAME", [](const DrawingData& d) { return d.PointNamesOn; }, {"PointNames", true}},
      {"OFFSETLINES", [](const DrawingData& d) { return d.OffsetLinesOn; }, {"OffsetLines", true}},
      {"TOGGLEYARDAGE", [](const DrawingData& d) { return d.YardageGridOn; }, {"YardageGrid", true}},
      {"TOGGLEPRINTAREA", [](const DrawingData& d) { return d.PageGridShown; }, {"PageGrid", true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    services.drawingInterface.notifications.clear();
    // Each switch starts off, so the first run must turn it on and send the case's notification.
    ASSERT_FALSE(c.value(*Drawing()));
    Run(c.command);
    EXPECT_TRUE(c.value(*Drawing()));
    Run(c.command);
    EXPECT_FALSE(c.value(*Drawing()));
    // The second run's notification equals the first one except for its on field.
    Notification second = c.first;
    second.on = false;
    EXPECT_EQ(services.drawingInterface.notifications, (std::vector<Notification>{c.first, second}));
  }
  Run("TOGGLEBACKGROUND");
  Run("TOGGLEBACKGROUND");
  // The background toggle records the value of each change on the screen, not a drawing flag.
  EXPECT_EQ(screen->BackgroundChanges, (std::vector<bool>{false, true}));
}

TEST_F(ViewCommandsTest, UnitsAsksTheDisplayUnitsAndRefreshRepaints) {
  // The list dialog answers with index 4, which UNITS turns into meters.
  dialogs.listAnswers = {4};
  Run("UNITS");
  EXPECT_EQ(system.Units, duMeters);
  // Clears the records so that the repaint count covers REFRESH alone.
  system.ClearRecords();
  Run("REFRESH");
  EXPECT_EQ(system.repaints, 1);
}

}  // namespace
