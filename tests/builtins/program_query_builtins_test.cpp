/*
 * Tests the query built-ins: is_function, version, unit_mode, get_language, measure_table,
 * plovis_write and debug. TestSystem stands in for the host, with answers the test can switch off
 * between runs. It records the table name asked for and each text written. Its loader writes 30
 * into element 2 of waist, which the program then reads back into g.
 */
#include <gtest/gtest.h>

#include "tests/builtins/builtin_test_run.h"

using builtintest::RunProgram;

namespace {

// A system host with answers of the tests' choosing; its measurement table
// fills the macro's variables as the program's loader does.
class TestSystem : public MacroAutoRunSystem {
 public:
  // With loads false it returns before touching any variable, so measure_table gives 0. The
  // "unknown" lookup names a variable the program never declares, and its result is ignored.
  bool LoadMeasurementTable(ParseMacro& macro, const AnsiString& name) override {
    requested = name;
    if (!loads) return false;
    if (const pGenericVar waist = macro.GetVariableElement("waist", 2, nullptr)) waist->AssignNumber(30);
    macro.GetVariableElement("unknown", 0, nullptr);
    return true;
  }
  bool GetUnitMode() override { return metric; }
  int GetLanguageIndex() override { return 3; }
  void WritePlovis(const AnsiString& text) override { written.push_back(text); }

  bool loads = true;
  bool metric = true;
  AnsiString requested;
  std::vector<AnsiString> written;
};

TEST(ProgramQueryBuiltins, AnswerFromTheTableAndTheHosts) {
  auto system = std::make_shared<TestSystem>();
  // b expects 0 from the sum, so neither the program's own f nor the empty name counts as a
  // function. "line" + 1 joins to the text "line1".
  const auto run = RunProgram(
      "double a, b, c, d, e, f, g;\ndouble waist[1];\n"
      "f() { }\n"
      "main() { a = is_function(\"SQRT\"); b = is_function(\"f\") + is_function(\"\");\n"
      "  c = version(); d = unit_mode(); e = get_language(); f = measure_table(\"Misses\");\n"
      "  plovis_write(\"line\" + 1); g = waist[2]; }\n",
      system);
  ASSERT_EQ(run->error, "");
  EXPECT_EQ(run->Var("a").Number, 1);
  EXPECT_EQ(run->Var("b").Number, 0);
  EXPECT_EQ(run->Var("c").Number, 7.5);
  EXPECT_EQ(run->Var("d").Number, 1);
  EXPECT_EQ(run->Var("e").Number, 3);
  EXPECT_EQ(run->Var("f").Number, 1);
  EXPECT_EQ(run->Var("g").Number, 30);
  EXPECT_EQ(system->requested, "Misses");
  EXPECT_EQ(system->written, (std::vector<AnsiString>{"line1"}));

  // The same host is reused with both answers off: the refused table and the non-metric unit mode
  // each read back as 0.
  system->loads = false;
  system->metric = false;
  const auto refused = RunProgram("double f, d;\nmain() { f = measure_table(\"x\"); d = unit_mode(); }\n", system);
  EXPECT_EQ(refused->Var("f").Number, 0);
  EXPECT_EQ(refused->Var("d").Number, 0);
}

// debug shows the argument's text with its spaces dropped ("a + b" shows as "a+b"), then " = " and
// its value. A string shows as itself on both sides.
TEST(ProgramQueryBuiltins, DebugShowsTheArgumentAsWrittenAndItsValue) {
  const auto run = RunProgram(
      "double x = 2;\ndouble a = 1;\ndouble b = 2;\n"
      "main() { x = 2.5; debug(x); debug(\"text\"); debug(a + b); debug(sqrt(a)); }\n");
  ASSERT_EQ(run->error, "");
  EXPECT_EQ(run->shown, (std::vector<AnsiString>{"x = 2.5", "text = text", "a+b = 3", "sqrt(a) = 1"}));
}

}  // namespace
