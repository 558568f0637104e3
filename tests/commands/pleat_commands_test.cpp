// Pleat and HalfPleat as a user runs them from the Home palette.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "commands/palettes.h"
#include "core/command_palette.h"
#include "model/drawing.h"
#include "model/object.h"
#include "model/outline_walk.h"
#include "model/undo_store.h"
#include "model/xarc.h"
#include "tests/commands/basic_palette_fixture.h"
#include "tests/support/model_builders.h"
#include "tests/support/recording_graphics.h"

namespace {

using basictest::HomePaletteTest;
using basictest::PointsOf;
using basictest::Xy;

struct Box {
  double left = 1e9, bottom = 1e9, right = -1e9, top = -1e9;
};
Box BoxOf(const ObjectClass* object) {
  Box box;
  for (const Xy& p : PointsOf(object)) {
    box.left = std::min(box.left, p.x);
    box.right = std::max(box.right, p.x);
    box.bottom = std::min(box.bottom, p.y);
    box.top = std::max(box.top, p.y);
  }
  return box;
}

// Every curve of the outline is whole: a start 'X' right before its corner 'C', and
// a corner followed by the curve's end. Returns the number of curves.
int ExpectWholeCurves(const ObjectClass* object, const std::string& what) {
  int curves = 0;
  for (const PointClass* p : object->Points()) {
    const PointClass* next = NextInRing(object, p);
    const PointClass* prev = object->PrevPoint(p);
    if (p->type == 'X') {
      ++curves;
      EXPECT_EQ(next->type, 'C') << what << ": a curve start at (" << p->x << ", " << p->y << ") without its corner";
    } else if (p->type == 'C') {
      EXPECT_EQ(prev->type, 'X') << what << ": a corner at (" << p->x << ", " << p->y << ") without its start";
      EXPECT_NE(next->type, 'C') << what << ": a corner at (" << p->x << ", " << p->y << ") without its end";
    } else {
      EXPECT_TRUE(p->type == 'L' || p->type == 'O') << what << ": type " << p->type;
    }
  }
  return curves;
}

// The drawn outline passes through the middle sample of every curve of the piece:
// the curves are drawn as curves, not as chords through their corners.
void ExpectDrawnAlongItsCurves(ObjectClass* piece) {
  testsupport::RecordingGraphics g;
  g.DrawObject(piece, ColorFromIndex(0), 0, nullptr, 0, 0);
  std::vector<WorldPoint> drawn;
  for (const auto& primitive : g.Primitives) drawn.insert(drawn.end(), primitive.Points.begin(), primitive.Points.end());
  ASSERT_FALSE(drawn.empty());
  const int middle = CurrentXarcSampleTable()->pieces / 2;
  for (const PointClass* p : piece->Points()) {
    if (p->type != 'X') continue;
    const PointClass* c = NextInRing(piece, p);
    const PointClass* e = NextInRing(piece, c);
    double mx = 0, my = 0;
    XarcPoint(mx, my, *p, *c, *e, middle);
    const bool found = std::any_of(drawn.begin(), drawn.end(), [&](const WorldPoint& w) {
      return std::fabs(w.X - mx) < 1e-6 && std::fabs(w.Y - my) < 1e-6;
    });
    EXPECT_TRUE(found) << "the curve from (" << p->x << ", " << p->y << ") is not drawn through (" << mx << ", " << my
                       << ")";
  }
}

class PleatCommandsTest : public HomePaletteTest {
 protected:
  // Pleats the object under (px, py) along the line from the first click to the
  // second; the depth dialog and the question take what is queued.
  void Pleat(Xy pick, Xy first, Xy second) {
    Run("PLEAT");
    Pick(pick.x, pick.y);
    Click(first.x, first.y);
    Click(second.x, second.y);
  }
  // The objects of more than two points, and the two-point fold lines.
  std::vector<ObjectClass*> Pieces() const {
    std::vector<ObjectClass*> pieces;
    for (ObjectClass* o : Objects())
      if (o->PointCount() > 2) pieces.push_back(o);
    return pieces;
  }
  std::vector<ObjectClass*> FoldLines() const {
    std::vector<ObjectClass*> lines;
    for (ObjectClass* o : Objects())
      if (o->PointCount() == 2) lines.push_back(o);
    return lines;
  }
};

TEST_F(PleatCommandsTest, APleatSpreadsTheStayingPartAndLeavesThreeFoldLinesInTheGroup) {
  ObjectClass* square = AddSquare(*Drawing());
  // Group members on each side of the pleat line x = 5.
  ObjectClass* left = testsupport::AddOutline(*Drawing(), "LO", {{2, 4}, {2, 6}});
  ObjectClass* right = testsupport::AddOutline(*Drawing(), "LO", {{8, 4}, {8, 6}});
  const int group = Drawing()->NewGroup();
  for (ObjectClass* o : {square, left, right}) o->SetGroupId(group);

  dialogs.valueAnswers = {{true, {}, {1}}};
  dialogs.yesNoCancelAnswers = {0, 1};  // the second part offered folds
  Pleat({0, 5}, {5, 0}, {5, 10});
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_EQ(std::count(dialogs.shown.begin(), dialogs.shown.end(), "YesNoCancel Is this the right object to fold?"),
            2);

  const std::vector<ObjectClass*> pieces = Pieces();
  ASSERT_EQ(pieces.size(), 1u);
  const Box box = BoxOf(pieces[0]);
  EXPECT_NEAR(box.right - box.left, 12, 1e-9);
  EXPECT_NEAR(box.top - box.bottom, 10, 1e-9);
  EXPECT_NEAR(std::fabs(SignedArea(pieces[0])), 120, 1e-9);
  EXPECT_EQ(pieces[0]->groupId, group);

  // The folding part was the original square's left half: it stays; the right half
  // and the member on its side move by twice the depth.
  EXPECT_NEAR(box.left, 0, 1e-9);
  EXPECT_NEAR(left->FirstPoint()->x, 2, 1e-12);
  EXPECT_NEAR(right->FirstPoint()->x, 10, 1e-12);

  std::vector<double> folds;
  for (ObjectClass* line : FoldLines()) {
    if (line == left || line == right) continue;
    EXPECT_EQ(line->GetLineStyle(), 2);
    EXPECT_EQ(line->groupId, group);
    const Box b = BoxOf(line);
    EXPECT_NEAR(b.left, b.right, 1e-9);
    EXPECT_NEAR(b.top - b.bottom, 10, 1e-9);
    folds.push_back(b.left);
  }
  std::sort(folds.begin(), folds.end());
  ASSERT_EQ(folds.size(), 3u);
  EXPECT_NEAR(folds[0], 5, 1e-9);
  EXPECT_NEAR(folds[1], 6, 1e-9);
  EXPECT_NEAR(folds[2], 7, 1e-9);
}

TEST_F(PleatCommandsTest, APleatThroughACurvedWaistLeavesWholeCurves) {
  // A 10 x 10 piece whose waist is a curve from (10, 10) over (5, 12) to (0, 10);
  // the pleat line runs from the hem up into the waist, either part folding.
  for (int fold : {0, 1}) {
    SCOPED_TRACE(fold == 0 ? "the left part folds" : "the right part folds");
    Drawing()->DeleteAllObjects();
    testsupport::AddOutline(*Drawing(), "LLXCL", {{0, 0}, {10, 0}, {10, 10}, {5, 12}, {0, 10}});
    dialogs.valueAnswers = {{true, {}, {1}}};
    dialogs.yesNoCancelAnswers = fold == 0 ? std::deque<int>{1} : std::deque<int>{0, 1};
    Pleat({0, 5}, {5, 0}, {5, 11.5});
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    const std::vector<ObjectClass*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 1u);
    // The waist: the two halves of the piece's curve and the two layers' images of it.
    EXPECT_EQ(ExpectWholeCurves(pieces[0], "piece"), 4);
    ExpectDrawnAlongItsCurves(pieces[0]);
    EXPECT_NEAR(BoxOf(pieces[0]).right - BoxOf(pieces[0]).left, 12, 1e-9);
    const std::vector<ObjectClass*> folds = FoldLines();
    ASSERT_EQ(folds.size(), 3u);
    for (const ObjectClass* line : folds) EXPECT_EQ(ExpectWholeCurves(line, "fold line"), 0);
  }
}

