/*
 * Tests how the graphics layer draws the background (grid dots, page grid, marker area frame and
 * yardage grid), checks a marker layout, and extends a line to the view's borders.
 * RecordingGraphics keeps primitives, messages and material reports in lists instead of drawing,
 * so each test reads them back after one call. The fixture makes a current drawing that the code
 * under test reads and edits, and hands a fake drawing interface to a notifier. That interface's
 * visible callback decides which objects a marker check counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/drawing.h"
#include "model/graphics.h"
#include "tests/model/geometry_fixtures.h"
#include "tests/support/fake_drawing_interface.h"
#include "tests/support/model_builders.h"
#include "tests/support/recording_graphics.h"

using geometrytest::AddObjectTo;
using geometrytest::ScopedXarcPieces;
using testsupport::ExpectLine;
using testsupport::FakeDrawingInterface;
using testsupport::PrimitiveKind;
using testsupport::RecordedPrimitive;
using testsupport::RecordingGraphics;
using testsupport::ScopedCurrentDrawing;
using testsupport::ScopedDrawingNotifier;

namespace {

// Members are built in declaration order, so ui exists before notifier_ takes its address, and
// notifier_ is destroyed before ui.
class BackgroundTest : public ::testing::Test {
 protected:
  BackgroundTest() : notifier_(&ui) {}

  // A w x h marker piece with its lower left corner at (x, y).
  ObjectClass* MarkerPiece(double x, double y, double w, double h) {
    // The corners go counterclockwise from the lower left. The drawing owns the piece, so the
    // pointer holds only until DeleteAllObjects.
    return AddObjectTo(*drawing, 'm',
                       {{x, y, 'L'}, {x + w, y, 'L'}, {x + w, y + h, 'L'}, {x, y + h, 'L'}});
  }

  ScopedCurrentDrawing drawing;
  FakeDrawingInterface ui;
  // 1000 x 500 pixels at 14.3 pixels per inch: the view runs from (0, 0) to about
  // (69.93, 34.97).
  RecordingGraphics g;

 private:
  ScopedDrawingNotifier notifier_;
};

// The view is about 69.93 x 34.97 inches, so spacing 1 gives dots at x 0 to 70 and y 0 to 35,
// which makes 71 x 36.
TEST_F(BackgroundTest, GridDotsCoverTheViewUnlessTooMany) {
  g.DrawGrid();
  EXPECT_TRUE(g.Primitives.empty()) << "grid off";

  drawing->GridOn = true;
  struct Case {
    double spacing;
    std::size_t dots;
  };
  // Spacing 1: x 0 .. 70 and y 0 .. 35 (one step past each edge, the first multiple
  // past the edge less one step). Spacing 0.5 still needs 9905 dots by the count's
  // estimate; 0.3 would need more than 10000.
  for (const Case c : {Case{1.0, 71u * 36u}, Case{0.5, 141u * 71u}, Case{0.3, 0u}, Case{0.0, 0u},
                       Case{-1.0, 0u}}) {
    // Zero and negative spacing draw nothing, and so does a spacing too dense for the dot limit.
    // The continue skips the position checks for those.
    SCOPED_TRACE(testing::Message() << "spacing " << c.spacing);
    g.Clear();
    g.GridSpacingAnswer = c.spacing;
    g.DrawGrid();
    ASSERT_EQ(g.Primitives.size(), c.dots);
    if (c.dots == 0) continue;
    const RecordedPrimitive& first = g.Primitives.front();
    const RecordedPrimitive& last = g.Primitives.back();
    EXPECT_EQ(first.Kind, PrimitiveKind::Pixel);
    EXPECT_EQ(first.PixelColor, ColorFromName("BLACK"));
    EXPECT_DOUBLE_EQ(first.Points[0].X, 0.0);
    EXPECT_DOUBLE_EQ(first.Points[0].Y, 0.0);
    // The last dot lies one step past the view's far corner, not inside it.
    EXPECT_NEAR(last.Points[0].X, 70.0, 1e-9);
    EXPECT_NEAR(last.Points[0].Y, 35.0, 1e-9);
  }

  g.Clear();
  g.GridSpacingAnswer = 1.0;
  // With the origin at -2.5 and spacing 1, the first dot moves out to -3, the multiple at or below
  // the left edge. A non-white background turns the dots white.
  g.View().OriginX = -2.5;
  g.SetBackgroundWhite(false);
  g.DrawGrid();
  ASSERT_FALSE(g.Primitives.empty());
  EXPECT_DOUBLE_EQ(g.Primitives.front().Points[0].X, -3.0);
  EXPECT_EQ(g.Primitives.front().PixelColor, ColorFromName("WHITE"));
}

TEST_F(BackgroundTest, PageGridLinesAtPageBoundaries) {
  g.DrawPageGrid();
  EXPECT_TRUE(g.Primitives.empty()) << "no printer";

  // Column lines run to y 42 (4 x 10.5) and row lines to x 72 (9 x 8), so the grid covers whole
  // pages.
  g.HasPrinter = true;  // pages of 8 x 10.5 inches
  g.DrawPageGrid();
  const auto lines = g.Lines();
  // Columns 0 .. 8 (ceil(69.93 / 8) = 9), rows 0 .. 3 (ceil(34.97 / 10.5) = 4).
  ASSERT_EQ(lines.size(), 9u + 4u);
  ExpectLine(lines[0], 0, 0, 0, 42, "first column");
  ExpectLine(lines[8], 64, 0, 64, 42, "last column");
  ExpectLine(lines[9], 0, 0, 72, 0, "first row");
  ExpectLine(lines[12], 0, 31.5, 72, 31.5, "last row");
  EXPECT_EQ(lines[0].Pen.Color, ColorFromName("BLUE"));
  EXPECT_EQ(lines[0].Pen.Style, 4);
  EXPECT_EQ(lines[0].Pen.Width, 1);

  g.Clear();
  // With the origin at (-10, -5), the columns start at -16 (-2 x 8) and the rows at -10.5 (-1 x
  // 10.5), the page boundaries at or below the edges.
  g.View().OriginX = -10;
  g.View().OriginY = -5;
  g.DrawPageGrid();
  ASSERT_FALSE(g.Lines().empty());
  ExpectLine(g.Lines()[0], -16, -10.5, -16, 31.5, "pages left of and below the origin");

  g.Clear();
  g.PaperWidth = 0;
  g.DrawPageGrid();
  EXPECT_TRUE(g.Primitives.empty()) << "a page without width";
}

TEST_F(BackgroundTest, CheckMarkerOnKnownLayouts) {
  struct Piece {
    double x, y, w, h;
  };
  struct Case {
    const char* what;
    std::vector<Piece> pieces;
    bool whole;
    double used;
    double materialUse;
    int inside;
    int outside;
  };
  // The fabric is 36 wide. Material use is piece area x 100 / (36 x used length), so two 10 x 10
  // pieces give 200 x 100 / 720 = 27.78. A piece wholly off the fabric counts as outside and adds
  // nothing. Any piece that crosses an edge or the start line makes the layout not whole.
  const Case cases[] = {
      {"two 10 x 10 side by side", {{0, 0, 10, 10}, {10, 0, 10, 10}}, true, 20, 200 * 100.0 / (36 * 20), 2, 0},
      {"one piece off the fabric", {{0, 0, 10, 10}, {0, 40, 5, 5}}, true, 10, 100 * 100.0 / 360, 1, 1},
      {"one piece across the edge", {{0, 0, 10, 10}, {0, 30, 5, 10}}, false, 10, 100 * 100.0 / 360, 1, 0},
      {"off by less than the tolerance", {{-0.0005, 0, 0, 10}}, true, 0, 0, 0, 0},
      {"across the start line", {{-1, 0, 2, 2}}, false, 1, 0, 0, 0},
      {"no pieces", {}, true, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    drawing->DeleteAllObjects();
    g.Clear();
    for (const Piece& p : c.pieces) MarkerPiece(p.x, p.y, p.w, p.h);
    // The -1 starting values show that each out-parameter is written.
    double use = -1, used = -1;
    int inside = -1, outside = -1;
    EXPECT_EQ(g.CheckMarker(true, &use, &inside, &outside, &used), c.whole);
    EXPECT_NEAR(used, c.used, 1e-9);
    EXPECT_NEAR(drawing->MarkerArea.usedLength, c.used, 1e-9);
    EXPECT_NEAR(use, c.materialUse, 1e-9);
    EXPECT_EQ(inside, c.inside);
    EXPECT_EQ(outside, c.outside);
    // A whole layout sends exactly one material report and no message. A partial one sends the
    // message and no report.
    if (c.whole) {
      EXPECT_TRUE(g.Messages.empty());
      ASSERT_EQ(g.MaterialReports.size(), 1u);
      EXPECT_NEAR(g.MaterialReports[0], c.materialUse, 1e-9);
    } else {
      EXPECT_TRUE(g.MaterialReports.empty());
      EXPECT_EQ(g.Messages, std::vector<AnsiString>{"Piece partially out of marker area"});
    }
  }
  EXPECT_NEAR(200 * 100.0 / (36 * 20), 27.78, 0.01);
}

TEST_F(BackgroundTest, CheckMarkerCountsOnlyVisibleMarkerPiecesAndFollowsCurves) {
  MarkerPiece(0, 0, 10, 10);
  // This 'P' outline is not a marker piece, so it is skipped even though it reaches x 50.
  AddObjectTo(*drawing, 'P', {{0, 0, 'L'}, {50, 0, 'L'}, {50, 5, 'L'}});  // not a marker piece
  ObjectClass* hidden = MarkerPiece(0, 0, 30, 10);
  ui.visible = [hidden](const ObjectClass* o) { return o != hidden; };
  double used = 0;
  // Null out-pointers are accepted. The used length is 10 because the 30-wide piece is hidden and
  // the 'P' outline is not counted.
  EXPECT_TRUE(g.CheckMarker(false, nullptr, nullptr, nullptr, &used));
  EXPECT_DOUBLE_EQ(used, 10);
  EXPECT_TRUE(g.MaterialReports.empty()) << "no report asked";

  // Every vertex that is drawn lies on the fabric, but the curve from (20, 30) to
  // (32, 35) bulges over the far edge (y = 36.18 near its middle).
  ScopedXarcPieces pieces(12);
  drawing->DeleteAllObjects();
  ui.visible = nullptr;  // the hidden piece is gone; a new one may take its address
  AddObjectTo(*drawing, 'm', {{20, 30, 'X'}, {30, 40, 'C'}, {32, 35, 'L'}, {20, 0, 'L'}});
  EXPECT_FALSE(g.CheckMarker(false, nullptr, nullptr, nullptr, nullptr))
      << "curve samples beyond the fabric";
  // The used length is the largest x among the vertices, here 32.
  EXPECT_DOUBLE_EQ(drawing->MarkerArea.usedLength, 32.0);
}

TEST_F(BackgroundTest, CheckMarkerWithoutFabricWidth) {
  // With no fabric width, material use and used length come back as 0, while the drawing still
  // stores the length it found.
  drawing->MarkerArea.width = 0;
  MarkerPiece(0, 0, 10, 0);
  double use = -1, used = -1;
  g.CheckMarker(false, &use, nullptr, nullptr, &used);
  EXPECT_EQ(use, 0);
  EXPECT_EQ(used, 0);
  EXPECT_DOUBLE_EQ(drawing->MarkerArea.usedLength, 10) << "the drawing keeps what was found";
}

TEST_F(BackgroundTest, MarkerAreaFrameAndUsedLength) {
  // The frame is drawn twice, first dark gray at width 3 and then light red at width 1. Each pass
  // draws the far edge, the start line and the near edge, all reaching the view's right border.
  const double r = g.ViewRight();
  g.DrawMarkerArea();
  auto lines = g.Lines();
  ASSERT_EQ(lines.size(), 6u) << "no used-length line without pieces";
  const char* colours[] = {"DARKGRAY", "LIGHTRED"};
  const int widths[] = {3, 1};
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(colours[pass]);
    ExpectLine(lines[pass * 3], r, 36, 0, 36, "far edge");
    ExpectLine(lines[pass * 3 + 1], 0, 36, 0, 0, "start line");
    ExpectLine(lines[pass * 3 + 2], 0, 0, r, 0, "near edge");
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(lines[pass * 3 + i].Pen.Color, ColorFromName(colours[pass]));
      EXPECT_EQ(lines[pass * 3 + i].Pen.Width, widths[pass]);
      EXPECT_FALSE(lines[pass * 3 + i].Pen.Xor);
    }
  }

  // With a piece present, a seventh green line marks the used length at the piece's largest x.
  MarkerPiece(0, 0, 12.5, 10);
  g.Clear();
  g.DrawMarkerArea();
  lines = g.Lines();
  ASSERT_EQ(lines.size(), 7u);
  ExpectLine(lines[6], 12.5, 36, 12.5, 0, "used length");
  EXPECT_EQ(lines[6].Pen.Color, ColorFromName("GREEN"));
  EXPECT_TRUE(g.MaterialReports.empty() && g.Messages.empty()) << "drawing reports nothing";
}

TEST_F(BackgroundTest, YardageGridTicksEveryUnit) {
  g.DrawYardageGrid(0, 0);
  EXPECT_TRUE(g.Primitives.empty()) << "no objects";

  MarkerPiece(0, 0, 40, 10);  // spans two 36-inch units
  // The extents are recomputed so the yardage grid sees the new piece. The grid spans 0 to 72, two
  // 36-inch units, shifted by the (1, 2) offset. That puts the ticks at x 1, 37 and 73, with the
  // top edge at 2 + 10.
  drawing->RecomputeExtents();
  g.DrawYardageGrid(1, 2);
  const auto lines = g.Lines();
  ASSERT_EQ(lines.size(), 2u + 3u);
  ExpectLine(lines[0], 1, 12, 73, 12, "top");
  ExpectLine(lines[1], 1, 2, 73, 2, "bottom");
  ExpectLine(lines[2], 1, 12, 1, 2, "tick 0");
  ExpectLine(lines[4], 73, 12, 73, 2, "tick 2");
  EXPECT_EQ(lines[0].Pen.Color, ColorFromName("LIGHTRED"));
  EXPECT_EQ(lines[0].Pen.Style, 4);
}

TEST(ExtendLineToViewTest, PointsMoveOntoTheViewsBorders) {
  // At 14.3 pixels per inch, 143 x 286 pixels make a 10 x 20 inch view.
  RecordingGraphics g(143, 286);  // a view 10 inches wide and 20 high from (0, 0)
  struct Case {
    const char* what;
    double x1, y1, x2, y2;
    double ex1, ey1, ex2, ey2;
  };
  // The steep line has slope 2 through (2, 2), so it meets y = 0 at x 1 and x = 10 at y 18. For
  // the line that misses the view, p1 still moves along the line while p2 keeps its place.
  const Case cases[] = {
      {"horizontal", 2, 5, 3, 5, 0, 5, 10, 5},
      {"vertical", 4, 1, 4, 2, 4, 20, 4, 0},
      {"steep", 2, 2, 3, 4, 1, 0, 10, 18},
      {"through a corner", 2, 2, 3, 3, 0, 0, 10, 10},
      {"missing the view", 0, 100, 1, 101, 10, 110, 1, 101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PointClass p1(c.x1, c.y1, 'L');
    PointClass p2(c.x2, c.y2, 'L');
    g.ExtendLineToView(&p1, &p2);
    EXPECT_NEAR(p1.x, c.ex1, 1e-9);
    EXPECT_NEAR(p1.y, c.ey1, 1e-9);
    EXPECT_NEAR(p2.x, c.ex2, 1e-9);
    EXPECT_NEAR(p2.y, c.ey2, 1e-9);
  }
  // Two equal points give no direction, so both stay where they are.
  PointClass same1(1, 1, 'L'), same2(1, 1, 'L');
  g.ExtendLineToView(&same1, &same2);
  EXPECT_EQ(same1.x, 1);
  EXPECT_EQ(same2.y, 1);
}

}  // namespace
