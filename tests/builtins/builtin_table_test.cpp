/*
 * Checks the built-in table that ParseMacro exposes through BuiltinTable, and the lookups and call
 * checks that use it. The first test pins down the row count, the repeated name, the variadic set,
 * the Parameter_ prefix, and some rows' parameters by index. The other tests run small programs
 * for case-blind lookup, argument counting on fixed-arity rows, no counting on variadic rows, and
 * argument order and conversion.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/macro_input.h"
#include "tests/builtins/builtin_test_run.h"

using builtintest::RunProgram;

namespace {

const FuncListType& Table(const builtintest::Run& run) { return *run.macro->BuiltinTable(); }

// There are 160 rows but only 159 distinct names, because marker_origin appears at both row 93 and
// row 116.
TEST(BuiltinTable, Holds160RowsFor159NamesAndTenVariadicOnes) {
  const auto run = RunProgram("");
  const FuncListType& table = Table(*run);
  ASSERT_EQ(table.Count(), 160u);
  std::set<AnsiString> names;
  std::set<AnsiString> variadic;
  for (std::size_t i = 0; i < table.Count(); ++i) {
    const FuncListItem& item = table.Item(i);
    names.insert(item.Name);
    if (!item.FixedArity) variadic.insert(item.Name);
    EXPECT_EQ(item.Declaration, nullptr);
    EXPECT_NE(item.Handler, nullptr);
    // rfind with position 0 can match only at the start, so this tests that each parameter name
    // begins with Parameter_.
    for (const ParamDefType& param : item.Params) EXPECT_EQ(param.Name.rfind("Parameter_", 0), 0u) << item.Name;
  }
  EXPECT_EQ(names.size(), 159u);
  EXPECT_EQ(variadic, (std::set<AnsiString>{"addpoint", "newobject", "addarrow", "var_push", "select", "pop_up",
                                            "dialog_box", "run_pict", "add_picture_input", "lock_layer"}));
  // Rows in documented order, with their declared parameters.
  EXPECT_EQ(table.Item(0).Name, "debug");
  EXPECT_EQ(table.Item(93).Name, "marker_origin");
  EXPECT_EQ(table.Item(116).Name, "marker_origin");
  EXPECT_EQ(table.Item(159).Name, "refresh_drawing");
  const FuncListItem& addpoint = table.Item(11);
  ASSERT_EQ(addpoint.Params.size(), 4u);
  EXPECT_EQ(addpoint.Params[2].Name, "Parameter_Type");
  EXPECT_EQ(addpoint.Params[2].Type, symString);
  EXPECT_EQ(addpoint.Params[3].Type, symObject);
  const FuncListItem& setLayer = table.Item(87);
  ASSERT_EQ(setLayer.Params.size(), 4u);
  EXPECT_EQ(setLayer.Params[3].Type, symColortype);
  EXPECT_EQ(table.Item(137).Params.at(0).Type, symPatterntype);
  EXPECT_EQ(table.Item(30).Params.at(0).Type, symSelection);
  EXPECT_EQ(table.Item(20).Params.at(0).Type, symPoint);
  EXPECT_EQ(table.Item(15).Params.size(), 13u);  // arc_arc_intersect
}

TEST(BuiltinTable, LookupIsCaseBlindFindsTheFirstRowAndReportsUnknownNames) {
  const auto run = RunProgram("");
  ParseMacro& macro = *run->macro;
  const FuncListItem* sqrt = macro.FindFunction("SQRT", nullptr);
  ASSERT_NE(sqrt, nullptr);
  // Lookup ignores case and returns a pointer into the table itself. For a name with two rows,
  // such as marker_origin, it returns the first row, 93.
  EXPECT_EQ(sqrt, &Table(*run).Item(1));
  EXPECT_EQ(macro.FindFunction("Marker_Origin", nullptr), &Table(*run).Item(93));
  EXPECT_TRUE(macro.IsBuiltinFunction("Version"));
  EXPECT_FALSE(macro.IsBuiltinFunction("main"));
  EXPECT_EQ(macro.FindFunction("nothing", nullptr), nullptr);
  // Looking up unknown names returns null but does not stop the macro.
  EXPECT_FALSE(macro.Stopped());
}

TEST(BuiltinTable, VariadicRowsTakeAnyArgumentCount) {
  // The interpreter checks nothing for them; their handlers decide.
  const struct {
    const char* call;
    const char* message;  // the handler's own; "" for none
  } cases[] = {
      {"var_push()", "Wrong number of parameters"},
      {"var_push(1, 2, 3)", ""},
      {"pop_up(1)", "User Cancelled"},
      {"dialog_box()", "Wrong number of parameters"},
  };
  for (const auto& c : cases) {
    // MacroInputQueue is global. It is cleared before each run and after the loop so that entries
    // left by one call never answer another.
    MacroInputQueue.Clear();
    const auto run = RunProgram("main() { " + AnsiString(c.call) + "; }");
    // Only the text after the first line end, the handler's message, is compared. When the error
    // is empty, find gives npos and npos + 1 wraps to 0, so the whole empty string is compared
    // with "".
    EXPECT_EQ(run->error.substr(run->error.find('\n') + 1), c.message) << c.call;
  }
  MacroInputQueue.Clear();
}

TEST(BuiltinTable, FixedArityCallsCountTheirArgumentsBeforeTheHandlerRuns) {
  const struct {
    const char* call;
    const char* source;  // the call as the error text rebuilds it
    const char* message;
  } cases[] = {
      {"sqrt()", "sqrt()", "Wrong number of parameters"},
      {"atan(1)", "atan(1)", "Wrong number of parameters"},
      {"sqrt(1, 2)", "sqrt(1,2)", "To few parameters for function sqrt"},
      {"SQRT(1, 2)", "SQRT(1,2)", "To few parameters for function SQRT"},
      {"version(1)", "version(1)", "To few parameters for function version"},
      {"Foo(1)", "Foo(1)", "Function Foo not found"},
  };
  // Too few arguments give "Wrong number of parameters". Too many give the "To few parameters"
  // text with the name as written. An unknown name is reported as not found. The rebuilt source
  // drops the blanks after commas.
  for (const auto& c : cases) {
    const auto run = RunProgram("double r;\nmain() { r = " + AnsiString(c.call) + "; }");
    EXPECT_EQ(run->error, "Error on code: " + AnsiString(c.source) + "\n" + c.message) << c.call;
  }
}

TEST(BuiltinTable, ArgumentsArriveInWrittenOrderWithTheirParametersTypes) {
  // atan(A, B) is atan2(A, B): the first argument is the rise.
  const auto run = RunProgram("double r;\nmain() { r = atan(1, 0); }");
  // atan(1, 0) points straight up: a rise of 1 and a run of 0 give π/2.
  EXPECT_NEAR(run->Var("r").Number, 1.5707963267948966, 1e-12);
  // A string argument of a number parameter is read as a number.
  const auto text = RunProgram("double r;\nmain() { r = sqrt(\"16\"); }");
  // The string "16" is read as 16, so sqrt gives 4.
  EXPECT_EQ(text->Var("r").Number, 4);
}

}  // namespace
