// Cut, Join, ToFront, ToBack and UnGroup as a user runs them from the second palette.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "commands/palettes.h"
#include "core/command_log.h"
#include "core/command_palette.h"
#include "model/areas.h"
#include "model/drawing.h"
#include "model/object.h"
#include "model/undo_store.h"
#include "tests/commands/basic_palette_fixture.h"

namespace {

using basictest::BasicPaletteTest;

// A log that is being recorded and keeps the cut records it is handed.
class CutRecordingLog : public CommandLog {
 public:
  // Answering true makes the cut and join commands hand their records to the log.
  bool IsRecording() override { return true; }
  void AddCutData(pYamlStringList data) override { records.push_back(data); }
  std::vector<pYamlStringList> records;
};

// Adds the second palette's commands and a recording log to the basic fixture, and starts with an
// empty undo history.
class CutJoinCommandsTest : public BasicPaletteTest {
 protected:
  CutJoinCommandsTest() {
    TTarvinFunctions::Fill();
    for (const auto& command : TarvinFunctions.Commands()) system.CommandList.Add(command.get());
    auto log = std::make_unique<CutRecordingLog>();
    recording = log.get();
    // The system owns the log from here on; `recording` stays valid for as long as the fixture's
    // system keeps it.
    system.Recorder = std::move(log);
    UndoStore.ClearHistory();
  }
  ~CutJoinCommandsTest() override {
    // Flushing before Clear drops the list's raw pointers to the palette's commands before they
    // are freed.
    system.CommandList.Flush(false);
    TarvinFunctions.Clear();
  }

  ObjectClass* AddPiece(std::vector<std::pair<double, double>> points, bool open = false) {
    ObjectClass* object = Drawing()->AddObject('P');
    for (auto [x, y] : points) object->AddPoint(x, y, 'L');
    // An 'O' type on the last point marks the piece as open; the tests below count closed pieces
    // by this mark.
    if (open) object->LastPoint()->type = 'O';
    return object;
  }

  CutRecordingLog* recording = nullptr;
};

TEST_F(CutJoinCommandsTest, CutByACrossingLineLeavesTwoClosedPiecesAndRecordsTheCut) {
  AddPiece({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  AddPiece({{5, -2}, {5, 12}}, true);
  Run("CUT");
  // The first pick lands on the square's left edge and the second on the cutting line below the
  // square, ending the command.
  Pick(0, 5);
  Pick(5, -1);
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  std::vector<ObjectClass*> closed;
  for (ObjectClass* o : Objects())
    if (o->LastPoint()->type != 'O') closed.push_back(o);
  ASSERT_EQ(closed.size(), 2u);
  // The line x = 5 halves the 10 x 10 square, so each closed piece has area 50.
  for (ObjectClass* piece : closed) EXPECT_NEAR(std::fabs(SignedArea(piece)), 50.0, 1e-9);
  EXPECT_EQ(Objects().size(), 3u) << "the cutting line stays";
  EXPECT_EQ(recording->records.size(), 1u);
}

TEST_F(CutJoinCommandsTest, JoinOfOverlappingPiecesGivesTheOutlineOfTheirUnion) {
  AddPiece({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  AddPiece({{5, 5}, {15, 5}, {15, 15}, {5, 15}});
  Run("JOIN");
  Pick(0, 2);
  Pick(15, 10);
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  const std::vector<ObjectClass*> objects = Objects();
  ASSERT_EQ(objects.size(), 1u);
  // The union is 100 + 100 − 25 = 175, and its outline has 8 corners: (0,0), (10,0), (10,5),
  // (15,5), (15,15), (5,15), (5,10), (0,10).
  EXPECT_NEAR(std::fabs(SignedArea(objects[0])), 175.0, 1e-9);
  EXPECT_EQ(objects[0]->PointCount(), 8);
  EXPECT_EQ(recording->records.size(), 1u);
}

// The squares are 4 apart, so the join must fail with a message and leave no cut record.
TEST_F(CutJoinCommandsTest, AJoinThatCannotBeMadeSaysWhyAndChangesNothing) {
  AddPiece({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  AddPiece({{5, 0}, {6, 0}, {6, 1}, {5, 1}});
  Run("JOIN");
  Pick(0, 0.5);
  Pick(6, 0.5);
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_EQ(Objects().size(), 2u);
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_EQ(dialogs.shown.back(), std::string("Error ") + "The two objects do not meet: nothing to join");
  EXPECT_TRUE(recording->records.empty());
}

TEST_F(CutJoinCommandsTest, ToFrontAndToBackKeepTheMovedObjectsInTheirOrder) {
  struct Case {
    const char* command;
    // Squares sit at x = 0, 20, 40 and 60, so each square's first x / 20 is its starting index.
    // TOFRONT moves squares 0 and 2 to the end, giving 1, 3, 0, 2; TOBACK moves them to the start,
    // giving 0, 2, 1, 3.
    std::vector<int> order;  // the objects' first x / 20 after the command
  } cases[] = {{"TOFRONT", {1, 3, 0, 2}}, {"TOBACK", {0, 2, 1, 3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Drawing()->DeleteAllObjects();
    for (int i = 0; i < 4; ++i) {
      ObjectClass* square = AddSquare(*Drawing());
      CopyPointsOffset(square, square, 20.0 * i, 0);
    }
    Run(c.command);
    // The click adds the first square to the selection, and the pick adds the third and ends the
    // selection.
    Click(0, 5);  // the first
    Pick(40, 5);  // the third
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    std::vector<int> order;
    for (ObjectClass* o : Objects()) order.push_back(static_cast<int>(std::lround(o->FirstPoint()->x / 20)));
    EXPECT_EQ(order, c.order);
  }
}

TEST_F(CutJoinCommandsTest, UnGroupKeepsEveryMemberAndItsAttributes) {
  ObjectClass* a = AddSquare(*Drawing());
  ObjectClass* b = AddPiece({{20, 0}, {30, 0}, {25, 8}});
  ObjectClass* other = AddPiece({{40, 0}, {50, 0}, {45, 8}});
  const int group = Drawing()->NewGroup();
  const int otherGroup = Drawing()->NewGroup();
  a->SetGroupId(group);
  b->SetGroupId(group);
  other->SetGroupId(otherGroup);
  b->SetName("back");
  b->SetLineStyle(2);
  b->FirstPoint()->SetNotch(1);

  Run("UNGROUP");
  // (25, 0) lies on b's bottom edge; picking one member ungroups the whole group, so a is freed as
  // well.
  Pick(25, 0);
  EXPECT_EQ(system.CurrentCommand(), nullptr);
  ASSERT_EQ(Objects().size(), 3u);
  EXPECT_EQ(a->groupId, 0);
  EXPECT_EQ(b->groupId, 0);
  EXPECT_EQ(other->groupId, otherGroup) << "another group stays";
  EXPECT_EQ(b->PointCount(), 3);
  EXPECT_EQ(b->Name(), "back");
  EXPECT_EQ(b->GetLineStyle(), 2);
  EXPECT_EQ(b->FirstPoint()->GetNotch(), 1);
  EXPECT_NE(std::find(system.pane.begin(), system.pane.end(), "Objects ungrouped."), system.pane.end());
}

}  // namespace
