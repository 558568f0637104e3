/*
 * Checks how RecordingGraphics turns drawing objects into recorded primitives and texts: closed
 * and open outlines, notches, sampled curves, dimensions, point marks and names, grading arrows
 * and symbol inserts, plus the helpers that compute and format grading-arrow values. Each
 * DrawObjectTest builds outlines in the current drawing with AddOutline, calls DrawObject and
 * compares the recorded points, pens and texts with values worked out by hand. The XOR tests rely
 * on drawing the same thing twice leaving an empty XorResidue, so any stroke drawn an odd number
 * of times stays visible. Visibility comes from the fake drawing interface unless a view's own
 * filter replaces it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "model/drawing.h"
#include "model/graphics.h"
#include "model/symbol.h"
#include "tests/model/geometry_fixtures.h"
#include "tests/support/fake_drawing_interface.h"
#include "tests/support/model_builders.h"
#include "tests/support/recording_graphics.h"

using geometrytest::PointAt;
using geometrytest::ScopedXarcPieces;
using testsupport::FakeDrawingInterface;
using testsupport::PrimitiveKind;
using testsupport::RecordedPrimitive;
using testsupport::RecordingGraphics;
using testsupport::ScopedCurrentDrawing;
using testsupport::ScopedDrawingNotifier;

namespace {

constexpr double kPi = std::numbers::pi;
// Colour index 0, passed wherever a test does not force a pen colour; the construction-layer test
// also gives it to an object as its own colour and gets the layer's colour back.
const DrawColor kUseLayer = ColorFromIndex(0);

// Point at distance r and angle a (radians, counter-clockwise from +x) from p; for example
// PolarFrom({0, 0}, 0.25, kPi / 4) is about (0.177, 0.177).
WorldPoint PolarFrom(WorldPoint p, double r, double a) {
  return {p.X + r * std::cos(a), p.Y + r * std::sin(a)};
}

// The size is asserted first so the loop never reads past the end of actual; the 1e-12 tolerance
// absorbs rounding from the trigonometry used for the expected points.
void ExpectPoints(const std::vector<WorldPoint>& actual, const std::vector<WorldPoint>& expected,
                  const std::string& what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(actual[i].X, expected[i].X, 1e-12) << what << " point " << i;
    EXPECT_NEAR(actual[i].Y, expected[i].Y, 1e-12) << what << " point " << i;
  }
}

// Members are built in declaration order, so the private notifier_, declared last, is made after
// ui, whose address it takes, and is destroyed before it.
class DrawObjectTest : public ::testing::Test {
 protected:
  DrawObjectTest() : notifier_(&ui) {
    // Plaid points are hidden so primitive counts in most tests hold no plus marks;
    // PlaidPointsOnAsPlusMarks turns them back on.
    drawing->PlaidPointsOn = false;
  }

  // A 4 x 4 square from (0, 0), counter-clockwise, every point 'L'.
  ObjectClass* Square(int objectType = 'P') {
    ObjectClass* square =
        testsupport::AddOutline(*drawing, "LLLL", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, objectType);
    // Needed after the points exist: the notch tests assert that the first point's NotchDir is
    // true for this counter-clockwise ring, and the side a notch cuts toward follows that flag.
    square->UpdateNotchDirections();
    return square;
  }

  // Only the recorded primitives of one kind, in drawing order.
  std::vector<RecordedPrimitive> Of(PrimitiveKind kind) const { return g.OfKind(kind); }

  ScopedCurrentDrawing drawing;
  FakeDrawingInterface ui;
  RecordingGraphics g;

 private:
  ScopedDrawingNotifier notifier_;
};

TEST_F(DrawObjectTest, ClosedOutlineIsOneFilledPolygonInTheObjectsPen) {
  ObjectClass* square = Square();
  square->SetPattern(PatternType("HATCH"));
  square->SetLineStyle(2);
  square->SetLineWidth(3);
  // The arguments are the object, the given colour, the highlight value, the start point of a
  // single segment (nullptr for the whole object), then the skip-text and skip-visibility values.
  g.DrawObject(square, kUseLayer, 0, nullptr, 0, 0);

  ASSERT_EQ(g.Primitives.size(), 1u);
  const RecordedPrimitive& polygon = g.Primitives[0];
  EXPECT_EQ(polygon.Kind, PrimitiveKind::Polygon);
  ExpectPoints(polygon.Points, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, "square");
  EXPECT_EQ(polygon.Pen.Fill, "HATCH");
  EXPECT_EQ(polygon.Pen.Style, 2);
  EXPECT_EQ(polygon.Pen.Width, 3);
  EXPECT_FALSE(polygon.Pen.Xor);
  // The selected width follows the outline being drawn.
  EXPECT_EQ(SelectedLineWidth(), 4);
}

TEST_F(DrawObjectTest, HighlightedOutlineIsUnfilledXorInTheSelectedStyle) {
  ObjectClass* square = Square();
  square->SetPattern(PatternType("SOLID"));
  square->SetLineWidth(3);
  // Both ways of highlighting, the highlight argument 1 and a selection-tool flag on the object,
  // must give the same unfilled XOR polygon in style 0 and width 4, even though the object has
  // width 3 and a solid pattern.
  for (const bool byTool : {false, true}) {
    SCOPED_TRACE(byTool ? "chosen by a selection tool" : "highlight argument");
    g.Clear();
    square->HighlightFlags = byTool ? DrawFlags::kSecondTool : 0;
    g.DrawObject(square, kUseLayer, byTool ? 0 : 1, nullptr, 0, 0);
    const auto polygons = Of(PrimitiveKind::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].Pen.Fill, "NONE");
    EXPECT_TRUE(polygons[0].Pen.Xor);
    EXPECT_EQ(polygons[0].Pen.Style, 0);
    EXPECT_EQ(polygons[0].Pen.Width, 4);
  }
}

TEST_F(DrawObjectTest, OpenOutlineIsLinesWithoutClosingEdge) {
  // The final 'O' point leaves the outline open, so even with a SOLID pattern no polygon is made
  // and there is no edge back from (4, 4) to (0, 0).
  ObjectClass* open = testsupport::AddOutline(*drawing, "LLO", {{0, 0}, {4, 0}, {4, 4}});
  open->SetPattern(PatternType("SOLID"));
  g.DrawObject(open, kUseLayer, 0, nullptr, 0, 0);
  EXPECT_TRUE(Of(PrimitiveKind::Polygon).empty());
  const auto lines = g.Lines();
  ASSERT_EQ(lines.size(), 2u);
  ExpectPoints(lines[0].Points, {{0, 0}, {4, 0}}, "first edge");
  ExpectPoints(lines[1].Points, {{4, 0}, {4, 4}}, "second edge");
}

TEST_F(DrawObjectTest, WhatEachKindOfObjectDraws) {
  ObjectClass* dot = testsupport::AddOutline(*drawing, "L", {{2, 3}});
  g.DrawObject(dot, kUseLayer, 0, nullptr, 0, 0);
  ASSERT_EQ(g.Primitives.size(), 1u);
  EXPECT_EQ(g.Primitives[0].Kind, PrimitiveKind::Dot);
  ExpectPoints(g.Primitives[0].Points, {{2, 3}}, "dot");

  // A text object with two points draws nothing at all, neither a primitive nor a text.
  ObjectClass* twoPointText = testsupport::AddOutline(*drawing, "LL", {{0, 0}, {1, 0}}, 'T');
  twoPointText->SetText("AB");
  g.Clear();
  g.DrawObject(twoPointText, kUseLayer, 0, nullptr, 0, 0);
  EXPECT_TRUE(g.Primitives.empty());
  EXPECT_TRUE(g.Texts.empty());

  ObjectClass* text = testsupport::AddOutline(*drawing, "L", {{1, 2}}, 'T');
  text->SetText("AB");
  struct Case {
    int skipText;
    int skipVisibility;
    bool drawn;
  };
  // The text shows when skip text is 0, is dropped when it is 1, and comes back when skip
  // visibility is also 1.
  for (const Case c : {Case{0, 0, true}, Case{1, 0, false}, Case{1, 1, true}}) {
    SCOPED_TRACE(testing::Message() << "skip text " << c.skipText << ", skip visibility "
                                    << c.skipVisibility);
    g.Clear();
    g.DrawObject(text, kUseLayer, 0, nullptr, c.skipText, c.skipVisibility);
    ASSERT_EQ(g.Texts.size(), c.drawn ? 1u : 0u);
    if (c.drawn) {
      EXPECT_EQ(g.Texts[0].Text, "AB");
    }
  }

  ObjectClass* dimension =
      testsupport::AddOutline(*drawing, "LLL", {{0, 0}, {3, 0}, {1, 1}}, 'D');
  dimension->DimType = 'H';
  // Text metrics are supplied because a dimension without them draws only its extension lines and
  // no text; no font is needed for this check.
  FontSizeClass metrics;
  testsupport::ScopedTextServices services(nullptr, &metrics);
  g.Clear();
  g.DrawObject(dimension, kUseLayer, 0, nullptr, 0, 0);
  ASSERT_EQ(g.Texts.size(), 1u);
  EXPECT_NE(g.Texts[0].Text.find("3.000"), std::string::npos) << g.Texts[0].Text;

  // Its points form a ring: with two points the third is the first again, so the
  // dimension line runs through P1.
  ObjectClass* twoPointDimension =
      testsupport::AddOutline(*drawing, "LL", {{0, 0}, {0, 2}}, 'D');
  // Both points share x = 0, so for a vertical dimension the first extension line shrinks to the
  // stretch from 0.25 to 0.5 along y = 0.
  twoPointDimension->DimType = 'V';
  g.Clear();
  g.DrawObject(twoPointDimension, kUseLayer, 0, nullptr, 0, 0);
  ASSERT_EQ(g.Texts.size(), 1u);
  EXPECT_NE(g.Texts[0].Text.find("2.000"), std::string::npos) << g.Texts[0].Text;
  ExpectPoints(g.Lines()[0].Points, {{0.25, 0}, {0.5, 0}}, "first extension line");
}

TEST_F(DrawObjectTest, NothingForHiddenSuppressedOrEmptyObjects) {
  ObjectClass* square = Square();
  // The interface hides every object, so nothing is drawn unless the last argument, skip
  // visibility, is 1.
  ui.visible = [](const ObjectClass*) { return false; };
  g.DrawObject(square, kUseLayer, 0, nullptr, 0, 0);
  EXPECT_TRUE(g.Primitives.empty());
  g.DrawObject(square, kUseLayer, 0, nullptr, 0, 1);
  EXPECT_EQ(Of(PrimitiveKind::Polygon).size(), 1u) << "forced visibility draws it";

  ui.visible = nullptr;
  g.Clear();
  // A suppressed graphics object draws nothing even for a visible object; it is reset before the
  // remaining checks.
  g.Suppressed = true;
  g.DrawObject(square, kUseLayer, 0, nullptr, 0, 0);
  EXPECT_TRUE(g.Primitives.empty());
  g.Suppressed = false;

  // An object with no points, and a null object, both draw nothing.
  ObjectClass* empty = drawing->AddObject('P');
  g.DrawObject(empty, kUseLayer, 0, nullptr, 0, 0);
  g.DrawObject(nullptr, kUseLayer, 0, nullptr, 0, 0);
  EXPECT_TRUE(g.Primitives.empty());
}

TEST_F(DrawObjectTest, PenColourComesFromTheGivenObjectOrLayerColour) {
  struct Case {
    const char* what;
    const char* given;
    const char* object;
    const char* layer;
    bool whiteBackground;
    const char* pen;
  };
  // The order of choice: a given colour wins; with USELAYERCOLOR the object's own colour is used,
  // white included; with both on USELAYERCOLOR the layer colour is used, except that a white layer
  // on a white background draws black and a black layer on a black background draws white.
  const Case cases[] = {
      {"forced colour", "RED", "BLUE", "GREEN", true, "RED"},
      {"object colour", "USELAYERCOLOR", "BLUE", "GREEN", true, "BLUE"},
      {"object white stays white", "USELAYERCOLOR", "WHITE", "GREEN", true, "WHITE"},
      {"layer colour", "USELAYERCOLOR", "USELAYERCOLOR", "GREEN", true, "GREEN"},
      {"white layer on white", "USELAYERCOLOR", "USELAYERCOLOR", "WHITE", true, "BLACK"},
      {"white layer on black", "USELAYERCOLOR", "USELAYERCOLOR", "WHITE", false, "WHITE"},
      {"black layer on black", "USELAYERCOLOR", "USELAYERCOLOR", "BLACK", false, "WHITE"},
  };
  ObjectClass* square = Square();
  square->layer = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g.Clear();
    g.BackgroundWhite = c.whiteBackground;
    square->color = ColorFromName(c.object);
    drawing->Layer(3).color = ColorFromName(c.layer);
    g.DrawObject(square, ColorFromName(c.given), 0, nullptr, 0, 0);
    ASSERT_EQ(g.Primitives.size(), 1u);
    EXPECT_EQ(g.Primitives[0].Pen.Color, ColorFromName(c.pen));
  }
}

TEST_F(DrawObjectTest, ConstructionLayerUsesLayerZeroColour) {
  ObjectClass* helper = Square();
  // Layer -1 has no colour of its own here: the pen takes layer 0's colour.
  helper->layer = -1;
  helper->color = kUseLayer;
  drawing->Layer(0).color = ColorFromName("MAGENTA");
  g.DrawObject(helper, kUseLayer, 0, nullptr, 0, 0);
  ASSERT_EQ(g.Primitives.size(), 1u);
  EXPECT_EQ(g.Primitives[0].Pen.Color, ColorFromName("MAGENTA"));
}

// The records of the notch at (0, 0) of the counter-clockwise square, notch scale 1:
// the bisector points into the piece at 45 degrees.
TEST_F(DrawObjectTest, NotchShapesAtASquareCorner) {
  // The notch size at notch scale 1 is s = 0.25; the near edge points sit 2s/3, about 0.167, along
  // each edge from the corner, E1 on the edge coming down from (0, 4) and E2 on the edge toward
  // (4, 0).
  const double s = 0.25;
  const WorldPoint p{0, 0};
  const double in = kPi / 4;  // bisector
  const WorldPoint e1Near{0, 2 * s / 3}, e2Near{2 * s / 3, 0};
  const WorldPoint e1Far{0, s}, e2Far{s, 0};
  // The middle of the double tab lies 2s/3 outside the piece, opposite the bisector: about
  // (-0.118, -0.118).
  const WorldPoint tabMiddle = PolarFrom(p, 2 * s / 3, in + kPi);
  const double across = -kPi / 4;  // from E1 to E2
  // The first double-notch cut runs s along the bisector from E1, ending near (0.177, 0.344); the
  // second cut is the same offset applied from E2.
  const WorldPoint t1 = PolarFrom(e1Near, s, in);
  struct Case {
    const char* what;
    int kind;
    std::vector<WorldPoint> records;
  };
  // Kind 1 cuts in and back along the bisector, kind 3 is a V out of the piece between the near
  // edge points, kind 2 is two parallel cuts joined along the edge, kind 4 is a flat-bottomed tab
  // 0.3 wide across the far edge points, and kind 5 is a cross of 0.5 strokes on the corner.
  const Case cases[] = {
      {"notch: a cut of 0.25 into the piece", 1, {p, PolarFrom(p, s, in), p}},
      {"tab: a V out of the piece", 3, {e1Near, PolarFrom(p, s, in + kPi), e2Near}},
      {"double notch: two parallel cuts",
       2,
       {e1Near, t1, e1Near, e2Near, {e2Near.X + t1.X - e1Near.X, e2Near.Y + t1.Y - e1Near.Y}, e2Near}},
      {"double tab: flat bottom",
       4,
       {e1Far, PolarFrom(tabMiddle, 0.15, across - kPi), PolarFrom(tabMiddle, 0.15, across), e2Far}},
      {"buttonhole: a cross of 0.5 strokes",
       5,
       {p, {0, s}, {0, -s}, p, {s, 0}, {-s, 0}, p}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g.Clear();
    // Each case starts from an empty drawing so the polygon found is the square built for that
    // case.
    drawing->DeleteAllObjects();
    ObjectClass* square = Square();
    ASSERT_TRUE(square->FirstPoint()->NotchDir) << "counter-clockwise";
    square->FirstPoint()->SetNotch(c.kind);
    g.DrawObject(square, kUseLayer, 0, nullptr, 0, 0);
    const auto polygons = Of(PrimitiveKind::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    std::vector<WorldPoint> expected = c.records;
    // The notch records replace the corner (0, 0) in the polygon and the other three corners
    // follow unchanged.
    expected.insert(expected.end(), {{4, 0}, {4, 4}, {0, 4}});
    ExpectPoints(polygons[0].Points, expected, c.what);
  }
}

TEST_F(DrawObjectTest, NotchScaleAndSideChangeTheCut) {
  // Scale 2 doubles the cut to 0.5, and with NotchDir false it points out of the piece along kPi /
  // 4 + kPi, so the tip lands near (-0.354, -0.354).
  drawing->NotchScale = 2.0;
  ObjectClass* square = Square();
  square->FirstPoint()->SetNotch(1);
  square->FirstPoint()->NotchDir = false;  // as if the outline ran clockwise
  g.DrawObject(square, kUseLayer, 0, nullptr, 0, 0);
  const auto polygons = Of(PrimitiveKind::Polygon);
  ASSERT_EQ(polygons.size(), 1u);
  ExpectPoints({polygons[0].Points[1]}, {PolarFrom({0, 0}, 0.5, kPi / 4 + kPi)}, "tip");
}

TEST_F(DrawObjectTest, CurveIsDrawnThroughItsSamples) {
  // The curve is drawn through five samples; the 'C' point is only the curve's corner and is not a
  // vertex of the polygon.
  ScopedXarcPieces pieces(5);
  // L(0,0) X(4,0) C(8,0) L(8,4): a curve from (4, 0) to (8, 4) with its corner at (8, 0).
  ObjectClass* piece = testsupport::AddOutline(*drawing, "LXCL", {{0, 0}, {4, 0}, {8, 0}, {8, 4}});
  g.DrawObject(piece, kUseLayer, 0, nullptr, 0, 0);
  const auto polygons = Of(PrimitiveKind::Polygon);
  ASSERT_EQ(polygons.size(), 1u);
  const auto& points = polygons[0].Points;
  // (0, 0), X at (4, 0), five samples ending at (8, 4), then the 'L' point (8, 4) itself, which is
  // why points 5 and 6 coincide.
  ASSERT_EQ(points.size(), 1u + 5u + 1u);
  ExpectPoints({points[0], points[1], points[5], points[6]}, {{0, 0}, {4, 0}, {8, 4}, {8, 4}},
               "ends of the curve");
  // The middle sample lies on the quarter ellipse about O = (4, 4).
  const double t = -kPi / 2 - 2 * (kPi / 2) / 4;
  ExpectPoints({points[3]}, {{4 + std::cos(t) * -4 + std::sin(t) * 0, 4 + std::cos(t) * 0 + std::sin(t) * 4}},
               "middle sample");
}

TEST_F(DrawObjectTest, DoubleTabOnACurveStartCollapsesTheNearSamples) {
  ScopedXarcPieces pieces(40);
  ObjectClass* piece = testsupport::AddOutline(*drawing, "LXCL", {{0, 0}, {4, 0}, {8, 0}, {8, 4}});
  // Kind 4, the double tab, at the curve's start X.
  PointClass* x = PointAt(*piece, 1);
  x->SetNotch(4);
  g.DrawObject(piece, kUseLayer, 0, nullptr, 0, 0);
  const auto polygons = Of(PrimitiveKind::Polygon);
  ASSERT_EQ(polygons.size(), 1u);
  const auto& points = polygons[0].Points;
  // (0, 0), four notch records, the 40 samples, then the curve's end point itself.
  ASSERT_EQ(points.size(), 1u + 4u + 40u + 1u);
  const WorldPoint edge = points[4];  // E2: 0.25 from X toward the corner
  EXPECT_NEAR(edge.X, 4.25, 1e-12);
  EXPECT_NEAR(edge.Y, 0.0, 1e-12);
  int collapsed = 0;
  // Indices 5 to 44 are the 40 samples; any sample closer to X than the tab's reach of 0.25 must
  // have been replaced by the edge point E2 rather than left inside the tab.
  for (std::size_t i = 5; i < 45; ++i) {
    const double fromX = std::hypot(points[i].X - 4, points[i].Y);
    if (points[i] == edge) {
      ++collapsed;
    } else {
      EXPECT_GE(fromX, 0.25 - 1e-12) << "sample " << i - 5 << " is inside the tab";
    }
  }
  EXPECT_GE(collapsed, 2) << "X itself and the samples near it";
}

// A notch that cuts a curve makes the edge point where the outline leaves it, and
// the curve's samples inside the notch's reach become that very point: at the
// curve's start the notch's last record, at its end the notch's first. Both ends
// are notched, so that each end must be cut by its own notch.
TEST_F(DrawObjectTest, CurveSamplesInsideACuttingNotchAreItsEdgePoint) {
  struct Case {
    int kind;
    std::size_t records;  // notch records of the kind
    double reach;         // from the notched point to its edge points
  };
  // Kinds 2 and 3 leave the outline at the near edge points, 2/3 of 0.25 from the notched point;
  // kind 4 uses the far ones at 0.25. The record counts match the shapes in
  // NotchShapesAtASquareCorner.
  const Case cases[] = {{2, 6, 2.0 / 3 * 0.25}, {3, 3, 2.0 / 3 * 0.25}, {4, 4, 0.25}};
  constexpr std::size_t kSamples = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    ScopedXarcPieces pieces(static_cast<int>(kSamples));
    ObjectClass* piece =
        testsupport::AddOutline(*drawing, "LXCL", {{0, 0}, {4, 0}, {8, 0}, {8, 4}});
    const PointClass* x = PointAt(*piece, 1);
    const PointClass* e = PointAt(*piece, 3);
    // Both the curve's start X and its end point E are notched, so X's notch records and E's
    // replace those points in the polygon.
    piece->SetPointNotch(PointAt(*piece, 1), c.kind);
    piece->SetPointNotch(PointAt(*piece, 3), c.kind);
    g.Clear();
    g.DrawObject(piece, kUseLayer, 0, nullptr, 0, 0);
    const auto polygons = Of(PrimitiveKind::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    const auto& points = polygons[0].Points;
    // (0, 0), the notch of X, the samples, the notch of E.
    ASSERT_EQ(points.size(), 1 + c.records + kSamples + c.records);
    const std::size_t firstSample = 1 + c.records;
    // Each edge point lies on the way from its notch to the curve's corner (8, 0).
    const struct {
      const PointClass* point;
      WorldPoint edge;
      WorldPoint expected;
    } ends[] = {{x, points[c.records], {4 + c.reach, 0}},
                {e, points[firstSample + kSamples], {8, 4 - c.reach}}};
    for (const auto& end : ends) {
      const WorldPoint at{end.point->x, end.point->y};
      ExpectPoints({end.edge}, {end.expected}, "edge point");
      int collapsed = 0;
      for (std::size_t i = firstSample; i < firstSample + kSamples; ++i) {
        if (points[i] == end.edge) {
          ++collapsed;
        } else {
          EXPECT_GE(std::hypot(points[i].X - at.X, points[i].Y - at.Y), c.reach - 1e-12)
              << "sample " << i - firstSample << " is inside the notch at (" << at.X << ", "
              << at.Y << ")";
        }
      }
      EXPECT_GE(collapsed, 2) << "the notched point itself and the sample next to it";
    }
    // Removes this case's piece so the next case starts from a drawing without it.
    drawing->DeleteObject(piece);
  }
}

TEST_F(DrawObjectTest, OneSegmentDrawsEachNotchOnce) {
  ObjectClass* square = Square();
  PointClass* p0 = PointAt(*square, 0);
  PointClass* p1 = PointAt(*square, 1);
  p1->SetNotch(1);
  // The bisector at the corner (4, 0) points into the square at 3kPi / 4, so the cut's tip is
  // about (3.823, 0.177).
  const WorldPoint tip = PolarFrom({4, 0}, 0.25, 3 * kPi / 4);

  // Drawing from p0 draws only the segment to p1 and, since it ends at p1, p1's notch; segments
  // are drawn in XOR even with highlight 0.
  g.DrawObject(square, kUseLayer, 0, p0, 0, 0);
  auto lines = g.Lines();
  // The cut is stroked once: in XOR its way back would erase its way in.
  ASSERT_EQ(lines.size(), 2u) << "the edge up to the notch and the notch's cut";
  ExpectPoints(lines[0].Points, {{0, 0}, {4, 0}}, "edge");
  ExpectPoints(lines[1].Points, {{4, 0}, tip}, "cut");
  EXPECT_TRUE(lines[0].Pen.Xor);
  EXPECT_EQ(g.XorResidue().size(), 2u) << "the cut stays on the screen";

  g.Clear();
  // From p1 only the edge to p2 is drawn: p1's notch belongs to the segment that ends there.
  g.DrawObject(square, kUseLayer, 0, p1, 0, 0);
  lines = g.Lines();
  ASSERT_EQ(lines.size(), 1u) << "the notch at the start was drawn already";
  ExpectPoints(lines[0].Points, {{4, 0}, {4, 4}}, "next edge");
}

// Segments next to notches drawn in XOR in the orders the selection tools use: a
// lone segment drawn twice (in the old look, then the selected look, and back), and
// the highlight redraw, which draws each picked segment with the one before it and
// then clears bit 0x200 on the points it drew. Every order ends where it began, and
// one redraw pass shows each notch of its segments exactly once.
TEST_F(DrawObjectTest, SegmentsNextToNotchesDrawnTwiceRestoreEveryPixel) {
  ObjectClass* square = Square();
  for (int i = 0; i < 4; ++i) PointAt(*square, i)->SetNotch(1 + i);  // kinds 1 to 4
  const DrawColor white = ColorFromName("WHITE");
  const DrawColor red = ColorFromName("LIGHTRED");
  // Every draw here uses highlight 1 and draws one segment starting at point i.
  const auto segment = [&](int i, DrawColor color) {
    g.DrawObject(square, color, 1, PointAt(*square, i), 0, 0);
  };
  // For example redraw(1) draws segments 1 and 0 in white, then clears bit 0x200 on points 1, 0
  // and 2.
  const auto redraw = [&](int i) {
    segment(i, white);
    segment((i + 3) % 4, white);
    for (int k : {i, (i + 3) % 4, (i + 1) % 4}) PointAt(*square, k)->HighlightFlags &= ~0x200u;
  };
  const auto select = [&](int i) {
    segment(i, white);
    segment(i, red);
  };
  const auto unselect = [&](int i) {
    segment(i, red);
    segment(i, white);
  };

  // One segment drawn once must leave something on the screen, so the following empty-residue
  // check is not passed by drawing nothing.
  segment(1, white);
  ASSERT_FALSE(g.XorResidue().empty());
  segment(1, white);
  EXPECT_TRUE(g.XorResidue().empty()) << "one segment twice";

  select(1);
  select(2);
  unselect(1);
  unselect(2);
  EXPECT_TRUE(g.XorResidue().empty()) << "select and unselect next to each other";

  select(1);
  // The residue after a selection is kept so two redraws can be shown to bring it back to the same
  // size.
  const std::vector<RecordedPrimitive> selected = g.XorResidue();
  redraw(1);
  redraw(1);
  EXPECT_EQ(g.XorResidue().size(), selected.size()) << "two redraws after a selection";
  unselect(1);
  EXPECT_TRUE(g.XorResidue().empty());

  g.Clear();
  redraw(2);
  // Segments 1 and 2: the notches at points 1, 2 and 3 each shown once (the double
  // notch by its two cuts and the stroke between them, the tab by its 2 strokes,
  // the double tab by its 3) and the two edges between them.
  EXPECT_EQ(g.XorResidue().size(), 3u + 2u + 3u + 2u);
  redraw(2);
  EXPECT_TRUE(g.XorResidue().empty()) << "the redraw twice";
}

// Highlighting or dragging draws single segments in XOR: every cut of a notch must
// stay on the screen, and the same drawing again must take all of it away.
TEST_F(DrawObjectTest, EveryCutOfANotchShowsOnceInXor) {
  const struct {
    int kind;
    std::size_t strokes;  // the edge before the notch, then the notch's own
  } cases[] = {{1, 1 + 1}, {2, 1 + 3}, {3, 1 + 2}, {4, 1 + 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    g.Clear();
    drawing->DeleteAllObjects();
    ObjectClass* square = Square();
    PointAt(*square, 1)->SetNotch(c.kind);
    g.DrawObject(square, kUseLayer, 1, PointAt(*square, 0), 0, 0);
    EXPECT_EQ(g.XorResidue().size(), c.strokes);
    EXPECT_EQ(g.Lines().size(), c.strokes) << "no stroke drawn twice";
    g.DrawObject(square, kUseLayer, 1, PointAt(*square, 0), 0, 0);
    EXPECT_TRUE(g.XorResidue().empty());
  }
}

TEST_F(DrawObjectTest, OneSegmentFromACurveCornerStartsAtTheCurve) {
  ScopedXarcPieces pieces(3);
  ObjectClass* piece = testsupport::AddOutline(*drawing, "LXCL", {{0, 0}, {4, 0}, {8, 0}, {8, 4}});
  // Starting from the curve's corner 'C', the segment drawn is the whole curve from X (4, 0) to
  // its end (8, 4), as chords through the samples.
  g.DrawObject(piece, kUseLayer, 0, PointAt(*piece, 2), 0, 0);
  const auto lines = g.Lines();
  ASSERT_GE(lines.size(), 2u) << "the chords of the curve";
  ExpectPoints({lines.front().Points[0], lines.back().Points[1]}, {{4, 0}, {8, 4}}, "curve ends");
  for (const auto& line : lines) EXPECT_GE(line.Points[0].X, 4.0) << "nothing before the curve";
}

TEST_F(DrawObjectTest, PlaidPointsAsPlusMarksWhenShown) {
  ObjectClass* square = Square();
  // The first plaid point gets yellow and the main one red; both marks have half size 3 and style
  // 0.
  square->AddPlaidPoint(1, 1);
  PointClass* main = square->AddPlaidPoint(2, 2);
  square->SetMainPlaidPoint(main);
  g.DrawObject(square, kUseLayer, 0, nullptr, 0, 0);
  EXPECT_TRUE(Of(PrimitiveKind::PlusMark).empty()) << "plaid points hidden";

  drawing->PlaidPointsOn = true;
  g.Clear();
  g.DrawObject(square, kUseLayer, 0, nullptr, 0, 0);
  const auto marks = Of(PrimitiveKind::PlusMark);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0].Pen.Color, ColorFromName("YELLOW"));
  EXPECT_EQ(marks[1].Pen.Color, ColorFromName("RED"));
  for (const auto& mark : marks) {
    EXPECT_EQ(mark.HalfSize, 3);
    EXPECT_EQ(mark.MarkStyle, 0);
  }
}

TEST_F(DrawObjectTest, VertexMarksAndNames) {
  ScopedXarcPieces pieces(3);
  ObjectClass* piece = testsupport::AddOutline(*drawing, "LXCL", {{0, 0}, {4, 0}, {8, 0}, {8, 4}});
  // With vertices hidden only this point, marked by point style and the first tool, gets an X
  // mark: half size 5, light red, in XOR.
  PointAt(*piece, 3)->HighlightFlags = DrawFlags::kPointStyle | DrawFlags::kFirstTool;
  g.DrawObject(piece, kUseLayer, 0, nullptr, 0, 0);
  auto marks = Of(PrimitiveKind::XMark);
  ASSERT_EQ(marks.size(), 1u) << "only the selected point while vertices are hidden";
  EXPECT_EQ(marks[0].HalfSize, 5);
  EXPECT_EQ(marks[0].Pen.Color, ColorFromName("LIGHTRED"));
  EXPECT_TRUE(marks[0].Pen.Xor);

  drawing->VerticesOn = true;
  drawing->PointNamesOn = true;
  // With vertices shown every point gets a half-size-4 mark; the curve corner at index 2 is green
  // and the others, this one included despite its extra-mark flag, light cyan.
  PointAt(*piece, 3)->HighlightFlags = DrawFlags::kPointStyle | DrawFlags::kExtraMark;
  g.Clear();
  g.DrawObject(piece, kUseLayer, 0, nullptr, 0, 0);
  marks = Of(PrimitiveKind::XMark);
  ASSERT_EQ(marks.size(), 4u);
  const char* colours[] = {"LIGHTCYAN", "LIGHTCYAN", "GREEN", "LIGHTCYAN"};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(marks[i].HalfSize, 4) << i;
    EXPECT_EQ(marks[i].Pen.Color, ColorFromName(colours[i])) << i;
  }
  ASSERT_EQ(g.Texts.size(), 4u);
  EXPECT_EQ(g.Texts[2].Text, "p2");
  // Names sit 0.2 right of their point, so p2 at (8, 0) has its name at (8.2, 0), in the dimension
  // text size with the default font.
  EXPECT_DOUBLE_EQ(g.Texts[2].X, 8.2);
  EXPECT_DOUBLE_EQ(g.Texts[2].Y, 0.0);
  EXPECT_DOUBLE_EQ(g.Texts[2].Height, g.DimTextSize);
  EXPECT_EQ(g.Texts[2].Mode, 0);
  EXPECT_EQ(g.Texts[2].Font, FontTypeClass().Name);
}

TEST_F(DrawObjectTest, NamesWithoutVerticesShowOnlyTheNamedPoints) {
  ObjectClass* piece = testsupport::AddOutline(*drawing, "LLLL", {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  drawing->PointNamesOn = true;
  // Points whose names are emptied are left out, so only p1 and p3 get a name, and no X marks
  // appear.
  PointAt(*piece, 0)->SetName("");
  PointAt(*piece, 2)->SetName("");
  g.DrawObject(piece, kUseLayer, 0, nullptr, 0, 0);
  EXPECT_TRUE(Of(PrimitiveKind::XMark).empty());
  ASSERT_EQ(g.Texts.size(), 2u);
  EXPECT_EQ(g.Texts[0].Text, "p1");
  EXPECT_EQ(g.Texts[1].Text, "p3");
}

TEST_F(DrawObjectTest, GradingArrowWithNameAndValues) {
  ObjectClass* square = Square();
  PointClass* p = PointAt(*square, 1);
  // The arrow at (4, 0) with values (1, 1) ends at (5, 1); its head strokes are 1 long, as the
  // distance check on the second line shows.
  p->NewArrow(1, 1, "A1");
  g.ArrowDisplayAnswer = 0;
  g.DrawObject(square, kUseLayer, 0, nullptr, 0, 0);

  const auto lines = g.Lines();
  ASSERT_EQ(lines.size(), 3u) << "line and head";
  ExpectPoints(lines[0].Points, {{4, 0}, {5, 1}}, "arrow");
  EXPECT_NEAR(std::hypot(lines[1].Points[1].X - 5, lines[1].Points[1].Y - 1), 1.0, 1e-12);
  EXPECT_EQ(lines[0].Pen.Color, g.SnapMarkerColor());
  ASSERT_EQ(g.Texts.size(), 2u);
  EXPECT_EQ(g.Texts[0].Text, "A1");
  EXPECT_DOUBLE_EQ(g.Texts[0].X, 4.8);
  EXPECT_DOUBLE_EQ(g.Texts[0].Y, 0.0);
  // Display mode 0 shows the length and direction: sqrt(2) is 1.41 and atan2(1, 1) is 45 degrees.
  // The value text sits 0.8 below the name, both 0.8 right of the point.
  EXPECT_EQ(g.Texts[1].Text, "(1.41,45)");
  EXPECT_DOUBLE_EQ(g.Texts[1].X, 4.8);
  EXPECT_DOUBLE_EQ(g.Texts[1].Y, -0.8);

  // With all three switches off neither the arrow nor its texts are drawn.
  g.ShowArrowsAnswer = g.ShowArrowNamesAnswer = g.ShowArrowValuesAnswer = false;
  g.Clear();
  g.DrawObject(square, kUseLayer, 0, nullptr, 0, 0);
  EXPECT_TRUE(g.Lines().empty());
  EXPECT_TRUE(g.Texts.empty());
}

TEST_F(DrawObjectTest, ArrowAtTheCurrentSize) {
  ObjectClass* square = Square();
  PointClass* p = PointAt(*square, 2);
  p->NewArrow(1, 0, "A");
  // With current layer 3 the arrow is drawn at size 3 with the break point's (0, 2), from (4, 4)
  // to (4, 6), not with the (1, 0) given to NewArrow.
  p->Arrow()->SetBreakPoint(3, 0, 2);
  drawing->CurrentLayer = 3;
  g.ShowArrowNamesAnswer = g.ShowArrowValuesAnswer = false;
  g.DrawObject(square, kUseLayer, 0, nullptr, 0, 0);
  const auto lines = g.Lines();
  ASSERT_FALSE(lines.empty());
  ExpectPoints(lines[0].Points, {{4, 4}, {4, 6}}, "size 3 arrow");
}

TEST(DrawGradingArrowTest, ZeroArrowIsAStemWithACrossedSquare) {
  // A length of 0 and one of 0.00005 both draw the zero arrow: a stem of k = 0.6 up from (1, 2)
  // and a square of side 2k above it, crossed by its two diagonals.
  for (const double length : {0.0, 0.00005}) {
    RecordingGraphics g;
    g.DrawGradingArrow(1, 2, length, 0, 1.0, 1);
    const double k = 0.6;
    const std::vector<std::vector<WorldPoint>> expected = {
        {{1, 2}, {1, 2 + k}},
        {{1 - k, 2 + 3 * k}, {1 + k, 2 + 3 * k}},
        {{1 - k, 2 + k}, {1 + k, 2 + k}},
        {{1 - k, 2 + 3 * k}, {1 + k, 2 + k}},
        {{1 - k, 2 + k}, {1 + k, 2 + 3 * k}},
    };
    const auto lines = g.Lines();
    ASSERT_EQ(lines.size(), expected.size()) << length;
    for (std::size_t i = 0; i < expected.size(); ++i) ExpectPoints(lines[i].Points, expected[i], "stroke");
  }
  RecordingGraphics g;
  // At 0.001 a normal arrow is drawn, its line and two head strokes; kind 7 draws nothing.
  g.DrawGradingArrow(0, 0, 0.001, 0, 1.0, 1);
  EXPECT_EQ(g.Lines().size(), 3u) << "long enough for an arrow";
  g.Clear();
  g.DrawGradingArrow(0, 0, 1, 0, 1.0, 7);
  EXPECT_TRUE(g.Lines().empty()) << "unknown kind";
}

TEST_F(DrawObjectTest, XorDrawingTwiceLeavesNothing) {
  ScopedXarcPieces pieces(6);
  drawing->VerticesOn = true;
  drawing->PlaidPointsOn = true;
  // The piece mixes a curve, a buttonhole notch, a grading arrow, a plaid point and vertex marks
  // so that every kind of XOR stroke has to cancel on the second draw.
  ObjectClass* piece = testsupport::AddOutline(*drawing, "LXCLL", {{0, 0}, {4, 0}, {8, 0}, {8, 4}, {0, 4}});
  piece->UpdateNotchDirections();
  PointAt(*piece, 0)->SetNotch(5);
  PointAt(*piece, 3)->NewArrow(1, 0.5, "A");
  piece->AddPlaidPoint(2, 2);
  g.DrawObjectXor(piece);
  ASSERT_FALSE(g.XorResidue().empty());
  g.DrawObjectXor(piece);
  EXPECT_TRUE(g.XorResidue().empty());
}

TEST_F(DrawObjectTest, SegmentSelectionDrawsTheNeighbouringSegmentWider) {
  ObjectClass* square = Square();
  square->SetLineWidth(2);
  // The segment style on point 1 draws only the segment after it, (4, 0) to (4, 4), in light green
  // XOR at the selected width of 4; the object's own width of 2 is restored afterwards.
  PointAt(*square, 1)->HighlightFlags = DrawFlags::kSegmentStyle | DrawFlags::kSecondTool;
  g.DrawObject(square, kUseLayer, 0, nullptr, 0, 0);
  const auto lines = g.Lines();
  ASSERT_EQ(lines.size(), 1u);
  ExpectPoints(lines[0].Points, {{4, 0}, {4, 4}}, "segment after the point");
  EXPECT_EQ(lines[0].Pen.Color, ColorFromName("LIGHTGREEN"));
  EXPECT_TRUE(lines[0].Pen.Xor);
  EXPECT_EQ(lines[0].Pen.Width, 4) << "selected width of the raised line width";
  EXPECT_EQ(square->GetLineWidth(), 2) << "put back";
}

TEST_F(DrawObjectTest, InsertDrawsItsSymbolPartsWithVerticesOffQuietly) {
  auto symbol = std::make_unique<SymbolClass>("Star");
  ObjectClass* part = symbol->AddObject('P');
  part->AddPoint(0, 0, 'L');
  part->AddPoint(1, 0, 'L');
  part->AddPoint(1, 1, 'L');
  drawing->AddSymbol(std::move(symbol));
  drawing->VerticesOn = true;
  ObjectClass* insert = testsupport::AddOutline(*drawing, "L", {{10, 20}}, 'I');
  insert->SetSymbolName("Star");
  // The insert's highlight flag makes its parts draw in XOR.
  insert->HighlightFlags = DrawFlags::kFirstTool;

  g.DrawObject(insert, kUseLayer, 0, nullptr, 0, 0);
  const auto polygons = Of(PrimitiveKind::Polygon);
  ASSERT_EQ(polygons.size(), 1u);
  // The symbol's part is moved by the insert point (10, 20).
  ExpectPoints(polygons[0].Points, {{10, 20}, {11, 20}, {11, 21}}, "placed part");
  EXPECT_TRUE(polygons[0].Pen.Xor) << "the insert's highlight passes to its parts";
  EXPECT_TRUE(drawing->VerticesOn);
  // While the parts draw, Vertices is switched off and then back on through the interface, so
  // VerticesOn ends as it began.
  const std::vector<FakeDrawingInterface::Notification> expected = {{"Vertices", false, true},
                                                                    {"Vertices", true, true}};
  EXPECT_EQ(ui.notifications, expected);
}

TEST_F(DrawObjectTest, InsertInsideItsOwnSymbolIsNotExpandedAgain) {
  auto symbol = std::make_unique<SymbolClass>("Loop");
  ObjectClass* line = symbol->AddObject('P');
  line->AddPoint(0, 0, 'L');
  line->AddPoint(1, 0, 'O');
  ObjectClass* inner = symbol->AddObject('I');
  inner->AddPoint(0, 0, 'L');
  inner->SetSymbolName("Loop");
  drawing->AddSymbol(std::move(symbol));
  // The symbol holds an insert of itself; that inner insert is not expanded, so only the symbol's
  // one open line is drawn.
  ObjectClass* insert = testsupport::AddOutline(*drawing, "L", {{0, 0}}, 'I');
  insert->SetSymbolName("Loop");
  g.DrawObject(insert, kUseLayer, 0, nullptr, 0, 0);
  EXPECT_EQ(g.Lines().size(), 1u) << "the symbol's line, once";
}

TEST_F(DrawObjectTest, RedrawAllDrawsTheCollectedObjectsInOrder) {
  ObjectClass* first = testsupport::AddOutline(*drawing, "L", {{1, 1}});
  ObjectClass* second = testsupport::AddOutline(*drawing, "L", {{2, 2}});
  ObjectClass* third = testsupport::AddOutline(*drawing, "L", {{3, 3}});
  // The interface hides the second object, so collection and RedrawAll both keep the first and
  // third in drawing order.
  ui.visible = [second](const ObjectClass* o) { return o != second; };

  EXPECT_EQ(CollectVisibleObjects(g, 0), (std::vector<ObjectClass*>{first, third}));
  g.RedrawAll();
  auto dots = Of(PrimitiveKind::Dot);
  ASSERT_EQ(dots.size(), 2u);
  EXPECT_EQ(dots[0].Points[0].X, 1);
  EXPECT_EQ(dots[1].Points[0].X, 3);

  // A view's own filter replaces the drawing interface's rule.
  std::vector<int> views;
  // With a filter set for the current view 1, the interface's rule no longer applies: the second
  // object reappears, the first is dropped, and the filter is asked once for each of the three
  // objects.
  g.ObjectFilter = [&](const ObjectClass* o, int view) {
    views.push_back(view);
    return o != first;
  };
  g.Views.resize(2);
  g.CurrentView = 1;
  g.Clear();
  g.RedrawAll();
  dots = Of(PrimitiveKind::Dot);
  ASSERT_EQ(dots.size(), 2u);
  EXPECT_EQ(dots[0].Points[0].X, 2);
  EXPECT_EQ(dots[1].Points[0].X, 3);
  EXPECT_EQ(views, (std::vector<int>{1, 1, 1}));
}

// ---- Grading-arrow values -------------------------------------------------------

class ArrowValueTest : public ::testing::Test {
 protected:
  ArrowValueTest() {
    // dX by size: 0: 1, 1: 1 (no break point), 2: 3, 3..: 3 (no break point).
    arrow.SetBreakPoint(0, 1, 2);
    arrow.SetBreakPoint(2, 3, -1);
  }
  ScopedCurrentDrawing drawing;
  RecordingGraphics g;
  ArrowPointClass arrow;
};

// ArrowAboutLayer is the base size from which values are summed. For example base 0, size 3 gives
// X = 1 + 3 + 3 = 7 and Y = 2 - 1 - 1 = 0; base 2, size 0 adds two steps of (1, 2) to give (2, 4).
TEST_F(ArrowValueTest, CumulativeAndStepValuesWalkFromTheBaseSize) {
  struct Case {
    int base;
    int size;
    double cumulativeX, cumulativeY, stepX, stepY;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0},    {0, 1, 1, 2, 1, 2},   {0, 2, 4, 1, 3, -1},
      {0, 3, 7, 0, 3, -1},   {2, 2, 0, 0, 0, 0},   {2, 1, 1, 2, 1, 2},
      {2, 0, 2, 4, 1, 2},    {2, 3, 3, -1, 3, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "base " << c.base << ", size " << c.size);
    drawing->ArrowAboutLayer = c.base;
    EXPECT_DOUBLE_EQ(ArrowCumulativeX(g, arrow, c.size), c.cumulativeX);
    EXPECT_DOUBLE_EQ(ArrowCumulativeY(g, arrow, c.size), c.cumulativeY);
    EXPECT_DOUBLE_EQ(ArrowStepX(g, arrow, c.size), c.stepX);
    EXPECT_DOUBLE_EQ(ArrowStepY(g, arrow, c.size), c.stepY);
  }
  // DisplayFactor scales the values shown: base 0, size 2 gives X = 4 * 2.54.
  g.DisplayFactor = 2.54;
  drawing->ArrowAboutLayer = 0;
  EXPECT_DOUBLE_EQ(ArrowCumulativeX(g, arrow, 2), 4 * 2.54) << "display units";
}

TEST_F(ArrowValueTest, TextsByDisplayModeAndBlankRule) {
  struct Case {
    int mode;
    int size;
    bool keep;
    const char* first;
    const char* second;
  };
  // Mode 1 shows the size's own values, mode 2 the steps, mode 3 the cumulative values and mode 0
  // length and direction: (3, -1) is sqrt(10) = 3.16 at atan2(-1, 3), which rounds to 342 degrees.
  // A size with no break point of its own, or with the same steps as the size before, shows "" and
  // " " unless keep is true. Mode 9 gives empty texts.
  const Case cases[] = {
      {1, 0, false, "1.00", "2.00"},
      {1, 1, false, "", " "},          // size 1 has no break point of its own
      {1, 1, true, "1.00", "2.00"},
      {0, 2, false, "3.16", "342"},    // length and direction of (3, -1)
      {0, 3, false, "", " "},
      {3, 2, false, "4.00", "1.00"},   // cumulative
      {2, 2, false, "3.00", "-1.00"},  // steps
      {2, 3, false, "", " "},          // the same steps as size 2
      {2, 3, true, "3.00", "-1.00"},
      {4, 2, false, "0.93", "278"},    // polar, less the base size's
      {9, 2, true, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", size " << c.size);
    g.ArrowDisplayAnswer = c.mode;
    EXPECT_EQ(ArrowFirstValueText(g, arrow, c.size, c.keep), c.first);
    EXPECT_EQ(ArrowSecondValueText(g, arrow, c.size, c.keep), c.second);
  }
}

TEST(ArrowValueFormatTest, ValueTextByUnit) {
  RecordingGraphics g;
  struct Case {
    int unit;
    double value;
    const char* text;
    int denominator;
  };
  // Unit 0 gives two decimals, and exponent form for large values; 7 gives two decimals with
  // denominator 1; 6 shows ten times the value with denominator 10; 1 to 5 give feet and inches
  // with fractions in halves up to 32nds; -1 falls back to unit 0's text and denominator 2. For
  // example 13.5 in unit 1 is 1 foot and 1.5 inches, "1'1-1/2\"".
  const Case cases[] = {
      {0, 1.41421356, "1.41", 2},     {0, -2.5, "-2.50", 2},
      {0, 12345.6, "1.235E4", 2},   {7, 3.14159, "3.14", 1},
      {6, 1.234, "12.34", 10},        {1, 13.5, "1'1-1/2\"", 2},
      {2, -0.25, "-1/4\"", 4},        {3, 0.375, "3/8\"", 8},
      {4, 6.0625, "6-1/16\"", 16},    {5, 24.0, "2'", 32},
      {-1, 1.5, "1.50", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "unit " << c.unit << ", value " << c.value);
    g.ArrowUnitAnswer = c.unit;
    EXPECT_EQ(FormatArrowValue(g, c.value), c.text);
    EXPECT_EQ(ArrowFractionDenominator(g), c.denominator);
  }
}

TEST(ArrowValueFormatTest, ParsesTypedValues) {
  RecordingGraphics g;
  g.ArrowUnitAnswer = 3;
  // Feet and fractional inches are read back to inches: 1 foot plus 6.5 inches is 18.5.
  EXPECT_DOUBLE_EQ(ParseArrowValue(g, "1'6-1/2\""), 18.5);
  EXPECT_DOUBLE_EQ(ParseArrowValue(g, "-3/8"), -0.375);
  g.ArrowUnitAnswer = 6;
  // Unit 6 divides the typed value by ten, the reverse of its display.
  EXPECT_DOUBLE_EQ(ParseArrowValue(g, "12.5"), 1.25) << "millimetres read as centimetres";
  g.ArrowUnitAnswer = 0;
  // Text that is not a number reads as 0.
  EXPECT_DOUBLE_EQ(ParseArrowValue(g, "abc"), 0.0);
}

}  // namespace
