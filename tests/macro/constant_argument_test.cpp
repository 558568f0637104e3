// Arguments that are constants (literals, a minus before a number) are
// evaluated as soon as the call is scheduled, and a variable read as soon as
// nothing else would run before it; they must come out exactly as the same
// arguments evaluated in their turn, which a parenthesis forces.
#include <gtest/gtest.h>

#include <string>

#include "tests/macro/macro_driver.h"

using macrotest::RunMacroHeadless;

namespace {

// The elements of `seen` after calling f with `arguments`.
std::string Seen(const std::string& arguments, bool stepMode) {
  const std::string text =
      "string seen[6];\n"
      "f(string a, double b, colortype c, string d, double e, string g) {\n"
      "  seen[0] = a; seen[1] = b; seen[2] = c; seen[3] = d; seen[4] = e; seen[5] = g;\n"
      "}\n"
      "main() { f(" + arguments + "); }\n";
  const auto run = RunMacroHeadless(text, "constants.mac", stepMode);
  EXPECT_EQ(run->error, "") << arguments;
  std::string out;
  for (const pGenericVar& element : run->macro->FindVariable("seen")->Elements) out += element->ToText() + "|";
  return out;
}

TEST(ConstantArguments, GiveWhatTheirEvaluationInTurnGives) {
  const char* cases[][2] = {
      {"-3, -2.5, -1, \"q\\\"x\\\\y\", 7, 2.5e3", "(-3), (-2.5), (-1), (\"q\\\"x\\\\y\"), (7), (2.5e3)"},
      {"\"12\", \"4.5\", \"RED\", -0.25, \"abc\", -7", "(\"12\"), (\"4.5\"), (\"RED\"), (-0.25), (\"abc\"), (-7)"},
  };
  for (bool stepMode : {true, false}) {
    for (const auto& c : cases) EXPECT_EQ(Seen(c[0], stepMode), Seen(c[1], stepMode)) << c[0];
  }
}

// Arguments run last to first: a read of a variable that an argument to its
// right assigns sees the new value, one to the left of it the old one.
TEST(ConstantArguments, VariableReadsSeeWhatTheirTurnSees) {
  const std::string program =
      "double v; double w; string seen[4];\n"
      "f(double a, double b, double c, double d) { seen[0] = a; seen[1] = b; seen[2] = c; seen[3] = d; }\n"
      "main() { v = 1; w = 2; f(";
  const char* cases[][2] = {
      {"v, v = 5, w, v", "(v), (v = 5), (w), (v)"},
      {"w, v, w = v + 7, 3", "(w), (v), (w = v + 7), 3"},
      {"v, sqrt(v = 16), v, w", "(v), (sqrt(v = 16)), (v), (w)"},
  };
  for (bool stepMode : {true, false}) {
    for (const auto& c : cases) {
      std::string got[2];
      for (int i = 0; i < 2; ++i) {
        const auto run = RunMacroHeadless(program + c[i] + "); }\n", "reads.mac", stepMode);
        EXPECT_EQ(run->error, "") << c[i];
        for (const pGenericVar& element : run->macro->FindVariable("seen")->Elements)
          got[i] += element->ToText() + "|";
      }
      EXPECT_EQ(got[0], got[1]) << c[0];
    }
  }
}

// In step mode a call with one argument too many stops with that message
// before any of its arguments is read, even an unknown variable's. (Direct mode
// runs every push at once, so there a read to the right of the extra argument
// comes first.)
TEST(ConstantArguments, TooManyArgumentsStopBeforeAnyReadRuns) {
  for (const char* call : {"sqrt(missing, 2)", "sqrt(2, missing)", "sqrt(missing, missing)"}) {
    const auto run = RunMacroHeadless(std::string("double a;\nmain() { a = ") + call + "; }\n", "many.mac", true);
    EXPECT_EQ(run->error.substr(run->error.find('\n')), "\nTo few parameters for function sqrt") << call;
  }
  for (bool stepMode : {true, false}) {
    const auto unknown = RunMacroHeadless("double a;\nmain() { a = sqrt(missing); }\n", "one.mac", stepMode);
    EXPECT_EQ(unknown->error, "Error on code: missing\nVariable missing not found");
  }
}

}  // namespace