TEST_F(PleatCommandsTest, AHalfPleatBesideACurveLeavesWholeCurves) {
  // The hem from (0, 0) to (10, 0) is followed by a curved side over (12, 5).
  ObjectClass* piece = testsupport::AddOutline(*Drawing(), "LXCLL", {{0, 0}, {10, 0}, {12, 5}, {10, 10}, {0, 10}});
  dialogs.valueAnswers = {{true, {}, {1}}};
  Run("HALFPLEAT");
  Pick(5, 0);
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  ASSERT_EQ(Objects().size(), 2u);
  // The side's curve and its image in the hem, down to the depth line.
  EXPECT_EQ(ExpectWholeCurves(piece, "piece"), 2);
  ExpectDrawnAlongItsCurves(piece);
  EXPECT_NEAR(BoxOf(piece).bottom, -1, 1e-9);
  EXPECT_EQ(ExpectWholeCurves(Objects()[0], "fold line"), 0);
}

TEST_F(PleatCommandsTest, EveryWayOutLeavesTheSquareAsItWas) {
  struct Case {
    const char* name;
    bool accept;            // the depth dialog
    std::deque<int> answers;  // to the question
    Xy second;              // the second click
    long questions;
    const char* error;      // "" for none
  } cases[] = {
      {"depth dialog cancelled", false, {}, {5, 10}, 0, ""},
      {"No, No, then the answers run dry (a replay)", true, {0, 0}, {5, 10}, 3, ""},
      {"Cancel", true, {-1}, {5, 10}, 1, ""},
      {"both ends at one place", true, {1}, {5, 0}, 0, "The pleat line does not divide the piece in two"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drawing()->DeleteAllObjects();
    AddSquare(*Drawing());
    dialogs.shown.clear();
    dialogs.valueAnswers = {{c.accept, {}, {1}}};
    dialogs.yesNoCancelAnswers = c.answers;
    Pleat({0, 5}, {5, 0}, c.second);
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    const std::vector<ObjectClass*> objects = Objects();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->PointCount(), 4);
    EXPECT_EQ(objects[0]->groupId, 0);
    EXPECT_EQ(std::count(dialogs.shown.begin(), dialogs.shown.end(), "YesNoCancel Is this the right object to fold?"),
              c.questions);
    if (*c.error) {
      ASSERT_FALSE(dialogs.shown.empty());
      EXPECT_EQ(dialogs.shown.back(), std::string("Error ") + c.error);
    }
  }
}

