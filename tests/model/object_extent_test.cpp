/*
 * Tests how drawing objects get their bounding boxes and how the drawing sums the boxes of its
 * pieces into marker bounds. Each test builds objects through the geometry fixtures or model
 * builders, calls ComputeObjectExtent or DrawingData::MarkerBounds, and compares left, right,
 * bottom and top with boxes worked out by hand. The tests share global state: the current drawing,
 * the TextMetrics pointer, the xarc piece count and the drawing notifier. Tests set these through
 * scoped helpers, or restore TextMetrics themselves. A box is cached: computed is set even when a
 * shape cannot be measured, and MarkerBounds reuses cached boxes until RecomputeExtents runs.
 */
#include "model/object_extent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "model/drawing.h"
#include "model/font_type.h"
#include "model/symbol.h"
#include "tests/model/geometry_fixtures.h"
#include "tests/support/fake_drawing_interface.h"
#include "tests/support/model_builders.h"

namespace {

using geometrytest::AddObjectTo;
using geometrytest::MakeObject;
using geometrytest::MakeOutline;
using testsupport::ScopedCurrentDrawing;
using geometrytest::ScopedXarcPieces;

constexpr double kPi = 3.141592653589793;

// Fields are in the order ExpectBox checks them; the extent transforms below take top before
// bottom instead.
struct Box {
  double left, right, bottom, top;
};

// All four sides must match within 1e-12, and the case name tags each failure.
void ExpectBox(const ObjectExtent& extent, const Box& box, const char* name) {
  EXPECT_NEAR(extent.left, box.left, 1e-12) << name;
  EXPECT_NEAR(extent.right, box.right, 1e-12) << name;
  EXPECT_NEAR(extent.bottom, box.bottom, 1e-12) << name;
  EXPECT_NEAR(extent.top, box.top, 1e-12) << name;
}

// The point at (5, 5) lies outside the unit box, which shows the starting box does not come from
// the points.
TEST(ObjectExtentTest, ANewObjectHoldsTheUnitBox) {
  auto object = MakeOutline({{5, 5, 'L'}});
  ExpectBox(object->extent, {0, 1, 0, 1}, "new");
  EXPECT_FALSE(object->extent.computed);
}

TEST(ObjectExtentTest, BoxesByKind) {
  struct Case {
    const char* name;
    std::unique_ptr<ObjectClass> object;
    Box box;
  };
  // The horizontal dimension's box is just the box of its three points, while the aligned one also
  // takes in the offset dimension line.
  Case cases[] = {
      {"outline", MakeOutline({{0, 0, 'L'}, {2, 0, 'L'}, {2, 1, 'L'}}), {0, 2, 0, 1}},
      {"marker piece", MakeObject('m', {{-1, 0, 'L'}, {2, 3, 'O'}}), {-1, 2, 0, 3}},
      // The dimension line runs from (-1, 1) to (3, 5).
      {"aligned dimension", MakeObject('D', {{0, 0, 'L'}, {4, 4, 'L'}, {0, 2, 'L'}}), {-1, 4, 0, 5}},
      {"horizontal dimension", MakeObject('D', {{0, 0, 'L'}, {4, 4, 'L'}, {0, 2, 'L'}}), {0, 4, 0, 4}},
  };
  // MakeObject gives dimensions the default aligned type, so the fourth case becomes horizontal
  // only here.
  cases[3].object->DimType = 'H';
  for (Case& c : cases) {
    ComputeObjectExtent(c.object->extent, c.object.get());
    EXPECT_TRUE(c.object->extent.computed) << c.name;
    ExpectBox(c.object->extent, c.box, c.name);
  }
}

TEST(ObjectExtentTest, ShapesItCannotMeasureLeaveTheBox) {
  // An aligned dimension of two points, an outline of corners only, an unknown kind.
  auto dimension = MakeObject('D', {{0, 0, 'L'}, {4, 4, 'L'}});
  auto corners = MakeOutline({{7, 7, 'C'}});
  auto other = MakeObject('Q', {{7, 7, 'L'}});
  // Each of the three is marked computed, so it is not tried again, yet it keeps the unit box it
  // started with.
  for (ObjectClass* object : {dimension.get(), corners.get(), other.get()}) {
    ComputeObjectExtent(object->extent, object);
    EXPECT_TRUE(object->extent.computed);
    ExpectBox(object->extent, {0, 1, 0, 1}, "unchanged");
  }
}

TEST(ObjectExtentTest, ACurveCountsItsSamplesNotItsCorner) {
  ScopedXarcPieces pieces(36);
  // The curve from (0, 0) to (2, 0) dips toward its corner (1, -1).
  auto piece = MakeOutline({{0, 0, 'X'}, {1, -1, 'C'}, {2, 0, 'L'}, {1, 1, 'L'}});
  // The box must come from the same 36 samples that XarcSamplePoint gives, so the loop below
  // rebuilds the lowest one.
  ComputeObjectExtent(piece->extent, piece.get());
  double lowest = 0;
  for (int i = 0; i < 36; ++i) {
    double x = 0, y = 0;
    XarcSamplePoint(x, y, 0, 0, 1, -1, 2, 0, i);
    lowest = std::min(lowest, y);
  }
  EXPECT_LT(lowest, -0.41);  // about 1 - sqrt(2) at the middle
  // The bottom is the lowest sample, not the corner's -1; the top of 1 comes from the plain point
  // (1, 1).
  ExpectBox(piece->extent, {0, 2, lowest, 1}, "curve");
}

// Text width: 2.5 inches whatever the text.
class FixedWidthMetrics : public FontSizeClass {
 public:
  // The width ignores the text, size and font, so the expected boxes follow only from the anchor,
  // the size and the angle.
  double TextWidth(const AnsiString&, double, const FontTypeClass&) override { return 2.5; }
};

TEST(ObjectExtentTest, TextNeedsTheMetricsService) {
  auto text = MakeObject('T', {{1, 1, 'L'}});
  text->size = 0.5;
  FontSizeClass* old = TextMetrics;
  TextMetrics = nullptr;
  // With no metrics service, the text keeps its unit box.
  ComputeObjectExtent(text->extent, text.get());
  ExpectBox(text->extent, {0, 1, 0, 1}, "no metrics");
  FixedWidthMetrics metrics;
  TextMetrics = &metrics;
  ComputeObjectExtent(text->extent, text.get());
  // Anchor (1, 1), width 2.5 and height 0.5 give x 1..3.5 and y 1..1.5.
  ExpectBox(text->extent, {1, 3.5, 1, 1.5}, "level text");
  text->angle = kPi / 2;  // running upward: the box extends to the left of the anchor
  ComputeObjectExtent(text->extent, text.get());
  ExpectBox(text->extent, {0.5, 1, 1, 3.5}, "upright text");
  // TextMetrics is global, so the previous service is put back for later tests.
  TextMetrics = old;
}

TEST(ObjectExtentTest, InsertBoxHoldsThePlacedParts) {
  ScopedCurrentDrawing current;
  DrawingData& drawing = *current;
  auto symbol = std::make_unique<SymbolClass>("Mark");
  ObjectClass* part = symbol->AddObject('P');
  // The first part covers x 0..1 and y 0..2; the second adds the segment from (-1, 3) to (0.5, 3),
  // so together they cover x -1..1 and y 0..3.
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 2.0}, {0.0, 2.0}}) part->AddPoint(x, y, 'L');
  ObjectClass* second = symbol->AddObject('P');
  second->AddPoint(-1, 3, 'L');
  second->AddPoint(0.5, 3, 'O');
  drawing.AddSymbol(std::move(symbol));
  drawing.RecomputeExtents();

  ObjectClass* insert = AddObjectTo(drawing, 'I', {{10, 5, 'L'}});
  insert->symbolName = "Mark";
  // Turned a quarter: the parts' box (-1..1, 0..3) becomes (-3..0, -1..1) and moves to (10, 5).
  insert->angle = kPi / 2;
  ComputeObjectExtent(insert->extent, insert);
  // A quarter turn maps (x, y) to (-y, x), which gives x -3..0 and y -1..1; shifting by (10, 5)
  // gives 7..10 and 4..6.
  ExpectBox(insert->extent, {7, 10, 4, 6}, "quarter turn");

  // Any turn, mirror and scale: every placed point lies in the box.
  const struct {
    double angle, width, size;
  } placements[] = {{0.3, 1, 1}, {0.3, -1, 1}, {2.0, 2, 0.5}, {4.0, -0.5, -3}};
  for (const auto& placement : placements) {
    insert->angle = placement.angle;
    insert->width = placement.width;
    insert->size = placement.size;
    ComputeObjectExtent(insert->extent, insert);
    for (int n = 0; n < 2; ++n) {
      auto placed = std::make_unique<ObjectClass>('P');
      // Each symbol part is expanded into a fresh piece, and every point it gets must lie in the
      // insert's box, with a 1e-9 margin for rounding.
      ASSERT_EQ(drawing.ExpandInsertPart(insert, placed.get(), n), 1);
      for (const PointClass* p = placed->FirstPoint(); p != nullptr; p = p->Next()) {
        EXPECT_GE(p->x, insert->extent.left - 1e-9) << placement.angle;
        EXPECT_LE(p->x, insert->extent.right + 1e-9) << placement.angle;
        EXPECT_GE(p->y, insert->extent.bottom - 1e-9) << placement.angle;
        EXPECT_LE(p->y, insert->extent.top + 1e-9) << placement.angle;
      }
    }
  }

  // Without its symbol: the insertion point alone.
  insert->symbolName = "Missing";
  ComputeObjectExtent(insert->extent, insert);
  // The box shrinks to the insertion point itself, with zero width and height.
  ExpectBox(insert->extent, {10, 10, 5, 5}, "no symbol");
}

