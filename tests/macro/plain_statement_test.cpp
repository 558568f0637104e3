#include "macro/plain_statement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/number_text.h"
#include "macro/macro_ast.h"
#include "macro/macro_parser.h"
#include "macro/macro_scanner.h"
#include "macro/symbol.h"
#include "tests/macro/tree_dump.h"

// The scanner reads a call statement with plain arguments whole, where a
// statement may begin. What the parser makes of a text must be what it made
// token by token: the same nodes on the same lines, the same errors at the
// same places. A comment in front of a statement keeps it from being read
// whole without changing anything else the parser makes, which gives each
// text its own reference; as wide as the comment, blanks in front of the
// statement keep every column the same.
namespace {

// A parser node with its line, its text or number, and its children.
std::string LinedAst(const MacroAstNode* node) {
  if (node == nullptr) return "_";
  std::string out = std::to_string(node->kind) + "@" + std::to_string(node->line);
  if (AstText(node) != nullptr) out += ":" + std::string(AstText(node));
  if (node->kind == astConstant) out += "=" + GeneralNumberText(AstNumber(node));
  out += "{" + LinedAst(node->first) + "," + LinedAst(node->second) + "," + LinedAst(AstThird(node)) + "}";
  return out;
}

using Parsed = macrotest::ParsedDefinitions;

Parsed Parse(const std::string& text) { return macrotest::ParseDefinitions(text, LinedAst, ";"); }

// A function whose body holds `lines`, each indented, with `lead` in front.
std::string Body(const std::vector<std::string>& lines, const std::string& lead) {
  std::string text = "main()\r\n{\r\n";
  for (const std::string& line : lines) text += "  " + lead + line + "\r\n";
  return text + "}\r\n";
}

void ExpectSameParse(const std::vector<std::string>& lines) {
  const Parsed read = Parse(Body(lines, "    "));
  const Parsed reference = Parse(Body(lines, "/**/"));
  EXPECT_EQ(read.result, reference.result) << lines.front();
  EXPECT_EQ(read.chain, reference.chain) << lines.front();
  EXPECT_EQ(read.message, reference.message) << lines.front();
  EXPECT_EQ(read.line, reference.line) << lines.front();
  EXPECT_EQ(read.column, reference.column) << lines.front();
}

TEST(PlainStatement, TextsParseAsTheyDoTokenByToken) {
  const std::vector<std::vector<std::string>> cases = {
      // Read whole.
      {"addpoint(1.25,-3.0625,\"L\");", "current_point=addpoint(0,2,\"C\");"},
      {"f();", "x = f ( a , -.5 , 5. , \"a b\" , \"\" ) ;", "\tf(\t1\t)\t;"},
      {"f(1); g(2); h = k(3);", "iff(1); dox(2); double_it(3); L(x);"},
      {"{ f(1); { g(2); } }", "if (1) { f(1); } g(2);", "if (1) { f(1); } else { g(2); } h(3);"},
      // Declined: the scanner and the parser take them token by token.
      {"f(1e3); f(5L); f(0x1F); f(\"a\\\"b\"); f('a'); f(L\"x\");"},
      {"f(g(1)); x == f(1); x += f(1); f(1) + 2; f(x[1]); f(- 1); f(--x); f(-x);"},
      {"if (1) f(1); else g(2);", "do f(1); while (0);", "for (i = 0; f(i); i++) g(i);"},
      {"f(1,", "2);", "x = y;", "return f(1);", "double d = f(1);", "f(1) ;// note"},
      {"f(1)\r;", "f(1)\r\n;"},
      // Errors after, and in, statements read whole.
      {"f(1);", "g(2) h;"},
      {"f(1); double(2);"},
      {"f(1); g(2)"},
      // Refused where the grammar takes no statement: after a `do` body.
      {"do { f(1); }", "grow(1, 2, 3);"},
      {"do { f(1); }", "x = g(2); while (0);"},
      {"do f(1);", "  g(2); while (0);"},
  };
  for (const auto& lines : cases) ExpectSameParse(lines);
}

// The scanner reads the text in pieces: statements that a piece ends in the
// middle of are read token by token, and the rest whole.
TEST(PlainStatement, LongBodiesParseAsTheyDoTokenByToken) {
  std::vector<std::string> lines;
  for (int i = 0; i < 1200; ++i) {
    std::string line = "p" + std::to_string(i % 7) + "=addpoint(" + std::to_string(i) + ".5,-" +
                       std::to_string(i % 13) + ",\"" + std::string(static_cast<std::size_t>(i % 11), 'x') + "\");";
    lines.push_back(i % 97 == 0 ? line + " /* */" : line);
  }
  ExpectSameParse(lines);
}

TEST(PlainStatement, ErrorsAfterStatementsReadWholeStandWhereTheScannerLeftThem) {
  const struct {
    const char* text;
    int line;
    int column;
  } cases[] = {
      {"main() {\n  f(1);\n  g(2) h;\n}\n", 3, 8},
      {"main() {\r\n\tf(1, \"a\");  g(2) h;\r\n}\r\n", 2, 19},
      {"main() {\n\n  x = f(1);\n \f  }\n}\n", 5, 1},
      // Refused whole, the statement's first token is where the error stands.
      {"main() {\n  do { f(1); } grow(1, 2, 3);\n}\n", 2, 19},
      {"main() { do { f(1); } g(2); while (0) }", 1, 23},
      {"main() { do f(1); g(2); while (0) }", 1, 19},
      {"main() { do f(1);\r\n\r\n   x = g(2); while (0) }", 3, 4},
  };
  for (const auto& c : cases) {
    const Parsed parsed = Parse(c.text);
    EXPECT_EQ(parsed.result, 1) << c.text;
    EXPECT_EQ(parsed.message, "syntax error") << c.text;
    EXPECT_EQ(parsed.line, c.line) << c.text;
    EXPECT_EQ(parsed.column, c.column) << c.text;
  }
}

TEST(PlainStatement, ReaderTakesOnlyTheStatementAndCountsItsPosition) {
  ScanLine = 4;
  ScanColumn = 9;
  std::size_t length = 0;
  const std::string text = "\r\n\r\n\t  x=f(1, y, -2.5, \"s\");\r\nnext";
  MacroAstNode* node = ReadPlainStatement(text, length);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(length, text.find("\r\nnext"));
  EXPECT_EQ(ScanLine, 6);
  EXPECT_EQ(ScanColumn, 3 + static_cast<int>(std::string("x=f(1, y, -2.5, \"s\");").size()));
  EXPECT_EQ(LinedAst(node),
            "59@6{25@6{47@6{31@6:x{_,_,_},_,_},2@6{31@6:f{_,_,_},50@6{50@6{50@6{0@6=1{_,_,_},47@6{31@6:y{_,_,_},_,_},_},"
            "6@6{0@6=2.5{_,_,_},_,_},_},1@6:\"s\"{_,_,_},_},_},_},_,_}");
  FreeAst(node);

  // Nothing is read, and the position stays, for anything else.
  for (const char* other : {"", "  f(1)", "\rf(1);", "while(1);", "f(1.5e2);", "f(1)\n;", "f(1, );", "f(1) = 2;"}) {
    ScanLine = 4;
    ScanColumn = 9;
    length = 7;
    EXPECT_EQ(ReadPlainStatement(other, length), nullptr) << other;
    EXPECT_EQ(length, 7u) << other;
    EXPECT_EQ(ScanLine, 4) << other;
    EXPECT_EQ(ScanColumn, 9) << other;
  }
}

}  // namespace
