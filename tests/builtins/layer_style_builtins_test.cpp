/*
 * Checks the macro built-ins that set and read layers, the drawing colour, line and pattern
 * styles, and the view. RunMain wraps a body in a main that declares s, d, c and f, and runs it
 * against the current drawing. It can also pass in a MacroAutoRunSystem host, which is where grid,
 * origin and scale end up. Each test reads its results back through both the macro variables and
 * the drawing's layer table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/builtins/builtin_test_run.h"
#include "tests/support/model_builders.h"

using builtintest::RunProgram;
using testsupport::ScopedCurrentDrawing;

namespace {

// The host defaults to null; only the view test passes one, so it can read back what the run sent.
std::unique_ptr<builtintest::Run> RunMain(const AnsiString& body, std::shared_ptr<MacroAutoRunSystem> system = nullptr) {
  return RunProgram("string s;\ndouble d;\ncolortype c;\npatterntype f;\nmain() {\n" + body + "\n}\n", system);
}

TEST(LayerStyleBuiltins, SetLayerAndItsGetters) {
  ScopedCurrentDrawing drawing;
  // Layer numbers are cut toward zero: 2.9 is layer 2, which is why get_layer_name(2.9) gives
  // "Hidden". The -1 call lands on layer 0, since get_layer_name(0) gives "Base". The state "on"
  // and "ON" turn a layer on, while "yes" leaves layer 2 off.
  const auto run = RunMain(
      "set_layer(-1, \"on\", \"Base\", \"RED\");\nset_layer(2.9, \"yes\", \"Hidden\", \"USELAYERCOLOR\");\n"
      "d = -255;\nset_layer(3, \"ON\", \"Three\", d);\nname_layer(4, \"Four\");\nset_layer_cutratio(4, 2.7);\n"
      "s = get_layer_name(0) + get_layer_name(2.9) + get_layer_name(4);\n"
      "d = get_layer_cutratio(4);\nc = get_layer_color(2);");
  ASSERT_EQ(run->error, "");
  EXPECT_EQ(run->Var("s").Text, "BaseHiddenFour");
  // The cut ratio was set to 2.7 and reads back as 2, so it is stored as a whole number.
  EXPECT_EQ(run->Var("d").Number, 2);
  // Setting USELAYERCOLOR on layer 2 reads back as the flagged colour with all channels 0.
  EXPECT_EQ(run->Var("c").Color, (DrawColor{true, 0, 0, 0}));
  EXPECT_EQ(drawing->Layer(0).layerOn, 1);
  EXPECT_EQ(drawing->Layer(2).layerOn, 0);
  EXPECT_EQ(ColorToName(drawing->Layer(0).color, "?"), "RED");
  // A flagged colour with red in it is stored as the plain colour on a layer.
  EXPECT_EQ(drawing->Layer(3).color, (DrawColor{false, 255, 0, 0}));
}

TEST(LayerStyleBuiltins, ColourKeepsTheUseLayerFlagWhereALayerDropsIt) {
  ScopedCurrentDrawing drawing;
  // A negated literal in a colour argument is negated as a colour; a number is packed.
  const auto run = RunMain("d = -255;\ncolor_layer(0, d);\ncolor(d);\nc = get_color();");
  ASSERT_EQ(run->error, "");
  EXPECT_EQ(drawing->Layer(0).color, (DrawColor{false, 255, 0, 0}));
  EXPECT_EQ(drawing->Color, (DrawColor{true, 255, 0, 0}));
  EXPECT_EQ(run->Var("c").Color, (DrawColor{true, 255, 0, 0}));
}

// Line names must match exactly: "dashed_line" in lower case leaves the line SOLID_LINE. Pattern
// numbers map to names, such as 3 to LTSLASH and 12 to USER_FILL. A pattern given by name keeps
// that name.
TEST(LayerStyleBuiltins, LineAndPatternNames) {
  const struct {
    const char* call;
    const char* line;
    const char* pattern;
  } cases[] = {
      {"line(\"DASHED_LINE\");", "DASHED_LINE", "NONE"},
      {"line(\"dashed_line\");", "SOLID_LINE", "NONE"},
      {"pattern(3);", "SOLID_LINE", "LTSLASH"},
      {"pattern(12);", "SOLID_LINE", "USER_FILL"},
      {"pattern(\"Herringbone\");", "SOLID_LINE", "Herringbone"},
  };
  for (const auto& c : cases) {
    ScopedCurrentDrawing drawing;
    const auto run = RunMain(AnsiString(c.call) + "\ns = get_line();\nf = get_pattern();");
    ASSERT_EQ(run->error, "") << c.call;
    EXPECT_EQ(run->Var("s").Text, c.line) << c.call;
    EXPECT_EQ(run->Var("f").Pattern.Name(), c.pattern) << c.call;
  }
}

// With one argument, the layer and the layers of its group partners are locked, here 5 and 9
// through the shared group. A second argument is evaluated once; with f() returning 0, nothing is
// locked. With three arguments, f never runs and only layer 5 is locked. The call with 4.5 locks
// neither layer 5 nor layer 9.
TEST(LayerStyleBuiltins, LockLayerSpreadsAlongGroupsAndSkipsSurplusArguments) {
  const struct {
    const char* call;
    bool five, nine;
    int fromF;  // how often f() ran
  } cases[] = {
      {"lock_layer(5);", true, true, 0},
      {"lock_layer(5, f());", false, false, 1},
      {"lock_layer(5, f(), f());", true, false, 0},  // this layer alone
      {"lock_layer(4.5);", false, false, 0},
  };
  for (const auto& c : cases) {
    ScopedCurrentDrawing drawing;
    // Both objects join one group, so locking layer 5 can reach layer 9 through it.
    const int group = drawing->NewGroup();
    drawing->AddObject('P')->layer = 5;
    drawing->AddObject('P')->layer = 9;
    for (ObjectClass* object : drawing->Objects()) object->groupId = group;
    // The function f counts its calls in calls, which shows whether the built-in evaluated its
    // extra arguments.
    const auto run = RunProgram("double calls;\nf() { calls = calls + 1; return 0; }\nmain() { " +
                                AnsiString(c.call) + " }\n");
    ASSERT_EQ(run->error, "") << c.call;
    EXPECT_EQ(drawing->Layer(5).locked, c.five) << c.call;
    EXPECT_EQ(drawing->Layer(9).locked, c.nine) << c.call;
    EXPECT_EQ(run->Var("calls").Number, c.fromF) << c.call;
  }
}

TEST(LayerStyleBuiltins, LayersOutsideTheTableStopTheMacro) {
  // Each call names a layer outside the table, on either side, and each one must stop with a
  // message that ends in " does not exist".
  for (const char* call : {"set_layer(24, \"ON\", \"x\", 0)", "name_layer(-2, \"x\")", "get_layer_name(100)",
                           "color_layer(1e10, 0)", "get_layer_color(24)", "set_layer_cutratio(-5, 1)",
                           "get_layer_cutratio(30)", "lock_layer(24)"}) {
    ScopedCurrentDrawing drawing;
    const auto run = RunMain(AnsiString(call) + ";");
    EXPECT_NE(run->error.find(" does not exist"), AnsiString::npos) << call;
  }
  ScopedCurrentDrawing drawing;
  // With no arguments, lock_layer stops on the count check before it looks up any layer.
  EXPECT_EQ(RunMain("lock_layer();")->error, "Error on code: lock_layer()\nWrong number of parameters");
}

TEST(LayerStyleBuiltins, ViewGoesToTheSystemHost) {
  ScopedCurrentDrawing drawing;
  auto system = std::make_shared<MacroAutoRunSystem>();
  // Each call reaches the host's fields and not the drawing.
  const auto run = RunMain("grid(\"on\");\norigin(-1.5, 2);\nscale(40);", system);
  ASSERT_EQ(run->error, "");
  EXPECT_TRUE(system->GridShown);
  EXPECT_EQ(system->OriginX, -1.5);
  EXPECT_EQ(system->OriginY, 2);
  EXPECT_EQ(system->Scale, 40);
  // Views that could not be drawn are not passed on.
  const auto kept = RunMain("grid(\"Off\");\nscale(0);\nscale(-3);\nscale(1e300 * 1e300);\n"
                            "origin(1e300 * 1e300, 0);\norigin(0, 0 - 1e300 * 1e300);",
                            system);
  ASSERT_EQ(kept->error, "");
  // The second run reuses the same host. "Off" turns the grid off, while a scale of 0, a negative
  // scale and infinite values leave the host as the first run set it. Here 1e300 * 1e300 overflows
  // to infinity.
  EXPECT_FALSE(system->GridShown);
  EXPECT_EQ(system->Scale, 40);
  EXPECT_EQ(system->OriginX, -1.5);
}

}  // namespace
