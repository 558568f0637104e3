// Cut and Join through the commands' two selection tools: the first object of each
// tool counts, consumed tools are cleared, and a refusal leaves the drawing alone,
// sets the error flag and says why in an error box.
#include "commands/cut_join_selections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "commands/cut_join_entry.h"
#include "core/select_objects.h"
#include "model/areas.h"
#include "model/drawing.h"
#include "model/object.h"
#include "tests/support/core_services.h"
#include "tests/support/model_builders.h"

namespace {

// Adds a polyline object with that name and an 'L' point for each position; when open is true the
// last point's type becomes 'O', which is how the cutting line is told apart from the closed
// outlines.
ObjectClass* AddNamed(DrawingData& drawing, const char* name, std::vector<std::pair<double, double>> points,
                      bool open) {
  ObjectClass* object = drawing.AddObject('P');
  object->SetName(name);
  for (auto [x, y] : points) object->AddPoint(x, y, 'L');
  if (open) object->LastPoint()->type = 'O';
  return object;
}

// Returns a new selection tool holding the object with this name; if no object matches, the test
// is marked failed but goes on. The tool is handed to CutJoinSelections, which may consume it and
// clear the pointer.
SelectType* Pick(const char* name) {
  auto* tool = new SelectObj(FuncOptions{});
  EXPECT_TRUE(tool->SelectByName(name, ""));
  return tool;
}

struct CutJoinSelectionsTest : ::testing::Test {
  testsupport::CoreServices services;
  testsupport::ScopedCurrentDrawing drawing;
};

// The 4 x 4 square is crossed by the line x = 2, which reaches past both its edges, so it splits
// into two 2 x 4 pieces. Both pieces keep the name, and their areas of 8 each sum to the original
// 16.
TEST_F(CutJoinSelectionsTest, ACutReplacesThePieceAndClearsOnlyTheFirstTool) {
  AddNamed(*drawing, "piece", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, false);
  AddNamed(*drawing, "line", {{2, -1}, {2, 5}}, true);
  SelectType* one = Pick("piece");
  SelectType* two = Pick("line");
  bool error = false;

  CutJoinSelections(one, two, error, true);

  EXPECT_FALSE(error);
  EXPECT_EQ(one, nullptr);
  ASSERT_NE(two, nullptr);
  // Only the first tool was consumed, so the second still holds the line and drops its selection
  // here.
  two->UnselectAll(false, true);
  double area = 0;
  int pieces = 0;
  for (ObjectClass* object : drawing->Objects()) {
    if (object->Name() != "piece") continue;
    ++pieces;
    area += std::fabs(SignedArea(object));
  }
  EXPECT_EQ(pieces, 2);
  EXPECT_NEAR(area, 16.0, 1e-9);
  EXPECT_TRUE(services.dialogs.shown.empty());
}

// The two unit squares lie four units apart, so Join has nothing to merge; both tools survive and
// exactly one error box appears.
TEST_F(CutJoinSelectionsTest, AJoinOfPiecesThatDoNotMeetChangesNothingAndSaysWhy) {
  AddNamed(*drawing, "a", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, false);
  AddNamed(*drawing, "b", {{5, 0}, {6, 0}, {6, 1}, {5, 1}}, false);
  SelectType* one = Pick("a");
  SelectType* two = Pick("b");
  bool error = false;

  CutJoinSelections(one, two, error, false);

  EXPECT_TRUE(error);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  // After a refusal neither tool is consumed, so both must drop their selections.
  one->UnselectAll(false, true);
  two->UnselectAll(false, true);
  int count = 0;
  for (ObjectClass* object : drawing->Objects()) {
    (void)object;
    ++count;
  }
  EXPECT_EQ(count, 2);
  ASSERT_EQ(services.dialogs.shown.size(), 1u);
  EXPECT_EQ(services.dialogs.shown[0], std::string("Error ") + kNothingToJoin);
}

}  // namespace