TEST(ExtentTransformsTest, MoveScaleAndTurn) {
  double left = 0, right = 2, top = 1, bottom = 0;
  // The arguments run left, right, top, bottom; x moves by 1 and y by -1, so 0..2 becomes 1..3 and
  // 1..0 becomes 0..-1.
  MoveExtent(left, right, top, bottom, 1, -1);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(right, 3);
  EXPECT_EQ(top, 0);
  EXPECT_EQ(bottom, -1);
  // x is scaled by 2 and y by 3: 1..3 becomes 2..6, and 0..-1 becomes 0..-3.
  ScaleExtent(left, right, top, bottom, 2, 3);
  EXPECT_EQ(left, 2);
  EXPECT_EQ(right, 6);
  EXPECT_EQ(top, 0);
  EXPECT_EQ(bottom, -3);
  left = 0, right = 2, top = 1, bottom = 0;
  // Turning the box 0..2 by 0..1 a quarter about the origin gives x -1..0 and y 0..2.
  RotateExtent(left, right, top, bottom, kPi / 2);
  EXPECT_NEAR(left, -1, 1e-12);
  EXPECT_NEAR(right, 0, 1e-12);
  EXPECT_NEAR(bottom, 0, 1e-12);
  EXPECT_NEAR(top, 2, 1e-12);
  double x = 1, y = 0;
  RotateAboutOrigin(x, y, kPi / 2);
  EXPECT_NEAR(x, 0, 1e-15);
  EXPECT_NEAR(y, 1, 1e-15);
  x = 0.1, y = 0.2;
  RotateAboutOrigin(x, y, 0);  // exactly unchanged
  EXPECT_EQ(x, 0.1);
  EXPECT_EQ(y, 0.2);
}

