#include "macro/parse_macro.h"

#include <gtest/gtest.h>

#include <string>

#include "macro/continuations.h"
#include "macro/macro_run.h"
#include "tests/macro/macro_driver.h"

using macrotest::ReadTextFile;
using macrotest::RunMacroHeadless;

namespace {

const std::string kRunFolder = std::string(VESTREL_TEST_DATA_DIR) + "/macro/run/";

// Each fixture program's output (its run results record, or its error text) is
// kept beside it; step mode and direct mode must both give it.
class MacroPrograms : public ::testing::TestWithParam<const char*> {};

TEST_P(MacroPrograms, GiveTheRecordedOutputInBothModes) {
  const std::string name = GetParam();
  const AnsiString text = ReadTextFile(kRunFolder + name + ".mac");
  const AnsiString expected = ReadTextFile(kRunFolder + name + ".out");
  ASSERT_FALSE(text.empty());
  ASSERT_FALSE(expected.empty());
  for (bool stepMode : {true, false}) {
    const auto run = RunMacroHeadless(text, name + ".mac", stepMode);
    EXPECT_EQ(run->output, expected) << (stepMode ? "step mode" : "direct mode");
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, MacroPrograms,
                         ::testing::Values("scopes", "recursion", "names", "order", "assign", "arrays", "loops",
                                           "globals", "return", "err_variable", "err_function", "err_too_many",
                                           "err_too_few", "err_user_params", "err_typing", "err_conversion",
                                           "err_negative_index", "err_index_cap", "err_sqrt",
                                           "err_unknown_kind", "compiled", "frames", "elements"));

// Error texts are "Error on code: " + the rebuilt source + a line break + the
// message, byte for byte.
TEST(ParseMacro, RunTimeErrorTextIsTheRebuiltCodeAndTheMessage) {
  const auto run = RunMacroHeadless("main() {\n  double a;\n  a = missing;\n}\n", "x.mac");
  EXPECT_EQ(run->error, "Error on code: missing\nVariable missing not found");
  const auto call = RunMacroHeadless("main() { if (1) { Nothing(2, \"a\"); } }", "x.mac");
  EXPECT_EQ(call->error, "Error on code: Nothing(2,\"a\")\nFunction Nothing not found");
}

// File-level initialisers are evaluated once, in file order, before main, as
// inside a function; an error in one is a run-time error, and main does not run.
TEST(ParseMacro, FileLevelInitialisersAreEvaluatedBeforeMain) {
  const struct {
    const char* text;
    const char* name;
    const char* value;  // as text; "" when the run fails
    const char* error;
  } cases[] = {
      {"double a = 1;\ndouble b = a + 1;\n", "b", "2", ""},
      {"double f() { return 7; }\ndouble c = f() * 2;\n", "c", "14", ""},
      {"double d = -2 * 3;\n", "d", "-6", ""},
      {"double x = -5;\n", "x", "-5", ""},
      {"string q = \"a\";\n", "q", "a", ""},
      {"double y[2] = 3;\n", "y", "3", ""},
      {"string s = \"a\" + \"b\";\n", "s", "ab", ""},
      {"double n = 4;\nmain() { n = n + 1; }\ndouble late = n;\n", "n", "5", ""},
      {"double flow = 1;\ndouble e = missing;\nmain() { flow = 2; }\n", "flow", "1",
       "Error on code: missing\nVariable missing not found"},
  };
  for (const auto& c : cases) {
    for (bool stepMode : {true, false}) {
      const auto run = RunMacroHeadless(c.text, "x.mac", stepMode);
      EXPECT_EQ(run->error, c.error) << c.text;
      ASSERT_TRUE(run->macro->FindVariable(c.name)) << c.text;
      EXPECT_EQ(run->macro->FindVariable(c.name)->Elements[0]->ToText(), c.value) << c.text;
    }
  }
}

TEST(ParseMacro, EmptyTextAndProgramWithoutMainEndWithoutError) {
  for (const char* text : {"", "double x;", "f() { g(); }"}) {
    const auto run = RunMacroHeadless(text, "x.mac");
    EXPECT_FALSE(run->syntaxError) << text;
    EXPECT_EQ(run->error, "") << text;
  }
}

TEST(ParseMacro, InvalidParameterTypeStopsTheRunAtRegistration) {
  // No macro text reaches it: the grammar only lets type words declare
  // parameters, so the tree is changed by hand.
  auto graphics = std::make_shared<MacroAutoRunGraphics>();
  ParseMacro macro(ParseMacro::kConvert | ParseMacro::kStepMode, "f(double a) { }\nmain() { }\n", graphics,
                   std::make_shared<MacroAutoRunSystem>(), std::make_shared<MacroAutoRunCommand>());
  Symbol* funcDecl = macro.Root()->GetChild(0);
  ASSERT_EQ(funcDecl->Kind, symFuncDecl);
  Symbol* param = funcDecl->GetChild(2);
  ASSERT_EQ(param->Kind, symParam);
  param->GetChild(0)->GetChild(0)->Kind = symVariant;
  AnsiString error;
  EXPECT_FALSE(RunToEnd(macro, error));
  EXPECT_EQ(error.substr(error.find('\n')), "\nInvalid parameter type");
  EXPECT_EQ(error.rfind("Error on code: ", 0), 0u);
}

TEST(ParseMacro, DeepRecursionRunsInStepModeAndStopsCleanlyInDirectMode) {
  const AnsiString text =
      "double flow;\n"
      "double down(double n) { if (n < 1) return 0; return down(n - 1) + 1; }\n"
      "main() { flow = down(10000); }\n";
  const auto stepped = RunMacroHeadless(text, "deep.mac", true);
  EXPECT_EQ(stepped->error, "");
  EXPECT_EQ(stepped->macro->FindVariable("flow")->Elements[0]->Number, 10000);
  const auto direct = RunMacroHeadless(text, "deep.mac", false);
  EXPECT_NE(direct->error.find("\nMacro nesting too deep"), AnsiString::npos) << direct->error;
}

// A recursion without end stops at the cap with an error, instead of taking
// memory until none is left; the locals and globals seen at that depth are
// still the right ones.
TEST(ParseMacro, EndlessRecursionStopsAtTheCallDepthCap) {
  const auto run = RunMacroHeadless(
      "double n;\ndouble g = 5;\n"
      "f(double k) { double g; g = k; n = n + (g - k) + 1; f(k + 1); }\n"
      "main() { double g = 7; f(0); }\n",
      "endless.mac");
  EXPECT_EQ(run->error, "Error on code: f(k+1)\nMacro nesting too deep");
  // main is the first call under way.
  EXPECT_EQ(run->macro->FindVariable("n")->Elements[0]->Number, ParseMacro::kMaxCallDepth - 1);
  EXPECT_EQ(run->macro->Variables().size(), 2u + 2u * (ParseMacro::kMaxCallDepth - 1) + 1u);
}

TEST(ParseMacro, StepModeRunsLongLoopsInConstantStack) {
  const auto run = RunMacroHeadless(
      "double flow;\nmain() { double i; for (i = 0; i < 50000; i = i + 1) { flow = flow + 1; } }\n", "loop.mac");
  EXPECT_EQ(run->error, "");
  EXPECT_EQ(run->macro->FindVariable("FLOW")->Elements[0]->Number, 50000);
}

TEST(ParseMacro, AfterAnErrorNothingRunsAndSymbolChildGivesTheErrorNode) {
  const auto run = RunMacroHeadless("double flow;\nmain() { flow = 1; nope(); flow = 2; }\n", "x.mac");
  ASSERT_TRUE(run->macro->Stopped());
  EXPECT_EQ(run->macro->FindVariable("flow")->Elements[0]->Number, 1);
  EXPECT_FALSE(run->macro->Step());
  Symbol* node = run->macro->SymbolChild(run->macro->Root(), 0);
  EXPECT_EQ(node->Kind, symError);
  EXPECT_EQ(node->ChildCount(), 0);
}

TEST(ParseMacro, VariablesAreCaseBlindAndHiddenByNewerOnes) {
  const auto run = RunMacroHeadless("double count = 3;\n", "x.mac");
  ParseMacro& macro = *run->macro;
  ASSERT_TRUE(macro.FindVariable("COUNT"));
  macro.AddVariable(GenericVarType::kString, nullptr, "Count", 1);
  EXPECT_EQ(macro.FindVariable("count")->Type, GenericVarType::kString);
  // Growth on access, and no growth for a negative or capped index.
  EXPECT_EQ(macro.GetVariableElement("count", 5, nullptr)->Type, GenericVarType::kString);
  EXPECT_EQ(macro.FindVariable("count")->Elements.size(), 6u);
  EXPECT_EQ(macro.GetVariableElement("count", -1, nullptr), nullptr);
  EXPECT_EQ(macro.GetVariableElement("count", ParseMacro::kMaxArrayElements, nullptr), nullptr);
  EXPECT_EQ(macro.FindVariable("count")->Elements.size(), 6u);
  EXPECT_EQ(macro.GetVariableElement("other", 0, nullptr), nullptr);
  EXPECT_FALSE(macro.Stopped());
}

// The records of a left scope's variables serve later variables, but never one
// that is still held elsewhere, and a reused record holds only its new value.
TEST(ParseMacro, LeavingAScopeDropsItsVariablesAndSparesHeldRecords) {
  const auto run = RunMacroHeadless("double count = 3;\n", "x.mac");
  ParseMacro& macro = *run->macro;
  macro.EnterScope();
  macro.AddVariable(GenericVarType::kDouble, nullptr, "held", 2);
  macro.AddVariable(GenericVarType::kString, nullptr, "dropped", 1);
  const pVarListItem held = macro.FindVariable("held");
  held->Elements[1]->Number = 7;
  macro.LeaveScope();
  EXPECT_FALSE(macro.FindVariable("held"));
  EXPECT_FALSE(macro.FindVariable("dropped"));
  ASSERT_TRUE(macro.FindVariable("count"));
  macro.EnterScope();
  for (const char* name : {"a", "b", "c"}) macro.AddVariable(GenericVarType::kPoint, nullptr, name, 1);
  EXPECT_EQ(held->Name, "held");
  EXPECT_EQ(held->Type, GenericVarType::kDouble);
  ASSERT_EQ(held->Elements.size(), 2u);
  EXPECT_EQ(held->Elements[1]->Number, 7);
  for (const char* name : {"a", "b", "c"}) {
    const pVarListItem made = macro.FindVariable(name);
    ASSERT_TRUE(made) << name;
    EXPECT_NE(made, held);
    EXPECT_EQ(made->Type, GenericVarType::kPoint);
    ASSERT_EQ(made->Elements.size(), 1u) << name;
    EXPECT_EQ(made->Elements[0]->Type, GenericVarType::kPoint);
    EXPECT_EQ(made->BlockDepth, macro.BlockDepth);
  }
  macro.LeaveScope();
  EXPECT_EQ(macro.Variables().size(), 1u);
}

TEST(ParseMacro, ContinuationsPushedByOneHandlerRunInOrderBeforeEarlierOnes) {
  // A return value reaches the caller through ReturnContinuation even when the
  // return statement sits in a loop inside nested blocks.
  const auto run = RunMacroHeadless(
      "double flow[2];\n"
      "double f() { double i; while (1) { i = i + 1; { if (i > 2) { return i * 10; } } } }\n"
      "main() { flow[0] = f(); flow[1] = f() + 1; }\n",
      "x.mac");
  ASSERT_EQ(run->error, "");
  const auto& elements = run->macro->FindVariable("flow")->Elements;
  EXPECT_EQ(elements[0]->Number, 30);
  EXPECT_EQ(elements[1]->Number, 31);
  // Every scope opened by the calls was closed again.
  EXPECT_EQ(run->macro->BlockDepth, 0);
}

// Arrays past a few elements get their values in one block: each element is
// still a value of its own, of the declared type, and an array that grows,
// goes with its scope or outlives a recursion keeps every value right.
TEST(ParseMacro, ElementsOfALargeArrayAreValuesOfTheirOwn) {
  const char* text =
      "string t[6];\ndouble flow[3];\n"
      "double fill(double n) { double m = 8; double a[m]; double k;\n"
      "  for (k = 0; k < 8; k = k + 1) a[k] = k * n;\n"
      "  a[10] = n; if (n > 1) fill(n - 1);\n"
      "  flow[0] = flow[0] + a[7] + a[10] + a[9]; return a[3]; }\n"
      "main() { t[5] = \"e\"; t[0] = t[5] + \"x\"; flow[1] = fill(3); flow[2] = t[4] == \"\"; }\n";
  for (bool stepMode : {true, false}) {
    const auto run = RunMacroHeadless(text, "block.mac", stepMode);
    ASSERT_EQ(run->error, "") << stepMode;
    const auto& t = run->macro->FindVariable("t")->Elements;
    std::string texts;
    for (const pGenericVar& e : t) {
      EXPECT_EQ(e->Type, GenericVarType::kString);
      texts += e->Text + "|";
    }
    EXPECT_EQ(texts, "ex|||||e|") << stepMode;
    EXPECT_NE(t[1].get(), t[2].get());
    const auto& flow = run->macro->FindVariable("flow")->Elements;
    EXPECT_EQ(flow[0]->Number, 48) << stepMode;
    EXPECT_EQ(flow[1]->Number, 9) << stepMode;
    EXPECT_EQ(flow[2]->Number, 1) << stepMode;
  }
}

}  // namespace
