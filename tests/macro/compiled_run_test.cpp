// The run of compiled functions: a stop request ends an endless run at once,
// a function too deeply nested to compile runs through the continuations with
// the same results, and the number paths give what the operations on values give.
//
// The tables below that run each program compiled and through the
// continuations and compare every variable bit for bit
// (DivisionAndRemainderOfNumbersGiveWhatTheValueOperationsGive,
// CountedLoopsGiveWhatTheContinuationsGive) are the guard that the two ways of
// running agree: every form of step and number path has its rows there.
#include "macro/compiled_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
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
      // A counted loop that would run for hours.
      "double x;\nmain() { double i; for (i = 0; i < 1e300; i = i + 1) { x = x + i; } }\n",
      "double x;\nmain() { double i; for (i = 0; i < 1e300; i++) x = x + (i * i) % 7; }\n",
      "double x;\nmain() { double i; while (i < 1e300) { x = x + i; i++; } }\n",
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

// What a run leaves that others read by name: every variable record in list
// order, and the calls under way. (The two modes count block depths
// differently: a compiled function's body is no scope of its own.)
std::string RecordsOf(const ParseMacro& macro) {
  std::string out;
  for (const pVarListItem& v : macro.Variables()) {
    out += v->Name + " type " + std::to_string(v->Type) + " frame " + std::to_string(v->Frame) + ":";
    for (const pGenericVar& e : v->Elements) out += " " + (e ? e->ToText() : AnsiString("-"));
    out += "\n";
  }
  for (const FunctionStackType& call : macro.CallStack) out += "call " + std::to_string(call.Frame) + "\n";
  return out + "calls " + std::to_string(macro.CallDepth);
}

// Scopes are left by taking their records off the list's end: the block
// depths never fall from oldest to newest, and none is deeper than the run's.
bool DepthsRise(const ParseMacro& macro) {
  int depth = 0;
  for (const pVarListItem& v : macro.Variables()) {
    if (v->BlockDepth < depth) return false;
    depth = v->BlockDepth;
  }
  return depth <= macro.BlockDepth;
}

// A compiled call keeps its records to itself until something may look for
// them; a run that ends deep in calls leaves the list as the continuations do.
TEST(CompiledRun, ARunEndingDeepInCallsLeavesTheRecordsOfEveryCall) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"double n;\nf(double k, string s) { double g = k * 2; if (k > 3) { double z = missing; } f(k + 1, s); }\n"
       "main() { double g = 7; f(0, \"a\"); }\n",
       "Error on code: missing\nVariable missing not found"},
      // A built-in's argument that fails, after a built-in made the records
      // of the calls below it public and the calls above kept theirs again.
      {"double n;\nf(double k) { double t = sqrt(k); { double u = k; if (k > 2) t = sqrt(u + gone); } f(k + 1); }\n"
       "main() { f(0); }\n",
       "Error on code: gone\nVariable gone not found"},
      {"f(double k) { double a[2]; a[k] = k; f(k - 1); }\nmain() { f(1); }\n",
       "Error on code: a[k]\nArray index -1 out of range"},
      {"f(double k, double j) { double i; for (i = 0; i < 2; i = i + 1) { double d = i; } if (k > 2) f(k); "
       "f(k + 1, j); }\nmain() { f(0, 1); }\n",
       "Error on code: f(k)\nWrong number of parameters"},
  };
  for (const auto& c : cases) {
    const auto stepped = RunMacroHeadless(c.text, "deep.mac", true);
    const auto direct = RunMacroHeadless(c.text, "deep.mac", false);
    EXPECT_EQ(stepped->error, c.error) << c.text;
    EXPECT_EQ(direct->error, c.error) << c.text;
    EXPECT_EQ(RecordsOf(*stepped->macro), RecordsOf(*direct->macro)) << c.text;
    EXPECT_TRUE(DepthsRise(*stepped->macro)) << c.text;
  }
}