TEST(MarkerBoundsTest, VisiblePiecesAndYardageUnits) {
  ScopedCurrentDrawing current;
  DrawingData& drawing = *current;
  drawing.YardageUnit = 36;
  double right = 9, top = 9, left = 9, bottom = 9;
  int count = 9;
  // Each output is first set to 9 so the test shows that an empty drawing resets them all.
  drawing.MarkerBounds(right, top, left, bottom, count);
  EXPECT_EQ(right, 0);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(top, 0);
  EXPECT_EQ(bottom, 0);
  EXPECT_EQ(count, 1);  // no pieces

  AddObjectTo(drawing, 'P', {{0, 0, 'L'}, {20, 10, 'L'}});
  ObjectClass* marker = AddObjectTo(drawing, 'm', {{30, -2, 'L'}, {50, 5, 'L'}});
  AddObjectTo(drawing, 'D', {{-40, 0, 'L'}, {90, 0, 'L'}});  // not a piece
  // With left at 0, the count is right / YardageUnit + 1 taken toward zero: 50 / 36 + 1 gives 2.
  drawing.MarkerBounds(right, top, left, bottom, count);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(right, 50);
  EXPECT_EQ(bottom, -2);
  EXPECT_EQ(top, 10);
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(marker->extent.computed);  // boxes never computed are computed

  // A cached box is used as it is: moving a point changes nothing until recomputed.
  marker->LastPoint()->x = 72;
  drawing.MarkerBounds(right, top, left, bottom, count);
  EXPECT_EQ(right, 50);
  drawing.RecomputeExtents();
  drawing.MarkerBounds(right, top, left, bottom, count);
  // 72 / 36 + 1 gives exactly 3.
  EXPECT_EQ(right, 72);
  EXPECT_EQ(count, 3);

  // Only visible pieces count.
  testsupport::FakeDrawingInterface notifier;
  // The fake hides only the marker piece; the notifier stays installed only inside the block, so
  // later calls see every piece again.
  notifier.visible = [marker](const ObjectClass* object) { return object != marker; };
  {
    testsupport::ScopedDrawingNotifier installed(&notifier);
    drawing.MarkerBounds(right, top, left, bottom, count);
  }
  // Only the first piece is left: right 20 and bottom 0, and 20 / 36 + 1 gives 1.
  EXPECT_EQ(right, 20);
  EXPECT_EQ(bottom, 0);
  EXPECT_EQ(count, 1);

  // A zero unit gives a count of 0 instead of a division.
  drawing.YardageUnit = 0;
  drawing.MarkerBounds(right, top, left, bottom, count);
  EXPECT_EQ(count, 0);
  drawing.YardageUnit = 1e-10;  // far more units than an int holds
  drawing.MarkerBounds(right, top, left, bottom, count);
  EXPECT_EQ(count, std::numeric_limits<int>::max());
  // The integer part is taken toward zero, below zero too: 72 / -16 + 1 = -3.5.
  drawing.YardageUnit = -16;
  drawing.MarkerBounds(right, top, left, bottom, count);
  EXPECT_EQ(count, -3);
}

}  // namespace
