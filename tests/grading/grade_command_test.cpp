// Grade: one copy per new size on that size's layer, points moved by their summed
// arrow steps or interpolated between the arrowed points around them.
#include <gtest/gtest.h>

#include <QString>
#include <cstdlib>
#include <map>

#include "model/graphics.h"
#include "model/undo_store.h"
#include "tests/grading/grading_fixture.h"
#include "tests/model/image/image_graphics.h"

namespace {

using gradingtest::GradingTest;
using Texts = std::vector<std::string>;

class GradeTest : public GradingTest {
 protected:
  // A 4 x 4 square on the layer whose corner "K" (4, 4) carries the arrow.
  ObjectClass* Square(int layer, const std::vector<ArrowBreakPoint>& breaks) {
    ObjectClass* piece = Outline({{0, 0, "A"}, {4, 0, "B"}, {4, 4, "K"}, {0, 4, "D"}}, layer);
    PointClass* k = piece->FirstPoint()->Next()->Next();
    k->NewArrow(0, 0, "K");
    for (const ArrowBreakPoint& b : breaks) k->Arrow()->SetBreakPoint(b.size, b.dx, b.dy);
    return piece;
  }
  // Runs Grade on the objects under the points with the dialog's two numbers.
  void Grade(double sizes, double interval, const std::vector<std::pair<double, double>>& picks) {
    services.dialogs.valueAnswers = {{.accept = true, .texts = {}, .numbers = {sizes, interval}}};
    Run("GRADE");
    Pick(picks);
  }
  // The copies by layer (they stand before their source, the last object): how far
  // their first point moved from (0, 0).
  std::map<int, double> CopiesByLayer() const {
    std::map<int, double> copies;
    for (const ObjectClass* object : Drawing()->Objects())
      if (object != Drawing()->LastObject()) copies[object->layer] = object->FirstPoint()->x;
    return copies;
  }
};

// Steps of 1, 2, 3 ... at sizes 0, 1, 2 ...: every sum of steps is its own number.
std::vector<ArrowBreakPoint> CountingSteps() {
  std::vector<ArrowBreakPoint> breaks;
  for (int s = 0; s < 24; ++s) breaks.push_back({s, s + 1.0, 0.0});
  return breaks;
}

TEST_F(GradeTest, CopiesGoToTheirSizesLayersMovedByTheSummedSteps) {
  struct Case {
    std::string what;
    int base;
    std::vector<ArrowBreakPoint> breaks;
    double sizes, interval;
    std::map<int, double> copies;  // layer -> x displacement
    std::string message;           // what the dialog service showed after the dialog
  };
  const std::vector<ArrowBreakPoint> steps = CountingSteps();
  const Case cases[] = {
      {"worked example", 0, {{0, 0.25, 0}, {2, 0.5, 0}}, 3, 1, {{1, 0.25}, {2, 0.5}, {3, 1.0}}, ""},
      {"sizes 2.9", 0, steps, 2.9, 1, {{1, 1}, {2, 3}}, ""},
      {"sizes 0", 0, steps, 0, 1, {{1, 1}}, ""},
      {"sizes -3", 0, steps, -3, 1, {{1, 1}}, ""},
      {"interval 0.5", 0, steps, 1, 0.5, {{1, 1}}, ""},
      {"interval -0.5", 0, steps, 1, -0.5, {{23, -24}}, ""},
      {"interval 24", 0, steps, 1, 24, {{0, 300}}, ""},
      {"interval 2", 0, steps, 2, 2, {{2, 3}, {4, 10}}, ""},
      {"wrapping up", 22, steps, 3, 1, {{23, 23}, {0, 47}, {1, 48}}, ""},
      {"interval 0.4", 0, steps, 1, 0.4, {}, "Error Size interval can not be zero"},
      {"interval 24.2", 0, steps, 1, 24.2, {}, "Inform Max size interval is +/-24|Vestrel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drawing()->DeleteAllObjects();
    services.dialogs.shown.clear();
    Square(c.base, c.breaks);
    Grade(c.sizes, c.interval, {{2, 0}});
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_EQ(services.dialogs.shown.back(), c.message.empty() ? "Dialog Grading info: Sizes, Size interval" : c.message);
    std::map<int, double> found = CopiesByLayer();
    ASSERT_EQ(found.size(), c.copies.size());
    for (const auto& [layer, dx] : c.copies) EXPECT_NEAR(found[layer], dx, 1e-9) << "layer " << layer;
  }
}

TEST_F(GradeTest, MoreThanTwentyFourSizesAreCutToTwentyFour) {
  Square(0, CountingSteps());
  Grade(30, 1, {{2, 0}});
  EXPECT_EQ(services.dialogs.shown.back(), "Inform No more than 24 new sizes allowed|Vestrel");
  EXPECT_EQ(Drawing()->ObjectCount(), 25);
}

TEST_F(GradeTest, PointsWithoutArrowsFollowTheArrowedPointsAroundThem) {
  // A and B carry arrows; P lies a quarter of the way from A to B, Q off the segment.
  ObjectClass* piece = Outline({{0, 0, "A"}, {1, 0, "P"}, {4, 0, "B"}, {4, 3, "Q"}});
  Point("A")->NewArrow(1, 0, "A");
  Point("B")->NewArrow(0, 1, "B");
  Grade(1, 1, {{2, 0}});
  const ObjectClass* copy = Drawing()->FirstObject();
  ASSERT_NE(copy, piece);
  const PointClass* p = copy->FirstPoint()->Next();
  EXPECT_NEAR(p->x, 1 + 0.75 * 1 + 0.25 * 0, 1e-9);
  EXPECT_NEAR(p->y, 0 + 0.75 * 0 + 0.25 * 1, 1e-9);
  // Arrowed points move by their own arrows.
  EXPECT_NEAR(copy->FirstPoint()->x, 1, 1e-9);
  EXPECT_NEAR(p->Next()->y, 1, 1e-9);
}

// Points before the first arrow and after the last take the arrows across the
// ring's seam; every copy's points are exactly, to the last bit, where summing the
// copy's displacements size by size afresh puts them: up and down, across the
// seam of the sizes (23 to 0), and over more than 24 sizes. The steps are not
// binary fractions, so that sums in another order would differ.
TEST_F(GradeTest, EveryPointIsPlacedByTheArrowedPointsAroundItAcrossTheSeam) {
  struct Case {
    double sizes, interval;
  };
  constexpr int kBase = 1;  // the piece's layer and size
  for (const Case c : {Case{3, 1}, Case{24, 1}, Case{2, -2}, Case{10, -3}, Case{3, 24}}) {
    SCOPED_TRACE(testing::Message() << c.sizes << " sizes " << c.interval << " apart");
    Drawing()->DeleteAllObjects();
    ObjectClass* piece = Outline({{0, 0, "S"}, {2, -1, "A"}, {5, 0, "P"}, {7, 1, "B"}, {8, 4, "Q"},
                                  {6, 7, "C"}, {2, 6, "R"}, {-1, 3, "T"}},
                                 kBase);
    Point("A")->NewArrow(0.1, -0.3, "A");
    Point("A")->Arrow()->SetBreakPoint(2, 0.7, -0.9);
    Point("B")->NewArrow(0.3, 0.1, "B");
    Point("B")->Arrow()->SetBreakPoint(23, -0.2, 0.6);
    Point("C")->NewArrow(-0.15, 0.7, "C");
    Point("C")->Arrow()->SetBreakPoint(1, 1.1, 0.35);
    Grade(c.sizes, c.interval, {{5, 0}});
    const int step = static_cast<int>(c.interval);
    ASSERT_EQ(Drawing()->ObjectCount(), static_cast<int>(c.sizes) + 1);
    // The copies stand before the piece in the order they were made.
    int k = 0;
    for (const ObjectClass* copy : Drawing()->Objects()) {
      if (copy == piece) continue;
      const int n = ++k * std::abs(step);
      EXPECT_EQ(copy->layer, ((kBase + k * step) % 24 + 24) % 24);
      const PointClass* from = piece->FirstPoint();
      for (const PointClass* to = copy->FirstPoint(); from && to; from = from->Next(), to = to->Next()) {
        const PointClass* a = piece->PrevArrowPoint(const_cast<PointClass*>(from));
        const PointClass* b = piece->NextArrowPoint(const_cast<PointClass*>(from));
        double dx = 0, dy = 0;
        for (int j = 0; j < n; ++j) {
          const int size = ((step > 0 ? kBase + j : kBase - 1 - j) % 24 + 24) % 24;
          double x = a->Arrow()->GetDx(size), y = a->Arrow()->GetDy(size);
          if (a != from) from->GradedOffsetBetween(a, b, size, x, y);
          dx += x;
          dy += y;
        }
        if (step < 0) dx = -dx, dy = -dy;
        EXPECT_EQ(to->x, from->x + dx) << from->Name() << " copy " << k;
        EXPECT_EQ(to->y, from->y + dy) << from->Name() << " copy " << k;
      }
    }
  }
}

TEST_F(GradeTest, CoincidentArrowsMoveThePieceRigidly) {
  Outline({{0, 0, "A"}, {0, 0, "A2"}, {4, 0, "B"}, {4, 3, "C"}});
  Point("A")->NewArrow(0.5, 0.25, "A");
  Point("A2")->NewArrow(0.5, 0.25, "A2");
  Grade(1, 1, {{2, 0}});
  const ObjectClass* copy = Drawing()->FirstObject();
  const ObjectClass* piece = copy->Next();
  for (const PointClass *a = copy->FirstPoint(), *b = piece->FirstPoint(); a && b; a = a->Next(), b = b->Next()) {
    EXPECT_NEAR(a->x - b->x, 0.5, 1e-9);
    EXPECT_NEAR(a->y - b->y, 0.25, 1e-9);
  }
}

TEST_F(GradeTest, GroupsPlaidsAndObjectsWithoutArrowsAreCopiedAndOneUndoTakesAllBack) {
  ObjectClass* piece = Square(0, {{0, 1, 0}});
  piece->AddPlaidPoint(2, 2);
  ObjectClass* label = Outline({{1, 1, "L1"}, {2, 1, "L2"}});
  const int group = Drawing()->NewGroup();
  Drawing()->SetGroupName(group, "Front");
  piece->SetGroupId(group);
  label->SetGroupId(group);
  Grade(2, 1, {{2, 0}});
  ASSERT_EQ(Drawing()->ObjectCount(), 6);
  std::map<int, int> membersPerGroup;
  for (const ObjectClass* object : Drawing()->Objects()) {
    ++membersPerGroup[object->groupId];
    EXPECT_EQ(Drawing()->GroupName(object->groupId), "Front");
    if (object->layer == 0) continue;
    if (object->PlaidPoints().First()) {
      EXPECT_EQ(object->PlaidPoints().First()->x, 2.0);  // not moved
    }
    if (object->PointCount() == 2) {
      EXPECT_EQ(object->FirstPoint()->x, 1.0);  // no arrows: unmoved
    }
  }
  EXPECT_EQ(membersPerGroup.size(), 3u);
  for (const auto& [id, members] : membersPerGroup) EXPECT_EQ(members, 2) << id;

  UndoStore.UndoStep();
  EXPECT_EQ(Drawing()->ObjectCount(), 2);
}

TEST_F(GradeTest, APictureOfAGradedNest) {
  Outline({{0, 0, "A"}, {6, 0, "B"}, {7, 8, "C"}, {3, 10, "D"}, {-1, 8, "E"}});
  Point("A")->NewArrow(-0.5, -0.5, "A");
  Point("B")->NewArrow(0.5, -0.5, "B");
  Point("C")->NewArrow(0.75, 0.5, "C");
  Point("D")->NewArrow(0, 1, "D");
  Point("E")->NewArrow(-0.75, 0.5, "E");
  Grade(3, 1, {{3, 0}});
  ASSERT_EQ(Drawing()->ObjectCount(), 4);
  ImageGraphics picture(500, 500);
  picture.Views[0].OriginX = -6;
  picture.Views[0].OriginY = -6;
  picture.Views[0].Scale = 20;
  picture.RedrawAll();
  const std::string path = std::string(VESTREL_TEST_OUTPUT_DIR) + "/graded_nest.png";
  EXPECT_TRUE(picture.Image.save(QString::fromStdString(path), "PNG"));
  EXPECT_GT(picture.InkedPixels(), 0);
}

}  // namespace