// A return hands the caller the value of its expression wherever it stands:
// in a branch or a loop body as at the top of the function, whether the
// function runs compiled or through the continuations (too deep to compile,
// or in direct mode). The caller keeps the results of f(1) and f(0) as texts.
TEST(CompiledRun, AReturnHandsTheCallerItsValueWhereverItStands) {
  const struct {
    const char* helper;  // the body of g(double k), when the case calls it
    const char* body;    // the body of f(double k)
    const char* ofOne;
    const char* ofZero;
  } cases[] = {
      {"", "if (k) return \" (cm)\"; return \"\";", " (cm)", ""},
      {"", "if (k) { return \" (cm)\"; } return \"none\";", " (cm)", "none"},
      {"", "if (k) return \"yes\"; else return \"no\";", "yes", "no"},
      {"", "if (k) { double t = 2; return \"t\" + t; } else { return \"no\"; }", "t2", "no"},
      {"", "if (k) return -2.5; return 0;", "-2.5", "0"},
      {"", "string u = \"mm\"; double n = 4; if (k) return u; return n;", "mm", "4"},
      {"", "while (k) return \"loop\"; return \"end\";", "loop", "end"},
      {"", "double i = 0; while (i < 3) { if (i == k) return \"at \" + i; i = i + 1; } return \"none\";", "at 1",
       "at 0"},
      {"", "double i; for (i = 0; i < k; i = i + 1) return \"for\"; return \"end\";", "for", "end"},
      {"", "do { return \"do \" + k; } while (1);", "do 1", "do 0"},
      {"if (k) return \"inner\"; return \"outer\";", "if (k) return g(k) + \"!\"; return g(k);", "inner!", "outer"},
      // Without a value the call keeps what the statements before wrote.
      {"", "\"before\"; if (k) return; \"after\";", "before", "after"},
      {"", "\"before\"; while (k) { return; } \"after\";", "before", "after"},
  };
  for (const auto& c : cases) {
    for (int depth : {0, 450}) {
      std::string text = "string one, zero;\n";
      // g stays shallow: compiled, it is called by an f that is not.
      if (*c.helper != '\0') text += NestedFunction("g(double k)", 0, c.helper);
      text += NestedFunction("f(double k)", depth, c.body) + "main() { one = f(1); zero = f(0); }\n";
      for (bool stepMode : {true, false}) {
        const auto run = RunMacroHeadless(text, "return.mac", stepMode);
        ASSERT_EQ(run->error, "") << c.body;
        EXPECT_EQ(run->macro->FindVariable("one")->Elements[0]->ToText(), c.ofOne) << c.body << " depth " << depth << " step " << stepMode;
        EXPECT_EQ(run->macro->FindVariable("zero")->Elements[0]->ToText(), c.ofZero) << c.body << " depth " << depth << " step " << stepMode;
      }
    }
  }
}

// A store into an element at an index held in a variable finds the array,
// evaluates the source and then reads the index, failing at the first that fails.
TEST(CompiledRun, AStoreIntoAnElementFailsAtItsFirstFailingPart) {
  const struct {
    const char* body;
    const char* error;
  } cases[] = {
      {"double i; nope[i] = missing;", "Error on code: nope[i]\nVariable nope not found"},
      {"double i; flow[i] = missing;", "Error on code: missing\nVariable missing not found"},
      {"double i; flow[j] = i;", "Error on code: j\nVariable j not found"},
      {"double i = -1; flow[i] = 2;", "Error on code: flow[i]\nArray index -1 out of range"},
      {"string i = \"x\"; flow[i] += 2;", "'x' is not a valid floating point value"},
  };
  for (const auto& c : cases) {
    const std::string text = std::string("double flow[2];\nmain() { ") + c.body + " }\n";
    for (bool stepMode : {true, false})
      EXPECT_EQ(RunMacroHeadless(text, "store.mac", stepMode)->error, c.error) << c.body << " " << stepMode;
  }
}

