#include "macro/parse_macro.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>

#include "macro/continuations.h"
#include "macro/macro_run.h"
#include "macro/macro_scanner.h"
#include "macro/parse_source.h"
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

// A main of `count` statements, some parts long, that changes the recorded
// globals through assignments, branches, loops, a user function and bare
// expressions (which the call's own value takes), then `tail`. `before`
// stands before main: with a call of main in it, main is kept whole in the
// tree and runs as one, else it runs as it is read.
AnsiString LongMain(int count, const std::string& before, const std::string& tail) {
  std::string text =
      "double flow[6];\n"
      "double twice(double x) { return x * 2; }\n" +
      before + "main()\n{\n";
  const char* const statements[] = {
      "  flow[0] = flow[0] + 1;\n",
      "  flow[1] = flow[1] + twice(flow[0]);\n",
      "  if (flow[0] > 3) { flow[2] = flow[2] + 1; } else flow[3] = 5;\n",
      "  while (flow[4] < flow[0] / 100) flow[4] = flow[4] + 1;\n",
      "  flow[0];\n",
      "  flow[5] = twice(flow[5] + 1) - flow[5];\n",
  };
  for (int i = 0; i < count; ++i) text += statements[i % std::size(statements)];
  return text + tail + "}\n";
}

TEST(ParseMacro, MainRunAsItIsReadGivesTheResultsAndErrorsOfOneRun) {
  const int count = 3 * static_cast<int>(ParseMacro::kMainStatementsPerPart) + 7;
  const struct {
    std::string tail;
    const char* error;  // the start of the run's error, "" for none
  } cases[] = {
      {"", ""},
      {"  flow[1] = missing(flow[0]);\n  flow[0] = 0;\n", "Error on code: missing("},
      {"  flow[-1] = 2;\n  flow[0] = 0;\n", "Error on code: "},
      {"  flow[0] = \"text\" * 2;\n", ""},
  };
  for (const auto& c : cases) {
    const auto read = RunMacroHeadless(LongMain(count, "", c.tail), "long.mac");
    // A call of main, never made, keeps main in the tree whole.
    const auto whole = RunMacroHeadless(LongMain(count, "never() { main(); }\n", c.tail), "long.mac");
    EXPECT_FALSE(read->syntaxError);
    EXPECT_EQ(read->output, whole->output) << c.tail;
    EXPECT_EQ(read->error, whole->error) << c.tail;
    EXPECT_EQ(read->error.rfind(c.error, 0), 0u) << read->error;
    // The statements before the error ran, and none after it.
    const pVarListItem flow = read->macro->FindVariable("flow");
    ASSERT_TRUE(flow != nullptr);
    EXPECT_EQ(flow->Elements[0]->ToText(),
              whole->macro->FindVariable("flow")->Elements[0]->ToText()) << c.tail;
  }
}

TEST(ParseMacro, MainRunAsItIsReadIsNotKeptAsATree) {
  const AnsiString text = LongMain(2000, "", "");
  ParseMacro macro(ParseMacro::kConvert | ParseMacro::kStepMode, text, std::make_shared<MacroAutoRunGraphics>(),
                   std::make_shared<MacroAutoRunSystem>(), std::make_shared<MacroAutoRunCommand>());
  ASSERT_FALSE(HasSyntaxError());
  const int line = ScanLine;
  const int column = ScanColumn;
  // main, the last function of the chain of definitions, has a body of an
  // empty list between its braces.
  Symbol* main = nullptr;
  for (Symbol* decls = macro.Root(); decls != nullptr && decls->Kind == symDecls;
       decls = decls->GetChild(static_cast<std::uint32_t>(decls->ChildCount() - 1))) {
    for (Symbol* child = decls->FirstChild(); child != nullptr; child = child->NextSibling())
      if (child->Kind == symFuncDecl) main = child;
  }
  ASSERT_TRUE(main != nullptr);
  Symbol* block = main->GetChild(main->ChildCount() - 1);
  ASSERT_EQ(block->Kind, symBlock);
  EXPECT_EQ(block->GetChild(1)->ChildCount(), 0);
  AnsiString error;
  EXPECT_TRUE(RunToEnd(macro, error)) << error;
  EXPECT_EQ(macro.FindVariable("flow")->Elements[0]->ToText(), "334");  // every sixth statement
  // Reading the text again leaves the parse's outcome as it was.
  EXPECT_FALSE(HasSyntaxError());
  EXPECT_EQ(ScanLine, line);
  EXPECT_EQ(ScanColumn, column);
}

TEST(ParseMacro, LateSyntaxErrorRunsNothing) {
  // A statement of main long after the first part is wrong: the error is the
  // parse's, at its place, and nothing of main ran.
  const AnsiString text = LongMain(2000, "", "  flow[0] = ;\n");
  ParseSource(text, true);
  const AnsiString expected = SyntaxErrorMessage() + "\nLine: " + std::to_string(ScanLine) + "\nColumn: " +
                              std::to_string(ScanColumn);
  EXPECT_EQ(expected, "syntax error\nLine: 2005\nColumn: 13");
  const auto run = RunMacroHeadless(text, "late.mac");
  EXPECT_TRUE(run->syntaxError);
  EXPECT_EQ(run->error, expected);
  ParseMacro macro(ParseMacro::kConvert | ParseMacro::kStepMode, text, std::make_shared<MacroAutoRunGraphics>(),
                   std::make_shared<MacroAutoRunSystem>(), std::make_shared<MacroAutoRunCommand>());
  EXPECT_TRUE(HasSyntaxError());
  EXPECT_EQ(macro.FindVariable("flow"), nullptr);
}

}  // namespace
