// Draws a pattern piece (a curve, notches of every kind, point names, grading arrows,
// a plaid point) into a picture (PNG, in the test output folder) for a person to look
// at, and checks that the marks left ink where they belong.
#include <gtest/gtest.h>

#include <string>

#include "model/drawing.h"
#include "model/embedded_font.h"
#include "model/font_type.h"
#include "model/graphics.h"
#include "tests/model/image/image_graphics.h"
#include "tests/support/model_builders.h"
#include "tests/support/recording_graphics.h"

using testsupport::ScopedCurrentDrawing;
using testsupport::ScopedTextServices;

namespace {

constexpr double kScale = 60.0;  // pixels per inch

std::string OutputPath(const char* name) {
  return std::string(VESTREL_TEST_OUTPUT_DIR) + "/" + name;
}

TEST(ObjectImageTest, PatternPieceWithCurveNotchesNamesAndArrows) {
  VrBorlandFont font;
  FontSizeClass metrics;
  ScopedTextServices services(&font, &metrics);
  ScopedCurrentDrawing drawing;
  drawing->PointNamesOn = true;
  drawing->VerticesOn = true;
  drawing->PlaidPointsOn = true;

  // Counter-clockwise: a straight hem, a curved side seam, a shoulder and a centre
  // front with a double notch and a buttonhole.
  ObjectClass* piece = drawing->AddObject('P');
  struct P {
    double x, y;
    int type;
    int notch;
    const char* name;
  };
  const P points[] = {
      {1, 1, 'L', 0, "A"},   {5, 1, 'L', 1, "B"},   {8, 1, 'X', 0, "C"}, {8, 6, 'C', 0, ""},
      {5, 8, 'L', 3, "D"},   {1, 8, 'L', 0, "E"},   {1, 5.5, 'L', 2, "F"}, {1, 3, 'L', 5, "G"},
  };
  for (const P& p : points) {
    PointClass* added = piece->AddPoint(p.x, p.y, p.type);
    added->SetName(p.name);
  }
  piece->UpdateNotchDirections();
  PointClass* point = piece->FirstPoint();
  for (const P& p : points) {
    point->SetNotch(p.notch);
    point = point->Next();
  }
  piece->SetLineWidth(2);
  piece->color = ColorFromName("BLUE");
  piece->AddPlaidPoint(4, 4);
  // Grading arrows: one that moves the side seam out, one zero arrow.
  piece->FirstPoint()->Next()->Next()->NewArrow(1.5, -0.5, "side");
  piece->FirstPoint()->NewArrow(0, 0, "fixed");

  ImageGraphics g(760, 600);
  g.View().Scale = kScale;
  g.DimTextSize = 0.3;
  g.DrawObject(piece, ColorFromIndex(0), 0, nullptr, 0, 0);

  EXPECT_TRUE(g.Image.save(QString::fromStdString(OutputPath("pattern_piece.png")), "PNG"));

  // The outline, the curve's middle, the notch cut into the hem, the arrow's head,
  // the zero arrow's square and a point name.
  EXPECT_GT(g.InkNear(3, 1, 2), 0) << "hem";
  EXPECT_GT(g.InkNear(7.1213, 5.1213, 3), 0) << "side curve";
  EXPECT_GT(g.InkNear(5, 1.2, 3), 0) << "hem notch";
  EXPECT_GT(g.InkNear(9.5, 0.5, 3), 0) << "side arrow head";
  EXPECT_GT(g.InkNear(1, 1 + 3 * 0.6, 3), 0) << "zero arrow";
  EXPECT_GT(g.InkNear(5.35, 8.15, 6), 0) << "name D";
  EXPECT_GT(g.InkNear(4, 4, 3), 0) << "plaid point";
  // Nothing far outside the piece's marks.
  EXPECT_EQ(g.InkNear(10.5, 9.5, 10), 0);
}

}  // namespace