// Built-in calls in the arguments of built-in calls, literal arguments of
// every kind among them: each call keeps its own arguments, as the
// continuations give them.
TEST(CompiledRun, BuiltInCallsNestedInArgumentsKeepTheirOwnArguments) {
  const char* text =
      "double r[5];\nstring s[2];\n"
      "main() {\n"
      "  r[0] = atan(sqrt(16), atan(sqrt(sqrt(16)), -2));\n"
      "  r[1] = atan(-1, \"2\") + sqrt(\"9\");\n"
      "  r[2] = sqrt(atan(sqrt(4), sqrt(9)) + sqrt(16));\n"
      "  r[3] = atan(sqrt(-(-4)), -0.5) - sin(-1) * cos(-(2));\n"
      "  r[4] = sqrt(r[0] * r[0]) + atan(sin(0), sqrt(sqrt(sqrt(256))));\n"
      "  s[0] = sqrt(25);\n  s[1] = atan(1, -1);\n"
      "}\n";
  const auto stepped = RunMacroHeadless(text, "nested.mac", true);
  const auto direct = RunMacroHeadless(text, "nested.mac", false);
  ASSERT_EQ(stepped->error, "");
  ASSERT_EQ(direct->error, "");
  for (const char* name : {"r", "s"}) {
    std::string a;
    std::string b;
    for (const pGenericVar& e : stepped->macro->FindVariable(name)->Elements) a += e->ToText() + "|";
    for (const pGenericVar& e : direct->macro->FindVariable(name)->Elements) b += e->ToText() + "|";
    EXPECT_EQ(a, b) << name;
  }
  EXPECT_EQ(stepped->macro->FindVariable("s")->Elements[0]->ToText(), "5");
  // A variable argument that is not found fails on its own node, after the
  // arguments to its right.
  for (const char* call : {"atan(1, missing)", "atan(missing, -2)", "atan(\"x\", sqrt(missing))"}) {
    const std::string failing = std::string("double a;\nmain() { a = ") + call + "; }\n";
    for (bool stepMode : {true, false})
      EXPECT_EQ(RunMacroHeadless(failing, "missing.mac", stepMode)->error,
                "Error on code: missing\nVariable missing not found")
          << call << " " << stepMode;
  }
}

// Division and remainder on doubles, in every form the compiled run has a
// number path for, give what the operations on values give: the run through
// the continuations, which applies them to values, is the reference.
TEST(CompiledRun, DivisionAndRemainderOfNumbersGiveWhatTheValueOperationsGive) {
  const struct {
    const char* a;
    const char* b;
  } cases[] = {
      {"7.9", "2.5"}, {"-7", "2"},    {"7", "-2"},   {"-7.5", "-2"}, {"6", "4"},     {"5", "0.5"},
      {"5", "0"},     {"5", "-0"},    {"1", "0.00000000000001"},     {"1", "0.0000000000001"},
      {"-2147483648", "-1"},          {"100000000000000000000", "7"}, {"-100000000000000000000", "7"},
      {"inf", "3"},   {"3", "inf"},   {"inf", "inf"},                {"nan", "3"},   {"3", "nan"},
  };
  const char* forms[] = {"v0", "v1", "v2", "v3", "v4", "v5", "e[1]", "e[2]"};
  for (const char* op : {"/", "%"}) {
    for (const auto& c : cases) {
      const std::string a = c.a;
      const std::string b = c.b;
      const std::string o = op;
      const std::string text =
          "double inf, nan, a, b, k, v0, v1, v2, v3, v4, v5;\ndouble e[3];\n"
          "double id(double v) { return v; }\n"
          "main() {\n"
          "  inf = 10; for (k = 0; k < 9; k = k + 1) inf = inf * inf;\n"
          "  nan = inf - inf;\n"
          "  a = " + a + "; b = " + b + "; k = 1;\n"
          "  v0 = a " + o + " b;\n"
          "  v1 = a " + o + " " + b + ";\n"
          "  v2 = a; v2 " + o + "= b;\n"
          "  v3 = id(a) " + o + " id(b);\n"
          "  v4 = id(a " + o + " b);\n"
          "  v5 = (a * 1) " + o + " (b * 1);\n"
          "  e[k] = a " + o + " b;\n"
          "  k = 2; e[k] = a; e[k] " + o + "= b;\n"
          "}\n";
      const auto compiled = RunMacroHeadless(text, "divide.mac", true);
      const auto reference = RunMacroHeadless(text, "divide.mac", false);
      ASSERT_EQ(compiled->error, "") << text;
      ASSERT_EQ(reference->error, "") << text;
      for (const char* form : forms) {
        const std::string name = form[0] == 'e' ? "e" : form;
        const std::size_t i = form[0] == 'e' ? static_cast<std::size_t>(form[2] - '0') : 0;
        const GenericVarType& x = *compiled->macro->FindVariable(name)->Elements[i];
        const GenericVarType& y = *reference->macro->FindVariable(name)->Elements[i];
        const bool same = (std::isnan(x.Number) && std::isnan(y.Number)) ||
                          std::bit_cast<std::uint64_t>(x.Number) == std::bit_cast<std::uint64_t>(y.Number);
        EXPECT_TRUE(same && x.Type == y.Type)
            << a << " " << o << " " << b << " as " << form << ": " << x.Number << " against " << y.Number;
      }
    }
  }
}

