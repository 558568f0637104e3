// The run of compiled functions: a stop request ends an endless run at once,
// and a function too deeply nested to compile runs through the continuations
// with the same results.
#include "macro/compiled_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "macro/macro_run.h"
#include "tests/macro/macro_driver.h"

using macrotest::RunMacroHeadless;

namespace {

// A function whose body nests `depth` blocks around `inner`.
std::string NestedFunction(const std::string& head, int depth, const std::string& inner) {
  std::string text = head + " {\n";
  for (int i = 0; i < depth; ++i) text += "{\n";
  text += inner + "\n";
  for (int i = 0; i < depth; ++i) text += "}\n";
  return text + "}\n";
}

TEST(CompiledRun, AStopRequestEndsAnEndlessRunAsFailed) {
  const std::string deepSpin = NestedFunction("spin()", 500, "while (1) { x = x + 1; }");
  const std::string programs[] = {
      "double x;\nmain() { while (1) { x = x + 1; } }\n",
      "double x;\nmain() { do { x = sqrt(x + 1) + 1; } while (1); }\n",
      "double x;\nstep() { x = x + 1; }\nmain() { for (; 1; ) step(); }\n",
      // Through the continuations: too deep to compile.
      "double x;\n" + deepSpin + "main() { spin(); }\n",
  };
  for (const std::string& text : programs) {
    auto graphics = std::make_shared<MacroAutoRunGraphics>();
    ParseMacro macro(ParseMacro::kConvert | ParseMacro::kStepMode, text, graphics,
                     std::make_shared<MacroAutoRunSystem>(), std::make_shared<MacroAutoRunCommand>());
    ASSERT_FALSE(HasSyntaxError()) << text;
    std::atomic<bool> stop{false};
    macro.SetStopRequest(&stop);
    AnsiString error;
    bool ended = true;
    std::thread worker([&] { ended = RunToEnd(macro, error); });
    // Whether the run is under way by then or not, it may end only by the stop.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    stop.store(true);
    worker.join();
    EXPECT_FALSE(ended) << text;
    EXPECT_TRUE(macro.Stopped()) << text;
    EXPECT_EQ(error, "The macro was stopped") << text;
  }
}

TEST(CompiledRun, AFunctionTooDeepToCompileGivesTheSameResults) {
  const std::string text = "double flow[3];\n" +
                           NestedFunction("double deep(double v)", 450,
                                          "double w = v + 1; flow[2] = flow[2] + 1; return w * 2;") +
                           "main() { flow[0] = deep(3) + deep(1); flow[1] = deep(deep(0)); }\n";
  const auto run = RunMacroHeadless(text, "deep.mac");
  ASSERT_EQ(run->error, "");
  const auto& flow = run->macro->FindVariable("flow")->Elements;
  EXPECT_EQ(flow[0]->Number, 12);
  EXPECT_EQ(flow[1]->Number, 6);
  EXPECT_EQ(flow[2]->Number, 4);
  // Every scope the calls opened was closed, and their variables went.
  EXPECT_EQ(run->macro->BlockDepth, 0);
  EXPECT_EQ(run->macro->Variables().size(), 1u);
}

}  // namespace
