// Commands started inside another command, as a user starts them with a button or
// a key while the first one waits: they never change or free what the waiting
// command holds of the drawing (its object in progress, its selection, the copies
// it moves), and a command that would replace the whole drawing waits until the
// running one has ended.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "commands/palettes.h"
#include "core/command_palette.h"
#include "core/poly_options.h"
#include "model/object.h"
#include "model/undo_store.h"
#include "tests/commands/basic_palette_fixture.h"

namespace {

using basictest::HomePaletteTest;
using basictest::PointsOf;

class NestedCommandsTest : public HomePaletteTest {
 protected:
  NestedCommandsTest() {
    PolyOptions = &poly;
    TTarvinFunctions::Fill();
    for (const auto& command : TarvinFunctions.Commands()) system.CommandList.Add(command.get());
    square = AddSquare(*Drawing());
    UndoStore.ClearHistory();
  }
  ~NestedCommandsTest() override {
    system.CommandList.Flush(false);
    system.CommandStack.clear();
    TarvinFunctions.Clear();
    PolyOptions = nullptr;
  }

  // A word of the POLY menu, which the right button opens.
  void Choose(const std::string& word) {
    system.OnEscape();
    dialogs.PolyMenuOption(word);
    Move(screen->RawCursorX, screen->RawCursorY);
  }
  // ERASE started inside the running command, on the objects under the points.
  void EraseAt(const std::vector<std::pair<double, double>>& places) {
    TFunction* outer = system.CurrentCommand();
    Run("Erase");
    for (auto [x, y] : places) Click(x, y);
    system.OnEscape();  // done picking; the next input ends the step
    Move(screen->RawCursorX, screen->RawCursorY);
    ASSERT_EQ(system.CurrentCommand(), outer);
  }
  std::string Running() const {
    const TFunction* command = system.CurrentCommand();
    return command ? std::string(command->Name) : std::string("none");
  }

  FuncPolyData poly;
  ObjectClass* square = nullptr;
};

// The 10 x 10 square lies at (0, 0); each outer command holds an object elsewhere
// (or the square itself, or a helper of its own) while ERASE runs inside it and is
// pointed at that object.
TEST_F(NestedCommandsTest, AnEraseInsideACommandLeavesWhatThatCommandHolds) {
  struct Case {
    const char* name;
    std::function<void()> begin;                   // up to the wait
    std::vector<std::pair<double, double>> erase;  // where the nested ERASE picks
    std::function<void()> end;                     // the outer command's next input
    int objects;                                   // at the end
    std::vector<std::pair<double, double>> last;   // the last object's points
  } cases[] = {
      {"POLY with one point, then Done",
       [&] { Run("Poly"); Click(20, 20); Move(24, 20); },
       {{22, 20}},
       [&] { Choose("Done"); },
       2, {{20, 20}}},
      {"POLY with one point, then a second point",
       [&] { Run("Poly"); Click(20, 20); Move(24, 20); },
       {{22, 20}},
       [&] { Click(24, 23); Choose("Done"); },
       2, {{20, 20}, {24, 23}}},
      {"POLY, the square erased beside its outline",
       [&] { Run("Poly"); Click(20, 20); Click(24, 20); Move(24, 23); },
       {{22, 20}, {24, 21.5}, {10, 5}},
       [&] { Click(24, 23); Choose("Done"); },
       1, {{20, 20}, {24, 20}, {24, 23}}},
      {"LINE after its first point",
       [&] { Run("Line"); Click(20, 20); Move(24, 20); },
       {{22, 20}},
       [&] { Click(24, 20); },
       2, {{20, 20}, {24, 20}}},
      {"MOVE with the square under way",
       [&] { Run("Move"); Pick(10, 5); Click(0, 0); Move(20, 0); },
       {{30, 5}},
       [&] { Click(20, 0); },
       1, {{20, 0}, {30, 0}, {30, 10}, {20, 10}}},
      {"COPY, its copy and the square under way",
       [&] { Run("Copy"); Pick(10, 5); Click(0, 0); Move(20, 0); },
       {{10, 5}, {30, 5}},
       [&] { Click(20, 0); },
       2, {{20, 0}, {30, 0}, {30, 10}, {20, 10}}},
      {"RESIZE with its box on the square",
       [&] { Run("Resize"); Pick(5, 0); },
       {{5, 0}},
       [&] { Click(20, 30); },
       1, {{0, 0}, {20, 0}, {20, 30}, {0, 30}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Drawing()->DeleteAllObjects();
    square = AddSquare(*Drawing());
    UndoStore.ClearHistory();
    c.begin();
    const std::string outer = Running();
    EraseAt(c.erase);
    EXPECT_EQ(Running(), outer);
    c.end();
    EXPECT_EQ(Running(), "none");
    ASSERT_EQ(Drawing()->ObjectCount(), c.objects);
    std::vector<std::pair<double, double>> last;
    for (auto [x, y] : PointsOf(Drawing()->LastObject())) last.emplace_back(x, y);
    EXPECT_EQ(last, c.last);
  }
}

// NEW or OPEN would empty the drawing under POLY's outline: inside a command they
// are refused, and a file handed to OPEN is not kept for a later one.
TEST_F(NestedCommandsTest, ACommandThatReplacesTheDrawingWaitsForTheRunningOne) {
  for (const char* name : {"New", "Open", "Macro"}) {
    SCOPED_TRACE(name);
    Run("Poly");
    Click(20, 20);
    system.OpenFileName = "elsewhere.ves";
    system.MacroFileName = "elsewhere.mac";
    system.pane.clear();
    Run(name);
    EXPECT_EQ(Running(), "Poly");
    EXPECT_EQ(system.LastLine(), "Can not run command now");
    EXPECT_EQ(system.OpenFileName, "");
    EXPECT_EQ(system.MacroFileName, "");
    Click(24, 23);
    Choose("Done");
    EXPECT_EQ(Running(), "none");
    EXPECT_EQ(PointsOf(Drawing()->LastObject()).size(), 2u);
  }
  EXPECT_EQ(Drawing()->ObjectCount(), 4);
}

}  // namespace
