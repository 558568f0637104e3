// Pictures (PNG, in the test output folder) of what the basic palette's commands
// leave on the screen, for a person to look at: the zoom window's rubber rectangle
// and an offset square. Each also checks that ink lies where it belongs.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

#include "model/graphics.h"
#include "tests/commands/basic_palette_fixture.h"
#include "tests/model/image/image_graphics.h"

namespace {

using basictest::BasicPaletteTest;

std::string OutputPath(const char* name) { return std::string(VESTREL_TEST_OUTPUT_DIR) + "/" + name; }

// The image renderer with outlines drawn in XOR edge by edge, as the screen draws a
// rubber band, so that drawing one twice takes it away again.
class XorImageGraphics : public ImageGraphics {
 public:
  using ImageGraphics::ImageGraphics;
  void DrawPolygon(std::span<const WorldPoint> points) override {
    if (!XorMode || points.size() < 2) {
      ImageGraphics::DrawPolygon(points);
      return;
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
      const WorldPoint& a = points[i];
      const WorldPoint& b = points[(i + 1) % points.size()];
      DrawLine(a.X, a.Y, b.X, b.Y);
    }
  }
};

class BasicPaletteImageTest : public BasicPaletteTest {
 protected:
  BasicPaletteImageTest() {
    auto image = std::make_unique<XorImageGraphics>(400, 300);
    image->View().Scale = 20.0;  // pixels per inch: 20 x 15 inches
    image->View().OriginX = -3.0;
    image->View().OriginY = -3.0;
    g = image.get();
    screen = nullptr;
    SetScreenGraphics(std::move(image));
  }
  int InkNear(double x, double y, int radius = 2) const { return g->InkNear(x, y, radius); }
  ImageGraphics* g = nullptr;
};

TEST_F(BasicPaletteImageTest, ZoomWindowRubberRectangle) {
  AddSquare(*Drawing());
  g->RedrawAll();
  Run("ZOOM");
  Click(-1, -1);
  Move(4, 3);
  Move(7, 11);  // the rectangle follows; the one before is erased
  EXPECT_TRUE(g->Image.save(QString::fromStdString(OutputPath("zoom_window.png")), "PNG"));
  EXPECT_GT(InkNear(7, 11), 0);
  EXPECT_GT(InkNear(-1, 11), 0);
  EXPECT_GT(InkNear(3, -1), 0);
  // The rectangle to (4, 3) was erased when the pointer moved on.
  EXPECT_EQ(InkNear(2, 3, 1), 0);
  EXPECT_EQ(InkNear(4, 1.5, 1), 0);
  system.OnEscape();
}

TEST_F(BasicPaletteImageTest, OffsetSquare) {
  AddSquare(*Drawing());
  dialogs.valueAnswers = {{true, {}, {1}}};
  Run("OFFSET");
  Pick(10, 5);
  ASSERT_EQ(Drawing()->ObjectCount(), 2);
  g->RedrawAll();
  EXPECT_TRUE(g->Image.save(QString::fromStdString(OutputPath("offset_square.png")), "PNG"));
  EXPECT_GT(InkNear(0, 0), 0);
  EXPECT_GT(InkNear(10, 10), 0);
  const double d = Drawing()->LastObject()->FirstPoint()->x < 0 ? -1 : 1;
  EXPECT_GT(InkNear(d, d), 0);
  EXPECT_GT(InkNear(10 - d, 10 - d), 0);
  EXPECT_EQ(InkNear(5, 5), 0) << "outlines only";
}

}  // namespace
