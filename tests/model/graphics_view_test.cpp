/*
 * Tests the mapping between world coordinates and device pixels, the view operations on
 * GraphicsTabData, and ZoomToObjects. The mapping measures x from the view origin and y downward
 * from the device height, both multiplied by the scale, adds half a pixel and truncates toward
 * zero, clamping to the int range. The zoom and pan operations save the current view into the
 * Previous fields before they change it, which ZoomPrevious swaps back. ZoomToObjects fits a view
 * to the bounding box of a set of objects, optionally joined with a given rectangle.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "model/graphics.h"
#include "model/object.h"
#include "tests/support/recording_graphics.h"

using testsupport::RecordingGraphics;

namespace {

// One mapping case: the view origin and scale, the device height, the world point and the pixel it
// must land on.
struct TransformCase {
  double originX, originY, scale, height;
  double x, y;
  int deviceX, deviceY;
};

// The mapping computes trunc((x - originX) * scale + 0.5) and trunc(height - (y - originY) * scale
// + 0.5).
TEST(ViewTransform, WorldToDeviceRoundsByAddingHalfAndTruncatingTowardZero) {
  const TransformCase cases[] = {
      // 14.3 -> 14 (14.8 truncated); 500 - 14.3 = 485.7 -> 486.
      {0, 0, 14.3, 500, 1, 1, 14, 486},
      // -14.3 + 0.5 = -13.8 truncates toward zero to -13; the bottom edge is 500.
      {0, 0, 14.3, 500, -1, 0, -13, 500},
      // Above the top edge: 500 - 1430 + 0.5 = -929.5 -> -929.
      {0, 0, 14.3, 500, 0, 100, 0, -929},
      // The origin shifts both axes.
      {10, -5, 14.3, 500, 11, -4, 14, 486},
      // Exactly half a pixel rounds up for positive values.
      {0, 0, 1.0, 100, 2.5, 0.5, 3, 100},
      {0, 0, 1.0, 100, -0.5, 0, 0, 100},
      {0, 0, 1.0, 100, -1.5, 0, -1, 100},
  };
  for (const TransformCase& c : cases) {
    GraphicsTabData view;
    view.OriginX = c.originX;
    view.OriginY = c.originY;
    view.Scale = c.scale;
    int dx = 0, dy = 0;
    ViewWorldToDevice(view, c.height, c.x, c.y, dx, dy);
    EXPECT_EQ(dx, c.deviceX) << "world (" << c.x << ", " << c.y << ")";
    EXPECT_EQ(dy, c.deviceY) << "world (" << c.x << ", " << c.y << ")";
  }
}

// x = 100 / 20 + 3 = 8 and y = (400 - 300) / 20 - 2 = 3, and mapping (8, 3) back gives (100, 300)
// exactly.
TEST(ViewTransform, DeviceToWorldIsTheInverse) {
  GraphicsTabData view;
  view.OriginX = 3;
  view.OriginY = -2;
  view.Scale = 20;
  double x = 0, y = 0;
  ViewDeviceToWorld(view, 400, 100, 300, x, y);
  EXPECT_DOUBLE_EQ(x, 100.0 / 20 + 3);
  EXPECT_DOUBLE_EQ(y, (400.0 - 300) / 20 - 2);
  int dx = 0, dy = 0;
  ViewWorldToDevice(view, 400, x, y, dx, dy);
  EXPECT_EQ(dx, 100);
  EXPECT_EQ(dy, 300);
}

// 1e9 * 1e6 = 1e15 does not fit in an int; on the y axis the flip turns -1e9 into a positive
// overflow, so both results clamp to INT_MAX.
TEST(ViewTransform, FarAwayPointsClampInsteadOfOverflowing) {
  GraphicsTabData view;
  view.Scale = 1e6;
  int dx = 0, dy = 0;
  ViewWorldToDevice(view, 500, 1e9, -1e9, dx, dy);
  EXPECT_EQ(dx, INT_MAX);
  EXPECT_EQ(dy, INT_MAX);
  ViewWorldToDevice(view, 500, -1e9, 1e9, dx, dy);
  EXPECT_EQ(dx, INT_MIN);
  EXPECT_EQ(dy, INT_MIN);
}

TEST(ViewTransform, RendererUsesItsCurrentViewAndDeviceHeight) {
  RecordingGraphics g(800, 600);
  g.Views.push_back(GraphicsTabData{});
  g.Views[1].OriginX = 5;
  g.CurrentView = 1;
  int dx = 0, dy = 0;
  // View 1 keeps the default scale of 14.3: (6 - 5) * 14.3 + 0.5 = 14.8 truncates to 14, and y 0
  // lands on the bottom row, 600.
  g.WorldToDevice(6, 0, dx, dy);
  EXPECT_EQ(dx, 14);
  EXPECT_EQ(dy, 600);
  // The view extent is read from the corners of the drawing area.
  EXPECT_DOUBLE_EQ(g.ViewLeft(), 5);
  EXPECT_DOUBLE_EQ(g.ViewBottom(), 0);
  EXPECT_DOUBLE_EQ(g.ViewRight(), 5 + 800 / 14.3);
  EXPECT_DOUBLE_EQ(g.ViewTop(), 600 / 14.3);
  EXPECT_DOUBLE_EQ(g.ViewWidth(), g.ViewRight() - g.ViewLeft());
  EXPECT_DOUBLE_EQ(g.ViewHeight(), g.ViewTop() - g.ViewBottom());
  // A current view out of range falls back on the first.
  g.CurrentView = 7;
  EXPECT_DOUBLE_EQ(g.ViewLeft(), 0);
}

// Checks a view's origin and scale, labelling any failure with the given text.
void ExpectView(const GraphicsTabData& v, double ox, double oy, double s, const std::string& what) {
  EXPECT_DOUBLE_EQ(v.OriginX, ox) << what;
  EXPECT_DOUBLE_EQ(v.OriginY, oy) << what;
  EXPECT_DOUBLE_EQ(v.Scale, s) << what;
}

// A renderer whose view is 1000 x 500 pixels, scale 20, origin (10, 5): it shows
// x 10..60 and y 5..30, centre (35, 17.5).
class ZoomTest : public ::testing::Test {
 protected:
  // SavePrevious makes the Previous fields hold this starting view.
  ZoomTest() : g(1000, 500) {
    g.View().OriginX = 10;
    g.View().OriginY = 5;
    g.View().Scale = 20;
    g.View().SavePrevious();
  }
  double CentreX() const { return (g.ViewLeft() + g.ViewRight()) / 2; }
  double CentreY() const { return (g.ViewBottom() + g.ViewTop()) / 2; }
  RecordingGraphics g;
};

// ZoomAboutCentre multiplies the scale, here 20 * 2 = 40, and moves the origin so that the centre
// stays at (35, 17.5); ZoomPrevious swaps the current and previous views, so a second call returns
// to the zoomed one.
TEST_F(ZoomTest, ZoomAboutCentreKeepsTheCentreAndZoomPreviousTogglesBack) {
  GraphicsTabData& v = g.View();
  v.ZoomAboutCentre(g, 2);
  EXPECT_DOUBLE_EQ(v.Scale, 40);
  EXPECT_DOUBLE_EQ(CentreX(), 35);
  EXPECT_DOUBLE_EQ(CentreY(), 17.5);
  v.ZoomPrevious();
  ExpectView(v, 10, 5, 20, "back");
  v.ZoomPrevious();
  EXPECT_DOUBLE_EQ(v.Scale, 40);
  EXPECT_DOUBLE_EQ(CentreX(), 35);
}

TEST_F(ZoomTest, SetZoomIsAbsoluteAndKeepsTheCentre) {
  GraphicsTabData& v = g.View();
  v.Scale = 28.6;
  // The origin is placed so that the centre is (35, 17.5) at scale 28.6, half the view being 500
  // by 250 pixels.
  v.OriginX = 35 - 500 / 28.6;
  v.OriginY = 17.5 - 250 / 28.6;
  // Zoom 1 sets the scale to 14.3 outright, whatever it was, and saves 28.6 as previous.
  v.SetZoom(g, 1);
  EXPECT_DOUBLE_EQ(v.Scale, 14.3);
  EXPECT_NEAR(CentreX(), 35, 1e-12);
  EXPECT_NEAR(CentreY(), 17.5, 1e-12);
  EXPECT_DOUBLE_EQ(v.PreviousScale, 28.6);
}

TEST_F(ZoomTest, ZoomAboutPointKeepsThePointOnItsPixel) {
  const double px = 22.37, py = 11.11;
  int beforeX = 0, beforeY = 0, afterX = 0, afterY = 0;
  g.WorldToDevice(px, py, beforeX, beforeY);
  // 20 * 1.2 = 24; because of rounding, the point may land up to one pixel away.
  g.View().ZoomAboutPoint(1.2, px, py);
  EXPECT_DOUBLE_EQ(g.View().Scale, 24);
  g.WorldToDevice(px, py, afterX, afterY);
  EXPECT_NEAR(afterX, beforeX, 1);
  EXPECT_NEAR(afterY, beforeY, 1);
}

TEST_F(ZoomTest, ZoomCentredPutsThePointInTheMiddle) {
  // 20 * 0.5 = 10, which makes the 1000-pixel view 100 wide.
  g.View().ZoomCentred(g, 0.5, 100, -40);
  EXPECT_DOUBLE_EQ(g.View().Scale, 10);
  EXPECT_DOUBLE_EQ(CentreX(), 100);
  EXPECT_DOUBLE_EQ(CentreY(), -40);
  EXPECT_DOUBLE_EQ(g.ViewWidth(), 100);  // measured at the new scale
}

TEST_F(ZoomTest, PanMovesBySixthsOfTheView) {
  // Right on a view 60 inches wide moves 10 inches.
  g.View().Scale = 1000 / 60.0;
  g.View().OriginX = 0;
  g.View().Pan(g, 1, 0);
  EXPECT_NEAR(g.View().OriginX, 10, 1e-12);
  EXPECT_DOUBLE_EQ(g.View().PreviousOriginX, 0);
  // Up by a sixth of the height.
  const double height = g.ViewHeight();
  g.View().Pan(g, 0, 1);
  EXPECT_DOUBLE_EQ(g.View().OriginY, 5 + height / 6);
  g.View().Pan(g, -1, -1);
  EXPECT_NEAR(g.View().OriginX, 0, 1e-12);
  EXPECT_NEAR(g.View().OriginY, 5, 1e-12);
}

// A zero factor leaves both the view and the previous view untouched, but Pan saves the previous
// view even when it does not move.
TEST_F(ZoomTest, AZeroFactorChangesAndSavesNothingButPanAlwaysSaves) {
  const std::pair<const char*, std::function<void(GraphicsTabData&)>> zeroCases[] = {
      {"ZoomAboutCentre", [&](GraphicsTabData& v) { v.ZoomAboutCentre(g, 0); }},
      {"ZoomAboutPoint", [&](GraphicsTabData& v) { v.ZoomAboutPoint(0, 1, 1); }},
      {"ZoomCentred", [&](GraphicsTabData& v) { v.ZoomCentred(g, 0, 1, 1); }},
      {"SetZoom", [&](GraphicsTabData& v) { v.SetZoom(g, 0); }},
  };
  for (const auto& [name, zoom] : zeroCases) {
    GraphicsTabData& v = g.View();
    v.PreviousOriginX = -1;
    v.PreviousOriginY = -2;
    v.PreviousScale = -3;
    zoom(v);
    ExpectView(v, 10, 5, 20, name);
    EXPECT_EQ(v.PreviousOriginX, -1) << name;
    EXPECT_EQ(v.PreviousScale, -3) << name;
  }
  g.View().Pan(g, 0, 0);
  ExpectView(g.View(), 10, 5, 20, "pan");
  EXPECT_EQ(g.View().PreviousOriginX, 10);
  EXPECT_EQ(g.View().PreviousScale, 20);
}

// An outline of straight edges through the given corners.
std::unique_ptr<ObjectClass> Outline(std::initializer_list<WorldPoint> corners) {
  auto object = std::make_unique<ObjectClass>('P');
  for (const WorldPoint& c : corners) object->AddPoint(c.X, c.Y, 'L');
  return object;
}

TEST_F(ZoomTest, ZoomToObjectsFitsTheirBoxWithATenthToSpareOnTheTighterAxis) {
  const auto piece = Outline({{0, 0}, {10, 0}, {10, 2}, {0, 2}});
  // A stale cached extent is recomputed.
  piece->extent = ObjectExtent{100, -100, 100, -100, true};
  ZoomToObjects(g.View(), g, {piece.get()}, 0, 0, 0, 0);
  // Fitting the width 10 needs 100 pixels per unit and fitting the height 2 needs 250, so the
  // smaller scale wins and the width gets a tenth extra: 11.
  EXPECT_DOUBLE_EQ(g.ViewWidth(), 11);  // x is the tighter axis
  EXPECT_NEAR(CentreX(), 5, 1e-12);
  EXPECT_NEAR(CentreY(), 1, 1e-12);
  EXPECT_EQ(piece->extent.right, 10);
  EXPECT_EQ(g.View().PreviousScale, 20);  // one zoom step

  // Two objects: the box holds both.
  const auto other = Outline({{-5, 20}, {-4, 21}});
  ZoomToObjects(g.View(), g, {piece.get(), other.get()}, 0, 0, 0, 0);
  // The box is now 15 wide and 21 high; 16.5 across needs about 60.6 pixels per unit but 23.1 up
  // needs only about 21.6, so the height decides.
  EXPECT_NEAR(g.ViewHeight(), 21 * 1.1, 1e-9);  // now y is the tighter axis
  EXPECT_NEAR(CentreX(), 2.5, 1e-12);
  EXPECT_NEAR(CentreY(), 10.5, 1e-12);
}

TEST_F(ZoomTest, ZoomToObjectsStartsFromAGivenRectangle) {
  // A marker strip 36 wide from x = 0, and a small piece far along it.
  const auto piece = Outline({{100, 10}, {104, 10}, {104, 14}});
  // The strip starts the box at x 0, so the centre x is (0 + 104) / 2 = 52 and the width is 104 *
  // 1.1.
  ZoomToObjects(g.View(), g, {piece.get()}, 0, 0, 36, 0);
  EXPECT_NEAR(CentreX(), 52, 1e-9);
  EXPECT_NEAR(CentreY(), 18, 1e-9);
  EXPECT_NEAR(g.ViewWidth(), 104 * 1.1, 1e-9);
}

// No objects, a flat line and a single point give no box with area, so the view and its previous
// state stay as they were.
TEST_F(ZoomTest, ZoomToObjectsLeavesTheViewForNothingOrAFlatBox) {
  const auto line = Outline({{0, 3}, {10, 3}});
  const auto dot = Outline({{4, 4}});
  const std::vector<std::vector<ObjectClass*>> cases = {{}, {line.get()}, {dot.get()}};
  for (const auto& objects : cases) {
    ZoomToObjects(g.View(), g, objects, 0, 0, 0, 0);
    ExpectView(g.View(), 10, 5, 20, std::to_string(objects.size()) + " objects");
    EXPECT_EQ(g.View().PreviousScale, 20);
  }
}

}  // namespace
