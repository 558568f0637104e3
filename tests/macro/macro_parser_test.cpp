/*
 * Tests the macro parser on its own. It parses texts through ParseDefinitions, dumps the chain of
 * definitions as text and compares the dumps with expected trees. Helpers wrap an expression or a
 * statement list in a function so that each case states only its own part, and then cut the
 * wrapper's text off the dump. Other tests read node lines directly, check what a failed parse
 * keeps, and probe the parser's stack limit. Tests that call MacroParser directly reset the global
 * scan position and the definitions chain first.
 */
#include "macro/macro_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macro/macro_ast.h"
#include "macro/macro_scanner.h"
#include "macro/symbol.h"
#include "tests/macro/tree_dump.h"

using macrotest::AstDump;

namespace {

// result is 0 when accepted, 1 for a syntax or scanner error and 2 when the stack is exhausted in
// these tests; message holds the parser's error text.
struct AstParse {
  int result = -1;
  std::string chain;  // the definitions, each dumped without its chain link, "; "-separated
  std::string message;
};

// Runs the parser alone and dumps the chain of definitions it left (the dump
// recurses: only for small trees).
AstParse ParseAst(const std::string& text, bool dump = true) {
  // Without dump, an empty function is passed, so deep trees are parsed but never walked
  // recursively.
  macrotest::ParsedDefinitions parsed = macrotest::ParseDefinitions(
      text, dump ? [](const MacroAstNode* definition) { return AstDump(definition, false); }
                 : std::function<std::string(const MacroAstNode*)>(),
      "; ");
  // Drops the "; " left after the last definition; a chain with no definitions stays empty.
  if (parsed.chain.size() >= 2) parsed.chain.resize(parsed.chain.size() - 2);
  return AstParse{parsed.result, parsed.chain, parsed.message};
}

// The parser tree of one expression, written as an expression statement.
std::string ExpressionAst(const std::string& expression) {
  const AstParse parse = ParseAst("f() { " + expression + "; }");
  EXPECT_EQ(parse.result, 0) << expression;
  // The expression is what lies between this prefix and the three closing braces of the statement,
  // the statement list and the function.
  const std::string prefix = "Function{Identifier:f, _, Statement{#59{";
  if (parse.chain.rfind(prefix, 0) != 0) return "unexpected: " + parse.chain;
  return parse.chain.substr(prefix.size(), parse.chain.size() - prefix.size() - 3);
}

// The parser tree of a function body's statement list.
std::string BodyAst(const std::string& body) {
  const AstParse parse = ParseAst("f() { " + body + " }");
  EXPECT_EQ(parse.result, 0) << body;
  // Cutting the prefix and the function's final brace leaves the body's statement list, or NULL
  // for an empty body.
  const std::string prefix = "Function{Identifier:f, _, ";
  if (parse.chain.rfind(prefix, 0) != 0) return "unexpected: " + parse.chain;
  return parse.chain.substr(prefix.size(), parse.chain.size() - prefix.size() - 1);
}

struct ShapeCase {
  std::string source;
  std::string tree;
};

// Binary operators group left to right and assignments right to left, * binds over + and && over
// ||. Relations bind tighter than == and !=, and postfix binds tighter than prefix. A
// parenthesised operand keeps a node of its own, and call arguments and comma lists nest to the
// left.
TEST(MacroParser, ExpressionShapes) {
  const ShapeCase cases[] = {
      {"2 + 3 * 4", "+{2, *{3, 4}}"},
      {"10 - 4 - 3", "-{-{10, 4}, 3}"},
      {"a = b = c", "={Var {Identifier:a}, ={Var {Identifier:b}, Var {Identifier:c}}}"},
      {"a < b < c", "<{<{Var {Identifier:a}, Var {Identifier:b}}, Var {Identifier:c}}"},
      {"a || b && c == d", "||{Var {Identifier:a}, &&{Var {Identifier:b}, =={Var {Identifier:c}, Var {Identifier:d}}}}"},
      {"-x++", "Unary -{Post ++{Var {Identifier:x}}}"},
      {"!x--", "!{--{Var {Identifier:x}}}"},
      {"x++ ++", "Post ++{Post ++{Var {Identifier:x}}}"},
      {"+-1", "Unary +{Unary -{1}}"},
      {"a[1][2]", "Array{Array{Var {Identifier:a}, 1}, 2}"},
      {"f()[2]", "Array{Function Call{Identifier:f}, 2}"},
      {"f(a, b, c)", "Function Call{Identifier:f, Op List{Op List{Var {Identifier:a}, Var {Identifier:b}}, Var {Identifier:c}}}"},
      {"(a) % \"s\"", "%{#60{Var {Identifier:a}}, String:\"s\"}"},
      {"a += 1, b -= 2", "Op List{+={Var {Identifier:a}, 1}, -={Var {Identifier:b}, 2}}"},
      {"a *= b /= c %= d", "*={Var {Identifier:a}, /={Var {Identifier:b}, %={Var {Identifier:c}, Var {Identifier:d}}}}"},
      {"a <= b != c >= d", "!={<={Var {Identifier:a}, Var {Identifier:b}}, >={Var {Identifier:c}, Var {Identifier:d}}}"},
      {"a > 1.5e2", ">{Var {Identifier:a}, 150}"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpressionAst(c.source), c.tree) << c.source;
}

// Statement lists nest to the right, an empty block or a lone ";" is a Statement holding NULL, and
// a declaration may stand as the branch of an if or a while.
TEST(MacroParser, StatementShapes) {
  const ShapeCase cases[] = {
      {"", "NULL"},
      {"a; b;", "Statement{#59{Var {Identifier:a}}, Statement{#59{Var {Identifier:b}}}}"},
      {"{ }", "Statement{NULL}"},
      {";", "Statement{NULL}"},
      {"return;", "Statement{Return}"},
      {"return 1;", "Statement{Return{1}}"},
      {"if (a) b; else c;", "Statement{If{Var {Identifier:a}, _, #59{Var {Identifier:b}}, #59{Var {Identifier:c}}}}"},
      // An else belongs to the nearest if.
      {"if (a) if (b) c; else d;",
       "Statement{If{Var {Identifier:a}, _, If{Var {Identifier:b}, _, #59{Var {Identifier:c}}, #59{Var {Identifier:d}}}}}"},
      {"if (a) while (b) c; else d;",
       "Statement{If{Var {Identifier:a}, _, While{Var {Identifier:b}, _, #59{Var {Identifier:c}}}, #59{Var {Identifier:d}}}}"},
      // No ";" follows a do loop; one written is an empty statement of its own.
      {"do x; while (a) ;", "Statement{Do{Var {Identifier:a}, _, #59{Var {Identifier:x}}}, Statement{NULL}}"},
      {"for (;;) ;", "Statement{For{NULL, NULL, NULL, NULL}}"},
      {"for (i = 0; i < 3; i++) { }",
       "Statement{For{={Var {Identifier:i}, 0}, <{Var {Identifier:i}, 3}, Post ++{Var {Identifier:i}}, NULL}}"},
      {"while (a) double y;", "Statement{While{Var {Identifier:a}, _, Var {Var Double, Var {Identifier:y, NULL}, NULL}}}"},
      {"if (a) b; else string s;",
       "Statement{If{Var {Identifier:a}, _, #59{Var {Identifier:b}}, Var {Var String, Var {Identifier:s, NULL}, NULL}}}"},
      {"double a[2, 3] = 1, b;",
       "Statement{Var {Var Double, Var {Identifier:a, Array{Op List{2, 3}}, 1}, Var List{_, Var {Identifier:b, NULL}, NULL}}}"},
      {"object o; selection s; point p; colortype c; linetype l; patterntype t;",
       "Statement{Var {Var Object, Var {Identifier:o, NULL}, NULL}, Statement{Var {Var Selection, Var {Identifier:s, "
       "NULL}, NULL}, Statement{Var {Var Point, Var {Identifier:p, NULL}, NULL}, Statement{Var {Var Color, Var "
       "{Identifier:c, NULL}, NULL}, Statement{Var {Var Line, Var {Identifier:l, NULL}, NULL}, Statement{Var {Var "
       "Pattern, Var {Identifier:t, NULL}, NULL}}}}}}}"},
  };
  for (const auto& c : cases) EXPECT_EQ(BodyAst(c.source), c.tree) << c.source;
}

// Functions and global variables share one chain in the order they are written. A declared return
// type wraps the function's name in a Return Type node, and parameters nest to the right.
TEST(MacroParser, DefinitionsAreChainedInSourceOrder) {
  const AstParse parse = ParseAst("a() { } double x, y = 2; linetype b(double p, point q) { return p; } string s;");
  EXPECT_EQ(parse.result, 0);
  EXPECT_EQ(parse.chain,
            "Function{Identifier:a, _, NULL}; "
            "Global Variable{Var {Var Double, Var {Identifier:x, NULL}, Var List{_, Var {Identifier:y, NULL, 2}, NULL}}}; "
            "Function{Return Type{Var Line, Identifier:b}, Param{Param Type{Var Double, Identifier:p}, "
            "Param{Param Type{Var Point, Identifier:q}}}, Statement{Return{Var {Identifier:p}}}}; "
            "Global Variable{Var {Var String, Var {Identifier:s, NULL}, NULL}}");
}

TEST(MacroParser, EmptyTextsAreValidPrograms) {
  for (const char* text : {"", "  \n", "// only a comment\n/* and\nanother */"}) {
    const AstParse parse = ParseAst(text);
    EXPECT_EQ(parse.result, 0);
    EXPECT_EQ(parse.chain, "");
    EXPECT_EQ(parse.message, "");
  }
}

// After a syntax error, the definitions finished before it stay in the chain; the failing function
// and every later one are absent.
TEST(MacroParser, ErrorKeepsTheCompletedDefinitions) {
  const AstParse parse = ParseAst("a() { } double x; b() { } c() { x = ; } d() { }");
  EXPECT_EQ(parse.result, 1);
  EXPECT_EQ(parse.message, "syntax error");
  EXPECT_EQ(parse.chain,
            "Function{Identifier:a, _, NULL}; Global Variable{Var {Var Double, Var {Identifier:x, NULL}, NULL}}; "
            "Function{Identifier:b, _, NULL}");
}

// A 9000-character identifier exceeds the scanner's token limit, so the parse ends with the
// scanner's own message and keeps only the function finished before it.
TEST(MacroParser, ScannerFailureEndsTheParseWithItsOwnMessage) {
  const AstParse parse = ParseAst("a() { } b() { x = " + std::string(9000, 'n') + "; }");
  EXPECT_EQ(parse.result, 1);
  EXPECT_EQ(parse.message, "token too large, exceeds YYLMAX");
  EXPECT_EQ(parse.chain, "Function{Identifier:a, _, NULL}");
}

TEST(MacroParser, NodesRecordTheLineOfTheLastTokenRead) {
  ScanLine = 1;
  ScanColumn = 0;
  SetAstDefinitions(nullptr);
  {
    MacroScanner scanner("double\nx\n;\nmain(\n)\n{\n}\n");
    ASSERT_EQ(MacroParser(scanner), 0);
  }
  const MacroAstNode* variable = AstDefinitions();
  ASSERT_NE(variable, nullptr);
  EXPECT_EQ(variable->line, 3);                // made when ";" was read
  EXPECT_EQ(variable->first->first->line, 1);  // the type word
  EXPECT_EQ(variable->first->second->first->line, 2);
  const MacroAstNode* function = variable->fourth;
  ASSERT_NE(function, nullptr);
  EXPECT_EQ(function->line, 7);
  EXPECT_EQ(function->first->line, 4);
  EXPECT_EQ(function->column, 0);
  FreeAst(AstDefinitions());
  SetAstDefinitions(nullptr);
}

// A list's nodes take the line of its closing brace, however far its statements
// stand from it; the statements keep their own lines.
TEST(MacroParser, StatementListsStandOnTheLineOfTheirClosingBrace) {
  // The scan position and the definitions chain are globals, so they are reset to make lines count
  // from 1 and to have the chain hold only this parse.
  ScanLine = 1;
  ScanColumn = 0;
  SetAstDefinitions(nullptr);
  {
    MacroScanner scanner("f() {\nx = 1;\n{ y = 2;\n}\nz = 3;\n\n}\n");
    ASSERT_EQ(MacroParser(scanner), 0);
  }
  const MacroAstNode* function = AstDefinitions();
  ASSERT_NE(function, nullptr);
  std::vector<int> listLines, statementLines;
  for (const MacroAstNode* list = AstThird(function); list != nullptr; list = list->second) {
    listLines.push_back(list->line);
    statementLines.push_back(list->first->line);
  }
  EXPECT_EQ(listLines, (std::vector<int>{7, 7, 7}));
  EXPECT_EQ(statementLines, (std::vector<int>{2, 4, 5}));
  const MacroAstNode* inner = AstThird(function)->second->first;
  ASSERT_EQ(inner->kind, astStatement);
  EXPECT_EQ(inner->line, 4);
  FreeAst(AstDefinitions());
  SetAstDefinitions(nullptr);
}

// The stack doubles from 200 entries up to five million, then the parse stops.
TEST(MacroParser, StackLimitIsMemoryExhausted) {
  // A hundred thousand nested "!" operators fit within the limit; the dump is turned off because
  // it recurses.
  const AstParse deep = ParseAst("f() { x = " + std::string(100000, '!') + "1; }", false);
  EXPECT_EQ(deep.result, 0);
  // Five million nested operators pass the limit, so the result is 2 with "memory exhausted", and
  // the chain keeps only function a.
  const AstParse tooDeep = ParseAst("a() { } f() { x = " + std::string(5000000, '!') + "1; }");
  EXPECT_EQ(tooDeep.result, 2);
  EXPECT_EQ(tooDeep.message, "memory exhausted");
  EXPECT_EQ(tooDeep.chain, "Function{Identifier:a, _, NULL}");
}

}  // namespace
