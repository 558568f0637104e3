// Arguments that are constants (literals, a minus before a number) are
// evaluated as soon as the call is scheduled; they must come out exactly as the
// same arguments evaluated in their turn, which a parenthesis forces.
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

}  // namespace
