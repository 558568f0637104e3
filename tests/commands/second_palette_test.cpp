// Copy, Mirror, Reflect, the flips, Resize and Scale as a user runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "commands/palettes.h"
#include "core/command_palette.h"
#include "model/drawing.h"
#include "model/object.h"
#include "model/undo_store.h"
#include "tests/commands/basic_palette_fixture.h"

namespace {

using basictest::BasicPaletteTest;
using basictest::PointsOf;
using basictest::Xy;


// Counts only objects whose layer is zero or more, so objects with a negative layer are left out.
// The tests compare these counts before and after a command.
int ObjectCount(const DrawingData* drawing) {
  int n = 0;
  for (const ObjectClass* o = drawing->FirstObject(); o; o = o->Next()) n += o->layer >= 0 ? 1 : 0;
  return n;
}

// Walks the whole list and keeps the last object with a layer of zero or more. It gives nullptr
// when there is none.
ObjectClass* LastObject(const DrawingData* drawing) {
  ObjectClass* last = nullptr;
  for (ObjectClass* o = drawing->FirstObject(); o; o = o->Next())
    if (o->layer >= 0) last = o;
  return last;
}

class SecondPaletteTest : public BasicPaletteTest {
 protected:
  // Each command from the filled function table is added to system.CommandList, so that Run can
  // find MIRROR, COPY, RESIZE and the rest by name. The undo history is cleared last, after the
  // square is added.
  SecondPaletteTest() {
    TTarvinFunctions::Fill();
    for (const auto& command : TarvinFunctions.Commands()) system.CommandList.Add(command.get());
    square = AddSquare(*Drawing());
    UndoStore.ClearHistory();
  }
  // Takes apart the constructor's setup in reverse order: the command list is flushed before the
  // table that filled it is cleared.
  ~SecondPaletteTest() override {
    system.CommandList.Flush(false);
    TarvinFunctions.Clear();
  }
  ObjectClass* square = nullptr;
};

// The point reflected across the line through a and q.
Xy Reflected(Xy p, Xy a, Xy q) {
  // t is where p projects onto the line, as a fraction of a to q, and foot is that projected
  // point; the image is 2*foot - p. For p=(10,0), a=(3,4), q=(9,4): t=42/36=7/6, foot=(10,4),
  // image (10,8). a and q must differ, else the denominator is zero.
  const double dx = q.x - a.x, dy = q.y - a.y;
  const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
  const Xy foot{a.x + t * dx, a.y + t * dy};
  return {2 * foot.x - p.x, 2 * foot.y - p.y};
}

TEST_F(SecondPaletteTest, MirrorCopiesTheSelectionAcrossAnyLineAndKeepsTheSource) {
  // A fixed seed gives the same six random lines on every run.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(-20, 20);
  std::vector<std::pair<Xy, Xy>> lines = {{{3, 4}, {9, 4}},        // horizontal through A
                                          {{3, 4}, {3, -8}},       // vertical
                                          {{1, 1}, {1.000001, 9}},  // nearly vertical
                                          {{1, 1}, {9, 1.000001}}};  // nearly horizontal
  for (int i = 0; i < 6; ++i)
    lines.push_back({{coordinate(random), coordinate(random)}, {coordinate(random), coordinate(random)}});
  const std::vector<Xy> source = PointsOf(square);
  // Mirrored coordinates come from floating arithmetic, so points match within 1e-6 rather than
  // exactly.
  const auto same = [](const std::vector<Xy>& a, const std::vector<Xy>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (std::fabs(a[i].x - b[i].x) > 1e-6 || std::fabs(a[i].y - b[i].y) > 1e-6) return false;
    return true;
  };
  for (const auto& [a, q] : lines) {
    SCOPED_TRACE(std::to_string(a.x) + "," + std::to_string(a.y) + " to " + std::to_string(q.x) + "," +
                 std::to_string(q.y));
    // A fresh square for each line, so the image from the last line is not counted among the two
    // shapes.
    Drawing()->DeleteAllObjects();
    square = AddSquare(*Drawing());
    Run("MIRROR");
    Pick(5, 0);
    Click(a.x, a.y);
    Click(q.x, q.y);
    std::vector<Xy> expected;
    for (const Xy& p : source) expected.push_back(Reflected(p, a, q));
    std::vector<std::vector<Xy>> shapes;
    for (const ObjectClass* o = Drawing()->FirstObject(); o; o = o->Next())
      if (o->layer >= 0) shapes.push_back(PointsOf(o));
    // The source and its image may come in either order, so each check accepts either shape.
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_TRUE(same(shapes[0], source) || same(shapes[1], source)) << "the source stays";
    EXPECT_TRUE(same(shapes[0], expected) || same(shapes[1], expected)) << "its mirror image is added";
  }
}

TEST_F(SecondPaletteTest, ReflectReplacesTheSelectionByItsImage) {
  // The square spans y 0 to 10 and the line is y = 20, so y=0 maps to 40 and y=10 maps to 30. The
  // count stays the same because the image replaces the source.
  const int before = ObjectCount(Drawing());
  Run("REFLECT");
  Pick(5, 0);
  Click(0, 20);
  Click(10, 20);  // a horizontal line at y = 20
  EXPECT_EQ(ObjectCount(Drawing()), before);
  const std::vector<Xy> image = PointsOf(LastObject(Drawing()));
  ASSERT_EQ(image.size(), 4u);
  EXPECT_NEAR(image[0].y, 40, 1e-9);
  EXPECT_NEAR(image[2].y, 30, 1e-9);
}

TEST_F(SecondPaletteTest, CopyOfGroupedObjectsMakesANewGroupOfTheOldNameAndACancelLeavesNoCopy) {
  // A second square, moved 20 to the right, shares the named group with the first, so picking one
  // copies both.
  ObjectClass* other = AddSquare(*Drawing());
  CopyPointsOffset(other, other, 20, 0);
  const int group = Drawing()->NewGroup();
  Drawing()->SetGroupName(group, "sleeve");
  square->SetGroupId(group);
  other->SetGroupId(group);
  const int before = ObjectCount(Drawing());

  Run("COPY");
  Pick(5, 0);
  Click(0, 0);
  Move(3, 40);
  system.OnEscape();  // cancelled while moving
  EXPECT_EQ(ObjectCount(Drawing()), before);

  Run("COPY");
  Pick(5, 0);
  Click(0, 0);
  // The copy goes 50 up from the base point (0,0). Copies are then told apart by a first point at
  // y of 50 or more, since the originals lie at 0 to 10.
  Click(0, 50);
  ASSERT_EQ(ObjectCount(Drawing()), before + 2);
  std::vector<int> moved, stayed;
  for (ObjectClass* o = Drawing()->FirstObject(); o; o = o->Next()) {
    if (o->layer < 0) continue;
    (o->FirstPoint()->y >= 50 ? moved : stayed).push_back(o->groupId);
    EXPECT_EQ(o->flags & ObjectClass::kConstructionFlag, 0);
    EXPECT_EQ(Drawing()->GroupName(o->groupId), "sleeve");
  }
  ASSERT_EQ(moved.size(), 2u);
  ASSERT_EQ(stayed.size(), 2u);
  EXPECT_EQ(moved[0], moved[1]);
  EXPECT_EQ(stayed[0], stayed[1]);
  EXPECT_NE(moved[0], stayed[0]) << "the two sets are two groups of one name";
}

// A flip moves points like any other command: each one changes the drawing, also
// a drawing as the command line's file left it, which is then the user's work.
TEST_F(SecondPaletteTest, FlippingKeepsTheBoxTwiceRestoresAndEachFlipChangesTheDrawing) {
  // With the first point at x=2 the square is no longer symmetric, so its first point's x+y
  // changes under either flip.
  square->FirstPoint()->x = 2;  // not symmetric: a flip shows
  const std::vector<Xy> start = PointsOf(square);
  for (const char* command : {"FLIPHORZ", "FLIPVERT"}) {
    SCOPED_TRACE(command);
    Drawing()->Modified = false;
    // Puts the drawing into the state that DrawingAsReadLeftIt reports, which the assert confirms
    // before the flip is expected to end it.
    system.CommandLineRunGoes = true;
    system.CommandLineRunEnded();
    ASSERT_TRUE(system.DrawingAsReadLeftIt());
    Run(command);
    Pick(5, 10);
    EXPECT_TRUE(Drawing()->Modified);
    EXPECT_FALSE(system.DrawingAsReadLeftIt());
    Drawing()->Modified = false;
    const std::vector<Xy> once = PointsOf(square);
    EXPECT_NE(once[0].x + once[0].y, start[0].x + start[0].y);
    double left = 1e9, right = -1e9;
    for (const Xy& p : once) left = std::min(left, p.x), right = std::max(right, p.x);
    // The other corners stay at x=0 and x=10, so the box after a flip is still 0 to 10.
    EXPECT_NEAR(left, 0, 1e-12);
    EXPECT_NEAR(right, 10, 1e-12);
    Run(command);
    Pick(5, 10);
    const std::vector<Xy> twice = PointsOf(square);
    for (std::size_t i = 0; i < start.size(); ++i) {
      EXPECT_NEAR(twice[i].x, start[i].x, 1e-12);
      EXPECT_NEAR(twice[i].y, start[i].y, 1e-12);
    }
    EXPECT_TRUE(Drawing()->Modified) << "flipped back is still a change";
  }
}

// keys are sent as accelerators after picking the square, then clicks follow, and answers feed the
// value dialogs. width, height, left and bottom are the square's box afterwards.
struct SizeCase {
  const char* name;
  const char* command;
  std::vector<char> keys;  // accelerators typed after the selection
  std::vector<Xy> clicks;  // then these points
  std::vector<double> answers;
  double width, height;  // of the square afterwards
  double left, bottom;
};

TEST_F(SecondPaletteTest, ResizeAndScaleByDraggingCentreFactorsAndMeasuring) {
  // Measure cases: the clicks are 4 apart and the answer is 6, so the factor is 1.5, giving 15
  // wide, or 15 by 15 for SCALE. In the centre case, about (5,5) out to (15,15) doubles the square
  // to -5..15. The factors 2 and 0.5 give 20 by 5. Factor zero leaves 10 by 10.
  const std::vector<SizeCase> cases = {
      {"drag scale", "SCALE", {}, {{20, 30}}, {}, 30, 30, 0, 0},
      {"drag resize", "RESIZE", {}, {{20, 30}}, {}, 20, 30, 0, 0},
      {"measure resize", "RESIZE", {'X'}, {{1, 5}, {5, 5}}, {6}, 15, 10, 0, 0},
      {"measure scale", "SCALE", {'X'}, {{1, 5}, {5, 5}}, {6}, 15, 15, 0, 0},
      {"centre", "RESIZE", {'C'}, {{5, 5}, {15, 15}}, {}, 20, 20, -5, -5},
      {"factors", "RESIZE", {'F'}, {}, {2, 0.5}, 20, 5, 0, 0},
      {"factor zero", "SCALE", {'F'}, {}, {0}, 10, 10, 0, 0},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Drawing()->DeleteObject(square);
    square = AddSquare(*Drawing());
    dialogs.shown.clear();
    for (double answer : c.answers) dialogs.valueAnswers.push_back({true, {}, {answer}});
    // With two answers, the queue is replaced by one answer carrying both numbers, not two answers
    // of one number each.
    if (c.answers.size() == 2) dialogs.valueAnswers = {{true, {}, {c.answers[0], c.answers[1]}}};
    Run(c.command);
    Pick(5, 0);
    for (char key : c.keys) system.SendAccelerator(key);
    for (const Xy& p : c.clicks) Click(p.x, p.y);
    double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
    for (const Xy& p : PointsOf(square)) {
      left = std::min(left, p.x), right = std::max(right, p.x);
      bottom = std::min(bottom, p.y), top = std::max(top, p.y);
    }
    EXPECT_NEAR(right - left, c.width, 1e-9);
    EXPECT_NEAR(top - bottom, c.height, 1e-9);
    EXPECT_NEAR(left, c.left, 1e-9);
    EXPECT_NEAR(bottom, c.bottom, 1e-9);
    EXPECT_EQ(system.CommandStack.size(), 0u) << "the command ended";
  }
  // Relies on the factor-zero case coming last, so its error is the last dialog shown.
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_NE(dialogs.shown.back().find("Scaling factor can not be equal to 0"), std::string::npos);
}

TEST_F(SecondPaletteTest, AZeroMeasurementCancelsAndAVerticalLineKeepsItsWidth) {
  Run("RESIZE");
  Pick(5, 0);
  // With 'Y', the clicks (3,2) and (8,2) are 5 apart across but 0 apart up, which gives the zero
  // distance.
  system.SendAccelerator('Y');
  Click(3, 2);
  Click(8, 2);
  EXPECT_TRUE(std::find(system.pane.begin(), system.pane.end(), "Try again! Zero distance! ") != system.pane.end());
  // The cancel put the drawing back from its undo copy: the square is a new object.
  EXPECT_NEAR(PointsOf(Drawing()->FirstObject())[2].y, 10, 1e-12);

  // A vertical line at x=30 from y 0 to 10, picked at its middle. Dragging to (60,20) stretches
  // its height to 20, while its zero width keeps both ends at x=30.
  ObjectClass* line = Drawing()->AddObject('P');
  line->AddPoint(30, 0, 'L');
  line->AddPoint(30, 10, 'O');
  Run("RESIZE");
  Pick(30, 5);
  Click(60, 20);
  EXPECT_NEAR(PointsOf(line)[0].x, 30, 1e-12);
  EXPECT_NEAR(PointsOf(line)[1].x, 30, 1e-12);
  EXPECT_NEAR(PointsOf(line)[1].y, 20, 1e-12);
}

}  // namespace