// Every variable a run leaves, bit for bit: each element's type, number and text.
std::string ValuesOf(const ParseMacro& macro) {
  std::string out;
  for (const pVarListItem& v : macro.Variables()) {
    out += v->Name + ":";
    for (const pGenericVar& e : v->Elements) {
      out += " " + std::to_string(e->Type) + "/" + std::to_string(std::bit_cast<std::uint64_t>(e->Number)) + "/" +
             e->Text;
    }
    out += "\n";
  }
  return out;
}

// Loops in the forms the compiled run does in one step (a pass ending in a
// one-step assignment or an increment, before a one-step test: a for's step,
// or a while's or do's last statement), and in forms that leave it to the
// steps as written, give what the continuations give; so do the bodies that
// the number paths take whole (remainders of operations in parentheses).
TEST(CompiledRun, CountedLoopsGiveWhatTheContinuationsGive) {
  const struct {
    const char* head;  // declarations and functions before main
    const char* body;  // main's body
    const char* error;
  } cases[] = {
      // The bound reached exactly, from either side, by every comparison.
      {"", "for (i = 0; i < 5; i = i + 1) t = t + i;", ""},
      {"", "for (i = 0; i <= 5; i = i + 1) t = t + i;", ""},
      {"", "for (i = 5; i > 0; i = i - 1) t = t * 2 + i;", ""},
      {"", "for (i = 5; i >= 0; i -= 1) t = t * 2 + i;", ""},
      {"", "for (i = 0; i < 1; i += 0.1) t = t + 1;", ""},
      {"", "for (i = 0; i <= 1; i = i + 0.1) { t = t + 1; }", ""},
      {"", "for (i = 10; i < 5; i = i + 1) t = t + 1;", ""},
      {"", "for (i = 0; i < 3; i = i + 1) ; t = i;", ""},
      {"", "for (i = 0; i < 3; i = i + 1) {} t = i;", ""},
      {"", "n = 4; for (i = 0; i < n; i = i + 1) { n = n - 0.5; t = t + n; }", ""},
      {"", "double m = 3; for (i = 0; i < m; i = i + 1) { double d = i * m; t = t + d; }", ""},
      {"", "double j; for (i = 0; j < 3; i = i + 2) { j = j + 1; t = t + i; }", ""},
      // The variable changed in the body, or taking another type.
      {"", "for (i = 0; i < 10; i = i + 1) { if (i == 3) i = 7; t = t + i; }", ""},
      {"", "for (i = 0; i < 10; i = i + 1) { i = i * 2; }", ""},
      {"", "string s; for (s = 0; s < 3; s = s + 1) { w = w + s; }", ""},
      {"", "string b = \"2\"; for (i = -3; i < b; i = i + 1) { t = t + i; }", ""},
      {"", "string s, e; e = \"aaa\"; for (i = 0; s < e; i = i + 1) { s = s + \"a\"; t = t + i; } n = i;", ""},
      {"", "for (n = 0; n < 3; n = n + 1) t = t + n;", ""},
      // The condition's value taking another type in the body, as a
      // statement's value, which a string keeps (its number 0).
      {"string u() { return \"u\"; }\n", "for (i = 0; i < 3; i = i + 1) { u(); t = t + 1; }", ""},
      {"", "for (i = 0; i < 3; i = i + 1) { \"7\"; t = t + 1; }", ""},
      {"", "w = \"x\"; for (i = 0; i < 3; i = i + 1) { w; t = t + 1; } n = i;", ""},
      {"", "w = \"x\"; n = 3; for (i = 0; i < n; i = i + 1) { w; t = t + 1; }", ""},
      // Loops in loops, and a branch at the body's end.
      {"", "double j; for (i = 0; i < 4; i = i + 1) { for (j = i; j < 4; j = j + 1) t = t + j; }", ""},
      {"", "for (i = 0; i < 6; i = i + 1) { if (i > 2) t = t + i; }", ""},
      {"", "for (i = 0; i < 6; i = i + 1) { if (i > 2) t = t + i; else t = t - 1; }", ""},
      // A return from the loop.
      {"double f(double k) { double i; for (i = 0; i < 10; i = i + 1) { if (i * i > k) return i; } return -1; }\n",
       "t = f(20) * 100 + f(200);", ""},
      {"string g(double k) {\n  double i;\n  for (i = 0; i < 9; i = i + 1) if (i == k) return \"at \" + i;\n"
       "  return \"no\";\n}\n",
       "w = g(4) + g(12);", ""},
      // Arrays of every kind walked by the loop, and their errors.
      {"", "double a[5]; for (i = 0; i < 5; i = i + 1) a[i] = i * 3; for (i = 0; i < 5; i = i + 1) t = t + a[i];", ""},
      {"", "string a[3]; for (i = 0; i < 3; i = i + 1) a[i] = \"s\" + i; for (i = 0; i < 3; i = i + 1) w = w + a[i];",
       ""},
      {"", "colortype a[3]; for (i = 0; i < 3; i = i + 1) a[i] = \"red\"; w = a[2];", ""},
      {"", "double a[3]; for (i = 1; i > -3; i = i - 1) a[i] = i;", "Error on code: a[i]\nArray index -1 out of range"},
      {"", "double a[3]; for (i = 0; i < 5; i = i + 1) { a[i] = a[i] + i; t = t + a[i]; }", ""},
      {"", "double a[3]; for (i = 2; i > -2; i = i - 1) t = t + a[i];",
       "Error on code: a[i]\nArray index -1 out of range"},
      {"", "double a[4]; for (i = 0; i < 3; i = i + 0.5) a[i] = a[i] + i; t = a[1] * 10 + a[2];", ""},
      {"", "double a[2]; for (i = 0; i < 3; i = i + 1) { a[i] = i; t = t + a[i]; }", ""},
      // Counted by an increment, before and after, with every change above.
      {"", "for (i = 0; i < 5; i++) t = t + i;", ""},
      {"", "for (i = 5; i > 0; i--) t = t * 2 + i;", ""},
      {"", "for (i = 0; i <= 5; i++) t = t + i;", ""},
      {"", "for (i = 5; i >= 0; i--) { t = t * 2 + i; }", ""},
      {"", "n = 4; for (i = 0; i < n; i++) { n = n - 0.5; t = t + n; }", ""},
      {"", "for (i = 0; i < 10; i++) { if (i == 3) i = 7; t = t + i; }", ""},
      {"", "string s; for (s = 0; s < 3; s++) { w = w + s; }", ""},
      {"", "string b = \"2\"; for (i = -3; i < b; i++) { t = t + i; }", ""},
      {"", "for (i = 0; i < 3; i++) { \"7\"; t = t + 1; }", ""},
      {"", "w = \"x\"; for (i = 0; i < 3; i++) { w; t = t + 1; } n = i;", ""},
      {"", "for (i = 0; i < 2; i++) { double j = j++; t = t * 10 + j * 3; }", ""},
      {"", "double a[3]; for (i = 1; i > -3; i--) a[i] = i;", "Error on code: a[i]\nArray index -1 out of range"},
      // While and do loops, their last statement counting or not, and
      // branches that end at the test.
      {"", "while (i < 5) { t = t + i; i = i + 1; }", ""},
      {"", "while (i < 5) { t = t + i; i++; }", ""},
      {"", "i = 10; while (i > 0) i -= 3; t = i;", ""},
      {"", "while (i < 6) if (i < 3) { i = i + 1; t = t * 2 + i; } else i = i + 2;", ""},
      {"", "while (i < 9) if (i < 3) { i = i + 1; t = t * 2 + i; } else i++;", ""},
      {"", "while (i < 6) { if (i == 2) { i = i + 3; } i = i + 1; t = t + i; }", ""},
      {"", "n = 3; while (i < n * 2) { t = t + i; i = i + 1; }", ""},
      {"", "while ((i * i) < 50) i++; t = i;", ""},
      {"", "string s; while (s < \"aaa\") { s = s + \"a\"; i++; } t = i;", ""},
      {"", "do { t = t + i; i = i + 1; } while (i < 5);", ""},
      {"", "do i++; while (i < 5); t = i;", ""},
      {"", "do { i = i + 1; \"7\"; } while (i < 3); t = i;", ""},
      {"double f(double k) { double i; while (i < 10) { if (i * i > k) return i; i = i + 1; } return -1; }\n",
       "t = f(20) * 100 + f(200);", ""},
      // Remainders and other operations in parentheses, on doubles and not,
      // at zero divisors and beyond the 32-bit range.
      {"", "for (i = 0; i < 20; i = i + 1) t = t + (i * i) % 7;", ""},
      {"", "for (i = -5; i < 5; i++) t = t * 3 + (i * 7) % 4;", ""},
      {"", "for (i = 0; i < 5; i = i + 0.5) t = t + (i * 2.5) % (i + 1);", ""},
      {"", "n = 100000; for (i = 46339; i < 46343; i++) t = t + (i * i) % 7 + (i * n) % 1000;", ""},
      {"", "for (i = 0; i < 6; i++) t = t + (i % 0) + 7 % (i - 3) + (2 - i) * (i + 1);", ""},
      {"", "string s; s = \"12\"; for (i = 0; i < 3; i++) t = t + (s * 1) % 5 + (i * s) % 4;", ""},
      {"", "double a[5]; for (i = 0; i < 5; i++) a[i] = (a[i] + i * i) % 3 + (i / 2) * a[i]; t = a[4];", ""},
      {"", "for (i = 0; i < 4; i++) w = w + (i * 2) % 3;", ""},
      {"", "t = 50; for (i = 0; i < 3; i++) t %= (i + 4);", ""},
      {"", "for (i = 0; i < 3; i++) t = t + ((((i + 1))) * (((2))));", ""},
      {"", "for (i = 0; i < 3; i++) t = t + (q * 2) % 3;", "Error on code: q\nVariable q not found"},
  };
  for (const auto& c : cases) {
    const std::string text =
        std::string("double n, t;\nstring w;\n") + c.head + "main() {\n  double i;\n  " + c.body + "\n}\n";
    const auto compiled = RunMacroHeadless(text, "loop.mac", true);
    const auto reference = RunMacroHeadless(text, "loop.mac", false);
    ASSERT_FALSE(compiled->syntaxError) << text << compiled->error;
    EXPECT_EQ(compiled->error, c.error) << c.body;
    EXPECT_EQ(reference->error, c.error) << c.body;
    EXPECT_EQ(ValuesOf(*compiled->macro), ValuesOf(*reference->macro)) << c.body;
  }
}

}  // namespace
