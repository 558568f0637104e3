/*
 * Tests ParseSource through its tree and through the scanner state that each parse leaves behind:
 * HasSyntaxError, SyntaxErrorMessage, ScanLine and ScanColumn. That state is read after a parse
 * and reset by the next one. The tests cover error messages and positions, empty text, text cut at
 * a NUL, and very long or deeply nested input handled without deep recursion. The last test checks
 * that each thread keeps scanner state of its own.
 */
#include "macro/parse_source.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>

#include "macro/macro_scanner.h"
#include "macro/symbol_source.h"
#include "tests/macro/tree_dump.h"

using macrotest::SymbolDump;
using macrotest::WithCrLf;

namespace {

// Each case holds a test name, the text to parse, and the expected message, line and column.
struct ErrorCase {
  const char* name;
  std::string text;
  std::string message;
  int line;
  int column;
};

// gtest prints a case by its name, not by its text, which runs past 8 KB for the token-size case.
void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

class SyntaxErrors : public ::testing::TestWithParam<ErrorCase> {};

// The message and the position after the offending token, the same for line
// feeds and for carriage return plus line feed.
TEST_P(SyntaxErrors, ReportMessageAndPosition) {
  const ErrorCase& c = GetParam();
  // Both texts expect the same column, so a carriage return must not add to the column count.
  for (const std::string& text : {c.text, WithCrLf(c.text)}) {
    bool error = false;
    // ParseSource returns a root even when the parse fails.
    const std::unique_ptr<Symbol> root = ParseSource(text, true, error);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(error);
    EXPECT_TRUE(HasSyntaxError());
    EXPECT_EQ(SyntaxErrorMessage(), c.message);
    EXPECT_EQ(ScanLine, c.line);
    EXPECT_EQ(ScanColumn, c.column);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SyntaxErrors,
    ::testing::Values(
        ErrorCase{"MissingValue", "main() {\n  x = ;\n}\n", "syntax error", 2, 7},
        ErrorCase{"StatementAtTopLevel", "x = 1;", "syntax error", 1, 3},
        ErrorCase{"CallAtTopLevel", "main() { }\nf();", "syntax error", 2, 4},
        ErrorCase{"NestedFunction", "main() { g() { } }", "syntax error", 1, 14},
        ErrorCase{"ParameterWithBrackets", "f(double a[2]) { }", "syntax error", 1, 11},
        ErrorCase{"ParameterWithoutType", "f(a) { }", "syntax error", 1, 3},
        ErrorCase{"PrefixIncrement", "main() { ++x; }", "syntax error", 1, 11},
        ErrorCase{"Arrow", "main() { p->x; }", "syntax error", 1, 12},
        ErrorCase{"Conditional", "main() { a ? b : c; }", "syntax error", 1, 12},
        ErrorCase{"ReservedWord", "main() { break; }", "syntax error", 1, 14},
        ErrorCase{"AssignmentAsInitialValue", "main() { double x = a = 1; }", "syntax error", 1, 23},
        ErrorCase{"DeclarationBeforeElse", "main() { if (a) double y; else b; }", "syntax error", 1, 30},
        ErrorCase{"UnknownTypeWord", "main() { int x; }", "syntax error", 1, 14},
        ErrorCase{"CommentLinesCount", "/* one\ntwo\nthree\n*/ main() { x }", "syntax error", 4, 15},
        ErrorCase{"LineCommentWithoutLineEnd", "main() { }\n// the end", "syntax error", 2, 1},
        ErrorCase{"EndOfTextInABlock", "main() {\n  x;\n  ", "syntax error", 3, 2},
        ErrorCase{"TokenTooLarge", "main() {\n  x = \"" + std::string(8190, 's') + "\";\n}",
                  "token too large, exceeds YYLMAX", 2, 6}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

TEST(ParseSource, EmptyTextGivesAnEmptyRoot) {
  bool error = true;
  const std::unique_ptr<Symbol> root = ParseSource("", true, error);
  EXPECT_FALSE(error);
  EXPECT_EQ(SymbolDump(root.get()), "Decls(57) [ ]");
  EXPECT_EQ(root->Line, 0u);
  EXPECT_EQ(SyntaxErrorMessage(), "");
  EXPECT_EQ(ScanLine, 1);
  EXPECT_EQ(ScanColumn, 0);
}

// The first parse fails inside its second definition. The parts read before the error stay in the
// tree.
TEST(ParseSource, NextParseClearsTheError) {
  const std::unique_ptr<Symbol> bad = ParseSource("a() { }\nb() { x = ; }", true);
  EXPECT_TRUE(HasSyntaxError());
  EXPECT_EQ(SyntaxErrorMessage(), "syntax error");
  // The first definition survives whole, and the second child is an empty Decls where parsing
  // stopped.
  EXPECT_EQ(SymbolDump(bad->GetChild(0)->GetChild(0)), "Func ID(60) [ Id(42) a ]");
  EXPECT_EQ(SymbolDump(bad->GetChild(1)), "Decls(57) [ ]");

  const std::unique_ptr<Symbol> good = ParseSource("a() { }", true);
  EXPECT_FALSE(HasSyntaxError());
  EXPECT_EQ(SyntaxErrorMessage(), "");
}

TEST(ParseSource, TextEndsAtItsFirstNul) {
  // The 18 bytes include a NUL after "main() { }". The text after it, which would not parse, is
  // never read.
  const std::unique_ptr<Symbol> root = ParseSource(std::string("main() { }\0 junk (", 18), true);
  EXPECT_FALSE(HasSyntaxError());
  EXPECT_EQ(root->ChildCount(), 2);
}

// Depth of a right-nested chain: how often `child` can be followed.
int ChainLength(const Symbol* node, int child) {
  int length = 0;
  while (node != nullptr && node->ChildCount() > child) {
    node = node->GetChild(static_cast<std::uint32_t>(child));
    ++length;
  }
  return length;
}

TEST(ParseSource, LongFunctionParses) {
  constexpr int kStatements = 200000;
  std::string text = "main()\n{\n";
  for (int i = 0; i < kStatements; ++i) text += "  x = 1;\n";
  text += "}\n";
  const std::unique_ptr<Symbol> root = ParseSource(text, true);
  ASSERT_FALSE(HasSyntaxError()) << SyntaxErrorMessage();
  // The function is child 0 of the root, its block is child 3, and the block's child 1 is the
  // statement list.
  const Symbol* list = root->GetChild(0)->GetChild(3)->GetChild(1);
  ASSERT_EQ(list->Kind, symStmList);
  EXPECT_EQ(ChainLength(list, 1), kStatements);
  EXPECT_EQ(ScanLine, kStatements + 4);
}

TEST(ParseSource, ManyDefinitionsParse) {
  constexpr int kDefinitions = 50000;
  std::string text;
  // Definitions alternate between a variable and a function. The root chains them through child 1,
  // one link per definition.
  for (int i = 0; i < kDefinitions; ++i) text += i % 2 == 0 ? "double v;\n" : "f() { }\n";
  const std::unique_ptr<Symbol> root = ParseSource(text, true);
  ASSERT_FALSE(HasSyntaxError()) << SyntaxErrorMessage();
  EXPECT_EQ(ChainLength(root.get(), 1), kDefinitions);
}

// An expression nested 100,000 levels deep is parsed, converted, rebuilt as
// text and freed without deep recursion.
TEST(ParseSource, DeepNestingNeedsNoDeepStack) {
  constexpr int kDepth = 100000;
  const std::string expression = std::string(kDepth, '(') + "1" + std::string(kDepth, ')');
  const std::unique_ptr<Symbol> root = ParseSource("main() { x = " + expression + "; }", true);
  ASSERT_FALSE(HasSyntaxError()) << SyntaxErrorMessage();
  const Symbol* assign = root->GetChild(0)->GetChild(3)->GetChild(1)->GetChild(0)->GetChild(0);
  ASSERT_EQ(assign->Kind, symOpAssign);
  // Each level of brackets adds one link through child 1 of the assigned value.
  EXPECT_EQ(ChainLength(assign->GetChild(2), 1), kDepth);
  // The rebuilt text drops the spaces, so "x = " comes back as "x=".
  EXPECT_EQ(SymbolToSource(assign), "x=" + expression);
}

// Each thread has its own scan position and error state.
TEST(ParseSource, ParsesOnTwoThreadsAtOnce) {
  // Each parse's state is checked right after it. If the two threads shared that state, the other
  // thread's parses would show up here as mismatches.
  const auto parseMany = [](const std::string& text, const std::string& message, int line, int column,
                            int& mismatches) {
    for (int i = 0; i < 200; ++i) {
      const std::unique_ptr<Symbol> root = ParseSource(text, true);
      if (!HasSyntaxError() || SyntaxErrorMessage() != message || ScanLine != line || ScanColumn != column ||
          root->ChildCount() != 2)
        ++mismatches;
    }
  };
  int first = 0;
  int second = 0;
  // The two texts fail at different places with different messages, so neither thread's results
  // can pass for the other's.
  std::thread a(parseMany, "a() { }\n\n  x = ;", "syntax error", 3, 5, std::ref(first));
  // The 9000-character name is longer than a token may be, which gives the token-size message.
  std::thread b(parseMany, "b() { b(); }\nc() { " + std::string(9000, 'n') + " }",
                "token too large, exceeds YYLMAX", 2, 6, std::ref(second));
  a.join();
  b.join();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
}

}  // namespace
