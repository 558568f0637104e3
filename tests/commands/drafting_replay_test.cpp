// Drafting sessions recorded into the command log and replayed into a fresh
// program: what "-SaveDrawing=" writes after the replay equals, byte for byte,
// what it wrote after the recording.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <tuple>

#include "commands/command_families.h"
#include "core/command_log_vr.h"
#include "core/macro_input.h"
#include "core/run_yaml.h"
#include "model/drawing.h"
#include "model/object.h"
#include "model/undo_store.h"
#include "tests/commands/basic_palette_fixture.h"
#include "tests/commands/drafting_fixture.h"
#include "tests/support/screen_selection_service.h"

namespace {

using drafting::DraftingTest;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class DraftingReplayTest : public DraftingTest {
 protected:
  DraftingReplayTest() {
    RunYaml.Unload();
    system.TestMode = true;
    system.QuickMenu = false;
    logPath = (services.UserRoot() / "traces" / "session.yaml").string();
    UseRecorder(true);
    AddTransformCommands(more);
    AddStyleCommands(more);
    AddVertexCommands(more);
    for (const auto& command : more.Commands()) system.CommandList.Add(command.get());
  }
  ~DraftingReplayTest() override { RunYaml.Unload(); }

  void UseRecorder(bool recording) {
    auto recorder = std::make_unique<CommandLogVr>();
    if (recording) recorder->SetFileName(logPath);
    system.Recorder = std::move(recorder);
  }

  // The drawing as the program writes it at its close.
  std::string Saved(const std::string& name) {
    system.SaveDrawingPath = (services.UserRoot() / name).string();
    system.CloseSystem();
    system.SaveDrawingPath.clear();
    return ReadFile((services.UserRoot() / name).string());
  }

  // Replays the log in a fresh program that does not record; the drawing it saves.
  std::string Replayed() {
    UndoStore.Reset();
    UseRecorder(false);
    poly.Notch = 0;
    poly.Option = poLine;
    poly.ArcPhase = 1;
    RunYaml.LoadReplay(logPath);
    for (int steps = 0; steps < 50 && RunYaml.ReplayStep(); ++steps) {
    }
    EXPECT_EQ(RunYaml.FailureText(), "");
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    return Saved("replayed.yaml");
  }

  // The right button in POLY opens its menu; the word is chosen from it.
  void Choose(const std::string& word) {
    system.OnEscape();
    Menu(word);
  }

  std::string logPath;
  CommandPalette more{"More"};
};

// A shape command started inside POLY draws its preview in the drawing; cancelled,
// it leaves nothing of it, and the replay of the session agrees.
TEST_F(DraftingReplayTest, ANestedShapeCancelledAfterItsFirstPointLeavesNothing) {
  for (const char* shape : {"Circle", "Rect", "Line"}) {
    SCOPED_TRACE(shape);
    UseRecorder(true);
    UndoStore.Reset();
    Run("Poly");
    Click(0, 0);
    Click(4, 0);
    Run(shape);
    Click(10, 10);
    Move(13, 14);
    system.OnEscape();
    ASSERT_EQ(system.CurrentCommand()->CapName(), "POLY");
    EXPECT_EQ(Drawing()->ObjectCount(), 1) << "the cancelled shape stays";
    Click(4, 3);
    Choose("Done");
    ASSERT_EQ(system.CurrentCommand(), nullptr);
    ASSERT_EQ(Drawing()->ObjectCount(), 1);
    EXPECT_EQ(PointsOf(Drawing()->FirstObject()),
              (std::vector<std::string>{"0,0,L", "4,0,L", "4,3,L"}));
    const std::string recorded = Saved("recorded.yaml");
    EXPECT_EQ(Replayed(), recorded);
    EXPECT_EQ(Drawing()->ObjectCount(), 1);
  }
}

// ERASE started inside POLY and pointed at the outline in progress picks nothing:
// POLY goes on with its outline, to Done or to a further point, and the replay of
// the session does the same, also of a log that says ERASE picked the outline.
TEST_F(DraftingReplayTest, AnEraseInsidePolyLeavesTheOutlineInProgress) {
  struct Case {
    const char* name;
    bool secondPoint;
    // The log is made to say that ERASE picked the outline, as a log written
    // before ERASE was kept from it, or an edited one, says.
    bool pickedInLog;
    std::vector<std::string> outline;
  } cases[] = {
      {"then Done", false, false, {"0,0,L"}},
      {"then a second point", true, false, {"0,0,L", "4,3,L"}},
      {"a log in which ERASE picked the outline", true, true, {"0,0,L", "4,3,L"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseRecorder(true);
    UndoStore.Reset();
    Run("Poly");
    Click(0, 0);
    Move(4, 0);
    Run("Erase");
    Click(2, 0);
    system.OnEscape();  // done picking, with nothing picked
    Move(2, 0);
    ASSERT_EQ(system.CurrentCommand()->CapName(), "POLY");
    if (c.secondPoint) Click(4, 3);
    Choose("Done");
    ASSERT_EQ(system.CurrentCommand(), nullptr);
    ASSERT_EQ(Drawing()->ObjectCount(), 1);
    EXPECT_EQ(PointsOf(Drawing()->FirstObject()), c.outline);
    const std::string recorded = Saved("recorded.yaml");
    if (c.pickedInLog) {
      std::string log = ReadFile(logPath);
      const std::string cancel = "  - Type: Cancel\n    Command: Erase\n    SelectionCount: 0\n";
      const std::string none = "  Selections: \n";
      const std::string picked =
          "  Selections: \n  - Selection: \n    - StartPos: 0\n    Position: 1\n    Type: Object\n";
      ASSERT_NE(log.find(cancel), std::string::npos);
      ASSERT_NE(log.find(none), std::string::npos);
      log.erase(log.find(cancel), cancel.size());
      log.replace(log.find(none), none.size(), picked);
      std::ofstream(logPath, std::ios::binary) << log;
    }
    EXPECT_EQ(Replayed(), recorded);
  }
}

// A run file may name an arc's corner as the start of the segment DELETESEGMENT
// deletes (a click names the arc's start). Replayed, alone and inside POLY, the
// corner goes with its arc, and the picking lets go of it first: no mark is drawn of
// a deleted point.
TEST_F(DraftingReplayTest, ARunFileThatDeletesTheSegmentAtAnArcsCornerDrawsNoDeletedPoint) {
  const std::string circle =
      "- Command: Circle\n"
      "  Inputs:\n"
      "  - Type: Mouse\n    X: 0\n    Y: 0\n"
      "  - Type: Mouse\n    X: 10\n    Y: 0\n";
  // The circle's corner at (10, 10), its second point.
  const std::string corner =
      "  Selections:\n"
      "  - Selection:\n    - StartObjPos: 0\n      StartPos: 1\n    Position: 1\n    Type: One Segment\n";
  const struct {
    const char* name;
    std::string run;
    std::vector<std::string> poly;  // the points of POLY's outline, after the circle
  } cases[] = {
      {"alone", circle + "- Command: DeleteSegment\n" + corner, {}},
      {"inside POLY",
       circle + "- Command: Poly\n  Inputs:\n  - Type: Mouse\n    X: 20\n    Y: 20\n"
                "  - Type: Command\n    Command: DeleteSegment\n"
                "  - Type: Dialog Box\n    Value:\n      Option: Done\n    Dialog: Poly\n" +
           corner,
       {"20,20,L"}},
  };
  UseRecorder(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScreenSelectionService selection;
    Drawing()->DeleteAllObjects();
    UndoStore.Reset();
    std::ofstream(logPath, std::ios::binary) << c.run;
    RunYaml.LoadReplay(logPath);
    for (int steps = 0; steps < 10 && RunYaml.ReplayStep(); ++steps) {
    }
    EXPECT_EQ(RunYaml.FailureText(), "");
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_EQ(selection.goneDrawn, 0) << "marks drawn of a deleted point";
    ASSERT_EQ(Drawing()->ObjectCount(), c.poly.empty() ? 1 : 2);
    // The first arc went with its corner: the circle opens at its start.
    EXPECT_EQ(PointsOf(Drawing()->FirstObject()),
              (std::vector<std::string>{"0,10,X", "-10,10,C", "-10,0,X", "-10,-10,C", "0,-10,X",
                                        "10,-10,C", "10,0,O"}));
    if (!c.poly.empty()) {
      EXPECT_EQ(PointsOf(Drawing()->LastObject()), c.poly);
    }
    RunYaml.Unload();
  }
}

// A command cancelled after its start numbered the drawing writes no entry; the
// drawing keeps the start and end positions that the replay of the log gives it.
TEST_F(DraftingReplayTest, ACancelledCommandLeavesThePositionsThatTheReplayGives) {
  Run("Rect");
  Click(0, 0);
  Click(4, 3);
  Run("Notch");
  Click(4, 0);
  system.CancelSelecting();  // the selecting menu's "Cancel Command"
  ASSERT_EQ(system.CurrentCommand(), nullptr);
  const std::string recorded = Saved("recorded.yaml");
  EXPECT_NE(recorded.find("EndPos: 3"), std::string::npos);
  EXPECT_EQ(Replayed(), recorded);
}

// A closed outline's notch sides come from the sign of its area. Where the pointer
// stood between pixels the points are no short decimals, and an outline that
// crosses itself has an area of next to nothing: the replay meets the very points
// that were clicked, so that it finds the same sides.
TEST_F(DraftingReplayTest, AReplayedOutlineHasTheNotchSidesItWasRecordedWith) {
  // Each takes 16 or 17 digits to write; the crossing outline's area is -9e-16.
  const double left = 13.857142857142858, right = 15.722007722007723;
  const double low = 0.7272727272727273, high = 6.236706689536878;
  struct Case {
    const char* name;
    std::vector<std::pair<double, double>> at;
  } cases[] = {
      {"crossing", {{left, low}, {right, low}, {left, high}, {right, high}}},
      {"convex", {{left, low}, {right, low}, {right, high}, {left, high}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseRecorder(true);
    UndoStore.Reset();
    Run("Poly");
    for (auto [x, y] : c.at) Click(x, y);
    Choose("Done");
    ASSERT_EQ(system.CurrentCommand(), nullptr);
    const std::string recorded = Saved("recorded.yaml");
    EXPECT_EQ(Replayed(), recorded);
  }
}

// A file merged while POLY waits for its next point runs as a macro over the
// drawing. Whatever the macro does, POLY's outline in progress stays POLY's: the
// macro cannot have the drawing replaced or the history moved under it, a command
// it runs and that is cancelled takes back only its own work, and its selections
// and deletions pass the outline by. POLY then takes a point and Done, live and in
// the replay of the session. Each macro draws a triangle at its end.
struct MacroUnderPoly {
  const char* name;
  const char* action;  // the macro's statements before the triangle
  bool refused;        // "Can not run command now" is shown
};

void PrintTo(const MacroUnderPoly& c, std::ostream* out) { *out << c.name; }

class MergedMacroTest : public DraftingReplayTest {
 protected:
  MergedMacroTest() {
    system.InitFileKinds();
    system.macroRunner = basictest::RunMacroFileHeadless;
    AddFileCommands(files);
    AddMergeCommands(files);
    for (const auto& command : files.Commands()) system.CommandList.Add(command.get());
  }

  std::string WriteMacro(const std::string& action) {
    const std::string path = (services.UserRoot() / "merged.mac").string();
    std::ofstream(path, std::ios::binary)
        << "object o;\npoint p;\nselection s;\nmain()\n{\n" << action << "\n"
        << "  o = newobject(\"poly\",\"USELAYERCOLOR\",\"NONE\",\"SOLID_LINE\",1,1);\n"
        << "  p = addpoint(20,0,\"LINE\");\n  p = addpoint(24,0,\"LINE\");\n"
        << "  p = addpoint(24,3,\"LINE\");\n}\n";
    return path;
  }

  // The objects' points, in drawing order.
  static std::vector<std::vector<std::string>> Outlines() {
    std::vector<std::vector<std::string>> outlines;
    for (const ObjectClass* object : Drawing()->Objects()) outlines.push_back(PointsOf(object));
    return outlines;
  }

  CommandPalette files{"Files"};
};

class MacroUnderPolyTest : public MergedMacroTest,
                           public ::testing::WithParamInterface<MacroUnderPoly> {};

TEST_P(MacroUnderPolyTest, LeavesTheOutlineInProgressToPoly) {
  const MacroUnderPoly& c = GetParam();
  const std::string macro = WriteMacro(c.action);
  // A rectangle first, so that there is a step to undo and an object besides
  // the outline.
  Run("Rect");
  Click(10, 10);
  Click(14, 13);
  Run("Poly");
  Click(0, 0);
  Move(4, 0);
  services.dialogs.fileAnswers = {macro};
  services.dialogs.yesNoCancelAnswers = {0};  // NEW: do not save
  Run("Merge");
  ASSERT_NE(system.CurrentCommand(), nullptr);
  ASSERT_EQ(system.CurrentCommand()->CapName(), "POLY");
  EXPECT_EQ(PaneHas("Can not run command now"), c.refused);
  Click(4, 3);
  Choose("Done");
  ASSERT_EQ(system.CurrentCommand(), nullptr);
  const std::vector<std::vector<std::string>> expected = {
      {"14,10,L", "14,13,L", "10,13,L", "10,10,L"},
      {"0,0,L", "4,3,L"},
      {"20,0,L", "24,0,L", "24,3,L"},
  };
  EXPECT_EQ(Outlines(), expected);
  // One undo step for POLY with the merge in it.
  ASSERT_GE(UndoStore.CurrentIndex(), 1);
  EXPECT_EQ(UndoStore.State(UndoStore.CurrentIndex() - 1)->UndoLabel, "POLY");

  const std::string recorded = Saved("recorded.yaml");
  services.dialogs.fileAnswers = {macro};
  EXPECT_EQ(Replayed(), recorded);
  EXPECT_EQ(Outlines(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Macros, MacroUnderPolyTest,
    ::testing::Values(
        MacroUnderPoly{"New", "  run_command(\"NEW\");", true},
        // Open and Macro would have asked for a file and been cancelled there.
        MacroUnderPoly{"Open", "  run_command(\"OPEN\");", true},
        MacroUnderPoly{"Macro", "  run_command(\"MACRO\");", true},
        MacroUnderPoly{"Undo", "  run_command(\"UNDO\");", true},
        // LINE takes its first point and then waits for the user, who cancels it.
        MacroUnderPoly{"LineCancelled", "  var_push(30,30);\n  run_command(\"LINE\");", false},
        MacroUnderPoly{"EraseTheLastObject",
                       "  s = newselection(\"OBJECT\");\n  select(s, last_obj());\n  erase(s);", false},
        MacroUnderPoly{"EraseAPointOfTheLastObject",
                       "  s = newselection(\"POINT\");\n  o = last_obj();\n"
                       "  select(s, o, first_point(o));\n  erase(s);",
                       false},
        MacroUnderPoly{"RemoveItsPoints",
                       "  o = last_obj();\n  remove_point(o, first_point(o));\n"
                       "  remove_point(o, first_point(o));",
                       false}),
    [](const ::testing::TestParamInfo<MacroUnderPoly>& info) { return std::string(info.param.name); });

// A merged macro's pushed input is its own. What no command of the macro took
// (the command it ran was refused, or it ran none) goes with the macro and never
// reaches the command that waits under Merge: that command takes the user's next
// click and ends on the user's Done alone, live and in the replay of the session.
class MacroInputTest;

struct WaitingCommand {
  const char* name;
  const char* refused;  // a command the macro may not run over it
  // The user's inputs before the merge, then the next click and Done after it.
  void (*before)(MacroInputTest&);
  void (*after)(MacroInputTest&);
  std::vector<std::vector<std::string>> outlines;  // the drawing's objects at the end
};

struct PushingMacro {
  const char* name;
  const char* action;  // %s: the refused command's name
};

void PrintTo(const WaitingCommand& c, std::ostream* out) { *out << c.name; }
void PrintTo(const PushingMacro& c, std::ostream* out) { *out << c.name; }

class MacroInputTest
    : public MergedMacroTest,
      public ::testing::WithParamInterface<std::tuple<WaitingCommand, PushingMacro>> {
 public:
  using DraftingReplayTest::Choose;
  // The triangle each macro draws at its end.
  static inline const std::vector<std::string> kTriangle = {"20,0,L", "24,0,L", "24,3,L"};
};

TEST_P(MacroInputTest, NeverReachesTheCommandWaitingUnderMerge) {
  const auto& [waiting, pushing] = GetParam();
  char action[200];
  std::snprintf(action, sizeof action, pushing.action, waiting.refused);
  const std::string macro = WriteMacro(action);
  waiting.before(*this);
  system.pane.clear();
  services.dialogs.fileAnswers = {macro};
  Run("Merge");
  ASSERT_NE(system.CurrentCommand(), nullptr) << "the waiting command ended by itself";
  ASSERT_EQ(system.CurrentCommand()->Name, waiting.name);
  EXPECT_FALSE(PaneHas("Done"));
  EXPECT_TRUE(MacroInputQueue.Empty()) << "the macro's input outlives it";
  waiting.after(*this);
  ASSERT_EQ(system.CurrentCommand(), nullptr);
  EXPECT_EQ(Outlines(), waiting.outlines);

  const std::string recorded = Saved("recorded.yaml");
  services.dialogs.fileAnswers = {macro};
  EXPECT_EQ(Replayed(), recorded);
  EXPECT_EQ(Outlines(), waiting.outlines);
}

INSTANTIATE_TEST_SUITE_P(
    Macros, MacroInputTest,
    ::testing::Combine(
        ::testing::Values(
            WaitingCommand{"Poly", "NEW",
                           [](MacroInputTest& t) {
                             t.Run("Poly");
                             t.Click(0, 0);
                             t.Click(4, 0);
                             t.Move(4, 2);
                           },
                           [](MacroInputTest& t) {
                             t.Click(6, 6);
                             ASSERT_NE(t.system.CurrentCommand(), nullptr);
                             t.Choose("Done");
                           },
                           {{"0,0,L", "4,0,L", "6,6,L"}, MacroInputTest::kTriangle}},
            WaitingCommand{"Line", "LINE",
                           [](MacroInputTest& t) {
                             t.Run("Line");
                             t.Click(0, 0);
                             t.Move(8, 0);
                           },
                           [](MacroInputTest& t) { t.Click(8, 5); },
                           {{"0,0,L", "8,5,O"}, MacroInputTest::kTriangle}},
            WaitingCommand{"Move", "MOVE",
                           [](MacroInputTest& t) {
                             t.Run("Rect");
                             t.Click(10, 10);
                             t.Click(14, 13);
                             t.Run("Move");
                             t.Click(10, 12);
                             t.system.OnEscape();  // done picking
                             t.Click(10, 10);
                             t.Move(12, 10);
                           },
                           [](MacroInputTest& t) { t.Click(15, 15); },
                           {{"19,15,L", "19,18,L", "15,18,L", "15,15,L"}, MacroInputTest::kTriangle}}),
        ::testing::Values(PushingMacro{"PushThenRefused", "  var_push(30,30);\n  run_command(\"%s\");"},
                          PushingMacro{"PushOnly", "  var_push(30,30);"})),
    [](const ::testing::TestParamInfo<std::tuple<WaitingCommand, PushingMacro>>& info) {
      return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
    });

// The macro's own commands still take what it pushed for them, over a waiting
// command too; input pushed for a command that was refused is not handed to the
// next one.
TEST_F(MergedMacroTest, AMacrosOwnCommandTakesWhatItPushedForIt) {
  const std::string macro = WriteMacro(
      "  var_push(30,30);\n  run_command(\"LINE\");\n"
      "  var_push(40,40);\n  var_push(44,43);\n  run_command(\"RECT\");");
  Run("Line");
  Click(0, 0);
  Move(8, 0);
  services.dialogs.fileAnswers = {macro};
  Run("Merge");
  ASSERT_NE(system.CurrentCommand(), nullptr);
  EXPECT_EQ(system.CurrentCommand()->Name, "Line");
  EXPECT_TRUE(PaneHas("Can not run command now"));
  Click(8, 5);
  ASSERT_EQ(system.CurrentCommand(), nullptr);
  const std::vector<std::vector<std::string>> expected = {
      {"0,0,L", "8,5,O"},
      {"44,40,L", "44,43,L", "40,43,L", "40,40,L"},
      {"20,0,L", "24,0,L", "24,3,L"},
  };
  EXPECT_EQ(Outlines(), expected);
  EXPECT_TRUE(MacroInputQueue.Empty());
}

// With no command waiting under Merge, its macro still empties the drawing with
// NEW, and a command it runs and that is cancelled still puts the drawing back
// as it was before the macro.
TEST_F(MergedMacroTest, WithNoCommandWaitingTheMacroStillReachesTheWholeDrawing) {
  struct Case {
    const char* name;
    const char* action;
    std::vector<std::vector<std::string>> objects;
  } cases[] = {
      {"New", "  run_command(\"NEW\");", {{"20,0,L", "24,0,L", "24,3,L"}}},
      {"a cancelled LINE after an object of the macro's own",
       "  o = newobject(\"poly\",\"USELAYERCOLOR\",\"NONE\",\"SOLID_LINE\",1,1);\n"
       "  p = addpoint(40,0,\"LINE\");\n  var_push(30,30);\n  run_command(\"LINE\");",
       {{"14,10,L", "14,13,L", "10,13,L", "10,10,L"}, {"20,0,L", "24,0,L", "24,3,L"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UndoStore.Reset();
    system.pane.clear();
    Run("Rect");
    Click(10, 10);
    Click(14, 13);
    services.dialogs.fileAnswers = {WriteMacro(c.action)};
    services.dialogs.yesNoCancelAnswers = {0};  // NEW: do not save
    Run("Merge");
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_FALSE(PaneHas("Can not run command now"));
    EXPECT_EQ(Outlines(), c.objects);
  }
}

}  // namespace
