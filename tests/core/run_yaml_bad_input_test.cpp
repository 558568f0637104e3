// Run files with values a hand or another program may put there: the replay stops
// with a message rather than put into the drawing what cannot be saved and read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/command_log_vr.h"
#include "core/dialog_abs.h"
#include "core/run_yaml.h"
#include "model/drawing.h"
#include "model/undo_store.h"
#include "tests/core/step_test_palette.h"

namespace {

class RunYamlBadInputTest : public steptest::StepTest {
 public:
  RunYamlBadInputTest() {
    RunYaml.Unload();
    system.TestMode = true;
    system.QuickMenu = false;
    system.Recorder = std::make_unique<CommandLogVr>();
    UndoStore.Reset();
    // LABEL asks one text and one number and draws a point at the number.
    Add({.name = "LABEL", .changedWhenDone = true}).OnStart = [](TFunction*, bool& error) {
      AnsiString name = "a";
      double size = 1;
      DialogService->DialogBegin("Label");
      DialogService->DialogAddString("Name", name);
      DialogService->DialogAddDouble("Size", size);
      if (!DialogService->DialogRun()) {
        error = true;
        return;
      }
      SystemAbstract::CurrentDrawing()->AddObject('P')->AddPoint(size, 0, 'L');
    };
    Add({.name = "MACRO"});
  }
  ~RunYamlBadInputTest() override { RunYaml.Unload(); }

  // Replays the text to its end; the count of steps it took (-1: it did not end).
  int ReplayAll(const std::string& text) {
    const auto path = services.UserRoot() / "traces" / "run.yaml";
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    RunYaml.LoadReplay(path.string());
    for (int steps = 1; steps <= 20; ++steps)
      if (!RunYaml.ReplayStep()) return steps;
    return -1;
  }
};

TEST_F(RunYamlBadInputTest, NumbersBeyondTheRangeOfADoubleStopTheReplay) {
  std::vector<std::vector<double>> measures;
  RunYaml.MacroHooks.AddMeasure = [&](const std::vector<double>& row) { measures.push_back(row); };
  struct Case {
    const char* name;
    std::string text;
    const char* failure;
  };
  const std::string poly = "- Command: POLY\n  Inputs:\n  - Type: Mouse\n    X: 0\n    Y: 0\n";
  const Case cases[] = {
      {"a pointer input", poly + "  - Type: Mouse\n    X: 1e999\n    Y: 0\n", "input 2 (Mouse) has no valid X and Y"},
      {"a negative one", poly + "  - Type: Mouse\n    X: 4\n    Y: -1e400\n", "input 2 (Mouse) has no valid X and Y"},
      {"a dialog's number",
       "- Command: LABEL\n  Dialogs:\n  - Type: Dialog\n    Data:\n    - Value: x\n    - Value: 2e308\n",
       "the recorded dialog value of Size is not a number"},
      {"a macro measurement",
       "- Command: Macro\n  Inputs:\n  - Type: Macro Measure\n    Value:\n    - 1\n    - 9e999\n",
       "input 1 (Macro Measure) has a value that is not a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UndoStore.Reset();
    EXPECT_GT(ReplayAll(c.text), 0);
    EXPECT_NE(RunYaml.FailureText().find(c.failure), std::string::npos) << RunYaml.FailureText();
    EXPECT_EQ(system.CurrentCommand(), nullptr);
    EXPECT_EQ(SystemAbstract::CurrentDrawing()->ObjectCount(), 0);
  }
  EXPECT_TRUE(measures.empty());
}

}  // namespace
