// A picture (PNG, in the test output folder) of a piece with a curved waist after a
// pleat, for a person to look at: the waist stays a smooth curve on both parts and
// on the two layers of the pleat between them. The point types themselves are
// checked in the command tests.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "model/graphics.h"
#include "model/object.h"
#include "tests/commands/basic_palette_fixture.h"
#include "tests/model/image/image_graphics.h"
#include "tests/support/model_builders.h"

namespace {

class PleatImageTest : public basictest::HomePaletteTest {
 protected:
  PleatImageTest() {
    auto image = std::make_unique<ImageGraphics>(400, 300);
    image->View().Scale = 20.0;  // pixels per inch: 20 x 15 inches
    image->View().OriginX = -3.0;
    image->View().OriginY = -1.0;
    g = image.get();
    screen = nullptr;
    SetScreenGraphics(std::move(image));
  }
  int InkNear(double x, double y, int radius = 2) const { return g->InkNear(x, y, radius); }
  ImageGraphics* g = nullptr;
};

TEST_F(PleatImageTest, APleatThroughACurvedWaist) {
  testsupport::AddOutline(*Drawing(), "LLXCL", {{0, 0}, {10, 0}, {10, 10}, {5, 12}, {0, 10}});
  dialogs.valueAnswers = {{true, {}, {1}}};
  dialogs.yesNoCancelAnswers = {1};
  Run("PLEAT");
  Pick(0, 5);
  Click(5, 0);
  Click(5, 11.5);
  g->RedrawAll();
  EXPECT_TRUE(g->Image.save(QString::fromStdString(std::string(VESTREL_TEST_OUTPUT_DIR) + "/pleat_curved_waist.png"),
                            "PNG"));
  // A curve passes by its corner: a corner that lost its curve's start would be
  // drawn as a sharp vertex with ink on it. (The layers' short curves lie too close
  // to their corners to tell at this scale.)
  int corners = 0;
  for (ObjectClass* object : Objects()) {
    for (const PointClass* p : object->Points()) {
      if (p->type != 'C') continue;
      const PointClass* start = object->PrevPoint(p);
      const PointClass* end = object->NextPoint(p);
      if (std::hypot(end->x - start->x, end->y - start->y) < 3) continue;
      ++corners;
      EXPECT_EQ(InkNear(p->x, p->y, 1), 0) << "ink on the corner (" << p->x << ", " << p->y << ")";
    }
  }
  EXPECT_EQ(corners, 2);
  // The staying part moved two inches to the left: the sides are at -2 and 10.
  EXPECT_GT(InkNear(-2, 5), 0);
  EXPECT_GT(InkNear(10, 5), 0);
}

}  // namespace