TEST_F(PleatCommandsTest, TheRememberedDepthIsShownInDisplayUnitsAndNeverGrows) {
  system.Units = duCentimeters;
  system.TestMode = false;
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    Drawing()->DeleteAllObjects();
    AddSquare(*Drawing());
    dialogs.valueAnswers = {{true, {}, run == 0 ? std::vector<double>{2.54} : std::vector<double>{}}};
    dialogs.yesNoCancelAnswers = {1};
    Pleat({0, 5}, {5, 0}, {5, 10});
    ASSERT_EQ(dialogs.offeredNumbers.size(), 1u);
    EXPECT_NEAR(dialogs.offeredNumbers[0], run == 0 ? 1.0 : 2.54, 1e-9);
    ASSERT_EQ(Pieces().size(), 1u);
    const Box box = BoxOf(Pieces()[0]);
    EXPECT_NEAR(box.right - box.left, 12, 1e-9) << "2.54 cm is one inch";
  }
}

TEST_F(PleatCommandsTest, AHalfPleatAddsTheFoldExtensionOutsideTheSegment) {
  ObjectClass* square = AddSquare(*Drawing());
  dialogs.valueAnswers = {{true, {}, {1}}};
  Run("HALFPLEAT");
  Pick(5, 0);
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_EQ(dialogs.valueCaption, "Pleat depth");

  ASSERT_EQ(Objects().size(), 2u);
  const Box box = BoxOf(square);
  EXPECT_NEAR(box.bottom, -1, 1e-9);
  EXPECT_NEAR(box.top, 10, 1e-9);
  EXPECT_NEAR(std::fabs(SignedArea(square)), 110, 1e-9);
  ObjectClass* fold = Objects()[0];
  ASSERT_NE(fold, square) << "the fold line goes just before the piece";
  const Box line = BoxOf(fold);
  EXPECT_EQ(fold->PointCount(), 2);
  EXPECT_NEAR(line.bottom, 0, 1e-9);
  EXPECT_NEAR(line.top, 0, 1e-9);
  EXPECT_EQ(fold->GetLineStyle(), 2);
  EXPECT_NE(square->groupId, 0);
  EXPECT_EQ(fold->groupId, square->groupId);
}

TEST_F(PleatCommandsTest, AHalfPleatAlongASegmentLongerThanThePiecesWidthAndHeight) {
  // The hypotenuse of a right triangle: the strip of depth 1 is a trapezoid whose
  // sides run on at 45 degrees, 14.142 long at the fold and 12.142 at the depth line.
  ObjectClass* triangle = testsupport::AddOutline(*Drawing(), "LLL", {{0, 0}, {10, 0}, {0, 10}});
  dialogs.valueAnswers = {{true, {}, {1}}};
  Run("HALFPLEAT");
  Pick(5, 5);
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  ASSERT_EQ(Objects().size(), 2u);
  EXPECT_NEAR(std::fabs(SignedArea(triangle)), 50 + (std::sqrt(200.0) - 1), 1e-9);
  EXPECT_EQ(triangle->PointCount(), 5);
}

TEST_F(PleatCommandsTest, AHalfPleatCancelLeavesThePiece) {
  AddSquare(*Drawing());
  dialogs.valueAnswers = {{false, {}, {}}};
  Run("HALFPLEAT");
  Pick(5, 0);
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  ASSERT_EQ(Objects().size(), 1u);
  EXPECT_EQ(Objects()[0]->PointCount(), 4);
}

}  // namespace
