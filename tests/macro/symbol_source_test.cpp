/*
 * Checks that SymbolToSource rebuilds source text from a parsed Symbol tree and that
 * FormatSourceToken lays out single tokens: it trims the blanks around them and breaks lines and
 * indents around braces and semicolons by a depth that it keeps from one call to the next.
 */
#include "macro/symbol_source.h"

#include <gtest/gtest.h>

#include <string>

#include "macro/parse_source.h"

namespace {

// The rebuilt source of the first statement of `f() { body }`.
std::string StatementSource(const std::string& body) {
  const std::unique_ptr<Symbol> root = ParseSource("f() { " + body + " }", true);
  EXPECT_FALSE(HasSyntaxError()) << body;
  // Func Decl, then its Block, then the Stm List inside the braces; the statement is that list's
  // first child.
  const Symbol* list = root->GetChild(0)->GetChild(3)->GetChild(1);
  return SymbolToSource(list->GetChild(0));
}

TEST(SymbolToSource, RebuildsStatements) {
  const std::pair<std::string, std::string> cases[] = {
      {"x = y + 1;", "x=y+1;\n"},
      {"double x = 5;", "double x=5;\n"},
      {"{ f(); }", "\n  {\n  f();\n  \n  }\n"},
      {"return 5;", "return 5;\n"},
      {"return -x;", "return-x;\n"},
      {"return 1e20;", "return 1E20;\n"},
      {"s = \"a  b\" + L\"c\";", "s=\"a  b\"+L\"c\";\n"},
      {"a %= b;", "a%=b;\n"},
      {"f(a, g(b), c[1]);", "f(a,g(b),c[1]);\n"},
      {"point a[3], b;", "point a[3],b;\n"},
      {"if (a) b; else c;", "if(a)b;\nelse c;\n"},
      {"while (a) { if (b) { c; } }", "while(a)\n  {\n  if(b)\n    {\n    c;\n    \n    }\n  \n  }\n"},
      {"for (;;) ;", "for(;\n;\n)\n  {\n  \n  }\n"},
  };
  for (const auto& [body, source] : cases) EXPECT_EQ(StatementSource(body), source) << body;
}

TEST(SymbolToSource, TerminalsAndEmptyConstructs) {
  // A terminal gives its text without the blanks around it.
  EXPECT_EQ(SymbolToSource(MakeSymbol(symId, " width\t", 1, 0).get()), "width");
  EXPECT_EQ(SymbolToSource(MakeSymbol(symStmList, "", 1, 0).get()), "");
  EXPECT_EQ(SymbolToSource(nullptr), "");
}

// These calls run in sequence on the shared depth: "{" opens one level, ";" then ends its line at
// that level, a second "{" goes two deep, and the two "}" bring it back to zero, where ";" ends
// with a bare line break.
TEST(FormatSourceToken, LaysOutOneToken) {
  EXPECT_EQ(FormatSourceToken("  x \t\n"), "x");
  EXPECT_EQ(FormatSourceToken(" ; "), ";\n");
  EXPECT_EQ(FormatSourceToken("{"), "\n  {\n  ");
  EXPECT_EQ(FormatSourceToken(";"), ";\n  ");
  EXPECT_EQ(FormatSourceToken("{"), "\n    {\n    ");
  EXPECT_EQ(FormatSourceToken("}"), "\n    }\n  ");
  EXPECT_EQ(FormatSourceToken("}"), "\n  }\n");
  EXPECT_EQ(FormatSourceToken(";"), ";\n");
}

// A subtree with unbalanced braces does not shift the layout of later texts.
TEST(SymbolToSource, LeavesTheIndentationAsItFoundIt) {
  // The lone "}" is laid out at depth zero although a lone "{" came just before, and the ";" after
  // shows the depth still at zero.
  EXPECT_EQ(SymbolToSource(MakeSymbol(symLeftBrace, "{", 1, 0).get()), "\n  {\n  ");
  EXPECT_EQ(SymbolToSource(MakeSymbol(symRightBrace, "}", 1, 0).get()), "\n}\n");
  EXPECT_EQ(FormatSourceToken(";"), ";\n");
}

}  // namespace
